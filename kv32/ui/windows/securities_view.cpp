/*
 * Drives the securities window. The constructor binds trading, book, related-window, alert,
 * order-method and suspension commands to enable rules, and the handlers turn the current row into
 * a security table index through CurrentSecurityRow. KvOpenSecurityBook opens a book window and
 * sets its security code. KvOpenRelatedWindow opens an orders, trades, negotiated deals or last
 * trades window and presets its criteria to the given securities. Suspension uses a dialog when
 * exactly one row is selected and one transaction per row otherwise.
 */
#include "kv32/ui/windows/securities_view.h"

#include "fw/core/msgbox.h"
#include "kv32/ui/dialogs/alerts/alert_openers.h"
#include "kv32/ui/dialogs/orders/order_method_dlg.h"
#include "kv32/ui/dialogs/supervision/board_summary_dlg.h"
#include "kv32/ui/dialogs/supervision/suspend_dlg.h"
#include "kv32/logic/forms/supervision/suspend_form.h"
#include "kv32/logic/filters/orders_filter.h"
#include "kv32/logic/filters/trading_filters.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/lists/securities_list.h"
#include "kv32/logic/lists/security_request_doc.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/tables/alert_tables.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/logon.h"
#include "kvcore/frame/app_core.h"

namespace {

const SecurityRec* AsSecurity(const std::uint8_t* record)
{
    // Grid records are read as SecurityRec; a null record stays null for the permission test.
    return reinterpret_cast<const SecurityRec*>(record);
}

CListView::StateTest Allows(unsigned id)
{
    // Builds an enable test that asks SecurityCommandAllowed whether command id applies to the
    // current security record.
    return [id](const std::uint8_t* current) { return SecurityCommandAllowed(id, AsSecurity(current)); };
}

// Presets the related window's criteria with the securities, when it is a
// window over Rec with criteria Filter.
template <class Filter, class Rec> void Preset(CTDoc* doc, const std::vector<int>& securities)
{
    // Nothing is preset when the window's document is not a table list, when its filter is not the
    // expected criteria type, or when the security list is empty; otherwise the criteria receive
    // the securities and the document is updated.
    auto* list = dynamic_cast<CTableIndexDoc*>(doc);
    auto* criteria = list == nullptr ? nullptr : dynamic_cast<CCriteriaOf<Filter, Rec>*>(&list->Filter());
    if (criteria == nullptr || securities.empty())
        return;
    KvPresetSecurities(criteria->Get(), securities);
    list->UpdateDocument(0, nullptr);
}

} // namespace

CTDoc* KvOpenSecurityBook(std::uint32_t tableId, const std::string& securityKey)
{
    // An empty key opens nothing and returns null.
    if (securityKey.empty())
        return nullptr;
    CTDoc* doc = CListView::OpenListWindow(tableId);
    // Only a security request document takes the code; any other document is returned without one.
    if (auto* book = dynamic_cast<CSecurityRequestDoc*>(doc))
        book->SetSecurityCode(securityKey);
    return doc;
}

CSecsView::CSecsView(QWidget* parent)
    : CListView(parent)
{
    Kv32RegisterMarketWindowResources();
    const auto windowExists = [](std::uint32_t table) {
        return [table](const std::uint8_t*) { return KvHasListWindow(table); };
    };
    // Trading commands go to the main frame's handlers, and each is enabled by the current
    // security's permission for that command.
    for (unsigned id : { ID_MW_BUY, ID_MW_SELL, ID_MW_DEAL, ID_MW_MARKET_MAKER })
        MapForwardedCommand(id, KvCommandRule::NeedCurrentRow, Allows(id));
    // The auction dialogs are the main frame's; they start from this window's row.
    for (unsigned id : { ID_MW_PRIMARY_AUCTION, ID_MW_BUYBACK_AUCTION })
        MapForwardedCommand(id, KvCommandRule::NeedCurrentRow, nullptr);
    MapDialogCommand(ID_MW_TICK, KvCommandRule::NeedCurrentRow, nullptr, nullptr);
    MapCommand(ID_MW_SUMMARY_BY_BOARD, KvCommandRule::NeedCurrentRow, nullptr, [] { KvOpenBoardSummary(); });
    // 11 and 12 are the order book and market by order table ids that OnOrderBook and
    // OnMarketByOrder pass to OpenBook.
    MapCommand(ID_MW_ORDER_BOOK, KvCommandRule::NeedCurrentRow, windowExists(11), [this] { OnOrderBook(); });
    MapCommand(ID_MW_MARKET_BY_ORDER, KvCommandRule::NeedCurrentRow, windowExists(12), [this] { OnMarketByOrder(); });
    MapCommand(ID_MW_ALL_BOARDS, KvCommandRule::NeedCurrentRow, nullptr, [this] { OnAllBoards(); });
    // The related windows take the selected securities: 8 orders, 9 trades, 30 last trades, 10
    // negotiated deals.
    for (auto [id, table] : { std::pair { ID_MW_ORDERS, 8u }, std::pair { ID_MW_TRADES, 9u },
             std::pair { ID_MW_LAST_N_TRADES, 30u }, std::pair { ID_MW_NEG_DEALS, 10u } })
        MapCommand(id, KvCommandRule::NeedCurrentRow, windowExists(table), [this, table = table] { OnRelated(table); });
    MapCommand(ID_MW_SECURITY_METHODS, KvCommandRule::NeedCurrentRow, nullptr, [this] { OnOrderMethods(); });
    // The security alert dialog tests the changed conditions again on OK.
    MapDialogCommand(ID_MW_ALERTS, KvCommandRule::NeedCurrentRow, nullptr, [this] { return CurrentSecurityRow(); });
    // The alerts list uses the Permitted rule and is enabled only when its list window exists.
    MapCommand(ID_MW_ALERTS_VIEW, KvCommandRule::Permitted, windowExists(CSecAlertTable::kWindowId),
        [] { OpenListWindow(CSecAlertTable::kWindowId); });
    // One security goes through the suspension dialog, several through one request each.
    // Several securities are asked about; one goes to its dialog.
    for (auto [id, suspend] : { std::pair { ID_MW_SUSPEND_SECURITY, true }, std::pair { ID_MW_UNSUSPEND_SECURITY, false } }) {
        MapCommand(id, KvCommandRule::NeedCurrentRow, Allows(id), [this, suspend = suspend] { OnSuspend(suspend); });
        MarkAsking(id);
    }
    // Issuer suspension always acts on the current row's issuer, not on the selection.
    for (auto [id, suspend] : { std::pair { ID_MW_SUSPEND_ISSUER, true }, std::pair { ID_MW_UNSUSPEND_ISSUER, false } })
        MapCommand(id, KvCommandRule::NeedCurrentRow, Allows(id), [this, suspend = suspend] { OnIssuer(suspend); });
}

CSecsView::~CSecsView() = default;

CSecsDoc* CSecsView::GetSecsDoc() const
{
    return dynamic_cast<CSecsDoc*>(GetDocument());
}

int CSecsView::CurrentSecurityRow() const
{
    const CSecsDoc* doc = GetSecsDoc();
    // Maps the current grid row to a security table index; the result is -1 without a document or
    // when the mapping fails.
    return doc == nullptr ? -1 : doc->HostIndexOfRow(doc->GetCurrentIndex());
}

void CSecsView::OpenBook(std::uint32_t tableId)
{
    const int row = CurrentSecurityRow();
    if (row >= 0)
        KvOpenSecurityBook(tableId, SecurityKey(*SecurityTable().GetRec(row)));
}

void CSecsView::OnAllBoards()
{
    const int row = CurrentSecurityRow();
    if (row < 0)
        return;
    // The current security's rows on every board replace the rows of a securities window opened
    // for CSecsDoc::kTableId.
    std::vector<int> rows = SecurityOnAllBoards(*SecurityTable().GetRec(row));
    if (auto* doc = dynamic_cast<CSecsDoc*>(OpenListWindow(CSecsDoc::kTableId)))
        doc->SetRows(std::move(rows));
}

void CSecsView::OnRelated(std::uint32_t tableId)
{
    const CSecsDoc* doc = GetSecsDoc();
    if (doc == nullptr)
        return;
    std::vector<int> securities;
    for (unsigned row : KvSortedSelection(SelectedRows())) {
        // Selected rows are visited in sorted order; rows that do not map to a security are
        // skipped.
        const int index = doc->HostIndexOfRow(static_cast<int>(row));
        if (index >= 0)
            securities.push_back(index);
    }
    KvOpenRelatedWindow(tableId, securities);
}

void KvOpenRelatedWindow(std::uint32_t tableId, const std::vector<int>& securities)
{
    CTDoc* related = CListView::OpenListWindow(tableId);
    // Table ids other than 8, 9, 10 and 30 open their window with no preset.
    switch (tableId) {
    case 8: Preset<COrdersFilter, COrderRec>(related, securities); break;
    case 9: Preset<CTradesFilter, CTradeRec>(related, securities); break;
    case 10: Preset<CNDealsFilter, CNegDealRec>(related, securities); break;
    case 30: Preset<CLastNFilter, LastTradeRec>(related, securities); break;
    default: break;
    }
}

void CSecsView::OnOrderMethods()
{
    const int row = CurrentSecurityRow();
    if (row < 0)
        return;
    CSecOrMetDlg dlg(row);
    dlg.doModal();
}

void CSecsView::OnSuspend(bool suspend)
{
    const std::vector<unsigned> rows = KvSortedSelection(SelectedRows());
    // With exactly one selected row, the dialog gets the current row's short name and key, not
    // necessarily the selected row's. Zero or several rows go through SendForSelection, which
    // builds one transaction per selected row.
    if (rows.size() == 1) {
        const int row = CurrentSecurityRow();
        if (row >= 0) {
            const SecurityRec& s = *SecurityTable().GetRec(row);
            KvRunSuspend(suspend ? kSuspendSecurity : kUnsuspendSecurity, s.szShortName, SecurityKey(s));
        }
        return;
    }
    const CSecsDoc* doc = GetSecsDoc();
    if (doc == nullptr)
        return;
    KvRowAction action;
    // Each selected index becomes a suspend or unsuspend transaction read from the security table
    // at that index.
    action.build = [suspend](unsigned index) -> std::optional<KvRowTransaction> {
        return SecuritySuspendTransaction(suspend, *SecurityTable().GetRec(static_cast<int>(index)));
    };
    SendForSelection(action);
}

void CSecsView::OnIssuer(bool suspend)
{
    const int row = CurrentSecurityRow();
    if (row < 0)
        return;
    // The dialog names the issuer when the participant table knows it.
    const int issuer = SecurityIssuerRow(*SecurityTable().GetRec(row));
    // A negative issuer row or a missing participant record leaves both the name and the code
    // empty.
    const ParticipantRec* p = issuer < 0 ? nullptr : ParticipantTable().GetRec(issuer);
    KvRunSuspend(suspend ? kSuspendIssuer : kUnsuspendIssuer, p == nullptr ? std::string() : p->szName,
        p == nullptr ? std::string() : p->szCode);
}

bool CSecsView::HasFilterDialog() const
{
    // The filter dialog is offered only when the view's document is a securities document.
    return GetSecsDoc() != nullptr;
}

void CSecsView::OnFilter()
{
    CSecsDoc* doc = GetSecsDoc();
    if (doc == nullptr)
        return;
    // The document's current rows seed the selection dialog; on OK the edited list replaces them
    // under a wait cursor, and any other result leaves the rows unchanged.
    std::vector<std::uint32_t> indices(doc->m_aRows.begin(), doc->m_aRows.end());
    if (KvRunAlertSelectDialog(indices) != fw::IDOK)
        return;
    KvWaitCursor wait;
    doc->SetRows(std::vector<int>(indices.begin(), indices.end()));
}

int CSecsView::FindRowOfText(const std::string& text) const
{
    const CSecsDoc* doc = GetSecsDoc();
    return doc == nullptr ? -1 : doc->FindRowOfShortName(text);
}

void CSecsView::onCellDoubleClicked(int row, int col)
{
    // Row 0 only gets the base handling; any higher row first opens the current security's order
    // book.
    if (row > 0)
        OnOrderBook();
    CListView::onCellDoubleClicked(row, col);
}
