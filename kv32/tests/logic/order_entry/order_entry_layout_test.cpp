/*
 * Checks when the order-entry layout counts as primary and that the buy and sell commands open the
 * form only when the rights table allows. KvOrderEntryPrimaryLayout is decided by the active row
 * when it is a securities-list row, and otherwise by whether every security is a primary
 * distribution. KvBindOrderEntryCommands binds ID_ORDER_BUY and ID_ORDER_SELL to a callback that
 * receives the side and the layout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fw/core/command.h"
#include "kv32/logic/tables/right_table.h"
#include "kv32/logic/forms/orders/order_entry_layout.h"
#include "logic/order_entry/order_entry_fixture.h"

namespace {

class OrderEntryLayout : public kv32test::OrderEntryFixture {
protected:
    // A security counts as a primary distribution when its distribution field reads Yes.
    static void MakePrimary(int row) { std::strcpy(SecurityTable().GetRec(row)->szDistribution, "Yes"); }
};

TEST_F(OrderEntryLayout, TheSelectedSecurityOrElseEverySecurityDecides)
{
    EXPECT_FALSE(KvOrderEntryPrimaryLayout()) << "no securities at all";
    const int regular = AddSecurity("SEC1", kv32test::PlainMethods());
    const int primary = AddSecurity("PD1", kv32test::PlainMethods());
    MakePrimary(primary);

    kv32test::FakeActiveRow active;
    struct Case {
        uint32_t table;
        int row;
        bool expected;
    };
    // A securities-list row decides by its own security. Any other case falls back to whether all
    // securities are primary, which is false here because SEC1 is not.
    const Case cases[] = {
        { kListSecurities, primary, true },
        { kListSecurities, regular, false },
        { kListSecurities, -1, false }, // no row: not every security is one
        { kListOrderBook, primary, false }, // the book's row is no security row
        { kListNone, -1, false },
    };
    for (const Case& c : cases) {
        active.table = c.table;
        active.row = c.row;
        KvSetActiveRow(c.table == kListNone ? nullptr : &active);
        EXPECT_EQ(KvOrderEntryPrimaryLayout(), c.expected) << c.table << " " << c.row;
    }
    MakePrimary(regular);
    KvSetActiveRow(nullptr);
    EXPECT_TRUE(KvOrderEntryPrimaryLayout()) << "every security is a primary distribution";
}

TEST_F(OrderEntryLayout, BuyAndSellRunTheFormWhenTheRightsAllow)
{
    AddSecurity("SEC1", kv32test::PlainMethods());
    fw::CommandMap map;
    std::vector<std::pair<int, bool>> runs;
    KvBindOrderEntryCommands(map, [&runs](int side, bool primary) { runs.emplace_back(side, primary); });
    RightTable().Free();
    const auto run = [&map](unsigned id) { (*map.findCommand(id))(id); };
    // Without a rights record of the order transaction nothing opens.
    run(ID_ORDER_BUY);
    EXPECT_TRUE(runs.empty());
    // Once this rights record is added, both commands run; buy passes side 1 and sell passes side
    // 2, neither primary since SEC1 is regular.
    RightTable().AddRec(RightRec { 0, 132, 0, 1 });
    run(ID_ORDER_BUY);
    run(ID_ORDER_SELL);
    EXPECT_EQ(runs, (std::vector<std::pair<int, bool>> { { 1, false }, { 2, false } }));
    fw::CmdUI ui(ID_ORDER_SELL);
    (*map.findUpdate(ID_ORDER_SELL))(ui);
    EXPECT_TRUE(ui.enabled());
    RightTable().Free();
}

} // namespace
