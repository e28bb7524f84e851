// Scenario player steps where someone else acts while the user looks on: a second workstation
// (the exchange's scripted client, another process logged on through the same router) and a
// message box held up, running its own loop, while the steps up to its answer run.
#include "scenario_player.h"
#include "scenario_player_text.h"

#include <QCoreApplication>
#include <QDialog>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "fw/core/msgbox.h"
#include "kvcore/res/app_ids.h"

extern char** environ;

void CScenarioPlayer::Peer(const ScenarioStep& step)
{
    namespace fs = std::filesystem;
    fs::path script = step.args[0];
    if (script.is_relative())
        script = fs::path(step.folder.empty() ? "." : step.folder) / script;
    std::error_code ec;
    if (!fs::is_regular_file(script, ec))
        return Fail(step, "there is no peer script " + script.string());
    const std::string program = QCoreApplication::applicationDirPath().toStdString() + "/exchange_script";
    // The peer finds the router as this workstation does: the router section of kv32.ini.
    std::vector<std::string> words { program, "kv32.ini", script.string() };
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Its lines go to the player's own log, between this step's lines.
    std::fflush(stderr);
    std::fflush(stdout);
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return Fail(step, "the peer " + program + " could not be started");
    // The workstation's loop runs meanwhile: the peer's orders reach its windows as they come.
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return Fail(step, "the peer did not finish within " + std::to_string(m_options.stepSeconds) + " s");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Fail(step, "a line of the peer's script failed (its lines are above in the log)");
    Cover("peer");
}

bool CScenarioPlayer::HoldsBox(const std::string& text) const
{
    return m_steps != nullptr && !Failed() && m_next < m_steps->size() && (*m_steps)[m_next].kind == "box"
        && ContainsEither(Utf8(text), (*m_steps)[m_next].args[0]);
}

void CScenarioPlayer::HoldBox(QDialog& box, const std::string& text, uint32_t type)
{
    const size_t at = m_next;
    const std::string shown = Utf8(text);
    std::fprintf(stderr, "kv32: message: %s (held up)\n", shown.c_str());
    m_boxes.push_back({ shown, type });
    Cover("event message box");
    Cover("dialog " + std::to_string(IDD_MESSAGE_BOX) + " shown");
    // The steps run once the box has the activation, as the user's keys would reach it. A box
    // that goes before that leaves its step waiting, which then fails by itself.
    fw::test::whenBoxActive(box, [this, held = QPointer<QDialog>(&box), at, type] {
        if (held.isNull() || Failed() || m_next != at)
            return;
        const ScenarioStep& step = (*m_steps)[m_next++];
        std::fprintf(stderr, "scenario: %s: %s\n", step.Where().c_str(), step.Text().c_str());
        m_boxesSeen = m_boxes.size(); // the box step was its check
        m_dialogs.push_back(nullptr);
        m_heldBoxes.push_back(held);
        RunSteps(held.data());
        m_heldBoxes.pop_back();
        m_dialogs.pop_back();
        if (!held.isNull() && held->isVisible()) {
            Fail(step, "the box is still up at the end of the scenario");
            held->done(fw::unattendedAnswer(type));
        }
    });
}

void CScenarioPlayer::AnswerHeldBox(const ScenarioStep& step, int answer, fw::test::Road road)
{
    const QPointer<QDialog> box = m_heldBoxes.back();
    if (box.isNull() || !box->isVisible())
        return Fail(step, "the held box is no longer up");
    // Keys reach the active window only: a box that lost the activation meanwhile gets it back
    // as by the user's click on its title.
    if (!box->isActiveWindow()) {
        box->activateWindow();
        WaitFor([&] { return box.isNull() || box->isActiveWindow(); });
    }
    if (box.isNull() || !fw::test::pressBoxAnswer(*box, answer, road))
        return Fail(step, "the box offers no answer " + step.args[0] + " by " + fw::test::roadName(road));
    Cover("dialog " + std::to_string(IDD_MESSAGE_BOX) + " button " + std::to_string(answer));
    if (!WaitFor([&] { return box.isNull() || !box->isVisible(); }))
        Fail(step, "the box is still open after its answer");
}
