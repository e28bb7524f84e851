// The requesting list windows: order book by price (36), market by order (70)
// and the summary (27). The book windows get the whole book whenever it
// changed since the version they name, else nothing. They show only the
// shown quantities: a wholly hidden rest of an order is left out.
#include <algorithm>
#include <map>

#include "core/exchange.h"
#include "engine/order_entry.h"
#include "engine/order_rules.h"
#include "handlers/paging.h"
#include "handlers/streaming.h"
#include "kvcore/values/field_writer.h"
#include "records/security_records.h"

namespace exchange {

namespace {

// At most 20 price levels per side in the by-price window and 50 orders per side in the by-order
// window.
constexpr std::size_t kMaxLevels = 20;
constexpr std::size_t kMaxOrders = 50;

// A price level as one firm sees it. Own is the shown quantity of that firm's orders, and ownFirst
// is set when the order that opened the level is the firm's.
struct Level {
    int64_t price = 0, quantity = 0, own = 0;
    bool ownFirst = false;
};

// Walks the side in its stored order and opens a new level whenever the price changes. For
// example, shown orders at 100, 100 and 99 give two levels, with quantities summed. It stops
// before adding a 21st level.
std::vector<Level> levels(const DataSet& d, const BookSide& side, const std::string& firm)
{
    std::vector<Level> out;
    for (const std::size_t i : side.orders) {
        const Order& o = d.orders[i];
        const int64_t shown = Visible(o);
        // Orders showing nothing neither open a level nor set its ownFirst mark.
        if (shown == 0)
            continue;
        if (out.empty() || out.back().price != o.price) {
            if (out.size() == kMaxLevels)
                break;
            out.push_back({ o.price, 0, 0, o.firm == firm });
        }
        out.back().quantity += shown;
        if (o.firm == firm)
            out.back().own += shown;
    }
    return out;
}

// How many orders of a side show a quantity.
int64_t shownCount(const DataSet& d, const BookSide& side)
{
    // Counts the whole side, without the level cap, so the header's order count can exceed what
    // the levels cover.
    return std::count_if(
        side.orders.begin(), side.orders.end(), [&](std::size_t i) { return Visible(d.orders[i]) > 0; });
}

// The yield of a level's price for a security quoted in yield too, else no value.
int64_t levelYield(const Security& s, int64_t price)
{
    // Uses the same yield flag as the off-market figures.
    return s.methods.size() > kFlagYield && s.methods[kFlagYield] == '1' ? YieldFromPrice(price) : kNoValue;
}

std::string byPrice(
    const DataSet& d, const Book& b, const Security& s, const std::string& key, const std::string& firm)
{
    const auto bids = levels(d, b.bids, firm), offers = levels(d, b.offers, firm);
    KvFieldWriter w;
    // The header holds the version, the key, the shown order count of both sides and the level
    // count of each side. The bid levels follow, then the offer levels.
    w.Number(b.version, 10)
        .Text(key, 17)
        .Number(shownCount(d, b.bids) + shownCount(d, b.offers), 7)
        .Number(static_cast<int64_t>(bids.size()), 2)
        .Number(static_cast<int64_t>(offers.size()), 2);
    for (const auto* side : { &bids, &offers }) {
        for (const Level& l : *side) {
            // The level's mark: '!' own order first in time, '*' own orders, 'N' none.
            const char mark = l.ownFirst ? '!' : l.own > 0 ? '*' : 'N';
            w.Number(l.price, 9)
                .Number(levelYield(s, l.price), 9)
                .Number(l.quantity, 16)
                .Number(l.own, 16)
                .Char(' ')
                .Char(mark)
                .Char('#');
        }
    }
    return w.Str();
}

// The orders of one side that show a quantity, best first, at most kMaxOrders.
std::vector<const Order*> shownOrders(const DataSet& d, const BookSide& side)
{
    std::vector<const Order*> out;
    // Skips hidden orders and stops once kMaxOrders shown orders are collected.
    for (std::size_t k = 0; k < side.orders.size() && out.size() < kMaxOrders; ++k) {
        if (Visible(d.orders[side.orders[k]]) > 0)
            out.push_back(&d.orders[side.orders[k]]);
    }
    return out;
}

std::string byOrder(const DataSet& d, const Book& b, const std::string& key, const std::string& firm)
{
    const auto buys = shownOrders(d, b.bids), sells = shownOrders(d, b.offers);
    KvFieldWriter w;
    w.Number(b.version, 10)
        .Text(key, 17)
        .Number(static_cast<int64_t>(buys.size()), 2)
        .Number(static_cast<int64_t>(sells.size()), 2);
    for (const auto* side : { &buys, &sells }) {
        // For each order, the firm, the price, the shown quantity and '*' when the order belongs
        // to the requester's firm.
        for (const Order* o : *side)
            w.Text(o->firm, 12).Number(o->price, 9).Number(Visible(*o), 16).Char(o->firm == firm ? '*' : ' ');
    }
    return w.Str();
}

void book(Exchange& ex, Call& call, ReplyBuilder& reply, bool perOrder)
{
    // The window names the book version it last saw; the security key is the 17 characters at 22.
    // If either is missing, or the security is unknown, there is no reply.
    const auto seen = StreamKey(call.text);
    const auto key = call.text.raw(22, 17);
    if (!seen || !key)
        return;
    const auto it = ex.state().securityByKey.find(std::string(*key));
    if (it == ex.state().securityByKey.end())
        return;
    const Book& b = ex.state().books[it->second];
    // An equal or older book version means nothing changed, so nothing is sent.
    if (b.version <= *seen)
        return;
    const Trader* t = ex.trader(call.session.user);
    // A user with no trader record gets an empty firm to compare against.
    const std::string firm = t != nullptr ? t->firm : std::string();
    const int code = perOrder ? 70 : 36;
    reply.add(code,
        perOrder ? byOrder(ex.data(), b, std::string(*key), firm)
                 : byPrice(ex.data(), b, ex.data().securities[it->second], std::string(*key), firm));
}

struct SummaryRow {
    // Totals for one sector, market and board: orders, trades, volume, whole-unit value, price
    // moves against the previous price, and open orders.
    int64_t orders = 0, trades = 0, volume = 0, value = 0, rises = 0, falls = 0, unchanged = 0, open = 0;
};

// One record per (sector, market, board), every cycle in full.
void summary(Exchange& ex, ReplyBuilder& reply)
{
    std::map<std::string, SummaryRow> rows;
    for (const Security& s : ex.data().securities) {
        // Only securities of kind '0' that are not indexes are summarised.
        if (s.kind != '0' || s.index)
            continue;
        KvFieldWriter codes;
        codes.Text(s.sector, 4).Text(s.market, 4).Text(s.board, 4);
        // The key is the fixed-width codes, so the map orders rows by sector, then market, then
        // board. The same text is written into the record.
        SummaryRow& r = rows[codes.Str()];
        const SecurityFigures& f = s.figures;
        r.orders += f.orders;
        r.trades += f.trades;
        r.volume += f.volumeToday;
        r.value += WholeUnits(s, f.valueToday);
        r.open += f.openOrders;
        // A security without a last price or previous price counts in none of rises, falls or
        // unchanged.
        if (f.last != kNoValue && s.previousPrice != kNoValue)
            (f.last > s.previousPrice ? r.rises : f.last < s.previousPrice ? r.falls : r.unchanged) += 1;
    }
    std::size_t position = 0;
    for (const auto& [codes, r] : rows) {
        ++position;
        KvFieldWriter w;
        // Positions count from 1. The final character is '1' only on the last row.
        w.Text(KeyText(position), 8)
            .Raw(codes)
            .Number(r.orders, 6)
            .Number(r.trades, 6)
            .Number(r.volume, 16)
            .Number(r.value, 16)
            .Number(r.rises, 6)
            .Number(r.falls, 6)
            .Number(r.unchanged, 6)
            .Number(r.open, 6)
            .Char(position == rows.size() ? '1' : '0');
        // When the reply takes no more, the remaining rows are not sent in this reply.
        if (!reply.add(27, w.Str()))
            return;
    }
}

} // namespace

void RegisterBookRequests(Exchange& ex)
{
    // 36 gives the book by price, 70 the book by order, and 27 the summary.
    ex.dispatcher().onInfo(36, [&ex](Call& call, ReplyBuilder& reply) { book(ex, call, reply, false); });
    ex.dispatcher().onInfo(70, [&ex](Call& call, ReplyBuilder& reply) { book(ex, call, reply, true); });
    ex.dispatcher().onInfo(27, [&ex](Call&, ReplyBuilder& reply) { summary(ex, reply); });
}

} // namespace exchange
