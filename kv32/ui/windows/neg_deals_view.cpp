/*
 * Configures the negotiated deals view. DealCommandAllowed, run on the current row, enables each
 * deal command. Withdraw and approve go out as one transaction per selected deal. Confirm, amend
 * and the account summary open dialogs, and export writes the chosen rows through
 * ExportNDealsFile. Go To finds a deal number through the negotiated deal table.
 */
#include "kv32/ui/windows/neg_deals_view.h"

#include "kv32/logic/filters/order_list.h"
#include "kv32/logic/lists/neg_deals_list.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/tables/all_tables.h"

namespace {

const CNegDealRec* AsDeal(const std::uint8_t* record)
{
    return reinterpret_cast<const CNegDealRec*>(record);
}

} // namespace

CNDealsView::CNDealsView(QWidget* parent)
    : CListView(parent)
{
    const auto allows = [](unsigned id) {
        return [id](const std::uint8_t* current) { return DealCommandAllowed(id, AsDeal(current)); };
    };
    // Withdraw and approve share one handler that is told which command fired, and both are marked
    // as asking.
    for (unsigned id : { ID_LIST_WITHDRAW, ID_DEAL_APPROVE }) {
        MapCommand(id, KvCommandRule::NeedCurrentRow, allows(id), [this, id = id] { OnDealTransaction(id); });
        MarkAsking(id);
    }
    MapDialogCommand(ID_DEAL_CONFIRM, KvCommandRule::NeedCurrentRow, allows(ID_DEAL_CONFIRM), nullptr);
    // The amend dialog gets 1 when the current deal is matched. It gets 0 otherwise, including
    // when there is no document or no record.
    MapDialogCommand(ID_LIST_AMEND, KvCommandRule::NeedCurrentRow, allows(ID_LIST_AMEND), [this] {
        const CTableIndexDoc* doc = GetListDoc();
        const CNegDealRec* deal = doc == nullptr ? nullptr : AsDeal(doc->GetRowData(doc->GetCurrentIndex()));
        return deal != nullptr && DealIsMatched(*deal) ? 1 : 0;
    });
    MapDialogCommand(ID_SUMMARY_TRADING_ACCOUNT, KvCommandRule::NeedCurrentRow, nullptr, nullptr);
    // Offered even without rows or a selection; the export then writes nothing.
    for (auto [id, all] : { std::pair { ID_LIST_EXPORT, false }, std::pair { ID_LIST_EXPORT_ALL, true } })
        MapCommand(id, KvCommandRule::Always, nullptr, [this, all = all] { OnExport(all); });
}

void CNDealsView::OnExport(bool all)
{
    // The callback turns the raw records into deal pointers in the same order, writes the file at
    // the given path and hands ExportNDealsFile's result back to ExportToOrderList.
    ExportToOrderList(all, [](const std::string& path, const std::vector<const std::uint8_t*>& records) {
        std::vector<const CNegDealRec*> deals;
        for (const std::uint8_t* record : records)
            deals.push_back(AsDeal(record));
        return ExportNDealsFile(path, deals);
    });
}

CNDealsView::~CNDealsView() = default;

void CNDealsView::OnDealTransaction(unsigned commandId)
{
    const CTableIndexDoc* doc = GetListDoc();
    if (doc == nullptr)
        return;
    KvRowAction action;
    // Only withdraw carries a confirmation text; approve gets 0 as its text id.
    action.confirmTextId = commandId == ID_LIST_WITHDRAW ? unsigned { IDS_WITHDRAW_CONFIRM } : 0u;
    // The builder is called with a host index for each selected row and reads the deal from the
    // document at that index. A missing record yields no transaction for that row.
    action.build = [doc, commandId](unsigned index) -> std::optional<KvRowTransaction> {
        const CNegDealRec* deal = AsDeal(doc->HostRecord(static_cast<int>(index)));
        if (deal == nullptr)
            return std::nullopt;
        return DealTransaction(commandId, *deal);
    };
    // The command id captured in the builder decides which transaction DealTransaction makes for
    // each deal.
    SendForSelection(action);
}

int CNDealsView::FindHostIndexOfNumber(std::uint32_t number) const
{
    // Returns what FindRowByNumber gives for the number, read as a host index in the negotiated
    // deal table.
    return NegDealTable().FindRowByNumber(number);
}
