/*
 * Tests the decoders of fixed-width record fields: integers, text with trailing blanks, and
 * doubles with or without implied decimals, plus the word comparator and the blank maker. Each
 * decoder reads only its field's width, since the bytes after it belong to the next field. Most
 * tables run under every process locale, and one test confirms the Hungarian locale really changes
 * the C library's number reading, so those runs prove something.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "kvcore/values/cdouble.h"
#include "kvcore/values/field_codecs.h"
#include "support/locale_support.h"

namespace {

struct IntCase {
    const char* field;
    int32_t expected;
    // Vorl2ULong's result, where negative text wraps modulo 2 to the 32.
    uint32_t expectedUnsigned;
};

TEST(FieldCodecs, IntegerFieldsFollowAtoiWithoutOverflow)
{
    // -12 becomes 4294967284, that is 2^32 - 12. 2147483648 clamps to the int32 maximum for the
    // signed readers but fits unsigned. -99999999999 clamps to the int32 minimum, whose unsigned
    // form is 2147483648.
    const IntCase cases[] = {
        { "00042", 42, 42 },
        { "     ", 0, 0 },
        { "-0012", -12, 4294967284u },
        { "  +7x", 7, 7 },
        { "\t 123", 123, 123 },
        { "12 34", 12, 12 },
        { "abc", 0, 0 },
        { "2147483647", 2147483647, 2147483647u },
        { "2147483648", std::numeric_limits<int32_t>::max(), 2147483648u },
        { "4294967295", std::numeric_limits<int32_t>::max(), 4294967295u },
        { "99999999999999999999", std::numeric_limits<int32_t>::max(), 4294967295u },
        { "-2147483648", std::numeric_limits<int32_t>::min(), 2147483648u },
        { "-99999999999", std::numeric_limits<int32_t>::min(), 2147483648u },
        { "", 0, 0 },
    };
    kvtest::ForEachProcessLocale([&](const std::string& loc) {
        for (const IntCase& c : cases) {
            const int len = static_cast<int>(std::strlen(c.field));
            EXPECT_EQ(Vorl2Int(c.field, len), c.expected) << c.field << " " << loc;
            // Vorl2Long is held to the same 32-bit limits as Vorl2Int.
            EXPECT_EQ(Vorl2Long(c.field, len), c.expected) << c.field << " " << loc;
            EXPECT_EQ(Vorl2ULong(c.field, len), c.expectedUnsigned) << c.field << " " << loc;
        }
    });
}

// The tables above only prove locale independence if the second locale really
// reads numbers differently; say so when it is missing instead of passing quietly.
TEST(FieldCodecs, HungarianProcessLocaleChangesTheCLibrarysReading)
{
    const auto locales = kvtest::ProcessLocales();
    if (locales.size() < 2)
        GTEST_SKIP() << "hu_HU.UTF-8 is not installed (scripts/install-deps generates it)";
    kvtest::ForEachProcessLocale([](const std::string& loc) {
        const bool hungarian = loc != "C";
        EXPECT_STREQ(std::localeconv()->decimal_point, hungarian ? "," : ".") << loc;
        // With a decimal comma, strtod stops at the dot and reads 12, while ParseFieldDouble still
        // gives 12.5.
        EXPECT_DOUBLE_EQ(std::strtod("12.5", nullptr), hungarian ? 12.0 : 12.5) << loc;
        EXPECT_DOUBLE_EQ(ParseFieldDouble("12.5", 4), 12.5) << loc;
    });
}

TEST(FieldCodecs, NumberFieldsStopAtTheirWidth)
{
    // The digits after the field belong to the next field.
    const char record[] = "00012345";
    // Width 3 reads "000" and width 5 reads "00012"; starting at the fourth byte, width 4 reads
    // "1234".
    EXPECT_EQ(Vorl2Int(record, 3), 0);
    EXPECT_EQ(Vorl2Int(record, 5), 12);
    EXPECT_EQ(Vorl2Long(record + 3, 4), 1234);
    // A null field and a negative width both give 0.
    EXPECT_EQ(Vorl2Int(nullptr, 4), 0);
    EXPECT_EQ(Vorl2Int(record, -1), 0);
}

TEST(FieldCodecs, TextFieldsStripOnlyTrailingBlanks)
{
    struct Case {
        const char* field;
        const char* stripped;
    } const cases[] = {
        { "AB    ", "AB" },
        { "  AB  ", "  AB" },
        { "      ", "" },
        { "AB\t   ", "AB\t" },
        { "ABCDEF", "ABCDEF" },
    };
    for (const Case& c : cases) {
        char out[16];
        // Filling with 'Z' makes a missing terminator or a stray byte show in the result.
        std::memset(out, 'Z', sizeof out);
        Vorl2Str0(out, c.field, 6);
        EXPECT_STREQ(out, c.stripped) << c.field;
        // The unstripped copy keeps all six bytes, blanks included, and is still terminated.
        Vorl2Str0NoStrip(out, c.field, 6);
        EXPECT_EQ(std::string(out), std::string(c.field, 6));
    }
    // Only the field is read: the byte after it is not part of the text.
    char out[8];
    Vorl2Str0(out, "AB CDEF", 3);
    EXPECT_STREQ(out, "AB");
    // Long fields: the text's last byte at every place of the field, blanks after it.
    for (const int width : { 7, 8, 9, 16, 17, 255 }) {
        // last = -1 gives an all-blank field and an empty result. Inside the text every third byte
        // is x and the rest are blanks, so inner blanks must survive while the trailing ones go.
        for (int last = -1; last < width; ++last) {
            std::string field(static_cast<size_t>(width), ' ');
            for (int i = 0; i <= last; ++i)
                field[static_cast<size_t>(i)] = i == last || i % 3 == 0 ? 'x' : ' ';
            // One byte wider than the field, so the terminator fits after a full field.
            std::string wide(static_cast<size_t>(width) + 1, 'Z');
            Vorl2Str0(wide.data(), field.c_str(), width);
            EXPECT_EQ(std::string(wide.c_str()), field.substr(0, static_cast<size_t>(last + 1)))
                << width << " " << last;
        }
    }
}

TEST(FieldCodecs, DecodeFieldReadsImpliedDecimalsAndSkipsTheSeparator)
{
    kvtest::ForEachProcessLocale([](const std::string& loc) {
        const char record[] = "0012345|-99999999|";
        CDouble price;
        // Seven digits with 2 implied decimals turn 12345 into 123.45, and the returned pointer is
        // one past the separator, at record + 8.
        const char* next = DecodeField(record, 7, &price, 2);
        EXPECT_DOUBLE_EQ(static_cast<double>(price), 123.45) << loc;
        EXPECT_EQ(price.GetDecimal(), 2u);
        EXPECT_EQ(next, record + 8);
        CDouble missing;
        next = DecodeField(next, 9, &missing, 2);
        EXPECT_TRUE(missing.IsNoValue()) << loc;
        // After the second field and its separator, the pointer rests on the array's terminating
        // NUL.
        EXPECT_EQ(next, record + sizeof record - 1);
    });
}

TEST(FieldCodecs, DecodeFieldOfNoRecordGivesNoPosition)
{
    // An empty buffer's data() may be null; stepping past it must not make a pointer from nothing.
    CDouble value(5, 0);
    EXPECT_EQ(DecodeField(static_cast<const char*>(nullptr), 0, &value, 2), nullptr);
    // The value is cleared from 5 to 0 although nothing was read; with no record, a null output
    // pointer gives nullptr as well.
    EXPECT_DOUBLE_EQ(static_cast<double>(value), 0.0);
    EXPECT_EQ(DecodeField(static_cast<const unsigned char*>(nullptr), 3, nullptr, 0), nullptr);
}

TEST(FieldCodecs, FieldDoublesRejectNonNumbers)
{
    struct Case {
        const char* field;
        double expected;
    } const cases[] = {
        { "  12.5", 12.5 },
        { "-0012345", -12345 },
        { "+7", 7 },
        { "inf", 0 },
        { "nan", 0 },
        { "0x1A", 0 },
        { "1e3", 1000 },
        { "1e999", 0 },
        { "", 0 },
        { ".5", 0.5 },
        { "12,5", 12 },
        { "123456789012345678901234", 123456789012345678901234.0 },
    };
    kvtest::ForEachProcessLocale([&](const std::string& loc) {
        // Infinity, NaN, hexadecimal and an overflowing exponent read as 0. A comma ends the
        // number whatever the locale, so "12,5" is 12.
        for (const Case& c : cases) {
            EXPECT_DOUBLE_EQ(ParseFieldDouble(c.field, std::strlen(c.field)), c.expected)
                << c.field << " " << loc;
        }
    });
}

TEST(FieldCodecs, DigitFieldsStopAtTheFirstOtherByteWhereverItStands)
{
    // A byte that is no digit at every place of long digit fields (the neighbours of '0' and '9'
    // among them, and a digit with its high bit set): the number is the digits before it.
    const std::string digits = "98765432109876543210";
    for (const size_t width : { size_t { 8 }, size_t { 16 }, size_t { 18 } }) {
        for (const char stop : { '/', ':', ' ', '\xB5', 'p', '\0' }) {
            // A stop at byte 0 gives the expected 0, but the blank starts at byte 1.
            for (size_t at = stop == ' ' ? 1 : 0; at < width; ++at) { // leading blanks are skipped
                std::string field = digits.substr(0, width);
                field[at] = stop;
                const double expected = at == 0 ? 0.0 : static_cast<double>(std::stoull(field.substr(0, at)));
                EXPECT_EQ(ParseFieldDouble(field.data(), width), expected)
                    << "width " << width << ", byte " << static_cast<int>(stop) << " at " << at;
            }
        }
    }
    struct Case {
        std::string field;
        double expected;
    } const cases[] = {
        { "0000000000012345", 12345 },
        { "  00000000012345", 12345 },
        { "-000000000012345", -12345 },
        { "123456789012345678", 123456789012345678.0 },
        { "1234567890123456789", 1234567890123456789.0 },
        { "00000000000000000000", 0 },
        { "12345678.5", 12345678.5 },
        { "12345678e2", 1234567800 },
        { "9999999999999999", 9999999999999999.0 },
    };
    // The checks use exact equality, so even 19-digit values must read as the same double the
    // compiler makes from the literal.
    for (const Case& c : cases)
        EXPECT_EQ(ParseFieldDouble(c.field.data(), c.field.size()), c.expected) << c.field;
    // The field's width is kept: digits after it are the next field's.
    EXPECT_EQ(ParseFieldDouble("1234567890123456", 9), 123456789.0);
}

TEST(FieldCodecs, CompareWordsIsThreeWayOnUnsignedWords)
{
    uint16_t words[] = { 40000, 1, 65535, 0, 300, 1 };
    // 40000 and 65535 sort above 300, which holds only if the words are compared as unsigned
    // values.
    std::qsort(words, 6, sizeof words[0], CompareWords);
    const uint16_t sorted[] = { 0, 1, 1, 300, 40000, 65535 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(words[i], sorted[i]);
    const uint16_t a = 0, b = 65535;
    EXPECT_LT(CompareWords(&a, &b), 0);
    EXPECT_GT(CompareWords(&b, &a), 0);
    EXPECT_EQ(CompareWords(&a, &a), 0);
    EXPECT_EQ(MakeBlanks(3), "   ");
    EXPECT_EQ(MakeBlanks(0), "");
}

} // namespace
