#include "fw/test/type_ahead.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

// Qt's own road for a key to its shortcut (an access key) before the focused widget sees it, as a
// key from the keyboard takes; exported by Qt GUI for test drivers.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
    const QString& text, bool autorep, ushort count);

namespace fw::test {

namespace {

// Longer than any button stays drawn pressed after its key.
constexpr int kSettleMs = 2000;

// Where the next key goes: a popup of the window that is up, else the window's focused control.
QWidget* keyTarget(QWidget& window)
{
    if (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr && popup->isVisible())
        return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    return window.focusWidget() != nullptr ? window.focusWidget() : &window;
}

} // namespace

TypedKey typed(QKeyCombination key)
{
    const int code = key.key();
    const Qt::KeyboardModifiers mods = key.keyboardModifiers();
    if (mods & (Qt::ControlModifier | Qt::MetaModifier))
        return { key, {} };
    if (code >= Qt::Key_A && code <= Qt::Key_Z)
        return { key, QString(QChar(mods & Qt::ShiftModifier ? code : code - Qt::Key_A + 'a')) };
    if (code >= Qt::Key_Space && code <= Qt::Key_AsciiTilde)
        return { key, QString(QChar(code)) };
    switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return { key, QStringLiteral("\r") };
    case Qt::Key_Tab:
        return { key, QStringLiteral("\t") };
    case Qt::Key_Escape:
        return { key, QString(QChar(0x1b)) };
    case Qt::Key_Backspace:
        return { key, QString(QChar(0x08)) };
    default:
        return { key, {} };
    }
}

std::vector<TypedKey> typedText(const QString& text)
{
    std::vector<TypedKey> keys;
    for (const QChar c : text) {
        const bool capital = c.isUpper();
        const int code = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        keys.push_back(
            { QKeyCombination(capital ? Qt::ShiftModifier : Qt::NoModifier, Qt::Key(code)), QString(c) });
    }
    return keys;
}

std::vector<TypedKey> operator+(std::vector<TypedKey> a, const std::vector<TypedKey>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void typeAhead(QWidget& window, const std::vector<TypedKey>& keys)
{
    const QPointer<QWidget> alive(&window);
    for (const TypedKey& k : keys) {
        if (alive.isNull())
            return;
        const QPointer<QWidget> target(keyTarget(window));
        const Qt::Key key = k.key.key();
        const Qt::KeyboardModifiers mods = k.key.keyboardModifiers();
        // A key that a shortcut takes goes no further, as from the keyboard.
        if (qt_sendShortcutOverrideEvent(target, 0, key, mods, k.text, false, 1))
            continue;
        if (target.isNull())
            continue;
        QKeyEvent press(QEvent::KeyPress, key, mods, k.text);
        QApplication::sendEvent(target, &press);
        if (target.isNull())
            continue;
        QKeyEvent release(QEvent::KeyRelease, key, mods, k.text);
        QApplication::sendEvent(target, &release);
    }
}

void typeOneByOne(QWidget& window, const std::vector<TypedKey>& keys)
{
    const QPointer<QWidget> alive(&window);
    for (const TypedKey& key : keys) {
        if (alive.isNull())
            return;
        typeAhead(window, std::vector<TypedKey> { key });
        QCoreApplication::processEvents();
        (void)QTest::qWaitFor(
            [&alive] {
                if (alive.isNull())
                    return true;
                for (const QAbstractButton* button : alive->findChildren<QAbstractButton*>())
                    if (button->isDown())
                        return false;
                return true;
            },
            kSettleMs);
    }
}

void typeAhead(QWidget& window, std::initializer_list<QKeyCombination> keys)
{
    std::vector<TypedKey> typedKeys;
    for (const QKeyCombination key : keys)
        typedKeys.push_back(typed(key));
    typeAhead(window, typedKeys);
}

} // namespace fw::test
