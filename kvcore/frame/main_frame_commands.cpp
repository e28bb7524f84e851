// The main window's commands beside the session: workspaces, options, the window commands,
// the "Customize" sheet, and the frame's part of the workspace file.
#include <QMdiArea>

#include "fw/core/archive.h"
#include "fw/core/archive_throw.h"
#include "fw/core/strings.h"
#include "fw/ui/childframe.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/placement.h"
#include "fw/ui/propertysheet.h"
#include "fw/ui/view.h"
#include "kvcore/app/menu_access.h"
#include "kvcore/app/session_core.h"
#include "fw/core/resources.h"
#include "kvcore/dialogs/customize_cmd_list.h"
#include "kvcore/dialogs/grid_props_page.h"
#include "kvcore/dialogs/shortcut_keys_page.h"
#include "kvcore/dialogs/toolbar_pages.h"
#include "kvcore/dialogs/password_dlg.h"
#include "kvcore/frame/app_core.h"
#include "kvcore/frame/main_frame_core.h"
#include "kvcore/frame/menu_shortcuts.h"
#include "kvcore/frame/table_template.h"
#include "kvcore/frame/toolbar_manager.h"
#include "kvcore/gridview/child_frame.h"

// Binds each frame command to its handler and to the update handler that enables or checks its
// menu item and button.
void CMainFrameCore::MapFrameCommands()
{
    auto& map = commands();
    // Turns a member pointer of the logic base into a CmdUI callback bound to this frame, so each
    // update line names only the handler.
    const auto update = [this](void (CMainFrameCoreLogic::*handler)(fw::CmdUI&)) {
        return [this, handler](fw::CmdUI& ui) { (this->*handler)(ui); };
    };
    map.onCommand(ID_KV_WORKSPACE_AUTOSAVE, [this] { OnWorkspaceAutoSave(); });
    map.onUpdate(ID_KV_WORKSPACE_AUTOSAVE, update(&CMainFrameCoreLogic::OnUpdateWorkspaceAutoSave));
    map.onCommand(ID_KV_WORKSPACE_SAVE, [this] { OnWorkspaceSave(); });
    map.onUpdate(ID_KV_WORKSPACE_SAVE, update(&CMainFrameCoreLogic::OnUpdateInSession));
    map.onCommand(ID_KV_WORKSPACE_RESTORE, [this] { OnWorkspaceRestore(); });
    map.onUpdate(ID_KV_WORKSPACE_RESTORE, update(&CMainFrameCoreLogic::OnUpdateInSession));
    // One handler serves the five workspace slots and receives the id, which tells the slot.
    map.onCommandRange(ID_KV_WORKSPACE_1, ID_KV_WORKSPACE_5, [this](uint32_t id) { OnWorkspaceN(id); });
    map.onUpdateRange(ID_KV_WORKSPACE_1, ID_KV_WORKSPACE_5, update(&CMainFrameCoreLogic::OnUpdateWorkspaceN));

    map.onCommand(ID_KV_OPTIONS_PASSWORD, [this] { OnOptionsPassword(); });
    map.onUpdate(ID_KV_OPTIONS_PASSWORD, update(&CMainFrameCoreLogic::OnUpdateInSession));
    map.onCommand(ID_KV_OPTIONS_CALCULATOR, [this] { OnOptionsCalculator(); });
    map.onUpdate(ID_KV_OPTIONS_CALCULATOR, update(&CMainFrameCoreLogic::OnUpdateOptionsCalculator));
    map.onCommand(ID_KV_OPTIONS_MOUSE, [this] { OnOptionsMouse(); });
    map.onUpdate(ID_KV_OPTIONS_MOUSE, update(&CMainFrameCoreLogic::OnUpdateOptionsMouse));
    map.onCommand(ID_KV_OPTIONS_UI, [this] { OnOptionsUi(); });
    map.onUpdate(ID_KV_OPTIONS_UI, update(&CMainFrameCoreLogic::OnUpdateOptionsUi));
    map.onCommand(ID_KV_OPTIONS_SAVER_START, [this] { OnOptionsSaverStart(); });
    map.onCommand(ID_KV_OPTIONS_SAVER_SETUP, [this] { OnOptionsSaverSetup(); });
    for (unsigned id : { ID_KV_OPTIONS_SAVER_START, ID_KV_OPTIONS_SAVER_SETUP })
        map.onUpdate(id, update(&CMainFrameCoreLogic::OnUpdateOptionsSaver));

    // The five window commands forward to DoSysMenu with their system command and share one update
    // handler with "Close all".
    const std::pair<unsigned, fw::SysCommand> windowCommands[] = {
        { ID_KV_WINDOW_RESTORE, fw::SysCommand::Restore },
        { ID_KV_WINDOW_MOVE, fw::SysCommand::Move },
        { ID_KV_WINDOW_SIZE, fw::SysCommand::Size },
        { ID_KV_WINDOW_MINIMIZE, fw::SysCommand::Minimize },
        { ID_KV_WINDOW_MAXIMIZE, fw::SysCommand::Maximize },
    };
    for (const auto& entry : windowCommands) {
        const fw::SysCommand command = entry.second;
        map.onCommand(entry.first, [this, command] { DoSysMenu(command); });
        map.onUpdate(entry.first, update(&CMainFrameCoreLogic::OnUpdateWindowOptions));
    }
    map.onCommand(ID_KV_WINDOW_CLOSE_ALL, [this] { OnWindowCloseAll(); });
    map.onUpdate(ID_KV_WINDOW_CLOSE_ALL, update(&CMainFrameCoreLogic::OnUpdateWindowOptions));
    map.onCommand(ID_KV_CUSTOMIZE, [this] { OnCustomize(); });
    // These two items get only an update handler, with no command; their handler is named for
    // taking the item out of the menu.
    for (unsigned id : { ID_KV_LINK_TO, ID_KV_WINDOWS_DIALOG })
        map.onUpdate(id, update(&CMainFrameCoreLogic::OnUpdateRemoveMenuItem));
}

// The request's fields are copied into the framework dialog. On cancel, path is left untouched.
KvFileChoice CMainFrameCore::ChooseFile(const KvFileRequest& request, std::string& path)
{
    fw::FileDialogRequest dialog;
    dialog.open = request.open;
    dialog.title = request.title;
    dialog.filter = request.filter;
    dialog.defaultExt = request.defaultExt;
    // The dialog starts in the folder unless the name carries a folder of its own.
    dialog.defaultName = request.defaultName;
    // With folder "/data" and name "a.txt", the dialog starts on "/data/a.txt". A folder "/data/"
    // gives no double slash, and an absolute name "/tmp/x" is used as it is. An empty name gives
    // just the folder with a slash.
    if (!request.folder.empty() && (request.defaultName.empty() || request.defaultName.front() != '/'))
        dialog.defaultName = request.folder + (request.folder.back() == '/' ? "" : "/") + request.defaultName;
    const std::optional<std::string> chosen = fw::getFileName(dialog, this);
    if (!chosen)
        return KvFileChoice::Cancel;
    path = *chosen;
    return KvFileChoice::Ok;
}

void CMainFrameCore::RunPasswordDialog()
{
    // Mode 0 with no parent; the dialog's answer is not used.
    CPasswordDlg dlg(0, nullptr);
    dlg.doModal();
}

bool CMainFrameCore::HasActiveChild() const
{
    return activeChild() != nullptr;
}

void CMainFrameCore::SysCommandToActiveChild(fw::SysCommand command)
{
    if (fw::ChildFrame* child = activeChild())
        child->sysCommand(command);
}

// The accelerators are installed first. The menu is then copied, its shortcut texts rewritten and
// set back; an empty menu is left alone.
void CMainFrameCore::InstallAccelerators(std::span<const fw::AccelRecord> table)
{
    setAccelerators(table);
    // The menu names the keys in force.
    if (menuModel().itemCount() > 0) {
        fw::Menu menu = menuModel();
        KvWriteShortcutTexts(menu, table);
        setMenuModel(std::move(menu));
    }
}

void CMainFrameCore::RemoveMenuCommand(unsigned id)
{
    // The menu bar shows copies of its popups: the model loses the item for good, the popup
    // being shown loses it through the update request.
    menuModel().removeCommand(id);
    // Popups left empty by the removal are taken out as well.
    RemoveEmptyPopups(&menuModel());
}

void CMainFrameCore::OnCustomize()
{
    fw::PropertySheet sheet(fw::loadString(IDS_CUSTOMIZE), this);
    DoCustomize(sheet);
}

void CMainFrameCore::DoCustomize(fw::PropertySheet& sheet)
{
    // The frame's own pages come before those of the caller, in this order: the toolbars, the
    // commands the user may put on them, the shortcut keys, then the grid look of every table
    // window.
    const CCustomizeCmdList commandList(menuModel());
    // Both toolbar pages edit the same copy, so a button added on the commands page shows on the
    // toolbars page. Each applies through the manager.
    KvToolBarCustomize bars = m_pToolBarManager->Customize();
    const KvToolBarApply applyBars = [this](const KvToolBarCustomize& edit) { m_pToolBarManager->ApplyCustomize(edit); };
    CToolBarsPage toolBars(bars, applyBars);
    CToolBarCmdPage toolBarCommands(bars, commandList.Entries(), applyBars);
    KvShortcutTable shortcuts { GetShortcutTable() };
    std::vector<fw::AccelRecord> defaults;
    // The defaults are those of the current resource's accelerator table, empty when it has none.
    // The keys page gets them along with the current table.
    if (const fw::AccelTable* table = fw::findAccel(GetCurrentIDR()))
        defaults.assign(table->entries.begin(), table->entries.end());
    CShortcutKeysPage keys(commandList.Entries(), shortcuts, std::move(defaults),
        [this](const KvShortcutTable& edited) { SetShortcutTable(edited.m_entries); });
    CTGXCustomizePage grid;
    std::vector<fw::PropertyPage*> own { &toolBars, &toolBarCommands, &keys, &grid };
    // The pages are inserted at positions 0 to 3, ahead of any the caller added. They are locals,
    // so they live until doModal returns.
    for (std::size_t i = 0; i < own.size(); ++i)
        sheet.insertPage(static_cast<int>(i), *own[i]);
    // The pages apply their own changes; the sheet's answer is not needed.
    if (sheet.pageCount() > 0)
        sheet.doModal();
}

// The toolbar layout comes first, then the frame's placement. CheckWorkspace reads the same two
// parts in the same order, so both must change together.
void CMainFrameCore::SerializeWorkspace(fw::Archive& ar)
{
    if (!m_pToolBarManager->Serialize(ar))
        fw::throwArchiveError(fw::ArchiveError::Cause::BadSchema, "workspace: toolbar layout");
    if (ar.isStoring()) {
        fw::writePlacement(ar, fw::placementOf(*this));
        return;
    }
    const fw::WindowPlacement placement = fw::readPlacement(ar);
    fw::applyPlacement(*this, placement);
}

// Reads the placement and discards it, so the archive is positioned past the frame's part without
// moving the window.
void CMainFrameCore::CheckWorkspace(fw::Archive& ar)
{
    if (!m_pToolBarManager->Check(ar))
        fw::throwArchiveError(fw::ArchiveError::Cause::BadSchema, "workspace: toolbar layout");
    (void)fw::readPlacement(ar);
}

// Without a CKvAppCore, the logic base does the work.
void CMainFrameCore::CheckAllDocuments(fw::Archive& ar)
{
    if (CKvAppCore* app = CKvAppCore::Instance())
        app->CheckAllDocuments(ar);
    else
        CMainFrameCoreLogic::CheckAllDocuments(ar);
}

void CMainFrameCore::StoreAllDocumentsInfo()
{
    if (CKvAppCore* app = CKvAppCore::Instance())
        app->StoreAllDocumentsInfo();
}

// Without a CKvAppCore, the logic base does the work.
void CMainFrameCore::SerializeAllDocuments(fw::Archive& ar)
{
    if (CKvAppCore* app = CKvAppCore::Instance())
        app->SerializeAllDocuments(ar);
    else
        CMainFrameCoreLogic::SerializeAllDocuments(ar);
}

void CMainFrameCore::MDIClientHide()
{
    mdiArea()->hide();
}

void CMainFrameCore::MDIClientShow()
{
    mdiArea()->show();
}

void CMainFrameCore::UpdateActiveFrameTitle()
{
    if (fw::ChildFrame* child = activeChild())
        child->syncTitle();
}

// The window area is hidden while the application closes every document and drops its templates,
// then shown again. Without a CKvAppCore it is only hidden and shown.
void CMainFrameCore::MDIDestroyAll()
{
    MDIClientHide();
    if (CKvAppCore* app = CKvAppCore::Instance()) {
        app->CloseAllDocuments();
        app->DeleteAllDocTemplates();
    }
    MDIClientShow();
}

// Front-most first, as childFrames(true) gives them. Frames that are not table child frames are
// skipped, and earlier contents of list are dropped.
void CMainFrameCore::FillChildZList(std::vector<CTChildFrame*>& list) const
{
    list.clear();
    for (fw::ChildFrame* frame : childFrames(true)) {
        if (auto* table = qobject_cast<CTChildFrame*>(frame))
            list.push_back(table);
    }
}
