#pragma once
// Keys typed ahead: a person types faster than a busy window reads, and the keys queue up. The
// whole sequence reaches the window with no turn of the event loop between the keys (no timer
// fires, no posted event runs), each key going to the control that has the focus when it arrives,
// the window's shortcuts (its access keys) first, as from the keyboard. Free of GoogleTest, so the
// scenario player types ahead the same way.
#include <QKeyCombination>
#include <QString>
#include <vector>

class QWidget;

namespace fw::test {

// One key as typed: its combination and the text it types (empty for none).
struct TypedKey {
    QKeyCombination key;
    QString text;
};

// The key as a keyboard gives it, with the text it types: a letter (with or without Alt) its
// lower case letter, with Shift its capital; a digit or a sign itself; Space, Enter, Tab, Escape
// and Backspace their characters; Ctrl or Meta nothing.
TypedKey typed(QKeyCombination key);
// Each character as the key that types it.
std::vector<TypedKey> typedText(const QString& text);
// Joins sequences of keys.
std::vector<TypedKey> operator+(std::vector<TypedKey> a, const std::vector<TypedKey>& b);

// Presses and releases the keys one after the other in window (the control it has the focus
// on, else the window itself; a popup of it that is up takes them). A key that ends the window
// does not stop the rest: those reach the window as it is then, as they would on the desktop.
void typeAhead(QWidget& window, const std::vector<TypedKey>& keys);
void typeAhead(QWidget& window, std::initializer_list<QKeyCombination> keys);

// The same keys with a pause after each: the event loop turns until no button of the window is
// drawn pressed any more (bounded), so whatever a key set going has ended before the next key.
void typeOneByOne(QWidget& window, const std::vector<TypedKey>& keys);

} // namespace fw::test
