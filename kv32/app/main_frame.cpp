/*
 * The program's main window binds its commands in the constructor: menus, order entry, auctions,
 * market commands, account dialogs, positions, view openers, the option files' file dialog and the
 * logon. Beside that it makes the program's session, answers F1 with help for the active list
 * window, adds the options page, runs the poll work, sets the default button groups and writes the
 * logoff to the print log. Held table updates are passed on to the application, which owns them.
 */
#include "kv32/app/main_frame.h"
#include "kv32/ui/windows/position_views.h"
#include "kv32/ui/windows/view_openers.h"

#include <QKeyEvent>

#include "fw/core/resources.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/propertysheet.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/main_menu.h"
#include "kv32/logic/forms/orders/order_entry_layout.h"
#include "kv32/logic/host/app_commands.h"
#include "kv32/logic/host/app_startup.h"
#include "kv32/logic/host/command_bindings.h"
#include "kv32/logic/host/local_orders_port.h"
#include "kv32/logic/host/option_files.h"
#include "kv32/logic/host/session.h"
#include "kv32/ui/dialogs/auction/auction_dlg.h"
#include "kv32/ui/dialogs/market/market_commands.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "kv32/ui/dialogs/shell/defaults_page.h"
#include "kv32/ui/dialogs/supervision/acc_groups_dlg.h"
#include "kv32/ui/dialogs/supervision/depo_accounts_dlg.h"
#include "kv32/ui/dialogs/supervision/tr_acc_dlg.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/frame/app_core.h"
#include "kvcore/router/cvorl.h"

CMainFrame::CMainFrame()
{
    // Registration happens once, however many frames are built, and before this frame's menus are
    // needed.
    KvRegisterMainMenus();
    KvBindFrameCommands(commands(), KvNotifications().logNotify, KvNotifications().auditNotify);
    // The option files are chosen in the framework's file dialog, in the settings folder.
    KvOptionFilesPort().fileDialog = [this](const CKvOptionDialog& d, std::string& path) {
        KvFileRequest request;
        request.open = !d.save;
        request.folder = d.folder;
        request.defaultName = d.defaultName;
        request.title = d.title;
        request.filter = d.filter;
        request.defaultExt = d.defaultExt;
        return ChooseFile(request, path) == KvFileChoice::Ok ? KvDialogResult::Ok : KvDialogResult::Cancel;
    };
    KvBindOrderEntryCommands(commands(), [](int side, bool primary) {
        // The dialog takes the primary flag as 1 or 0.
        COrderEntryDlg dlg(side, primary ? 1 : 0);
        dlg.doModal();
    });
    KvBindAuctionCommands(commands(), [](KvAuctionKind kind) { KvRunAuctionDialog(kind); });
    KvBindMarketCommands(commands());
    // These ids must match the main menu's Trading Accounts and Depository Accounts items.
    commands().onCommand(32856, [] { KvRunTrAccDialog(); });
    commands().onCommand(60020, [] { KvRunAccGroupsDialog(); });
    commands().onCommand(32894, [] { KvRunDepoAccountsDialog(); });
    KvBindPositionCommands(commands());
    KvBindViewOpeners(commands());
    // Log on: the core's logon, then the user's local order book.
    commands().onCommand(ID_KV_LOGON, [this] {
        OnSessionBegin();
        if (ps != nullptr) {
            if (const auto& load = KvLocalOrdersPort().load)
                load();
        }
    });
}

std::unique_ptr<CSessionCore> CMainFrame::CreateSession()
{
    // Without the router the session gets an empty user name.
    return std::make_unique<CSession>(pvorl != nullptr ? pvorl->User() : std::string());
}

void CMainFrame::OnHelpKey()
{
    const CKvAppCore* app = CKvAppCore::Instance();
    // Without an application instance the help context is looked up for document id 0.
    OnCommandHelp(KvListWindowHelpContext(app != nullptr ? app->GetActiveDocID() : 0));
}

void CMainFrame::keyPressEvent(QKeyEvent* event)
{
    // A key no window took reaches the frame, as F1 does when it asks for help.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OnHelpKey();
        event->accept();
        return;
    }
    CMainFrameCore::keyPressEvent(event);
}

void CMainFrame::DoCustomize(fw::PropertySheet& sheet)
{
    // The program's own options follow the frame's pages.
    COptionsDefaultsPg defaults;
    sheet.addPage(defaults);
    CMainFrameCore::DoCustomize(sheet);
}

void CMainFrame::OnPollEvent()
{
    // The poll work runs only with a session, and before the base frame's own poll.
    if (CSession* session = KvSession())
        m_pollWork.Run(*session);
    CMainFrameCore::OnPollEvent();
}

void CMainFrame::SetButtonGroups()
{
    for (const CKvButtonGroup& group : KvDefaultButtonGroups())
        AddDefaultButtonGroup(group.commands.data(), static_cast<unsigned>(group.commands.size()),
            fw::resourceText(group.name, group.nameHu), group.showLoggedOff, group.showLoggedOn);
}

void CMainFrame::EndSession(int bLogoff)
{
    // The user is read before the base ends the session, as that may clear ps.
    const bool hadSession = ps != nullptr;
    const std::string user = hadSession ? ps->m_sUser : std::string();
    CMainFrameCore::EndSession(bLogoff);
    // Under an open dialog the end waits for it to close and comes back here: the log says the
    // logoff when the session has ended, once.
    if (hadSession && ps == nullptr)
        KvPrintLogoff(user);
}

void CMainFrame::ReleaseHeldUpdates(bool tell)
{
    // Does nothing when the running application is not a CKvApp.
    if (auto* app = dynamic_cast<CKvApp*>(fw::App::instance()))
        app->ReleaseHeldTableUpdates(tell);
}
