/*
 * Registers the dialog templates of every group in one call, one group after another, rather than
 * waiting for each group's first use.
 */
#include "kv32/logic/res/dialog_templates.h"

#include "kv32/logic/res/alert_dialog_ids.h"
#include "kv32/logic/res/auction_ids.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/filter_dialog_ids.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/logic/res/supervision_b_ids.h"

// The auction, deal and filter register functions each run their body only once, so calling this
// after one of their dialogs has opened adds nothing twice.
void Kv32RegisterDialogTemplates()
{
    Kv32RegisterShellDialogs();
    Kv32RegisterAuctionDialogs();
    Kv32RegisterMessageDialogs();
    Kv32RegisterMarketDialogs();
    Kv32RegisterAccountDialogs();
    Kv32RegisterAlertDialogs();
    Kv32RegisterOrderDialogs();
    Kv32RegisterDealDialogs();
    Kv32RegisterFilterDialogs();
    Kv32RegisterSupervisionADialogs();
    Kv32RegisterOrderEntry();
}
