// The security snapshot (17) and the market status / replay statistics (25).
// With EXCHANGE_BREAK_SECURITY_RECORDS set (a fault for tests), the second
// security of every page is sent cut short, as a host with a broken record would.
#include <cstdlib>

#include "core/exchange.h"
#include "handlers/operator_settings.h"
#include "handlers/paging.h"
#include "records/security_records.h"

namespace exchange {

void RegisterSecurityRequests(Exchange& ex)
{
    ex.dispatcher().onInfo(17, [&ex](Call& call, ReplyBuilder& reply) {
        const auto start = ResumeKey(call.text);
        if (!start)
            return;
        const auto& all = ex.data().securities;
        static const bool breakRecords = std::getenv("EXCHANGE_BREAK_SECURITY_RECORDS") != nullptr;
        constexpr std::size_t kBrokenLength = 30;
        PageRecords(reply, 17, all.size(), *start, [&](std::size_t i, const std::string& key, bool last) {
            std::string record = SecuritySnapshotRecord(key, all[i], last);
            if (breakRecords && i == *start + 1 && record.size() > kBrokenLength)
                record.resize(kBrokenLength);
            return record;
        });
    });
    ex.dispatcher().onInfo(25, [&ex](Call&, ReplyBuilder& reply) {
        reply.add(25, MarketStatusRecord(ex.data().listStamp, MarketStatistics(ex)));
    });
}

} // namespace exchange
