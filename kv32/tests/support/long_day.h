// The seed day with the tables a list window shows made long enough to scroll: each table that
// holds fewer than the rows asked for gets copies of its own records, in turn, each under a key
// of its own, so that the exchange sends them to the program as it sends the seed records. The
// tables the exchange's rules rest on (rights, statuses, languages, trade sources, transitions)
// stay as they are. Only for test binaries that link the exchange.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/dataset.h"
#include "support/exchange_link.h"

namespace kv32test {

namespace longday {

// A code of `width` characters, from the copy's place: a letter no seed code starts with, then
// digits.
inline std::string Code(char letter, std::size_t place, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%c%0*zu", letter, width - 1, place);
    return text;
}

// Copies of the table's records, in turn, until it holds `rows`; `rekey` gives the copy made for
// a place its own key.
template <class Record, class Rekey> void Grow(std::vector<Record>& table, std::size_t rows, Rekey rekey)
{
    const std::size_t seed = table.size();
    for (std::size_t i = 0; seed > 0 && table.size() < rows; ++i) {
        Record copy = table[i % seed];
        rekey(copy, table.size());
        table.push_back(std::move(copy));
    }
}

template <class Record> std::int64_t Highest(const std::vector<Record>& table, std::int64_t Record::*key)
{
    std::int64_t highest = 0;
    for (const Record& r : table)
        highest = std::max(highest, r.*key);
    return highest;
}

// A numbered table: copies numbered on from its highest number.
template <class Record> void GrowNumbered(std::vector<Record>& table, std::size_t rows, std::int64_t Record::*key)
{
    const std::int64_t next = Highest(table, key) + 1;
    const std::size_t seed = table.size();
    Grow(table, rows, [&](Record& r, std::size_t place) { r.*key = next + static_cast<std::int64_t>(place - seed); });
}

// One security's book deep enough to list `rows` price levels and orders on each side: copies of
// its own open orders, each a tick further from the other side than the side's last.
inline void DeepenBook(exchange::DataSet& day, std::size_t rows)
{
    const auto open = [](const exchange::Order& o) { return o.status == 'O'; };
    const auto first = std::find_if(day.orders.begin(), day.orders.end(), open);
    if (first == day.orders.end())
        return;
    const std::string key = first->securityKey;
    std::int64_t tick = 1;
    for (const exchange::Security& s : day.securities)
        if (s.kind + s.board + s.instrumentId == key.substr(0, key.find(' ')))
            tick = s.tick;
    std::int64_t number = Highest(day.orders, &exchange::Order::number);
    for (const char side : { 'B', 'S' }) {
        std::vector<exchange::Order> own;
        for (const exchange::Order& o : day.orders)
            if (open(o) && o.side == side && o.securityKey == key)
                own.push_back(o);
        if (own.empty())
            continue;
        std::int64_t price = own.front().price;
        for (const exchange::Order& o : own)
            price = side == 'B' ? std::min(price, o.price) : std::max(price, o.price);
        for (std::size_t i = 0; own.size() + i < rows; ++i) {
            exchange::Order copy = own[i % own.size()];
            copy.number = ++number;
            price += side == 'B' ? -tick : tick;
            copy.price = copy.price > 0 ? price : copy.price;
            copy.reference = Code('Q', i, 10);
            day.orders.push_back(std::move(copy));
        }
    }
}

// One firm's positions many enough to scroll, its first trading account's among them: cash in pools
// of their own, and holdings of the day's instruments.
inline void DeepenPositions(exchange::DataSet& day, std::size_t rows)
{
    const auto firmWide = std::find_if(
        day.cash.begin(), day.cash.end(), [](const exchange::CashPosition& p) { return p.scope == 'F'; });
    if (firmWide != day.cash.end()) {
        const exchange::CashPosition seed = *firmWide;
        for (std::size_t place = 0; place < rows; ++place) {
            exchange::CashPosition copy = seed;
            copy.pool = Code('Q', place, 4);
            day.cash.push_back(std::move(copy));
        }
    }
    if (day.holdings.empty())
        return;
    const exchange::SecurityPosition seed = day.holdings.front();
    std::set<std::string> held;
    for (const exchange::SecurityPosition& p : day.holdings)
        if (p.firm == seed.firm && p.account == seed.account)
            held.insert(p.instrumentId);
    for (const exchange::Security& s : day.securities) {
        if (held.size() >= rows)
            break;
        if (s.index || !held.insert(s.instrumentId).second)
            continue;
        exchange::SecurityPosition copy = seed;
        copy.instrumentId = s.instrumentId;
        day.holdings.push_back(std::move(copy));
    }
}

// One market and board with shares of sectors enough for its summary to scroll: copies of its
// first share, one in each sector that has none there.
inline void SpreadSectors(exchange::DataSet& day, std::size_t rows)
{
    const auto share = std::find_if(day.securities.begin(), day.securities.end(),
        [](const exchange::Security& s) { return s.kind == '0' && !s.index; });
    if (share == day.securities.end())
        return;
    const exchange::Security seed = *share;
    std::set<std::string> sectors;
    for (const exchange::Security& s : day.securities)
        if (s.kind == '0' && !s.index && s.market == seed.market && s.board == seed.board)
            sectors.insert(s.sector);
    std::size_t place = 0;
    for (const exchange::CodeName& sector : day.sectors) {
        if (sectors.size() >= rows)
            break;
        if (!sectors.insert(sector.code).second)
            continue;
        exchange::Security copy = seed;
        copy.sector = sector.code;
        copy.instrumentId = Code('R', place, 9);
        copy.shortName = Code('R', place, 7);
        copy.isin = "HU" + Code('R', place, 10);
        ++place;
        day.securities.push_back(std::move(copy));
    }
}

} // namespace longday

// The seed day, every table a list window shows holding at least `rows` records.
inline exchange::DataSet LongDay(std::size_t rows)
{
    using namespace longday;
    exchange::DataSet day = ExchangeSeedData();
    const auto named = [](auto& r, std::size_t place, char letter, int width) {
        r.code = Code(letter, place, width);
        r.name += " " + std::to_string(place);
    };
    Grow(day.markets, rows, [&](exchange::CodeState& r, std::size_t place) { named(r, place, 'Q', 4); });
    Grow(day.instruments, rows, [&](exchange::CodeState& r, std::size_t place) { named(r, place, 'Q', 4); });
    Grow(day.boards, rows, [&](exchange::Board& r, std::size_t place) { named(r, place, 'Q', 4); });
    Grow(day.sectors, rows, [&](exchange::CodeName& r, std::size_t place) { named(r, place, 'Q', 4); });
    Grow(day.newsTypes, rows, [&](exchange::CodeName& r, std::size_t place) { named(r, place, 'Q', 4); });
    Grow(day.auditTypes, rows, [](exchange::AuditType& r, std::size_t place) { r.code = Code('Q', place, 4); });
    Grow(day.firms, rows, [&](exchange::Firm& r, std::size_t place) { named(r, place, 'Q', 4); });
    Grow(day.traders, rows, [](exchange::Trader& r, std::size_t place) { r.user = Code('Q', place, 8); });
    Grow(day.accounts, rows, [&](exchange::TradingAccount& r, std::size_t place) { named(r, place, 'Q', 8); });
    Grow(day.schedule, rows, [](exchange::ScheduleEntry& r, std::size_t place) { r.code = Code('Q', place, 12); });
    GrowNumbered(day.orders, rows, &exchange::Order::number);
    GrowNumbered(day.trades, rows, &exchange::Trade::number);
    GrowNumbered(day.deals, rows, &exchange::Deal::number);
    GrowNumbered(day.messages, rows, &exchange::ExchangeMessage::key);
    GrowNumbered(day.news, rows, &exchange::NewsItem::id);
    GrowNumbered(day.events, rows, &exchange::TradingEvent::id);
    Grow(day.auditEvents, rows, [](exchange::AuditEvent&, std::size_t) { });
    // The indices are securities the host marks so.
    std::vector<exchange::Security> indices;
    for (const exchange::Security& s : day.securities)
        if (s.index)
            indices.push_back(s);
    const std::size_t seedIndices = indices.size();
    Grow(indices, rows, [](exchange::Security& r, std::size_t place) {
        r.instrumentId = Code('Q', place, 9);
        r.shortName = Code('Q', place, 7);
        r.isin = "HU" + Code('Q', place, 10);
    });
    day.securities.insert(day.securities.end(), indices.begin() + static_cast<long>(seedIndices), indices.end());
    // The windows of one security's book, one firm's or account's positions and one market's summary.
    DeepenBook(day, rows);
    DeepenPositions(day, rows);
    SpreadSectors(day, rows);
    const std::vector<std::string> problems = exchange::CheckConsistency(day);
    for (const std::string& problem : problems)
        ADD_FAILURE() << "the long day: " << problem;
    return day;
}

} // namespace kv32test
