#pragma once
// An edit that a dialog template marks for digits.
#include <string>

#include "fw/ui/fw_ui_api.h"

class QLineEdit;

namespace fw {

// Typing and pasting take digits only, at most `limit` of them (0: any number); a text set by
// code is shown as it is. An entry the field refuses (a letter, a grouped or signed number,
// more digits than fit) is refused whole and shown where the user looks, with a beep and a
// tip at the field, never dropped or cut unseen.
FW_UI_API void makeDigitsOnly(QLineEdit& edit, int limit);
FW_UI_API bool isDigitsOnly(const QLineEdit& edit);
// The tip shown when the field refuses an entry, in the user's language.
FW_UI_API std::string digitsOnlyRefusal(const QLineEdit& edit);

} // namespace fw
