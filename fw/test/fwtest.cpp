#include "fw/test/fwtest.h"

#include "fw/core/codepage.h"
#include "fw/core/command.h"
#include "fw/ui/app.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/printing.h"
#include "fw/ui/shown_box.h"
#include "fw/ui/text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace fw::test {

namespace {
struct Direct {
    Dialog* dialog;
    DialogScript script;
};
std::vector<Direct> g_direct;
Script* g_script = nullptr;

void installModalHook()
{
    Dialog::setModalHook([](Dialog& d) { modalHook(d); });
}

// Presses answer on the shown box; a box that offers no such answer or stays open is a failure
// and is ended with the answer that changes nothing, so the test goes on.
void pressOrFail(QDialog& box, int answer, const std::string& text, uint32_t type, Road road = Road::Keys)
{
    if (!pressBoxAnswer(box, answer, road))
        ADD_FAILURE() << "message box offers no answer " << answer << " by " << roadName(road) << " (type "
                      << type << "): " << text;
    if (box.isVisible()) {
        ADD_FAILURE() << "message box still open after its answer: " << text;
        box.done(unattendedAnswer(type));
    }
}
} // namespace

// The Script's own message-box hook: a named type, so that the box answerer knows the Script
// (not a hook of the test's) gives the answers.
struct ScriptBoxHook {
    Script* script;
    int operator()(const std::string& text, uint32_t type) const
    {
        const std::optional<Script::BoxAnswer> answer = script->takeBoxAnswer(text, type);
        if (!answer)
            return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
        if (answer->action) {
            ADD_FAILURE() << "an action under a box, but no box is shown (no application): " << text;
            return unattendedAnswer(type);
        }
        return answer->result == kCloseBox ? unattendedAnswer(type) : answer->result;
    }
};

void installBoxAnswerer()
{
    // A test with windows but no application meets a box too: the framework's own, over the
    // active window. A test without anyone to answer, or a box raised off the windows' thread,
    // goes the windowless road as before. An application puts its own handler in place (and
    // takes it away when it goes: the next test's start brings this one back).
    if (App::instance() == nullptr)
        setMessageBoxHandler([](const std::string& text, uint32_t type, uint32_t) {
            const bool windowsThread = QCoreApplication::instance() != nullptr
                && QThread::currentThread() == QCoreApplication::instance()->thread();
            if (!messageBoxHook()) {
                std::fprintf(stderr, "%s\n", cp1250ToUtf8(text).c_str());
                return unattendedAnswer(type);
            }
            if (!windowsThread)
                return messageBoxHook()(text, type);
            return standardMessageBox(text, type, QApplication::activeWindow());
        });
    // The answer is taken when the box comes up, so boxes get their answers in the order they
    // appear even when one comes up over another before that one had the activation (the host's
    // notice over a question); each is pressed once its box is active.
    setShownBoxHook([](QDialog& shown, const std::string& text, uint32_t type) {
        // A copy: a hook may put another in its place while it answers.
        const MessageBoxHook hook = messageBoxHook();
        std::function<void(QDialog&)> answer;
        if (const auto* own = hook.target<ScriptBoxHook>()) {
            answer = own->script->answerFor(text, type);
        } else if (hook) {
            const int result = hook(text, type);
            answer = [result, text, type](QDialog& box) { pressOrFail(box, result, text, type); };
        } else {
            // The test may answer it itself (by its keys) before it is active.
            answer = [text, type](QDialog& box) {
                ADD_FAILURE() << "message box that nobody answers: " << text;
                pressOrFail(box, unattendedAnswer(type), text, type);
            };
        }
        whenBoxActive(shown, [box = QPointer<QDialog>(&shown), answer = std::move(answer)] {
            if (!box.isNull())
                answer(*box);
        });
    });
}

void modalHook(Dialog& d)
{
    // Boxes are answered by the box answerer, as the user meets them.
    if (isMessageBox(d))
        return;
    DialogScript script;
    for (auto it = g_direct.rbegin(); it != g_direct.rend(); ++it)
        if (it->dialog == &d && it->script) {
            script = std::move(it->script);
            break;
        }
    if (!script && g_script) {
        g_script->dialogsShown_.push_back(d.templateId());
        auto it = g_script->dialogScripts_.find(d.templateId());
        if (it != g_script->dialogScripts_.end()) {
            script = std::move(it->second);
            g_script->dialogScripts_.erase(it);
        }
    }
    if (!script) {
        ADD_FAILURE() << "modal dialog " << d.templateId() << " opened without a script";
        d.endDialog(IDCANCEL);
        return;
    }
    script(d);
    if (d.isVisible()) {
        ADD_FAILURE() << "script left dialog " << d.templateId() << " open";
        d.endDialog(IDCANCEL);
    }
}

int runModal(Dialog& dialog, DialogScript script)
{
    installModalHook();
    g_direct.push_back({ &dialog, std::move(script) });
    int result = dialog.doModal();
    g_direct.pop_back();
    return result;
}

Script::Script()
{
    g_script = this;
    installModalHook();
    installBoxAnswerer();
    setMessageBoxHook(ScriptBoxHook { this });
    MainFrame::setPopupHook([this](const Menu& shown) -> uint32_t {
        popups_.push_back(shown);
        if (popupAnswers_.empty()) {
            ADD_FAILURE() << "unexpected popup menu";
            return 0;
        }
        uint32_t id = popupAnswers_.front();
        popupAnswers_.pop_front();
        return id;
    });
    setFileDialogHook([this](const FileDialogRequest& r) -> std::optional<std::string> {
        fileRequests_.push_back(r);
        if (fileAnswers_.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << r.title;
            return std::nullopt;
        }
        auto a = fileAnswers_.front();
        fileAnswers_.pop_front();
        return a;
    });
    setColorDialogHook([this](uint32_t) -> std::optional<uint32_t> {
        if (colorAnswers_.empty()) {
            ADD_FAILURE() << "unexpected colour dialog";
            return std::nullopt;
        }
        auto a = colorAnswers_.front();
        colorAnswers_.pop_front();
        return a;
    });
    setPrintHook([this](const PrintRequest& r) -> std::optional<std::string> {
        if (printAnswers_.empty()) {
            ADD_FAILURE() << "unexpected print request: " << r.title;
            return std::nullopt;
        }
        auto a = printAnswers_.front();
        printAnswers_.pop_front();
        return a;
    });
    setFontDialogHook([this](const FontChoice&) -> std::optional<FontChoice> {
        if (fontAnswers_.empty()) {
            ADD_FAILURE() << "unexpected font dialog";
            return std::nullopt;
        }
        auto a = fontAnswers_.front();
        fontAnswers_.pop_front();
        return a;
    });
}

Script::~Script()
{
    setPrintHook(nullptr);
    setMessageBoxHook(nullptr);
    MainFrame::setPopupHook(nullptr);
    setFileDialogHook(nullptr);
    setColorDialogHook(nullptr);
    setFontDialogHook(nullptr);
    if (g_script == this)
        g_script = nullptr;
}

std::optional<Script::BoxAnswer> Script::takeBoxAnswer(const std::string& text, uint32_t type)
{
    boxTexts_.push_back(text);
    boxTypes_.push_back(type);
    if (boxAnswers_.empty()) {
        ADD_FAILURE() << "unexpected message box: " << text;
        return std::nullopt;
    }
    BoxAnswer answer = std::move(boxAnswers_.front());
    boxAnswers_.pop_front();
    return answer;
}

std::function<void(QDialog&)> Script::answerFor(const std::string& text, uint32_t type)
{
    std::optional<BoxAnswer> answer = takeBoxAnswer(text, type);
    if (!answer) {
        const int result = (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
        return [result, text, type](QDialog& box) { pressOrFail(box, result, text, type); };
    }
    if (!answer->action) {
        const int result = answer->result;
        const Road road = answer->road;
        return [result, text, type, road](QDialog& box) { pressOrFail(box, result, text, type, road); };
    }
    return [action = std::move(answer->action), text, type](QDialog& box) {
        QPointer<QDialog> alive(&box);
        action(box);
        if (!alive.isNull() && alive->isVisible()) {
            ADD_FAILURE() << "message box still open after the action under it: " << text;
            alive->done(unattendedAnswer(type));
        }
    };
}

void Script::expectDialog(uint32_t templateId, DialogScript script)
{
    dialogScripts_.emplace(templateId, std::move(script));
}

bool Script::allAnswersUsed() const
{
    return boxAnswers_.empty() && popupAnswers_.empty() && fileAnswers_.empty() && colorAnswers_.empty()
        && fontAnswers_.empty() && printAnswers_.empty() && dialogScripts_.empty();
}

void ManualClock::tick(CmdTarget& target, uint32_t timerId)
{
    target.onTimer(timerId);
}

void processEvents()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Closed windows delete themselves later; outside an event loop that needs a push.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

std::vector<std::string> textsNotFromTemplate(
    const Dialog& dialog, Language language, const std::vector<std::uint32_t>& ownTexts)
{
    std::vector<std::string> lines;
    const DialogTemplate* tmpl = findDialog(dialog.templateId());
    if (tmpl == nullptr) {
        lines.push_back("no template " + std::to_string(dialog.templateId()));
        return lines;
    }
    const auto own = [&ownTexts](std::uint32_t id) {
        return std::find(ownTexts.begin(), ownTexts.end(), id) != ownTexts.end();
    };
    const auto compare = [&](std::uint32_t id, const char* en, const char* hu, const std::string& shown) {
        if (language == Language::Hungarian && hu == nullptr)
            lines.push_back(std::to_string(id) + ": no Hungarian text for \"" + en + "\"");
        const std::string expected = resourceText(en, hu, language);
        if (shown != expected)
            lines.push_back(std::to_string(id) + ": " + shown + " | " + expected);
    };
    if (tmpl->titleEn != nullptr && !own(0))
        compare(0, tmpl->titleEn, tmpl->titleHu, fromQt(dialog.windowTitle()));
    for (const ControlDef& c : tmpl->controls) {
        const bool captioned = c.kind == ControlKind::Label || c.kind == ControlKind::Button
            || c.kind == ControlKind::DefaultButton || c.kind == ControlKind::CheckBox
            || c.kind == ControlKind::RadioButton || c.kind == ControlKind::GroupBox;
        // A caption left empty is a place for a value the dialog shows.
        if (!captioned || c.en == nullptr || *c.en == '\0' || own(c.id))
            continue;
        // Static texts share one id, so only their twins can be checked, not what shows.
        if (c.id == kStaticId) {
            if (language == Language::Hungarian && c.hu == nullptr)
                lines.push_back("static: no Hungarian text for \"" + std::string(c.en) + "\"");
            continue;
        }
        compare(c.id, c.en, c.hu, dialog.itemText(c.id));
    }
    return lines;
}

} // namespace fw::test
