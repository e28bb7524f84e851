/*
 * Binds the users window's commands and lets other list windows be narrowed to the selected users.
 * The per-user transactions are enabled per row by UserCommandAllowed and sent for each selected
 * user. The supervisor dialogs read the current row's code or role, or its row in the trader
 * table. The orders, trades and deals commands collect the codes of the selected users and open
 * their window. KvListOnlyUsers then tries three criteria types in turn until one matches that
 * window's document.
 */
#include "kv32/ui/windows/users_view.h"

#include "fw/core/msgbox.h"
#include "kv32/ui/dialogs/supervision/supervisor_dlgs.h"
#include "kv32/logic/filters/orders_filter.h"
#include "kv32/logic/filters/trading_filters.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/lists/users_list.h"
#include "kv32/logic/res/party_window_strings.h"
#include "kv32/logic/tables/neg_deal_table.h"
#include "kv32/logic/tables/order_record.h"
#include "kv32/logic/tables/trade_table.h"
#include "kvcore/frame/app_core.h"

namespace {

const TraderRec* AsUser(const std::uint8_t* record)
{
    return reinterpret_cast<const TraderRec*>(record);
}

template <class Filter, class Rec> bool ListOnly(CListCriteria& criteria, const std::vector<std::string>& users)
{
    // This succeeds only when the criteria are exactly this filter and record pairing.
    auto* own = dynamic_cast<CCriteriaOf<Filter, Rec>*>(&criteria);
    if (own == nullptr)
        return false;
    Filter& f = own->Get();
    // Reset comes first, so the users are appended to a freshly reset filter and the earlier
    // criteria do not carry over.
    f.Reset();
    // Both switches off, or the user list would not apply.
    f.m_bNoFiltering = 0;
    f.m_bAllUsers = 0;
    f.m_aUsers.insert(f.m_aUsers.end(), users.begin(), users.end());
    return true;
}

} // namespace

bool KvListOnlyUsers(CTableIndexDoc& doc, const std::vector<std::string>& users)
{
    // With no users nothing is touched, and OnOpenForUsers then leaves the opened window as it
    // was, without an update.
    if (users.empty())
        return false;
    CListCriteria& c = doc.Filter();
    // The checks stop at the first match: only one criteria type is ever set, and the rest are not
    // tried.
    return ListOnly<COrdersFilter, COrderRec>(c, users) || ListOnly<CTradesFilter, CTradeRec>(c, users)
        || ListOnly<CNDealsFilter, CNegDealRec>(c, users);
}

CTradersView::CTradersView(QWidget* parent)
    : CListView(parent)
{
    Kv32RegisterPartyWindowResources();
    // allows(id) builds an enable test for each command that reads the current row as a trader
    // record.
    const auto allows = [](unsigned id) {
        return [id](const std::uint8_t* current) { return UserCommandAllowed(id, AsUser(current)); };
    };
    for (unsigned id : { ID_USER_LOGOFF, ID_USER_SUSPEND, ID_USER_UNSUSPEND, ID_USER_APPROVE_ON, ID_USER_APPROVE_OFF }) {
        MapCommand(id, KvCommandRule::NeedCurrentRow, allows(id), [this, id = id] { OnUserTransaction(id); });
        MarkAsking(id);
    }

    // The supervisor's dialogs take the current user.
    MapCommand(ID_USER_PASSWORD, KvCommandRule::NeedCurrentRow, nullptr, [this] {
        CUserPassDlg dlg(CurrentCode(), this);
        dlg.doModal();
    });
    MapCommand(ID_USER_NET_ADDRESS, KvCommandRule::NeedCurrentRow, nullptr, [this] {
        CNetAddressDlg dlg(CurrentCode(), this);
        dlg.doModal();
    });
    MapCommand(ID_USER_LOGON_VERIFY, KvCommandRule::NeedCurrentRow, nullptr, [this] {
        CLogonVerDlg dlg(CLogonVerDlg::kTradersTable, CurrentCode(), this);
        dlg.doModal();
    });
    MapCommand(ID_PERMISSION_ACCESS, KvCommandRule::NeedCurrentRow, nullptr, [this] {
        const CTableIndexDoc* doc = GetListDoc();
        // Returns without a dialog when there is no document or no record for the current row.
        const TraderRec* user = doc == nullptr ? nullptr : AsUser(doc->GetRowData(doc->GetCurrentIndex()));
        if (user == nullptr)
            return;
        CAccessDlg dlg(this, user->szRole);
        dlg.doModal();
    });
    MapCommand(ID_PERMISSION_ROLE, KvCommandRule::NeedCurrentRow, nullptr, [this] {
        const CTableIndexDoc* doc = GetListDoc();
        const TraderRec* user = doc == nullptr ? nullptr : AsUser(doc->GetRowData(doc->GetCurrentIndex()));
        if (user == nullptr)
            return;
        CDefaultRoleDlg dlg(user->szCode, user->szRole, this);
        dlg.doModal();
    });
    // The permission and alert dialogs take the user's row of the trader table.
    const auto hostRow = [this] {
        const CTableIndexDoc* doc = GetListDoc();
        // -1 stands for no document; otherwise this is the host index of the current row.
        return doc == nullptr ? -1 : doc->HostIndexOfRow(doc->GetCurrentIndex());
    };
    for (unsigned id : { ID_PERMISSION_SET, ID_PERMISSION_DELETE, ID_USER_ALERT_DEFS })
        MapDialogCommand(id, KvCommandRule::NeedCurrentRow, nullptr, hostRow);

    // Needs no current row. It is enabled only while KvHasListWindow(27) holds, and it opens that
    // table directly.
    MapCommand(ID_USER_ALERTS_VIEW, KvCommandRule::Permitted,
        [](const std::uint8_t*) { return KvHasListWindow(27); }, [this] { OpenTable(27); });
    // The cash positions window installs its opener, given the user's row
    // of the trader table (-1 without a current user).
    MapDialogCommand(ID_USER_CASH_POSITIONS, KvCommandRule::Always, nullptr, hostRow);
    // Each pair binds a command to its table id. These commands need no current row, so with
    // nothing selected the window still opens, only without the user filter.
    for (const auto& [id, table] : { std::pair { ID_USER_ORDERS, 8u }, std::pair { ID_USER_TRADES, 9u },
             std::pair { ID_USER_DEALS, 10u } })
        MapCommand(id, KvCommandRule::Always, nullptr, [this, table = table] { OnOpenForUsers(table); });
}

CTradersView::~CTradersView() = default;

std::string CTradersView::CurrentCode() const
{
    const CTableIndexDoc* doc = GetListDoc();
    const TraderRec* user = doc == nullptr ? nullptr : AsUser(doc->GetRowData(doc->GetCurrentIndex()));
    // Built from szCode, so the code ends at its first null byte.
    return user == nullptr ? std::string() : std::string(user->szCode);
}

void CTradersView::OnUserTransaction(unsigned commandId)
{
    const CTableIndexDoc* doc = GetListDoc();
    if (doc == nullptr)
        return;
    KvRowAction action;
    // Built per selected index, as in the trades view; a row with no host record yields nullopt.
    action.build = [doc, commandId](unsigned index) -> std::optional<KvRowTransaction> {
        const TraderRec* user = AsUser(doc->HostRecord(static_cast<int>(index)));
        if (user == nullptr)
            return std::nullopt;
        return UserTransaction(commandId, *user);
    };
    SendForSelection(action);
}

void CTradersView::OnOpenForUsers(std::uint32_t tableId)
{
    std::vector<std::string> users;
    if (const CTableIndexDoc* doc = GetListDoc())
        for (unsigned row : KvSortedSelection(SelectedRows()))
            if (const TraderRec* user = AsUser(doc->GetRowData(static_cast<int>(row))))
                users.emplace_back(user->szCode);
    CKvAppCore* app = CKvAppCore::Instance();
    // The users are collected first, but nothing opens without an app or when the table has no
    // list window.
    if (app == nullptr || !KvHasListWindow(tableId))
        return;
    auto* list = dynamic_cast<CTableIndexDoc*>(app->OpenTable(tableId, true, true, nullptr));
    // The window is updated only when the user filter was applied; criteria of any other kind
    // leave the window unfiltered.
    if (list != nullptr && KvListOnlyUsers(*list, users))
        list->UpdateDocument(0, nullptr);
}
