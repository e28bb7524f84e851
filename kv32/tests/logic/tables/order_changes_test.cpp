// Changes of held orders: a change overwrites its order's row with the record
// it carries and nothing of the order's earlier state stays behind; a change
// that is not whole leaves the row as it was; an order not held yet is new.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kv32/logic/tables/all_tables.h"
#include "logic/tables/order_table_fixture.h"
#include "support/recording_printer.h"
#include "support/trading_records.h"

namespace kv32test {
namespace {

// Every field of two records; text fields whole, bytes after the text included.
void ExpectSameRecord(const COrderRec& a, const COrderRec& b, const std::string& what)
{
    const auto text = [&](const char* name, const char* x, const char* y, size_t size) {
        EXPECT_EQ(std::memcmp(x, y, size), 0) << what << ": " << name << " \"" << x << "\" / \"" << y << "\"";
    };
#define KV_TEXT(field) text(#field, a.field, b.field, sizeof a.field)
    KV_TEXT(szDate);
    KV_TEXT(szTime);
    KV_TEXT(szSecurity);
    KV_TEXT(szTrdAcc);
    KV_TEXT(szTrdAcc2);
    KV_TEXT(szTrdAccName);
    KV_TEXT(szBuySell);
    KV_TEXT(szTypeLetters);
    KV_TEXT(szStatus);
    KV_TEXT(szReference);
    KV_TEXT(szUser);
    KV_TEXT(szFirm);
    KV_TEXT(szBoardName);
    KV_TEXT(szValidity);
    KV_TEXT(szExpiryDate);
    KV_TEXT(szExpiryTime);
    KV_TEXT(szSettleDate);
    KV_TEXT(szSecurityCode);
    KV_TEXT(szBoardCode);
    KV_TEXT(szType);
#undef KV_TEXT
    const auto number = [&](const char* name, const CDouble& x, const CDouble& y) {
        EXPECT_EQ(static_cast<double>(x), static_cast<double>(y)) << what << ": " << name;
        EXPECT_EQ(x.GetDecimal(), y.GetDecimal()) << what << ": " << name << " decimals";
    };
#define KV_NUMBER(field) number(#field, a.field, b.field)
    KV_NUMBER(dPrice);
    KV_NUMBER(dYield);
    KV_NUMBER(dAccruedInt);
    KV_NUMBER(dQty);
    KV_NUMBER(dHidden);
    KV_NUMBER(dBalance);
    KV_NUMBER(dValue);
    KV_NUMBER(dTriggerPrice);
    KV_NUMBER(dAvgPrice);
    KV_NUMBER(dFillMinQty);
#undef KV_NUMBER
    const auto when = [&](const char* name, const CDateTime& x, const CDateTime& y) {
        EXPECT_EQ(x.GetStatus(), y.GetStatus()) << what << ": " << name;
        EXPECT_EQ(x.FormatDateVORL() + x.FormatTimeVORL(), y.FormatDateVORL() + y.FormatTimeVORL())
            << what << ": " << name;
    };
    when("dtEntry", a.dtEntry, b.dtEntry);
    when("dtExpiry", a.dtExpiry, b.dtExpiry);
    when("dtSettle", a.dtSettle, b.dtSettle);
    EXPECT_EQ(a.nRowIndex, b.nRowIndex) << what;
    EXPECT_EQ(a.nOrderNo, b.nOrderNo) << what;
    EXPECT_EQ(a.nPrevLinkOrderNo, b.nPrevLinkOrderNo) << what;
    EXPECT_EQ(a.nChainOrderNo, b.nChainOrderNo) << what;
    EXPECT_EQ(a.nNextLinkOrderNo, b.nNextLinkOrderNo) << what;
    EXPECT_EQ(a.nStatusCode, b.nStatusCode) << what;
}

// An order with every field set and its texts as long as the record allows.
OrderSpec Full(long long seq, long long number)
{
    OrderSpec s;
    s.seq = seq;
    s.number = number;
    s.print = 'N';
    s.date = "20261209";
    s.time = "101112";
    s.status = 'O';
    s.side = 'B';
    s.flags = "10110100001000000000000100100000";
    s.reference = std::string(40, 'R');
    s.user = "USERNAME1234";
    s.firm = "FIRMNAME1234";
    s.account = "ACCOUNT12345";
    s.accountName = std::string(30, 'N');
    s.price = 987654321;
    s.yield = 123456789;
    s.quantity = 5000;
    s.hidden = 400;
    s.balance = 4500;
    s.value = 99999999;
    s.settleDate = "20261215";
    s.accrued = 777;
    s.expiryDate = "20270115";
    s.expiryTime = "163000";
    s.trigger = 55555;
    s.next = 9000;
    s.average = 12345678901;
    s.minimumFill = 50;
    return s;
}

// A change of the full order: shorter texts, other letters and numbers.
OrderSpec Change(long long seq, long long number)
{
    OrderSpec s;
    s.seq = seq;
    s.number = number;
    s.status = 'M';
    s.side = 'S';
    s.reference = "R2";
    s.user = "U2";
    s.firm = "F2";
    s.account = "A2";
    s.accountName = "N2";
    return s;
}

class OrderChangeTest : public OrderTableTest {
protected:
    // The row a fresh table gives the record as a new order.
    COrderRec AsNewOrder(const OrderSpec& spec)
    {
        const std::vector<Counted> heard = counted;
        FreeTradingTables();
        Order(spec);
        EXPECT_EQ(orders.GetCount(), 1);
        const COrderRec fresh = *orders.GetRec(0);
        FreeTradingTables();
        counted = heard;
        return fresh;
    }
};

TEST_F(OrderChangeTest, AChangeLeavesNothingOfTheOrdersEarlierState)
{
    struct Case {
        const char* what;
        OrderSpec change;
    };
    std::vector<Case> cases;
    cases.push_back({ "shorter texts, other letters", Change(3, 20) });
    OrderSpec blank = Change(3, 20);
    blank.reference = blank.user = blank.firm = blank.account = blank.accountName = "";
    blank.flags = std::string(32, '0');
    blank.expiryTime = "000000";
    cases.push_back({ "blank texts, flags clear, expiry at midnight", blank });
    OrderSpec unknown = Change(3, 20);
    unknown.code = "0XXXXINSTR0000099";
    cases.push_back({ "a security and board not known: names empty, decimals 0", unknown });
    OrderSpec badDates = Change(3, 20);
    badDates.date = "2026XX10";
    badDates.settleDate = "        ";
    badDates.expiryDate = "";
    cases.push_back({ "dates that are none", badDates });
    OrderSpec same = Full(3, 20);
    cases.push_back({ "the same order again", same });

    for (const Case& c : cases) {
        COrderRec expected = AsNewOrder(c.change);
        expected.nRowIndex = 1;
        Order(Full(1, 10));
        Order(Full(2, 20));
        Order(c.change);
        ASSERT_EQ(orders.GetCount(), 2) << c.what;
        ExpectSameRecord(*orders.GetRec(1), expected, c.what);
        EXPECT_EQ(orders.GetRec(1)->nRowIndex, 1u) << c.what;
        EXPECT_EQ(orders.GetRec(0)->nOrderNo, 10u) << c.what << ": the other row stays";
        EXPECT_STREQ(orders.GetRec(0)->szReference, std::string(40, 'R').c_str()) << c.what;
        EXPECT_EQ(orders.Index().m_nNewOrders, 2) << c.what << ": a change is not counted";
        FreeTradingTables();
        counted.clear();
    }
}

TEST_F(OrderChangeTest, ABrokenChangeLeavesTheRowAsItWas)
{
    const struct {
        const char* what;
        size_t length;
    } cases[] = {
        { "the last field cut", 374 },
        { "cut inside the texts", 150 },
        { "cut after the order number", 23 },
    };
    Order(Full(1, 10));
    const COrderRec before = *orders.GetRec(0);
    orders.OnPostReceive();
    for (const auto& c : cases) {
        Feed(orders, COrderTable::kRequest, OrderRecord(Change(2, 10)).substr(0, c.length));
        EXPECT_EQ(std::memcmp(orders.GetRec(0), &before, sizeof before), 0) << c.what;
        EXPECT_TRUE(orders.PendingRows().empty()) << c.what << ": no window is told";
        EXPECT_STREQ(orders.m_szSeqNum, "0000000001") << c.what << ": asked for again";
    }
    Order(Change(2, 10));
    EXPECT_STREQ(orders.GetRec(0)->szStatus, "Matched") << "the whole record is taken";
    EXPECT_EQ(orders.PendingRows(), std::vector<int> { 0 });
}

// A broken record in the middle of a standing request's reply: what follows it
// in that reply waits for the next poll, which asks from the last good record,
// so nothing is lost past the gap. A record the host sends broken in reply after
// reply is passed over after a few, so that the table does not stand still.
TEST_F(OrderChangeTest, AStandingReplyStopsAtABrokenRecordAndTheNextPollAsksFromTheLastGoodOne)
{
    ASSERT_EQ(orders.Load(), 1);
    constexpr int kReq = COrderTable::kRequest;
    // One poll: the order table's request and its reply (the other tables get an empty one).
    const auto poll = [&](const std::vector<Msg>& records) {
        router.ClearRecord();
        app.CollectAllRequests();
        EXPECT_TRUE(VORLInfoReqEnd());
        std::string sent;
        std::vector<Msg> reply;
        for (const Msg& request : router.Requests()) {
            if (request.type == kReq) {
                sent = request.bytes;
                reply.insert(reply.end(), records.begin(), records.end());
            }
            reply.push_back(End());
        }
        router.Reply(reply);
        EXPECT_EQ(app.VORLInfoReqRecv(), 1);
        return sent.substr(12, 10); // the sequence number asked from
    };
    const auto record = [](long long seq, long long number) { return Msg { kReq, OrderRecord(Full(seq, number)) }; };
    const auto broken = [&](long long seq, long long number) {
        return Msg { kReq, OrderRecord(Full(seq, number)).substr(0, 150) };
    };
    EXPECT_EQ(poll({ record(1, 10), broken(2, 11), record(3, 12) }), "0000000000");
    EXPECT_EQ(orders.GetCount(), 1) << "nothing is taken past the gap";
    EXPECT_STREQ(orders.m_szSeqNum, "0000000001");
    EXPECT_EQ(poll({ record(2, 11), record(3, 12) }), "0000000001");
    ASSERT_EQ(orders.GetCount(), 3);
    EXPECT_EQ(orders.GetRec(2)->nOrderNo, 12u);

    for (int i = 0; i < CHostTableState::kMaxCutsAtOneKey; ++i) {
        EXPECT_EQ(poll({ broken(4, 13), record(5, 14) }), "0000000003") << i;
        EXPECT_EQ(orders.GetCount(), 3) << i;
    }
    poll({ broken(4, 13), record(5, 14) });
    EXPECT_EQ(orders.GetCount(), 4) << "passed over at last";
    EXPECT_STREQ(orders.m_szSeqNum, "0000000005");
}

TEST_F(OrderChangeTest, AChangeLinkedToItselfOrAnotherOrderTakesTheChainItHadBefore)
{
    Order(Spec(1, 10));
    OrderSpec second = Spec(2, 11);
    second.previous = 10;
    Order(second);
    EXPECT_EQ(orders.GetRec(1)->nChainOrderNo, 10u);

    // A change that names the order itself: the chain is read before the row is overwritten.
    OrderSpec self = Spec(3, 11, 'A');
    self.previous = 11;
    Order(self);
    EXPECT_EQ(orders.GetRec(1)->nChainOrderNo, 10u);
    EXPECT_EQ(orders.GetRec(1)->nPrevLinkOrderNo, 11u);
    // Unlinked by a change: its own chain.
    Order(Spec(4, 11, 'M'));
    EXPECT_EQ(orders.GetRec(1)->nChainOrderNo, 11u);
    EXPECT_EQ(orders.GetRec(1)->nPrevLinkOrderNo, 0u);
}

TEST_F(OrderChangeTest, AChangeOfAnOrderNotHeldIsNewAboveTheGreatestNumberElseDropped)
{
    Order(Spec(1, 10));
    Order(Spec(2, 30, 'M')); // a change, as the host sends it, of an order the table never had
    ASSERT_EQ(orders.GetCount(), 2);
    EXPECT_EQ(orders.GetRec(1)->nOrderNo, 30u);
    EXPECT_STREQ(orders.GetRec(1)->szStatus, "Matched");
    EXPECT_EQ(orders.FindRow(30), 1);
    ASSERT_EQ(counted.size(), 2u) << "counted as new";
    EXPECT_EQ(counted[1].status, 'M');
    Order(Spec(3, 20, 'M'));
    EXPECT_EQ(orders.GetCount(), 2) << "below the greatest number and not held: dropped";
    EXPECT_EQ(orders.FindRow(20), -1);
    EXPECT_STREQ(orders.m_szSeqNum, "0000000003") << "the sequence moves on all the same";
}

TEST_F(OrderChangeTest, APrintedChangeShowsTheChangedOrder)
{
    RecordingPrinter printer;
    KvPrintLog() = &printer;
    KvAppSettings().bPrintLog = 1;
    Order(Spec(1, 10));
    OrderSpec change = Spec(2, 10, 'W');
    change.print = 'Y';
    change.quantity = 700;
    Order(change);
    ASSERT_EQ(printer.lines.size(), 1u);
    EXPECT_NE(printer.lines[0].find(orders.GetRec(0)->dQty.Format(1, 1)), std::string::npos)
        << printer.lines[0];
    EXPECT_EQ(printer.lines[0].back(), 'W') << printer.lines[0];
}

} // namespace
} // namespace kv32test
