#pragma once
// Why a control gained or lost the focus, as far as the program's dialogs care.
#include <QtCore/qnamespace.h>

namespace fw {

// A box, a popup or another window came or went: the focus follows the activation, and the user
// has neither left the control nor arrived in it.
inline bool focusFollowsActivation(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace fw
