// Scenario player steps of the session: logon, logoff, commands and the accounts file.
#include "scenario_player.h"
#include "scenario_player_text.h"
#include "scenario_reach.h"

#include <cstdlib>

#include "kv32/app/kv_app.h"
#include "kv32/logic/host/tr_acc_local.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/session_core.h"
#include "kvcore/frame/main_frame_core.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/session/session_files.h"

// args[0] names the file, which is args[0] followed by ".tra", in the settings folder derived from
// kv3userpath (or from "." when kv3userpath is unset). Each further word becomes one entry, whose
// two fields hold the same text. With only args[0], the file holds no entries.
void CScenarioPlayer::WriteAccounts(const ScenarioStep& step)
{
    const char* env = std::getenv("kv3userpath");
    const std::string folder = KvSettingsFolder(env != nullptr ? std::string(env) : std::string("."));
    CTrAccLocalArray accounts;
    for (size_t i = 1; i < step.args.size(); ++i)
        accounts.m_entries.push_back({ step.args[i], step.args[i] });
    if (!accounts.SaveFile(folder + step.args[0] + ".tra"))
        Fail(step, "the accounts file could not be written in " + folder);
}

void CScenarioPlayer::Logon(const ScenarioStep& step)
{
    // A logon while a session is open first logs off through the same command a user would use. A
    // failed logoff ends the step there.
    if (ps != nullptr) {
        Logoff(step);
        if (Failed())
            return;
    }
    const std::string& user = step.args[0];
    // Without a second word the password is "Pass-" plus the user, so the user BRK1T1 logs on with
    // "Pass-BRK1T1".
    const std::string password = step.args.size() > 1 ? step.args[1] : "Pass-" + user;
    if (!LogonAndConnect(user, password))
        return Fail(step, "the router refused the logon of " + user);
    // The command's own result is not checked here; only the session pointer checked below decides
    // whether the logon worked.
    fw::App::runCommandIfEnabled(m_app.GetMainFrame(), ID_KV_LOGON);
    if (ps == nullptr)
        return Fail(step, "no session started for " + user);
    m_user = user;
    Cover("logon");
    Cover("logon " + user);
    Cover("command " + std::to_string(ID_KV_LOGON) + " run");
}

void CScenarioPlayer::Logoff(const ScenarioStep& step)
{
    if (ps == nullptr)
        return Fail(step, "no session to log off");
    // The command must be enabled; otherwise the step fails without waiting.
    if (!fw::App::runCommandIfEnabled(m_app.GetMainFrame(), ID_KV_LOGOFF))
        return Fail(step, "log off is disabled");
    Cover("command " + std::to_string(ID_KV_LOGOFF) + " run");
    // Waits until the session is gone and any router connection is closed, so that a logon that
    // follows starts on a fresh connection.
    if (!WaitFor([] { return ps == nullptr && (pvorl == nullptr || !pvorl->IsConnect()); }))
        Fail(step, "the session did not end");
}

void CScenarioPlayer::Command(const ScenarioStep& step, const std::string& kind)
{
    // The step kinds are "checked", "enabled", "disabled" and "command-by-id"; any other kind runs
    // the command the way a user reaches it.
    const auto id = Id(step, 0);
    if (!id)
        return;
    CMainFrameCore* frame = m_app.GetMainFrame();
    // Asks the frame's update routing, as if for a menu item. A command that the update removes
    // counts as disabled.
    const auto isEnabled = [&] {
        fw::CmdUI ui(*id, fw::CmdUI::Source::Menu);
        frame->routeUpdate(ui);
        return ui.enabled() && !ui.removed();
    };
    if (kind == "checked") {
        fw::CmdUI ui(*id, fw::CmdUI::Source::Menu);
        frame->routeUpdate(ui);
        // The state is read once, without waiting. "1" asks for a checked command, and any other
        // word asks for an unchecked one.
        const int wanted = step.args[1] == "1" ? 1 : 0;
        if ((ui.check() != 0 ? 1 : 0) != wanted)
            Fail(step, "command " + step.args[0] + (wanted != 0 ? " is not checked" : " is checked"));
        return;
    }
    // A command that a host's answer enables may take that answer's round trip.
    if (kind == "enabled") {
        if (!WaitFor(isEnabled))
            Fail(step, "command " + step.args[0] + " is disabled");
        return;
    }
    // The "disabled" check, and the check before running a command, each read the state once and
    // do not wait.
    const bool enabled = isEnabled();
    if (kind == "disabled") {
        if (enabled)
            return Fail(step, "command " + step.args[0] + " is enabled");
        Cover("command " + step.args[0] + " disabled");
        Cover("command " + step.args[0] + " disabled for " + m_user);
        return;
    }
    if (!enabled)
        return Fail(step, "command " + step.args[0] + " is disabled");
    // The session state is noted before the command runs, so that a logon done through the logon
    // dialog can be recognised afterwards.
    const bool loggedOff = ps == nullptr;
    // A set-up step may run a command by its id; only what the user can reach counts as covered.
    if (kind == "command-by-id") {
        // No second failure is reported when the command already failed the step while it ran.
        if (!frame->onMenuCommand(*id) && !Failed())
            Fail(step, "command " + step.args[0] + " did not run");
    } else {
        const ScenarioReach reach = FindUserReach(*frame, *id);
        if (reach.way == ScenarioReach::Way::None)
            return Fail(step,
                "command " + step.args[0]
                    + " is on no menu, visible toolbar, context menu of the window in front or shortcut key");
        // The coverage lines are written before the command runs, so they appear even when the run
        // then fails.
        Cover("command " + step.args[0] + " run");
        Cover("command " + step.args[0] + " through the " + ScenarioWayName(reach.way));
        if (const std::uint32_t table = FrontTable())
            Cover("table " + std::to_string(table) + " command " + step.args[0]);
        if (!RunByUserReach(*frame, *id, reach) && !Failed())
            Fail(step, "command " + step.args[0] + " did not run");
    }
    // Log on... through the logon dialog: the session of the user it named.
    if (*id == ID_KV_LOGON && loggedOff && ps != nullptr) {
        // The user is taken from the session the dialog started, and only for a logon that began
        // with no session open.
        m_user = ps->m_sUser;
        Cover("logon");
        Cover("logon " + m_user);
    }
}
