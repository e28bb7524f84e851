// What the class tests over the program's dialogs and boxes share: a dialog of a template that
// notes the clicks it hears of, the access key of a caption and every type of box.
#pragma once

#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <vector>

#include "fw/core/msgbox.h"
#include "fw/ui/dialog.h"
#include "kvcore/dialogs/message_box_dlg.h"

namespace kv32test {

// A dialog built from a template that notes the clicks it hears of and does nothing more (OK does
// not end it), so that every control can be used in turn on the one dialog.
struct ClickNotes : fw::Dialog {
    explicit ClickNotes(const fw::DialogTemplate& t)
        : fw::Dialog(t)
    {
    }
    void onNotify(uint32_t id, fw::Notify code) override
    {
        if (code == fw::Notify::Clicked)
            clicks.push_back(id);
    }
    std::vector<uint32_t> clicks;
};

// The access key of a caption, as the key code of its letter; 0 when it has none.
inline int AccessKeyOf(const QString& caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? 0 : key[0].key();
}

// Every set of buttons the program's box has.
inline constexpr uint32_t kBoxTypes[] = { fw::MB_OK, fw::MB_OKCANCEL, KV_MB_ABORTRETRYIGNORE,
    fw::MB_YESNOCANCEL, fw::MB_YESNO, KV_MB_RETRYCANCEL };

} // namespace kv32test
