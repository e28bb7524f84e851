#pragma once
// Keys and focus as a user's keyboard gives them to a dialog: shortcuts (a label's access key)
// first, then the focused control; Tab and Shift+Tab walked control by control.
#include "fw/ui/dialog.h"

#include <QKeySequence>
#include <cstdint>
#include <vector>

namespace fw::test {

// Shows the window and makes it the active one, as the user's click on its title would; false
// when the platform does not (focus events and access keys then go nowhere).
bool showActive(QWidget& window);

// One key pressed and released in the focused control of the active window; a key that is a
// shortcut of the window (an access key) goes there instead, as on a keyboard.
void pressKey(QKeyCombination key);

// Types the characters as key presses into the focused control.
void typeKeys(const char* text);

// The controls the focus reaches by pressing Tab (forward) or Shift+Tab count times, as their
// ids (0 for a control that has none).
std::vector<uint32_t> tabWalk(Dialog& dialog, bool forward, size_t count);

// Takes a tip off the screen at once: QToolTip::hideText lets it fade for a while, so a tip
// shown next could not be told from the old one.
void hideTipNow();
// The tip on the screen, or an empty text.
QString tipShown();

} // namespace fw::test
