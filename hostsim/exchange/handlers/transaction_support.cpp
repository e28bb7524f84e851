/*
 * Helpers shared by the transaction handlers. The rights, firm and account checks read the trader,
 * rights-set and account tables. Value arithmetic multiplies in 128 bits and clamps to ±kMaxValue.
 * AppendOrder and SetTradeStatus change the day's data and keep the market state's indexes and
 * streams in step. Counted wraps a handler so that each call, accepted or rejected, is counted and
 * logged after the handler runs.
 */
#include "handlers/transaction_support.h"

#include "engine/engine.h"
#include "handlers/operator_settings.h"

namespace exchange {

namespace {

// False when the user has no trader or the trader's rights set is not found; otherwise true on the
// first right of the type whose operator code matches, or of any operator code when anyOperator is
// set.
bool holdsRecord(Exchange& ex, const std::string& user, int type, int op, bool anyOperator)
{
    const Trader* t = ex.trader(user);
    const RightsSet* set = t != nullptr ? ex.rights(t->rights) : nullptr;
    if (set == nullptr)
        return false;
    for (const Right& r : set->rights) {
        if (r.type == type && (anyOperator || r.operatorCode == op))
            return true;
    }
    return false;
}

} // namespace

bool Holds(Exchange& ex, const std::string& user, int type)
{
    return holdsRecord(ex, user, type, 0, true);
}

bool HoldsOperator(Exchange& ex, const std::string& user, int op)
{
    // Looks only at rights of type 142 and needs the operator code to match exactly.
    return holdsRecord(ex, user, 142, op, false);
}

bool SameFirm(Exchange& ex, const std::string& user, const std::string& firm)
{
    const std::string* scope = ex.scopeOf(user);
    // A user for whom scopeOf gives nothing passes for any firm.
    return scope == nullptr || *scope == firm;
}

bool AccountOfFirm(Exchange& ex, const std::string& firm, const std::string& account)
{
    for (const TradingAccount& a : ex.data().accounts) {
        // The first account with this code decides the result; an unknown code gives false.
        if (a.code == account)
            return a.firm == firm && a.status == 'A';
    }
    return false;
}

namespace {

// Wide enough for any 9-digit price times any 16-digit quantity.
__int128 rawValue(const Security& s, int64_t price, int64_t quantity)
{
    // For example, with price decimals 4 and value decimals 2, price 12345 times quantity 100
    // gives 1234500, which is divided twice to 12345; each division truncates toward zero.
    __int128 v = static_cast<__int128>(price) * quantity;
    for (int d = s.priceDecimals; d > s.valueDecimals; --d)
        v /= 10;
    // Scaling up stops once the value passes kMaxValue, so the value stays bounded and clamped
    // then caps it.
    for (int d = s.priceDecimals; d < s.valueDecimals && v <= kMaxValue; ++d)
        v *= 10;
    return v;
}

int64_t clamped(__int128 v)
{
    return static_cast<int64_t>(v > kMaxValue ? kMaxValue : v < -kMaxValue ? -kMaxValue : v);
}

} // namespace

int64_t ValueOf(const Security& s, int64_t price, int64_t quantity)
{
    return clamped(rawValue(s, price, quantity));
}

int64_t PriceUnitsValue(int64_t price, int64_t quantity)
{
    return clamped(static_cast<__int128>(price) * quantity);
}

bool ValueFits(const Security& s, int64_t price, int64_t quantity)
{
    const __int128 units = static_cast<__int128>(price) * quantity;
    // Negative products fail, as do products past kMaxValue either before or after scaling to
    // value decimals.
    return units >= 0 && units <= kMaxValue && rawValue(s, price, quantity) <= kMaxValue;
}

void SetTradeStatus(Exchange& ex, std::size_t trade, char status)
{
    Trade& t = ex.data().trades[trade];
    t.status = status;
    t.amendTime = ex.now();
    ex.state().streams.trades.add(trade, TradeFirms(t));
    ex.state().streams.lastTrades.add(trade);
}

std::size_t AppendOrder(Exchange& ex, Order o)
{
    MarketState& st = ex.state();
    o.number = st.nextOrder++;
    o.entryDate = ex.data().tradingDate;
    o.entryTime = ex.now();
    ex.data().orders.push_back(std::move(o));
    const std::size_t index = ex.data().orders.size() - 1;
    st.orderByNumber[ex.data().orders[index].number] = index;
    const auto sec = st.securityByKey.find(ex.data().orders[index].securityKey);
    if (sec != st.securityByKey.end())
        ++ex.data().securities[sec->second].figures.orders;
    RecordOrderStatistics(ex, index);
    // The reference is taken only after push_back and RecordOrderStatistics, so a vector
    // reallocation cannot leave it dangling.
    const Order& kept = ex.data().orders[index];
    // Only orders with an expiry time that expire today, or have no expiry date, go on the timed
    // list.
    if (kept.expiryTime != "000000" && (kept.expiryDate.empty() || kept.expiryDate == ex.data().tradingDate))
        st.timedOrders.push_back(index);
    return index;
}

TransactionHandler Counted(Exchange& ex, Verdict (*handler)(Exchange&, Call&))
{
    // ex is captured by reference, so the Exchange must outlive the returned handler.
    return [&ex, handler](Call& call) {
        Verdict v = handler(ex, call);
        MarketState& st = ex.state();
        ++st.transactions;
        st.rejected += v.accepted ? 0 : 1;
        st.lastTransactionTime = ex.now();
        LogTransaction(ex, v.accepted);
        return v;
    };
}

} // namespace exchange
