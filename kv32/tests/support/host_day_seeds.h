// The exchange's day moved on by its other users before the program logs on, each step a
// transaction the host takes from a session of its own: a supervisor suspends a market, an
// instrument, a board, a firm, a user and an instrument's securities, and puts a trader's orders
// under approval; the trader then enters an order, which waits for approval; and both sides of a
// trade ask for its cancellation, which then waits for approval. So every record state that a
// list window's command needs is on the program's screens from its first snapshot. Only for test
// binaries that link the exchange.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/exchange.h"
#include "support/host_sessions.h"

namespace kv32test {

// The trader whose orders need approval, and the firm's trade of his whose cancellation waits
// for it (he bought, the other firm's trader sold).
constexpr const char* kApprovedTrader = "BRK1T1";
constexpr const char* kTradeSeller = "BRK2T1";
constexpr const char* kTradeToCancel = "000000000001";

class HostDaySeeds {
public:
    explicit HostDaySeeds(exchange::Exchange& host)
        : m_host(host)
        , m_sessions(host)
    {
    }

    void Seed()
    {
        // Slots of their own, well above the program's.
        const int supervisor = 20, trader = 21, seller = 22;
        m_sessions.LogOn(supervisor, "SUP2");
        m_sessions.LogOn(trader, kApprovedTrader);
        m_sessions.LogOn(seller, kTradeSeller);

        m_sessions.Transaction(supervisor, 147, User("SUP2") + User(kApprovedTrader));
        m_sessions.Transaction(trader, 132, NewOrder(kApprovedTrader));
        m_sessions.Transaction(trader, 151, User(kApprovedTrader) + kTradeToCancel);
        m_sessions.Transaction(seller, 160, User(kTradeSeller) + kTradeToCancel);

        // Operator actions: its code, the market, instrument or board (4), the firm or user (12);
        // notice none, shown nowhere. The securities' suspension carries a message, shown nowhere.
        Operator(supervisor, 1, 19, { { 13, "DERV" }, { 17, "NN" } });
        Operator(supervisor, 3, 19, { { 13, "WARR" }, { 17, "NN" } });
        Operator(supervisor, 5, 19, { { 13, "PRIM" }, { 17, "NN" } });
        Operator(supervisor, 25, 27, { { 13, "BRK9" }, { 25, "NN" } });
        Operator(supervisor, 29, 27, { { 13, "BRK9MM" }, { 25, "NN" } });
        Operator(supervisor, 9, 673,
            { { 13, SuspendedInstrument() }, { 25, "070000" }, { 31, "Suspended." }, { 671, "NS" } });

        for (const int slot : { supervisor, trader, seller })
            m_sessions.Send(slot, 130, User(m_sessions.UserOf(slot)));
    }

private:
    static std::string User(const std::string& user) { return HostSessions::User(user); }
    static std::string Record(std::size_t length, const std::vector<std::pair<std::size_t, std::string>>& fields)
    {
        return HostSessions::Record(length, fields);
    }

    // The instrument whose securities are suspended: the second the day lists, so that a
    // window showing the first few instruments' securities shows one.
    std::string SuspendedInstrument() const
    {
        std::string first;
        for (const exchange::Security& s : m_host.data().securities)
            if (s.kind == '0' && first.empty())
                first = s.instrumentId;
            else if (s.kind == '0' && s.instrumentId != first)
                return s.instrumentId;
        return first;
    }

    // A limit buy of 100 of the day's first share on the trader's first account.
    static std::string NewOrder(const std::string& user)
    {
        return Record(211,
            { { 0, User(user) }, { 12, "BRK1A1" }, { 24, "B" }, { 25, "01000000000000000000000001000000" },
                { 57, "0MAINSHR000001   " }, { 74, "000277450" }, { 92, "0000000000000100" },
                { 108, "0000000000000000" }, { 178, "000000000" }, { 195, "0000000000000000" } });
    }

    void Operator(int slot, int code, std::size_t length, std::vector<std::pair<std::size_t, std::string>> fields)
    {
        fields.insert(fields.begin(),
            { { 0, User(m_sessions.UserOf(slot)) }, { 12, std::string(1, static_cast<char>(code)) } });
        m_sessions.Transaction(slot, 142, Record(length, fields));
    }

    exchange::Exchange& m_host;
    HostSessions m_sessions;
};

} // namespace kv32test
