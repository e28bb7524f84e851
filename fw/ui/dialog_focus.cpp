#include "fw/ui/dialog.h"

#include "fw/ui/access_keys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <utility>

// Where the focus goes in a dialog and what an edit shows selected when it arrives. A value
// typed into a field the focus has just reached replaces the field's text instead of joining
// it; only a click places the caret inside the old text, since the user then chose where.
namespace fw {

namespace {
bool takesTab(const QWidget* w, const QWidget* dialog)
{
    if (!w || !w->isVisibleTo(dialog) || !w->isEnabled())
        return false;
    const QWidget* target = w;
    while (target->focusProxy())
        target = target->focusProxy();
    return (target->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// A group of radio buttons is one stop: its checked button, else the first that can take it.
QWidget* firstTabStop(const std::vector<QPointer<QWidget>>& tabOrder, const QWidget* dialog)
{
    for (QWidget* w : tabOrder) {
        if (!takesTab(w, dialog))
            continue;
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->group())
            if (QAbstractButton* checked = radio->group()->checkedButton(); takesTab(checked, dialog))
                return checked;
        return w;
    }
    return nullptr;
}
} // namespace

void Dialog::gotoItem(uint32_t id)
{
    if (QWidget* w = item(id)) {
        w->setFocus(Qt::OtherFocusReason);
        selectWholeText(w);
    }
}

uint32_t Dialog::focusId() const
{
    for (QWidget* f = focusWidget(); f; f = f->parentWidget()) {
        auto it = ids_.find(f);
        if (it != ids_.end())
            return it->second;
        if (f == this)
            break;
    }
    return 0;
}

void Dialog::selectWholeText(QWidget* control)
{
    if (!control)
        return;
    QWidget* target = control;
    while (target->focusProxy())
        target = target->focusProxy();
    if (auto* e = qobject_cast<QLineEdit*>(target)) {
        e->selectAll();
        return;
    }
    if (auto* cb = qobject_cast<QComboBox*>(target)) {
        if (cb->lineEdit())
            cb->lineEdit()->selectAll();
        return;
    }
    const QMetaObject* meta = target->metaObject();
    if (meta->userProperty().name() == QByteArrayLiteral("text") && meta->indexOfSlot("selectAll()") >= 0)
        QMetaObject::invokeMethod(target, "selectAll", Qt::DirectConnection);
}

// A compound control passes the focus to a widget inside it, which is where the focus events go.
void Dialog::watchFocus(QWidget* w)
{
    w->installEventFilter(this);
    // Focusable as its inner part is, so that its label's access key and the first focus find it.
    if (w->focusProxy() && w->focusPolicy() == Qt::NoFocus)
        w->setFocusPolicy(w->focusProxy()->focusPolicy());
    QWidget* proxy = w->focusProxy();
    while (proxy && proxy->focusProxy())
        proxy = proxy->focusProxy();
    if (proxy && proxy != w && w->isAncestorOf(proxy))
        proxy->installEventFilter(this);
}

void Dialog::focusArrived(QObject* watched, Qt::FocusReason reason)
{
    QWidget* control = nullptr;
    for (QObject* o = watched; o && o != this && !control; o = o->parent())
        if (ids_.count(o))
            control = static_cast<QWidget*>(o);
    if (!control)
        return;
    const bool first = std::exchange(firstFocusPending_, false);
    showEnterButton();
    if (reason == Qt::MouseFocusReason)
        return;
    // A window brought back to the front, or a popup closing, returns the focus to a field the
    // user may be typing in: that keeps its caret.
    if (first || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason)
        selectWholeText(control);
}

namespace {

// The field that holds the focus, or the nearest of its parents inside the dialog, that offers
// the method with this signature; null when none does.
QWidget* entryOwner(QWidget* focus, const QWidget* dialog, const char* signature, QMetaMethod& method)
{
    for (QWidget* w = focus; w && w != dialog; w = w->parentWidget()) {
        const int index = w->metaObject()->indexOfMethod(signature);
        if (index >= 0) {
            method = w->metaObject()->method(index);
            return w;
        }
    }
    return nullptr;
}

} // namespace

bool Dialog::endFocusedEntry()
{
    // An entry left waiting while the focus is on Cancel is judged first (the sheet holds those
    // of its pages).
    if (!windowDialog()->judgeWaitingEntry())
        return false;
    QMetaMethod finish;
    QWidget* field = entryOwner(focusWidget(), this, "finishEntry()", finish);
    bool taken = true;
    if (field)
        finish.invoke(field, Qt::DirectConnection, Q_RETURN_ARG(bool, taken));
    return taken;
}

void Dialog::dropFocusedEntry()
{
    QMetaMethod drop;
    if (QWidget* field = entryOwner(focusWidget(), this, "dropEntry()", drop))
        drop.invoke(field, Qt::DirectConnection);
}

bool Dialog::entryRefused(QWidget* field)
{
    Dialog* dialog = nullptr;
    for (QWidget* w = field ? field->parentWidget() : nullptr; w && !dialog; w = w->parentWidget())
        dialog = qobject_cast<Dialog*>(w);
    if (!dialog)
        return false;
    dialog->refusedEntry_ = field;
    // After the click that took the focus (its press and release may still be on their way): a
    // button pressed meanwhile is let go without acting, and the field has the focus again.
    QTimer::singleShot(0, dialog, [dialog] {
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->isDown())
                b->setDown(false);
        if (QWidget* f = std::exchange(dialog->refusedEntry_, nullptr))
            f->setFocus(Qt::OtherFocusReason);
    });
    return true;
}

bool Dialog::closing(const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (const auto* dialog = qobject_cast<const Dialog*>(w))
            return dialog->closing_ || !dialog->isVisible();
    return false;
}

bool Dialog::event(QEvent* event)
{
    if (endedKey(*this, *event)) {
        event->accept();
        return true;
    }
    // A function key reaching the dialog (a step key, a command's key) acts on the fields: the
    // focused one's entry ends first, and a refused one stops the key.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key >= Qt::Key_F1 && key <= Qt::Key_F35 && !endFocusedEntry()) {
            event->accept();
            return true;
        }
    }
    return QDialog::event(event);
}

bool Dialog::ownAccessKey(QObject* watched)
{
    auto* label = qobject_cast<QLabel*>(watched);
    QWidget* control = label ? label->buddy() : nullptr;
    if (!control || !control->isEnabled() || !control->isVisible())
        return false;
    QWidget* focus = focusWidget();
    if (!focus || (focus != control && !control->isAncestorOf(focus)))
        return false;
    // As if the focus had arrived: what was typed is taken (or refused), and the text is selected,
    // so that what is typed next replaces it.
    endFocusedEntry();
    selectWholeText(control);
    return true;
}

void Dialog::relinkTabOrder()
{
    // Qt leaves the chain as it is for a pair with a control that never takes the focus (a
    // label): those are left out, or the controls after them would keep their old places.
    QWidget* previous = nullptr;
    auto link = [&previous](QWidget* w) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    };
    for (QWidget* w : tabOrder_) {
        if (!w)
            continue;
        if (w->focusPolicy() != Qt::NoFocus) {
            link(w);
            continue;
        }
        // A control made of parts that take the focus themselves (a grid's two views).
        for (QWidget* part : w->findChildren<QWidget*>())
            if (part->focusPolicy() != Qt::NoFocus && !part->isWindow() && part->window() == window())
                link(part);
    }
}

// Unless the dialog's code chose where the focus starts, it starts in the template's first
// control that Tab stops at.
void Dialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        markEnded(*this, false);
        firstFocusPending_ = true;
        QWidget* focus = focusWidget();
        if (!focus || !isAncestorOf(focus))
            if (QWidget* first = firstTabStop(tabOrder_, this)) {
                first->setFocus(Qt::TabFocusReason);
                selectWholeText(first);
            }
        showEnterButton();
    }
    QDialog::showEvent(event);
}

} // namespace fw
