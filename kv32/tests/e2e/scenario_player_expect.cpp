// Scenario player expectations of the outside: messages sent, replies, file contents, panes.
#include "router_recorder.h"
#include "scenario_player.h"
#include "scenario_player_text.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "fw/core/codepage.h"
#include "fw/ui/printing.h"
#include "kv32/app/kv_app.h"
#include "kv32/ui/windows/child_bar_frame.h"
#include "kvcore/frame/main_frame_core.h"

// Each record that matches moves m_sentSeen past it, so one record satisfies only one expect-sent,
// and later checks look only after it.
void CScenarioPlayer::ExpectSent(const ScenarioStep& step)
{
    const auto type = Id(step, 0);
    if (!type)
        return;
    std::optional<long> offset;
    std::string bytes;
    if (step.args.size() > 1) {
        offset = ScenarioNumber(step.args[1]);
        // With an OFFSET but no TEXT, the text is empty.
        const fw::ToCp1250Result text = fw::utf8ToCp1250(step.args.size() > 2 ? step.args[2] : std::string());
        if (!offset || *offset < 0 || !text.ok())
            return Fail(step, "expect-sent TYPE OFFSET TEXT needs a number and a Windows-1250 text");
        bytes = text.text;
    }
    const auto& sent = CRouterRecorder::Sent();
    size_t found = 0;
    const bool seen = WaitFor([&] {
        for (size_t i = m_sentSeen; i < sent.size(); ++i) {
            if (sent[i].type != static_cast<int>(*type))
                continue;
            // compare reads at most the text's length from the offset. With offset 4 and "AB", a
            // record matches when its bytes 4 and 5 are "AB"; a record that ends before them
            // differs.
            if (offset && sent[i].bytes.compare(static_cast<size_t>(*offset), bytes.size(), bytes) != 0)
                continue;
            found = i;
            return true;
        }
        return false;
    });
    if (!seen) {
        // The failure shows every record of the type sent since the last match, made printable.
        std::string list;
        for (size_t i = m_sentSeen; i < sent.size(); ++i)
            if (sent[i].type == static_cast<int>(*type))
                list += "\n    \"" + Printable(sent[i].bytes) + "\"";
        return Fail(
            step, "no such record " + step.args[0] + " was sent; of its type since the last check:" + list);
    }
    // Records of this type that were sent before the match, and skipped, can no longer satisfy a
    // later expect-sent.
    m_sentSeen = found + 1;
}

void CScenarioPlayer::ExpectUnsent(const ScenarioStep& step)
{
    const auto type = Id(step, 0);
    if (!type)
        return;
    // What the steps before sent has gone out by now: a send is part of the step that made it.
    const auto& sent = CRouterRecorder::Sent();
    // This does not wait and leaves m_sentSeen as it is, so it covers everything since the last
    // matched expect-sent.
    for (size_t i = m_sentSeen; i < sent.size(); ++i)
        if (sent[i].type == static_cast<int>(*type))
            return Fail(step, "a record " + step.args[0] + " was sent: \"" + Printable(sent[i].bytes) + "\"");
}

// args[0] is the text a host record must contain; args[1], when given, is its message type.
// m_receivedSeen moves past each match, as m_sentSeen does for sends.
void CScenarioPlayer::ExpectReply(const ScenarioStep& step)
{
    const fw::ToCp1250Result text = fw::utf8ToCp1250(step.args[0]);
    std::optional<long> type;
    if (step.args.size() > 1 && !(type = ScenarioNumber(step.args[1])))
        return Fail(step, "\"" + step.args[1] + "\" is not a message type");
    if (!text.ok())
        return Fail(step, "the text has a character outside Windows-1250");
    const auto& received = CRouterRecorder::Received();
    size_t found = 0;
    const bool seen = WaitFor([&] {
        // Any type matches when args[1] is absent.
        for (size_t i = m_receivedSeen; i < received.size(); ++i)
            if ((!type || received[i].type == *type)
                && received[i].bytes.find(text.text) != std::string::npos) {
                found = i;
                return true;
            }
        return false;
    });
    if (!seen)
        return Fail(step, "no record from the host contains \"" + step.args[0] + "\"");
    m_receivedSeen = found + 1;
}

void CScenarioPlayer::ExpectInFile(const ScenarioStep& step)
{
    // Every argument after the path must appear somewhere in the file. With none, the step passes
    // as soon as the file opens.
    std::vector<std::string> wanted;
    for (size_t i = 1; i < step.args.size(); ++i) {
        const fw::ToCp1250Result text = fw::utf8ToCp1250(step.args[i]);
        if (!text.ok())
            return Fail(step, "the text \"" + step.args[i] + "\" has a character outside Windows-1250");
        wanted.push_back(text.text);
    }
    // A file the program writes later than the step that asked for it is
    // waited for; what it holds is read again on every round.
    std::string bytes;
    std::string missing;
    const bool seen = WaitFor([&] {
        std::ifstream in(step.args[0], std::ios::binary);
        if (!in)
            return false;
        // bytes keeps the last read, and missing keeps the first absent text of it, for the
        // failure message.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        for (const std::string& text : wanted)
            if (bytes.find(text) == std::string::npos) {
                missing = text;
                return false;
            }
        return true;
    });
    if (seen)
        return;
    // A file that never opened is reported as absent; otherwise the text it lacks is named with
    // its first 300 bytes.
    if (!std::filesystem::exists(step.args[0]))
        return Fail(step, "there is no file " + step.args[0]);
    Fail(step,
        "the file has no \"" + Utf8(missing) + "\"; it begins:\n    " + Printable(bytes.substr(0, 300)));
}

void CScenarioPlayer::ExpectPane(const ScenarioStep& step)
{
    // Panes are counted from 0 up to kPaneCount minus 1.
    const auto index = ScenarioNumber(step.args[0]);
    if (!index || *index < 0 || *index >= CTChildBarFrame::kPaneCount)
        return Fail(step, "\"" + step.args[0] + "\" is not a pane of the window's status bar");
    std::string text;
    const bool seen = WaitFor([&] {
        // The frame and its active child are looked up again on every round, so a window that
        // comes to the front during the wait is the one checked.
        CMainFrameCore* frame = m_app.GetMainFrame();
        const auto* child
            = frame != nullptr ? dynamic_cast<const CTChildBarFrame*>(frame->activeChild()) : nullptr;
        // text is empty when the window in front is not a child bar frame; the failure message
        // then shows "".
        text = child != nullptr ? Utf8(child->GetPaneText(static_cast<int>(*index))) : std::string();
        return child != nullptr && ContainsEither(text, step.args[1]);
    });
    if (!seen)
        Fail(step, "pane " + step.args[0] + " of the window in front shows \"" + text + "\"");
}
