// The player's steps on windows that are not the scenario's own modal
// dialogs: the pages of a property sheet, reached by clicking their tabs, a
// window that shows itself and goes by itself (the start-up window), and keys
// pressed where the user's focus is, one by one or typed ahead.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>

#include "fw/ui/childframe.h"
#include "fw/ui/dialog.h"
#include "fw/test/type_ahead.h"
#include "fw/ui/propertysheet.h"
#include "kv32/app/kv_app.h"
#include "kvcore/frame/main_frame_core.h"
#include "scenario_player.h"

// Qt's own road for a key to its shortcut (an access key, a menu key) before the focused widget
// sees it, as a key from the keyboard takes; exported by Qt GUI for test drivers.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
    const QString& text, bool autorep, ushort count);

namespace {

// A visible window of the dialog template that no scenario step runs.
fw::Dialog* ShownWindow(uint32_t templateId)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<fw::Dialog*>(widget);
        if (dialog != nullptr && dialog->isVisible() && dialog->templateId() == templateId)
            return dialog;
    }
    return nullptr;
}

} // namespace

fw::Dialog& CScenarioPlayer::ControlOwner(fw::Dialog& dialog, uint32_t id)
{
    auto* sheet = dynamic_cast<fw::PropertySheet*>(&dialog);
    if (sheet == nullptr || dialog.item(id) != nullptr)
        return dialog;
    fw::PropertyPage* page = sheet->page(sheet->activeIndex());
    return page != nullptr && page->item(id) != nullptr ? *page : dialog;
}

void CScenarioPlayer::ShowPage(const ScenarioStep& step, fw::Dialog& dialog)
{
    const auto id = Id(step, 0);
    if (!id)
        return;
    auto* sheet = dynamic_cast<fw::PropertySheet*>(&dialog);
    if (sheet == nullptr)
        return Fail(step, "dialog " + std::to_string(dialog.templateId()) + " is no property sheet");
    std::string pages;
    for (int i = 0; i < sheet->pageCount(); ++i) {
        if (sheet->page(i)->templateId() != *id) {
            pages += " " + std::to_string(sheet->page(i)->templateId());
            continue;
        }
        // The tab's click: the sheet asks the page in front whether it may be left.
        if (auto* tabs = sheet->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly))
            tabs->setCurrentIndex(i);
        if (sheet->activeIndex() != i)
            return Fail(step, "page " + step.args[0] + " did not come to the front");
        Cover("dialog " + step.args[0] + " shown");
        return;
    }
    Fail(step, "the property sheet has no page " + step.args[0] + "; its pages:" + pages);
}

void CScenarioPlayer::ExpectShown(const ScenarioStep& step)
{
    const auto id = Id(step, 0);
    if (!id)
        return;
    fw::Dialog* window = nullptr;
    if (!WaitFor([&] { return (window = ShownWindow(*id)) != nullptr; }))
        return Fail(step, "no window of dialog " + step.args[0] + " is shown");
    m_shownWindow = window;
    Cover("dialog " + step.args[0] + " shown");
    Cover("event dialog " + step.args[0]);
}

void CScenarioPlayer::ExpectClosed(const ScenarioStep& step)
{
    const auto id = Id(step, 0);
    if (!id)
        return;
    if (!WaitFor([&] { return ShownWindow(*id) == nullptr; }))
        return Fail(step, "the window of dialog " + step.args[0] + " is still shown");
    m_shownWindow = nullptr;
    Cover("dialog " + step.args[0] + " closed");
}

void CScenarioPlayer::PressKeys(const ScenarioStep& step, fw::Dialog* dialog)
{
    const QKeySequence keys
        = QKeySequence::fromString(QString::fromStdString(step.args[0]), QKeySequence::PortableText);
    if (keys.isEmpty())
        return Fail(step, "\"" + step.args[0] + "\" names no key");
    for (int i = 0; i < keys.count(); ++i)
        if (keys[i].key() == Qt::Key_unknown)
            return Fail(step, "\"" + step.args[0] + "\" names no key");
    QPointer<QWidget> target;
    if (step.args.size() > 1) {
        if (dialog == nullptr)
            return Fail(step, "no dialog is open");
        const auto id = Id(step, 1);
        if (!id)
            return;
        target = ControlOwner(*dialog, *id).item(*id);
        if (target == nullptr)
            return Fail(step, "dialog " + std::to_string(dialog->templateId()) + " has no control " + step.args[1]);
        if (!target->isEnabled())
            return Fail(step, "control " + step.args[1] + " is disabled");
        target->setFocus();
    } else if (dialog != nullptr) {
        target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    } else if (CMainFrameCore* frame = m_app.GetMainFrame()) {
        // Keys go where the keyboard sends them: to the control with the focus in the window the
        // user works in (a list's grid), else to that window.
        QWidget* child = frame->activeChild();
        target = child == nullptr ? static_cast<QWidget*>(frame)
                                  : (child->focusWidget() != nullptr ? child->focusWidget() : child);
    }
    if (target == nullptr)
        return Fail(step, "no window is open");
    // Keys come to the active window (the main window's shortcut keys and a dialog's access keys
    // answer only there). A host's dialog passing meanwhile can leave no window active: the
    // window is activated again, as the user's click on it does.
    const QPointer<QWidget> window = target->window();
    WaitFor([&window] {
        if (window == nullptr || window->isActiveWindow())
            return true;
        window->activateWindow();
        return false;
    });
    if (target == nullptr)
        return Fail(step, "the window closed on its activation");
    // The events pass the application's input watch, as the keyboard's do.
    for (int i = 0; i < keys.count() && target != nullptr; ++i) {
        const QKeyCombination combination = keys[i];
        // A key that a shortcut takes (an access key leaves the focus where it is) goes no
        // further, as from the keyboard.
        if (qt_sendShortcutOverrideEvent(
                target, 0, int(combination.key()), combination.keyboardModifiers(), QString(), false, 1))
            continue;
        if (target == nullptr)
            break;
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QApplication::sendEvent(target, &press);
        if (target == nullptr)
            break;
        QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
        QApplication::sendEvent(target, &release);
    }
}

void CScenarioPlayer::TypeAhead(const ScenarioStep& step, fw::Dialog& dialog)
{
    std::vector<fw::test::TypedKey> keys;
    for (const std::string& name : step.args) {
        if (name.rfind("alt:", 0) == 0) {
            // A button's access key, or that of the label before a field, in the language shown.
            const std::optional<long> id = ScenarioNumber(name.substr(4));
            QWidget* control = id ? ControlOwner(dialog, uint32_t(*id)).item(uint32_t(*id)) : nullptr;
            QString caption;
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                caption = button->text();
            for (QLabel* label : dialog.findChildren<QLabel*>())
                if (control != nullptr && caption.isEmpty() && label->buddy() == control)
                    caption = label->text();
            const QKeySequence key = QKeySequence::mnemonic(caption);
            if (key.isEmpty())
                return Fail(step, "\"" + name + "\" names no control with an access key");
            keys.push_back(fw::test::typed(QKeyCombination(Qt::AltModifier, key[0].key())));
            continue;
        }
        const QKeySequence key = QKeySequence::fromString(QString::fromStdString(name), QKeySequence::PortableText);
        if (key.count() != 1 || key[0].key() == Qt::Key_unknown)
            return Fail(step, "\"" + name + "\" names no key");
        keys.push_back(fw::test::typed(key[0]));
    }
    // Keys come to the active window, and its access keys answer only there.
    if (QWidget* window = dialog.window(); !window->isActiveWindow()) {
        window->activateWindow();
        WaitFor([window] { return window->isActiveWindow(); });
    }
    Cover("keys typed ahead");
    fw::test::typeAhead(*dialog.window(), keys);
}

void CScenarioPlayer::PasteInto(const ScenarioStep& step, fw::Dialog& dialog)
{
    const auto id = Id(step, 0);
    if (!id)
        return;
    QWidget* target = dialog.item(*id);
    if (target == nullptr)
        return Fail(step, "dialog " + std::to_string(dialog.templateId()) + " has no control " + step.args[0]);
    if (!target->isEnabled())
        return Fail(step, "control " + step.args[0] + " is disabled");
    QGuiApplication::clipboard()->setText(QString::fromStdString(step.args[1]));
    target->setFocus();
    for (const Qt::Key key : { Qt::Key_A, Qt::Key_V }) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(target, &press);
    }
}

void CScenarioPlayer::TypeKeys(const ScenarioStep& step, fw::Dialog& dialog)
{
    QPointer<QWidget> target = dialog.focusWidget();
    if (target == nullptr)
        return Fail(step, "no control of the dialog has the focus");
    // Each character as the key that types it, with nothing selected or moved first: what the
    // field does with it follows from how the focus arrived.
    for (const QChar c : QString::fromStdString(step.args[0])) {
        if (target == nullptr)
            break;
        const int key = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        if (target == nullptr)
            break;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void CScenarioPlayer::ExpectGeometry(const ScenarioStep& step)
{
    std::optional<long> wanted[4];
    for (size_t i = 0; i < 4; ++i)
        if (step.args[i] != "*" && !(wanted[i] = ScenarioNumber(step.args[i])))
            return Fail(step, "\"" + step.args[i] + "\" is neither a number nor *");
    std::string shown = "no window";
    const bool seen = WaitFor([&] {
        CMainFrameCore* frame = m_app.GetMainFrame();
        const fw::ChildFrame* child = frame != nullptr ? frame->activeChild() : nullptr;
        if (child == nullptr)
            return false;
        const QRect g = child->geometry();
        const long have[4] = { g.left(), g.top(), g.width(), g.height() };
        shown = std::to_string(have[0]) + " " + std::to_string(have[1]) + " " + std::to_string(have[2]) + " "
            + std::to_string(have[3]);
        for (size_t i = 0; i < 4; ++i)
            if (wanted[i] && *wanted[i] != have[i])
                return false;
        return true;
    });
    if (!seen)
        Fail(step, "the window in front is at " + shown);
}
