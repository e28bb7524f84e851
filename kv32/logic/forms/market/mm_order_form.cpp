/*
 * Reads the chosen security's record into the market maker form's rules, keeps and restores the
 * last quote for each security in that record's memo fields, lists a board's securities and builds
 * the confirmation question. Every lookup goes through SecurityAt, so a row out of range gives
 * default rules, empty quotes or no change, and the table is not touched.
 */
#include "kv32/logic/forms/market/mm_order_form.h"

#include <cmath>
#include <cstring>

#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/tables/all_tables.h"

namespace {

// A row outside 0 to the table's count gives nullptr, and every caller checks for it first.
SecurityRec* SecurityAt(int row)
{
    CSecurityTable& t = SecurityTable();
    return row >= 0 && row < t.GetCount() ? t.GetRec(row) : nullptr;
}

// Copies the text with its terminator only when it is shorter than N; otherwise the place becomes
// empty. For N = 8, "1234567" is kept and "12345678" clears the field.
template <size_t N> void Keep(char (&place)[N], const std::string& text)
{
    const std::string kept = text.size() < N ? text : std::string();
    std::memcpy(place, kept.c_str(), kept.size() + 1);
}

} // namespace

KvMMSecurityRules MarketMakerRules(int securityRow)
{
    KvMMSecurityRules r;
    const SecurityRec* s = SecurityAt(securityRow);
    // Set before the lookup, so even an unknown security shows "X 1".
    r.lot = "X 1";
    if (s == nullptr)
        return r;
    r.found = true;
    r.yield = s->cYieldFlag == '1';
    r.accounts = s->cTrdAccFlag == '0';
    r.topUp = s->cTopUpFlag == '1';
    r.session = s->cSessionOrderFlag == '1';
    r.day = s->cDayOrderFlag == '1';
    r.priceDecimals = s->nPriceDec;
    r.yieldDecimals = s->nYieldDec;
    // A lot of 250.4 is rounded to "X 250". A lot of 1 or less, or of 1e15 and above, keeps "X 1",
    // and the upper bound keeps the value inside llround's long long range.
    const double lot = static_cast<double>(s->dLot);
    if (lot > 1.0 && lot < 1e15)
        r.lot = "X " + std::to_string(static_cast<long long>(std::llround(lot)));
    return r;
}

unsigned MarketMakerValidity(const KvMMSecurityRules& rules, unsigned sessionId, unsigned dayId)
{
    // Session wins when both are allowed: with session and day allowed and ids 5 and 7 the result
    // is 5; with neither allowed it is 0.
    return rules.session ? sessionId : (rules.day ? dayId : 0u);
}

void KvLastQuote(int securityRow, KvMMQuoteSide& buy, KvMMQuoteSide& sell)
{
    // Cleared first, so an unknown row leaves both sides with empty texts and useTopUp false.
    buy = {};
    sell = {};
    const SecurityRec* s = SecurityAt(securityRow);
    if (s == nullptr)
        return;
    buy = { s->szMemoBuyPrice, s->szMemoBuyQty, s->szMemoBuyTopUp, s->nMemoBuyUseTopUp != 0 };
    sell = { s->szMemoSellPrice, s->szMemoSellQty, s->szMemoSellTopUp, s->nMemoSellUseTopUp != 0 };
}

void KvKeepQuote(int securityRow, const KvMMQuoteSide& buy, const KvMMQuoteSide& sell)
{
    SecurityRec* s = SecurityAt(securityRow);
    if (s == nullptr)
        return;
    Keep(s->szMemoBuyPrice, buy.price);
    Keep(s->szMemoBuyQty, buy.quantity);
    Keep(s->szMemoBuyTopUp, buy.topUp);
    s->nMemoBuyUseTopUp = buy.useTopUp ? 1 : 0;
    Keep(s->szMemoSellPrice, sell.price);
    Keep(s->szMemoSellQty, sell.quantity);
    Keep(s->szMemoSellTopUp, sell.topUp);
    s->nMemoSellUseTopUp = sell.useTopUp ? 1 : 0;
}

std::vector<KvMMSecurityChoice> MarketMakerSecurities(const std::string& boardName)
{
    std::vector<KvMMSecurityChoice> out;
    const int board = BoardTable().FindByName(boardName.c_str());
    if (board < 0)
        return out;
    // The board's code, not its name, is matched against each security code through CodeHasBoard.
    // An unknown board name gives an empty list.
    const std::string code = BoardTable().GetRec(board)->szCode;
    CSecurityTable& t = SecurityTable();
    for (int i = 0; i < t.GetCount(); ++i) {
        const SecurityRec& s = *t.GetRec(i);
        if (CSecurityTable::CodeHasBoard(s.szCode, code.c_str()))
            out.push_back({ s.szShortName, i });
    }
    return out;
}

std::string MarketMakerQuestion(bool buy, const std::string& board, const std::string& security,
    const std::string& price, const std::string& quantity, const std::string& account)
{
    // The side word is the first of six values passed to the confirmation template, in the order
    // side, board, security, price, quantity, account.
    const std::string side = Kv32DealDialogString(buy ? IDS_DEAL_BUY : IDS_DEAL_SELL);
    return KvFillText(Kv32OrderEntryString(IDS_OE_CONFIRM), { side, board, security, price, quantity, account });
}
