/*
 * Tests BuildOrderRecord, which turns a KvOrderDescription into a fixed-width text record, and
 * BuildPrivateOrderEntry, which wraps that record in a longer entry behind a work-area text. Each
 * test starts from the DayBuy description, changes one or two fields, and then either reads the
 * text at known offsets or checks which KvOrderField the build names as failed. A failed build
 * leaves the text empty, so callers check Ok() or failed rather than the text. The flag helpers
 * KvOrderFlags and KvFlagSet build and read the 32-character string of '0' and '1' that fills the
 * flags field.
 */
#include <gtest/gtest.h>

#include <string>

#include "kv32/logic/forms/orders/order_record.h"

namespace {

// Blank filler for the text fields of the expected records; a width of zero gives an empty string.
std::string Blanks(size_t n)
{
    return std::string(n, ' ');
}

// A day buy of 100 at 12.5, fill any, on a security with 2 price decimals.
KvOrderDescription DayBuy()
{
    KvOrderDescription o;
    o.user = "TRADER01";
    o.account = "ACC1";
    o.side = 'B';
    o.flags = KvOrderFlags({ kFlagLimit, kFlagFillAny, kFlagDay });
    o.securityKey = "0BRD1INSTR0000001";
    // Price decimals scale the price: "12.5" with 2 decimals is held as 1250 and written
    // right-aligned in nine digits as "000001250".
    o.priceDecimals = 2;
    // Yield decimals scale the yield the same way, so "7.125" becomes 7125 and "6.5" becomes 6500.
    o.yieldDecimals = 3;
    o.price = "12.5";
    o.quantity = "100";
    return o;
}

TEST(OrderRecord, GoldenDayBuy)
{
    const KvOrderRecordResult r = BuildOrderRecord(DayBuy());
    ASSERT_TRUE(r.Ok());
    const std::string flags = "01000000000000000100000001000000";
    // Layout from offset 0: user and account of 12 each, the side at 24, 32 flag characters, the
    // 17-character security key, price and yield of 9 each, quantity and hidden of 16 zero-filled
    // digits, a reference of 40, expiry date 8 and time 6, trigger 9, settlement date 8 and
    // minimum fill 16, 211 characters in all. An absent yield is blank, while an absent trigger,
    // hidden quantity or minimum fill is written as zeros.
    const std::string golden = "TRADER01    "
                               "ACC1        "
                               "B"
        + flags + "0BRD1INSTR0000001" + "000001250" + Blanks(9) + "0000000000000100" + std::string(16, '0')
        + Blanks(40) + Blanks(8) + Blanks(6) + "000000000" + Blanks(8) + std::string(16, '0');
    EXPECT_EQ(r.text, golden);
    EXPECT_EQ(r.text.size(), KvOrderRecord::kLength);
}

TEST(OrderRecord, FieldsAtTheirOffsets)
{
    struct Case {
        const char* name;
        void (*change)(KvOrderDescription&);
        size_t offset;
        std::string expected;
    };
    // Each case changes DayBuy and reads one field at its offset. A negative number keeps its sign
    // in the first place and its digits in the other eight, so "-1.5" scaled by 2 decimals gives
    // "-00000150". Without a price the price field is blank and the yield follows it. A
    // 13-character user is cut to 12, whereas a 13-character account is refused below.
    const Case cases[] = {
        { "negative price", [](KvOrderDescription& o) { o.price = "-1.5"; }, 74, "-00000150" },
        { "yield instead of the price",
            [](KvOrderDescription& o) {
                o.price.reset();
                o.yield = "7.125";
            },
            74, Blanks(9) + "000007125" },
        { "negative yield", [](KvOrderDescription& o) { o.yield = "-0.5"; }, 83, "-00000500" },
        { "hidden quantity", [](KvOrderDescription& o) { o.hidden = "40"; }, 108, "0000000000000040" },
        { "reference", [](KvOrderDescription& o) { o.reference = "REF 7"; }, 124, "REF 7" + Blanks(35) },
        { "expiry date and time",
            [](KvOrderDescription& o) {
                o.expiryDate = "20261231";
                o.expiryTime = "153000";
            },
            164, "20261231153000" },
        { "trigger price", [](KvOrderDescription& o) { o.trigger = "11.25"; }, 178, "000001125" },
        { "settlement date", [](KvOrderDescription& o) { o.settleDate = "20270104"; }, 187, "20270104" },
        { "minimum fill", [](KvOrderDescription& o) { o.minFill = "500"; }, 195, "0000000000000500" },
        { "sell", [](KvOrderDescription& o) { o.side = 'S'; }, 24, "S" },
        { "user cut to its field", [](KvOrderDescription& o) { o.user = "USER-OF-13-CH"; }, 0,
            "USER-OF-13-C" },
    };
    for (const Case& c : cases) {
        KvOrderDescription o = DayBuy();
        c.change(o);
        const KvOrderRecordResult r = BuildOrderRecord(o);
        ASSERT_TRUE(r.Ok()) << c.name;
        EXPECT_EQ(r.text.size(), KvOrderRecord::kLength) << c.name;
        EXPECT_EQ(r.text.substr(c.offset, c.expected.size()), c.expected) << c.name;
    }
}

TEST(OrderRecord, AmountTakesTwelveDigitsAndNoDecimals)
{
    KvOrderDescription o = DayBuy();
    // With amount set, the price and the trigger take 12 whole digits and no decimals.
    // "1234567890" is written as "001234567890" at 74, and the wider price moves the trigger from
    // 178 to 181. The record length is then kAmountLength instead of kLength.
    o.amount = true;
    o.price = "1234567890";
    o.trigger = "5";
    const KvOrderRecordResult r = BuildOrderRecord(o);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.text.size(), KvOrderRecord::kAmountLength);
    EXPECT_EQ(r.text.substr(74, 12), "001234567890");
    EXPECT_EQ(r.text.substr(181, 12), "000000000005");
}

TEST(OrderRecord, RefusedFieldsBuildNothing)
{
    struct Case {
        const char* name;
        void (*change)(KvOrderDescription&);
        KvOrderField field;
    };
    // Worked limits: "12345678.9" with 2 decimals scales to 1234567890, ten digits for a
    // nine-place field. "1000000" with 3 yield decimals and the trigger "99999999" also reach ten
    // digits. A quantity takes at most 16 digits and no minus sign. Short keys, flags that are not
    // 32 characters of '0' and '1', and dates or times that are not exactly their width in digits
    // are refused.
    const Case cases[] = {
        { "price of ten digits", [](KvOrderDescription& o) { o.price = "12345678.9"; }, KvOrderField::Price },
        { "yield too large", [](KvOrderDescription& o) { o.yield = "1000000"; }, KvOrderField::Yield },
        { "account too long", [](KvOrderDescription& o) { o.account = "ACCOUNT-OF-13"; },
            KvOrderField::Account },
        { "security key short", [](KvOrderDescription& o) { o.securityKey = "0BRD1"; },
            KvOrderField::Security },
        { "side", [](KvOrderDescription& o) { o.side = 'X'; }, KvOrderField::Side },
        { "flags short", [](KvOrderDescription& o) { o.flags = "0101"; }, KvOrderField::Flags },
        { "flags not binary", [](KvOrderDescription& o) { o.flags[3] = 'x'; }, KvOrderField::Flags },
        { "quantity of 17 digits", [](KvOrderDescription& o) { o.quantity = "12345678901234567"; },
            KvOrderField::Quantity },
        { "negative quantity", [](KvOrderDescription& o) { o.quantity = "-5"; }, KvOrderField::Quantity },
        { "negative hidden", [](KvOrderDescription& o) { o.hidden = "-1"; }, KvOrderField::Hidden },
        { "reference of 41", [](KvOrderDescription& o) { o.reference = std::string(41, 'R'); },
            KvOrderField::Reference },
        { "expiry date not digits", [](KvOrderDescription& o) { o.expiryDate = "2026-1-1"; },
            KvOrderField::ExpiryDate },
        { "expiry time short", [](KvOrderDescription& o) { o.expiryTime = "1530"; },
            KvOrderField::ExpiryTime },
        { "trigger too large", [](KvOrderDescription& o) { o.trigger = "99999999"; }, KvOrderField::Trigger },
        { "settlement date", [](KvOrderDescription& o) { o.settleDate = "2027010"; },
            KvOrderField::SettleDate },
        { "minimum fill", [](KvOrderDescription& o) { o.minFill = "-3"; }, KvOrderField::MinFill },
        { "first failure named",
            [](KvOrderDescription& o) {
                // With both the price and the quantity wrong, the build names Price, so only the
                // first failure found is reported and the price is checked before the quantity.
                o.price = "123456789";
                o.quantity = "-1";
            },
            KvOrderField::Price },
    };
    for (const Case& c : cases) {
        KvOrderDescription o = DayBuy();
        c.change(o);
        const KvOrderRecordResult r = BuildOrderRecord(o);
        EXPECT_EQ(r.failed, c.field) << c.name;
        EXPECT_TRUE(r.text.empty()) << c.name;
    }
}

TEST(OrderRecord, PrivateOrderEntry)
{
    KvOrderDescription o = DayBuy();
    o.yield = "6.5";
    // The entry holds the work-area text padded to 127 places, then one byte at 127 that is 'P'
    // when the second argument is false and 'Y' when it is true. After that comes the record from
    // its account field on, 199 characters (the record without its 12-character user),
    // blank-filled to 2036 characters.
    const KvOrderRecordResult e = BuildPrivateOrderEntry("DESK 1", false, o);
    ASSERT_TRUE(e.Ok());
    ASSERT_EQ(e.text.size(), KvOrderRecord::kEntryLength);
    EXPECT_EQ(e.text.substr(0, 127), "DESK 1" + Blanks(121));
    EXPECT_EQ(e.text[127], 'P');
    const std::string record = BuildOrderRecord(o).text;
    EXPECT_EQ(e.text.substr(128, 199), record.substr(12)) << "the record from the trading account on";
    EXPECT_EQ(e.text.substr(128 + 199), Blanks(2036 - 199));
    // At 128 + 74 - 12 the nine price digits "000001250" are followed by the yield "000006500", so
    // both fields are filled when both are given.
    EXPECT_EQ(e.text.substr(128 + 74 - 12, 18), "000001250000006500") << "price and yield both";
    EXPECT_EQ(BuildPrivateOrderEntry("Y", true, o).text[127], 'Y');

    // An empty work area and one of 128 characters are both refused as WorkArea; a bad order field
    // is still named by its own field.
    EXPECT_EQ(BuildPrivateOrderEntry("", false, o).failed, KvOrderField::WorkArea);
    EXPECT_EQ(BuildPrivateOrderEntry(std::string(128, 'W'), false, o).failed, KvOrderField::WorkArea);
    o.quantity = "-1";
    EXPECT_EQ(BuildPrivateOrderEntry("DESK", false, o).failed, KvOrderField::Quantity);
}

TEST(OrderRecord, FlagHelpers)
{
    // Positions outside 0..31 are ignored: 0 and 31 set the first and last characters, while 40
    // and -1 add nothing.
    const std::string flags = KvOrderFlags({ 0, 31, 40, -1 });
    EXPECT_EQ(flags, "1" + std::string(30, '0') + "1");
    EXPECT_TRUE(KvFlagSet(flags, 0));
    EXPECT_FALSE(KvFlagSet(flags, 1));
    // KvFlagSet reads a position beyond the string, or below zero, as not set.
    EXPECT_FALSE(KvFlagSet("1", 5)) << "a position past the end counts '0'";
    EXPECT_FALSE(KvFlagSet(flags, -1));
}

} // namespace
