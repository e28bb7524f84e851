#include "kv32/logic/host/shell_dialogs.h"

#include <algorithm>

#include "kv32/logic/host/audit_queue.h"
#include "kvcore/app/session_core.h"

CKvShellDialogsPort& KvShellDialogsPort()
{
    static CKvShellDialogsPort port;
    return port;
}

int KvRunShellDialog(unsigned dialogId)
{
    const auto& run = KvShellDialogsPort().run;
    return run ? run(dialogId) : 0;
}

int KvOnLogNotify()
{
    return ps != nullptr ? KvRunShellDialog(IDD_ALERT_LOG_MESSAGE) : 0;
}

void KvOnAuditNotify()
{
    if (ps == nullptr)
        return;
    const CKvShellDialogsPort& port = KvShellDialogsPort();
    const auto anyQueued = [] {
        const auto& queue = AuditDisplayQueue();
        return std::any_of(queue.begin(), queue.end(), [](int32_t slot) { return slot >= 0; });
    };
    // Events that arrive while the dialog is open (the poll runs inside its modal loop) are only
    // queued, the notification still pending: they are shown by this loop, one dialog each. It
    // stops when a dialog took nothing out of the queue, so that a display that shows nothing
    // cannot spin.
    while (anyQueued() && port.auditDisplay) {
        const auto before = AuditDisplayQueue();
        port.auditDisplay();
        const auto& after = AuditDisplayQueue();
        bool taken = false;
        for (size_t i = 0; i < before.size() && !taken; ++i)
            taken = before[i] >= 0 && after[i] != before[i];
        if (!taken)
            break;
    }
    AuditPopupPending() = false;
    if (port.clearAuditDialogOpen)
        port.clearAuditDialogOpen();
}
