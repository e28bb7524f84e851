/*
 * Hooks the market dialogs into the program. The main frame's command map gets one handler per
 * command, and the list windows get runners. Each bound command opens its dialog modally, but only
 * while ps is non-null and IsCommandAllowed passes for that command id; the same test drives the
 * command's enabled state.
 */
#include "kv32/ui/dialogs/market/market_commands.h"

#include "fw/core/command.h"
#include "kv32/ui/dialogs/market/mm_order_dlg.h"
#include "kv32/ui/dialogs/market/mm_tick_dlg.h"
#include "kv32/ui/dialogs/deals/neg_deal_dlg.h"
#include "kv32/ui/dialogs/market/permission_dlg.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/host/permissions.h"
#include "kvcore/app/session_core.h"

void KvBindMarketCommands(fw::CommandMap& map)
{
    const auto bind = [&map](unsigned id, void (*run)()) {
        // The run handler repeats the enable test, so a command never opens its dialog without
        // that test passing, whatever state the menu last showed.
        map.onCommand(id, [id, run] {
            if (ps != nullptr && IsCommandAllowed(id))
                run();
        });
        map.onUpdate(id, [id](fw::CmdUI& ui) { ui.enable(ps != nullptr && IsCommandAllowed(id)); });
    };
    bind(ID_MARKET_MAKER, [] {
        CMMkrOrder dlg;
        dlg.doModal();
    });
    bind(ID_TICK_UP_DOWN, [] {
        CMMkrTickDlg dlg;
        dlg.doModal();
    });
    // A deal proposed from a window starts as a sale; the dialog takes the
    // window's security itself.
    bind(ID_NEG_DEAL, [] {
        CNegDealDlg dlg(kDealSell);
        dlg.doModal();
    });
}

void KvInstallMarketDialogs()
{
    KvInstallTickDialog();
    // The market maker runner ignores its int argument and returns the dialog's doModal result.
    KvSetCommandDialog(ID_MARKET_MAKER, [](int) {
        CMMkrOrder dlg;
        return dlg.doModal();
    });
    KvInstallPermissionDialog();
}
