// Scenario player: construction, the play loop, step dispatch and failure reporting.
#include "scenario_player.h"
#include "scenario_player_text.h"
#include "scenario_reach.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>

#include "fw/core/msgbox.h"
#include "fw/test/box_keys.h"
#include "fw/ui/childframe.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/dialog.h"
#include "fw/ui/gridview.h"
#include "fw/ui/printing.h"
#include "fw/ui/shown_box.h"
#include "kv32/app/kv_app.h"
#include "kv32/ui/dialogs/messages/news_opener.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/session_core.h"
#include "kvcore/frame/main_frame_core.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/router/kv_trace.h"
#include "router_recorder.h"

namespace {

// The trace keeps only its last 60 lines; Fail prints them.
constexpr size_t kTraceLines = 60;

// Milliseconds since the player began, for the step log.
long long SinceStart()
{
    // The static clock starts at the first call, so the step log counts from the first logged
    // step.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

// The word of an "answer" step, turned into the button the box returns; an unknown word gives
// nullopt, which the step reports.
std::optional<int> BoxAnswer(const std::string& word)
{
    if (word == "ok")
        return fw::IDOK;
    if (word == "cancel")
        return fw::IDCANCEL;
    if (word == "yes")
        return fw::IDYES;
    if (word == "no")
        return fw::IDNO;
    if (word == "close")
        return fw::test::kCloseBox;
    return std::nullopt;
}

// "RRGGBB" as the 0x00BBGGRR the colour dialogs take.
std::optional<uint32_t> ColourOf(const std::string& text)
{
    // Example "FF8000": rgb is 0xFF8000; red 0xFF moves to the low byte, green 0x80 stays, blue
    // 0x00 moves up, giving 0x000080FF.
    uint32_t rgb = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, rgb, 16);
    // The length check rejects short or long words, and ptr != end rejects a non-hexadecimal digit
    // inside the six, such as "12345G".
    if (text.size() != 6 || ec != std::errc() || ptr != end)
        return std::nullopt;
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

} // namespace

// The constructor routes the program's dialogs, boxes, pickers, printing, trace and desktop
// openings through the player; the destructor resets each of these hooks.
CScenarioPlayer::CScenarioPlayer(CKvApp& app, Options options)
    : m_app(app)
    , m_options(std::move(options))
{
    // A modal dialog calls OnDialog from inside its own loop, so the scenario's steps for it run
    // while it is open.
    fw::Dialog::setModalHook([this](fw::Dialog& dialog) { OnDialog(dialog); });
    // Boxes that return through this hook without being shown take the same answer queue as shown
    // ones.
    fw::setMessageBoxHook(
        [this](const std::string& text, uint32_t type) { return OnMessageBox(text, type).result; });
    // Every box comes up as the user meets it; the scenario's answer is pressed on it by its keys.
    // Boxes take the queued answers in the order they come up (a host's notice may come up over
    // a question before the question had the activation), each pressed once its box is active.
    fw::setShownBoxHook([this](QDialog& shown, const std::string& text, uint32_t type) {
        // A box whose text HoldsBox accepts goes to HoldBox and takes no queued answer here.
        if (HoldsBox(text))
            return HoldBox(shown, text, type);
        // The answer is taken from the queue as the box comes up, so boxes take answers in the
        // order they appear, not the order they become active.
        const Answer answer = OnMessageBox(text, type);
        // The QPointer notices a box destroyed before it became active or during the press; it is
        // checked again after pressing.
        fw::test::whenBoxActive(shown, [this, box = QPointer<QDialog>(&shown), text, type, answer] {
            if (box.isNull())
                return;
            // There is no step to blame inside this callback, so the fault goes to BoxFault, which
            // keeps only the first failure.
            if (!fw::test::pressBoxAnswer(*box, answer.result, answer.road))
                BoxFault("the box offers no answer " + std::to_string(answer.result) + " by "
                    + fw::test::roadName(answer.road) + ": " + Utf8(text));
            if (!box.isNull() && box->isVisible()) {
                BoxFault("the box is still open after its answer: " + Utf8(text));
                // A box still open after its answer is closed with the unattended answer so the
                // program does not stay blocked on it.
                box->done(fw::unattendedAnswer(type));
            }
        });
    });
    fw::setFileDialogHook([this](const fw::FileDialogRequest&) -> std::optional<std::string> {
        Cover("event file dialog");
        // An empty queue cancels the dialog and leaves the queue as it is; an empty entry, which
        // "file cancel" queues, is taken off and cancels too.
        if (m_files.empty() || m_files.front().empty()) {
            if (!m_files.empty())
                m_files.pop_front();
            return std::nullopt;
        }
        // The scenario names the file as the user picks it in the dialog (UTF-8 text); the
        // dialog's own way takes it on to the program.
        std::string path = m_files.front();
        m_files.pop_front();
        return path;
    });
    fw::setColorDialogHook([this](uint32_t initial) -> std::optional<uint32_t> {
        Cover("event colour dialog");
        // The colour the dialog opened on is kept for expect-colour even when no answer is queued.
        m_lastColourShown = initial;
        if (m_colours.empty())
            return std::nullopt;
        // A queued nullopt comes from "colour cancel" and cancels the dialog.
        const std::optional<uint32_t> answer = m_colours.front();
        m_colours.pop_front();
        return answer;
    });
    // The printer is a PDF file that the scenario names.
    fw::setPrintHook([this](const fw::PrintRequest& request) -> std::optional<std::string> {
        Cover(request.preview ? "event print preview" : "event print");
        // The print queue works like the file queue: no entry or an empty one, from "print
        // cancel", returns nullopt.
        std::string path = m_prints.empty() ? std::string() : m_prints.front();
        if (!m_prints.empty())
            m_prints.pop_front();
        return path.empty() ? std::nullopt : std::optional<std::string>(path);
    });
    // Each trace line is written to the log at once and kept in a window of the last kTraceLines
    // for a failure report.
    KvSetTraceSink([this](const std::string& line) {
        std::fprintf(stderr, "kvcore trace: %s\n", Utf8(line).c_str());
        m_trace.push_back(Utf8(line));
        if (m_trace.size() > kTraceLines)
            m_trace.pop_front();
    });
    // A document is never handed to the desktop in a test: the player notes it.
    KvDesktopOpener() = [this](const std::string& path) {
        std::fprintf(stderr, "scenario: the desktop opens %s\n", path.c_str());
        m_opened.push_back(path);
        return true;
    };
    // A failed install is logged but does not stop the run; only the record checks depend on it.
    if (!CRouterRecorder::Install())
        std::fprintf(stderr, "scenario: the router library could not be watched; record checks will fail\n");
    // A fixed 1280 by 800 frame keeps window layouts the same from run to run.
    if (CMainFrameCore* frame = m_app.GetMainFrame())
        frame->resize(1280, 800);
}

CScenarioPlayer::~CScenarioPlayer()
{
    fw::Dialog::setModalHook({});
    fw::setShownBoxHook({});
    fw::setMessageBoxHook({});
    fw::setFileDialogHook({});
    fw::setColorDialogHook({});
    fw::setPrintHook({});
    KvSetTraceSink({});
    KvDesktopOpener() = {};
}

std::string CScenarioPlayer::Language() const
{
    // The language code is used as a suffix in picture file names.
    return fw::language() == fw::Language::Hungarian ? "hu" : "en";
}

bool CScenarioPlayer::Play(const std::vector<ScenarioStep>& steps)
{
    // m_steps points at the caller's vector only while Play runs; OnDialog cancels any dialog that
    // opens when it is null, for example during Finish's logoff.
    m_steps = &steps;
    m_next = 0;
    // nullptr: the top level watches no window, so it runs until the steps end or one fails.
    RunSteps(nullptr);
    m_steps = nullptr;
    return !Failed();
}

void CScenarioPlayer::Finish()
{
    if (ps != nullptr) {
        // Queued answers are dropped before the logoff command, so boxes it raises take the
        // unattended answer.
        m_answers.clear();
        fw::App::runCommandIfEnabled(m_app.GetMainFrame(), ID_KV_LOGOFF);
    }
    // Each record type the router recorder saw sent is counted as a coverage line.
    for (const RecordedMessage& m : CRouterRecorder::Sent())
        Cover("sent " + std::to_string(m.type));
    if (m_options.coveragePath.empty())
        return;
    // Append mode lets several runs write to one coverage file.
    std::ofstream out(m_options.coveragePath, std::ios::app);
    for (const std::string& line : m_coverage)
        out << line << '\n';
}

// Example: with stepSeconds 10 there are at most 2000 rounds of about 5 ms; done is checked once
// more after the loop, so a condition met in the last round still counts.
bool CScenarioPlayer::WaitFor(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_options.stepSeconds);
    // Each round lets the event loop run (timers, the router poll, posted
    // commands) for a moment; the count bounds the loop even if time stood still.
    const long rounds = static_cast<long>(m_options.stepSeconds) * 200;
    for (long i = 0; i < rounds; ++i) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            break;
        // A local event loop quit by a 5 ms timer lets timers, the router poll and posted commands
        // run without leaving the step.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// RunSteps and OnDialog recurse into each other: a dialog opened by a step runs its steps here
// with window set to it, and returns when it hides so the outer level goes on from the shared
// m_next.
void CScenarioPlayer::RunSteps(QWidget* window)
{
    const std::vector<ScenarioStep>& steps = *m_steps;
    while (!Failed() && m_next < steps.size()) {
        // Once the watched dialog is gone, the remaining steps belong to an outer level.
        if (window != nullptr && !window->isVisible())
            return;
        const ScenarioStep& step = steps[m_next];
        std::fprintf(
            stderr, "scenario: [%lld ms] %s: %s\n", SinceStart(), step.Where().c_str(), step.Text().c_str());
        // The step is not run here: OnDialog for a dialog, or the code that answers a box, moves
        // m_next past it; the wait ends then or on a failure.
        if (step.kind == "dialog" || step.kind == "box") {
            // The dialog's or the box's own loop takes this step when it opens.
            const size_t at = m_next;
            if (!WaitFor([&] { return m_next != at || Failed(); }))
                Fail(step,
                    step.kind == "dialog" ? "no dialog " + step.args[0] + " opened"
                                          : "no message box with \"" + step.args[0] + "\" came up");
            continue;
        }
        // m_next moves on before the step runs, so a dialog the step opens sees its own steps
        // next.
        ++m_next;
        // Expansion works on a copy, so the stored step keeps its ${NAME} words; the error names
        // the step as written.
        ScenarioStep expanded = step;
        std::string missing;
        for (std::string& arg : expanded.args)
            if (!ExpandEnvironment(arg, missing))
                return Fail(step, "the environment has no " + missing);
        const auto began = std::chrono::steady_clock::now();
        // The kind is saved and restored because steps nest through OnDialog, and OnDialog reads
        // it to tell a dialog the user opened from one an event raised.
        const std::string outerKind = m_stepKind;
        m_stepKind = step.kind;
        RunStep(expanded);
        m_stepKind = outerKind;
        NoteFrontWindow();
        const auto ms
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
                  .count();
        std::fprintf(stderr, "scenario: %s: %lld ms\n", step.Where().c_str(), static_cast<long long>(ms));
    }
}

void CScenarioPlayer::OnDialog(fw::Dialog& dialog)
{
    // A box is answered where it is shown (OnMessageBox).
    if (fw::isMessageBox(dialog))
        return;
    const std::string id = std::to_string(dialog.templateId());
    Cover("dialog " + id + " shown");
    // A dialog that no command or button of the user opened came from an
    // event: the logon, the host's pop-ups, a notice.
    if (m_stepKind != "command" && m_stepKind != "press")
        Cover("event dialog " + id);
    std::fprintf(stderr, "scenario: [%lld ms] dialog %s opened\n", SinceStart(), id.c_str());
    // After a failure, or when no scenario is playing, every dialog is cancelled so the program
    // does not wait.
    if (Failed() || m_steps == nullptr) {
        dialog.endDialog(fw::IDCANCEL);
        return;
    }
    const std::vector<ScenarioStep>& steps = *m_steps;
    // A box that came up before this dialog is checked first: the host's next pop-up may come
    // while the box still waits for its answer, as it does for a person.
    const auto shownSinceCheck = [this](const std::string& text) {
        for (size_t i = m_boxesSeen; i < m_boxes.size(); ++i)
            if (ContainsEither(m_boxes[i].text, text))
                return true;
        return false;
    };
    // expect-box steps right ahead of this dialog whose box has already come up are run first, in
    // order, stopping at the first that does not match.
    while (m_next < steps.size() && steps[m_next].kind == "expect-box" && shownSinceCheck(steps[m_next].args[0])) {
        const ScenarioStep& step = steps[m_next++];
        std::fprintf(
            stderr, "scenario: [%lld ms] %s: %s\n", SinceStart(), step.Where().c_str(), step.Text().c_str());
        RunStep(step);
    }
    // The index is held to the last step so a failure here still names a line after the steps run
    // out.
    const ScenarioStep& expected = steps[m_next < steps.size() ? m_next : steps.size() - 1];
    const bool wanted = m_next < steps.size() && expected.kind == "dialog" && expected.args[0] == id;
    // A dialog allowed by allow-dialog is closed by its stored button when that exists and is
    // enabled (0 means none), then cancelled if still visible; a matching "dialog" step comes
    // first.
    if (const auto allowed = m_allowed.find(dialog.templateId()); !wanted && allowed != m_allowed.end()) {
        const uint32_t button = allowed->second;
        if (button != 0 && dialog.item(button) != nullptr && dialog.isItemEnabled(button)) {
            Cover("dialog " + id + " button " + std::to_string(button));
            dialog.userClick(button);
        }
        if (dialog.isVisible())
            dialog.endDialog(fw::IDCANCEL);
        return;
    }
    if (!wanted) {
        Fail(expected, "dialog " + id + " opened where the scenario does not expect it");
        dialog.endDialog(fw::IDCANCEL);
        return;
    }
    // The "dialog" step is used up and the dialog pushed, so steps inside address its controls
    // until it hides.
    ++m_next;
    m_dialogs.push_back(&dialog);
    RunSteps(&dialog);
    // RunSteps returns with the dialog visible and no failure only when the steps ran out.
    if (dialog.isVisible() && !Failed())
        Fail(expected, "dialog " + id + " is still open at the end of the scenario");
    m_dialogs.pop_back();
    if (dialog.isVisible())
        dialog.endDialog(fw::IDCANCEL);
}

CScenarioPlayer::Answer CScenarioPlayer::OnMessageBox(const std::string& text, uint32_t type)
{
    const std::string shown = Utf8(text);
    // Answers are taken first in, first out; with none queued the box gets the unattended answer
    // for its type.
    Answer answer { fw::unattendedAnswer(type) };
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    std::fprintf(stderr, "kv32: message: %s (answer %d by %s)\n", shown.c_str(), answer.result,
        fw::test::roadName(answer.road));
    // Every box is recorded, answered or not, so expect-box and OnDialog can find it later.
    m_boxes.push_back({ shown, type });
    Cover("event message box");
    // The workstation's message box dialog is on the screen and the answer is
    // the button its user presses.
    Cover("dialog " + std::to_string(IDD_MESSAGE_BOX) + " shown");
    Cover("dialog " + std::to_string(IDD_MESSAGE_BOX) + " button " + std::to_string(answer.result));
    return answer;
}

void CScenarioPlayer::BoxFault(const std::string& what)
{
    std::fprintf(stderr, "scenario: %s\n", what.c_str());
    // Only the first failure is kept; unlike Fail, no picture or dump is written.
    if (!Failed())
        m_failure = what;
}

void CScenarioPlayer::Fail(const ScenarioStep& step, const std::string& what)
{
    // Later failures are ignored, and Failed() stops the step loops, so the report describes the
    // first one.
    if (Failed())
        return;
    m_failure = step.Where() + ": " + what;
    std::fprintf(stderr, "\nscenario FAILED at %s: %s\n  %s\n", step.Where().c_str(), step.Text().c_str(),
        what.c_str());
    const std::string picture = "failed-" + step.file + "-" + std::to_string(step.line);
    Shot(picture);
    if (!m_options.shotDir.empty())
        std::fprintf(stderr, "  picture: %s/%s-%s.png\n", m_options.shotDir.c_str(), picture.c_str(),
            Language().c_str());
    const auto& sent = CRouterRecorder::Sent();
    std::fprintf(stderr, "  last records sent:\n");
    // Example: with 20 records sent, i starts at 12 and the last 8 are shown, each cut to 100
    // bytes.
    for (size_t i = sent.size() > 8 ? sent.size() - 8 : 0; i < sent.size(); ++i)
        std::fprintf(stderr, "    %d (%zu bytes) %s\n", sent[i].type, sent[i].bytes.size(),
            Printable(sent[i].bytes.substr(0, 100)).c_str());
    std::fprintf(stderr, "  message boxes:\n");
    for (const Box& box : m_boxes)
        std::fprintf(stderr, "    %s\n", box.text.c_str());
    std::fprintf(stderr, "  trace:\n");
    for (const std::string& line : m_trace)
        std::fprintf(stderr, "    %s\n", line.c_str());
}

std::optional<uint32_t> CScenarioPlayer::Id(const ScenarioStep& step, size_t arg)
{
    const std::optional<long> n = ScenarioNumber(step.args[arg]);
    // The number must fit in 0 to 0xFFFFFFFF; on failure the step has already failed, so callers
    // only return.
    if (!n || *n < 0 || *n > 0xFFFFFFFFL) {
        Fail(step, "\"" + step.args[arg] + "\" is not an id");
        return std::nullopt;
    }
    return static_cast<uint32_t>(*n);
}

void CScenarioPlayer::RunStep(const ScenarioStep& step)
{
    const std::string& kind = step.kind;
    // Steps address the innermost open dialog, the last one OnDialog pushed.
    fw::Dialog* dialog = m_dialogs.empty() ? nullptr : m_dialogs.back();
    const bool needsDialog = kind == "set" || kind == "check" || kind == "press" || kind == "expect-text"
        || kind == "expect-check" || kind == "expect-item" || kind == "page" || kind == "paste"
        || kind == "type" || kind == "type-ahead" || kind == "expect-focus";
    if (needsDialog && dialog == nullptr)
        return Fail(
            step, m_dialogs.empty() ? "no dialog is open" : "a message box is up in front of the dialog");
    // A control of a property sheet's page is reached through the sheet.
    if (needsDialog && kind != "page" && kind != "type" && kind != "type-ahead")
        if (const std::optional<long> control = ScenarioNumber(step.args[0]); control && *control > 0)
            dialog = &ControlOwner(*dialog, static_cast<uint32_t>(*control));
    if (kind == "accounts")
        WriteAccounts(step);
    else if (kind == "restart-host")
        RestartHost(step);
    else if (kind == "peer")
        Peer(step);
    else if (kind == "logon")
        Logon(step);
    else if (kind == "logoff")
        Logoff(step);
    else if (kind == "open") {
        const auto id = Id(step, 0);
        if (!id)
            return;
        CTDoc* doc = m_app.OpenTable(*id, true, true, nullptr);
        if (doc == nullptr)
            return Fail(step, "table window " + step.args[0] + " did not open");
        Cover("table " + step.args[0]);
        // The new table window is given a fixed size and remembered as the front child.
        if (CMainFrameCore* frame = m_app.GetMainFrame())
            if (fw::ChildFrame* child = frame->activeChild()) {
                child->resize(1240, 360);
                m_frontChild = child;
            }
    } else if (kind == "command" || kind == "command-by-id" || kind == "disabled" || kind == "enabled"
        || kind == "checked")
        Command(step, kind);
    else if (kind == "key")
        PressKeys(step, dialog);
    else if (kind == "paste")
        PasteInto(step, *dialog);
    else if (kind == "type")
        TypeKeys(step, *dialog);
    else if (kind == "type-ahead")
        TypeAhead(step, *dialog);
    else if (kind == "expect-focus") {
        const auto id = Id(step, 0);
        if (id && dialog->focusId() != *id)
            Fail(step, "the focus is on control " + std::to_string(dialog->focusId()));
    } else if (kind == "allow-dialog") {
        const auto id = Id(step, 0);
        // Without a second word the button is 0, so the allowed dialog is only cancelled.
        const auto button = step.args.size() > 1 ? Id(step, 1) : std::optional<uint32_t>(0);
        if (id && button)
            m_allowed[*id] = *button;
    } else if (kind == "set")
        SetControl(step, *dialog);
    else if (kind == "check") {
        const auto id = Id(step, 0);
        if (!id)
            return;
        // Any word but "1" asks for the unchecked state.
        const int wanted = step.args[1] == "1" ? 1 : 0;
        if (dialog->item(*id) == nullptr)
            return Fail(
                step, "dialog " + std::to_string(dialog->templateId()) + " has no control " + step.args[0]);
        if (!dialog->isItemEnabled(*id))
            return Fail(step, "control " + step.args[0] + " is disabled");
        // The control is clicked once only when its state differs, then read again, since a click
        // need not reach the wanted state.
        if (dialog->isButtonChecked(*id) != wanted)
            dialog->userClick(*id);
        if (dialog->isButtonChecked(*id) != wanted)
            return Fail(step, "control " + step.args[0] + " did not take the state " + step.args[1]);
    } else if (kind == "press")
        Press(step, *dialog);
    else if (kind == "answer") {
        const auto answer = BoxAnswer(step.args[0]);
        if (!answer)
            return Fail(step, "an answer is ok, cancel, yes, no or close");
        // With one word the answer is pressed by keys; roadNamed gives nullopt for an unknown
        // road.
        const auto road = step.args.size() < 2 ? fw::test::Road::Keys : fw::test::roadNamed(step.args[1]);
        if (!road)
            return Fail(step, "a road is click, tab-enter, tab-space, alt-key, letter, escape or close");
        // A held box takes the answer now instead of the queue.
        if (!m_heldBoxes.empty())
            return AnswerHeldBox(step, *answer, *road);
        m_answers.push_back({ *answer, *road });
    } else if (kind == "file")
        m_files.push_back(step.args[0] == "cancel" ? std::string() : step.args[0]);
    else if (kind == "print")
        m_prints.push_back(step.args[0] == "cancel" ? std::string() : step.args[0]);
    else if (kind == "colour" || kind == "expect-colour") {
        const std::optional<uint32_t> colour
            = step.args[0] == "cancel" ? std::nullopt : ColourOf(step.args[0]);
        // "colour cancel" queues nullopt; for expect-colour "cancel" or a bad word fails, and
        // otherwise the colour must equal the one the last colour dialog opened on.
        if (!colour && (kind == "expect-colour" || step.args[0] != "cancel"))
            return Fail(step, "a colour is six hexadecimal digits, red, green and blue");
        if (kind == "colour")
            m_colours.push_back(colour);
        else if (m_lastColourShown != colour)
            return Fail(step,
                m_lastColourShown ? "the colour dialog opened on another colour"
                                  : "no colour dialog was opened");
    } else if (kind == "expect-box") {
        // The search starts after the box the previous check matched and moves m_boxesSeen past
        // the match, so boxes before it are skipped and each box serves one check.
        size_t found = m_boxes.size();
        const bool seen = WaitFor([&] {
            for (size_t i = m_boxesSeen; i < m_boxes.size(); ++i)
                if (ContainsEither(m_boxes[i].text, step.args[0])) {
                    found = i;
                    return true;
                }
            return false;
        });
        if (!seen) {
            std::string shown;
            for (size_t i = m_boxesSeen; i < m_boxes.size(); ++i)
                shown += "\n    \"" + m_boxes[i].text + "\"";
            return Fail(
                step, "no message box with \"" + step.args[0] + "\"; shown since the last check:" + shown);
        }
        m_boxesSeen = found + 1;
    } else if (kind == "expect-sent")
        ExpectSent(step);
    else if (kind == "expect-unsent")
        ExpectUnsent(step);
    else if (kind == "expect-reply")
        ExpectReply(step);
    else if (kind == "expect-row")
        ExpectRow(step);
    else if (kind == "expect-in-file")
        ExpectInFile(step);
    else if (kind == "expect-printed")
        ExpectPrinted(step);
    else if (kind == "expect-title") {
        std::string title;
        const bool seen = WaitFor([&] {
            fw::GridView* grid = FrontGrid();
            // The title is empty when no list window or no frame is in front, and the failure then
            // shows an empty title.
            title = grid != nullptr && grid->parentFrame() != nullptr
                ? grid->parentFrame()->windowTitle().toStdString()
                : std::string();
            return ContainsEither(title, step.args[0]);
        });
        if (!seen)
            Fail(step, "the window in front is titled \"" + title + "\"");
    } else if (kind == "expect-geometry")
        ExpectGeometry(step);
    else if (kind == "expect-pane")
        ExpectPane(step);
    else if (kind == "expect-text") {
        const auto id = Id(step, 0);
        if (!id)
            return;
        std::string text;
        if (!WaitFor([&] {
                // The text is read again each round and converted to UTF-8 before comparing.
                text = Utf8(dialog->itemText(*id));
                return ContainsEither(text, step.args[1]);
            }))
            Fail(step, "control " + step.args[0] + " shows \"" + text + "\"");
    } else if (kind == "expect-rows")
        ExpectRowCount(step);
    else if (kind == "expect-order")
        ExpectOrder(step);
    else if (kind == "expect-selected")
        ExpectSelected(step);
    else if (kind == "expect-file")
        ExpectFile(step);
    else if (kind == "expect-opened")
        ExpectOpened(step);
    else if (kind == "expect-check") {
        const auto id = Id(step, 0);
        if (!id)
            return;
        if (dialog->item(*id) == nullptr)
            return Fail(
                step, "dialog " + std::to_string(dialog->templateId()) + " has no control " + step.args[0]);
        const int wanted = step.args[1] == "1" ? 1 : 0;
        // Any non-zero check state counts as checked, so a state of 2 compares as 1.
        if (!WaitFor([&] { return (dialog->isButtonChecked(*id) != 0 ? 1 : 0) == wanted; }))
            Fail(step, "control " + step.args[0] + " is " + (wanted != 0 ? "not checked" : "checked"));
    } else if (kind == "expect-item")
        ExpectItem(step, *dialog);
    else if (kind == "row" || kind == "also-row" || kind == "double-click")
        SelectRow(step);
    else if (kind == "title-popup")
        TitlePopup(step);
    else if (kind == "page")
        ShowPage(step, *dialog);
    else if (kind == "expect-shown")
        ExpectShown(step);
    else if (kind == "expect-closed")
        ExpectClosed(step);
    else if (kind == "shot") {
        // An optional second word, which must be "window", makes Shot take its second argument as
        // true.
        if (step.args.size() > 1 && step.args[1] != "window")
            return Fail(step, "a shot's second word is \"window\"");
        Shot(step.args[0], step.args.size() > 1);
    } else if (kind == "close") {
        CMainFrameCore* frame = m_app.GetMainFrame();
        fw::ChildFrame* child = frame != nullptr ? frame->activeChild() : nullptr;
        if (child == nullptr)
            return Fail(step, "no window is open");
        // FrontTable gives 0 when no table is in front, and then no coverage line is added.
        if (const std::uint32_t table = FrontTable())
            Cover("table " + std::to_string(table) + " closed");
        child->closeWithoutAsking();
        // The wait ends when another window or none is active; its result is not checked.
        WaitFor([&] { return frame->activeChild() != child; });
    } else
        Fail(step, "the step is not known to the player");
}
