// The orders window's document and rules: the orders of the order table that
// pass the window's filter, their columns, which commands the current
// order's status allows, and the texts of the approve and withdraw
// transactions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "kv32/logic/lists/list_actions.h"
#include "kv32/logic/lists/table_index_doc.h"
#include "kv32/logic/tables/order_table.h"

class COrdersDoc : public CTableIndexDocT<COrderTable, COrderRec> {
public:
    // Its records are told apart by their number or code.
    std::string RecordKey(const std::uint8_t* r) const override { return KvNumberKey(AsRec(r).nOrderNo); }
    // A market maker's dead quote gives its place to the next quote.
    std::uint32_t RecordStamp(const std::uint8_t* r) const override { return AsRec(r).nOrderNo; }
    bool StampsRecords() const override { return true; }
    // Every opening makes a window of its own, each with its own criteria.
    int CheckTable(void*) override { return 0; }
    static constexpr std::uint32_t kTableId = COrderTable::kTableId;
    static constexpr int kFirstColumn = 2500;
    static constexpr int kColumns = 26;

    COrdersDoc();
    int GetMaxColumns() override { return kColumns; }
    int GetFirstColumnID() override { return kFirstColumn; }
    std::span<const KvListColumn> Columns() const override;
    int ColorIndexOffset() const override;
    // The expiry time: empty for an order whose expiry carries no time.
    void OwnerDrawCell(const std::uint8_t* record, int col, int row, fw::CellStyle& style) const override;
    int OwnerDrawSort(const std::uint8_t* a, const std::uint8_t* b, int col) const override;
};

// The time an order expires at, or null when it has none: no expiry date, or
// the host's "000000" (or nothing) for the time.
const CDateTime* KvOrderExpiryTime(const COrderRec& order);

// The criteria a new orders window starts with.
std::unique_ptr<CListCriteria> KvMakeOrdersCriteria();

// Whether the order's state allows the command (null: no current order);
// permission is not asked here. Moving to the private order book takes only
// the orders the host can still withdraw.
bool OrderCommandAllowed(unsigned commandId, const COrderRec* order);

// 36 characters: the user in 12, the order number zero-padded in 12, 12 blanks.
std::string BuildOrderApproveText(std::uint32_t orderNo);
// 105 characters: the order by number with its board and security.
std::string BuildOrderWithdrawText(const COrderRec& order);
// 105 characters: the withdrawal of every order entered today ("TODAY" at 73).
std::string BuildWithdrawTodayText();
// The transaction of the approve (133), withdraw (138), move to the private
// order book (138 without the security) or copy to the trading engine (132)
// command for one order.
std::optional<KvRowTransaction> OrderTransaction(unsigned commandId, const COrderRec& order);
