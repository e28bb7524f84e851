#include "kvcore/values/field_codecs.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "kvcore/values/cdouble.h"

namespace {

bool IsCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Past leading white space and an optional sign, as the C library's number readers do.
const char* SkipSpaceAndSign(const char* p, const char* end, bool& negative)
{
    while (p < end && IsCSpace(*p))
        ++p;
    negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    return p;
}

// Leading white space, optional sign, digits; saturates at +-limit so that a
// malformed or oversized field cannot overflow.
int64_t ParseAtoiLike(const char* src, int len, int64_t lowLimit, int64_t highLimit)
{
    if (src == nullptr || len <= 0)
        return 0;
    const char* end = src + len;
    bool negative = false;
    const char* p = SkipSpaceAndSign(src, end, negative);
    int64_t value = 0;
    const int64_t cap = negative ? -lowLimit : highLimit;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (value <= cap)
            value = value * 10 + (*p - '0');
    }
    if (value > cap)
        value = cap;
    return negative ? -value : value;
}

// The value of eight decimal digits at p; false when any of them is no digit.
bool EightDigits(const char* p, uint32_t& value)
{
    if constexpr (std::endian::native != std::endian::little) {
        uint32_t v = 0;
        for (int i = 0; i < 8; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return false;
            v = v * 10 + static_cast<uint32_t>(p[i] - '0');
        }
        value = v;
        return true;
    } else {
        uint64_t v = 0;
        std::memcpy(&v, p, sizeof v);
        // Every byte 0x30..0x39: its high half 3, and still 3 with six added.
        constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ULL;
        constexpr uint64_t kZeros = 0x3030303030303030ULL;
        if ((v & kHigh) != kZeros || ((v + 0x0606060606060606ULL) & kHigh) != kZeros)
            return false;
        v -= kZeros;
        // Pairs, then fours, then the eight: the first byte is the most significant digit.
        v = v * 10 + (v >> 8);
        v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)))
                + (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))))
            >> 32;
        value = static_cast<uint32_t>(v);
        return true;
    }
}

} // namespace

int Vorl2Int(const char* src, int len)
{
    return static_cast<int>(
        ParseAtoiLike(src, len, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int32_t Vorl2Long(const char* src, int len)
{
    return static_cast<int32_t>(
        ParseAtoiLike(src, len, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint32_t Vorl2ULong(const char* src, int len)
{
    const int64_t v
        = ParseAtoiLike(src, len, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max());
    return static_cast<uint32_t>(v);
}

bool PlainDigits(const char* src, size_t len, uint64_t& value)
{
    if (src == nullptr || len == 0 || len > kMaxPlainDigits)
        return false;
    uint64_t whole = 0;
    size_t i = 0;
    for (; i + 8 <= len; i += 8) {
        uint32_t eight = 0;
        if (!EightDigits(src + i, eight))
            return false;
        whole = whole * 100000000 + eight;
    }
    for (; i < len; ++i) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(src[i]) - '0');
        if (digit > 9)
            return false;
        whole = whole * 10 + digit;
    }
    value = whole;
    return true;
}

size_t StrippedFieldLength(const char* src, int len)
{
    if (src == nullptr || len <= 0)
        return 0;
    auto n = static_cast<size_t>(len);
    // Empty texts of 255 blanks are common in host records: eight blanks at a time first.
    constexpr uint64_t kEightBlanks = 0x2020202020202020ULL;
    while (n >= 8) {
        uint64_t tail;
        std::memcpy(&tail, src + n - 8, sizeof tail);
        if (tail != kEightBlanks)
            break;
        n -= 8;
    }
    while (n > 0 && src[n - 1] == ' ')
        --n;
    return n;
}

void Vorl2Str0(char* dst, const char* src, int len)
{
    if (dst == nullptr)
        return;
    const size_t n = StrippedFieldLength(src, len);
    if (n > 0)
        std::memcpy(dst, src, n);
    dst[n] = '\0';
}

void Vorl2Str0NoStrip(char* dst, const char* src, int len)
{
    if (dst == nullptr)
        return;
    if (src == nullptr || len <= 0) {
        dst[0] = '\0';
        return;
    }
    std::memcpy(dst, src, static_cast<size_t>(len));
    dst[len] = '\0';
}

const char* DecodeField(const char* src, unsigned len, CDouble* dst, unsigned decimals)
{
    if (dst != nullptr)
        dst->SetVORL(src, len, decimals);
    // No record to step through: there is no position after the field either.
    if (src == nullptr)
        return nullptr;
    return src + len + 1;
}

const unsigned char* DecodeField(const unsigned char* src, unsigned len, CDouble* dst, unsigned decimals)
{
    return reinterpret_cast<const unsigned char*>(
        DecodeField(reinterpret_cast<const char*>(src), len, dst, decimals));
}

std::string MakeBlanks(unsigned n)
{
    return std::string(n, ' ');
}

int CompareWords(const void* a, const void* b)
{
    uint16_t wa = 0;
    uint16_t wb = 0;
    std::memcpy(&wa, a, sizeof wa);
    std::memcpy(&wb, b, sizeof wb);
    return (wa > wb) - (wa < wb);
}

double ParseFieldDouble(const char* src, size_t len)
{
    if (src == nullptr)
        return 0.0;
    const char* end = src + len;
    bool negative = false;
    const char* p = SkipSpaceAndSign(src, end, negative);
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.'))
        return 0.0;
    // Plain digit fields, by far the most common, skip the general parser.
    uint64_t whole = 0;
    const char* q = p;
    // A snapshot carries tens of such fields a record, mostly 16 digits: eight at a time.
    while (end - q >= 8 && (q - p) + 8 <= 18) {
        uint32_t eight = 0;
        if (!EightDigits(q, eight))
            break;
        whole = whole * 100000000 + eight;
        q += 8;
    }
    while (q < end && *q >= '0' && *q <= '9' && q - p < 18)
        whole = whole * 10 + static_cast<uint64_t>(*q++ - '0');
    if (q == end || !((*q >= '0' && *q <= '9') || *q == '.' || *q == 'e' || *q == 'E')) {
        const double v = static_cast<double>(whole);
        return negative ? -v : v;
    }
    double value = 0.0;
    const auto res = std::from_chars(p, end, value, std::chars_format::general);
    // A number beyond the double range is malformed host data: read it as 0.
    if (res.ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}
