// Montgomery multiplication over 64-bit limbs, and the windowed modular power built on it.
// An odd modulus (every RSA modulus and prime) avoids a long division after each product.
#include "mpa/mpa.h"

#include "mox/ut.h"

#include <cstring>
#include <iterator>

using u128 = unsigned __int128;

struct mpa_mont {
    int n; // limbs
    int ndig; // digits of the modulus
    uint64_t minv; // -m^-1 mod 2^64
    uint64_t* m; // modulus
    uint64_t* rr; // R^2 mod m, R = 2^(64 n)
    uint64_t* t; // 2n + 2 limbs of product scratch
    uint64_t* pool; // one allocation behind every array above
};

namespace {

void toLimbs(uint64_t* out, int n, const mpa_dig* a, int na)
{
    for (int i = 0; i < n; ++i) {
        uint64_t lo = 2 * i < na ? a[2 * i] : 0;
        uint64_t hi = 2 * i + 1 < na ? a[2 * i + 1] : 0;
        out[i] = lo | (hi << 32);
    }
}

// r = t mod m for t < 2m of n + 1 limbs (t[n] the possible extra bit): m subtracted at most once.
inline void reduceOnce(const mpa_mont& c, uint64_t* r, const uint64_t* t)
{
    const int n = c.n;
    bool geq = t[n] != 0;
    if (!geq) {
        geq = true;
        for (int j = n; j-- > 0;) {
            if (t[j] != c.m[j]) {
                geq = t[j] > c.m[j];
                break;
            }
        }
    }
    if (geq) {
        uint64_t borrow = 0;
        for (int j = 0; j < n; ++j) {
            u128 d = u128(t[j]) - c.m[j] - borrow;
            r[j] = static_cast<uint64_t>(d);
            borrow = static_cast<uint64_t>(d >> 64) & 1;
        }
    } else {
        std::memmove(r, t, sizeof(uint64_t) * n);
    }
}

// The products below take their limb count N from the template when it is one of the common
// key sizes, so that the compiler unrolls their loops and keeps the product in registers and on
// the stack; N = 0 reads it from the context and uses the context's scratch.
#define MPA_UNROLL _Pragma("GCC unroll 32")
#define MPA_UNROLL_ROWS _Pragma("GCC unroll 8")

// r = a * b / R mod m (CIOS); a, b < m; r may alias a or b.
template <int N> void montMul(const mpa_mont& c, uint64_t* r, const uint64_t* a, const uint64_t* b)
{
    const int n = N > 0 ? N : c.n;
    uint64_t local[N > 0 ? N + 2 : 1];
    uint64_t* t = N > 0 ? local : c.t;
    MPA_UNROLL
    for (int j = 0; j < n + 2; ++j)
        t[j] = 0;
    MPA_UNROLL_ROWS
    for (int i = 0; i < n; ++i) {
        uint64_t carry = 0;
        const uint64_t bi = b[i];
        MPA_UNROLL
        for (int j = 0; j < n; ++j) {
            u128 s = u128(a[j]) * bi + t[j] + carry;
            t[j] = static_cast<uint64_t>(s);
            carry = static_cast<uint64_t>(s >> 64);
        }
        u128 s = u128(t[n]) + carry;
        t[n] = static_cast<uint64_t>(s);
        t[n + 1] = static_cast<uint64_t>(s >> 64);

        const uint64_t q = t[0] * c.minv;
        s = u128(q) * c.m[0] + t[0];
        carry = static_cast<uint64_t>(s >> 64);
        MPA_UNROLL
        for (int j = 1; j < n; ++j) {
            s = u128(q) * c.m[j] + t[j] + carry;
            t[j - 1] = static_cast<uint64_t>(s);
            carry = static_cast<uint64_t>(s >> 64);
        }
        s = u128(t[n]) + carry;
        t[n - 1] = static_cast<uint64_t>(s);
        t[n] = t[n + 1] + static_cast<uint64_t>(s >> 64);
    }
    reduceOnce(c, r, t);
}

// r = a^2 / R mod m: the square needs about half the products of a general multiplication,
// and squarings are most of a modular power's work.
template <int N> void montSqr(const mpa_mont& c, uint64_t* r, const uint64_t* a)
{
    const int n = N > 0 ? N : c.n;
    uint64_t local[N > 0 ? 2 * N + 2 : 1];
    uint64_t* t = N > 0 ? local : c.t;
    MPA_UNROLL
    for (int j = 0; j < 2 * n + 2; ++j)
        t[j] = 0;
    MPA_UNROLL_ROWS
    for (int i = 0; i < n; ++i) {
        uint64_t carry = 0;
        MPA_UNROLL
        for (int j = i + 1; j < n; ++j) {
            u128 s = u128(a[i]) * a[j] + t[i + j] + carry;
            t[i + j] = static_cast<uint64_t>(s);
            carry = static_cast<uint64_t>(s >> 64);
        }
        t[i + n] = carry;
    }
    uint64_t top = 0;
    MPA_UNROLL
    for (int i = 0; i < 2 * n; ++i) { // double the cross products
        uint64_t v = t[i];
        t[i] = (v << 1) | top;
        top = v >> 63;
    }
    uint64_t carry = 0;
    MPA_UNROLL
    for (int i = 0; i < n; ++i) { // add the squares on the diagonal
        u128 s = u128(a[i]) * a[i] + t[2 * i] + carry;
        t[2 * i] = static_cast<uint64_t>(s);
        u128 s2 = u128(t[2 * i + 1]) + static_cast<uint64_t>(s >> 64);
        t[2 * i + 1] = static_cast<uint64_t>(s2);
        carry = static_cast<uint64_t>(s2 >> 64);
    }
    // Montgomery reduction of the 2n-limb square. The carry out of row i's top limb joins row
    // i + 1's top limb, one place up, instead of running up the product in a loop of its own.
    uint64_t above = 0;
    MPA_UNROLL_ROWS
    for (int i = 0; i < n; ++i) {
        const uint64_t q = t[i] * c.minv;
        uint64_t cy = 0;
        MPA_UNROLL
        for (int j = 0; j < n; ++j) {
            u128 s = u128(q) * c.m[j] + t[i + j] + cy;
            t[i + j] = static_cast<uint64_t>(s);
            cy = static_cast<uint64_t>(s >> 64);
        }
        const u128 s = u128(t[i + n]) + cy + above;
        t[i + n] = static_cast<uint64_t>(s);
        above = static_cast<uint64_t>(s >> 64);
    }
    t[2 * n] = above;
    reduceOnce(c, r, t + n);
}

#undef MPA_UNROLL
#undef MPA_UNROLL_ROWS

struct Kernels {
    void (*mul)(const mpa_mont&, uint64_t*, const uint64_t*, const uint64_t*);
    void (*sqr)(const mpa_mont&, uint64_t*, const uint64_t*);
};

// 256- to 2048-bit moduli get products made for their size.
Kernels kernelsFor(int n)
{
    switch (n) {
    case 4:
        return { montMul<4>, montSqr<4> };
    case 8:
        return { montMul<8>, montSqr<8> };
    case 16:
        return { montMul<16>, montSqr<16> };
    case 32:
        return { montMul<32>, montSqr<32> };
    default:
        return { montMul<0>, montSqr<0> };
    }
}

} // namespace

mpa_mont* mpa_mont_new(const mpa_dig* m, int ndig)
{
    const int n = (ndig + 1) / 2;
    auto* c = static_cast<mpa_mont*>(ut_alloc(UT_HERE, sizeof(mpa_mont)));
    // R^2 needs 4n + 1 digits of dividend; the division needs its quotient, remainder and work.
    const int big = 4 * n + 1;
    const size_t digits = size_t(big) + big + ndig + mpa_divmod_work(big, ndig);
    auto* pool = static_cast<uint64_t*>(
        ut_alloc(UT_HERE, sizeof(uint64_t) * (4 * n + 2) + sizeof(mpa_dig) * digits));
    if (!c || !pool) {
        ut_free(UT_HERE, c);
        ut_free(UT_HERE, pool);
        return nullptr;
    }
    c->n = n;
    c->ndig = ndig;
    c->pool = pool;
    c->m = pool;
    c->rr = pool + n;
    c->t = pool + 2 * n;
    toLimbs(c->m, n, m, ndig);

    uint64_t inv = c->m[0]; // Newton's iteration doubles the correct low bits each round
    for (int i = 0; i < 6; ++i)
        inv *= 2 - c->m[0] * inv;
    c->minv = ~inv + 1;

    auto* d = reinterpret_cast<mpa_dig*>(pool + 4 * n + 2);
    mpa_dig* dividend = d;
    mpa_dig* q = d + big;
    mpa_dig* rem = q + big;
    mpa_dig* work = rem + ndig;
    std::memset(dividend, 0, sizeof(mpa_dig) * big);
    dividend[big - 1] = 1;
    int nq = 0, nr = 0;
    if (ndig == 1) {
        rem[0] = mpa_div1(q, &nq, dividend, big, m[0]);
        nr = 1;
    } else {
        mpa_divmod(q, &nq, rem, &nr, dividend, big, m, ndig, work);
    }
    toLimbs(c->rr, n, rem, nr);
    return c;
}

bool mpa_mont_matches(const mpa_mont* ctx, const mpa_dig* m, int ndig)
{
    if (!ctx || ctx->ndig != ndig)
        return false;
    for (int i = 0; i < ndig; ++i) {
        if (static_cast<mpa_dig>(ctx->m[i / 2] >> (32 * (i % 2))) != m[i])
            return false;
    }
    return true;
}

void mpa_mont_free(mpa_mont* ctx)
{
    if (!ctx)
        return;
    ut_free(UT_HERE, ctx->pool);
    ut_free(UT_HERE, ctx);
}

int mpa_mont_expmod(mpa_mont* ctx, mpa_dig* r, const mpa_dig* base, int nbase, const mpa_dig* exp, int nexp)
{
    const int n = ctx->n;
    const int width = mpa_exp_window(exp, nexp);
    // Table slots 0 .. 15 (1 .. 15 used, only 1 for bit by bit), the accumulator, a one and the
    // products' scratch: this call's own, so that a context kept with a key serves every thread.
    // Up to 2048 bits with the window it all fits on the stack, which spares a short power such
    // as a public key's two trips through the checked allocator.
    const int entries = width == 1 ? 2 : 16;
    const size_t limbs = size_t(n) * (entries + 4) + 2;
    uint64_t onStack[32 * 20 + 2];
    uint64_t* mem = limbs <= std::size(onStack)
        ? onStack
        : static_cast<uint64_t*>(ut_alloc(UT_HERE, sizeof(uint64_t) * limbs));
    if (!mem)
        return 0;
    uint64_t* table = mem;
    uint64_t* acc = mem + entries * n;
    uint64_t* one = acc + n;
    mpa_mont c = *ctx;
    c.t = one + n;
    const Kernels k = kernelsFor(n);

    std::memset(one, 0, sizeof(uint64_t) * n);
    one[0] = 1;
    toLimbs(table + n, n, base, nbase);
    k.mul(c, table + n, table + n, c.rr); // base * R
    for (int i = 2; i < entries; ++i)
        k.mul(c, table + i * n, table + (i - 1) * n, table + n);
    bool nonzero = false;
    mpa_exp_walk(
        exp, nexp, width,
        [&](unsigned v) {
            std::memcpy(acc, table + v * n, sizeof(uint64_t) * n);
            return nonzero = true;
        },
        [&] {
            k.sqr(c, acc, acc);
            return true;
        },
        [&](unsigned v) {
            k.mul(c, acc, acc, table + v * n);
            return true;
        });
    if (!nonzero)
        k.mul(c, acc, one, c.rr); // R mod m, the Montgomery form of 1
    k.mul(c, acc, acc, one); // out of Montgomery form
    for (int i = 0; i < c.ndig; ++i)
        r[i] = static_cast<mpa_dig>(acc[i / 2] >> (32 * (i % 2)));
    if (mem != onStack)
        ut_free(UT_HERE, mem);
    return mpa_norm(r, c.ndig);
}
