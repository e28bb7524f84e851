/*
 * Keeps the table that maps each list window's table id to factories for its document, its view
 * and, for one table, its frame. The first call to KvDocTemplateTable also runs a one-time setup
 * of the resources, dialogs and active-row source those windows use. That setup gives
 * KvSetListWindowIds a check backed by the same rows. KvAddDocTemplate takes rows from that table,
 * finds the row for one id and hands a CKvDocTemplate built from its factories to the app. An id
 * with no row shows the low-resources message and yields null.
 */
#include "kv32/app/doc_templates.h"

#include <vector>

#include "fw/core/msgbox.h"
#include "fw/ui/app.h"
#include "kvcore/app/message_box.h"
#include "kvcore/res/app_ids.h"
#include "kv32/ui/dialogs/market/market_commands.h"
#include "kv32/ui/dialogs/deals/nd_amend_dlg.h"
#include "kv32/ui/dialogs/orders/order_info_dlg.h"
#include "kv32/ui/dialogs/supervision/acc_info_dlg.h"
#include "kv32/ui/dialogs/supervision/tr_acc_list_dlg.h"
#include "kv32/logic/lists/indices_list.h"
#include "kv32/logic/lists/cash_positions_list.h"
#include "kv32/logic/lists/last_trades_list.h"
#include "kv32/logic/lists/control_events_list.h"
#include "kv32/logic/lists/firms_list.h"
#include "kv32/logic/lists/alert_defs_list.h"
#include "kv32/logic/lists/audits_list.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/lists/logs_list.h"
#include "kv32/logic/lists/messages_list.h"
#include "kv32/logic/lists/neg_deals_list.h"
#include "kv32/logic/lists/news_list.h"
#include "kv32/logic/lists/ord_count_list.h"
#include "kv32/logic/lists/orders_list.h"
#include "kv32/logic/lists/position_lists.h"
#include "kv32/logic/lists/private_orders_list.h"
#include "kv32/logic/lists/schedule_list.h"
#include "kv32/logic/lists/boards_list.h"
#include "kv32/logic/lists/market_orders_list.h"
#include "kv32/logic/lists/order_book_list.h"
#include "kv32/logic/lists/sec_boards_list.h"
#include "kv32/logic/lists/securities_list.h"
#include "kv32/logic/lists/summary_list.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/lists/ticker_list.h"
#include "kv32/logic/lists/trades_list.h"
#include "kv32/logic/lists/users_list.h"
#include "kv32/logic/res/cash_positions_strings.h"
#include "kv32/logic/res/audit_window_strings.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/log_window_strings.h"
#include "kv32/logic/res/ord_count_window_strings.h"
#include "kv32/logic/res/schedule_strings.h"
#include "kv32/logic/res/ticker_strings.h"
#include "kv32/ui/windows/indices_view.h"
#include "kv32/ui/windows/cash_positions_view.h"
#include "kv32/ui/windows/last_trades_view.h"
#include "kv32/logic/res/party_window_strings.h"
#include "kv32/ui/windows/control_events_view.h"
#include "kv32/ui/windows/firms_view.h"
#include "kv32/logic/res/msg_news_window_strings.h"
#include "kv32/ui/windows/alert_defs_view.h"
#include "kv32/ui/windows/audits_view.h"
#include "kv32/ui/windows/list_active_row.h"
#include "kv32/ui/windows/list_filter_dialogs.h"
#include "kv32/ui/windows/logs_view.h"
#include "kv32/ui/windows/ord_count_view.h"
#include "kv32/ui/windows/messages_view.h"
#include "kv32/ui/windows/neg_deals_view.h"
#include "kv32/ui/windows/news_view.h"
#include "kv32/ui/windows/orders_view.h"
#include "kv32/ui/windows/position_views.h"
#include "kv32/ui/windows/private_orders_view.h"
#include "kv32/ui/windows/schedule_view.h"
#include "kv32/ui/windows/boards_view.h"
#include "kv32/ui/windows/child_bar_frame.h"
#include "kv32/ui/windows/market_orders_view.h"
#include "kv32/ui/windows/order_book_view.h"
#include "kv32/ui/windows/sec_boards_view.h"
#include "kv32/ui/windows/securities_view.h"
#include "kv32/ui/windows/summary_view.h"
#include "kv32/ui/windows/ticker_view.h"
#include "kv32/ui/windows/trades_view.h"
#include "kv32/ui/windows/users_view.h"

// The rows are not in id order, and every lookup scans them from the start. Order therefore only
// matters if an id were repeated: the first row with it would win both here and in the id check.
// Each of the 34 ids appears once. Only row 11 supplies a third factory, which wraps the view in a
// CTChildBarFrame; the other rows give two factories.
std::span<const CKvTemplateRow> KvDocTemplateTable()
{
    // One row per list window, by table id.
    static const std::vector<CKvTemplateRow> rows = {
        { 2, [] { return std::make_unique<CBoardsDoc>(); }, [] { return std::make_unique<CStateListView>(true); } },
        { 3, [] { return std::make_unique<CMarketsDoc>(); }, [] { return std::make_unique<CStateListView>(false); } },
        { 5, [] { return std::make_unique<CInstrsDoc>(); }, [] { return std::make_unique<CStateListView>(false); } },
        { 6, [] { return std::make_unique<CSecsDoc>(); }, [] { return std::make_unique<CSecsView>(); } },
        { 7, [] { return std::make_unique<CSumDoc>(); }, [] { return std::make_unique<CSumView>(); } },
        { 8, [] { return std::make_unique<COrdersDoc>(); }, [] { return std::make_unique<COrdersView>(); } },
        { 9, [] { return std::make_unique<CTradesDoc>(); }, [] { return std::make_unique<CTradesView>(); } },
        { 10, [] { return std::make_unique<CNDealsDoc>(); }, [] { return std::make_unique<CNDealsView>(); } },
        { 11, [] { return std::make_unique<COrdBkDoc>(); }, [] { return std::make_unique<COrdBkView>(); },
            [](std::unique_ptr<fw::View> view) { return std::make_unique<CTChildBarFrame>(std::move(view)); } },
        { 12, [] { return std::make_unique<CMktOrdDoc>(); }, [] { return std::make_unique<CMktOrdView>(); } },
        { 13, [] { return std::make_unique<CCurPosDoc>(); }, [] { return std::make_unique<CCurPosView>(); } },
        { 14, [] { return std::make_unique<CCurPosSecsDoc>(); }, [] { return std::make_unique<CCurPosSecsView>(); } },
        { 15, [] { return std::make_unique<CTrAccDoc>(); }, [] { return std::make_unique<CTrAccView>(); } },
        { 18, [] { return std::make_unique<CMsgsDoc>(); }, [] { return std::make_unique<CMsgsView>(); } },
        { 19, [] { return std::make_unique<CNewsDoc>(); }, [] { return std::make_unique<CNewsView>(); } },
        { 33, [] { return std::make_unique<CAuditsDoc>(); }, [] { return std::make_unique<CAuditsView>(); } },
        { 34, [] { return std::make_unique<CAuditTypesDoc>(); }, [] { return std::make_unique<CAuditTypesView>(); } },
        { 22, [] { return std::make_unique<CLogsDoc>(); }, [] { return std::make_unique<CLogsView>(); } },
        { 40, [] { return std::make_unique<COrdCountDoc>(); }, [] { return std::make_unique<COrdCountView>(); } },
        { 41, [] { return std::make_unique<COAlertsDoc>(); }, [] { return std::make_unique<COAlertsView>(); } },
        { 25, [] { return std::make_unique<CFAlertsDoc>(); }, [] { return std::make_unique<CFAlertsView>(); } },
        { 26, [] { return std::make_unique<CSAlertsDoc>(); }, [] { return std::make_unique<CSAlertsView>(); } },
        { 27, [] { return std::make_unique<CTAlertsDoc>(); }, [] { return std::make_unique<CTAlertsView>(); } },
        { 39, [] { return std::make_unique<CTrdAccSummDoc>(); }, [] { return std::make_unique<CTrdAccSummView>(); } },
        { 20, [] { return std::make_unique<CTimesDoc>(); }, [] { return std::make_unique<CTimesView>(); } },
        { 21, [] { return std::make_unique<CSecBrdsDoc>(); }, [] { return std::make_unique<CSecBrdsView>(); } },
        { 23, [] { return std::make_unique<CIndicesDoc>(); }, [] { return std::make_unique<CIndicesView>(); } },
        { 30, [] { return std::make_unique<CLastNDoc>(); }, [] { return std::make_unique<CLastNView>(); } },
        { 38, [] { return std::make_unique<CTickerDoc>(); }, [] { return std::make_unique<CTickerView>(); } },
        { 32, [] { return std::make_unique<CPrivateOrderDoc>(); },
            [] { return std::make_unique<CPrivateOrderView>(); } },
        { 16, [] { return std::make_unique<CTradersDoc>(); }, [] { return std::make_unique<CTradersView>(); } },
        { 17, [] { return std::make_unique<CFirmsDoc>(); }, [] { return std::make_unique<CFirmsView>(); } },
        { 28, [] { return std::make_unique<CSupervisorOperationsDoc>(); },
            [] { return std::make_unique<CSupervisorOperationsView>(); } },
        { 29, [] { return std::make_unique<CRepliesDoc>(); }, [] { return std::make_unique<CTView>(); } },
    };
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe. Later calls skip the whole block. Because `rows` is declared
    // above it, the table already exists when the block runs and refers to it.
    static const bool registered = [] {
        // The session makes each table's popup from its menu: they exist before any session.
        Kv32RegisterListWindowResources();
        Kv32RegisterScheduleResources();
        Kv32RegisterPartyWindowResources();
        Kv32RegisterMarketWindowResources();
        Kv32RegisterTickerResources();
        Kv32RegisterCashPositionResources();
        Kv32RegisterMsgNewsWindowResources();
        Kv32RegisterAuditWindowResources();
        Kv32RegisterLogWindowResources();
        Kv32RegisterOrdCountWindowResources();
        // The order and deal forms read the list window in front.
        KvSetActiveRow(&KvFrontListRow());
        KvInstallOrderInfoDialog();
        KvInstallDealAnswerDialogs();
        KvInstallMarketDialogs();
        KvInstallAccountInfoDialog();
        KvInstallTrAccListDialog();
        KvInstallCashPositionsOpeners();
        KvInstallListFilterDialogs();
        KvInstallMessagesFilterDialog();
        KvInstallNewsFilterDialog();
        KvInstallAuditsFilterDialog();
        KvInstallLogsFilterDialog();
        KvInstallOrdCountFilterDialog();
        // The check refers to the static `rows` directly instead of capturing a copy, so it stays
        // valid for the life of the program and always agrees with this table. For example, 22
        // gives true and 4 gives false, since no row has id 4.
        KvSetListWindowIds([](std::uint32_t id) {
            for (const CKvTemplateRow& row : rows)
                if (row.id == id)
                    return true;
            return false;
        });
        // The value itself is never used; the initialiser exists only so the setup above runs
        // exactly once.
        return true;
    }();
    (void)registered;
    // The span views the static vector, so it stays valid after this function returns and on every
    // later call.
    return rows;
}

CKvDocTemplate::~CKvDocTemplate() = default;

// Callers normally obtain `rows` from KvDocTemplateTable, so the one-time setup has already run
// before any template is made. The scan stops at the first row whose id matches.
CTDocTemplate* KvAddDocTemplate(fw::App& app, std::span<const CKvTemplateRow> rows, std::uint32_t id)
{
    for (const CKvTemplateRow& row : rows) {
        if (row.id != id)
            continue;
        // The row's three factories go into a new template for this id. An empty frame factory is
        // passed through just like the others.
        auto tmpl = std::make_unique<CKvDocTemplate>(id, row.makeDocument, row.makeView, row.makeFrame);
        // The app takes the template by move and returns a reference to the stored one; the
        // pointer returned here points at that stored template.
        return static_cast<CTDocTemplate*>(&app.addDocTemplate(std::move(tmpl)));
    }
    // Reached only when no row has the id, for example 4. The stop-icon message is shown and the
    // caller gets null, which it must check before use.
    KvMessageBoxId(IDS_LOW_RESOURCES, fw::MB_ICONSTOP);
    return nullptr;
}
