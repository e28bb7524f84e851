#include "fw/ui/access_keys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QShortcutEvent>
#include <QWidget>

namespace fw {

namespace {

constexpr const char* kEndedProperty = "fwEnded";

bool isKey(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

// Watches the buttons of a window that is no fw::Dialog.
class AccessKeyFilter : public QObject {
public:
    explicit AccessKeyFilter(QWidget& window)
        : QObject(&window)
        , window_(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key typed ahead into a box that has ended: the answer is given.
        if (isKey(*event) && !window_.isVisible())
            return true;
        if (watched == &window_ && event->type() == QEvent::KeyPress)
            return pressLetterNow(*static_cast<QKeyEvent*>(event));
        return pressAccessKeyNow(watched, event);
    }

private:
    // The toolkit's message box takes a letter typed without Alt as its button's key, and clicks
    // the button a moment later too.
    bool pressLetterNow(const QKeyEvent& event)
    {
        if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        for (QAbstractButton* button : window_.findChildren<QAbstractButton*>()) {
            const QKeySequence key = button->shortcut();
            if (!key.isEmpty() && key[0].key() == event.key() && button->isEnabled() && button->isVisible()) {
                button->click();
                return true;
            }
        }
        return false;
    }

    QWidget& window_;
};

} // namespace

bool pressAccessKeyNow(QObject* watched, QEvent* event, const std::function<bool()>& mayClick)
{
    if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous())
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    const bool named = button == nullptr;
    if (auto* label = qobject_cast<QLabel*>(watched))
        button = qobject_cast<QAbstractButton*>(label->buddy());
    if (button == nullptr || !button->isEnabled() || !button->isVisible())
        return false;
    // The toolkit's own rules of who takes the focus: the control a label names, and a button
    // that holds a state.
    const bool takesFocus = named ? button->focusPolicy() != Qt::NoFocus
                                  : button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus);
    const QPointer<QAbstractButton> alive(button);
    if (takesFocus) {
        button->setFocus(Qt::ShortcutFocusReason);
        // The field the focus left may have refused its entry and kept the focus.
        if (alive.isNull() || alive->window()->focusWidget() != alive || (mayClick && !mayClick()))
            return true;
    }
    button->click();
    return true;
}

void markEnded(QWidget& window, bool ended)
{
    window.setProperty(kEndedProperty, ended);
}

bool endedKey(const QWidget& window, const QEvent& event)
{
    return isKey(event) && !window.isVisible() && window.property(kEndedProperty).toBool();
}

void accessKeysAtOnce(QWidget& window)
{
    auto* filter = new AccessKeyFilter(window);
    window.installEventFilter(filter);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        button->installEventFilter(filter);
}

} // namespace fw
