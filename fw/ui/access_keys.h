#pragma once
// An access key acts when it is pressed, as the desktop's dialog manager has it: keys typed ahead,
// or queued while the window was busy, act in the order typed. The toolkit would draw the button
// pressed and click it a moment later from a timer, so a key typed right after (Enter on the
// default button, Space on the focused one) acted first, on the dialog as it was.
#include "fw/ui/fw_ui_api.h"

#include <functional>

class QEvent;
class QObject;
class QWidget;

namespace fw {

// When event is the access key of a button, or of a label whose control is a button, the button is
// pressed now: a check box or a radio button (and a button a label names) takes the focus first,
// then it is clicked, unless mayClick (asked once the focus has moved) says the focus's move was
// refused. A key shared by several controls is left to the toolkit, which moves the focus among
// them. True when the event was handled here.
FW_UI_API bool pressAccessKeyNow(QObject* watched, QEvent* event, const std::function<bool()>& mayClick = {});

// The buttons of a window that is no fw::Dialog (the toolkit's message box) act on their access
// keys at once; once the window has ended, a key typed ahead into it presses nothing more.
FW_UI_API void accessKeysAtOnce(QWidget& window);

// A dialog that has ended (and is not shown again since) takes no more keys: keys typed ahead into
// it after its answer find it gone, and cannot change the answer.
FW_UI_API void markEnded(QWidget& window, bool ended);
// True for a key event that reaches window after it ended.
FW_UI_API bool endedKey(const QWidget& window, const QEvent& event);

} // namespace fw
