/*
 * Binds the main frame's view-opening commands. Each of the three cash position commands opens the
 * cash positions window with its own criteria kind. The users command opens the traders table and
 * limits it to the user's own firm when the rights lack the all-users bit. The unmatched orders
 * command resets the orders criteria and hides the matched orders. Each of these commands is
 * enabled only when ps is set and CanAccess allows its id.
 */
#include "kv32/ui/windows/view_openers.h"

#include "fw/core/command.h"
#include "kv32/logic/filters/orders_filter.h"
#include "kv32/logic/filters/party_filters.h"
#include "kv32/logic/host/permissions.h"
#include "kv32/logic/lists/list_criteria.h"
#include "kv32/logic/lists/table_index_doc.h"
#include "kv32/logic/lists/users_list.h"
#include "kv32/logic/tables/order_table.h"
#include "kv32/logic/tables/trader_table.h"
#include "kv32/ui/windows/cash_positions_view.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/session_core.h"
#include "kvcore/frame/app_core.h"

namespace {

// Pairs each cash command with the CCurPosFilter kind it opens with.
constexpr struct {
    unsigned id;
    int kind;
} kCashOpeners[] = {
    { ID_VIEW_CASH_FIRM, CCurPosFilter::kFirms },
    { ID_VIEW_CASH_ACCOUNT, CCurPosFilter::kTradingAccounts },
    { ID_VIEW_CASH_USER, CCurPosFilter::kUsers },
};

void OpenUsers()
{
    CKvAppCore* app = CKvAppCore::Instance();
    if (app == nullptr)
        return;
    // Nothing is filtered when the app or a traders document is missing.
    auto* doc = dynamic_cast<CTradersDoc*>(app->OpenTable(CTradersDoc::kTableId, true, true, nullptr));
    if (doc == nullptr)
        return;
    constexpr int kUsersMessageType = 18, kAllUsers = 0x8;
    // A supervisor who may not see every user starts on his own firm's.
    if ((KvRightsValue(kUsersMessageType) & kAllUsers) == 0) {
        // With criteria of another type the firm limit is skipped, but the filter is still applied
        // below.
        if (auto* criteria = dynamic_cast<CCriteriaOf<CTradersFilter, TraderRec>*>(&doc->Filter())) {
            criteria->Get().m_bNoFiltering = 0;
            criteria->Get().m_strText = OwnFirmCode();
        }
    }
    // Both run on every path that has a document, so the window refreshes whether or not the
    // criteria changed.
    doc->ApplyFilter(true);
    doc->UpdateDocument(0, nullptr);
}

// Every order that has not traded: the criteria start from their defaults
// (which may already hide withdrawn and expired orders) and drop the matched.
void OpenUnmatchedOrders()
{
    CKvAppCore* app = CKvAppCore::Instance();
    if (app == nullptr)
        return;
    auto* doc = dynamic_cast<CTableIndexDoc*>(app->OpenTable(COrderTable::kTableId, true, true, nullptr));
    auto* criteria
        = doc == nullptr ? nullptr : dynamic_cast<CCriteriaOf<COrdersFilter, COrderRec>*>(&doc->Filter());
    // Returns when there is no app, no document or no orders criteria; the criteria are then left
    // untouched.
    if (criteria == nullptr)
        return;
    criteria->Reset();
    COrdersFilter& filter = criteria->Get();
    filter.m_bNoFiltering = 0;
    filter.m_bShowMatched = 0;
    doc->UpdateDocument(0, nullptr);
}

} // namespace

void KvBindViewOpeners(fw::CommandMap& map)
{
    for (const auto& opener : kCashOpeners) {
        // The kind is captured by value; each run builds a new criteria with only m_nKind set.
        map.onCommand(opener.id, [kind = opener.kind] {
            CCurPosFilter criteria;
            criteria.m_nKind = kind;
            KvOpenCashPositions(criteria);
        });
    }
    map.onCommand(ID_VIEW_USERS, [] { OpenUsers(); });
    map.onCommand(ID_VIEW_UNMATCHED_ORDERS, [] { OpenUnmatchedOrders(); });
    for (unsigned id : { ID_VIEW_CASH_FIRM, ID_VIEW_CASH_ACCOUNT, ID_VIEW_CASH_USER, ID_VIEW_USERS,
             ID_VIEW_UNMATCHED_ORDERS })
        map.onUpdate(id, [id](fw::CmdUI& ui) { ui.enable(ps != nullptr && CanAccess(id, 0)); });
}
