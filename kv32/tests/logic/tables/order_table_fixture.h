// The order table over the scripted router with the reference tables of one
// security filled: records fed as the host sends them, the windows' hints and
// the order counting recorded, and every table the test touched emptied again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "fw/core/strings.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/print_log.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/profile_settings.h"
#include "logic/security_test_fixture.h"
#include "support/trading_records.h"

namespace kv32test {

class HintRecorder : public CTableUpdateListener {
public:
    HintRecorder() { KvAddTableListener(this); }
    ~HintRecorder() override { KvRemoveTableListener(this); }
    void OnTableUpdate(uint16_t tableId, const fw::RowHint* hint) override
    {
        std::vector<int> rows;
        for (int i = 0; hint != nullptr && i < hint->GetSize(); ++i) {
            if (hint->GetRow(i))
                rows.push_back(i);
        }
        updates.emplace_back(tableId, rows);
    }
    std::vector<std::pair<uint16_t, std::vector<int>>> updates;
};

// What the order-counting hook heard.
struct Counted {
    uint32_t orderNo;
    char side;
    char status;
};

class OrderTableTest : public SecurityFixture {
protected:
    OrderTableTest()
    {
        FreeTradingTables();
        SecuritySpec spec; // 0BRD1INSTR0000001, "SEC1", decimals 2, 3, 2
        AddSecurity(spec);
        m_programHook = orders.GetCountOrderHook();
        orders.SetCountOrderHook([this](const COrderRec& rec, char side, char status) {
            counted.push_back({ rec.nOrderNo, side, status });
        });
    }
    ~OrderTableTest() override
    {
        orders.SetCountOrderHook(m_programHook);
        FreeTradingTables();
        KvPrintLog() = nullptr;
        KvAppSettings() = CKvAppSettings();
        iMMOverWrite = 0;
        fw::setLanguage(fw::Language::English);
        KvTakePrintLogFailure();
    }
    // The tables of a test emptied, and the order table's numbers as a new session has them.
    static void FreeTradingTables()
    {
        FreeAllButReferenceTables();
        // What only a new session's first request clears.
        OrderTable().m_nMaxOrderNo = 0;
        std::snprintf(OrderTable().m_szLastOrderNo, sizeof OrderTable().m_szLastOrderNo, "%012d", 0);
    }
    void Order(const OrderSpec& spec) { Feed(orders, COrderTable::kRequest, OrderRecord(spec)); }
    static OrderSpec Spec(long long seq, long long number, char status = 'O')
    {
        OrderSpec s;
        s.seq = seq;
        s.number = number;
        s.status = status;
        return s;
    }
    static OrderSpec MarketMaker(long long seq, long long number, char status = 'O', long long balance = 100)
    {
        OrderSpec s = Spec(seq, number, status);
        s.flags[COrderTable::kMarketMakerFlag] = '1';
        s.balance = balance;
        return s;
    }
    // Every entry of the free list, head to tail; stops at a repeat.
    std::vector<int> FreeList() const
    {
        std::vector<int> walk;
        std::set<int> seen;
        const COrderIndex& index = orders.Index();
        for (int e = index.FreeHead(); e >= 0 && seen.insert(e).second; e = index.At(e).link)
            walk.push_back(e);
        return walk;
    }

    COrderTable& orders = OrderTable();
    std::vector<Counted> counted;
    COrderTable::CountOrderHook m_programHook;
};

} // namespace kv32test
