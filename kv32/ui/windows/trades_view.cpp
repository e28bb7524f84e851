/*
 * Binds the trades window's commands. Five cancellation commands need a current row and are
 * enabled per trade by TradeCommandAllowed; through OnTradeCancel each sends one cancel
 * transaction per selected trade. Two summary dialog commands also need a current row. Go To looks
 * a trade up by its number.
 */
#include "kv32/ui/windows/trades_view.h"

#include <cstdio>

#include "kv32/logic/lists/trades_list.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/tables/all_tables.h"

namespace {

const CTradeRec* AsTrade(const std::uint8_t* record)
{
    // A null record stays null, which the transaction builder checks.
    return reinterpret_cast<const CTradeRec*>(record);
}

} // namespace

CTradesView::CTradesView(QWidget* parent)
    : CListView(parent)
{
    for (unsigned id : { ID_TRADE_REQUEST_CANCEL, ID_TRADE_CONFIRM_CANCEL, ID_TRADE_APPROVE_CANCEL,
             ID_TRADE_REJECT_CANCEL, ID_TRADE_OPERATOR_CANCEL }) {
        MapCommand(
            id, KvCommandRule::NeedCurrentRow,
            [id](const std::uint8_t* current) { return TradeCommandAllowed(id, AsTrade(current)); },
            [this, id] { OnTradeCancel(id); });
        MarkAsking(id);
    }
    for (unsigned id : { ID_SUMMARY_ORDER, ID_SUMMARY_TRADING_ACCOUNT })
        MapDialogCommand(id, KvCommandRule::NeedCurrentRow, nullptr, nullptr);
}

CTradesView::~CTradesView() = default;

void CTradesView::OnTradeCancel(unsigned commandId)
{
    const CTableIndexDoc* doc = GetListDoc();
    if (doc == nullptr)
        return;
    KvRowAction action;
    // SendForSelection calls this for each selected index. A row with no host record yields
    // nullopt instead of a transaction.
    action.build = [doc, commandId](unsigned index) -> std::optional<KvRowTransaction> {
        const CTradeRec* trade = AsTrade(doc->HostRecord(static_cast<int>(index)));
        if (trade == nullptr)
            return std::nullopt;
        return TradeCancelTransaction(commandId, *trade);
    };
    SendForSelection(action);
}

int CTradesView::FindHostIndexOfNumber(std::uint32_t number) const
{
    char text[16];
    // Looked up as twelve-digit zero-padded text, so 4521 becomes 000000004521. Sixteen bytes hold
    // that, or any 32-bit value, plus the terminator.
    std::snprintf(text, sizeof text, "%012lu", static_cast<unsigned long>(number));
    return TradeTable().FindRowByNumber(text);
}
