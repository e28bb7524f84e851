/*
 * Hands out the installed reply partners, or a default broadcast-partners table while none is
 * installed.
 */
#include "kv32/logic/host/reply_partners.h"

#include "kv32/logic/tables/broadcast_partners.h"

namespace {
CKvBroadcastPartners g_defaults;
CKvReplyPartners* g_partners = nullptr;
} // namespace

void KvSetReplyPartners(CKvReplyPartners* partners)
{
    g_partners = partners;
}

CKvReplyPartners& KvReplyPartners()
{
    return g_partners != nullptr ? *g_partners : g_defaults;
}
