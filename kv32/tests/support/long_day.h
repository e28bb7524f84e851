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
    const std::vector<std::string> problems = exchange::CheckConsistency(day);
    for (const std::string& problem : problems)
        ADD_FAILURE() << "the long day: " << problem;
    return day;
}

} // namespace kv32test
