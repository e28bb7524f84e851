#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kvcore/router/kv_trace.h"
#include "kvcore/router/record_reader.h"
#include "kvcore/router/vorl_target.h"
#include "kvcore/values/field_codecs.h"
#include "support/locale_support.h"

namespace {

// The record's bytes in a heap block of exactly their size, so that any read
// past the end is caught by the address sanitizer.
class ExactBytes {
public:
    explicit ExactBytes(const std::string& bytes)
        : m_size(bytes.size())
        , m_data(std::make_unique<char[]>(bytes.size()))
    {
        std::memcpy(m_data.get(), bytes.data(), bytes.size());
    }
    CRecordReader Reader() const { return CRecordReader(m_data.get(), m_size); }
    size_t size() const { return m_size; }

private:
    size_t m_size;
    std::unique_ptr<char[]> m_data;
};

// One record of every field kind, as a host table decoder reads it.
TEST(RecordReader, ReadsEveryFieldKindInOrderUnderEveryLocale)
{
    const std::string record = std::string("  042") // Int(5)
        + "-0000123" // Long(8)
        + "4294967295" // ULong(10)
        + "\xC9rt\xE9k \xD5r    " // Text(12): "Érték Őr" in Windows-1250, blanks stripped
        + "HU0000123456  AB " // TextNoStrip(17): the security code keeps its blanks
        + "00012345" // Decimal(8, 2) = 123.45
        + "-99999999" // Decimal(9, 2): the missing-value mark
        + "20240229" // Date8
        + "235959" // Time6
        + "1" // Char: a last-record flag
        + "XXX" // Skip(3)
        + "7";
    const ExactBytes bytes(record);
    kvtest::ForEachProcessLocale([&](const std::string& loc) {
        SCOPED_TRACE(loc);
        CRecordReader r = bytes.Reader();
        EXPECT_EQ(r.Int(5), 42);
        EXPECT_EQ(r.Long(8), -123);
        EXPECT_EQ(r.ULong(10), 4294967295u);
        EXPECT_EQ(r.Text(12), "\xC9rt\xE9k \xD5r");
        EXPECT_EQ(r.TextNoStrip(17), "HU0000123456  AB ");
        const CDouble price = r.Decimal(8, 2);
        EXPECT_DOUBLE_EQ(price, 123.45);
        EXPECT_EQ(price.GetDecimal(), 2u);
        EXPECT_FALSE(price.IsNoValue());
        EXPECT_TRUE(r.Decimal(9, 2).IsNoValue());
        const CDateTime date = r.Date8();
        ASSERT_TRUE(date.IsValid());
        EXPECT_EQ(date.FormatDateVORL(), "20240229");
        const CDateTime time = r.Time6();
        ASSERT_TRUE(time.IsValid());
        EXPECT_EQ(time.FormatTimeVORL(), "235959");
        EXPECT_EQ(r.Char(), '1');
        r.Skip(3);
        EXPECT_EQ(r.Offset(), record.size() - 1);
        EXPECT_EQ(r.Remaining(), 1u);
        EXPECT_EQ(r.Int(1), 7);
        EXPECT_TRUE(r.Ok());
        EXPECT_EQ(r.Remaining(), 0u);
        // Zero-width fields are empty fields, not a failure, even at the end.
        EXPECT_EQ(r.Int(0), 0);
        EXPECT_EQ(r.Text(0), "");
        r.Skip(0);
        EXPECT_TRUE(r.Ok());
    });
}

// A malformed value inside the record is the field's own business (an invalid
// date, a number read as far as it goes); only running out of bytes fails the record.
TEST(RecordReader, MalformedFieldsInsideTheRecordDoNotFailIt)
{
    const ExactBytes bytes(std::string("2024 229") + "2460xx" + "12ab" + std::string("  \0x", 4) + "      ");
    CRecordReader r = bytes.Reader();
    EXPECT_FALSE(r.Date8().IsValid());
    EXPECT_FALSE(r.Time6().IsValid());
    EXPECT_EQ(r.Int(4), 12);
    EXPECT_EQ(r.TextNoStrip(4), "  "); // up to the zero byte
    EXPECT_EQ(r.Text(6), "");
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
}

// Each read kind, asked for more than is left: a zero value, the reader at the
// end, and Ok() false from then on, whatever is read later.
TEST(RecordReader, AReadPastTheEndGivesZeroAndFailsForGood)
{
    struct Case {
        const char* name;
        std::function<bool(CRecordReader&)> readGivesZero;
    };
    const Case cases[] = {
        { "Int", [](CRecordReader& r) { return r.Int(5) == 0; } },
        { "Long", [](CRecordReader& r) { return r.Long(5) == 0; } },
        { "ULong", [](CRecordReader& r) { return r.ULong(5) == 0; } },
        { "Text", [](CRecordReader& r) { return r.Text(5).empty(); } },
        { "TextNoStrip", [](CRecordReader& r) { return r.TextNoStrip(5).empty(); } },
        { "TextInto", [](CRecordReader& r) {
             char text[8] = "old";
             r.TextInto(text, sizeof text, 5);
             return text[0] == '\0';
         } },
        { "Raw", [](CRecordReader& r) { return r.Raw(5).empty(); } },
        { "Decimal", [](CRecordReader& r) { return r.Decimal(5, 2) == 0.0; } },
        { "Date8", [](CRecordReader& r) { return !r.Date8().IsValid(); } },
        { "Time6", [](CRecordReader& r) { return !r.Time6().IsValid(); } },
        { "Skip", [](CRecordReader& r) {
             r.Skip(5);
             return true;
         } },
        { "negative width", [](CRecordReader& r) { return r.Int(-1) == 0; } },
        { "negative decimals", [](CRecordReader& r) { return r.Decimal(1, -1) == 0.0; } },
    };
    const ExactBytes bytes("12345" "1111");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordReader r = bytes.Reader();
        r.Skip(5);
        ASSERT_TRUE(r.Ok());
        EXPECT_TRUE(c.readGivesZero(r));
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.Remaining(), 0u);
        EXPECT_EQ(r.Offset(), bytes.size());
        // Nothing after the failure reads data or sets Ok() back.
        EXPECT_EQ(r.Char(), '\0');
        EXPECT_EQ(r.Int(0), 0);
        r.Skip(0);
        EXPECT_FALSE(r.Ok());
    }
}

TEST(RecordReader, FixedBufferTextsAreStrippedAndNeverCut)
{
    const ExactBytes bytes("AB  " "HU01" "CODE5" "x");
    CRecordReader r = bytes.Reader();
    char code[5];
    r.TextInto(code, sizeof code, 4);
    EXPECT_STREQ(code, "AB");
    EXPECT_EQ(r.Raw(4), "HU01");
    // Five bytes do not fit four characters and a terminator: the record is refused, not cut.
    r.TextInto(code, sizeof code, 5);
    EXPECT_STREQ(code, "");
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Char(), '\0');
}

TEST(RecordReader, AnEmptyOrMissingSpanHasNothingToRead)
{
    CRecordReader none(nullptr, 40);
    EXPECT_EQ(none.Remaining(), 0u);
    EXPECT_EQ(none.Text(0), "");
    EXPECT_TRUE(none.Ok());
    EXPECT_EQ(none.Char(), '\0');
    EXPECT_FALSE(none.Ok());
}

// A target whose decoder keeps a record only when all its fields were there.
class PriceTable : public CVorlTarget {
public:
    int Decode(CRecordReader& reader) override
    {
        const std::string code = reader.Text(4);
        const CDouble price = reader.Decimal(6, 2);
        if (!reader.Ok())
            return 0;
        rows.push_back(code + "=" + price.FormatVORL());
        return 1;
    }
    std::vector<std::string> rows;
};

TEST(RecordReader, StoreDataItemDropsAShortRecordWithATraceLine)
{
    std::vector<std::string> trace;
    KvSetTraceSink([&](const std::string& line) { trace.push_back(line); });
    PriceTable table;
    // The receive buffer holds more than the message: the reader stops at nLength.
    unsigned char buffer[] = "OTP 001234MOL 0099";
    tagTMSG message;
    message.nType = 17;
    message.pText = buffer;
    message.nLength = 10;
    EXPECT_EQ(table.StoreDataItem(&message), 1);
    message.pText = buffer + 10;
    message.nLength = 8;
    EXPECT_EQ(table.StoreDataItem(&message), 1);
    message.nLength = -5;
    EXPECT_EQ(table.StoreDataItem(&message), 1);
    KvSetTraceSink(nullptr);
    EXPECT_EQ(table.rows, (std::vector<std::string> { "OTP=1234" }));
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_NE(trace[0].find("type 17"), std::string::npos) << trace[0];
    EXPECT_NE(trace[0].find("8 bytes"), std::string::npos) << trace[0];
}

// Texts as a view and as a string read as the zero-terminating codec reads the field: trailing
// blanks of the whole field stripped, then up to the first zero byte (blanks before it kept).
TEST(RecordReader, TextViewsReadAwkwardFieldsAsTheCodecDoes)
{
    const std::string fields[] = {
        std::string(8, ' '),
        "ABCDEFGH",
        std::string("AB  \0CD ", 8),
        std::string("\0XY     ", 8),
        std::string("AB\0     ", 8),
        "A\t      ",
        "  A B   ",
        "\xC9\xD5\xE9     ",
        std::string("        \0", 8),
    };
    for (const std::string& field : fields) {
        char codec[9];
        Vorl2Str0(codec, field.data(), 8);
        const ExactBytes bytes(field + field);
        CRecordReader reader = bytes.Reader();
        EXPECT_EQ(reader.TextView(8), std::string_view(codec)) << field;
        EXPECT_EQ(reader.Text(8), std::string(codec)) << field;
        EXPECT_TRUE(reader.Ok());
        EXPECT_EQ(reader.Remaining(), 0u);
    }
    const ExactBytes shorter("ABC");
    CRecordReader past = shorter.Reader();
    EXPECT_EQ(past.TextView(4), std::string_view());
    EXPECT_FALSE(past.Ok());
}

// The numbers of every field, however written, are what the general readings give, to the last
// bit: digits alone (the quick way), and blanks, signs, points, zero bytes, letters, more
// digits than the quick way takes, the missing-value mark, values past the 32-bit range.
TEST(RecordReader, NumbersAreReadAsTheFieldCodecsReadThem)
{
    const std::string fields[] = {
        "7",
        "0",
        "00000000",
        "000012345",
        "123456789",
        "4294967295",
        "4294967296",
        "999999999999",
        "0000000000012345",
        "123456789012345678",
        "1234567890123456789",
        "99999999999999999999",
        "-99999999",
        "-0000123",
        "+0000123",
        "   12345",
        "12345   ",
        "        ",
        "12 45",
        "1234.567",
        ".25",
        "12ab",
        "0000000:",
        "/0000000",
        "1234567\xB9",
        std::string("123") + '\0' + "5678",
        std::string("12345678") + '\0' + "1",
        "\t42",
        "1e5",
    };
    for (const std::string& field : fields) {
        const auto width = static_cast<int>(field.size());
        for (unsigned decimals = 0; decimals <= 4; ++decimals) {
            CDouble general;
            general.SetVORL(field.data(), field.size(), decimals);
            const ExactBytes bytes(field);
            CRecordReader r = bytes.Reader();
            const CDouble read = r.Decimal(width, static_cast<int>(decimals));
            const double quick = read;
            const double slow = general;
            EXPECT_EQ(std::bit_cast<uint64_t>(quick), std::bit_cast<uint64_t>(slow))
                << field << " with " << decimals << " decimals: " << quick << " against " << slow;
            EXPECT_EQ(read.GetDecimal(), decimals) << field;
            EXPECT_EQ(read.IsNoValue(), general.IsNoValue()) << field;
            EXPECT_TRUE(r.Ok());
        }
        const ExactBytes bytes(field);
        CRecordReader r = bytes.Reader();
        EXPECT_EQ(r.ULong(width), Vorl2ULong(field.data(), width)) << field;
        EXPECT_TRUE(r.Ok());
    }
    uint64_t value = 0;
    EXPECT_TRUE(PlainDigits("123456789012345678", 18, value));
    EXPECT_EQ(value, 123456789012345678u);
    EXPECT_FALSE(PlainDigits("1234567890123456789", 19, value));
    EXPECT_FALSE(PlainDigits(" 1", 2, value));
    EXPECT_FALSE(PlainDigits("", 0, value));
    EXPECT_FALSE(PlainDigits(nullptr, 4, value));
    // A number field cut by the record's end is zero and fails the record, quick way or not.
    const ExactBytes cut("12345");
    CRecordReader r = cut.Reader();
    EXPECT_EQ(static_cast<double>(r.Decimal(8, 2)), 0.0);
    EXPECT_FALSE(r.Ok());
    CRecordReader again = cut.Reader();
    EXPECT_EQ(again.ULong(6), 0u);
    EXPECT_FALSE(again.Ok());
}

} // namespace
