#pragma once
// A message box answered as a person at the keyboard answers it, inside the box's own loop:
// Enter for the button that has the focus, Escape for Cancel, Tab to another button and Space on
// it, or the window's close. Free of GoogleTest, so the scenario player answers the same way.
#include <QDialog>
#include <cstdint>
#include <functional>

class QAbstractButton;

namespace fw::test {

// The answer given by closing the box's window (its title bar's close), not by a button.
inline constexpr int kCloseBox = -1;

// The answer that goes ahead with what a box asks: Yes for a question, OK otherwise.
int affirmativeAnswer(uint32_t type);

// The button of a box (the workstation's box dialog or the framework's standard one) that gives
// answer (IDOK, IDYES, ...); null when the box shows none.
QAbstractButton* boxButton(QDialog& box, int answer);

// Runs fn once box is the active window, as a person's keys reach only the active window; after
// a bounded number of turns of the box's loop it runs anyway. Nothing runs if the box is gone or
// closed meanwhile.
void whenBoxActive(QDialog& box, std::function<void()> fn);

// Presses the keys that give answer on the open box (or closes it for kCloseBox). False when the
// box offers no such answer: nothing was pressed.
bool pressBoxAnswer(QDialog& box, int answer);

} // namespace fw::test
