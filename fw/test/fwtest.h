#pragma once
// Test support for windows and dialogs: modal dialogs driven by a script, scripted answers for
// message boxes, popup menus and common dialogs, and manual time for timers.
#include "fw/core/clock.h"
#include "fw/core/menu.h"
#include "fw/test/box_keys.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/dialog.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fw {
class CmdTarget;
}

namespace fw::test {

using DialogScript = std::function<void(Dialog&)>;

void modalHook(Dialog& dialog);

// Runs dialog.doModal() with script running inside its modal loop. A script that leaves the
// dialog open is a test failure: the dialog is then cancelled so the test never hangs.
int runModal(Dialog& dialog, DialogScript script);

// Where a built dialog does not show its template's texts in `language`: the caption (id 0)
// and each label, button, box and frame with a caption that is not empty (an empty one holds
// a value), one line each ("id: shown | expected");
// in Hungarian a template text without its Hungarian twin is a line too. Ids in `ownTexts`
// are texts the dialog sets itself and are left out. Empty when all is as the template says.
std::vector<std::string> textsNotFromTemplate(
    const Dialog& dialog, Language language, const std::vector<std::uint32_t>& ownTexts = {});

// Stands in front of every message box an application shows from now on (the test main does it):
// the box comes up as the user meets it, modal and active, and the answer is pressed by its keys
// inside the box's own loop (fw/test/box_keys.h). The answer is the one the message-box hook
// (fw::setMessageBoxHook, a Script) gives; a box without one is a test failure and gets the
// answer that changes nothing. A test with windows but no application meets the framework's own
// box; a box raised off the windows' thread is answered by the hook without a window.
void installBoxAnswerer();

// Installs every hook for its lifetime. Answers are consumed in order; what arrives without a
// queued answer is recorded, answered with Cancel (or nothing) and reported as a test failure.
class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Message boxes: the answer (IDOK, IDYES, ..., or kCloseBox for the window's close) for the
    // next box, pressed on the program's own box by the road; texts are recorded. An answer that
    // the box does not offer, or that the road does not reach, is a test failure.
    void answerMessageBox(int result, Road road = Road::Keys) { boxAnswers_.push_back({ result, {}, road }); }
    // The next box: action runs while it is up and active, inside its loop (the session ends, the
    // host logs the user off, ...); it may answer the box itself (pressBoxAnswer). A box still
    // open after it is a test failure and gets the answer that changes nothing.
    using BoxAction = std::function<void(QDialog& box)>;
    void whileMessageBoxOpen(BoxAction action) { boxAnswers_.push_back({ 0, std::move(action), Road::Keys }); }
    const std::vector<std::string>& messageBoxes() const { return boxTexts_; }
    const std::vector<uint32_t>& messageBoxTypes() const { return boxTypes_; }

    // Popup menus: the command to choose in the next one (0 dismisses it); shown menus are kept.
    void answerPopup(uint32_t id) { popupAnswers_.push_back(id); }
    const std::vector<Menu>& popups() const { return popups_; }

    // Common dialogs. A file is answered with the path as the user picks it, as UTF-8 text
    // (".../Letöltések/x.odl"); it reaches the program the way the real dialog's answer does.
    void answerFile(std::optional<std::string> path) { fileAnswers_.push_back(std::move(path)); }
    const std::vector<FileDialogRequest>& fileRequests() const { return fileRequests_; }
    void answerColor(std::optional<uint32_t> color) { colorAnswers_.push_back(color); }
    void answerFont(std::optional<FontChoice> font) { fontAnswers_.push_back(std::move(font)); }
    // Print and preview requests: the PDF file to print into, or nothing to cancel.
    void answerPrint(std::optional<std::string> pdfPath) { printAnswers_.push_back(std::move(pdfPath)); }

    // Dialogs opened with doModal by code under test: the next one with this template id runs
    // the script.
    void expectDialog(uint32_t templateId, DialogScript script);
    const std::vector<uint32_t>& dialogsShown() const { return dialogsShown_; }

    // Everything queued was used.
    bool allAnswersUsed() const;

private:
    friend void modalHook(Dialog&);
    friend struct ScriptBoxHook;
    friend void installBoxAnswerer();
    struct BoxAnswer {
        int result;
        BoxAction action;
        Road road;
    };
    // The next queued answer of a box, recorded; nullopt (and a failure) when none is queued.
    std::optional<BoxAnswer> takeBoxAnswer(const std::string& text, uint32_t type);
    // What to do on a shown box once it is active, taken from the answers in order.
    std::function<void(QDialog&)> answerFor(const std::string& text, uint32_t type);
    std::deque<BoxAnswer> boxAnswers_;
    std::vector<std::string> boxTexts_;
    std::vector<uint32_t> boxTypes_;
    std::deque<uint32_t> popupAnswers_;
    std::vector<Menu> popups_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<FileDialogRequest> fileRequests_;
    std::deque<std::optional<uint32_t>> colorAnswers_;
    std::deque<std::optional<FontChoice>> fontAnswers_;
    std::deque<std::optional<std::string>> printAnswers_;
    std::multimap<uint32_t, DialogScript> dialogScripts_;
    std::vector<uint32_t> dialogsShown_;
};

// A manual clock installed for its lifetime: the application's timers, the trading time and the
// router session's ticks follow it; advance() fires the timers that fall due.
class ManualClock : public fw::ManualClock {
public:
    ManualClock()
        : scope_(*this)
    {
    }
    // One tick of one timer, whatever its period.
    static void tick(CmdTarget& target, uint32_t timerId);
    int64_t now() const { return steadyMs(); }

private:
    ClockScope scope_;
};

// Processes posted events and timers that are already due (bounded).
void processEvents();

} // namespace fw::test
