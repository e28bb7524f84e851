#pragma once
// What the focus leaving a field means for the entry the user is typing into it. The entry ends
// only by the roads that end it (Tab, a click elsewhere in the dialog, a command): the window
// losing the activation or a popup opening leave it as it is, and a mouse press on Cancel leaves it
// waiting until Cancel really closes the dialog (it is dropped then) or the focus moves on from
// Cancel (a press released off the button, then another control: the entry ends then).
#include <QFocusEvent>
#include <functional>

#include "fw/ui/fw_ui_api.h"

class QWidget;

namespace fw {

enum class EntryLeave {
    Keep, // nothing ends: the activation or a popup took the focus for a while
    Drop, // the dialog is closing without taking anything
    End, // the user moved on in the dialog: the entry is taken or refused now
    AwaitCancel, // the focus went to Cancel: see awaitCancel
};

FW_UI_API EntryLeave entryLeaving(const QWidget* field, const QFocusEvent& event);

// After the focus went from the field to its dialog's Cancel button: `drop` runs when the dialog
// closes, `end` when the focus moves on from Cancel to another control of the dialog; nothing runs
// when it comes back to the field (the entry goes on) or while another window has it.
FW_UI_API void awaitCancel(QWidget* field, std::function<void()> end, std::function<void()> drop);

// The field's focus-out, whatever it means: `end` or `drop` now, later, or not at all.
FW_UI_API void onEntryLeaving(
    QWidget* field, const QFocusEvent& event, const std::function<void()>& end, const std::function<void()>& drop);

} // namespace fw
