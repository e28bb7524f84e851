/*
 * Serves the reply dispatch by passing each call on to the matching global table: replies,
 * exchange messages, news, order counts, or the print log. It holds no state of its own.
 */
#include "kv32/logic/tables/broadcast_partners.h"

#include <utility>

#include "kv32/logic/host/print_log.h"
#include "kv32/logic/tables/all_tables.h"

int CKvBroadcastPartners::MultiReplyCapacity() const
{
    return RepliesTable().GetCount();
}

void CKvBroadcastPartners::StoreMultiReply(int index, std::string_view text)
{
    RepliesTable().SetMessage(index, text);
}

void CKvBroadcastPartners::TakeExchangeMessage(tagTMSG& message)
{
    ExchMessageTable().StoreDataItem(&message);
}

void CKvBroadcastPartners::EndExchangeMessageBatch()
{
    ExchMessageTable().OnPostReceive();
}

void CKvBroadcastPartners::TakeNewsHead(tagTMSG& message)
{
    NewsTable().StoreDataItem(&message);
}

void CKvBroadcastPartners::EndNewsHeadBatch()
{
    NewsTable().OnPostReceive();
}

bool CKvBroadcastPartners::TakeNewHeadline()
{
    // Returns the pending headline flag and clears it, so each pop-up is taken once.
    return std::exchange(NewsTable().m_bPopup, false);
}

bool CKvBroadcastPartners::TakeUnreadMessage()
{
    CExchMessageTable& messages = ExchMessageTable();
    // Each call uses up one unread message. It gives true only while the count is positive.
    if (messages.m_nPopupCount <= 0)
        return false;
    --messages.m_nPopupCount;
    return true;
}

void CKvBroadcastPartners::SetTradingDate(std::string_view yyyymmdd)
{
    OrdCountTable().SetToday(yyyymmdd);
}

void CKvBroadcastPartners::OfferTradingDate(std::string_view yyyymmdd)
{
    // Sets the date only when none is set. SetTradingDate always replaces it.
    if (OrdCountTable().m_szToday[0] == '\0')
        OrdCountTable().SetToday(yyyymmdd);
}

bool CKvBroadcastPartners::TakePrintFailure()
{
    return KvTakePrintLogFailure();
}
