/*
 * Derives the MarketState from a loaded data set: lookups from key or number to position, change
 * streams seeded with every loaded record, the next free numbers and one order book per security.
 * It also names the firms that may see an order, trade, deal or audit event; these lists go with
 * each change added to a stream. BuildMarketState fills securityByKey before it builds the books,
 * because buildBooks finds each order's security through that map.
 */
#include "core/market_state.h"

#include <algorithm>

namespace exchange {

std::vector<std::string> OrderFirms(const Order& o)
{
    return { o.firm };
}

std::vector<std::string> TradeFirms(const Trade& t)
{
    return { t.buyFirm, t.sellFirm };
}

std::vector<std::string> DealFirms(const Deal& d)
{
    return { d.firm, d.counterFirm };
}

// For example, an event with toFirm "A" whose toUser is a trader of firm "B" gives {"A","B"}; if
// that trader is in firm "A", only {"A"} is returned.
std::vector<std::string> AuditFirms(const DataSet& data, const AuditEvent& a)
{
    std::vector<std::string> firms;
    if (!a.toFirm.empty())
        firms.push_back(a.toFirm);
    if (!a.toUser.empty()) {
        for (const Trader& t : data.traders) {
            if (t.user == a.toUser && t.firm != a.toFirm)
                firms.push_back(t.firm);
        }
    }
    // No firm has this code: only those who see every firm's changes see it.
    if (firms.empty())
        firms.emplace_back("\n");
    return firms;
}

namespace {

bool resting(const Order& o)
{
    // An order rests in the book only while it is open with some balance left.
    return o.status == 'O' && o.balance > 0;
}

bool waitingStop(const Order& o)
{
    // A stop waits only while its status is 'I', it has balance left and flag position 12 is '1';
    // flags of 12 characters or fewer never qualify.
    return o.status == 'I' && o.balance > 0 && o.flags.size() > 12 && o.flags[12] == '1';
}

void buildBooks(const DataSet& data, MarketState& st)
{
    // Sizes one book per security, aligned with data.securities.
    st.books.assign(data.securities.size(), Book {});
    for (std::size_t i = 0; i < data.orders.size(); ++i) {
        const Order& o = data.orders[i];
        const auto it = st.securityByKey.find(o.securityKey);
        // Orders whose security key is not loaded go into no book.
        if (it == st.securityByKey.end())
            continue;
        Book& b = st.books[it->second];
        // Checked first, so an open order with an amount goes only to the amount list, never to
        // bids or offers.
        if (o.status == 'O' && o.amount > 0)
            b.amounts.push_back(i);
        else if (resting(o))
            (o.side == 'B' ? b.bids : b.offers).orders.push_back(i);
        else if (waitingStop(o))
            b.stops.push_back(i);
    }
    // Ties stay in load order; bids at 101, 100 and 100 (indices 7, 3 and 5) end as 7, 3, 5.
    for (Book& b : st.books) {
        // Loaded in arrival order: a stable sort by price keeps the time priority.
        std::stable_sort(b.bids.orders.begin(), b.bids.orders.end(),
            [&](std::size_t x, std::size_t y) { return data.orders[x].price > data.orders[y].price; });
        std::stable_sort(b.offers.orders.begin(), b.offers.orders.end(),
            [&](std::size_t x, std::size_t y) { return data.orders[x].price < data.orders[y].price; });
    }
}

} // namespace

void BuildMarketState(const DataSet& data, MarketState& st)
{
    Streams& s = st.streams;
    std::size_t row = 0;
    // Rows count only kind-'0' securities: kinds '0', '1', '0' get rows 0, kNoRow and 1. Only
    // those securities enter the securities stream.
    st.rowOf.assign(data.securities.size(), kNoRow);
    for (std::size_t i = 0; i < data.securities.size(); ++i) {
        st.securityByKey[data.securities[i].key()] = i;
        if (data.securities[i].kind == '0') {
            st.rowOf[i] = row++;
            s.securities.add(i);
        }
    }
    for (std::size_t i = 0; i < data.boards.size(); ++i)
        s.boards.add(i);
    for (std::size_t i = 0; i < data.firms.size(); ++i)
        s.firms.add(i);
    for (std::size_t i = 0; i < data.traders.size(); ++i)
        s.traders.add(i);
    for (std::size_t i = 0; i < data.events.size(); ++i) {
        s.events.add(i);
        // nextEvent ends one past the highest loaded id, whatever order the ids are in.
        st.nextEvent = std::max(st.nextEvent, data.events[i].id + 1);
    }
    for (std::size_t i = 0; i < data.schedule.size(); ++i)
        s.schedule.add(i);
    for (std::size_t i = 0; i < data.orders.size(); ++i) {
        st.orderByNumber[data.orders[i].number] = i;
        s.orders.add(i, OrderFirms(data.orders[i]));
        // nextOrder follows the last loaded order's number, while nextArrival takes the maximum
        // over all orders.
        st.nextOrder = data.orders[i].number + 1;
        st.nextArrival = std::max(st.nextArrival, data.orders[i].arrival + 1);
    }
    for (std::size_t i = 0; i < data.trades.size(); ++i) {
        st.tradeByNumber[data.trades[i].number] = i;
        s.trades.add(i, TradeFirms(data.trades[i]));
        // Every trade also enters lastTrades, which has no firm list.
        s.lastTrades.add(i);
        st.nextTrade = data.trades[i].number + 1;
    }
    for (std::size_t i = 0; i < data.deals.size(); ++i) {
        st.dealByNumber[data.deals[i].number] = i;
        s.deals.add(i, DealFirms(data.deals[i]));
        st.nextDeal = data.deals[i].number + 1;
    }
    for (std::size_t i = 0; i < data.auditEvents.size(); ++i)
        (data.auditEvents[i].stream == 'Y' ? s.auditPrimary : s.auditOther)
            .add(i, AuditFirms(data, data.auditEvents[i]));
    for (std::size_t i = 0; i < data.cash.size(); ++i)
        s.cash.add(i);
    for (std::size_t i = 0; i < data.holdings.size(); ++i)
        s.holdings.add(i);
    for (const ExchangeMessage& m : data.messages)
        st.nextMessage = std::max(st.nextMessage, m.key + 1);
    for (const NewsItem& n : data.news)
        st.nextNews = std::max(st.nextNews, n.id + 1);
    // Each trader record adds one default address range, so a user listed twice gets two.
    for (const Trader& t : data.traders)
        st.addresses[t.user].push_back({ "127.0.0.1", "127.0.0.254" });
    st.loadedOrders = static_cast<uint32_t>(data.orders.size());
    st.loadedTrades = static_cast<uint32_t>(data.trades.size());
    // Runs last, because the books need securityByKey to be complete.
    buildBooks(data, st);
}

std::size_t Streams::total() const
{
    std::size_t n = 0;
    // A ChangeLog added to Streams must also be listed here, or Exchange::handle will not notice
    // its changes.
    for (const ChangeLog* log : { &securities, &boards, &firms, &traders, &markets, &instruments, &events,
             &schedule, &orders, &trades, &deals, &lastTrades, &auditPrimary, &auditOther, &cash, &holdings })
        n += log->size();
    return n;
}

} // namespace exchange
