/*
 * Builds the orders list view's commands and their handlers. OrderCommandAllowed, run on the
 * current row, enables each per-order command. Single-order actions turn the current row into a
 * host index and open a dialog. Multi-order actions build one transaction per selected order
 * through OrderAction and pass it to the list's send helpers. Withdraw today and withdraw all ask
 * first and send a single text transaction. Copy and move to the private book capture the
 * selection, ask for a work area and insert local copies into the local order table.
 */
#include "kv32/ui/windows/orders_view.h"

#include "fw/core/msgbox.h"
#include "kv32/ui/dialogs/orders/amend_dlg.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "kv32/ui/dialogs/shell/wai_dlg.h"
#include "kv32/logic/filters/order_list.h"
#include "kv32/logic/lists/order_copies.h"
#include "kv32/logic/res/order_list_strings.h"
#include "kv32/logic/tables/local_order_table.h"
#include "kv32/ui/dialogs/orders/order_method_dlg.h"
#include "kv32/ui/dialogs/orders/withdraw_dlg.h"
#include "kv32/logic/filters/orders_filter.h"
#include "kv32/logic/filters/trading_filters.h"
#include "kv32/logic/lists/orders_list.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/forms/orders/order_withdraw_record.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/host_table.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/prompts.h"
#include "kvcore/frame/app_core.h"

#include <algorithm>
#include <map>

namespace {

const COrderRec* AsOrder(const std::uint8_t* record)
{
    return reinterpret_cast<const COrderRec*>(record);
}

// The command's transaction for each selected order, as the order table holds it when sent.
KvRowAction OrderAction(unsigned commandId, bool confirm)
{
    // Each caller chooses whether the send asks for confirmation: approve does, while withdraw,
    // copy to the engine and move to the private book do not.
    KvRowAction action;
    action.confirm = confirm;
    action.build = [commandId](unsigned index) -> std::optional<KvRowTransaction> {
        // Reads the order by host index from the order table; a missing order yields no
        // transaction.
        const COrderRec* order = OrderTable().GetRec(static_cast<int>(index));
        if (order == nullptr)
            return std::nullopt;
        return OrderTransaction(commandId, *order);
    };
    return action;
}

void SendText(int code, std::string text)
{
    // An empty text means no record was built, so the user is told the field was refused and
    // nothing is sent.
    if (text.empty()) {
        KvMessageBox(KvListWindowString(IDS_LIST_FIELD_REFUSED), fw::MB_ICONEXCLAMATION);
        return;
    }
    // The text's length is passed as an int beside its data; code and the last argument are passed
    // on as given.
    VORLTransaction(code, text.data(), static_cast<int>(text.size()), 1);
}

} // namespace

COrdersView::COrdersView(QWidget* parent)
    : CListView(parent)
{
    const auto allows = [](unsigned id) {
        return [id](const std::uint8_t* current) { return OrderCommandAllowed(id, AsOrder(current)); };
    };
    MapCommand(ID_LIST_AMEND, KvCommandRule::NeedCurrentRow, allows(ID_LIST_AMEND), [this] { OnAmend(); });
    MapCommand(ID_LIST_WITHDRAW, KvCommandRule::NeedCurrentRow, allows(ID_LIST_WITHDRAW), [this] { OnWithdraw(); });
    MapCommand(ID_ORDER_APPROVE, KvCommandRule::NeedCurrentRow, allows(ID_ORDER_APPROVE), [this] { OnApprove(); });
    // Withdraw today and withdraw all are always enabled, because they act on no selected order.
    MapCommand(ID_ORDER_WITHDRAW_TODAY, KvCommandRule::Always, nullptr, [this] { OnWithdrawToday(); });
    MapCommand(ID_ORDER_WITHDRAW_ALL, KvCommandRule::Always, nullptr, [this] { OnWithdrawAll(); });
    // Withdraw and approve of the current order are handled differently: approve is marked as
    // asking, while single withdraw is not.
    for (unsigned id : { ID_ORDER_APPROVE, ID_ORDER_WITHDRAW_TODAY, ID_ORDER_WITHDRAW_ALL })
        MarkAsking(id);
    MapCommand(ID_ORDER_TRADES, KvCommandRule::Always, nullptr, [this] { OnTrades(); });
    MapCommand(ID_ORDER_OUTSTANDING, KvCommandRule::Always, nullptr, [this] { OnOutstanding(); });
    // The account summary dialog needs only a current row and has no enable test.
    MapDialogCommand(ID_SUMMARY_TRADING_ACCOUNT, KvCommandRule::NeedCurrentRow, nullptr, nullptr);
    MapCommand(ID_ORDER_METHODS, KvCommandRule::NeedCurrentRow, allows(ID_ORDER_METHODS), [this] { OnOrderMethods(); });
    // Export needs a selection, and export all needs at least one row.
    MapCommand(ID_LIST_EXPORT, KvCommandRule::NeedSelection, nullptr, [this] { OnExport(false); });
    MapCommand(ID_LIST_EXPORT_ALL, KvCommandRule::NeedRows, nullptr, [this] { OnExport(true); });
    // The engine and private book commands are enabled on any current row. The move later skips
    // orders it is not allowed to move.
    MapCommand(ID_ORDER_COPY_TO_ENGINE, KvCommandRule::NeedCurrentRow, nullptr, [this] { OnCopyToEngine(); });
    MapCommand(ID_ORDER_AMEND_TO_ENGINE, KvCommandRule::NeedCurrentRow, nullptr, [this] { OnAmendToEngine(); });
    MapCommand(ID_ORDER_COPY_TO_POB, KvCommandRule::NeedCurrentRow, nullptr, [this] { OnCopyToPrivateBook(); });
    MapCommand(ID_ORDER_MOVE_TO_POB, KvCommandRule::NeedCurrentRow, nullptr, [this] { OnMoveToPrivateBook(); });
}

COrdersView::~COrdersView() = default;

int COrdersView::CurrentHostIndex() const
{
    const CTableIndexDoc* doc = GetListDoc();
    return doc == nullptr ? -1 : doc->HostIndexOfRow(doc->GetCurrentIndex());
}

void COrdersView::OnAmend()
{
    // Stops when there is no document or no current row.
    const int row = CurrentHostIndex();
    if (row < 0)
        return;
    CAmendDlg dlg(row);
    dlg.doModal();
}

void COrdersView::OnOrderMethods()
{
    const int row = CurrentHostIndex();
    if (row < 0)
        return;
    // The method dialog is given the order record itself, not its index.
    COrderMethodDlg dlg(*OrderTable().GetRec(row));
    dlg.doModal();
}

void COrdersView::OnTrades()
{
    const CTableIndexDoc* doc = GetListDoc();
    const std::vector<unsigned> rows = KvSortedSelection(SelectedRows());
    CKvAppCore* app = CKvAppCore::Instance();
    if (doc == nullptr || app == nullptr)
        return;
    // The smallest and the largest selected order numbers: a sorted view
    // does not list them first and last.
    std::uint32_t lowest = 0, highest = 0;
    bool any = false;
    // Rows without a record are skipped. The any flag stays false until the first order sets both
    // bounds. Example: orders 40, 12 and 25 give lowest 12 and highest 40.
    for (unsigned row : rows) {
        const COrderRec* order = AsOrder(doc->GetRowData(static_cast<int>(row)));
        if (order == nullptr)
            continue;
        lowest = any ? std::min(lowest, order->nOrderNo) : order->nOrderNo;
        highest = any ? std::max(highest, order->nOrderNo) : order->nOrderNo;
        any = true;
    }
    // The trades window opens even when no order was found; only the filtering is skipped then.
    auto* trades = dynamic_cast<CTableIndexDoc*>(app->OpenTable(9, true, true, nullptr));
    auto* criteria = trades == nullptr ? nullptr : dynamic_cast<CCriteriaOf<CTradesFilter, CTradeRec>*>(&trades->Filter());
    if (criteria == nullptr || !any)
        return;
    // The criteria are reset first, and only the filtering flag and the order-number range are set
    // after that.
    criteria->Reset();
    CTradesFilter& filter = criteria->Get();
    filter.m_bNoFiltering = 0;
    filter.m_nLowestOrderNo = lowest;
    filter.m_nHighestOrderNo = highest;
    trades->UpdateDocument(0, nullptr);
}

void COrdersView::OnOutstanding()
{
    CKvAppCore* app = CKvAppCore::Instance();
    // Opens the orders list window and resets its filter so that only open orders show: every
    // other status flag is cleared.
    auto* orders = app == nullptr ? nullptr : dynamic_cast<CTableIndexDoc*>(app->OpenTable(8, true, true, nullptr));
    auto* criteria = orders == nullptr ? nullptr : dynamic_cast<CCriteriaOf<COrdersFilter, COrderRec>*>(&orders->Filter());
    if (criteria == nullptr)
        return;
    criteria->Reset();
    COrdersFilter& filter = criteria->Get();
    filter.m_bNoFiltering = 0;
    filter.m_bShowOpen = 1;
    filter.m_bShowInactive = filter.m_bShowMatched = filter.m_bShowAmended = filter.m_bShowWithdrawn
        = filter.m_bShowUnapproved = 0;
    orders->UpdateDocument(0, nullptr);
}

void COrdersView::OnWithdraw()
{
    const std::vector<unsigned> rows = KvSortedSelection(SelectedRows());
    // With no selected row or one selected row, the current row is withdrawn through the dialog.
    // Two or more rows go out as one transaction each, without confirmation.
    if (rows.size() < 2) {
        // One order: the withdraw dialog, which sends itself.
        CWithdrawDlg dlg(CurrentHostIndex());
        dlg.doModal();
        return;
    }
    SendForSelection(OrderAction(ID_LIST_WITHDRAW, false));
}

void COrdersView::OnApprove()
{
    // Approve is sent for every selected order, with confirmation switched on.
    SendForSelection(OrderAction(ID_ORDER_APPROVE, true));
}

void COrdersView::OnWithdrawToday()
{
    // Nothing is built or sent unless the user answers yes.
    if (AreYouShure(IDS_WITHDRAW_TODAY_CONFIRM) != fw::IDYES)
        return;
    // Withdraw today and withdraw all send text under the same code; they differ only in the text
    // that is built.
    SendText(138, BuildWithdrawTodayText());
}

void COrdersView::OnWithdrawAll()
{
    if (AreYouShure(IDS_WITHDRAW_ALL_CONFIRM) != fw::IDYES)
        return;
    KvFieldWriter user;
    // The user's own field is written first and passed to the builder of the withdraw-all record.
    AppendUserField(user);
    SendText(138, KvWithdrawAllOrdersRecord(user.Str()));
}

void COrdersView::OnExport(bool all)
{
    // The callback turns the raw records into order pointers in the same order and returns
    // ExportOrdersFile's result.
    ExportToOrderList(all, [](const std::string& path, const std::vector<const std::uint8_t*>& records) {
        std::vector<const COrderRec*> orders;
        for (const std::uint8_t* record : records)
            orders.push_back(AsOrder(record));
        return ExportOrdersFile(path, orders);
    });
}

void COrdersView::OnCopyToEngine()
{
    // The copy to the engine is sent for each selected order, with no confirmation.
    SendForSelection(OrderAction(ID_ORDER_COPY_TO_ENGINE, false));
}

void COrdersView::OnAmendToEngine()
{
    const CTableIndexDoc* doc = GetListDoc();
    // Needs the current row's record. Its buy or sell side sets the dialog's first argument: 1 for
    // buy, 2 otherwise.
    const COrderRec* order = doc == nullptr ? nullptr : AsOrder(doc->GetRowData(doc->GetCurrentIndex()));
    if (order == nullptr)
        return;
    // The dialog takes the order from this window's current row, methods included.
    COrderEntryDlg dlg(IsBuySide(order->szBuySell) ? 1 : 2, 0, nullptr, 0, 1);
    dlg.doModal();
}

namespace {

// The work area typed in the identifier dialog; empty when cancelled.
std::string AskWorkArea()
{
    CWAIDlg dlg;
    // Returns the typed identifier only on OK. Cancel and an empty entry both give an empty
    // string, and either one stops the callers.
    return dlg.doModal() == fw::IDOK ? dlg.Identifier() : std::string();
}

} // namespace

void COrdersView::OnCopyToPrivateBook()
{
    // The orders are those selected now: new orders sorting in while the dialog is up change nothing.
    const KvChosenRecords chosen = ChosenRecords();
    // When no records are chosen, no dialog is shown.
    if (chosen.empty())
        return;
    const std::string workArea = AskWorkArea();
    if (workArea.empty())
        return;
    std::vector<CLocalOrderRec> copies;
    // FindChosen maps the held records to their host indices after the dialog. All copies are
    // built before any is inserted, so one refused copy inserts none.
    for (unsigned index : FindChosen(chosen)) {
        const COrderRec* order = OrderTable().GetRec(static_cast<int>(index));
        std::optional<CLocalOrderRec> copy = order == nullptr ? std::nullopt : LocalCopyOfOrder(*order, workArea);
        if (!copy) {
            KvMessageBox(KvListWindowString(IDS_LIST_FIELD_REFUSED), fw::MB_ICONEXCLAMATION);
            return;
        }
        copies.push_back(*copy);
    }
    // Insertion happens only once every chosen order has produced a copy.
    for (const CLocalOrderRec& copy : copies)
        LocalOrderTable().Insert(copy);
}

void COrdersView::OnMoveToPrivateBook()
{
    // The orders are those selected now; each is withdrawn as it stands once the dialog is answered.
    const KvChosenRecords chosen = ChosenRecords();
    if (chosen.empty())
        return;
    const std::string workArea = AskWorkArea();
    if (workArea.empty())
        return;
    // Only orders the host can still withdraw move; each keeps its copy as it
    // was before the withdrawal.
    std::vector<unsigned> indices;
    // Copies are keyed by host index so that the sent callback can find the copy of the order the
    // host answered for.
    std::map<unsigned, CLocalOrderRec> copies;
    for (unsigned index : FindChosen(chosen)) {
        const COrderRec* order = OrderTable().GetRec(static_cast<int>(index));
        // Orders gone from the table, or no longer allowed to move, are skipped without a message.
        // A refused copy stops the whole move before anything is sent.
        if (order == nullptr || !OrderCommandAllowed(ID_ORDER_MOVE_TO_POB, order))
            continue;
        std::optional<CLocalOrderRec> copy = LocalCopyOfOrder(*order, workArea);
        if (!copy) {
            KvMessageBox(KvListWindowString(IDS_LIST_FIELD_REFUSED), fw::MB_ICONEXCLAMATION);
            return;
        }
        indices.push_back(index);
        copies.emplace(index, *copy);
    }
    // Withdrawal transactions are sent without confirmation, and only for the collected indices.
    KvRowAction action = OrderAction(ID_ORDER_MOVE_TO_POB, false);
    // Called for each sent order with whether the host withdrew it. A copy is inserted only for a
    // withdrawn order, so an order can never be both on the host and in the private book.
    action.sent = [&copies](unsigned index, bool withdrawn) {
        // An order the host kept stays there only.
        if (withdrawn)
            LocalOrderTable().Insert(copies.at(index));
    };
    // The send is given the collected indices, not the current selection.
    KvSendForRows(indices, action, *this);
}

int COrdersView::FindHostIndexOfNumber(std::uint32_t number) const
{
    // Go To finds the order number through OrderTable().FindRow.
    return OrderTable().FindRow(number);
}
