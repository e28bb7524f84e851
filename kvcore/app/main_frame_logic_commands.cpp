// The main frame's commands beside logon and logoff: workspaces, the user's options, the
// window commands on the active list window, the file dialog, the shortcut table in force and
// the help asked for with F1.
#include <cstdio>
#include <string>

#include "fw/core/archive.h"
#include "fw/core/archive_throw.h"
#include "fw/core/command.h"
#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/session_core.h"
#include "kvcore/res/ids.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/session/option_programs.h"
#include "kvcore/session/workspace_commands.h"

// Runs the main frame's commands other than logon and logoff. Most session-bound commands do
// nothing unless ps is set, and their update handlers enable the items by that same test. File
// choices pass through GetFilename, which fills a KvFileRequest and asks the ChooseFile hook. The
// calculator and the screen saver start through the virtual StartProgram, so a test can stand in
// for the real launch. Current returns null when there is no application logic, and no frame
// otherwise.
CMainFrameCoreLogic* CMainFrameCoreLogic::Current()
{
    const CKvAppCoreLogic* app = CKvAppCoreLogic::CurrentLogic();
    return app != nullptr ? app->MainFrameLogic() : nullptr;
}

void CMainFrameCoreLogic::OnUpdateInSession(fw::CmdUI& ui)
{
    ui.enable(ps != nullptr);
}

void CMainFrameCoreLogic::OnWorkspaceAutoSave()
{
    // Any nonzero value counts as on, so each toggle stores a clean 0 or 1.
    if (ps != nullptr)
        ps->m_settings.options.autosave = ps->m_settings.options.autosave ? 0 : 1;
}

void CMainFrameCoreLogic::OnUpdateWorkspaceAutoSave(fw::CmdUI& ui)
{
    ui.enable(ps != nullptr);
    ui.setCheck(ps != nullptr && ps->m_settings.options.autosave ? 1 : 0);
}

void CMainFrameCoreLogic::OnWorkspaceSave()
{
    if (ps == nullptr)
        return;
    // The save dialog suggests ps's current workspace file. An empty result means the user
    // cancelled or the dialog failed, and nothing is saved in either case.
    const std::string path = GetFilename(
        false, ps->m_settings.workspaceFile, fw::loadString(IDS_WORKSPACE_SAVE_TITLE), IDS_WORKSPACE_FILTER, "wks");
    if (!path.empty())
        ps->SaveWorkspace(path.c_str());
}

void CMainFrameCoreLogic::OnWorkspaceRestore()
{
    if (ps == nullptr)
        return;
    // The open dialog starts from the pattern "*.wks" rather than a name, so it suggests no
    // particular file.
    const std::string path
        = GetFilename(true, "*.wks", fw::loadString(IDS_WORKSPACE_RESTORE_TITLE), IDS_WORKSPACE_FILTER, "wks");
    if (!path.empty())
        ps->RestoreChosenWorkspace(path.c_str());
}

void CMainFrameCoreLogic::OnWorkspaceN(unsigned id)
{
    // Only the five slot ids are handled: 35978 to 35982.
    if (ps == nullptr || id < ID_KV_WORKSPACE_1 || id > ID_KV_WORKSPACE_5)
        return;
    // The slot number is counted from ID_KV_WORKSPACE_RESTORE, which is one below the first slot.
    // So 35978 - 35977 gives slot 1, and 35982 gives slot 5.
    KvWorkspaceSlotCommand(*ps, static_cast<int>(id - ID_KV_WORKSPACE_RESTORE));
    RecalcLayout();
}

void CMainFrameCoreLogic::OnUpdateWorkspaceN(fw::CmdUI& ui)
{
    // An id outside the slot range, or no ps, leaves the item disabled and unchecked.
    if (ps == nullptr || ui.id() < ID_KV_WORKSPACE_1 || ui.id() > ID_KV_WORKSPACE_5) {
        ui.enable(false);
        return;
    }
    ui.enable(true);
    ui.setCheck(ps->IsCurrentWorkspaceSlot(static_cast<int>(ui.id() - ID_KV_WORKSPACE_RESTORE)) ? 1 : 0);
}

void CMainFrameCoreLogic::OnOptionsPassword()
{
    // The change is a transaction of the logged-on user.
    if (ps != nullptr)
        RunPasswordDialog();
}

void CMainFrameCoreLogic::OnOptionsCalculator()
{
    const std::string program = KvOptionProgramCommand(KvOptionProgram::Calculator);
    // An empty command leaves the calculator unconfigured. The update handler disables the item by
    // the same test, so this return only matters for a command that arrives anyway.
    if (program.empty())
        return;
    if (!StartProgram(program, {}))
        KvMessageBoxId(IDS_CALCULATOR_NOT_STARTED, fw::MB_ICONSTOP);
}

void CMainFrameCoreLogic::OnUpdateOptionsCalculator(fw::CmdUI& ui)
{
    ui.enable(!KvOptionProgramCommand(KvOptionProgram::Calculator).empty());
}

void CMainFrameCoreLogic::OnOptionsMouse()
{
    if (ps != nullptr)
        ps->m_bMouse = ps->m_bMouse ? 0 : 1;
}

void CMainFrameCoreLogic::OnUpdateOptionsMouse(fw::CmdUI& ui)
{
    ui.enable(ps != nullptr);
    ui.setCheck(ps != nullptr && ps->m_bMouse ? 1 : 0);
}

void CMainFrameCoreLogic::OnOptionsUi()
{
    if (ps != nullptr)
        ps->m_bWindowsManipulation = ps->m_bWindowsManipulation ? 0 : 1;
}

void CMainFrameCoreLogic::OnUpdateOptionsUi(fw::CmdUI& ui)
{
    ui.enable(ps != nullptr);
    ui.setCheck(ps != nullptr && ps->m_bWindowsManipulation ? 1 : 0);
}

void CMainFrameCoreLogic::RunScreenSaver(bool start)
{
    // A second start while the first saver runs does nothing.
    if (ps == nullptr || m_bSaverRunning)
        return;
    const std::string program = KvOptionProgramCommand(KvOptionProgram::ScreenSaver);
    if (program.empty())
        return;
    // Both the start and the setup runs use the same program. Only the argument differs: "-S" to
    // start and "-C" to set up.
    if (!StartProgram(program, start ? "-S" : "-C")) {
        KvMessageBoxId(IDS_SAVER_NOT_INSTALLED, fw::MB_ICONSTOP);
        return;
    }
    // Polling rests until the next key or mouse input.
    if (start)
        m_bSaverRunning = true;
}

void CMainFrameCoreLogic::OnUpdateOptionsSaver(fw::CmdUI& ui)
{
    ui.enable(ps != nullptr && !m_bSaverRunning && !KvOptionProgramCommand(KvOptionProgram::ScreenSaver).empty());
}

bool CMainFrameCoreLogic::StartProgram(const std::string& commandLine, const std::string& argument)
{
    // This default launches through KvStartProgram; a derived frame may override it.
    return KvStartProgram(commandLine, argument);
}

void CMainFrameCoreLogic::DoSysMenu(fw::SysCommand command)
{
    if (HasActiveChild())
        SysCommandToActiveChild(command);
}

void CMainFrameCoreLogic::OnUpdateWindowOptions(fw::CmdUI& ui)
{
    ui.enable(HasActiveChild());
}

void CMainFrameCoreLogic::OnUpdateRemoveMenuItem(fw::CmdUI& ui)
{
    // A command called with no menu involved, such as a toolbar button, is left in place. Only
    // menu items are taken away.
    if (!ui.isMenu())
        return;
    ui.remove();
    RemoveMenuCommand(ui.id());
}

std::string CMainFrameCoreLogic::GetFilename(bool bOpen, const std::string& strDefaultName,
    const std::string& strTitle, unsigned nFilterId, const std::string& strDefaultExt)
{
    KvFileRequest request;
    request.open = bOpen;
    request.folder = KvFileDialogFolder(sSettingsPath);
    request.defaultName = strDefaultName;
    request.title = strTitle;
    request.filter = fw::loadString(nFilterId);
    request.defaultExt = strDefaultExt;
    std::string path;
    // Only Failed shows a box. Cancel and Failed both return an empty path, so callers treat them
    // alike.
    switch (ChooseFile(request, path)) {
    case KvFileChoice::Ok:
        return path;
    case KvFileChoice::Failed:
        KvMessageBoxId(IDS_CHOOSE_FILE_FAILED, fw::MB_ICONEXCLAMATION);
        return {};
    case KvFileChoice::Cancel:
        break;
    }
    return {};
}

void CMainFrameCoreLogic::SetShortcutTable(std::vector<fw::AccelRecord> table)
{
    // The table is stored before it is installed, so the span handed to InstallAccelerators refers
    // to the member, not to the argument that was moved from.
    m_aShortcuts = std::move(table);
    InstallAccelerators(m_aShortcuts);
}

void CMainFrameCoreLogic::SerializeNoDocuments(fw::Archive& ar)
{
    if (ar.isStoring()) {
        // A stored workspace always lists zero windows here.
        ar.writeWord(0);
        return;
    }
    // Without windows the documents a workspace lists cannot be read past.
    if (const std::uint16_t count = ar.readWord(); count != 0)
        fw::throwArchiveError(fw::ArchiveError::Cause::BadIndex, "workspace: windows without a main window");
}

void CMainFrameCoreLogic::OnCommandHelp(std::uint32_t helpContext)
{
    char context[16];
    // The context is written in hex, for example 500 as "0x1F4". Sixteen bytes hold "0x", eight
    // digits and the terminator.
    std::snprintf(context, sizeof context, "0x%X", static_cast<unsigned>(helpContext));
    KvTrace(std::string("help asked for context ") + context + "; there is no help file");
    SetPaneText(PaneMessage, fw::loadString(IDS_NO_HELP_FILE));
}
