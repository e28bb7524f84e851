// The simulated exchange in process behind the scripted router: the seed data
// loaded once, the user logged on at the host, and every request packet the
// program sends answered by the exchange. Only for test binaries that link
// the exchange.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/exchange.h"
#include "kv32/logic/tables/security_table.h"
#include "kvcore/security/password.h"
#include "model/dataset.h"
#include "support/scripted_router.h"

namespace kv32test {

inline const exchange::DataSet& ExchangeSeedData()
{
    static const exchange::DataSet data = [] {
        exchange::DataSet d;
        std::string error;
        if (!exchange::LoadDataSet(exchange::SeedDataDir(), d, error))
            ADD_FAILURE() << error;
        return d;
    }();
    return data;
}

// The securities whose price limits the table holds as the host keeps them, and those it does
// not (each with what the table holds); securities without limits at the host are left out.
struct LimitsCompared {
    int same = 0;
    int withThreeDecimals = 0; // of the same
    std::vector<std::string> differing;
};
inline LimitsCompared CompareLimits(const exchange::Exchange& host, CSecurityTable& table)
{
    LimitsCompared result;
    for (const exchange::Security& s : host.data().securities) {
        const int row = table.FindByCode(s.key());
        if (row < 0 || s.figures.upperLimit == exchange::kNoValue)
            continue;
        const SecurityRec& rec = *table.GetRec(row);
        const double scale = std::pow(10.0, rec.nPriceDec);
        const long long upper = std::llround(static_cast<double>(rec.dUpperLimit) * scale);
        const long long lower = std::llround(static_cast<double>(rec.dLowerLimit) * scale);
        if (upper != s.figures.upperLimit || lower != s.figures.lowerLimit) {
            result.differing.push_back(s.key() + " " + std::to_string(upper) + "/" + std::to_string(lower));
            continue;
        }
        ++result.same;
        result.withThreeDecimals += rec.nPriceDec == 3 ? 1 : 0;
    }
    return result;
}

class ExchangeLink {
public:
    // Logs the seed user on (password "Pass-<user>") and answers through the
    // exchange, whose time of day (hhmmss) stands at `time` and whose day starts as `day`.
    ExchangeLink(ScriptedRouter& router, const char* user, std::string time = "120000",
        const exchange::DataSet& day = ExchangeSeedData())
        : host(std::make_unique<exchange::Exchange>(day, [time] { return time; }))
    {
        std::string logon = user;
        logon.resize(12, ' ');
        logon += PasswordDigest(std::string("Pass-") + user, user);
        const exchange::ReplyPacket verdict = Ask({ { 129, logon } });
        EXPECT_TRUE(!verdict.empty() && verdict.front().type == 193) << user << " logs on";
        router.AnswerWith([this](const std::vector<Msg>& request) {
            std::vector<Msg> reply;
            for (const exchange::ReplyMessage& m : Ask(request))
                reply.push_back({ m.type, m.data });
            return reply;
        });
    }

    exchange::ReplyPacket Ask(const std::vector<Msg>& messages)
    {
        exchange::RequestPacket packet;
        packet.clientSlot = 1;
        packet.sequence = m_nSequence++;
        for (const Msg& m : messages)
            packet.messages.push_back({ m.type, m.bytes });
        return host->handle(packet);
    }

    std::unique_ptr<exchange::Exchange> host;

private:
    uint32_t m_nSequence = 0;
};

} // namespace kv32test
