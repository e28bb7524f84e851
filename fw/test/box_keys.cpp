#include "fw/test/box_keys.h"

#include "fw/core/msgbox.h"
#include "fw/ui/dialog.h"
#include "fw/ui/shown_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace fw::test {
namespace {

// Turns of the box's loop to wait for its activation: the first ones at once, the rest a little
// apart, for a window manager that activates a round later.
constexpr int kActivationTurns = 200;
constexpr int kQuickTurns = 20;
constexpr int kSlowTurnMs = 10;
// More presses of Tab than any box has buttons, and than any dialog has controls.
constexpr int kMostTabs = 12;
constexpr int kMostTabStops = 80;

QMessageBox::StandardButton standardButtonOf(int answer)
{
    switch (answer) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

// One key pressed and released in target, sent as a program's key: the window's shortcuts (the
// access keys) take it first, as they take a key from the keyboard.
void click(QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {})
{
    if (text.isEmpty() && key == Qt::Key_Space)
        text = QStringLiteral(" ");
    QPointer<QWidget> alive(&target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&target, &press);
    if (alive.isNull() || !target.isVisible())
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&target, &release);
}

// Where the keys go: the box's focused control, else the box.
QWidget& keyTarget(QDialog& box)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && (focus == &box || box.isAncestorOf(focus)))
        return *focus;
    return box;
}

// Presses Tab (else Shift+Tab) until the focus is on a control that `wanted` accepts; false when
// neither way reaches one.
bool tabUntil(QDialog& window, const std::function<bool(QWidget*)>& wanted)
{
    for (const bool forward : { true, false })
        for (int i = 0; i < kMostTabStops && !wanted(QApplication::focusWidget()); ++i)
            click(keyTarget(window), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                forward ? Qt::NoModifier : Qt::ShiftModifier);
    return wanted(QApplication::focusWidget());
}

// The button's access key, as the key code of its letter (upper case); 0 when it has none.
int accessKeyOf(const QAbstractButton& button)
{
    const QKeySequence key = QKeySequence::mnemonic(button.text());
    return key.isEmpty() ? 0 : key[0].key();
}

bool isCancel(QDialog& window, const QAbstractButton& button)
{
    if (auto* dialog = qobject_cast<Dialog*>(&window))
        return dialog->item(IDCANCEL) == &button;
    if (auto* standard = qobject_cast<QMessageBox*>(&window))
        return standard->button(QMessageBox::Cancel) == &button;
    return false;
}

// The access key typed into the window's focused control: it presses its button at once.
void pressAccessKey(QDialog& window, QAbstractButton& button, Qt::KeyboardModifiers modifiers)
{
    const int key = accessKeyOf(button);
    click(keyTarget(window), static_cast<Qt::Key>(key), modifiers, QString(QChar(key)).toLower());
}

void waitActive(QPointer<QDialog> box, std::function<void()> fn, int turn)
{
    if (box.isNull() || !box->isVisible())
        return;
    if (box->isActiveWindow() || turn >= kActivationTurns) {
        fn();
        return;
    }
    // A box that stays behind is brought to the front, as the user's click on its title would.
    if (turn == kQuickTurns)
        box->activateWindow();
    QTimer::singleShot(turn < kQuickTurns ? 0 : kSlowTurnMs, box.data(),
        [box, fn = std::move(fn), turn]() mutable { waitActive(box, std::move(fn), turn + 1); });
}

} // namespace

int affirmativeAnswer(uint32_t type)
{
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

QAbstractButton* boxButton(QDialog& box, int answer)
{
    if (auto* dialog = qobject_cast<Dialog*>(&box))
        return qobject_cast<QAbstractButton*>(dialog->item(static_cast<uint32_t>(answer)));
    if (auto* standard = qobject_cast<QMessageBox*>(&box)) {
        const QMessageBox::StandardButton which = standardButtonOf(answer);
        return which == QMessageBox::NoButton ? nullptr : standard->button(which);
    }
    return nullptr;
}

void whenBoxActive(QDialog& box, std::function<void()> fn)
{
    waitActive(QPointer<QDialog>(&box), std::move(fn), 0);
}

const char* roadName(Road road)
{
    switch (road) {
    case Road::Keys: return "keys";
    case Road::Click: return "click";
    case Road::TabEnter: return "tab-enter";
    case Road::TabSpace: return "tab-space";
    case Road::AltKey: return "alt-key";
    case Road::Letter: return "letter";
    case Road::Escape: return "escape";
    case Road::Close: return "close";
    }
    return "";
}

std::optional<Road> roadNamed(std::string_view name)
{
    for (const Road road : kAllRoads)
        if (name == roadName(road))
            return road;
    return std::nullopt;
}

bool pressButton(QDialog& window, QAbstractButton& button, Road road)
{
    if (!button.isVisible() || !button.isEnabled())
        return false;
    switch (road) {
    case Road::Keys:
        if (isCancel(window, button)) {
            click(keyTarget(window), Qt::Key_Escape);
            return true;
        }
        // The focus starts on the default button: Enter presses it. Another button is reached by
        // Tab and pressed by Space.
        if (QApplication::focusWidget() == &button) {
            click(button, Qt::Key_Return);
            return true;
        }
        for (int i = 0; i < kMostTabs && QApplication::focusWidget() != &button; ++i)
            click(keyTarget(window), Qt::Key_Tab);
        if (QApplication::focusWidget() != &button) {
            // No key reaches a window that never became the active one: the user clicks the button.
            button.click();
            return true;
        }
        click(button, Qt::Key_Space);
        return true;
    case Road::Click:
        QTest::mouseClick(&button, Qt::LeftButton);
        return true;
    case Road::TabEnter:
    case Road::TabSpace:
        if (!tabUntil(window, [&button](QWidget* focus) { return focus == &button; }))
            return false;
        click(button, road == Road::TabEnter ? Qt::Key_Return : Qt::Key_Space);
        return true;
    case Road::AltKey:
        if (accessKeyOf(button) == 0)
            return false;
        pressAccessKey(window, button, Qt::AltModifier);
        return true;
    case Road::Letter:
        // The letter is an access key only where the focus is on a control that takes no
        // characters: a button, a check box, a radio button.
        if (accessKeyOf(button) == 0
            || !tabUntil(window, [&window](QWidget* focus) {
                   return qobject_cast<QAbstractButton*>(focus) != nullptr && window.isAncestorOf(focus);
               }))
            return false;
        pressAccessKey(window, button, Qt::NoModifier);
        return true;
    case Road::Escape:
        if (!isCancel(window, button))
            return false;
        click(keyTarget(window), Qt::Key_Escape);
        return true;
    case Road::Close:
        if (!isCancel(window, button))
            return false;
        window.close();
        return true;
    }
    return false;
}

bool pressBoxAnswer(QDialog& box, int answer, Road road)
{
    QWidget* under = windowUnderBox(box);
    if (answer == kCloseBox) {
        box.close();
    } else {
        QAbstractButton* button = boxButton(box, answer);
        if (button == nullptr || !pressButton(box, *button, road))
            return false;
    }
    // A desktop gives the activation back to the window the box came over before the program
    // goes on; the offscreen platform has no window manager to do it.
    if (!box.isVisible() && under != nullptr && under->isVisible() && !under->isActiveWindow()) {
        under->activateWindow();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

} // namespace fw::test
