// The automation interface's order from any program on the session bus: four numbers and four
// texts, built into the order entry record or refused. Input: the four numbers as eight bytes
// each (any bit pattern: NaN, infinities, negatives, huge values), then the account, side,
// security and board texts separated by zero bytes. A record that is built has its exact
// length, a side of B or S, flags of 0 and 1 and digits in its number fields; a refusal says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "kv32/logic/host/app_commands.h"
#include "kv32_sample_rows.h"

namespace {

void LoadSecurities()
{
    static const bool loaded = [] {
        using namespace kv32test;
        kv32fuzz::SilenceTrace();
        kv32fuzz::Feed(BoardTable(), 22, BoardRecord(1, "BRD1", "Main board", 'A'));
        // Price decimals of 2, 0 and 6: the numbers are scaled by each.
        SecuritySpec spec;
        kv32fuzz::Feed(SecurityTable(), 17, SecuritySnapshot(spec));
        spec.key = 2;
        spec.instrument = "INSTR0000002";
        spec.shortName = "SEC0";
        spec.priceDec = 0;
        kv32fuzz::Feed(SecurityTable(), 17, SecuritySnapshot(spec));
        spec.key = 3;
        spec.instrument = "INSTR0000003";
        spec.shortName = "SEC6";
        spec.priceDec = 6;
        kv32fuzz::Feed(SecurityTable(), 17, SecuritySnapshot(spec));
        return true;
    }();
    (void)loaded;
}

double NumberAt(const uint8_t* data, size_t size, size_t index)
{
    double value = 0;
    if ((index + 1) * sizeof value <= size)
        std::memcpy(&value, data + index * sizeof value, sizeof value);
    return value;
}

bool AllOf(std::string_view text, std::string_view allowed)
{
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadSecurities();
    CKvAutomationOrder order;
    order.quantity = NumberAt(data, size, 0);
    order.price = NumberAt(data, size, 1);
    order.triggerPrice = NumberAt(data, size, 2);
    order.hiddenQuantity = NumberAt(data, size, 3);
    const size_t textsAt = size < 32 ? size : 32;
    std::string_view rest(reinterpret_cast<const char*>(data) + textsAt, size - textsAt);
    std::string* texts[] = { &order.account, &order.side, &order.security, &order.board };
    for (std::string* text : texts) {
        const size_t end = rest.find('\0');
        *text = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    std::string why;
    const std::string record = KvAutomationOrderRecord(order, &why);
    if (record.empty()) {
        if (why.empty())
            std::abort();
        return 0;
    }
    const std::string_view r(record);
    if (r.size() != static_cast<size_t>(kOrderRecordLength) || (r[24] != 'B' && r[24] != 'S'))
        std::abort();
    // Flags (32 at 25), then after the security code (17) the price and yield (9 each), the
    // quantity and hidden quantity (16 each).
    if (!AllOf(r.substr(25, 32), "01") || !AllOf(r.substr(74, 9), "0123456789")
        || !AllOf(r.substr(92, 32), "0123456789"))
        std::abort();
    if (order.account.size() <= 12 && r.substr(12, order.account.size()) != order.account)
        std::abort();
    return 0;
}
