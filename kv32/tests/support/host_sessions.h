// Sessions of the exchange's other users, each on a client slot of its own: logged on with the
// seed password and sending transactions the host must take. Only for test binaries that link
// the exchange.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/exchange.h"
#include "kvcore/security/password.h"

namespace kv32test {

class HostSessions {
public:
    explicit HostSessions(exchange::Exchange& host)
        : m_host(host)
    {
    }

    static std::string User(const std::string& user)
    {
        std::string padded = user;
        padded.resize(12, ' ');
        return padded;
    }

    // A record of `length` blanks with each field's text at its offset.
    static std::string Record(std::size_t length, const std::vector<std::pair<std::size_t, std::string>>& fields)
    {
        std::string r(length, ' ');
        for (const auto& [offset, text] : fields)
            r.replace(offset, text.size(), text);
        return r.substr(0, length);
    }

    // Slots well above the program's (1).
    void LogOn(int slot, const std::string& user)
    {
        m_users.at(static_cast<std::size_t>(slot)) = user;
        Transaction(slot, exchange::kLogon, User(user) + PasswordDigest("Pass-" + user, user));
    }
    const std::string& UserOf(int slot) const { return m_users.at(static_cast<std::size_t>(slot)); }

    // The host accepts the step: a refusal would leave a state unmade.
    void Transaction(int slot, int code, const std::string& text)
    {
        std::string verdict = "no verdict";
        for (const exchange::ReplyMessage& m : Send(slot, code, text))
            if (m.type == exchange::kAccepted)
                return;
            else if (m.type == exchange::kRefused)
                verdict = m.data.c_str();
        ADD_FAILURE() << UserOf(slot) << "'s " << code << " at the host: " << verdict;
    }

    exchange::ReplyPacket Send(int slot, int code, const std::string& text)
    {
        exchange::RequestPacket packet;
        packet.clientSlot = slot;
        // The logon opens the session's numbering; each transaction then has the next number.
        auto& sequence = m_sequence.at(static_cast<std::size_t>(slot));
        packet.sequence = code == exchange::kLogon ? 0 : ++sequence;
        packet.messages.push_back({ code, text });
        return m_host.handle(packet);
    }

private:
    exchange::Exchange& m_host;
    std::vector<std::string> m_users = std::vector<std::string>(32);
    std::vector<std::uint32_t> m_sequence = std::vector<std::uint32_t>(32);
};

} // namespace kv32test
