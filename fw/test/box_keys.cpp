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
#include <QTimer>

namespace fw::test {
namespace {

// Turns of the box's loop to wait for its activation: the first ones at once, the rest a little
// apart, for a window manager that activates a round later.
constexpr int kActivationTurns = 200;
constexpr int kQuickTurns = 20;
constexpr int kSlowTurnMs = 10;
// More presses of Tab than any box has buttons.
constexpr int kMostTabs = 12;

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

void click(QWidget& target, Qt::Key key)
{
    QKeyEvent press(
        QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QApplication::sendEvent(&target, &press);
    if (!target.isVisible())
        return;
    QKeyEvent release(
        QEvent::KeyRelease, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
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

bool pressKeys(QDialog& box, int answer);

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

bool pressKeys(QDialog& box, int answer)
{
    if (answer == kCloseBox) {
        box.close();
        return true;
    }
    QAbstractButton* button = boxButton(box, answer);
    if (button == nullptr || !button->isVisible() || !button->isEnabled())
        return false;
    if (answer == IDCANCEL) {
        click(keyTarget(box), Qt::Key_Escape);
        return true;
    }
    // The focus starts on the default button: Enter presses it. Another button is reached by Tab
    // and pressed by Space.
    if (QApplication::focusWidget() == button) {
        click(*button, Qt::Key_Return);
        return true;
    }
    for (int i = 0; i < kMostTabs && QApplication::focusWidget() != button; ++i)
        click(keyTarget(box), Qt::Key_Tab);
    if (QApplication::focusWidget() != button) {
        // No key reaches a box that never became the active window: the user clicks the button.
        button->click();
        return true;
    }
    click(*button, Qt::Key_Space);
    return true;
}

bool pressBoxAnswer(QDialog& box, int answer)
{
    QWidget* under = windowUnderBox(box);
    if (!pressKeys(box, answer))
        return false;
    // A desktop gives the activation back to the window the box came over before the program
    // goes on; the offscreen platform has no window manager to do it.
    if (!box.isVisible() && under != nullptr && under->isVisible() && !under->isActiveWindow()) {
        under->activateWindow();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

} // namespace fw::test
