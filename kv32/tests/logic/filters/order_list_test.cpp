// Order list files: the tagged and tab-delimited exports against golden
// files, the import of private orders back into equal records, every fault
// of a malformed file reported with its line, and the tagged form accepted
// by an XML parser once wrapped in a root element.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "kv32/logic/filters/order_list.h"
#include "kv32/logic/filters/order_list_import.h"
#include "kv32/logic/lists/order_copies.h"
#include "kv32/logic/res/news_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/res/strings.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/tables/neg_deal_table.h"
#include "kv32/logic/tables/order_record.h"
#include "kvcore/values/intl_info.h"
#include "logic/filters/private_order_samples.h"
#include "logic/security_test_fixture.h"
#include "support/test_data.h"

namespace kv32test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps CR LF pairs as written, which the golden comparisons depend on. A file
    // that cannot be opened gives an empty string, so its comparison fails instead of throwing.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Golden(const char* name)
{
    // Golden files are read from the order_list folder of the test data directory.
    return ReadFile(fs::path(TestDataDir()) / "order_list" / name);
}

template <size_t N> void Put(char (&field)[N], const char* text)
{
    // snprintf writes at most N - 1 characters and a terminator, so a longer text is cut short,
    // e.g. "TRADER01" into a char[5] becomes "TRAD".
    std::snprintf(field, N, "%s", text);
}

// Gives each test a freshly ended session on the shared order book and one security snapshot. The
// destructor undoes the language, locale and folder changes tests make, so no test depends on the
// one before it.
class OrderList : public SecurityFixture {
protected:
    OrderList()
    {
        // The book returned by LocalOrderTable is shared by every test, so its session is ended
        // here before the test and again on teardown.
        book.EndSession();
        Feed(SecurityTable(), 17, SecuritySnapshot(SecuritySpec()));
    }
    ~OrderList() override
    {
        book.EndSession();
        // Tests switch to Hungarian and to the Hungarian number conventions; restoring English
        // here keeps later golden comparisons in English form.
        fw::setLanguage(fw::Language::English);
        KvSetIntl(fw::englishLocale());
        // remove_all on a folder that was never created removes nothing, so tests without files
        // also pass through here.
        fs::remove_all(dir);
    }

    // The two private orders as the order entry dialog puts them into the book.
    std::vector<const CLocalOrderRec*> PrivateOrders()
    {
        // Emptying the book first makes the two entries land in rows 0 and 1, which the expected
        // return values check before GetAt reads them.
        book.RemoveAll();
        EXPECT_EQ(book.AddFromEntry(kFirst.EntryText(), -1), 0);
        EXPECT_EQ(book.AddFromEntry(kSecond.EntryText(), -1), 1);
        return { book.GetAt(0), book.GetAt(1) };
    }

    // The orders written in the tagged and in the tab-delimited form of the file.
    static std::vector<std::pair<OrderListForm, std::string>> ExportedInBothForms(
        const std::vector<const CLocalOrderRec*>& orders)
    {
        std::string tagged, text;
        // Only the tab-delimited form has a header line; it goes in once, before any order line,
        // while the tagged form is just the order elements one after another.
        WritePrivateOrderTextHeader(text);
        for (const CLocalOrderRec* rec : orders) {
            EXPECT_TRUE(ExportPrivateOrdersXml(*rec, tagged));
            EXPECT_TRUE(ExportPrivateOrderLine(*rec, text));
        }
        return { { OrderListForm::Tagged, tagged }, { OrderListForm::Text, text } };
    }
    static CNegDealRec Deal(uint32_t number)
    {
        // Value-initialising zeroes every field this helper and Deals leave unset, so the exported
        // output depends only on the values put here.
        CNegDealRec d {};
        d.nDealNo = number;
        Put(d.szSecurity, "SEC1");
        Put(d.szBoardName, "Main board");
        Put(d.szUser, "TRADER01");
        Put(d.szTrdAcc, "ACC001");
        Put(d.szCPUser, "TRADER02");
        return d;
    }

    std::vector<CNegDealRec> Deals()
    {
        CNegDealRec a = Deal(42);
        a.nTimeout = 30;
        Put(a.szDissStatus, "I");
        a.dYield = CDouble(0.0, 3);
        Put(a.szTime, "101530");
        Put(a.szBuySell, "B");
        Put(a.szSettleDate, "00000000");
        Put(a.szStatus, "Unconf.");
        a.dPrice = CDouble(12.5, 2);
        a.dQty = CDouble(100.0, 0);
        // The ampersand and angle brackets must come out escaped, or the xmllint check of the
        // wrapped export would reject the deals file.
        Put(a.szReference, "R&D <1>");
        a.nWarningTimeout = 5;
        CNegDealRec b = Deal(43);
        b.dYield = CDouble(4.5, 3);
        Put(b.szTime, "110000");
        Put(b.szBuySell, "S");
        Put(b.szSettleDate, "20270104");
        Put(b.szStatus, "Matched");
        b.dPrice = CDouble(0.0, 2);
        b.dQty = CDouble(50.0, 0);
        Put(b.szDissTime, "111500");
        // The second deal differs from the first in every varying field, including a zero price
        // and a non-zero yield, so the golden file covers zero and non-zero forms of each number.
        b.cTradeSourceLetter = 'N';
        return { a, b };
    }

    static COrderRec Order()
    {
        COrderRec o {};
        o.nOrderNo = 1001;
        o.dValue = CDouble(1250.0, 2);
        o.dYield = CDouble(0.0, 3);
        Put(o.szDate, "20261211");
        Put(o.szTime, "093000");
        Put(o.szSecurity, "SEC1");
        Put(o.szBoardName, "Main board");
        Put(o.szUser, "TRADER01");
        Put(o.szTrdAcc, "ACC001");
        Put(o.szBuySell, "S");
        Put(o.szStatus, "Open");
        // The type is a 32-character string of 0s and 1s, the most that ParseOrderField accepts
        // for a type (33 characters are refused).
        Put(o.szType, "00000000000000000000000001000000");
        o.dPrice = CDouble(12.5, 2);
        o.dQty = CDouble(100.0, 0);
        o.dHidden = CDouble(0.0, 0);
        o.dBalance = CDouble(60.0, 0);
        o.dTriggerPrice = CDouble(0.0, 2);
        Put(o.szReference, "REF-1");
        o.nPrevLinkOrderNo = 1000;
        return o;
    }

    // A reference to the process-wide order table, not a copy, so RemoveAll and AddFromEntry here
    // change what every later test sees.
    CLocalOrderTable& book = LocalOrderTable();
    // The process id in the folder name keeps test runs in parallel processes from writing into
    // each other's folder.
    fs::path dir = fs::temp_directory_path() / ("kv32_order_list_" + std::to_string(::getpid()));
};

// Every field a record of the book keeps, the ones its file leaves out too;
// the row is the book's to give.
void ExpectSameOrder(CLocalOrderRec a, CLocalOrderRec b, bool withFillMin = true)
{
    a.nRowIndex = b.nRowIndex = 0;
    // The byte images from WriteLocalOrderRecord are compared first; the expiry, settlement, entry
    // mark and fill-minimum fields are then checked one by one beside them.
    std::vector<uint8_t> x, y;
    WriteLocalOrderRecord(a, x);
    WriteLocalOrderRecord(b, y);
    EXPECT_EQ(x, y);
    EXPECT_STREQ(a.szExpiryDate, b.szExpiryDate);
    EXPECT_STREQ(a.szExpiryTime, b.szExpiryTime);
    EXPECT_STREQ(a.szSettleDate, b.szSettleDate);
    EXPECT_EQ(a.nEntryMark, b.nEntryMark);
    // Callers pass false for the tab-delimited form, which has no fill-minimum column. Value and
    // decimal count are compared apart, since equal values can carry different decimal counts.
    if (withFillMin) {
        EXPECT_EQ(static_cast<double>(a.dFillMinQty), static_cast<double>(b.dFillMinQty));
        EXPECT_EQ(a.dFillMinQty.GetDecimal(), b.dFillMinQty.GetDecimal());
    }
}

TEST_F(OrderList, ExportsMatchTheGoldenFiles)
{
    std::string deals;
    for (const CNegDealRec& d : Deals())
        ASSERT_TRUE(ExportNDealsXml(d, deals));
    EXPECT_EQ(deals, Golden("deals.odl"));

    std::string orders;
    ASSERT_TRUE(ExportOrdersXml(Order(), orders));
    EXPECT_EQ(orders, Golden("orders.odl"));

    std::string tagged, text;
    for (const CLocalOrderRec* rec : PrivateOrders()) {
        ASSERT_TRUE(ExportPrivateOrdersXml(*rec, tagged));
        // The header is written just before the first line, so an empty book would give an empty
        // text rather than a lone header.
        if (text.empty())
            WritePrivateOrderTextHeader(text);
        ASSERT_TRUE(ExportPrivateOrderLine(*rec, text));
    }
    EXPECT_EQ(tagged, Golden("private.odl"));
    EXPECT_EQ(text, Golden("private.txt"));
}

// The C library's own locale reads "12.5" as 12 under hu_HU; the files follow
// only the user's conventions.
TEST_F(OrderList, FilesDoNotDependOnTheProcessLocale)
{
    // setlocale returns null when the locale is missing, and the test is skipped instead of
    // silently running under the C locale.
    if (std::setlocale(LC_ALL, "hu_HU.UTF-8") == nullptr)
        GTEST_SKIP() << "hu_HU.UTF-8 is not installed";
    std::string deals, tagged;
    for (const CNegDealRec& d : Deals())
        EXPECT_TRUE(ExportNDealsXml(d, deals));
    for (const CLocalOrderRec* rec : PrivateOrders())
        EXPECT_TRUE(ExportPrivateOrdersXml(*rec, tagged));
    // The import also runs under hu_HU, before the locale is reset, so reading is checked against
    // the process locale as well as writing.
    const COrderListImport back = ImportPrivateOrders(tagged, OrderListForm::Tagged);
    // The locale goes back to C before any expectation, so a failing check cannot leave hu_HU in
    // force for later tests.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(deals, Golden("deals.odl"));
    EXPECT_EQ(tagged, Golden("private.odl"));
    EXPECT_TRUE(back.diagnostics.empty());
    ASSERT_EQ(back.orders.size(), 2u);
    ExpectSameOrder(back.orders[0], *book.GetAt(0));
    ExpectSameOrder(back.orders[1], *book.GetAt(1));
}

TEST_F(OrderList, FilesTakeTheirFormFromTheExtensionInAnyCase)
{
    fs::create_directories(dir);
    const auto orders = PrivateOrders();
    const struct {
        const char* name;
        const char* golden;
    } cases[] = { { "a.odl", "private.odl" }, { "b.ODL", "private.odl" }, { "c.Odl", "private.odl" },
        { "d.txt", "private.txt" }, { "e.TXT", "private.txt" }, { "f", "private.txt" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ExportPrivateOrdersFile(dir / c.name, orders), 0u);
        EXPECT_EQ(ReadFile(dir / c.name), Golden(c.golden));
        // The import also picks its form from the extension, so each file must read back into both
        // orders without a diagnostic.
        const COrderListImport back = ImportPrivateOrdersFile(dir / c.name, {});
        EXPECT_TRUE(back.diagnostics.empty());
        ASSERT_EQ(back.orders.size(), 2u);
    }
    // Deals and orders have the tagged form only.
    const std::vector<CNegDealRec> deals = Deals();
    const std::vector<const CNegDealRec*> dealRows { &deals[0], &deals[1] };
    // Deals written to a .txt name still come out in the tagged form, byte for byte the same as
    // the odl golden file.
    ASSERT_EQ(ExportNDealsFile(dir / "deals.txt", dealRows), 0u);
    EXPECT_EQ(ReadFile(dir / "deals.txt"), Golden("deals.odl"));
    const COrderRec order = Order();
    const std::vector<const COrderRec*> orderRows { &order };
    ASSERT_EQ(ExportOrdersFile(dir / "orders.odl", orderRows), 0u);
    EXPECT_EQ(ReadFile(dir / "orders.odl"), Golden("orders.odl"));
}

TEST_F(OrderList, ExportThenImportGivesEqualPrivateOrders)
{
    const auto orders = PrivateOrders();
    // This reference holds angle brackets and an ampersand, so the round trip also shows that
    // escaping on export is undone on import.
    ASSERT_STREQ(orders[0]->szReference, "A<B & C>");
    for (const auto language : { fw::Language::English, fw::Language::Hungarian }) {
        fw::setLanguage(language);
        SCOPED_TRACE(static_cast<int>(language));
        // The book is emptied and refilled under each language, so the orders compared are entered
        // under the language they are exported and read in.
        book.RemoveAll();
        const auto fresh = PrivateOrders();
        for (const auto& [form, body] : ExportedInBothForms(fresh)) {
            const COrderListImport back = ImportPrivateOrders(body, form);
            EXPECT_TRUE(back.diagnostics.empty());
            ASSERT_EQ(back.orders.size(), fresh.size());
            for (size_t i = 0; i < fresh.size(); ++i)
                ExpectSameOrder(back.orders[i], *fresh[i], form == OrderListForm::Tagged);
        }
    }
}

// An order read from either form of the file goes to the host as the same 132 record, byte for
// byte, as the order entered by hand; without dates the three date and time fields are blanks.
TEST_F(OrderList, AnImportedOrderSendsTheRecordOfTheOrderEnteredByHand)
{
    const auto fresh = PrivateOrders();
    for (const auto& [form, body] : ExportedInBothForms(fresh)) {
        const COrderListImport back = ImportPrivateOrders(body, form);
        ASSERT_EQ(back.orders.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) {
            const KvOrderRecordResult byHand = BuildNewOrderText(*fresh[i]);
            const KvOrderRecordResult imported = BuildNewOrderText(back.orders[i]);
            ASSERT_TRUE(byHand.Ok()) << i;
            // Every new-order record is 211 characters. For the text form only the first 195 are
            // compared, leaving out the last 16, where the missing fill minimum makes the imported
            // record differ.
            ASSERT_EQ(byHand.text.size(), 211u) << i;
            if (form == OrderListForm::Text) // the text form has no minimum fill
                EXPECT_EQ(imported.text.substr(0, 195), byHand.text.substr(0, 195)) << i;
            else
                EXPECT_EQ(imported.text, byHand.text) << i;
        }
        // The second sample order has no dates. Expiry date and time take 8 + 6 = 14 characters
        // from 164, and the settlement date 8 from 187, so it ends at 195, exactly where the
        // text-form comparison above stops.
        const std::string undated = BuildNewOrderText(back.orders[1]).text;
        EXPECT_EQ(undated.substr(164, 14), std::string(14, ' ')) << "expiry date and time";
        EXPECT_EQ(undated.substr(187, 8), std::string(8, ' ')) << "settlement date";
    }
}

// The largest value of every number field goes out and comes back whole in both forms of the file.
TEST_F(OrderList, TheLargestValuesComeBackInBothForms)
{
    PrivateOrder byPrice = kFirst;
    // The entry text has no decimal point here, and nine digits read back as a price of
    // 9999999.99, as the assertion below shows.
    byPrice.price = "999999999";
    byPrice.trigger = "999999999";
    // Sixteen digits with four leading zeros, i.e. 999999999999: twelve nines.
    byPrice.qty = "0000999999999999";
    byPrice.hidden = "0000999999999999";
    byPrice.fillMin = "0000999999999999";
    PrivateOrder byYield = kSecond;
    byYield.yield = "-99999998"; // -99999999 is the host's mark for no value
    book.RemoveAll();
    ASSERT_EQ(book.AddFromEntry(byPrice.EntryText(), -1), 0);
    ASSERT_EQ(book.AddFromEntry(byYield.EntryText(), -1), 1);
    ASSERT_DOUBLE_EQ(book.GetAt(0)->dPrice, 9999999.99);
    // The check only shows that the yield stayed a large negative value rather than being taken as
    // the no-value mark.
    ASSERT_LT(static_cast<double>(book.GetAt(1)->dYield), -99999.0);
    std::string tagged, text;
    WritePrivateOrderTextHeader(text);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(ExportPrivateOrdersXml(*book.GetAt(i), tagged));
        ASSERT_TRUE(ExportPrivateOrderLine(*book.GetAt(i), text));
    }
    for (const auto& [form, body] :
        { std::pair { OrderListForm::Tagged, tagged }, { OrderListForm::Text, text } }) {
        SCOPED_TRACE(static_cast<int>(form));
        const COrderListImport back = ImportPrivateOrders(body, form);
        EXPECT_TRUE(back.diagnostics.empty()) << back.diagnostics.front().id;
        ASSERT_EQ(back.orders.size(), 2u);
        for (int i = 0; i < 2; ++i)
            ExpectSameOrder(
                back.orders[static_cast<size_t>(i)], *book.GetAt(i), form == OrderListForm::Tagged);
        const CLocalOrderRec& largest = back.orders[0];
        // The largest price and quantity must come back exactly, so neither form may round or drop
        // digits at the top of the range.
        EXPECT_DOUBLE_EQ(largest.dPrice, 9999999.99);
        EXPECT_DOUBLE_EQ(largest.dTriggerPrice, 9999999.99);
        EXPECT_DOUBLE_EQ(largest.dQty, 999999999999.0);
        EXPECT_DOUBLE_EQ(largest.dHidden, 999999999999.0);
        if (form == OrderListForm::Tagged) { // the text form has no column for it
            EXPECT_DOUBLE_EQ(largest.dFillMinQty, 999999999999.0);
        }
        // The yield read back is compared with the book's own value rather than a literal, since
        // only its survival through the file is in question.
        EXPECT_DOUBLE_EQ(back.orders[1].dYield, book.GetAt(1)->dYield);
    }
}

TEST_F(OrderList, AFileIsReadOnlyUnderTheLanguageItWasWrittenIn)
{
    fw::setLanguage(fw::Language::Hungarian);
    std::string tagged;
    ASSERT_TRUE(ExportPrivateOrdersXml(*PrivateOrders()[0], tagged));
    // The export is in code page 1250, so it is converted to UTF-8 before searching for the
    // accented Hungarian element names. The empty yield element shows a zero yield is written as
    // no text.
    EXPECT_NE(fw::cp1250ToUtf8(tagged).find("<Megbízás>\r\n\t<Hozam></Hozam>"), std::string::npos);
    EXPECT_EQ(ImportPrivateOrders(tagged, OrderListForm::Tagged).orders.size(), 1u);

    fw::setLanguage(fw::Language::English);
    // Under English the Hungarian names are not known tags, so no order is read. The first fault
    // is data outside a field, since nothing on the first line opens a known field.
    const COrderListImport other = ImportPrivateOrders(tagged, OrderListForm::Tagged);
    EXPECT_TRUE(other.orders.empty());
    ASSERT_FALSE(other.diagnostics.empty());
    EXPECT_EQ(other.diagnostics[0].id, IDS_ODL_DATA_OUTSIDE_FIELD);
}

TEST_F(OrderList, PricesUseTheUsersDecimalCharacterBothWays)
{
    KvSetIntl(fw::hungarianLocale());
    std::string tagged;
    ASSERT_TRUE(ExportPrivateOrdersXml(*PrivateOrders()[0], tagged));
    // With the Hungarian conventions the price is written with a decimal comma, and the import
    // reads it back into an equal record.
    EXPECT_NE(tagged.find("<Price>12,34</Price>"), std::string::npos);
    const COrderListImport back = ImportPrivateOrders(tagged, OrderListForm::Tagged);
    ASSERT_EQ(back.orders.size(), 1u);
    ExpectSameOrder(back.orders[0], *book.GetAt(0));

    CLocalOrderRec rec;
    // ParseOrderField returns 1 when it takes the value. "12,5" gives 12.5 with one decimal, the
    // count of digits after the comma.
    ASSERT_EQ(ParseOrderField(rec, OrderListIndex(IDS_ODL_PRICE), "12,5"), 1);
    EXPECT_DOUBLE_EQ(rec.dPrice, 12.5);
    EXPECT_EQ(rec.dPrice.GetDecimal(), 1u);
}

TEST(OrderListTokens, TokensOfALine)
{
    const struct {
        const char* line;
        std::vector<std::pair<int, std::string>> tokens; // to the end of the line
    } cases[] = {
        { "\t<Price>12.5</Price>", { { 1, "<Price>" }, { 1, "12.5" }, { 1, "</Price>" }, { 1, "" } } },
        { "  <Order>  ", { { 1, "<Order>" }, { 1, "" } } },
        { "<Reference>a b ", { { 1, "<Reference>" }, { 0, "a b " } } },
        { "12.5", { { 0, "12.5" } } },
        { "<Price>1</Pri", { { 1, "<Price>" }, { 1, "1" }, { 0, "" } } },
        { "<Price", { { 0, "" } } },
        { "a>b<c>", { { 1, "a>b" }, { 1, "<c>" }, { 1, "" } } },
        { " \t ", { { 1, "" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CImportCursor cursor;
        std::string token;
        // Each row lists every call until the line is used up. A tag, or text ended by a tag,
        // gives 1; trailing blanks after the last tag give 1 and an empty token; text running to
        // the line's end, or a tag left open, gives 0. Either way the cursor ends unset.
        for (const auto& [result, expected] : c.tokens) {
            EXPECT_EQ(NextImportToken(cursor, c.line, token), result);
            EXPECT_EQ(token, expected);
        }
        EXPECT_FALSE(cursor.IsSet());
    }
}

TEST(OrderListTokens, ElementNames)
{
    COrderListTags tags;
    tags.LoadTagNames();
    const struct {
        const char* token;
        int index;
        bool closing;
    } cases[] = { { "<OrderNo>", 0, false }, { "</OrderNo>", 0, true }, { "<FillMinQty>", 30, false },
        { "<WorkArea>", 28, false }, { "<Order>", -1, false }, { "<>", -1, false }, { "</>", -1, true },
        { "Price", -1, false }, { "<Price", -1, false }, { "Price>", -1, false }, { "<price>", -1, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(tags.ImportTagIndex(c.token), c.index);
        EXPECT_EQ(IsClosingTag(c.token), c.closing);
    }
    EXPECT_EQ(tags.FindTagName(""), -1);
    // An open tag followed by its close tag gives an empty element, the form the Hungarian export
    // uses for a zero yield.
    EXPECT_EQ(MakeOpenTag("Qty") + MakeCloseTag("Qty"), "<Qty></Qty>");
}

TEST_F(OrderList, FieldValues)
{
    const struct {
        Kv32OrderListStringId field;
        const char* value;
        int result;
        double number; // the number field's value
        unsigned decimals;
    } cases[] = {
        { IDS_ODL_PRICE, "123456.78", 1, 123456.78, 2 },
        { IDS_ODL_PRICE, "1234567.89", 1, 1234567.89, 2 }, // nine digits: the point takes none
        { IDS_ODL_PRICE, "1234567.890", 0, 0, 0 },
        { IDS_ODL_YIELD, "-9999999.99", 1, -9999999.99, 2 },
        { IDS_ODL_YIELD, "-99999999.99", 0, 0, 0 },
        { IDS_ODL_PRICE, "-1.5", 1, -1.5, 1 },
        { IDS_ODL_PRICE, " 7 ", 1, 7, 0 },
        { IDS_ODL_PRICE, "", 1, 0, 0 },
        { IDS_ODL_PRICE, "1.2.3", 0, 0, 0 },
        { IDS_ODL_PRICE, "12a", 0, 0, 0 },
        { IDS_ODL_PRICE, "-", 0, 0, 0 },
        { IDS_ODL_TRIGGER_PRICE, "999999999", 1, 999999999, 0 },
        { IDS_ODL_TRIGGER_PRICE, "9999999999", 0, 0, 0 },
        { IDS_ODL_YIELD, "4.500", 1, 4.5, 3 },
        { IDS_ODL_QTY, "1234567890123456", 1, 1234567890123456.0, 0 },
        { IDS_ODL_QTY, "12345678901234567", 0, 0, 0 },
        { IDS_ODL_QTY, "9999999999999999", 0, 0, 0 }, // a double would not hold it exactly
        { IDS_ODL_QTY, "12.5", 0, 0, 0 },
        { IDS_ODL_HIDDEN, "40", 1, 40, 0 },
        { IDS_ODL_FILL_MIN_QTY, "x", 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.value);
        CLocalOrderRec rec;
        // Picks the record field that the case's parse writes, so the same reference can be
        // checked after each call.
        CDouble& target = c.field == IDS_ODL_PRICE ? rec.dPrice
            : c.field == IDS_ODL_TRIGGER_PRICE     ? rec.dTriggerPrice
            : c.field == IDS_ODL_YIELD             ? rec.dYield
            : c.field == IDS_ODL_QTY               ? rec.dQty
            : c.field == IDS_ODL_HIDDEN            ? rec.dHidden
                                                   : rec.dFillMinQty;
        // A preset value of 3.0 with one decimal shows when a refused value has left the field
        // untouched, as the checks below expect.
        target = CDouble(3.0, 1);
        EXPECT_EQ(ParseOrderField(rec, OrderListIndex(c.field), c.value), c.result);
        EXPECT_DOUBLE_EQ(target, c.result ? c.number : 3.0);
        // A taken value's decimal count is the number of digits after the point, e.g. "4.500"
        // gives 3 and " 7 " (blanks trimmed) gives 0; an empty value is taken as 0.
        EXPECT_EQ(target.GetDecimal(), c.result ? c.decimals : 1u);
    }
}

TEST_F(OrderList, TextAndDateFields)
{
    const std::string fortyOne(41, 'r');
    const struct {
        Kv32OrderListStringId field;
        std::string value;
        int result;
    } cases[] = {
        { IDS_ODL_REFERENCE, std::string(40, 'r'), 1 },
        { IDS_ODL_REFERENCE, fortyOne, 0 },
        { IDS_ODL_REFERENCE, std::string("a\0b", 3), 0 },
        { IDS_ODL_TRD_ACC, "ACCOUNT12345", 1 },
        { IDS_ODL_TRD_ACC, "ACCOUNT123456", 0 },
        { IDS_ODL_WORK_AREA, std::string(127, 'w'), 1 },
        { IDS_ODL_WORK_AREA, std::string(128, 'w'), 0 },
        { IDS_ODL_BUY_SELL, "123456789", 0 },
        { IDS_ODL_SECURITY, std::string(21, 's'), 0 },
        { IDS_ODL_BOARD, std::string(31, 'b'), 0 },
        { IDS_ODL_TYPE, "0101", 1 },
        { IDS_ODL_TYPE, std::string(33, '0'), 0 },
        { IDS_ODL_TYPE, "01x", 0 },
        { IDS_ODL_SETTLE_DATE, "20261301", 0 },
        { IDS_ODL_SETTLE_DATE, "2026121", 0 },
        { IDS_ODL_EXPIRY_DATE, "20261231", 1 },
        { IDS_ODL_EXPIRY_TIME, "250000", 0 },
        { IDS_ODL_EXPIRY_TIME, "235959", 1 },
        { IDS_ODL_STATUS, fortyOne, 1 }, // not a field of the order
        { IDS_ODL_ORDER_NO, "x", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.value);
        CLocalOrderRec rec;
        Put(rec.szReference, "old");
        Put(rec.szTrdAcc, "old");
        Put(rec.szWorkArea, "old");
        Put(rec.szType, "1");
        Put(rec.szSettleDate, "20270104");
        std::vector<uint8_t> before;
        WriteLocalOrderRecord(rec, before);
        EXPECT_EQ(ParseOrderField(rec, OrderListIndex(c.field), c.value), c.result);
        // A refused value must leave the record's byte image unchanged. The settlement date is
        // checked by itself, as ExpectSameOrder also does beside the byte image.
        if (c.result == 0) {
            std::vector<uint8_t> after;
            WriteLocalOrderRecord(rec, after);
            EXPECT_EQ(after, before);
            EXPECT_STREQ(rec.szSettleDate, "20270104");
        }
    }
}

TEST_F(OrderList, SecurityAndBoardGiveTheCodeAndDecimals)
{
    CLocalOrderRec rec;
    ASSERT_EQ(ParseOrderField(rec, OrderListIndex(IDS_ODL_YIELD), "4.5"), 1);
    // The security name alone gives no code. Only once the board is also known does the pair
    // resolve to a code, and a board without that security clears the code again.
    ASSERT_EQ(ParseOrderField(rec, OrderListIndex(IDS_ODL_SECURITY), "SEC1"), 1);
    EXPECT_STREQ(rec.szSecurityCode, "");
    ASSERT_EQ(ParseOrderField(rec, OrderListIndex(IDS_ODL_BOARD), "Main board"), 1);
    EXPECT_STREQ(rec.szSecurityCode, "0BRD1INSTR0000001");
    // The yield was parsed as "4.5" with one decimal but now has three: resolving the security
    // resets the yield's decimals, and a price parsed afterwards gets two.
    EXPECT_EQ(rec.dYield.GetDecimal(), 3u);
    ASSERT_EQ(ParseOrderField(rec, OrderListIndex(IDS_ODL_PRICE), "12.5"), 1);
    EXPECT_EQ(rec.dPrice.GetDecimal(), 2u);
    ASSERT_EQ(ParseOrderField(rec, OrderListIndex(IDS_ODL_BOARD), "Second board"), 1);
    EXPECT_STREQ(rec.szSecurityCode, "");

    ASSERT_EQ(ParseOrderField(rec, OrderListIndex(IDS_ODL_TYPE), "00000000000000000000000000100000"), 1);
    ASSERT_EQ(ParseOrderField(rec, OrderListIndex(IDS_ODL_EXPIRY_DATE), "20261231"), 1);
    // The validity text is the one OrderTable derives from the type and expiry date, so it is set
    // as soon as both are present.
    EXPECT_EQ(std::string(rec.szValidity), OrderTable().GetValidityText(rec.szType, "20261231"));
    EXPECT_NE(std::string(rec.szValidity), "");
    ASSERT_EQ(ParseOrderField(rec, OrderListIndex(IDS_ODL_EXPIRY_TIME), "143000"), 1);
    // The expiry time joins the expiry date parsed before it into one date and time, and its
    // six-digit text is kept as given.
    EXPECT_EQ(rec.dtExpiry, CDateTime(2026, 12, 31, 14, 30, 0));
    EXPECT_STREQ(rec.szExpiryTimeText, "143000");
}

struct Fault {
    const char* name;
    OrderListForm form;
    const char* text;
    // Each pair is a message id and the number shown with it; for a column fault this is the
    // column's position, not a line.
    std::vector<std::pair<uint32_t, int>> diagnostics; // message and line
    // The work areas of the orders kept, in file order, showing which orders a fault drops.
    std::vector<std::string> workAreas; // of the orders read
};

// Each case holds one fault. A line that cannot be read, a new order before the last one ends, or
// a missing work area drops the order concerned. The other faults drop only the faulty data, so
// its order is still kept.
const Fault kFaults[] = {
    { "line cannot be read", OrderListForm::Tagged,
        "<Order>\n<WorkArea>D</WorkArea>\n<Price>1</Pri\n</Order>\n<Order>\n<WorkArea>E</WorkArea>\n</"
        "Order>\n",
        { { IDS_ODL_LINE_READ_ERROR, 3 } }, { "E" } },
    { "field open at the order's end", OrderListForm::Tagged,
        "<Order>\n<WorkArea>D</WorkArea>\n<Price>1\n</Order>\n",
        { { IDS_ODL_FIELD_NOT_ENDED_AT_ORDER_END, 4 } }, { "D" } },
    { "order not ended", OrderListForm::Tagged,
        "<Order>\n<WorkArea>D</WorkArea>\n<Order>\n<WorkArea>E</WorkArea>\n</Order>\n",
        { { IDS_ODL_ORDER_NOT_ENDED, 3 } }, { "E" } },
    { "end of no order", OrderListForm::Tagged, "\n</Order>\n", { { IDS_ODL_END_OF_UNSTARTED_ORDER, 2 } },
        {} },
    { "last order not ended", OrderListForm::Tagged, "<Order>\r\n<WorkArea>D</WorkArea>\r\n",
        { { IDS_ODL_LAST_ORDER_NOT_ENDED, 2 } }, {} },
    { "field not ended", OrderListForm::Tagged, "<Order>\n<Price>1\n<WorkArea>D</WorkArea>\n</Order>\n",
        { { IDS_ODL_FIELD_NOT_ENDED, 3 } }, { "D" } },
    { "field outside an order", OrderListForm::Tagged,
        "<WorkArea>D</WorkArea>\n</Order>\n<Order>\n<WorkArea>E</WorkArea>\n</Order>\n",
        { { IDS_ODL_FIELD_OUTSIDE_ORDER, 1 } }, { "E" } },
    { "end of no field", OrderListForm::Tagged, "<Order>\n</Price>\n<WorkArea>D</WorkArea>\n</Order>\n",
        { { IDS_ODL_END_OF_UNSTARTED_FIELD, 2 } }, { "D" } },
    { "end of another field", OrderListForm::Tagged,
        "<Order>\n<Price>1</Qty>\n<WorkArea>D</WorkArea>\n</Order>\n", { { IDS_ODL_END_OF_OTHER_FIELD, 2 } },
        { "D" } },
    { "data outside a field", OrderListForm::Tagged, "<Order>\nstray\n<WorkArea>D</WorkArea>\n</Order>\n",
        { { IDS_ODL_DATA_OUTSIDE_FIELD, 2 } }, { "D" } },
    { "data given twice", OrderListForm::Tagged, "<Order>\n<WorkArea>D\nE</WorkArea>\n</Order>\n",
        { { IDS_ODL_DATA_REDEFINED, 3 } }, { "D" } },
    { "price too long", OrderListForm::Tagged,
        "<Order>\n<WorkArea>D</WorkArea>\n<Price>\n12345678.90\n</Price>\n</Order>\n",
        { { IDS_ODL_WRONG_DATA_FORMAT, 4 } }, { "D" } },
    { "quantity too long", OrderListForm::Tagged,
        "<Order>\n<WorkArea>D</WorkArea>\n<Qty>12345678901234567</Qty>\n</Order>\n",
        { { IDS_ODL_WRONG_DATA_FORMAT, 3 } }, { "D" } },
    { "no work area", OrderListForm::Tagged, "\n<Order>\n<Price>1</Price>\n</Order>\n",
        { { IDS_ODL_NO_WAI, 2 } }, {} },
    { "wrong column name", OrderListForm::Text, "Yield\tSecurity\tBoard\tAccount\t\r\n",
        { { IDS_ODL_WRONG_COLUMN_NAME, 4 } }, {} },
    { "row of three values", OrderListForm::Text,
        "Yield\tSecurity\tBoard\tTrdAcc\tBuySell\tSettleDate\tStatus\tType\tPrice\tQty\tHidden\tExpiryDate\t"
        "ExpiryTime\tTriggerPrice\tReference\tWorkArea\t\r\n1\t2\t3\t\r\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tD\t\r"
        "\n",
        { { IDS_ODL_WRONG_FIELD_COUNT, 2 } }, { "D" } },
    { "quantity of text", OrderListForm::Text,
        "Yield\tSecurity\tBoard\tTrdAcc\tBuySell\tSettleDate\tStatus\tType\tPrice\tQty\tHidden\tExpiryDate\t"
        "ExpiryTime\tTriggerPrice\tReference\tWorkArea\n\t\t\t\t\t\t\t\t\tten\t\t\t\t\t\tD\n",
        { { IDS_ODL_WRONG_DATA_FORMAT, 2 } }, { "D" } },
    { "row without work area", OrderListForm::Text,
        "Yield\tSecurity\tBoard\tTrdAcc\tBuySell\tSettleDate\tStatus\tType\tPrice\tQty\tHidden\tExpiryDate\t"
        "ExpiryTime\tTriggerPrice\tReference\tWorkArea\t\r\n\r\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t \t\r\n",
        { { IDS_ODL_NO_WAI, 3 } }, {} },
};

TEST_F(OrderList, EveryFaultOfAFileIsReportedWithItsLine)
{
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        std::vector<std::pair<uint32_t, int>> shown;
        const COrderListImport result
            = ImportPrivateOrders(f.text, f.form, [&](const COrderListDiagnostic& d) {
                  shown.emplace_back(d.id, d.line);
                  return true;
              });
        EXPECT_EQ(shown, f.diagnostics);
        std::vector<std::pair<uint32_t, int>> listed;
        for (const COrderListDiagnostic& d : result.diagnostics)
            listed.emplace_back(d.id, d.line);
        EXPECT_EQ(listed, f.diagnostics);
        std::vector<std::string> workAreas;
        for (const CLocalOrderRec& rec : result.orders) {
            workAreas.emplace_back(rec.szWorkArea);
            // Every order read from a file enters with status New, whatever else the file holds.
            EXPECT_STREQ(rec.szStatus, "New");
        }
        EXPECT_EQ(workAreas, f.workAreas);
    }
}

TEST_F(OrderList, ANoToAQuestionEndsTheImport)
{
    const struct {
        const char* text;
        uint32_t question;
        int line;
    } cases[] = {
        { "<Order>\n<WorkArea>D</WorkArea>\n<Price>1</Pri\n</Order>\n<Order>\n<WorkArea>E</WorkArea>\n</"
          "Order>\n",
            IDS_ODL_LINE_READ_ERROR, 3 },
        { "<Order>\n</Order>\n<Order>\n<WorkArea>E</WorkArea>\n</Order>\n", IDS_ODL_NO_WAI, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const COrderListImport result = ImportPrivateOrders(
            c.text, OrderListForm::Tagged, [](const COrderListDiagnostic& d) { return !d.question; });
        EXPECT_TRUE(result.stopped);
        EXPECT_TRUE(result.orders.empty());
        ASSERT_EQ(result.diagnostics.size(), 1u);
        EXPECT_EQ(result.diagnostics[0].id, c.question);
        EXPECT_EQ(result.diagnostics[0].line, c.line);
        EXPECT_TRUE(result.diagnostics[0].question);
        // The result keeps the question with the no answer given, so a caller can tell a stopped
        // import from a finished one.
        EXPECT_FALSE(result.diagnostics[0].answer);
    }
}

TEST_F(OrderList, MessagesCarryTheLineAndShowAsBoxes)
{
    // Every question box is answered no. Of the three faults in the text below, only the first two
    // are shown: the no to the missing work area stops the import before the last order's missing
    // end is reached.
    ui.boxAnswer = fw::IDNO;
    const COrderListImport result = ImportPrivateOrders(
        "stray\n<Order>\n</Order>\n<Order>\n", OrderListForm::Tagged, ShowImportDiagnostic);
    ASSERT_EQ(ui.boxes.size(), 2u);
    // Messages put the line number into their text, with a notice getting an OK box and a question
    // a yes/no box.
    EXPECT_EQ(ui.boxes[0].text, "Data found at line 1 outside the started field.\n\nData will be ignored.");
    EXPECT_EQ(ui.boxes[0].flags, fw::MB_OK | fw::MB_ICONEXCLAMATION);
    EXPECT_EQ(ui.boxes[1].text, "Order at line 2 has no WAI defined. Order will be ignored.\n\nContinue?");
    EXPECT_EQ(ui.boxes[1].flags, fw::MB_YESNO | fw::MB_ICONQUESTION);
    EXPECT_TRUE(result.stopped);

    fw::setLanguage(fw::Language::Hungarian);
    // A diagnostic built with only an id and a line gives its Hungarian text in code page 1250,
    // hence the conversion before comparing.
    EXPECT_EQ(fw::cp1250ToUtf8(COrderListDiagnostic { IDS_ODL_WRONG_DATA_FORMAT, 7 }.Text()),
        "Hibás adatformátum a(z) 7. sorban.\n\nAz adatot figyelmen kívül hagyjuk.");
}

TEST_F(OrderList, FileFaultsLeaveTheFileAsItWas)
{
    fs::create_directories(dir);
    const auto orders = PrivateOrders();
    ASSERT_EQ(ExportPrivateOrdersFile(dir / "book.odl", orders), 0u);

    CLocalOrderRec broken = *orders[0];
    // A line break inside a tagged reference cannot be written, so the export fails with a write
    // error and must leave the good file already there untouched.
    Put(broken.szReference, "two\r\nlines");
    const std::vector<const CLocalOrderRec*> bad { orders[1], &broken };
    EXPECT_EQ(ExportPrivateOrdersFile(dir / "book.odl", bad), static_cast<uint32_t>(IDS_ODL_WRITE_ERROR));
    // A tab breaks the tab-delimited form, so this export also fails and must not leave a book.txt
    // behind.
    Put(broken.szReference, "a\ttab");
    EXPECT_EQ(ExportPrivateOrdersFile(dir / "book.txt", bad), static_cast<uint32_t>(IDS_ODL_WRITE_ERROR));
    EXPECT_FALSE(fs::exists(dir / "book.txt"));
    EXPECT_EQ(ReadFile(dir / "book.odl"), Golden("private.odl"));
    // Exactly one entry in the folder shows neither failed write left a partial or temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A folder that does not exist gives a create error; a file that does not exist gives an open
    // error on import.
    EXPECT_EQ(ExportPrivateOrdersFile(dir / "missing" / "x.odl", orders),
        static_cast<uint32_t>(IDS_ODL_CREATE_FILE_ERROR));
    EXPECT_EQ(ImportPrivateOrdersFile(dir / "missing.odl", {}).fileError,
        static_cast<uint32_t>(IDS_ODL_OPEN_FILE_ERROR));
}

// The tagged form is well-formed XML once a prolog naming its code page and
// one root element enclose it.
TEST_F(OrderList, AWrappedExportIsWellFormedXml)
{
    // The test needs the xmllint tool, found through the shell, and is skipped where it is
    // missing.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    fs::create_directories(dir);
    for (const auto language : { fw::Language::English, fw::Language::Hungarian }) {
        fw::setLanguage(language);
        std::string body;
        for (const CNegDealRec& d : Deals())
            ASSERT_TRUE(ExportNDealsXml(d, body));
        ASSERT_TRUE(ExportOrdersXml(Order(), body));
        for (const CLocalOrderRec* rec : PrivateOrders())
            ASSERT_TRUE(ExportPrivateOrdersXml(*rec, body));
        const fs::path file = dir / (language == fw::Language::English ? "en.xml" : "hu.xml");
        std::ofstream(file, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<OrderList>\r\n"
            << body << "</OrderList>\r\n";
        // The path is quoted in single quotes so the shell passes it as one word.
        const std::string command = "xmllint --noout '" + file.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(file);
    }
}

TEST(OrderListStrings, BothLanguagesAndIdsApartFromTheOtherTables)
{
    std::vector<std::uint32_t> ids;
    for (const fw::StringEntry& e : Kv32OrderListStrings()) {
        // Both texts of every order-list entry must exist and be non-empty, unlike the news check,
        // which asks only that they exist.
        EXPECT_TRUE(e.en != nullptr && *e.en != '\0') << e.id;
        EXPECT_TRUE(e.hu != nullptr && *e.hu != '\0') << e.id;
        ids.push_back(e.id);
    }
    for (auto table :
        { Kv32Strings(), Kv32TableStrings(), Kv32NewsStrings(), Kv32TradingStrings(), Kv32ShellStrings() }) {
        for (const fw::StringEntry& e : table)
            ids.push_back(e.id);
    }
    std::sort(ids.begin(), ids.end());
    // After sorting, a repeat would sit next to its twin, so no adjacent pair means each id occurs
    // once across all six tables.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // Every element name is one XML name in either language.
    for (const auto language : { fw::Language::English, fw::Language::Hungarian }) {
        fw::setLanguage(language);
        COrderListTags tags;
        tags.LoadTagNames();
        // Indices run from 0 to FillMinQty's position (30), covering every field that has an
        // element name.
        for (int i = 0; i <= OrderListIndex(IDS_ODL_FILL_MIN_QTY); ++i) {
            EXPECT_FALSE(tags.Name(i).empty()) << i;
            // A name holding a blank, angle bracket, ampersand or tab could not form one tag.
            // FindTagName giving back each name's own index also shows no two names are the same.
            EXPECT_EQ(tags.Name(i).find_first_of(" <>&\t"), std::string::npos) << i;
            EXPECT_EQ(tags.FindTagName(tags.Name(i)), i);
        }
    }
    // This test has no fixture teardown, so it restores English itself.
    fw::setLanguage(fw::Language::English);
}

} // namespace
} // namespace kv32test
