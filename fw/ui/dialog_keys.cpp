#include "fw/ui/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <utility>

// The keys of a dialog as the desktop's dialog manager gives them. The push button that has the
// focus is the default while it has it: Enter presses the button the user sees focused, and
// presses the default button only from a control that is no push button. A control that takes no
// characters (a button, a check box, a radio button) hands a typed letter on as that letter's
// access key. Qt's own auto-default buttons are not used: they keep the last focused button as
// the default after the focus has gone on to an edit, and a sheet's pages never give it back.
namespace fw {

namespace {

bool isEnter(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers();
    return (key == Qt::Key_Return && mods == Qt::NoModifier)
        || (key == Qt::Key_Enter && (mods & ~Qt::KeypadModifier) == Qt::NoModifier);
}

// The letter or digit of a key typed without Ctrl, Alt or Meta; a null character otherwise.
QChar typedLetter(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = event.text();
    if (text.size() != 1 || !text[0].isLetterOrNumber())
        return {};
    return text[0];
}

} // namespace

void Dialog::setDefaultItem(uint32_t id)
{
    defaultId_ = id;
    showEnterButton();
}

uint32_t Dialog::defaultItem() const
{
    return defaultId_;
}

QPushButton* Dialog::enterButton() const
{
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (focused != nullptr && isAncestorOf(focused) && focused->isEnabled())
        return focused;
    return qobject_cast<QPushButton*>(item(defaultId_));
}

Dialog* Dialog::windowDialog()
{
    auto* top = qobject_cast<Dialog*>(window());
    return top != nullptr ? top : this;
}

void Dialog::showEnterButton()
{
    // A page's controls sit in its sheet's window: the sheet says which button Enter presses.
    Dialog* top = windowDialog();
    QPushButton* shown = top->enterButton();
    const QList<QPushButton*> buttons = top->findChildren<QPushButton*>();
    for (QPushButton* b : buttons)
        if (b != shown && b->isDefault())
            b->setDefault(false);
    if (shown != nullptr && !shown->isDefault())
        shown->setDefault(true);
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(*event)) {
        event->accept();
        // A greyed button is not there to press, by Enter or otherwise.
        QPushButton* button = enterButton();
        if (button != nullptr && button->isVisible() && button->isEnabled())
            button->click();
        return;
    }
    if (const QChar letter = typedLetter(*event); !letter.isNull()) {
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<QAbstractButton*>(focus) != nullptr && isAncestorOf(focus)) {
            event->accept();
            // Sent as Alt and the letter, which the window's shortcuts (the access keys) take
            // first; a letter that is nobody's key then reaches the button and goes no further.
            QKeyEvent alt(QEvent::KeyPress, letter.toUpper().unicode(), Qt::AltModifier, QString(letter));
            QApplication::sendEvent(focus, &alt);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void Dialog::holdEntry(QWidget* field, std::function<void()> judge)
{
    waitingField_ = field;
    judgeWaiting_ = std::move(judge);
}

void Dialog::releaseEntry(const QWidget* field)
{
    if (waitingField_ == field) {
        waitingField_ = nullptr;
        judgeWaiting_ = nullptr;
    }
}

bool Dialog::judgeWaitingEntry()
{
    const QPointer<QWidget> field = std::exchange(waitingField_, nullptr);
    const std::function<void()> judge = std::exchange(judgeWaiting_, nullptr);
    if (field.isNull() || !judge)
        return true;
    // A refused entry says so with its box and gives the focus back to its field, through the
    // dialog that holds the field (a sheet's page).
    Dialog* owner = nullptr;
    for (QWidget* w = field->parentWidget(); w != nullptr && owner == nullptr; w = w->parentWidget())
        owner = qobject_cast<Dialog*>(w);
    if (owner == nullptr)
        owner = this;
    const QPointer<Dialog> watched(owner);
    const bool refusedBefore = owner->refusedEntry_ == field;
    judge();
    return refusedBefore || field.isNull() || watched.isNull() || watched->refusedEntry_ != field;
}

} // namespace fw
