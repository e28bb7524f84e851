// The order table over the scripted router: the 375-character order record
// as the host sends it, the standing request and its two key parts, the
// new / changed / dropped decisions, the order index, the market-maker
// overwrite mode and its free list, order counting, the print-log line, and
// the flag, status and validity texts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fw/core/strings.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/print_log.h"
#include "kv32/logic/res/ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/right_table.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/router/info_req.h"
#include "logic/tables/order_table_fixture.h"
#include "support/recording_printer.h"
#include "support/test_data.h"
#include "support/trading_records.h"

namespace kv32test {
namespace {

TEST_F(OrderTableTest, GoldenRecordFillsEveryField)
{
    // The size is checked before feeding so that a wrong fixture stops the test here instead of
    // failing field by field.
    const std::string golden = ReadFixture("order_reply.bin");
    ASSERT_EQ(golden.size(), 375u);
    Feed(orders, COrderTable::kRequest, golden);
    ASSERT_EQ(orders.GetCount(), 1);
    const COrderRec& r = *orders.GetRec(0);
    // The first stored record takes row 0 and its own index entry.
    EXPECT_EQ(r.nRowIndex, 0u);
    EXPECT_EQ(r.nOrderNo, 1234u);
    EXPECT_STREQ(r.szDate, "20261210");
    EXPECT_STREQ(r.szTime, "093015");
    // The entry time joins the record's date and time texts; the expiry time joins the expiry date
    // and expiry time texts.
    EXPECT_EQ(r.dtEntry.FormatDateVORL() + r.dtEntry.FormatTimeVORL(), "20261210093015");
    EXPECT_EQ(r.dtExpiry.FormatDateVORL() + r.dtExpiry.FormatTimeVORL(), "20261231153000");
    EXPECT_STREQ(r.szSecurity, "SEC1");
    EXPECT_STREQ(r.szTrdAcc, "ACC001");
    EXPECT_STREQ(r.szTrdAcc2, "");
    EXPECT_STREQ(r.szTrdAccName,
        "Kov\xe1"
        "cs P\xe9ter");
    EXPECT_STREQ(r.szBuySell, "S");
    // Flags 5, 10 and 25 are set. The letter text keeps their letters, K, Y and D from the full
    // flag letter table, and puts '_' in every clear place.
    EXPECT_STREQ(r.szType, "00000100001000000000000001000000");
    EXPECT_STREQ(r.szTypeLetters, "_____K____Y______________D______");
    // The letter 'A' gives both the text and code 5.
    EXPECT_STREQ(r.szStatus, "Amended");
    EXPECT_EQ(r.nStatusCode, 5u);
    // The security's decimals scale the raw digits: price 2, yield 3. Yield 4567 reads 4.567,
    // value 12345000 reads 123450.00 and average 1234567 reads 123.4567 with 4 decimals.
    EXPECT_DOUBLE_EQ(r.dPrice, 123.45);
    EXPECT_EQ(r.dPrice.GetDecimal(), 2u);
    EXPECT_DOUBLE_EQ(r.dYield, 4.567);
    EXPECT_EQ(r.dYield.GetDecimal(), 3u);
    EXPECT_DOUBLE_EQ(r.dQty, 1000);
    EXPECT_DOUBLE_EQ(r.dHidden, 200);
    EXPECT_DOUBLE_EQ(r.dBalance, 600);
    EXPECT_DOUBLE_EQ(r.dValue, 123450.00);
    EXPECT_DOUBLE_EQ(r.dAccruedInt, 10.50);
    EXPECT_STREQ(r.szReference, "Client ref 7");
    EXPECT_STREQ(r.szUser, "TRADER01");
    EXPECT_STREQ(r.szFirm, "FIRM1");
    EXPECT_EQ(r.nPrevLinkOrderNo, 1200u);
    // Order 1200 is not in the table, so the chain starts at this order itself.
    EXPECT_EQ(r.nChainOrderNo, 1234u) << "the previous order is not held";
    EXPECT_STREQ(r.szBoardName, "Main board");
    EXPECT_STREQ(r.szBoardCode, "BRD1");
    EXPECT_STREQ(r.szValidity, "Day");
    EXPECT_STREQ(r.szExpiryDate, "20261231");
    EXPECT_STREQ(r.szExpiryTime, "153000");
    EXPECT_STREQ(r.szSettleDate, "20261214");
    EXPECT_EQ(r.dtSettle.FormatDateVORL(), "20261214");
    EXPECT_STREQ(r.szSecurityCode, "0BRD1INSTR0000001");
    EXPECT_EQ(r.nNextLinkOrderNo, 1300u);
    EXPECT_DOUBLE_EQ(r.dTriggerPrice, 120.00);
    EXPECT_DOUBLE_EQ(r.dAvgPrice, 123.4567);
    EXPECT_EQ(r.dAvgPrice.GetDecimal(), 4u);
    EXPECT_DOUBLE_EQ(r.dFillMinQty, 100);
    // The resume keys follow the last record read: sequence 42 as 10 digits, order 1234 as 12.
    EXPECT_STREQ(orders.m_szSeqNum, "0000000042");
    EXPECT_STREQ(orders.m_szLastOrderNo, "000000001234");

    // Fields not set here take OrderSpec's defaults, so the byte comparison below also pins those
    // defaults to the golden layout that the other tests rely on.
    OrderSpec same;
    same.seq = 42;
    same.number = 1234;
    same.print = 'Y';
    same.time = "093015";
    same.status = 'A';
    same.side = 'S';
    same.flags = "00000100001000000000000001000000";
    same.reference = "Client ref 7";
    same.account = "ACC001";
    same.accountName = "Kov\xe1"
                       "cs P\xe9ter";
    same.yield = 4567;
    same.quantity = 1000;
    same.hidden = 200;
    same.balance = 600;
    same.value = 12345000;
    same.previous = 1200;
    same.accrued = 1050;
    same.expiryTime = "153000";
    same.trigger = 12000;
    same.next = 1300;
    same.average = 1234567;
    same.minimumFill = 100;
    EXPECT_EQ(OrderRecord(same), golden) << "the test records lay out as the golden one";
}

TEST_F(OrderTableTest, UnknownSecurityAndBoardLeaveNamesEmptyAndDecimalsZero)
{
    // Nothing matches this code in the reference tables: the names stay empty, and price 12345
    // keeps 0 decimals instead of reading 123.45.
    OrderSpec s = Spec(1, 5);
    s.code = "0XXXXINSTR0000099";
    Order(s);
    ASSERT_EQ(orders.GetCount(), 1);
    const COrderRec& r = *orders.GetRec(0);
    EXPECT_STREQ(r.szSecurity, "");
    EXPECT_STREQ(r.szBoardCode, "");
    EXPECT_STREQ(r.szBoardName, "");
    EXPECT_STREQ(r.szSecurityCode, "0XXXXINSTR0000099");
    EXPECT_DOUBLE_EQ(r.dPrice, 12345);
    EXPECT_EQ(r.dPrice.GetDecimal(), 0u);
}

TEST_F(OrderTableTest, StandingRequestStartsFromZeroEachSessionAndResumesFromBothKeyParts)
{
    // UpdateReq has nothing to send until Load has run for the session.
    EXPECT_EQ(orders.UpdateReq(), 0) << "no request before the session loads the table";
    ASSERT_EQ(orders.Load(), 1);
    app.CollectAllRequests();
    ASSERT_TRUE(VORLInfoReqEnd());
    // The 34-character key is the user padded to 12, a 10-digit sequence and a 12-digit last order
    // number. A new session sends all zeros.
    EXPECT_EQ(RequestKeys(router, 50), std::vector<std::string> { "TRADER01    0000000000000000000000" });
    router.Reply({ { 50, OrderRecord(Spec(7, 300)) }, { 50, OrderRecord(Spec(8, 301)) }, End() });
    EXPECT_EQ(app.VORLInfoReqRecv(), 1);
    EXPECT_EQ(orders.GetCount(), 2);

    router.ClearRecord();
    app.CollectAllRequests();
    ASSERT_TRUE(VORLInfoReqEnd());
    // Resuming picks up sequence 8 and the greatest order number so far, 301, from the two
    // replies.
    EXPECT_EQ(RequestKeys(router, 50), std::vector<std::string> { "TRADER01    0000000008000000000301" });
    ASSERT_EQ(RequestKeys(router, 50)[0].size(), 34u);
    // A record without an order moves the sequence number; a lower order number leaves the other part.
    OrderSpec none = Spec(9, 120);
    none.carries = 'N';
    // Cut to 23 characters, the record holds only the sequence (offset 0, 10 digits) and order
    // number (offset 11, 12 digits) fields. Order 120 is below 301, so only the sequence moves.
    router.Reply({ { 50, OrderRecord(none).substr(0, 23) }, End() });
    EXPECT_EQ(app.VORLInfoReqRecv(), 1);
    EXPECT_EQ(orders.GetCount(), 2);
    EXPECT_STREQ(orders.m_szSeqNum, "0000000009");
    EXPECT_STREQ(orders.m_szLastOrderNo, "000000000301");
    none = Spec(10, 400);
    none.carries = 'N';
    // Order 400 is above 301, so both key parts and m_nMaxOrderNo move, yet no row is added.
    Feed(orders, 50, OrderRecord(none));
    EXPECT_STREQ(orders.m_szSeqNum, "0000000010");
    EXPECT_STREQ(orders.m_szLastOrderNo, "000000000400");
    EXPECT_EQ(orders.m_nMaxOrderNo, 400u);
    EXPECT_EQ(orders.GetCount(), 2);

    // The next session starts from zero again, though Free keeps the greatest number.
    orders.Free();
    // Free leaves the greatest number. The next Load and request clear it to 0, and the request
    // key returns to zeros.
    EXPECT_EQ(orders.m_nMaxOrderNo, 400u);
    router.ClearRecord();
    ASSERT_EQ(orders.Load(), 1);
    app.CollectAllRequests();
    ASSERT_TRUE(VORLInfoReqEnd());
    EXPECT_EQ(RequestKeys(router, 50), std::vector<std::string> { "TRADER01    0000000000000000000000" });
    EXPECT_EQ(orders.m_nMaxOrderNo, 0u);
}

TEST_F(OrderTableTest, NewChangedAndDroppedDecisions)
{
    // Notes every table update with the rows its hint marks.
    HintRecorder hints;
    Order(Spec(1, 100));
    Order(Spec(2, 101));
    Order(Spec(3, 100, 'M')); // change of a held order
    // Order 50 is below the greatest number so far, 101, and has no row, so it is neither stored
    // nor counted.
    Order(Spec(4, 50)); // not above the greatest, not held: dropped
    orders.OnPostReceive();
    ASSERT_EQ(orders.GetCount(), 2);
    EXPECT_STREQ(orders.GetRec(0)->szStatus, "Matched");
    EXPECT_EQ(orders.GetRec(0)->nRowIndex, 0u);
    EXPECT_EQ(orders.FindSlot(50), nullptr);
    EXPECT_EQ(orders.FindSlot(101), orders.GetRec(1));
    EXPECT_EQ(orders.Index().m_nNewOrders, 2);
    // One receive sends a single hint for table 8 marking both rows, with row 0's later change
    // folded into it. m_bChanged and the pending rows are then cleared.
    ASSERT_EQ(hints.updates.size(), 1u);
    EXPECT_EQ(hints.updates[0].first, 8);
    EXPECT_EQ(hints.updates[0].second, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(orders.m_bChanged, 0);
    EXPECT_TRUE(orders.PendingRows().empty());
    orders.OnPostReceive();
    EXPECT_EQ(hints.updates.size(), 1u) << "nothing changed, nothing told";
    // Only the two new orders reach the hook; the change of order 100 does not. Spec's default
    // side is 'B'.
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(counted[0].orderNo, 100u);
    EXPECT_EQ(counted[0].side, 'B');
    EXPECT_EQ(counted[0].status, 'O');
    EXPECT_EQ(counted[1].orderNo, 101u);
}

TEST_F(OrderTableTest, FirstRecordOfAnEmptyTableIsNewWhateverItsNumber)
{
    Order(Spec(1, 500));
    // Free keeps the greatest number, 500. The next check shows an empty table still takes order
    // 20 as new.
    orders.Free();
    EXPECT_EQ(orders.m_nMaxOrderNo, 500u);
    Order(Spec(2, 20));
    ASSERT_EQ(orders.GetCount(), 1);
    EXPECT_EQ(orders.GetRec(0)->nOrderNo, 20u);
    EXPECT_EQ(orders.FindRow(20), 0);
    // The held order 20 now takes the change.
    Order(Spec(3, 20, 'W'));
    EXPECT_STREQ(orders.GetRec(0)->szStatus, "Withdraw");
    EXPECT_EQ(orders.GetCount(), 1);
}

TEST_F(OrderTableTest, ShortRecordIsDroppedAndAskedForAgain)
{
    Order(Spec(1, 10));
    // 374 characters, one short of a full record: it is dropped and neither key part moves, so the
    // next request resumes from sequence 1. A 5-character record is likewise ignored.
    const std::string cut = OrderRecord(Spec(2, 11)).substr(0, 374);
    Feed(orders, 50, cut);
    EXPECT_EQ(orders.GetCount(), 1);
    EXPECT_STREQ(orders.m_szSeqNum, "0000000001");
    EXPECT_STREQ(orders.m_szLastOrderNo, "000000000010");
    Feed(orders, 50, "00000");
    EXPECT_STREQ(orders.m_szSeqNum, "0000000001");
}

// Records one after another, new orders and changes: each row's dates are read from its own
// texts, whether the record before carried the same dates, others or broken ones.
TEST_F(OrderTableTest, EveryRecordsDatesAreItsOwnWhateverCameBefore)
{
    // An expected "" marks a datetime that did not parse. The settlement has a date only, so its
    // time always shows as 000000.
    struct Case {
        long long number;
        const char* date;
        const char* time;
        const char* expiryDate;
        const char* expiryTime;
        const char* settleDate;
        // FormatDateVORL + FormatTimeVORL of the entry, expiry and settlement; "" when invalid.
        const char* entry;
        const char* expiry;
        const char* settle;
    };
    // Invalid inputs: a date with a space, a time of "2460xx", a month-02 day 30 expiry date, an
    // empty settlement date and a blank date. The last case uses 4294967295, the largest uint32,
    // which fills the 12-digit key as 004294967295.
    const Case cases[] = {
        { 1, "20261210", "093000", "20261231", "000000", "20261214", "20261210093000", "20261231000000",
            "20261214000000" },
        { 2, "20261210", "101500", "20261231", "153000", "20261214", "20261210101500", "20261231153000",
            "20261214000000" },
        { 3, "2026 210", "101500", "20261231", "000000", "", "", "20261231000000", "" },
        { 4, "20261210", "2460xx", "20260230", "153000", "20261214", "", "",
            "20261214000000" }, // no time: invalid
        { 1, "20261211", "080000", "20261231", "000000", "20261215", "20261211080000", "20261231000000",
            "20261215000000" }, // a change of a held order, to other dates
        { 5, "20261210", "093000", "20261231", "000000", "20261214", "20261210093000", "20261231000000",
            "20261214000000" },
        { 4294967295, "        ", "093000", "20261231", "000000", "20261214", "", "20261231000000",
            "20261214000000" },
    };
    const auto shown = [](const CDateTime& when) {
        return when.IsValid() ? when.FormatDateVORL() + when.FormatTimeVORL() : std::string();
    };
    long long seq = 0;
    for (const Case& c : cases) {
        // The sequence rises with each case, so every record is newer than the one before.
        OrderSpec s = Spec(++seq, c.number);
        s.date = c.date;
        s.time = c.time;
        s.expiryDate = c.expiryDate;
        s.expiryTime = c.expiryTime;
        s.settleDate = c.settleDate;
        Order(s);
        // The trace follows Order, so a failure names the case by its sequence number.
        SCOPED_TRACE(seq);
        // The repeat of order 1 finds its own held row, now with the changed dates.
        const COrderRec* rec = orders.FindSlot(static_cast<uint32_t>(c.number));
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(shown(rec->dtEntry), c.entry);
        EXPECT_EQ(shown(rec->dtExpiry), c.expiry);
        EXPECT_EQ(shown(rec->dtSettle), c.settle);
    }
    // The rows read earlier kept their own dates.
    EXPECT_EQ(shown(orders.FindSlot(2)->dtEntry), "20261210101500");
    EXPECT_EQ(shown(orders.FindSlot(1)->dtSettle), "20261215000000");
    EXPECT_STREQ(orders.m_szLastOrderNo, "004294967295");
}

TEST_F(OrderTableTest, LinkedOrdersShareTheChainOfTheFirst)
{
    // Order 10 has no predecessor, so its chain is 10. Orders 11 and 12 link back to it and
    // inherit 10, while order 13 points at 9, which is not held, and keeps 13.
    Order(Spec(1, 10));
    OrderSpec second = Spec(2, 11);
    second.previous = 10;
    Order(second);
    OrderSpec third = Spec(3, 12);
    third.previous = 11;
    Order(third);
    OrderSpec orphan = Spec(4, 13);
    orphan.previous = 9;
    Order(orphan);
    const uint32_t chains[] = { 10, 10, 10, 13 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(orders.GetRec(i)->nChainOrderNo, chains[i]) << i;
}

TEST_F(OrderTableTest, IndexGrowsPastItsFirstBlockAndFindsEveryOrder)
{
    // 150001 orders push the index past its first block. The index grows to 200000 entries and
    // keeps that capacity after Free.
    constexpr int kOrders = 150001;
    OrderSpec s = Spec(1, 1);
    std::string record = OrderRecord(s);
    for (int i = 1; i <= kOrders; ++i) {
        char digits[13];
        std::snprintf(digits, sizeof digits, "%010d", i);
        // Sequence i goes at offset 0 with 10 digits and order number 2i at offset 11 with 12
        // digits. Every number is even, so 3 is never found, and order 2i sits in row i − 1.
        record.replace(0, 10, digits);
        std::snprintf(digits, sizeof digits, "%012d", i * 2);
        record.replace(11, 12, digits);
        Feed(orders, 50, record);
    }
    ASSERT_EQ(orders.GetCount(), kOrders);
    EXPECT_EQ(orders.Index().GetCount(), kOrders);
    EXPECT_EQ(orders.Index().GetCapacity(), 200000);
    for (int i = 1; i <= kOrders; i += 997)
        EXPECT_EQ(orders.FindRow(static_cast<uint32_t>(i * 2)), i - 1) << i;
    EXPECT_EQ(orders.FindRow(kOrders * 2), kOrders - 1);
    EXPECT_EQ(orders.FindRow(3), -1);
    orders.Free();
    EXPECT_EQ(orders.Index().GetCount(), 0);
    EXPECT_EQ(orders.Index().GetCapacity(), 200000) << "the capacity stays";
}

TEST_F(OrderTableTest, DeadMarketMakerRowGoesToTheNextMarketMakerOrder)
{
    // With overwrite mode 1, a market-maker order withdrawn with its balance equal to its
    // quantity, 100, puts its index entry on the free list. The row stays until a later
    // market-maker order takes it.
    iMMOverWrite = 1;
    Order(MarketMaker(1, 10));
    Order(Spec(2, 11));
    Order(MarketMaker(3, 10, 'W')); // withdrawn, nothing traded
    EXPECT_EQ(FreeList(), (std::vector<int> { 0 }));
    EXPECT_STREQ(orders.GetRec(0)->szStatus, "Withdraw") << "the row shows the withdrawal until it is taken";
    Order(MarketMaker(4, 10, 'W')); // the report again
    EXPECT_EQ(FreeList(), (std::vector<int> { 0 })) << "never twice on the list";

    // Only market-maker orders reuse a dead row; order 12 gets row 2.
    Order(Spec(5, 12)); // not a market-maker order: a row of its own
    EXPECT_EQ(orders.GetCount(), 3);
    Order(MarketMaker(6, 13));
    // Order 13 takes row 0 and its index entry, so order 10 is no longer found, and the list and
    // its tail are emptied.
    EXPECT_EQ(orders.GetCount(), 3) << "the dead order's row was taken";
    EXPECT_EQ(orders.GetRec(0)->nOrderNo, 13u);
    EXPECT_EQ(orders.GetRec(0)->nRowIndex, 0u);
    EXPECT_EQ(orders.FindSlot(10), nullptr) << "the old number finds no record";
    EXPECT_EQ(orders.FindRow(13), 0);
    EXPECT_TRUE(FreeList().empty());
    EXPECT_EQ(orders.Index().FreeTail(), -1);
    Order(MarketMaker(7, 10, 'W'));
    EXPECT_TRUE(FreeList().empty()) << "a report of the replaced order changes nothing";
    EXPECT_EQ(orders.GetRec(0)->nOrderNo, 13u);

    // Two dead orders are taken in the order they died.
    Order(MarketMaker(8, 14));
    Order(MarketMaker(9, 13, 'E'));
    Order(MarketMaker(10, 14, 'W'));
    const COrderIndex& index = orders.Index();
    ASSERT_EQ(FreeList().size(), 2u);
    EXPECT_EQ(index.At(FreeList()[0]).key, 13u);
    EXPECT_EQ(index.At(FreeList()[1]).key, 14u);
    EXPECT_EQ(index.At(index.FreeTail()).link, COrderIndex::kListEnd);
    // Orders 15 and 16 take the rows in list order: 13's row 0, then 14's row 3. No row is added,
    // so the count stays at 4.
    Order(MarketMaker(11, 15));
    Order(MarketMaker(12, 16));
    EXPECT_EQ(orders.FindRow(15), 0);
    EXPECT_EQ(orders.FindRow(16), 3);
    EXPECT_EQ(orders.GetCount(), 4);
}

TEST_F(OrderTableTest, MarketMakerRowsAreKeptOutsideOverwriteModeOrWhenTraded)
{
    const struct {
        int mode;
        // Rows are freed only in mode 1 or 3 among the modes tried, and only when the withdrawal's
        // balance equals the quantity. With balance 40 a part traded, so the row is kept.
        long long balance; // of the withdrawal; quantity 100
        bool freed;
    } cases[] = {
        { 0, 100, false },
        { 2, 100, false },
        { -1, 100, false },
        { 1, 40, false },
        { 3, 100, true },
    };
    for (const auto& c : cases) {
        // Each case needs empty tables and a zero greatest number, which the fixture gives only
        // once.
        FreeTradingTables();
        iMMOverWrite = c.mode;
        Order(MarketMaker(1, 10));
        Order(MarketMaker(2, 10, 'W', c.balance));
        Order(MarketMaker(3, 11));
        // When freed, order 11 takes order 10's row and the count stays at 1.
        EXPECT_EQ(orders.GetCount(), c.freed ? 1 : 2) << c.mode << " " << c.balance;
        EXPECT_EQ(orders.FindSlot(10) != nullptr, !c.freed) << c.mode << " " << c.balance;
    }
}

TEST_F(OrderTableTest, DeadNewMarketMakerOrderIsCountedButNotStored)
{
    iMMOverWrite = 1;
    RecordingPrinter printer;
    KvPrintLog() = &printer;
    KvAppSettings().bPrintLog = 1;
    OrderSpec dead = MarketMaker(1, 10, 'E');
    dead.print = 'Y';
    // The order arrives already expired. It is counted and counted as new in the index, but gets
    // no row and no print line, though it is marked and the print log is on.
    Order(dead);
    EXPECT_EQ(orders.GetCount(), 0);
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].status, 'E');
    EXPECT_EQ(orders.Index().m_nNewOrders, 1);
    EXPECT_TRUE(printer.lines.empty());
}

TEST_F(OrderTableTest, AnOrderAliveAgainLeavesTheFreeList)
{
    iMMOverWrite = 1;
    Order(MarketMaker(1, 10));
    Order(MarketMaker(2, 11));
    Order(MarketMaker(3, 10, 'W'));
    Order(MarketMaker(4, 11, 'W'));
    // Reopening takes order 10 off the list, leaving 11. New order 12 then takes 11's row 1, while
    // 10 keeps row 0.
    Order(MarketMaker(5, 10, 'O')); // the host reopens it
    ASSERT_EQ(FreeList().size(), 1u);
    EXPECT_EQ(orders.Index().At(FreeList()[0]).key, 11u);
    Order(MarketMaker(6, 12));
    EXPECT_EQ(orders.FindRow(10), 0) << "a live order keeps its row";
    EXPECT_EQ(orders.FindRow(12), 1);
}

TEST_F(OrderTableTest, CountingHookHearsEachNewOrderOnceAndMayBeUnset)
{
    Order(Spec(1, 10));
    // A change of held order 10 is not counted again; new order 11 is heard with its side 'S' and
    // status 'U'.
    Order(Spec(2, 10, 'M'));
    OrderSpec sell = Spec(3, 11, 'U');
    sell.side = 'S';
    Order(sell);
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(counted[1].side, 'S');
    EXPECT_EQ(counted[1].status, 'U');
    // With no hook set, new orders are still stored.
    orders.SetCountOrderHook(nullptr);
    Order(Spec(4, 12));
    EXPECT_EQ(orders.GetCount(), 3);
}

TEST_F(OrderTableTest, PrintLineOfAMarkedOrder)
{
    RecordingPrinter printer;
    KvPrintLog() = &printer;
    OrderSpec s = Spec(1, 1234);
    s.print = 'Y';
    s.quantity = 1500;
    // A line is printed only when the print log setting is on and the host marks the record 'Y'.
    Order(s); // print log off
    EXPECT_TRUE(printer.lines.empty());
    KvAppSettings().bPrintLog = 1;
    s.seq = 2;
    s.print = 'N';
    Order(s);
    EXPECT_TRUE(printer.lines.empty()) << "only orders the host marks";
    // The same order number each time, so row 0 holds the withdrawn state the line is built from.
    s.seq = 3;
    s.print = 'Y';
    s.status = 'W';
    Order(s);
    ASSERT_EQ(printer.lines.size(), 1u);
    const COrderRec& r = *orders.GetRec(0);
    char expected[256];
    std::snprintf(expected, sizeof expected, "O B %s %-8s %12ld %12s %-4s %-10s %-12s %12s %13s %-12s %1c",
        r.dtEntry.FormatDate().c_str(), r.dtEntry.FormatTime().c_str(), 1234L, "", "BRD1", "SEC1", "ACC1",
        r.dPrice.Format(1, 1).c_str(), r.dQty.Format(1, 1).c_str(), "TRADER01", 'W');
    EXPECT_EQ(printer.lines[0], expected);
    // The layout is pinned column by column: the order number right-aligned in 12, an empty field
    // of 12, the board in 4, the security in 10 and the account in 12.
    EXPECT_NE(
        printer.lines[0].find("        1234              BRD1 SEC1       ACC1        "), std::string::npos)
        << printer.lines[0];
}

TEST_F(OrderTableTest, PrinterFailureTurnsThePrintLogOffAndTheNextReceivePosts115)
{
    KvSetReplyPartners(nullptr); // the program's own partners
    RecordingPrinter printer;
    printer.works = false;
    KvPrintLog() = &printer;
    KvAppSettings().bPrintLog = 1;
    OrderSpec s = Spec(1, 10);
    s.print = 'Y';
    Order(s);
    // The failed attempt still counts as one line. The setting is switched off, so order 11 is not
    // tried.
    EXPECT_EQ(printer.lines.size(), 1u);
    EXPECT_EQ(KvAppSettings().bPrintLog, 0);
    EXPECT_EQ(orders.GetCount(), 1) << "the order is kept";
    s.seq = 2;
    s.number = 11;
    Order(s);
    EXPECT_EQ(printer.lines.size(), 1u) << "nothing more is printed";
    // Only a later receive posts the failure, and only once.
    app.DoReceive();
    EXPECT_EQ(ui.posted, std::vector<unsigned> { ID_PRINT_LOG_FAILED });
    app.DoReceive();
    EXPECT_EQ(ui.posted.size(), 1u) << "posted once";
}

TEST_F(OrderTableTest, StatusTextsCodesAndLetters)
{
    const struct {
        char letter;
        const char* text;
        uint32_t code;
    } cases[] = {
        { 'O', "Open", 0 },
        { 'I', "Inactive", 1 },
        { 'U', "Unappr.", 3 },
        { 'M', "Matched", 4 },
        { 'A', "Amended", 5 },
        { 'W', "Withdraw", 6 },
        { 'E', "Expired", 7 },
        { 'S', "Error", 8 },
        { '?', "Error", 8 },
        { 'C', "Error", 8 },
    };
    // Code 99 is a sentinel, so every case checks that the code was written. 'S', '?' and 'C' all
    // fall to "Error" with 8.
    for (const auto& c : cases) {
        uint32_t code = 99;
        EXPECT_EQ(orders.GetStatusText(c.letter, &code), c.text) << c.letter;
        EXPECT_EQ(code, c.code) << c.letter;
    }
    // The reverse lookup maps only some texts back. "Expired" and "" give ' '.
    const struct {
        const char* text;
        char letter;
    } back[] = { { "Open", 'O' }, { "Matched", 'M' }, { "Unappr.", 'U' }, { "Error", 'S' },
        { "Expired", ' ' }, { "", ' ' } };
    for (const auto& b : back)
        EXPECT_EQ(orders.GetStatusLetter(b.text), b.letter) << b.text;
    // Any letter but 'B' reads as the sell text.
    EXPECT_EQ(orders.GetSideText('B'), "B");
    EXPECT_EQ(orders.GetSideText('S'), "S");
    EXPECT_EQ(orders.GetSideText('x'), "S");

    // After the language switch, texts come from string resource 5128. GetStatusLetter still maps
    // the translated text back to 'M'.
    fw::setLanguage(fw::Language::Hungarian);
    EXPECT_EQ(orders.GetStatusText('M'), fw::loadString(5128));
    EXPECT_EQ(orders.GetStatusText('M'), "Teljes\xfclt");
    EXPECT_EQ(orders.GetStatusLetter("Teljes\xfclt"), 'M');
    EXPECT_EQ(orders.GetSideText('B'), "V");
}

TEST_F(OrderTableTest, ValidityComesFromTheFirstValidityFlagSet)
{
    const std::string date = CDateTime(2026, 12, 31, 0, 0, 0).FormatDate();
    const struct {
        std::vector<int> set;
        std::string text;
    } cases[] = {
        { { 24, 26 }, "Session" },
        { { 25, 27 }, "Day" },
        { { 27, 23 }, "GTC" },
        { { 23 }, date },
        { { 26 }, date },
        { { 5, 10 }, "" },
        { {}, "" },
    };
    for (const auto& c : cases) {
        char flags[33];
        std::fill(flags, flags + 32, '0');
        flags[32] = '\0';
        for (const int i : c.set)
            COrderTable::SetFlag(flags, i, true);
        EXPECT_EQ(orders.GetValidityText(flags, "20261231"), c.text) << flags;
    }
    // A date that does not parse gives "" even with flag 23 set.
    EXPECT_EQ(orders.GetValidityText(std::string(32, '0').replace(23, 1, "1"), "2026XX31"), "")
        << "no date, no text";

    OrderSpec s = Spec(1, 10);
    s.flags[23] = '1';
    s.expiryTime = "000000";
    Order(s);
    // The record keeps the first 10 characters of the formatted expiry date.
    EXPECT_EQ(orders.GetRec(0)->szValidity, date.substr(0, 10));
    EXPECT_EQ(orders.GetRec(0)->dtExpiry.FormatDateVORL() + orders.GetRec(0)->dtExpiry.FormatTimeVORL(),
        "20261231000000")
        << "expiry time 000000: midnight of the expiry date";
}

TEST_F(OrderTableTest, FlagHelpers)
{
    char flags[33];
    std::fill(flags, flags + 32, '0');
    flags[32] = '\0';
    // Indexes outside 0 to 31 are ignored when set and read as clear.
    for (int i : { -1, 32, 100 }) {
        COrderTable::SetFlag(flags, i, true);
        EXPECT_FALSE(COrderTable::TestFlag(flags, i)) << i;
    }
    EXPECT_EQ(std::string(flags), std::string(32, '0'));
    for (int i = 0; i < 32; ++i)
        COrderTable::SetFlag(flags, i, true);
    EXPECT_EQ(std::string(flags), std::string(32, '1'));
    char letters[33];
    EXPECT_TRUE(COrderTable::FormatFlags(flags, letters, sizeof letters));
    // The full letter table, one letter per flag; '_' marks flags without a letter.
    EXPECT_STREQ(letters, "MLDN_K___BYHSC_A_______TEDDC____");
    COrderTable::SetFlag(flags, 5, false);
    // Six bytes fit five letters and the terminator. FormatFlags truncates there and returns
    // false.
    char shortOut[6];
    EXPECT_FALSE(COrderTable::FormatFlags(flags, shortOut, sizeof shortOut));
    EXPECT_STREQ(shortOut, "MLDN_");
    EXPECT_FALSE(COrderTable::TestFlag("1", 1)) << "a short flag text reads as clear beyond its end";
    EXPECT_TRUE(COrderTable::TestFlag("1", 0));
}

} // namespace
} // namespace kv32test

namespace kv32test {
namespace {

TEST_F(OrderTableTest, NewOrdersReachTheProgramsOrderCounting)
{
    // Restores the program's own hook, saved before the fixture replaced it. The rights record of
    // type 142 lets order counting run for the day set below.
    orders.SetCountOrderHook(m_programHook);
    RightTable().AddRec(RightRec { 0, 142, 0, 0 }); // order counting may be used
    OrdCountTable().SetToday("20261210");
    OrderSpec normal = Spec(1, 10);
    Order(normal);
    Order(Spec(2, 10, 'M')); // a change: not counted again
    Order(MarketMaker(3, 11));
    ASSERT_EQ(OrdCountTable().GetCount(), 1);
    const COrdCountRec& count = *OrdCountTable().GetRec(0);
    EXPECT_STREQ(count.szBoard, "BRD1");
    EXPECT_STREQ(count.szFirm, "FIRM1");
    // The normal and market-maker new orders land in separate slots of one board and firm row; the
    // change of order 10 adds nothing.
    EXPECT_EQ(count.anOrders[0], 1);
    EXPECT_EQ(count.anOrders[1], 1) << "the market-maker order is counted apart";
}

} // namespace
} // namespace kv32test
