/*
 * Gathers every string table of the program into one list of name and entries pairs. ProgramTables
 * first calls the registration functions of the windows that otherwise register their resources
 * only when first used, then copies each set in fw::resourceSets() under its module name, and last
 * appends the tables that modules expose through accessor functions. The list holds the registered
 * sets first and the exposed tables after them.
 */
#include "support/program_strings.h"

#include "fw/core/resources.h"
#include "kv32/logic/res/alert_dialog_ids.h"
#include "kv32/logic/res/alert_window_strings.h"
#include "kv32/logic/res/auction_ids.h"
#include "kv32/logic/res/audit_window_strings.h"
#include "kv32/logic/res/cash_positions_strings.h"
#include "kv32/logic/res/criteria_strings.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/filter_dialog_ids.h"
#include "kv32/logic/res/indices_strings.h"
#include "kv32/logic/res/last_trades_strings.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/log_window_strings.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/logic/res/msg_news_window_strings.h"
#include "kv32/logic/res/news_strings.h"
#include "kv32/logic/res/ord_count_window_strings.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/logic/res/order_list_strings.h"
#include "kv32/logic/res/party_window_strings.h"
#include "kv32/logic/res/schedule_strings.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/res/strings.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/logic/res/supervision_b_ids.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/res/ticker_strings.h"
#include "kv32/logic/res/toolbar_strings.h"
#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/tables/alert_strings.h"

namespace kv32test {

namespace {

// The tables reached through accessor functions rather than the resource sets, each under its
// accessor's name; the list is built anew on every call.
std::vector<NamedTable> ExposedTables()
{
    return {
        { "Kv32AlertStrings", Kv32AlertStrings() },
        { "Kv32AlertWindowStrings", Kv32AlertWindowStrings() },
        { "Kv32IndicesStrings", Kv32IndicesStrings() },
        { "Kv32LogWindowStrings", Kv32LogWindowStrings() },
        { "Kv32AccountDialogStrings", Kv32AccountDialogStrings() },
        { "Kv32AlertDialogStrings", Kv32AlertDialogStrings() },
        { "Kv32AuctionDialogStrings", Kv32AuctionDialogStrings() },
        { "Kv32CriteriaStrings", Kv32CriteriaStrings() },
        { "Kv32DealDialogStrings", Kv32DealDialogStrings() },
        { "Kv32FilterDialogStrings", Kv32FilterDialogStrings() },
        { "Kv32LastTradesStrings", Kv32LastTradesStrings() },
        { "Kv32ListWindowStrings", Kv32ListWindowStrings() },
        { "Kv32MarketDialogStrings", Kv32MarketDialogStrings() },
        { "Kv32MarketWindowStrings", Kv32MarketWindowStrings() },
        { "Kv32MessageDialogStrings", Kv32MessageDialogStrings() },
        { "Kv32NewsStrings", Kv32NewsStrings() },
        { "Kv32OrderDialogStrings", Kv32OrderDialogStrings() },
        { "Kv32OrderEntryStrings", Kv32OrderEntryStrings() },
        { "Kv32OrderListStrings", Kv32OrderListStrings() },
        { "Kv32PartyWindowStrings", Kv32PartyWindowStrings() },
        { "Kv32ShellDialogStrings", Kv32ShellDialogStrings() },
        { "Kv32ShellStrings", Kv32ShellStrings() },
        { "Kv32Strings", Kv32Strings() },
        { "Kv32SupervisionAStrings", Kv32SupervisionAStrings() },
        { "Kv32TableStrings", Kv32TableStrings() },
        { "Kv32TradingStrings", Kv32TradingStrings() },
    };
}

} // namespace

std::vector<NamedTable> ProgramTables()
{
    // These calls must come before the loop over fw::resourceSets(), or the list would lack the
    // tables of these windows.
    Kv32RegisterAuditWindowResources();
    Kv32RegisterCashPositionResources();
    Kv32RegisterMsgNewsWindowResources();
    Kv32RegisterOrdCountWindowResources();
    Kv32RegisterScheduleResources();
    Kv32RegisterTickerResources();
    Kv32RegisterToolbarStrings();
    std::vector<NamedTable> tables;
    // Each registered set is named by its module field.
    for (const fw::ResourceSet& set : fw::resourceSets())
        tables.push_back({ set.module, set.strings });
    // The exposed tables go after the registered sets.
    for (const NamedTable& table : ExposedTables())
        tables.push_back(table);
    return tables;
}

} // namespace kv32test
