/*
 * Decides which layout the buy and sell commands open. It finds the security of the selected row
 * in the active list window, looking it up by code for orders, trades and negotiated deals. When
 * there is no such row, it looks at the whole security table instead. It also binds the two
 * commands, so that running and enabling them depend on the same check of the session and the
 * user's rights.
 */
#include "kv32/logic/forms/orders/order_entry_layout.h"

#include <cstring>
#include <string>

#include "fw/core/command.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/host/permissions.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kvcore/app/session_core.h"

namespace {

bool IsPrimary(const SecurityRec& s, const std::string& yes)
{
    // The distribution field is fixed-size and may have no terminator, so strnlen bounds the read.
    // Trailing blanks are then dropped before the text is compared with the yes word.
    std::string text(s.szDistribution, strnlen(s.szDistribution, sizeof s.szDistribution));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // An empty yes word makes every security non-primary.
    return !yes.empty() && text == yes;
}

// The security row of the active window's selected row; -1 none.
int SelectedSecurity()
{
    const KvActiveRow* active = KvActiveListRow();
    if (active == nullptr)
        return -1;
    const int row = active->RecordIndex();
    // Codes are fixed-size fields, read up to their first zero or their full size.
    const auto byCode = [](const char* code, size_t size) {
        return SecurityTable().FindByCode(std::string_view(code, strnlen(code, size)));
    };
    switch (active->TableId()) {
    case kListSecurities:
        // In the securities window the selected record index is itself the security row.
        return row >= 0 && row < SecurityTable().GetCount() ? row : -1;
    case kListOrders:
        if (row >= 0 && row < OrderTable().GetCount())
            return byCode(OrderTable().GetRec(row)->szSecurityCode, sizeof(COrderRec::szSecurityCode));
        return -1;
    case kListTrades:
        if (row >= 0 && row < TradeTable().GetCount())
            return byCode(TradeTable().GetRec(row)->szSecurityCode, sizeof(CTradeRec::szSecurityCode));
        return -1;
    case kListNegDeals:
        if (row >= 0 && row < NegDealTable().GetCount())
            return byCode(NegDealTable().GetRec(row)->szSecurityCode, sizeof(CNegDealRec::szSecurityCode));
        return -1;
    default:
        return -1;
    }
}

} // namespace

bool KvOrderEntryPrimaryLayout()
{
    const std::string yes = Kv32TableString(IDS_YES);
    CSecurityTable& table = SecurityTable();
    // A selected security decides the layout by itself, and the rest of the table is not looked
    // at.
    if (const int row = SelectedSecurity(); row >= 0)
        return IsPrimary(*table.GetRec(row), yes);
    // An empty table gives the regular layout. Otherwise a single non-primary security is enough
    // to give it.
    if (table.GetCount() == 0)
        return false;
    for (int i = 0; i < table.GetCount(); ++i)
        if (!IsPrimary(*table.GetRec(i), yes))
            return false;
    return true;
}

void KvBindOrderEntryCommands(fw::CommandMap& map, std::function<void(int side, bool primary)> run)
{
    for (const unsigned id : { ID_ORDER_BUY, ID_ORDER_SELL }) {
        // The session and the rights are checked again when the command runs, not only in the
        // update handler. The layout is decided at that moment.
        map.onCommand(id, [id, run] {
            if (ps != nullptr && IsCommandAllowed(id))
                run(id == ID_ORDER_BUY ? 1 : 2, KvOrderEntryPrimaryLayout());
        });
        map.onUpdate(id, [id](fw::CmdUI& ui) { ui.enable(ps != nullptr && IsCommandAllowed(id)); });
    }
}
