/*
 * Implements DES block encryption on 32-bit halves. make_schedule turns an 8-byte key into sixteen
 * round-key word pairs using byte lookup tables built at compile time. crypt_block and
 * crypt_block3 then run the rounds through combined S-box and permutation tables, also built at
 * compile time. Between the initial and final permutations the halves are kept rotated left by one
 * bit, which puts the expansion groups on byte boundaries; each round key stores its 6-bit groups
 * alternately in two words to match. A decrypting schedule is the encrypting one with its rounds
 * reversed, so the same round code serves both directions.
 */
#include "bsapi/des_core.h"

#include <array>
#include <bit>

namespace mox::des {
namespace {

// Eight tables of 64 entries each; make_sp reads each one as four rows of sixteen, indexed row *
// 16 + col.
constexpr uint8_t kSBox[8][64] = {
    { 14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7, 0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3,
        8, 4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0, 15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10,
        0, 6, 13 },
    { 15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10, 3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11,
        5, 0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15, 13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0,
        5, 14, 9 },
    { 10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8, 13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15,
        1, 13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7, 1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11,
        5, 2, 12 },
    { 7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15, 13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14,
        9, 10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4, 3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12,
        7, 2, 14 },
    { 2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9, 14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8,
        6, 4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14, 11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10,
        4, 5, 3 },
    { 12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11, 10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3,
        8, 9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6, 4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6,
        0, 8, 13 },
    { 4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1, 13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8,
        6, 1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2, 6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14,
        2, 3, 12 },
    { 13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7, 1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9,
        2, 7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8, 2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3,
        5, 6, 11 },
};

// Bit positions counted from 1 at the most significant bit: output bit i of the 32-bit word takes
// input bit kP[i], as the test 0x80000000u >> (kP[i] - 1) reads it.
constexpr uint8_t kP[32] = { 16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10, 2, 8, 24, 14, 32,
    27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25 };

// Entries count 1 to 64 from the key's most significant bit; make_pc1_bytes reads bit kPC1[i] as
// (k >> (64 - kPC1[i])) & 1.
constexpr uint8_t kPC1[56] = { 57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18, 10, 2, 59, 51, 43, 35,
    27, 19, 11, 3, 60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22, 14, 6, 61, 53, 45,
    37, 29, 21, 13, 5, 28, 20, 12, 4 };

// Entries count 1 to 56 within the 56-bit C:D value, read as (cd >> (56 - kPC2[i])) & 1.
constexpr uint8_t kPC2[48]
    = { 14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10, 23, 19, 12, 4, 26, 8, 16, 7, 27, 20, 13, 2, 41, 52, 31,
          37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32 };

// How far C and D are rotated left before round i's key bits are selected.
constexpr uint8_t kShifts[16] = { 1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1 };

// S-box n combined with the P permutation, indexed directly by the 6-bit
// expansion group. Values are rotated left by one bit because the round
// function works on halves kept rotated (which lines the expansion groups up
// on byte boundaries).
constexpr std::array<std::array<uint32_t, 64>, 8> make_sp()
{
    std::array<std::array<uint32_t, 64>, 8> sp {};
    for (int n = 0; n < 8; ++n) {
        for (int v = 0; v < 64; ++v) {
            // The row comes from bits 5 and 0 of the group and the column from bits 4 to 1. For v
            // = 33 (0b100001) that gives row 3 and column 0, so the entry is kSBox[n][48].
            const int row = ((v >> 4) & 2) | (v & 1);
            const int col = (v >> 1) & 0xF;
            // Puts the 4-bit output in S-box n's nibble, n = 0 at the top, so that kP permutes it
            // in place.
            const uint32_t s = uint32_t(kSBox[n][row * 16 + col]) << (28 - 4 * n);
            uint32_t p = 0;
            for (int i = 0; i < 32; ++i) {
                if (s & (0x80000000u >> (kP[i] - 1)))
                    p |= 0x80000000u >> i;
            }
            // Rotated left by one to match the rotated halves that feistel works on.
            sp[n][v] = (p << 1) | (p >> 31);
        }
    }
    return sp;
}

constexpr auto kSP = make_sp();

inline void perm_op(uint32_t& a, uint32_t& b, int n, uint32_t m)
{
    // Exchanges the bits of b selected by m with the bits of a that sit n places higher. No other
    // bit of either word changes.
    const uint32_t t = ((a >> n) ^ b) & m;
    b ^= t;
    a ^= t << n;
}

// Initial permutation; leaves both halves rotated left by one.
inline void initial_perm(uint32_t& l, uint32_t& r)
{
    perm_op(l, r, 4, 0x0f0f0f0fu);
    perm_op(l, r, 16, 0x0000ffffu);
    perm_op(r, l, 2, 0x33333333u);
    perm_op(r, l, 8, 0x00ff00ffu);
    r = std::rotl(r, 1);
    // Swaps alternate bits between the halves after r is rotated; l is rotated last, so both leave
    // rotated left by one.
    const uint32_t w = (l ^ r) & 0xaaaaaaaau;
    l ^= w;
    r ^= w;
    l = std::rotl(l, 1);
}

// Final permutation of the rotated pre-output halves (first, second).
inline void final_perm(uint32_t& first, uint32_t& second)
{
    // Runs initial_perm's steps in reverse order. Callers pass the pre-output as (r, l), which
    // supplies the final exchange of halves.
    first = std::rotr(first, 1);
    const uint32_t w = (second ^ first) & 0xaaaaaaaau;
    second ^= w;
    first ^= w;
    second = std::rotr(second, 1);
    perm_op(second, first, 8, 0x00ff00ffu);
    perm_op(second, first, 2, 0x33333333u);
    perm_op(first, second, 16, 0x0000ffffu);
    perm_op(first, second, 4, 0x0f0f0f0fu);
}

// With r rotated right by four, the groups for S-boxes 0, 2, 4 and 6 fill the low six bits of each
// byte; r unrotated does the same for S-boxes 1, 3, 5 and 7. These are matched by the packing of
// k[0] and k[1]. The lookups land in disjoint nibble positions after P, so OR combines them.
inline uint32_t feistel(uint32_t r, const uint32_t* k)
{
    uint32_t w = std::rotr(r, 4) ^ k[0];
    uint32_t f
        = kSP[6][w & 0x3f] | kSP[4][(w >> 8) & 0x3f] | kSP[2][(w >> 16) & 0x3f] | kSP[0][(w >> 24) & 0x3f];
    w = r ^ k[1];
    f |= kSP[7][w & 0x3f] | kSP[5][(w >> 8) & 0x3f] | kSP[3][(w >> 16) & 0x3f] | kSP[1][(w >> 24) & 0x3f];
    return f;
}

// Sixteen rounds on rotated halves, without the closing exchange.
inline void rounds(uint32_t& l, uint32_t& r, const Schedule& s)
{
    const uint32_t* k = s.k;
#pragma GCC unroll 8
    // Each pass does two rounds, l from r and then r from the new l, so after sixteen rounds the
    // halves have not been exchanged.
    for (int i = 0; i < 8; ++i) {
        l ^= feistel(r, k);
        r ^= feistel(l, k + 2);
        k += 4;
    }
}

// Packs the even groups into the first word and the odd groups into the second, with group 0 or 1
// in the top byte, as feistel reads them.
void groups_to_round(const uint8_t g[8], uint32_t* out)
{
    out[0] = (uint32_t(g[0]) << 24) | (uint32_t(g[2]) << 16) | (uint32_t(g[4]) << 8) | g[6];
    out[1] = (uint32_t(g[1]) << 24) | (uint32_t(g[3]) << 16) | (uint32_t(g[5]) << 8) | g[7];
}

// Exchanges round i's word pair with round 15 - i's pair; applying it twice restores the schedule.
void reverse_rounds(Schedule& s)
{
    for (int i = 0; i < 8; ++i) {
        std::swap(s.k[2 * i], s.k[30 - 2 * i]);
        std::swap(s.k[2 * i + 1], s.k[31 - 2 * i]);
    }
}

} // namespace

namespace {

// The key schedule's two bit selections are linear, so each is the OR of what
// every byte of its input selects: the tables below hold that for every byte
// value, made from the bit tables above, and a schedule takes a few lookups a
// round instead of a loop over every bit.

// PC-1: the 56-bit (C << 28 | D) that each byte of the key contributes.
constexpr std::array<std::array<uint64_t, 256>, 8> make_pc1_bytes()
{
    std::array<std::array<uint64_t, 256>, 8> t {};
    for (int b = 0; b < 8; ++b) {
        for (int v = 0; v < 256; ++v) {
            // Key byte b occupies bits 63 - 8b down to 56 - 8b. Only that byte is set, so cd
            // collects just its share, and make_schedule ORs the eight shares together.
            const uint64_t k = uint64_t(v) << (56 - 8 * b);
            uint64_t cd = 0;
            for (int i = 0; i < 56; ++i)
                cd = (cd << 1) | ((k >> (64 - kPC1[i])) & 1);
            t[b][v] = cd;
        }
    }
    return t;
}

// PC-2: the round key words (k0 << 32 | k1) that each byte of (C << 28 | D)
// contributes, from its most significant byte (j = 0) down.
constexpr std::array<std::array<uint64_t, 256>, 7> make_pc2_bytes()
{
    std::array<std::array<uint64_t, 256>, 7> t {};
    for (int j = 0; j < 7; ++j) {
        for (int v = 0; v < 256; ++v) {
            // This byte sits at bits 55 - 8j down to 48 - 8j of the 56-bit value.
            const uint64_t cd = uint64_t(v) << (48 - 8 * j);
            uint8_t g[8] = {};
            for (int i = 0; i < 48; ++i)
                g[i / 6] = uint8_t((g[i / 6] << 1) | ((cd >> (56 - kPC2[i])) & 1));
            const uint32_t k0
                = (uint32_t(g[0]) << 24) | (uint32_t(g[2]) << 16) | (uint32_t(g[4]) << 8) | g[6];
            const uint32_t k1
                = (uint32_t(g[1]) << 24) | (uint32_t(g[3]) << 16) | (uint32_t(g[5]) << 8) | g[7];
            t[j][v] = (uint64_t(k0) << 32) | k1;
        }
    }
    return t;
}

constexpr auto kPC1Bytes = make_pc1_bytes();
constexpr auto kPC2Bytes = make_pc2_bytes();

} // namespace

void make_schedule(const uint8_t key[8], bool decrypt, Schedule& out)
{
    uint64_t cd = 0;
    for (int b = 0; b < 8; ++b)
        cd |= kPC1Bytes[b][key[b]];
    uint32_t c = uint32_t(cd >> 28), d = uint32_t(cd & 0x0fffffffu);
    for (int round = 0; round < 16; ++round) {
        const int sh = kShifts[round];
        // A 28-bit rotation masked back to 28 bits. For example, sh = 2 and c = 0x8000001 give
        // 0x20000006, which masks to 0x0000006.
        c = ((c << sh) | (c >> (28 - sh))) & 0x0fffffffu;
        d = ((d << sh) | (d >> (28 - sh))) & 0x0fffffffu;
        const uint64_t shifted = (uint64_t(c) << 28) | d;
        uint64_t k = 0;
        for (int j = 0; j < 7; ++j)
            k |= kPC2Bytes[j][(shifted >> (48 - 8 * j)) & 0xff];
        out.k[2 * round] = uint32_t(k >> 32);
        out.k[2 * round + 1] = uint32_t(k);
    }
    if (decrypt)
        reverse_rounds(out);
}

// Each round's six bytes form a 48-bit big-endian value, cut into eight 6-bit groups with group 0
// the top six bits; expand_schedule writes this layout.
void schedule_from_expanded(const uint8_t expanded[96], bool decrypt, Schedule& out)
{
    for (int round = 0; round < 16; ++round) {
        uint64_t v = 0;
        for (int i = 0; i < 6; ++i)
            v = (v << 8) | expanded[round * 6 + i];
        uint8_t g[8];
        for (int i = 0; i < 8; ++i)
            g[i] = uint8_t((v >> (42 - 6 * i)) & 0x3f);
        groups_to_round(g, &out.k[2 * round]);
    }
    if (decrypt)
        reverse_rounds(out);
}

// Gathers the groups back from the two words (bytes alternate between k0 and k1), keeps six bits
// of each and writes them as six big-endian bytes. A decrypting schedule comes out in its reversed
// order.
void expand_schedule(const Schedule& s, uint8_t expanded[96])
{
    for (int round = 0; round < 16; ++round) {
        const uint32_t k0 = s.k[2 * round], k1 = s.k[2 * round + 1];
        const uint8_t g[8] = { uint8_t(k0 >> 24), uint8_t(k1 >> 24), uint8_t(k0 >> 16), uint8_t(k1 >> 16),
            uint8_t(k0 >> 8), uint8_t(k1 >> 8), uint8_t(k0), uint8_t(k1) };
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 6) | (g[i] & 0x3f);
        for (int i = 0; i < 6; ++i)
            expanded[round * 6 + i] = uint8_t(v >> (40 - 8 * i));
    }
}

// Counts the round-key pairs that differ from every earlier pair: 16 when all differ, fewer when
// rounds repeat.
int distinct_round_keys(const Schedule& s)
{
    int distinct = 0;
    for (int i = 0; i < 16; ++i) {
        bool seen = false;
        for (int j = 0; j < i && !seen; ++j)
            seen = s.k[2 * j] == s.k[2 * i] && s.k[2 * j + 1] == s.k[2 * i + 1];
        if (!seen)
            ++distinct;
    }
    return distinct;
}

// With permute false, both permutations are skipped and the halves are only rotated in and out.
// The output still comes back exchanged relative to the rounds' final (l, r).
void crypt_block(uint32_t& left, uint32_t& right, const Schedule& s, bool permute)
{
    uint32_t l = left, r = right;
    if (permute) {
        initial_perm(l, r);
    } else {
        l = std::rotl(l, 1);
        r = std::rotl(r, 1);
    }
    rounds(l, r, s);
    if (permute) {
        final_perm(r, l);
        left = r;
        right = l;
    } else {
        left = std::rotr(r, 1);
        right = std::rotr(l, 1);
    }
}

// The final permutation of one pass and the initial permutation of the next cancel, so only the
// outer pair is applied around the three passes.
void crypt_block3(
    uint32_t& left, uint32_t& right, const Schedule& s0, const Schedule& s1, const Schedule& s2, bool permute)
{
    uint32_t l = left, r = right;
    if (permute) {
        initial_perm(l, r);
    } else {
        l = std::rotl(l, 1);
        r = std::rotl(r, 1);
    }
    // Each pass ends with the halves exchanged, so the next pass starts from (r, l).
    rounds(l, r, s0);
    rounds(r, l, s1);
    rounds(l, r, s2);
    if (permute) {
        final_perm(r, l);
        left = r;
        right = l;
    } else {
        left = std::rotr(r, 1);
        right = std::rotr(l, 1);
    }
}

// The block is read and written as two big-endian words, in place. Whether it is encrypted or
// decrypted depends on the schedule.
void crypt_bytes(uint8_t block[8], const Schedule& s)
{
    uint32_t l = load_be32(block), r = load_be32(block + 4);
    crypt_block(l, r, s, true);
    store_be32(block, l);
    store_be32(block + 4, r);
}

// Keeps each byte's top seven bits and sets bit 0 so that the count of one bits is odd: both 0x06
// and 0x07 become 0x07.
void set_odd_parity(uint8_t key[8])
{
    for (int i = 0; i < 8; ++i) {
        const uint8_t high = key[i] & 0xFE;
        key[i] = uint8_t(high | ((std::popcount(unsigned(high)) & 1) ? 0 : 1));
    }
}

// Returns false at the first byte with an even count of one bits.
bool has_odd_parity(const uint8_t key[8])
{
    for (int i = 0; i < 8; ++i) {
        if ((std::popcount(unsigned(key[i])) & 1) == 0)
            return false;
    }
    return true;
}

} // namespace mox::des
