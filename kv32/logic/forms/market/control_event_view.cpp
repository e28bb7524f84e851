/*
 * Builds what the control event dialog shows from a trade event record. Only type 'G' (reference
 * price) and type 'H' (price limits) give a mode; any other type returns a view with mode 0 and
 * nothing filled.
 */
#include "kv32/logic/forms/market/control_event_view.h"

#include <cstring>

#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/logic/tables/all_tables.h"

KvControlEventView ControlEventView(const TradeEventRec& event)
{
    KvControlEventView v;
    v.mode = event.cEventType == 'G' ? kControlEventReference
        : event.cEventType == 'H'    ? kControlEventLimits
                                     : 0;
    if (v.mode == 0)
        return v;
    // An unfound security leaves the security and board names empty; the board is looked up by the
    // four characters after the first of the security code.
    const int row = CTradeEventTable::FindEventSecurity(event);
    if (row >= 0) {
        const SecurityRec& s = *SecurityTable().GetRec(row);
        v.security = s.szShortName;
        const std::string key(s.szCode, strnlen(s.szCode, sizeof s.szCode));
        const int board = key.size() >= 5 ? BoardTable().FindByCode(key.substr(1, 4).c_str()) : -1;
        if (board >= 0)
            v.board = BoardTable().GetRec(board)->szName;
    }
    const std::string key(event.szMessageKey, strnlen(event.szMessageKey, sizeof event.szMessageKey));
    // The message text is looked up by the event's key, read up to its first NUL or the array's
    // end.
    v.message = ExchMessageTable().GetMessageText(key.c_str());
    if (v.mode == kControlEventLimits) {
        v.title = Kv32MarketDialogString(IDS_PC_PRICE_LIMIT_TITLE);
        // The record's first limit is the upper one, as the supervisor operations window shows it.
        v.upperLimit = event.dUpperLimit.Format(1, 1);
        v.lowerLimit = event.dLowerLimit.Format(1, 1);
    } else
        v.referencePrice = event.dRefPrice.Format(1, 1);
    return v;
}
