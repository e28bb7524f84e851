/*
 * Keeps the installed active list window and the last trading account in program-wide storage.
 */
#include "kv32/logic/forms/orders/active_row.h"

namespace {
KvActiveRow* g_active = nullptr;
} // namespace

void KvSetActiveRow(KvActiveRow* row)
{
    g_active = row;
}

KvActiveRow* KvActiveListRow()
{
    return g_active;
}

std::string& KvLastTradingAccount()
{
    static std::string account;
    return account;
}
