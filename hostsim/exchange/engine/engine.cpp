/*
 * Carries out trades between an incoming and a resting order and keeps the figures, statistics and
 * positions that depend on them in step. FillAt updates both orders' balances, values and average
 * prices, appends a trade that can be found by its number, then moves the security's figures, each
 * side's firm and trader statistics and, for sides with an account, holdings and cash. Each row it
 * touches is added to its stream. RefreshAllFigures rebuilds figures from the loaded orders and
 * trades without recording stream changes. RefreshBookFigures and RemoveFromBook recompute bid and
 * offer figures and bump the book's version.
 */
#include "engine/engine.h"

#include <algorithm>

#include "core/exchange.h"
#include "engine/order_entry.h"
#include "engine/order_rules.h"
#include "handlers/transaction_support.h"

namespace exchange {

namespace {

// The day's price limits: 15% either side of the previous price, on the tick
// grid inside that band. A security without a previous price has none.
void setPriceLimits(Security& s)
{
    // Leaves the limits as they are when there is no usable previous price or tick; the tick check
    // also keeps the divisions below from dividing by zero.
    if (s.previousPrice == kNoValue || s.previousPrice <= 0 || s.tick <= 0)
        return;
    // The upper bound rounds down and the lower bound rounds up in whole price units. For example,
    // a previous price of 1003 gives upper 115345/100 = 1153 and lower (85255+99)/100 = 853.
    const int64_t upper = s.previousPrice * 115 / 100, lower = (s.previousPrice * 85 + 99) / 100;
    // Snaps down to the tick so the limit stays inside the band. With tick 5, 1153 becomes 1150.
    s.figures.upperLimit = upper / s.tick * s.tick;
    // Snaps up to the tick. With tick 5, 853 becomes (853+4)/5*5 = 855.
    s.figures.lowerLimit = (lower + s.tick - 1) / s.tick * s.tick;
}

// The average price of `done` units worth `value`, with two more decimals than the price.
int64_t averagePrice(const Security& s, int64_t value, int64_t done)
{
    // 128 bits leave room for the scaling by powers of ten. The factor 100 adds the two extra
    // decimals. For example, value 12345 with 2 value decimals and 4 price decimals becomes
    // 123450000; over done 10 that gives 12345000, which is 12.345000.
    __int128 v = static_cast<__int128>(value) * 100;
    for (int d = s.valueDecimals; d < s.priceDecimals; ++d)
        v *= 10;
    for (int d = s.valueDecimals; d > s.priceDecimals; --d)
        v /= 10;
    // Truncates. Callers must pass done > 0; FillAt checks this before it calls.
    return static_cast<int64_t>(v / done);
}

// Bid, offer, their depths at the best price and counts from the book; only
// the shown quantities count (a wholly hidden rest sets no price).
void bookFigures(const DataSet& d, const Book& book, SecurityFigures& f)
{
    // Takes the first shown order's price as the best. Depth sums the shown quantities at that
    // price, and count includes every shown order on the side.
    auto side = [&](const BookSide& b, int64_t& best, int64_t& depth, int64_t& count) {
        best = kNoValue;
        depth = 0;
        count = 0;
        for (const std::size_t i : b.orders) {
            const Order& o = d.orders[i];
            if (Visible(o) == 0)
                continue;
            ++count;
            // An order at a worse price still counts but adds no depth.
            if (best != kNoValue && o.price != best)
                continue;
            best = o.price;
            depth += Visible(o);
        }
    };
    side(book.bids, f.bid, f.bidDepth, f.bidCount);
    side(book.offers, f.offer, f.offerDepth, f.offerCount);
    // Counts only orders that show a quantity, so an order resting wholly hidden is not open here.
    f.openOrders = f.bidCount + f.offerCount;
}

// Four figures from `base`: highest volume, highest value, total volume,
// total value. Orders: buy at 0, sell at 4; trades: buy at 8, sell at 12.
void addStatistics(std::array<int64_t, 16>& s, std::size_t base, int64_t quantity, int64_t value)
{
    // The first two slots keep the largest single quantity and value, and the last two accumulate.
    s[base] = std::max(s[base], quantity);
    s[base + 1] = std::max(s[base + 1], value);
    s[base + 2] += quantity;
    s[base + 3] += value;
}

void applyTradeFigures(
    SecurityFigures& f, int64_t price, int64_t quantity, int64_t value, const std::string& time)
{
    // Open is set by the first trade only. High and low start from kNoValue, so the first trade
    // sets both.
    if (f.open == kNoValue)
        f.open = price;
    f.high = f.high == kNoValue ? price : std::max(f.high, price);
    f.low = f.low == kNoValue ? price : std::min(f.low, price);
    f.last = price;
    f.lastQuantity = quantity;
    f.lastValue = value;
    f.lastTime = time;
    f.volumeToday += quantity;
    f.valueToday += value;
    ++f.trades;
}

// Off-market figures move with deal trades only; the on-market ones stay.
void applyOffMarketFigures(const Security& s, SecurityFigures& f, const Trade& t)
{
    f.offMarketLast = t.price;
    // Uses the trade's own yield when it has one. Otherwise it derives the yield from the price
    // when the methods flag at position 10 is '1', and else gives no value.
    f.offMarketYield = t.yield != kNoValue              ? t.yield
        : s.methods.size() > 10 && s.methods[10] == '1' ? YieldFromPrice(t.price)
                                                        : kNoValue;
    f.offMarketQuantity = t.quantity;
    f.offMarketVolume += t.quantity;
    // The running value is capped at kMaxValue instead of growing past it.
    f.offMarketValue = std::min(f.offMarketValue + PriceUnitsValue(t.price, t.quantity), kMaxValue);
}

void publishFirmAndTrader(Exchange& ex, const std::string& firm, const std::string& user)
{
    DataSet& d = ex.data();
    // Adds every matching firm row and every matching trader row, so duplicates are all reported.
    for (std::size_t i = 0; i < d.firms.size(); ++i) {
        if (d.firms[i].code == firm)
            ex.state().streams.firms.add(i);
    }
    for (std::size_t i = 0; i < d.traders.size(); ++i) {
        if (d.traders[i].user == user)
            ex.state().streams.traders.add(i);
    }
}

// A trade moves the security position of each side's account and the cash of
// its firm, user and account (the first cash pool that names them).
void settlePositions(Exchange& ex, const Order& o, const Security& s, int64_t quantity, int64_t value)
{
    DataSet& d = ex.data();
    Streams& streams = ex.state().streams;
    const bool buy = IsBuy(o);
    // Linear search for the account's holding in this instrument.
    std::size_t h = 0;
    while (h < d.holdings.size()
        && !(d.holdings[h].account == o.account && d.holdings[h].instrumentId == s.instrumentId))
        ++h;
    // When no holding is found, a new one is appended at index h, so the reference below is valid
    // in both cases.
    if (h == d.holdings.size()) {
        SecurityPosition fresh;
        fresh.firm = o.firm;
        fresh.account = o.account;
        fresh.instrumentId = s.instrumentId;
        d.holdings.push_back(fresh);
    }
    SecurityPosition& p = d.holdings[h];
    // A buy adds and a sell subtracts, so current can go below zero.
    p.current += buy ? quantity : -quantity;
    (buy ? p.buyQuantity : p.sellQuantity) += quantity;
    (buy ? p.buyValue : p.sellValue) += value;
    streams.holdings.add(h);
    // For each scope (firm, user, account), only the first cash row of that firm that matches gets
    // the value. A buy debits it and a sell credits it. A scope with no matching row is skipped.
    for (const char scope : { 'F', 'U', 'A' }) {
        for (std::size_t i = 0; i < d.cash.size(); ++i) {
            CashPosition& c = d.cash[i];
            const bool mine = c.scope == scope && c.firm == o.firm
                && (scope == 'F' || (scope == 'U' ? c.user == o.user : c.account == o.account));
            if (mine) {
                c.current += buy ? -value : value;
                streams.cash.add(i);
                break;
            }
        }
    }
}

} // namespace

void Fill(Exchange& ex, std::size_t security, std::size_t incoming, std::size_t resting, int64_t quantity)
{
    // The trade price is the resting order's price.
    FillAt(ex, security, incoming, resting, quantity, ex.data().orders[resting].price);
}

void FillAt(Exchange& ex, std::size_t security, std::size_t incoming, std::size_t resting, int64_t quantity,
    int64_t price)
{
    DataSet& d = ex.data();
    MarketState& st = ex.state();
    Security& s = d.securities[security];
    Order& in = d.orders[incoming];
    Order& rest = d.orders[resting];
    // An amount order buys what it takes: its quantity grows, its balance stays 0.
    for (Order* o : { &in, &rest }) {
        if (IsAmountOrder(*o)) {
            o->quantity += quantity;
            o->balance += quantity;
        }
    }
    // One value is used for both orders, the trade and all the statistics.
    const int64_t value = ValueOf(s, price, quantity);
    for (Order* o : { &in, &rest }) {
        o->balance -= quantity;
        o->value += value;
        // Done is the quantity filled so far, on which the average price rests.
        const int64_t done = o->quantity - o->balance;
        if (done > 0)
            o->averagePrice = averagePrice(s, o->value, done);
        // Only a non-amount order that is completely filled becomes 'M'.
        if (o->balance == 0 && !IsAmountOrder(*o))
            o->status = 'M';
    }
    Trade t;
    t.number = st.nextTrade++;
    // The resting order is taken to be on the side opposite the incoming one.
    const Order& buy = IsBuy(in) ? in : rest;
    const Order& sell = IsBuy(in) ? rest : in;
    t.buyOrder = buy.number;
    t.sellOrder = sell.number;
    t.time = ex.now();
    t.buyReference = buy.reference;
    t.sellReference = sell.reference;
    t.buyUser = buy.user;
    t.sellUser = sell.user;
    t.buyFirm = buy.firm;
    t.sellFirm = sell.firm;
    t.buyAccount = buy.account;
    t.sellAccount = sell.account;
    t.securityKey = s.key();
    t.price = price;
    t.quantity = quantity;
    t.value = value;
    t.tradeDate = d.tradingDate;
    t.status = 'M';
    t.source = 'E';
    // On-market trades are disseminated at once, at their trade time.
    t.disseminationTime = t.time;
    t.dissemination = 'I';
    d.trades.push_back(t);
    const std::size_t ti = d.trades.size() - 1;
    // The number index lets cancellation steps find the trade.
    st.tradeByNumber[t.number] = ti;
    st.streams.trades.add(ti, TradeFirms(t));
    st.streams.lastTrades.add(ti);
    applyTradeFigures(s.figures, price, quantity, value, t.time);
    // The loop runs buy then sell. Comparing with &buy picks the buy or sell statistics slot.
    for (const Order* o : { &buy, &sell }) {
        RecordTradeStatistics(ex, s, o->firm, o->user, o == &buy, quantity, value);
        // Holdings and cash move only for a side that names an account.
        if (!o->account.empty())
            settlePositions(ex, *o, s, quantity, value);
    }
    // Only the resting order is published here.
    PublishOrder(ex, resting);
}

void RecordTradeStatistics(Exchange& ex, const Security& s, const std::string& firm, const std::string& user,
    bool buy, int64_t quantity, int64_t value)
{
    MarketState& st = ex.state();
    // Statistics hold the value in whole units, not in the security's value decimals.
    const int64_t whole = WholeUnits(s, value);
    addStatistics(st.firmStatistics[firm], buy ? 8 : 12, quantity, whole);
    addStatistics(st.traderStatistics[user], buy ? 8 : 12, quantity, whole);
    publishFirmAndTrader(ex, firm, user);
}

void RecordOrderStatistics(Exchange& ex, std::size_t order)
{
    const Order& o = ex.data().orders[order];
    const Security* s = ex.security(o.securityKey);
    // An order of an unknown security still counts its quantity, with a value of 0.
    const int64_t value = s != nullptr ? WholeUnits(*s, ValueOf(*s, o.price, o.quantity)) : 0;
    MarketState& st = ex.state();
    addStatistics(st.firmStatistics[o.firm], IsBuy(o) ? 0 : 4, o.quantity, value);
    addStatistics(st.traderStatistics[o.user], IsBuy(o) ? 0 : 4, o.quantity, value);
    publishFirmAndTrader(ex, o.firm, o.user);
}

void PublishOrder(Exchange& ex, std::size_t order)
{
    ex.state().streams.orders.add(order, OrderFirms(ex.data().orders[order]));
}

void RefreshBookFigures(Exchange& ex, std::size_t security)
{
    MarketState& st = ex.state();
    bookFigures(ex.data(), st.books[security], ex.data().securities[security].figures);
    // Book windows send the book only when this version is above the one they last saw.
    ++st.books[security].version;
    // The security's figures are streamed only when the security has a row.
    if (st.rowOf[security] != kNoRow)
        st.streams.securities.add(security);
}

void RefreshAllFigures(Exchange& ex)
{
    DataSet& d = ex.data();
    MarketState& st = ex.state();
    // Counts every order of a known security, whatever its status.
    for (const Order& o : d.orders) {
        const auto it = st.securityByKey.find(o.securityKey);
        if (it != st.securityByKey.end())
            ++d.securities[it->second].figures.orders;
    }
    for (const Trade& t : d.trades) {
        const auto it = st.securityByKey.find(t.securityKey);
        // Withdrawn trades ('W') and trades of unknown securities add nothing.
        if (it == st.securityByKey.end() || t.status == 'W')
            continue;
        Security& s = d.securities[it->second];
        // Deal trades carry the same number on both sides and feed only the off-market figures.
        if (IsDealTrade(t))
            applyOffMarketFigures(s, s.figures, t);
        else
            applyTradeFigures(s.figures, t.price, t.quantity, t.value, t.time);
    }
    // Without recording changes: the loaded state is where the streams start.
    for (std::size_t i = 0; i < d.securities.size(); ++i) {
        Security& s = d.securities[i];
        // The reference price is the previous price.
        s.figures.reference = s.previousPrice;
        setPriceLimits(s);
        bookFigures(d, st.books[i], s.figures);
    }
}

void RecordOffMarketTrade(Exchange& ex, const Trade& t)
{
    // A trade of an unknown security changes nothing.
    const auto it = ex.state().securityByKey.find(t.securityKey);
    if (it == ex.state().securityByKey.end())
        return;
    Security& s = ex.data().securities[it->second];
    applyOffMarketFigures(s, s.figures, t);
    if (ex.state().rowOf[it->second] != kNoRow)
        ex.state().streams.securities.add(it->second);
}

void RemoveFromBook(Exchange& ex, std::size_t order)
{
    const Order& o = ex.data().orders[order];
    const auto it = ex.state().securityByKey.find(o.securityKey);
    if (it == ex.state().securityByKey.end())
        return;
    Book& book = ex.state().books[it->second];
    // Searches the order's own side, then the stops, then the amounts. The first list that holds
    // the order loses it, and the figures and version are refreshed. An order found in none
    // changes nothing, and the version is not bumped.
    for (auto* list : { &(IsBuy(o) ? book.bids : book.offers).orders, &book.stops, &book.amounts }) {
        const auto at = std::find(list->begin(), list->end(), order);
        if (at != list->end()) {
            list->erase(at);
            RefreshBookFigures(ex, it->second);
            return;
        }
    }
}

} // namespace exchange
