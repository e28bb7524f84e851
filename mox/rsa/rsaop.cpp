// The RSA operation on one number: a modular power by the key's exponent (given or by its Fermat
// index), or the Chinese remainder theorem for keys that carry their factors.
#include "mox/rsa.h"
#include "mox/ut.h"
#include "mpm/mpm_internal.h"
#include "rsa/fermat.h"

#include <iterator>
#include <memory>
#include <new>

namespace {

struct MachFree {
    void operator()(mpm_mach* m) const { mpm_free_mach(m); }
};
struct MontFree {
    void operator()(mpa_mont* c) const { mpa_mont_free(c); }
};

// The key's Montgomery constants for its modulus, made now when it has none or none for
// this modulus. A context a thread puts on the key is never replaced while the modulus
// stays, so other threads may go on reading it; one made for a replaced modulus serves
// this call alone and is returned through `own`.
const mpa_mont* montOf(const rsa_key* key, const mpmi::View& mod, std::unique_ptr<mpa_mont, MontFree>& own)
{
    mpa_mont** slot = &const_cast<rsa_key*>(key)->mont;
    mpa_mont* kept = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (mpa_mont_matches(kept, mod.d, mod.n))
        return kept;
    own.reset(mpa_mont_new(mod.d, mod.n));
    if (!own || kept != nullptr)
        return own.get();
    if (__atomic_compare_exchange_n(slot, &kept, own.get(), false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        return own.release();
    return own.get();
}

// The exponent of a form-0 key as digits: the Fermat number written out (into `small` when it
// fits, else into `large`), or the key's own.
bool exponentDigits(
    const rsa_key* key, mpa_dig (&small)[2], std::unique_ptr<mpa_dig[]>& large, mpmi::View& exp)
{
    if (key->fermat == 0) {
        if (!key->exp)
            return false;
        exp = mpmi::view(*key->exp);
        return !exp.neg;
    }
    if (key->fermat < 1 || key->fermat > 16)
        return false;
    const uint32_t bit = 1u << (key->fermat - 1);
    const int n = int(bit / 32) + 1;
    mpa_dig* d = small;
    if (n > 2) {
        large.reset(new (std::nothrow) mpa_dig[size_t(n)]());
        if (!large)
            return false;
        d = large.get();
    } else {
        small[0] = small[1] = 0;
    }
    d[0] |= 1;
    d[bit / 32] |= mpa_dig { 1 } << (bit % 32);
    exp = mpmi::View { d, n, false };
    return true;
}

// A form-0 key with an odd modulus, the public operation above all: the modular power runs
// on the constants kept with the key, with none of the register machine's set-up. Null
// when the key or the input does not allow it; `handled` then says whether the general
// path should try.
mpm_arc* cryptOddForm0(const rsa_key* key, const mpm_arc* input, bool& handled)
{
    handled = false;
    const mpmi::View mod = mpmi::view(*key->n);
    if (key->form != 0 || mod.neg || !(mod.d[0] & 1))
        return nullptr;
    handled = true;
    const mpmi::View in = mpmi::view(*input);
    if (in.neg || mpa_cmp(in.d, in.n, mod.d, mod.n) >= 0)
        return nullptr; // the input must be smaller than the modulus
    mpa_dig smallExp[2];
    std::unique_ptr<mpa_dig[]> largeExp;
    mpmi::View exp {};
    if (!exponentDigits(key, smallExp, largeExp, exp))
        return nullptr;
    std::unique_ptr<mpa_mont, MontFree> own;
    const mpa_mont* ctx = montOf(key, mod, own);
    if (!ctx)
        return nullptr;
    mpa_dig smallOut[64]; // up to 2048 bits
    std::unique_ptr<mpa_dig[]> largeOut;
    mpa_dig* out = smallOut;
    if (size_t(mod.n) > std::size(smallOut)) {
        largeOut.reset(new (std::nothrow) mpa_dig[size_t(mod.n)]);
        if (!largeOut)
            return nullptr;
        out = largeOut.get();
    }
    const int nout = mpa_mont_expmod(const_cast<mpa_mont*>(ctx), out, in.d, in.n, exp.d, exp.n);
    if (nout == 0)
        return nullptr;
    return mpmi::arcOfDigits(out, nout);
}

} // namespace

mpm_arc* rsa_crypt(const rsa_key* key, const mpm_arc* input)
{
    if (!key || !input || !key->n)
        return nullptr;
    bool handled = false;
    if (mpm_arc* fast = cryptOddForm0(key, input, handled); handled)
        return fast;
    std::unique_ptr<mpm_mach, MachFree> w(mpm_new_mach());
    if (!w)
        return nullptr;
    mpm_mach* m = w.get();
    enum { IN = 0, X = 1, T = 2, M1 = 3, M2 = 4, H = 5 };
    mpm_restore(m, IN, const_cast<mpm_arc*>(input), 1);
    mpm_restore(m, MPM_MOD, key->n, 1);
    mpm_test(m, IN);
    if (mpm_flag_set(m, MPM_NEGATIVE))
        return nullptr;
    mpm_cmp(m, IN, MPM_MOD);
    if (!mpm_flag_set(m, MPM_NEGATIVE))
        return nullptr; // the input must be smaller than the modulus

    if (key->form == 0) {
        // A Fermat exponent is sparse: the modular power squares its way through it in Montgomery
        // form instead of reducing each product by division.
        if (key->fermat != 0) {
            if (!rsa_fermat_exponent(m, T, H, key->fermat))
                return nullptr;
        } else if (key->exp) {
            mpm_restore(m, T, key->exp, 1);
        } else {
            return nullptr;
        }
        mpm_expmod(m, X, IN, T);
    } else if (key->form == 1) {
        if (!key->p || !key->q || !key->dp || !key->dq || !key->qinv)
            return nullptr;
        mpm_restore(m, MPM_MOD, key->q, 1); // m2 = (c mod q)^dQ mod q
        mpm_restore(m, T, key->dq, 1);
        mpm_mod(m, M2, IN);
        mpm_expmod(m, M2, M2, T);
        mpm_restore(m, MPM_MOD, key->p, 1); // m1 = (c mod p)^dP mod p
        mpm_restore(m, T, key->dp, 1);
        mpm_mod(m, M1, IN);
        mpm_expmod(m, M1, M1, T);
        mpm_sub(m, H, M1, M2); // h = qInv (m1 - m2) mod p
        mpm_restore(m, T, key->qinv, 1);
        mpm_modmul(m, H, H, T);
        mpm_restore(m, T, key->q, 1);
        mpm_mul(m, H, H, T);
        mpm_add(m, X, M2, H);
    } else {
        return nullptr;
    }
    if (mpm_flag_set(m, MPM_FAIL) || mpm_flag_set(m, MPM_DIVZERO))
        return nullptr;
    return mpm_backup(m, X, 0);
}
