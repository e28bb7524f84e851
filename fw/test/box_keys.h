#pragma once
// A message box answered, and a dialog's button pressed, as a person at the keyboard or the mouse
// does it, inside the window's own loop: each road a person has (a click, Tab to the button and
// Enter or Space, its access key with or without Alt, Escape for Cancel, the window's close). Free
// of GoogleTest, so the scenario player answers the same way.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class QAbstractButton;

namespace fw::test {

// The answer given by closing the box's window (its title bar's close), not by a button.
inline constexpr int kCloseBox = -1;

// How a person presses a button.
enum class Road {
    Keys, // what the keys offer first: Enter on the focused button, Escape for Cancel, else Tab and Space
    Click, // a mouse click on the button
    TabEnter, // Tab until the button has the focus, then Enter
    TabSpace, // Tab until the button has the focus, then Space
    AltKey, // Alt and the button's access key
    Letter, // the access key's letter alone, typed while the focus is on a button
    Escape, // Escape: Cancel only
    Close, // the window's close: Cancel only
};
inline constexpr Road kAllRoads[] = { Road::Keys, Road::Click, Road::TabEnter, Road::TabSpace, Road::AltKey,
    Road::Letter, Road::Escape, Road::Close };
const char* roadName(Road road);
// The road of a name given by roadName; nullopt for another word.
std::optional<Road> roadNamed(std::string_view name);

// The answer that goes ahead with what a box asks: Yes for a question, OK otherwise.
int affirmativeAnswer(uint32_t type);

// The button of a box (the workstation's box dialog or the framework's standard one) that gives
// answer (IDOK, IDYES, ...); null when the box shows none.
QAbstractButton* boxButton(QDialog& box, int answer);

// Runs fn once box is the active window, as a person's keys reach only the active window; after
// a bounded number of turns of the box's loop it runs anyway. Nothing runs if the box is gone or
// closed meanwhile.
void whenBoxActive(QDialog& box, std::function<void()> fn);

// Presses the button of the window (a dialog or a box) by the road (an access key clicks its
// button at once). False when the road does not reach the button (hidden, greyed, no access key,
// no Tab stop, Escape or the close for another button than Cancel): nothing was pressed.
bool pressButton(QDialog& window, QAbstractButton& button, Road road);

// Presses the keys that give answer on the open box (or closes it for kCloseBox). False when the
// box offers no such answer, or the road does not reach it: nothing was pressed.
bool pressBoxAnswer(QDialog& box, int answer, Road road = Road::Keys);

} // namespace fw::test
