#pragma once
// The road every message box of an application takes to the screen, and the place where someone
// other than a person at the desk (a test, a scenario) stands in front of the box.
#include "fw/core/msgbox.h"
#include "fw/ui/fw_ui_api.h"

#include <cstdint>
#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace fw {

// While set, every message box of an application is shown as a person meets it (modal, taking the
// activation, running its own loop) and the hook runs inside that loop, at its first turn; it
// answers the box by its keys or its close. Texts are Windows-1250.
using ShownBoxHook = std::function<void(QDialog& box, const std::string& text, uint32_t type)>;
FW_UI_API void setShownBoxHook(ShownBoxHook hook);
FW_UI_API const ShownBoxHook& shownBoxHook();

// Whether a box is to be answered without a window: nobody stands in front of the screen (no
// shown-box hook) and the process answers its boxes itself (fw::setMessageBoxHook, an
// unattended run).
FW_UI_API bool boxAnsweredUnseen();

// Runs box as a message box: run() is its modal loop (exec or doModal); the shown-box hook, if
// any, runs inside it. Returns what run returns.
FW_UI_API int runMessageBox(
    QDialog& box, const std::string& text, uint32_t type, const std::function<int()>& run);

// The window that was active when the box came up (null when none was, or it is gone).
FW_UI_API QWidget* windowUnderBox(const QDialog& box);

// The framework's own box (the toolkit's, with its buttons named in the user's language), over
// parent, through runMessageBox. Returns IDOK, IDCANCEL, IDYES or IDNO.
FW_UI_API int standardMessageBox(const std::string& text, uint32_t type, QWidget* parent);

// Whether a window is a message box running through runMessageBox (dialog scripts leave it to
// whoever answers boxes).
FW_UI_API bool isMessageBox(const QWidget& window);

} // namespace fw
