// What a person does after a mouse press on a dialog's Cancel released off the button: the entry of
// the field the press left waits, and the focus is on Cancel. Each key that follows either acts on
// the dialog (it must meet the waiting entry judged first) or cancels it (as a click on Cancel).
#pragma once

#include <QPoint>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "fw/test/keys.h"
#include "fw/ui/dialog.h"

namespace kv32test {

// The press on Cancel, released off it.
inline void PressOffCancel(fw::Dialog& d)
{
    QWidget* cancel = d.item(fw::kIdCancel);
    QTest::mousePress(cancel, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(-20, -20));
}

struct KeyOnCancel {
    const char* name;
    std::function<void(fw::Dialog&)> press;
    bool cancels; // else the waiting entry is judged before the key acts
};

// The keys, for a dialog whose access key `letter` (lower case, in the language shown) moves the
// focus to another field than the one waiting, and whose `sendKey` sends or steps what it holds.
inline std::vector<KeyOnCancel> KeysOnCancel(char letter, Qt::Key sendKey)
{
    const Qt::Key letterKey = static_cast<Qt::Key>(Qt::Key_A + (letter - 'a'));
    return {
        { "Enter on Cancel", [](fw::Dialog&) { fw::test::pressKey(Qt::Key_Return); }, true },
        { "Space on Cancel", [](fw::Dialog&) { fw::test::pressKey(Qt::Key_Space); }, true },
        { "an access key alone", [letter](fw::Dialog&) { fw::test::typeKeys(std::string(1, letter).c_str()); },
            false },
        { "an access key with Alt", [letterKey](fw::Dialog&) { fw::test::pressKey(Qt::ALT | letterKey); },
            false },
        { "the function key", [sendKey](fw::Dialog&) { fw::test::pressKey(sendKey); }, false },
        { "Shift+Tab to OK and Enter",
            [](fw::Dialog&) {
                fw::test::pressKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
                fw::test::pressKey(Qt::Key_Return);
            },
            false },
    };
}

} // namespace kv32test
