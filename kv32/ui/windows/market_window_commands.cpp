/*
 * Installs two main-menu hooks. The first is a taker that appends the securities chosen by the
 * selection command to a securities document. The second is a command that runs the market and
 * board selection dialog and then opens a summary table.
 */
#include "kv32/ui/windows/market_window_commands.h"

#include <vector>

#include "fw/core/command.h"
#include "fw/core/msgbox.h"
#include "kv32/ui/dialogs/shell/selection_dlgs.h"
#include "kv32/logic/forms/alerts/alert_select_form.h"
#include "kv32/logic/lists/securities_list.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/host/permissions.h"
#include "kvcore/app/logon.h"
#include "kvcore/frame/app_core.h"

void KvBindMarketWindowCommands(fw::CommandMap& map)
{
 // A new securities window takes the securities chosen by the selection command.
    KvSetSecuritySelectionTaker([](CTDoc& doc, const std::vector<uint32_t>& indices) {
        // Documents of any other type ignore the chosen indices.
        if (auto* secs = dynamic_cast<CSecsDoc*>(&doc))
            secs->AppendRows(indices);
    });
    map.onCommand(ID_MW_NEW_SUMMARY, [] {
        CKvAppCore* app = CKvAppCore::Instance();
        CMktBrd11Dlg dlg;
        // The table opens only when the application core exists and the dialog returns OK;
        // cancelling leaves nothing open.
        if (app != nullptr && dlg.Run() == fw::IDOK)
            app->OpenTable(7, true, true, nullptr);
    });
}
