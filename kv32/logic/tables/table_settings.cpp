/*
 * One settings object for the process, built on the first call and shared by every caller.
 */
#include "kv32/logic/tables/table_settings.h"

CKvTableSettings& KvTableSettings()
{
    static CKvTableSettings settings;
    return settings;
}
