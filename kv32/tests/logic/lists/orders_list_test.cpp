// The orders window's document and records: its rows over the order table,
// which commands the current order's status allows, and the golden approve
// and withdraw texts (one order, today's, all).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fw/core/gridsource.h"
#include "kv32/logic/filters/orders_filter.h"
#include "kv32/logic/lists/list_criteria.h"
#include "kv32/logic/lists/orders_list.h"
#include "kv32/logic/tables/held_table_updates.h"
#include "kv32/logic/res/list_window_strings.h"
#include "logic/security_test_fixture.h"
#include "support/orders_shown.h"
#include "support/trading_records.h"

namespace kv32test {
namespace {

class OrdersList : public SecurityFixture {
protected:
    OrdersList()
    {
        Clear();
        SecuritySpec spec; // 0BRD1INSTR0000001
        AddSecurity(spec);
    }
    ~OrdersList() override { Clear(); }
    static void Clear()
    {
        OrderTable().Free();
        OrderTable().m_nMaxOrderNo = 0; // what a new session's first request clears
        std::memcpy(OrderTable().m_szLastOrderNo, "000000000000", 13);
    }
    const COrderRec& Order(long long number, char status)
    {
        OrderSpec s;
        s.seq = ++seq;
        s.number = number;
        s.status = status;
        Feed(OrderTable(), COrderTable::kRequest, OrderRecord(s));
        return *OrderTable().GetRec(OrderTable().FindRow(static_cast<std::uint32_t>(number)));
    }
    long long seq = 0;
};

TEST_F(OrdersList, CommandsFollowTheStatusOfTheCurrentOrder)
{
    struct Case {
        char status;
        bool amendAndWithdraw;
        bool approve;
    };
    // Open, Inactive, Matched, Amended, Withdraw, Unappr., Expired.
    const Case cases[] = { { 'O', true, false }, { 'I', true, false }, { 'M', false, false }, { 'A', false, false },
        { 'W', false, false }, { 'U', true, true }, { 'S', false, false } };
    long long number = 1;
    for (const Case& c : cases) {
        const COrderRec& order = Order(number++, c.status);
        SCOPED_TRACE(order.szStatus);
        EXPECT_EQ(OrderCommandAllowed(ID_LIST_AMEND, &order), c.amendAndWithdraw);
        EXPECT_EQ(OrderCommandAllowed(ID_LIST_WITHDRAW, &order), c.amendAndWithdraw);
        EXPECT_EQ(OrderCommandAllowed(ID_ORDER_APPROVE, &order), c.approve);
        EXPECT_TRUE(OrderCommandAllowed(ID_ORDER_WITHDRAW_ALL, &order));
    }
    EXPECT_FALSE(OrderCommandAllowed(ID_LIST_AMEND, nullptr));
    EXPECT_TRUE(OrderCommandAllowed(ID_ORDER_WITHDRAW_TODAY, nullptr));
}

TEST_F(OrdersList, GoldenApproveAndWithdrawTexts)
{
    const COrderRec& order = Order(4711, 'U');
    const auto approve = OrderTransaction(ID_ORDER_APPROVE, order);
    ASSERT_TRUE(approve.has_value());
    EXPECT_EQ(approve->code, 133);
    EXPECT_EQ(approve->text, "TRADER01    000000004711            ");
    EXPECT_EQ(approve->identifier, "        4711");

    const auto withdraw = OrderTransaction(ID_LIST_WITHDRAW, order);
    ASSERT_TRUE(withdraw.has_value());
    EXPECT_EQ(withdraw->code, 138);
    const std::string expected = "TRADER01    A 000000004711=" + std::string(30, ' ') + "BRD1INSTR0000001"
        + std::string(32, ' ');
    EXPECT_EQ(withdraw->text, expected);
    EXPECT_EQ(withdraw->text.size(), 105u);
    EXPECT_EQ(withdraw->text.substr(57, 16), "BRD1INSTR0000001");

    const std::string today = BuildWithdrawTodayText();
    // The user, "A", 60 blanks, "TODAY" in 8 and 24 blanks: no '=' where a withdrawal by
    // number has one.
    EXPECT_EQ(today, "TRADER01    A" + std::string(60, ' ') + "TODAY   " + std::string(24, ' '));
    EXPECT_EQ(today.size(), 105u);
    EXPECT_EQ(today.substr(73, 5), "TODAY");
    EXPECT_FALSE(OrderTransaction(ID_TRADE_REQUEST_CANCEL, order).has_value());
}

TEST_F(OrdersList, RowsTitleAndColumns)
{
    Order(1, 'O');
    Order(2, 'M');
    COrdersDoc doc;
    doc.ApplyFilter(true);
    EXPECT_EQ(doc.GetRowCount(), 2);
    EXPECT_EQ(doc.GetRowRecord(1)->nOrderNo, 2u);
    EXPECT_EQ(doc.GetRowData(2), nullptr);
    EXPECT_EQ(doc.GetMaxColumns(), 26);
    EXPECT_EQ(doc.GetFirstColumnID(), 2500);
    doc.SetDocDescription();
    EXPECT_EQ(doc.m_offset[0], offsetof(COrderRec, nOrderNo));
    EXPECT_EQ(doc.m_type[25], kvcore::kGXDouble);
    EXPECT_EQ(KvListWindowString(2500), "Order");
}

// "000000" is the host's word for no expiry time: the column stays empty then, and such orders
// sort before those that expire at a time.
TEST_F(OrdersList, AnOrderWithoutAnExpiryTimeShowsNoneInTheExpiryTimeColumn)
{
    const struct {
        const char* date;
        const char* time;
        const char* shown;
    } cases[] = {
        { "20261231", "000000", "" },
        { "", "000000", "" },
        { "20261231", "153000", "15:30:00" },
    };
    for (const auto& c : cases) {
        OrderSpec s;
        s.seq = ++seq;
        s.number = seq;
        s.expiryDate = c.date;
        s.expiryTime = c.time;
        Feed(OrderTable(), COrderTable::kRequest, OrderRecord(s));
    }
    COrdersDoc doc;
    doc.SetDocDescription();
    doc.ApplyFilter(true);
    ASSERT_EQ(doc.GetRowCount(), 3);
    constexpr int kExpiryTime = 2514 - COrdersDoc::kFirstColumn;
    ASSERT_EQ(doc.m_type[kExpiryTime], kvcore::kGXOwner);
    for (int row = 0; row < 3; ++row) {
        const std::uint8_t* record = doc.GetRowData(row);
        ASSERT_NE(record, nullptr);
        fw::CellStyle cell;
        doc.OwnerDrawCell(record + doc.m_offset[kExpiryTime], kExpiryTime, row + 1, cell);
        const std::string shown = cell.value;
        EXPECT_TRUE(shown == cases[row].shown || (*cases[row].shown != '\0' && shown.find("3:30") != std::string::npos))
            << row << ": " << shown;
    }
    const auto* none = reinterpret_cast<const std::uint8_t*>(doc.GetRowRecord(0));
    const auto* timed = reinterpret_cast<const std::uint8_t*>(doc.GetRowRecord(2));
    EXPECT_EQ(doc.OwnerDrawSort(none, timed, kExpiryTime), -1);
    EXPECT_EQ(doc.OwnerDrawSort(timed, none, kExpiryTime), 1);
    EXPECT_EQ(doc.OwnerDrawSort(none, none, kExpiryTime), 0);
}

} // namespace
} // namespace kv32test

namespace kv32test {
namespace {

// View's "Unmatched Orders" sorted by price (descending), as a user keeps it open: the default
// columns and their description, as a window opened from the menu has them.
void ShowUnmatchedByPrice(COrdersDoc& doc)
{
    doc.LoadDocumentInfo();
    doc.SetDocDescription();
    auto* criteria = dynamic_cast<CCriteriaOf<COrdersFilter, COrderRec>*>(&doc.Filter());
    ASSERT_NE(criteria, nullptr);
    criteria->Get().m_bNoFiltering = 0;
    criteria->Get().m_bShowMatched = 0;
    doc.ApplyFilter(true);
    ASSERT_TRUE(SortByTitle(doc, "Price", false));
}

// Packets of new orders and of orders that trade (and leave the window) or change price,
// told to the window packet by packet or held and told a few packets at once, as while the
// day comes in: the window shows what a window opened afresh shows.
TEST_F(OrdersList, ASortedFilteredWindowFollowsOrdersThatComeAndGoLikeAWindowOpenedAfresh)
{
    for (const int packetsHeld : { 1, 7 }) {
        SCOPED_TRACE(packetsHeld);
        Clear();
        seq = 0;
        COrdersDoc doc;
        ShowUnmatchedByPrice(doc);
        CHeldTableUpdates held;
        struct Listener : CTableUpdateListener {
            CHeldTableUpdates& held;
            explicit Listener(CHeldTableUpdates& h) : held(h) { KvAddTableListener(this); }
            ~Listener() override { KvRemoveTableListener(this); }
            void OnTableUpdate(std::uint16_t id, const fw::RowHint* hint) override
            {
                if (id == COrderTable::kTableId)
                    held.Hold(id, hint);
            }
        } listener(held);
        std::mt19937 rng(static_cast<unsigned>(packetsHeld));
        long long number = 0;
        for (int packet = 1; packet <= 60; ++packet) {
            for (int k = 0; k < 12; ++k) {
                OrderSpec s;
                s.seq = ++seq;
                if (number > 10 && rng() % 3 == 0) {
                    // An order already shown trades or changes its price.
                    s.number = 1 + static_cast<long long>(rng() % static_cast<unsigned>(number));
                    s.status = rng() % 2 == 0 ? 'M' : 'O';
                } else {
                    s.number = ++number;
                }
                s.price = 1000 + static_cast<long long>(rng() % 50) * 5;
                Feed(OrderTable(), COrderTable::kRequest, OrderRecord(s));
            }
            OrderTable().OnPostReceive();
            if (packet % packetsHeld == 0 || packet == 60)
                held.Release([&doc](std::uint16_t, const fw::RowHint* hint) {
                    doc.UpdateDocument(0, const_cast<fw::RowHint*>(hint));
                });
            if (packet % packetsHeld != 0 && packet != 60)
                continue;
            COrdersDoc fresh;
            ShowUnmatchedByPrice(fresh);
            ASSERT_EQ(ShownOrderNumbers(doc), ShownOrderNumbers(fresh)) << "packet " << packet;
        }
        EXPECT_GT(doc.GetRowCount(), 100);
        // Sorted indeed: the prices fall from the first row to the last, and not only by the
        // order numbers they came with.
        std::vector<double> prices;
        for (int row = 1; row <= doc.GetRowCount(); ++row)
            prices.push_back(doc.GetRowRecord(doc.MapRowView2Doc(row))->dPrice);
        EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end(), std::greater<>()));
        const std::vector<std::uint32_t> numbers = ShownOrderNumbers(doc);
        EXPECT_FALSE(std::is_sorted(numbers.begin(), numbers.end()));
    }
}

} // namespace
} // namespace kv32test
