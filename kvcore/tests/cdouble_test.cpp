/*
 * Tests CDouble, a double paired with a count of decimals. The tests cover its wire text as a
 * scaled integer, the no-value mark, display through the locale record, the setters and the
 * power-of-ten multiplier. Most checks run under each process locale, so the C library's decimal
 * point cannot leak in.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "kvcore/values/cdouble.h"
#include "support/locale_support.h"

namespace {

TEST(CDoubleTest, WireFormRoundsHalfAwayFromZeroIn64Bits)
{
    struct Case {
        double value;
        unsigned decimals;
        // Wire text is the value times ten to the decimals, rounded half away from zero: 12.345 at
        // 2 decimals is 1234.5, giving 1235, and -1235 for its negative.
        const char* wire;
    } const cases[] = {
        { 12.345, 2, "1235" }, { -12.345, 2, "-1235" }, { 0, 2, "0" },
        { 1.005, 2, "100" }, // its double lies just below 1.005
        { -99999999, 0, "-99999999" }, { 3000000000.0, 0, "3000000000" }, // beyond 32 bits
        { 123456789012.34, 2, "12345678901234" }, // beyond 32 bits
        { 1e30, 0, "" }, // beyond 64 bits: no text rather than a wrong one
    };
    kvtest::ForEachProcessLocale([&](const std::string& loc) {
        for (const auto& c : cases) {
            EXPECT_EQ(CDouble(c.value, c.decimals).FormatVORL(), c.wire) << c.value << " " << loc;
        }
    });
}

TEST(CDoubleTest, NoValueMarkSurvivesEveryDecimalCount)
{
    // "-99999999" read from a 9-byte field is the no-value mark at every decimal count. It
    // displays as empty and writes back unchanged, while one unit less is an ordinary number.
    for (unsigned dec = 0; dec <= 8; ++dec) {
        CDouble d;
        d.SetVORL("-99999999", 9, dec);
        EXPECT_TRUE(d.IsNoValue()) << dec;
        EXPECT_EQ(d.Format(1, 1), "") << dec;
        EXPECT_EQ(d.Format(0, 0), "") << dec;
        EXPECT_EQ(d.FormatVORL(), "-99999999") << dec;
    }
    CDouble other;
    other.SetVORL("-99999998", 9, 2);
    EXPECT_FALSE(other.IsNoValue());
}

TEST(CDoubleTest, DisplayFollowsTheLocaleRecord)
{
    struct Case {
        bool hungarian;
        double value;
        unsigned decimals;
        int group;
        int showZero;
        // group adds thousands separators, a comma in English and a blank in Hungarian; a zero
        // value displays as empty unless showZero is set.
        const char* expected;
    } const cases[] = {
        { false, 1234567.5, 2, 1, 0, "1,234,567.50" },
        { true, 1234567.5, 2, 1, 0, "1 234 567,50" },
        { true, 1234567.5, 2, 0, 0, "1234567,50" },
        { false, 0, 2, 0, 0, "" },
        { false, 0, 2, 0, 1, "0.00" },
        { true, 0, 2, 1, 1, "0,00" },
        { false, 1.5, 12, 0, 0, "1.5000000000" }, // at most ten decimals shown
        { false, -1234, 0, 1, 0, "-1,234" },
        { false, 2.5, 0, 0, 0, "2" },
    };
    kvtest::ForEachProcessLocale([&](const std::string& loc) {
        for (const auto& c : cases) {
            kvtest::IntlScope scope(c.hungarian ? kvtest::HungarianIntl() : kvtest::EnglishIntl());
            EXPECT_EQ(CDouble(c.value, c.decimals).Format(c.group, c.showZero), c.expected)
                << c.value << " " << loc;
        }
    });
}

TEST(CDoubleTest, SettersKeepValueAndDecimals)
{
    kvtest::ForEachProcessLocale([](const std::string& loc) {
        kvtest::IntlScope scope(kvtest::EnglishIntl());
        CDouble d;
        d.Set("12.50");
        EXPECT_DOUBLE_EQ(d, 12.5) << loc;
        EXPECT_EQ(d.GetDecimal(), 2u);
        d.Set("7", 3);
        EXPECT_DOUBLE_EQ(d, 7.0);
        EXPECT_EQ(d.GetDecimal(), 3u);
        // Integer units are divided by ten to the decimals, so 12345 at 2 gives 123.45.
        d.Set(12345, 2);
        EXPECT_DOUBLE_EQ(d, 123.45);
        d.Set(1.25, 4);
        EXPECT_DOUBLE_EQ(d, 1.25);
        EXPECT_EQ(d.GetDecimal(), 4u);
        // A long count of units, as wide as a 16-digit quantity; the host's no-value mark stays one.
        const struct {
            long units;
            unsigned decimals;
            double value;
        } longs[] = { { 12345L, 2, 123.45 }, { -5L, 0, -5.0 }, { 1234567890123456L, 3, 1234567890123.456 },
            { CDouble::kNoValue, 2, -999999.99 } };
        // kNoValue at two decimals reads -999999.99, so it is -99999999 units, the same mark as
        // the wire text above.
        for (const auto& c : longs) {
            EXPECT_EQ(d.Set(c.units, c.decimals), 1);
            EXPECT_DOUBLE_EQ(d, c.value) << c.units;
            EXPECT_EQ(d.GetDecimal(), c.decimals) << c.units;
        }
        EXPECT_TRUE(d.IsNoValue());
        // Leading blanks are skipped, and 00150 in tenths is 15.0.
        d.SetVORL("  00150", 7, 1);
        EXPECT_DOUBLE_EQ(d, 15.0);

        kvtest::IntlScope hu(kvtest::HungarianIntl());
        // The Hungarian text uses a blank group separator and a decimal comma; the three digits
        // after the comma set the decimals.
        d.SetIntl("1 234,567");
        EXPECT_DOUBLE_EQ(d, 1234.567);
        EXPECT_EQ(d.GetDecimal(), 3u);
    });
    EXPECT_EQ(CDouble::Multiplier(0), 1.0);
    EXPECT_EQ(CDouble::Multiplier(3), 1000.0);
    // Beyond the double range: infinite, however large the count (a field's decimals).
    EXPECT_EQ(CDouble::Multiplier(400), HUGE_VAL);
    EXPECT_EQ(CDouble::Multiplier(UINT_MAX), HUGE_VAL);
    const CDouble a(2.5, 1);
    CDouble b;
    // Assignment copies the decimal count along with the value.
    b = a;
    EXPECT_DOUBLE_EQ(b, 2.5);
    EXPECT_EQ(b.GetDecimal(), 1u);
}

} // namespace
