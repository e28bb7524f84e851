/*
 * Runs the supplied start-up steps in a fixed order and holds the registered notification message
 * ids.
 */
#include "kv32/logic/host/app_startup.h"

bool KvRunStartup(const KvStartupSteps& steps)
{
    steps.loadProfile();
    steps.openPrintLog();
    steps.clearAuditQueue();
    steps.registerMessages();
    // Kept rather than returned at once, so both checks still run after a failed core start.
    const bool started = steps.baseStart();
    if (!steps.regionalCheck())
        return false;
    if (!steps.componentCheck())
        return false;
    return started;
}

KvNotifyMessages& KvNotifications()
{
    static KvNotifyMessages messages;
    return messages;
}
