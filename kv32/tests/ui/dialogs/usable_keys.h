// The access keys of a dialog that a person can use as it stands: the class tests over dialogs
// type each of them, over the templates and over the dialogs in their own classes alike.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <cstdint>
#include <map>

#include "click_notes.h"
#include "fw/ui/dialog.h"

namespace kv32test {

// Each key reaching exactly one visible enabled control (a key shared by several moves the focus
// among them, the access keys' own test), with that control's id for the messages (0 for a
// control without one).
inline std::map<int, uint32_t> UsableKeys(fw::Dialog& dialog)
{
    std::map<int, int> use;
    std::map<int, uint32_t> owner;
    const auto count = [&](QWidget* w, const QString& caption, QWidget* control) {
        if (const int key = AccessKeyOf(caption); key != 0 && w->isVisibleTo(&dialog) && w->isEnabled()) {
            ++use[key];
            for (const uint32_t id : dialog.itemIds())
                if (dialog.item(id) == control)
                    owner[key] = id;
        }
    };
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() != nullptr)
            count(label, label->text(), label->buddy());
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        count(box, box->title(), box);
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        count(button, button->text(), button);
    std::map<int, uint32_t> usable;
    for (const auto& [key, n] : use)
        if (n == 1)
            usable[key] = owner[key];
    return usable;
}

} // namespace kv32test
