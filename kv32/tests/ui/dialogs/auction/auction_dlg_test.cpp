// The auction calculation dialogs offscreen over the scripted router: the
// request keys, the range checks, the calculation loop and its bounds, the
// market change, the price and yield conversion, and what a row click and
// "MOF Order" open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>
#include <vector>

#include "fw/core/command.h"
#include "kv32/logic/res/auction_ids.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/auction/auction_dlg.h"
#include "kv32/ui/dialogs/deals/neg_deal_dlg.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/values/number_text.h"
#include "support/typed_keys.h"
#include "ui/dialogs/auction/auction_fixture.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

using namespace auctiontest;
using kv32test::End;
using kv32test::Msg;

// Board MAIN, security ALFA (its summary answered), then the sizes and price.
void ChooseAlfa(fw::Dialog& d)
{
    // Index 0 of the board list and then of the security list is MAIN and ALFA in the market the
    // fixture fills. Choosing the security sends the summary request, so each caller must queue
    // its summary reply first.
    d.userSelect(IDC_AU_BOARD, 0);
    d.userSelect(IDC_AU_SECURITY, 0);
}

void TypeRange(
    fw::Dialog& d, const char* minimum, const char* maximum, const char* increment, const char* price = "")
{
    // Each text goes through userType, as if typed. An empty string still clears the field, so the
    // limit defaults to empty, which is a zero limit.
    d.userType(IDC_AU_MIN, minimum);
    d.userType(IDC_AU_MAX, maximum);
    d.userType(IDC_AU_INCREMENT, increment);
    d.userType(IDC_AU_PRICE, price);
}

using AuctionDialog = AuctionFixture;

// Covers the primary dialog's summary (code 120) and result (code 121) traffic over two reply
// packets. The first packet has two rows and no end message, so the dialog must ask again. The
// second packet ends with EndOf(121).
TEST_F(AuctionDialog, TwoPacketsOfRowsFillTheTableAndTheKeysAreExact)
{
    // The summary gives 12 orders, 3500000 bid and 250000 market, which the three read-only fields
    // show unformatted.
    router.Reply({ { 120, Summary(kAlfaCode, "AUC7", 12, 3500000, 250000) }, End() });
    router.Reply({ { 121, Row(kAlfaCode, Key(101)) }, { 121, Row(kAlfaCode, Key(102)) } });
    // Row 105 overrides the default figures: an average price of 98.00, and zero for the yield,
    // both sizes, the total and both reached figures. This zero row is the one the row-5 checks
    // read.
    router.Reply({ { 121, Row(kAlfaCode, Key(103)) }, { 121, Row(kAlfaCode, Key(104)) },
        { 121, Row(kAlfaCode, Key(105), { 9800, 0, 0, 0, 0, 0, 0 }) }, EndOf(121) });
    CPrimaryAuctionDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_FALSE(d.isItemEnabled(IDC_AU_MIN)) << "no security yet";
        EXPECT_TRUE(d.isItemEnabled(IDC_AU_MOF));
        ChooseAlfa(d);
        EXPECT_EQ(d.itemText(IDC_AU_ORDERS), "12");
        EXPECT_EQ(d.itemText(IDC_AU_BID_QTY), "3500000") << "no thousands separators";
        EXPECT_EQ(d.itemText(IDC_AU_MKT_QTY), "250000");
        EXPECT_TRUE(d.isItemEnabled(IDC_AU_MIN));
        EXPECT_FALSE(d.isItemEnabled(IDC_AU_YIELD)) << "ALFA is quoted by price";
        EXPECT_FALSE(d.isItemEnabled(IDC_AU_CALCULATE));
        TypeRange(d, "1000000", "5000000", "1000000", "99.5");
        EXPECT_TRUE(d.isItemEnabled(IDC_AU_CALCULATE));
        d.userClick(IDC_AU_CALCULATE);
        d.userClick(IDC_AU_CLOSE);
    });
    const CAuctionCells& cells = dlg.Form().Cells();
    // The range 1,000,000 to 5,000,000 by 1,000,000 gives five sizes. The table holds one more row
    // than that: five written and one empty.
    ASSERT_EQ(cells.RowCount(), 6);
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(cells.Text(row, 1), std::to_string(row) + "000000") << row;
    EXPECT_EQ(cells.Text(6, 1), "") << "the last row stays empty";
    EXPECT_EQ(cells.Text(1, 2), "99.50");
    // The row's total 1000000 is shown grouped, unlike the size column.
    EXPECT_EQ(cells.Text(1, 6), "1,000,000");
    // The percentage columns are derived, not sent. 750 / (750 + 250) × 100 gives 75.00, and the
    // market share is 25.00.
    EXPECT_EQ(cells.Text(1, 9), "75.00");
    EXPECT_EQ(cells.Text(1, 10), "25.00");
    EXPECT_EQ(cells.Text(5, 9), "") << "both sizes 0: no shares";
    EXPECT_EQ(cells.Text(5, 3), "0.000") << "a zero average yield shows";
    EXPECT_EQ(cells.Text(5, 5), "") << "no price reached: no zero yield reached";

    ASSERT_EQ(Sent(120), std::vector<std::string> { kUser + kAlfaCode });
    const std::vector<std::string> rows = Sent(121);
    ASSERT_EQ(rows.size(), 2u);
    // Request layout: user (12 characters), security code (17), minimum (16), maximum (16), next
    // key (16, all zeros on the first request), increment (16), limit (9, here 99.5 as 000009950),
    // "P" and the auction id in 10. 12 + 17 + 16 × 4 + 9 + 1 + 10 = 113.
    EXPECT_EQ(rows[0],
        kUser + kAlfaCode + "0000000001000000" + "0000000005000000" + "0000000000000000" + "0000000001000000"
            + "000009950" + "P" + "000000AUC7");
    // The next-key slot starts at offset 61, after user, code, minimum and maximum (12 + 17 + 16 +
    // 16). It carries the key of the last row received, 102.
    EXPECT_EQ(rows[1].substr(61, 16), Key(102)) << "the next request goes on from the last row";
    EXPECT_EQ(rows[0].size(), kAuctionResultKeyLength);
}

// A poll whose receive found nothing yet is no fault of the calculation that follows: it used
// to end the loop before its first request, an empty table and no word.
TEST_F(AuctionDialog, APollStillWaitingForItsReplyDoesNotStopTheCalculation)
{
    router.Reply({ { 120, Summary(kAlfaCode, "AUC7", 12, 3500000, 250000) }, End() });
    router.Reply({ { 121, Row(kAlfaCode, Key(101)) }, { 121, Row(kAlfaCode, Key(102)) }, EndOf(121) });
    CPrimaryAuctionDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        ChooseAlfa(d);
        TypeRange(d, "1000000", "2000000", "1000000", "99.5");
        // The fake transport is told to report a timeout on the next receive. The direct Recv(0)
        // call then consumes it as a pending poll before Calculate is clicked.
        kvtest::Fake().recvStatuses = { VORLST_TIMEOUT };
        pvorl->Recv(0);
        d.userClick(IDC_AU_CALCULATE);
        d.userClick(IDC_AU_CLOSE);
    });
    // One request is enough, because that packet carries both rows and the end message.
    EXPECT_EQ(Sent(121).size(), 1u);
    EXPECT_EQ(dlg.Form().Cells().Text(2, 1), "2000000");
}

TEST_F(AuctionDialog, RangesThatCannotBeCalculatedSendNothing)
{
    // Each case gives the control that must hold focus after the refusal, and the message box
    // text. The default is the generic invalid-value text.
    struct Case {
        const char* name;
        const char* minimum;
        const char* maximum;
        const char* increment;
        const char* price;
        uint32_t focus;
        const char* told = "Invalid value.";
    };
    // "minimum equal to maximum" blames the increment, because a span of zero leaves no room for
    // any increment. "a limit too wide" has eight integer digits, one more than the nine-character
    // limit with two decimals holds.
    const Case cases[] = {
        { "minimum 0", "0", "5000000", "1000000", "", IDC_AU_MIN },
        { "minimum above maximum", "6000000", "5000000", "1000000", "", IDC_AU_MIN },
        { "minimum equal to maximum", "5000000", "5000000", "1", "", IDC_AU_INCREMENT },
        { "increment 0", "1000000", "5000000", "0", "", IDC_AU_INCREMENT },
        { "increment above the span", "1000000", "5000000", "4000001", "", IDC_AU_INCREMENT },
        { "over 10,000 sizes", "1", "10001", "1", "", IDC_AU_INCREMENT,
            "The range would give more than 10,000 sizes. Choose a larger increment or a smaller range." },
        { "a limit too wide", "1", "3", "1", "12345678.90", IDC_AU_PRICE },
    };
    for (const Case& c : cases) {
        // Each case queues only a summary and answers the one message box expected. Any request
        // with code 121 would therefore show up in Sent(121).
        router.Reply({ { 120, Summary(kAlfaCode, "AUC7", 1, 1, 1) }, End() });
        script.answerMessageBox(fw::IDOK);
        CPrimaryAuctionDlg dlg;
        uint32_t focus = 0;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            ChooseAlfa(d);
            TypeRange(d, c.minimum, c.maximum, c.increment, c.price);
            d.userClick(IDC_AU_CALCULATE);
            focus = d.focusId();
            d.userClick(IDC_AU_CLOSE);
        });
        EXPECT_EQ(focus, c.focus) << c.name;
        EXPECT_TRUE(Sent(121).empty()) << c.name;
        EXPECT_EQ(script.messageBoxes().back(), c.told) << c.name;
        // Clears the recorded requests so that the next case's Sent(121) check sees only its own
        // traffic.
        router.ClearRecord();
    }
    // 10,000 sizes pass; an increment of 2^31 is a whole number like any other.
    EXPECT_EQ(CheckAuctionRange("1", "10000", "1").range.sizes, 10000);
    EXPECT_EQ(CheckAuctionRange("1", "10001", "1").messageId, static_cast<uint32_t>(IDS_AU_TOO_MANY_SIZES));
    // (6442450945 − 1) / 2147483648 = 3 steps, so there are 4 sizes. An increment of 2^31 does not
    // fit a signed 32-bit value but is still accepted.
    const KvAuctionRangeCheck wide = CheckAuctionRange("1", "6442450945", "2147483648");
    EXPECT_EQ(wide.messageId, 0u);
    EXPECT_EQ(wide.range.sizes, 4);
}

// A comma out of place under a decimal point is named in the refusal, for a limit and for a
// size alike; nothing is sent.
TEST_F(AuctionDialog, ASeparatorOutOfPlaceIsNamedAndNothingIsSent)
{
    struct Case {
        const char* minimum;
        const char* price;
        uint32_t focus;
    } const cases[] = {
        { "1", "98,25", IDC_AU_PRICE },
        { "1,5", "", IDC_AU_MIN },
    };
    for (const Case& c : cases) {
        router.Reply({ { 120, Summary(kAlfaCode, "AUC7", 1, 1, 1) }, End() });
        // This local Script shadows the fixture's member for the loop body. The message-box answer
        // and the check below use the local one.
        fw::test::Script script;
        script.answerMessageBox(fw::IDOK);
        CPrimaryAuctionDlg dlg;
        uint32_t focus = 0;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            ChooseAlfa(d);
            TypeRange(d, c.minimum, "3000", "1", c.price);
            d.userClick(IDC_AU_CALCULATE);
            focus = d.focusId();
            d.userClick(IDC_AU_CLOSE);
        });
        EXPECT_EQ(focus, c.focus) << c.minimum << " " << c.price;
        EXPECT_TRUE(Sent(121).empty());
        ASSERT_FALSE(script.messageBoxes().empty());
        // rfind with position 0 is a prefix test: only the start of the refusal text is fixed.
        EXPECT_EQ(script.messageBoxes().back().rfind(
                      "The number was not taken: \",\" is not the decimal separator", 0),
            0u)
            << script.messageBoxes().back();
        router.ClearRecord();
    }
}

TEST_F(AuctionDialog, AnIncrementOfTwoToTheThirtyFirstIsSentWithItsSizes)
{
    router.Reply({ { 120, Summary(kAlfaCode, "AUC7", 1, 1, 1) }, End() });
    router.Reply({ { 121, Row(kAlfaCode, Key(1)) }, { 121, Row(kAlfaCode, Key(2)) }, EndOf(121) });
    CPrimaryAuctionDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        ChooseAlfa(d);
        // The wide range sends one request: 1, 2147483649, 4294967297 and 6442450945. That is four
        // sizes, so five table rows.
        TypeRange(d, "1", "6442450945", "2147483648");
        d.userClick(IDC_AU_CALCULATE);
        d.userClick(IDC_AU_CLOSE);
    });
    ASSERT_EQ(Sent(121).size(), 1u);
    // The increment occupies offset 77 to 92, right after the next-key slot.
    EXPECT_EQ(Sent(121)[0].substr(77, 16), "0000002147483648");
    EXPECT_EQ(Sent(121)[0].substr(93, 9), "000000000") << "an empty price is a zero limit";
    EXPECT_EQ(dlg.Form().Cells().Text(1, 1), "1");
    EXPECT_EQ(dlg.Form().Cells().Text(2, 1), "2147483649");
    EXPECT_EQ(dlg.Form().Cells().RowCount(), 5);
}

TEST_F(AuctionDialog, AHostThatMisbehavesCannotKeepTheLoopGoing)
{
    // The host is scripted by a callback here. That lets each case reply to every request without
    // a fixed number of queued packets.
    struct Case {
        const char* name;
        int repliesWithKeys; // 0: rows of fresh keys, 1: the same key, 2: no rows
        size_t requests;
        int rows;
    };
    // Five sizes (1000 to 5000 by 1000) bound the first case at five requests and five rows. A
    // repeated key stops after the second request, with one row kept. A reply with no row stops
    // after the first.
    const Case cases[] = {
        { "a new row for every request, never the end", 0, 5, 5 },
        { "a repeated key", 1, 2, 1 },
        { "nothing at all", 2, 1, 0 },
    };
    for (const Case& c : cases) {
        int served = 0;
        router.AnswerWith([&](const std::vector<Msg>& request) -> std::vector<Msg> {
            // The summary request is answered normally, so only result requests reach the
            // misbehaviour below and count toward served.
            if (!request.empty() && request[0].type == 120)
                return { { 120, Summary(kAlfaCode, "AUC7", 1, 1, 1) }, End() };
            ++served;
            if (c.repliesWithKeys == 2)
                return { { 999, "x" } };
            // In case 0 the key is the request count, so each reply is new. In case 1 the key
            // stays 7.
            return { { 121, Row(kAlfaCode, Key(c.repliesWithKeys == 1 ? 7 : served)) } };
        });
        CPrimaryAuctionDlg dlg;
        fw::test::runModal(dlg, [](fw::Dialog& d) {
            d.userSelect(IDC_AU_BOARD, 0);
            d.userSelect(IDC_AU_SECURITY, 0);
            TypeRange(d, "1000", "5000", "1000");
            d.userClick(IDC_AU_CALCULATE);
            d.userClick(IDC_AU_CLOSE);
        });
        // Drops the callback, so that a later case or test does not reply through a lambda that
        // captures this loop's locals.
        router.AnswerWith({});
        EXPECT_EQ(Sent(121).size(), c.requests) << c.name;
        int rows = 0;
        // Rows are counted by a non-empty size cell, not by RowCount, which also includes the
        // unwritten rows.
        for (int r = 1; r <= dlg.Form().Cells().RowCount(); ++r)
            rows += dlg.Form().Cells().Text(r, 1).empty() ? 0 : 1;
        EXPECT_EQ(rows, c.rows) << c.name;
        router.ClearRecord();
    }
}

// Uses the buy-back dialog, whose summary and result codes are 173 and 174.
TEST_F(AuctionDialog, AMarketChangeFetchesTheSummaryAgainAndKeepsTheTexts)
{
    router.Reply({ { 173, Summary(kAlfaCode, "AUC7", 1, 1, 1) }, End() });
    // The second result message has "N" after the security code, where a row has "Y". The dialog
    // treats it as a changed market and asks for the summary again.
    router.Reply({ { 174, Row(kAlfaCode, Key(1)) }, { 174, kAlfaCode + "N" } });
    router.Reply({ { 173, Summary(kAlfaCode, "AUC8", 2, 2, 2) }, End() });
    script.answerMessageBox(fw::IDOK);
    CBuyBackAuctionDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Buy-back Auction");
        ChooseAlfa(d);
        TypeRange(d, "1000", "3000", "1000", "99.5");
        d.userClick(IDC_AU_CALCULATE);
        // After the market change the range fields keep their values, now shown with grouping
        // separators and the limit with two decimals.
        EXPECT_EQ(d.itemText(IDC_AU_MIN), "1,000");
        EXPECT_EQ(d.itemText(IDC_AU_MAX), "3,000");
        EXPECT_EQ(d.itemText(IDC_AU_INCREMENT), "1,000");
        EXPECT_EQ(d.itemText(IDC_AU_PRICE), "99.50");
        EXPECT_EQ(d.itemText(IDC_AU_ORDERS), "2") << "the new summary";
        EXPECT_TRUE(d.isItemEnabled(IDC_AU_CALCULATE));
        d.userClick(IDC_AU_CLOSE);
    });
    EXPECT_EQ(script.messageBoxes(),
        std::vector<std::string> { "Market has been changed. Press OK to get new market information." });
    EXPECT_EQ(Sent(173).size(), 2u);
    EXPECT_EQ(Sent(174).size(), 1u);
    EXPECT_EQ(dlg.Form().AuctionId(), "AUC8");
    EXPECT_EQ(dlg.Form().Cells().Text(1, 1), "") << "the table waits for the next calculation";
}

TEST_F(AuctionDialog, TheSecurityOfTheSecuritiesWindowIsFetchedAtOnce)
{
    // A securities window with GOVT as its active row. The dialog opens with that board and
    // security already chosen and fetches its summary without any user selection.
    dealtest::FakeActiveRow window(kListSecurities, dealtest::kGovt);
    router.Reply({ { 120, Summary(kGovtCode, "G1", 3, 4, 5) }, End() });
    // Code 94 answers a yield-to-price conversion and code 95 a price-to-yield one, each a 9-digit
    // value ended by End().
    router.Reply({ { 94, "000009850" }, End() });
    router.Reply({ { 95, "000005500" }, End() });
    CPrimaryAuctionDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_AU_BOARD), "Bond Board");
        EXPECT_EQ(d.itemText(IDC_AU_SECURITY), "GOVT");
        EXPECT_TRUE(d.isButtonChecked(IDC_AU_YIELD)) << "GOVT is quoted by yield";
        EXPECT_EQ(d.itemText(IDC_AU_PRICE_LABEL), "Yield:");
        d.userType(IDC_AU_PRICE, "5.5");
        // Leaving the limit field triggers the conversion: 5.5 goes out as 000005500 and the reply
        // 000009850 shows as 98.50.
        d.userLeave(IDC_AU_PRICE);
        EXPECT_EQ(d.itemText(IDC_AU_CONVERTED), "98.50");
        // Unticking yield swaps the terms. The converted price moves into the limit field, and a
        // code 95 request turns it back into the yield 5.500.
        d.userClick(IDC_AU_YIELD);
        EXPECT_EQ(d.itemText(IDC_AU_PRICE_LABEL), "Price:");
        EXPECT_EQ(d.itemText(IDC_AU_PRICE), "98.50") << "the converted price moves into the field";
        EXPECT_EQ(d.itemText(IDC_AU_CONVERTED), "5.500");
        d.userClick(IDC_AU_CLOSE);
    });
    EXPECT_EQ(Sent(120), std::vector<std::string> { kUser + kGovtCode });
    // A conversion request is user, code, eight spaces and the 9-digit value: 12 + 17 + 8 + 9 = 46
    // characters.
    EXPECT_EQ(Sent(94), std::vector<std::string> { kUser + kGovtCode + std::string(8, ' ') + "000005500" });
    EXPECT_EQ(Sent(95), std::vector<std::string> { kUser + kGovtCode + std::string(8, ' ') + "000009850" });
    EXPECT_EQ(Sent(94)[0].size(), 46u);
}

TEST_F(AuctionDialog, ARowOpensTheOrderAndMofOpensTheDealOnTheAuctionsSide)
{
    // Runs once per auction kind. AuctionTraits supplies the summary and result codes and the side
    // that both opened dialogs must carry.
    for (const KvAuctionKind kind : { KvAuctionKind::Primary, KvAuctionKind::BuyBack }) {
        const KvAuctionTraits& t = AuctionTraits(kind);
        router.Reply({ { t.summaryCode, Summary(kAlfaCode, "AUC7", 1, 1, 1) }, End() });
        router.Reply({ { t.resultCode, Row(kAlfaCode, Key(1)) }, EndOf(t.resultCode) });
        router.Reply({ { 95, "000005000" }, EndOf(95) }); // the order form converts its price
        int dealSide = 0;
        // The expected dialogs are answered by cancelling. Each callback records the side or the
        // fields it was opened with.
        script.expectDialog(IDD_NEG_DEAL, [&dealSide](fw::Dialog& d) {
            dealSide = static_cast<CNegDealDlg&>(d).Side();
            d.userClick(fw::kIdCancel);
        });
        std::string orderBoard, orderSecurity, orderPrice, orderQuantity;
        int orderSide = 0;
        script.expectDialog(IDD_ORDER_ENTRY, [&](fw::Dialog& d) {
            COrderEntryForm& form = static_cast<COrderEntryDlg&>(d).Form();
            orderSide = form.Side();
            orderBoard = d.itemText(IDC_OE_BOARD);
            orderSecurity = d.itemText(IDC_OE_SECURITY);
            orderPrice = d.itemText(IDC_OE_PRICE);
            orderQuantity = d.itemText(IDC_OE_QUANTITY);
            d.userClick(fw::kIdCancel);
        });
        std::unique_ptr<CAuctionDlg> dlg = kind == KvAuctionKind::Primary
            ? std::unique_ptr<CAuctionDlg>(new CPrimaryAuctionDlg)
            : std::unique_ptr<CAuctionDlg>(new CBuyBackAuctionDlg);
        fw::test::runModal(*dlg, [&](fw::Dialog& d) {
            auto& auction = static_cast<CAuctionDlg&>(d);
            // MOF is clicked before any security is chosen. The earlier test shows it enabled from
            // the start.
            d.userClick(IDC_AU_MOF);
            ChooseAlfa(d);
            TypeRange(d, "1000", "2000", "1000", "99");
            d.userClick(IDC_AU_CALCULATE);
            EXPECT_FALSE(auction.Grid().OnRowClicked(0, 1)) << "the title row";
            // Only one row is returned for two sizes, so row 2 has no size and a click on it opens
            // nothing.
            EXPECT_FALSE(auction.Grid().OnRowClicked(2, 1)) << "a row without a size";
            // Clicking column 3 of row 1 opens the order entry. A request with code 95 is queued
            // above for the price conversion that form performs.
            EXPECT_TRUE(auction.Grid().OnRowClicked(1, 3));
            d.userClick(IDC_AU_CLOSE);
        });
        EXPECT_EQ(dealSide, t.side);
        EXPECT_EQ(orderSide, t.side);
        EXPECT_EQ(orderBoard, "Main Board");
        EXPECT_EQ(orderSecurity, "ALFA");
        EXPECT_EQ(orderPrice.rfind("99", 0), 0u) << orderPrice;
        // The quantity must begin with a digit from 1 to 9, so a zero or empty size cannot pass.
        EXPECT_EQ(orderQuantity.find_first_not_of("0,."), 0u) << orderQuantity;
        router.ClearRecord();
    }
}

TEST_F(AuctionDialog, TheCommandsRunTheirDialogWhenTheRightsAllow)
{
    fw::CommandMap map;
    std::vector<KvAuctionKind> runs;
    // The callback stands in for opening a dialog and records each kind that ran, in order.
    KvBindAuctionCommands(map, [&runs](KvAuctionKind kind) { runs.push_back(kind); });
    const auto run = [&map](unsigned id) { (*map.findCommand(id))(id); };
    // Starts from an empty rights table, where neither command may run. It is freed again at the
    // end, so later tests start without rights.
    RightTable().Free();
    run(33169);
    run(33186);
    EXPECT_TRUE(runs.empty());
    // After each record, the same command ids are run again. Only the runs the rights allow reach
    // the recorded list.
    RightTable().AddRec(RightRec { 0, 136, 0, 1 });
    run(33169);
    run(33186);
    RightTable().AddRec(RightRec { 1, 179, 0, 1 });
    run(33186);
    EXPECT_EQ(runs, (std::vector<KvAuctionKind> { KvAuctionKind::Primary, KvAuctionKind::BuyBack }));
    RightTable().Free();
}

} // namespace

namespace {

TEST_F(AuctionDialog, ANegativeLimitIsABuyBacksMistakeOnly)
{
    for (const KvAuctionKind kind : { KvAuctionKind::Primary, KvAuctionKind::BuyBack }) {
        const KvAuctionTraits& t = AuctionTraits(kind);
        router.Reply({ { t.summaryCode, Summary(kAlfaCode, "AUC7", 1, 1, 1) }, End() });
        // The primary dialog sends the negative limit, so it needs a result reply. The buy-back
        // dialog refuses with a message box that must be answered instead.
        if (kind == KvAuctionKind::Primary)
            router.Reply({ { t.resultCode, Row(kAlfaCode, Key(1)) }, EndOf(t.resultCode) });
        else
            script.answerMessageBox(fw::IDOK);
        std::unique_ptr<CAuctionDlg> dlg = kind == KvAuctionKind::Primary
            ? std::unique_ptr<CAuctionDlg>(new CPrimaryAuctionDlg)
            : std::unique_ptr<CAuctionDlg>(new CBuyBackAuctionDlg);
        fw::test::runModal(*dlg, [](fw::Dialog& d) {
            ChooseAlfa(d);
            TypeRange(d, "1000", "2000", "1000", "-1.5");
            d.userClick(IDC_AU_CALCULATE);
            d.userClick(IDC_AU_CLOSE);
        });
        const std::vector<std::string> sent = Sent(t.resultCode);
        if (kind == KvAuctionKind::Primary) {
            ASSERT_EQ(sent.size(), 1u);
            // −1.5 in the 9-character limit field is "-" followed by 150 zero-padded to eight
            // digits, then the "P" flag: "-00000150P".
            EXPECT_EQ(sent[0].substr(93, 10), "-00000150P");
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(script.messageBoxes(), std::vector<std::string> { "Invalid value." });
        }
        router.ClearRecord();
    }
}

// The limit is a decimal edit of nine digits: keys that make no number are refused as they are
// typed, and the limit sent is exactly the number the field shows.
TEST_F(AuctionDialog, TheLimitSentIsTheNumberTheFieldShows)
{
    const KvAuctionTraits& t = AuctionTraits(KvAuctionKind::Primary);
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        { "9a8.5", "98.50" },
        { "1e3", "13.00" },
        { "12.555", "12.55" },
        { "9999999.99", "9,999,999.99" },
        { "99999999.99", "9,999,999.99" }, // one digit too many
        { "0.01", "0.01" },
    };
    for (const auto& c : cases) {
        router.ClearRecord();
        router.Reply({ { t.summaryCode, Summary(kAlfaCode, "AUC7", 1, 1, 1) }, End() });
        router.Reply({ { t.resultCode, Row(kAlfaCode, Key(1)) }, EndOf(t.resultCode) });
        CPrimaryAuctionDlg dlg;
        std::string shown;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            ChooseAlfa(d);
            TypeRange(d, "1000", "2000", "1000");
            QWidget* limit = d.item(IDC_AU_PRICE);
            ASSERT_NE(qobject_cast<KvNumEditWidget*>(limit), nullptr);
            d.gotoItem(IDC_AU_PRICE);
            // Each character is sent as its own key press with no key code, so the field's own key
            // filter decides what is accepted.
            for (const char* p = c.keys; *p != '\0'; ++p) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QLatin1Char(*p)));
                QApplication::sendEvent(limit, &press);
            }
            shown = d.itemText(IDC_AU_PRICE);
            d.userClick(IDC_AU_CALCULATE);
            d.userClick(IDC_AU_CLOSE);
        });
        EXPECT_EQ(shown, c.shown) << c.keys;
        const std::vector<std::string> sent = Sent(t.resultCode);
        ASSERT_EQ(sent.size(), 1u) << c.keys;
        // Cur2Str turns the shown text into the 9-character wire form with two decimals. If it
        // returns nothing, "?" makes the comparison fail.
        EXPECT_EQ(sent[0].substr(93, 9), Cur2Str(shown, 9, 2).value_or("?")) << c.keys;
    }
}

// Real keys into the three sizes: whole numbers of at most 16 digits, none negative, the
// increment a 32-bit number. Keys that make no such number are refused, and the request carries
// exactly the numbers the fields show, every digit of them (9999999999999999 is no double).
TEST_F(AuctionDialog, TheSizesSentAreTheNumbersTheFieldsShow)
{
    // Three texts per case: the keys typed into minimum, maximum and increment, and the text each
    // field must then show.
    struct Sizes {
        const char* minimum;
        const char* maximum;
        const char* increment;
    };
    const struct {
        Sizes keys;
        Sizes shown;
    } cases[] = {
        { { "9999999999999998", "9999999999999999", "1" },
            { "9,999,999,999,999,998", "9,999,999,999,999,999", "1" } },
        { { "99999999999999980", "9999999999999999a", "1" }, // one digit too many in the minimum
            { "9,999,999,999,999,998", "9,999,999,999,999,999", "1" } },
        { { "1a0", "9-9", "1e3" }, { "10", "99", "13" } },
        // A decimal in these whole fields is refused when its entry ends (the number field class
        // test); here only the sign, which is refused as it is typed.
        { { "-5", "15", "5" }, { "5", "15", "5" } },
        { { "1", "4294967296", "42949672951" }, // the increment's eleventh digit breaks its range
            { "1", "4,294,967,296", "4,294,967,295" } },
    };
    // Converts a shown size to its 16-character wire form by dropping grouping commas and
    // zero-padding. For example, "4,294,967,295" becomes 000000 followed by 4294967295.
    const auto wire = [](const char* shown) {
        std::string digits;
        for (const char* p = shown; *p != '\0'; ++p)
            if (*p != ',')
                digits += *p;
        return std::string(16 - digits.size(), '0') + digits;
    };
    for (const auto& c : cases) {
        router.ClearRecord();
        router.Reply({ { 120, Summary(kAlfaCode, "AUC7", 1, 1, 1) }, End() });
        router.Reply({ { 121, Row(kAlfaCode, Key(1)) }, { 121, Row(kAlfaCode, Key(2)) }, EndOf(121) });
        CPrimaryAuctionDlg dlg;
        std::string texts[3];
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            ChooseAlfa(d);
            // Pairs each size control with its keys, so the loop below types into minimum, maximum
            // and increment in that order.
            const std::pair<uint32_t, const char*> typed[] = { { IDC_AU_MIN, c.keys.minimum },
                { IDC_AU_MAX, c.keys.maximum }, { IDC_AU_INCREMENT, c.keys.increment } };
            for (size_t i = 0; i < 3; ++i) {
                QWidget* w = d.item(typed[i].first);
                ASSERT_NE(qobject_cast<KvNumEditWidget*>(w), nullptr)
                    << typed[i].first << " is a numeric edit";
                d.gotoItem(typed[i].first);
                // TypeOver replaces the field's text with these keys, each passing through the
                // field's key filter.
                kv32test::TypeOver(w, typed[i].second);
                texts[i] = d.itemText(typed[i].first);
            }
            d.userClick(IDC_AU_CALCULATE);
            d.userClick(IDC_AU_CLOSE);
        });
        const std::string keys = std::string(c.keys.minimum) + " " + c.keys.maximum + " " + c.keys.increment;
        EXPECT_EQ(texts[0], c.shown.minimum) << keys;
        EXPECT_EQ(texts[1], c.shown.maximum) << keys;
        EXPECT_EQ(texts[2], c.shown.increment) << keys;
        const std::vector<std::string> sent = Sent(121);
        ASSERT_FALSE(sent.empty()) << keys;
        // The minimum sits at offset 29, after the 12-character user and 17-character code. The
        // maximum follows at 45, and the increment at 77.
        EXPECT_EQ(sent[0].substr(29, 16), wire(c.shown.minimum)) << keys;
        EXPECT_EQ(sent[0].substr(45, 16), wire(c.shown.maximum)) << keys;
        EXPECT_EQ(sent[0].substr(77, 16), wire(c.shown.increment)) << keys;
    }
}

TEST_F(AuctionDialog, ExcelExportWritesTheTableIntoTheTemporaryFolder)
{
    // A folder named after the process id keeps parallel test processes from sharing the export
    // file.
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("auction_export_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TMPDIR", folder.c_str(), 1);
    router.Reply({ { 173, Summary(kAlfaCode, "AUC7", 1, 1, 1) }, End() });
    router.Reply({ { 174, Row(kAlfaCode, Key(1)) }, EndOf(174) });
    script.answerMessageBox(fw::IDOK);
    CBuyBackAuctionDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        ChooseAlfa(d);
        TypeRange(d, "1000", "2000", "1000", "99");
        d.userClick(IDC_AU_CALCULATE);
        d.userClick(IDC_AU_EXPORT);
        d.userClick(IDC_AU_CLOSE);
    });
    if (old != nullptr)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    const std::filesystem::path file = folder / "auctiondata.csv";
    std::ifstream in(file, std::ios::binary);
    std::string first, second;
    // The file ends lines with CR LF. getline stops at LF, so each line read still ends in "\r".
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first,
        "Buy-back quantity,Average Price,Average Yield,Max. Price,Min. Yield,Total Value,Limit Size,"
        "Market Size,Limit %,Market %\r");
    // The total 1,000,000 contains the delimiter and is quoted. The other figures are written as
    // the table shows them.
    EXPECT_EQ(second, "1000,99.50,5.250,99.00,5.500,\"1,000,000\",750,250,75.00,25.00\r");
    EXPECT_EQ(script.messageBoxes(), std::vector<std::string> { "Created file: " + file.string() });
    std::filesystem::remove_all(folder);
}

} // namespace
