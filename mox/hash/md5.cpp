/*
 * Compresses count consecutive 64-byte blocks into the four-word state s with the MD5 block
 * function. Each block is read as sixteen little-endian words, mixed in four rounds of sixteen
 * steps, and the result added into the state. The function does no padding and reads exactly 64 *
 * count bytes. Because the state carries over between calls, a message may be fed in several calls
 * of whole blocks.
 */
#include "hash/digest_core.h"

#include <bit>

namespace mox::hash {
namespace {

// One additive constant per step, used in step order: step i uses kT[i].
constexpr uint32_t kT[64]
    = { 0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
          0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
          0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
          0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
          0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
          0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
          0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
          0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391 };

} // namespace

// Written out step by step, with each step's message word and constant fixed,
// so that the compiler keeps the four words in registers and interleaves the
// independent parts of consecutive steps; the second round's selection adds its
// two disjoint halves instead of or-ing them, which shortens the chain that each
// step waits on.
#define MD5_F(a, b, c, d, k, t, r) a = b + std::rotl(a + (d ^ (b & (c ^ d))) + x[k] + t, r)
// (~d & c) and (d & b) never share a set bit, so their sum equals their OR. The result takes b's
// bits where d is set and c's bits elsewhere.
#define MD5_G(a, b, c, d, k, t, r) a = b + std::rotl(a + x[k] + t + (~d & c) + (d & b), r)
// The bitwise parity of the three words.
#define MD5_H(a, b, c, d, k, t, r) a = b + std::rotl(a + (b ^ c ^ d) + x[k] + t, r)
// c XORed with b OR the complement of d.
#define MD5_I(a, b, c, d, k, t, r) a = b + std::rotl(a + (c ^ (b | ~d)) + x[k] + t, r)

// A count of zero leaves s untouched.
void md5_compress(Words4& s, const uint8_t* data, size_t count)
{
    for (; count > 0; --count, data += 64) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i)
            x[i] = load_le32(data + 4 * i);
        uint32_t a = s.h[0], b = s.h[1], c = s.h[2], d = s.h[3];
        // Successive steps rotate the roles (a, b, c, d) to (d, a, b, c), so each word is
        // rewritten once every four steps. Each round repeats its four shift amounts.
        MD5_F(a, b, c, d, 0, kT[0], 7);
        MD5_F(d, a, b, c, 1, kT[1], 12);
        MD5_F(c, d, a, b, 2, kT[2], 17);
        MD5_F(b, c, d, a, 3, kT[3], 22);
        MD5_F(a, b, c, d, 4, kT[4], 7);
        MD5_F(d, a, b, c, 5, kT[5], 12);
        MD5_F(c, d, a, b, 6, kT[6], 17);
        MD5_F(b, c, d, a, 7, kT[7], 22);
        MD5_F(a, b, c, d, 8, kT[8], 7);
        MD5_F(d, a, b, c, 9, kT[9], 12);
        MD5_F(c, d, a, b, 10, kT[10], 17);
        MD5_F(b, c, d, a, 11, kT[11], 22);
        MD5_F(a, b, c, d, 12, kT[12], 7);
        MD5_F(d, a, b, c, 13, kT[13], 12);
        MD5_F(c, d, a, b, 14, kT[14], 17);
        MD5_F(b, c, d, a, 15, kT[15], 22);
        // The second round reads the message words starting at 1 and stepping by 5 mod 16: 1, 6,
        // 11, 0, 5, and so on.
        MD5_G(a, b, c, d, 1, kT[16], 5);
        MD5_G(d, a, b, c, 6, kT[17], 9);
        MD5_G(c, d, a, b, 11, kT[18], 14);
        MD5_G(b, c, d, a, 0, kT[19], 20);
        MD5_G(a, b, c, d, 5, kT[20], 5);
        MD5_G(d, a, b, c, 10, kT[21], 9);
        MD5_G(c, d, a, b, 15, kT[22], 14);
        MD5_G(b, c, d, a, 4, kT[23], 20);
        MD5_G(a, b, c, d, 9, kT[24], 5);
        MD5_G(d, a, b, c, 14, kT[25], 9);
        MD5_G(c, d, a, b, 3, kT[26], 14);
        MD5_G(b, c, d, a, 8, kT[27], 20);
        MD5_G(a, b, c, d, 13, kT[28], 5);
        MD5_G(d, a, b, c, 2, kT[29], 9);
        MD5_G(c, d, a, b, 7, kT[30], 14);
        MD5_G(b, c, d, a, 12, kT[31], 20);
        // The third round starts at word 5 and steps by 3 mod 16: 5, 8, 11, 14, 1, and so on.
        MD5_H(a, b, c, d, 5, kT[32], 4);
        MD5_H(d, a, b, c, 8, kT[33], 11);
        MD5_H(c, d, a, b, 11, kT[34], 16);
        MD5_H(b, c, d, a, 14, kT[35], 23);
        MD5_H(a, b, c, d, 1, kT[36], 4);
        MD5_H(d, a, b, c, 4, kT[37], 11);
        MD5_H(c, d, a, b, 7, kT[38], 16);
        MD5_H(b, c, d, a, 10, kT[39], 23);
        MD5_H(a, b, c, d, 13, kT[40], 4);
        MD5_H(d, a, b, c, 0, kT[41], 11);
        MD5_H(c, d, a, b, 3, kT[42], 16);
        MD5_H(b, c, d, a, 6, kT[43], 23);
        MD5_H(a, b, c, d, 9, kT[44], 4);
        MD5_H(d, a, b, c, 12, kT[45], 11);
        MD5_H(c, d, a, b, 15, kT[46], 16);
        MD5_H(b, c, d, a, 2, kT[47], 23);
        // The fourth round starts at word 0 and steps by 7 mod 16: 0, 7, 14, 5, and so on.
        MD5_I(a, b, c, d, 0, kT[48], 6);
        MD5_I(d, a, b, c, 7, kT[49], 10);
        MD5_I(c, d, a, b, 14, kT[50], 15);
        MD5_I(b, c, d, a, 5, kT[51], 21);
        MD5_I(a, b, c, d, 12, kT[52], 6);
        MD5_I(d, a, b, c, 3, kT[53], 10);
        MD5_I(c, d, a, b, 10, kT[54], 15);
        MD5_I(b, c, d, a, 1, kT[55], 21);
        MD5_I(a, b, c, d, 8, kT[56], 6);
        MD5_I(d, a, b, c, 15, kT[57], 10);
        MD5_I(c, d, a, b, 6, kT[58], 15);
        MD5_I(b, c, d, a, 13, kT[59], 21);
        MD5_I(a, b, c, d, 4, kT[60], 6);
        MD5_I(d, a, b, c, 11, kT[61], 10);
        MD5_I(c, d, a, b, 2, kT[62], 15);
        MD5_I(b, c, d, a, 9, kT[63], 21);
        // The block's result is added, mod 2^32, to the state from before the block, and the next
        // block starts from this sum.
        s.h[0] += a;
        s.h[1] += b;
        s.h[2] += c;
        s.h[3] += d;
    }
}

#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

} // namespace mox::hash
