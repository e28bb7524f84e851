/*
 * Asks the host to turn an entered yield into a price, or a price into a yield, for one security,
 * and remembers the last successful conversion so that the same input is not sent again.
 * PriceYieldConversion builds the request, sends it with VORLInfoReq and reads the answer through
 * a CConversionTarget. g_last persists across calls until ResetPriceYieldConversion clears it.
 */
#include "kv32/logic/host/price_yield.h"

#include <charconv>
#include <optional>

#include "kv32/logic/host/msgtypes.h"
#include "kv32/logic/tables/host_table.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/router/record_reader.h"
#include "kvcore/router/vorl_target.h"

namespace {

constexpr int kValueWidth = 9;

struct LastConversion {
    bool yieldEntered;
    std::string securityKey;
    std::string board;
    std::string date;
    std::string value;
};
std::optional<LastConversion> g_last;

// Takes the converted number: the first nine bytes with the decimals of the
// field the host filled.
class CConversionTarget : public CVorlTarget {
public:
    CConversionTarget(unsigned priceDecimals, unsigned yieldDecimals)
        : m_nPriceDecimals(priceDecimals)
        , m_nYieldDecimals(yieldDecimals)
    {
    }
    int StoreDataItem(tagTMSG* message) override
    {
        // Decode reads the type recorded here to pick the decimals; until a message is stored it
        // is 0, and Decode gives no result.
        m_nType = message == nullptr ? 0 : message->nType;
        return CVorlTarget::StoreDataItem(message);
    }
    int Decode(CRecordReader& reader) override
    {
        unsigned decimals = 0;
        if (m_nType == MSGTYPE_PRICE_FROM_YIELD_REQ)
            decimals = m_nPriceDecimals;
        else if (m_nType == MSGTYPE_YIELD_FROM_PRICE_REQ)
            decimals = m_nYieldDecimals;
        else
            return 0;
        const CDouble value = reader.Decimal(kValueWidth, static_cast<int>(decimals));
        if (!reader.Ok())
            return 0;
        m_result = value;
        return 1;
    }
    const std::optional<CDouble>& Result() const { return m_result; }

private:
    unsigned m_nPriceDecimals;
    unsigned m_nYieldDecimals;
    int m_nType = 0;
    std::optional<CDouble> m_result;
};

bool SameAsLast(const PriceYieldInput& input, const std::string& value)
{
    if (!g_last || g_last->yieldEntered != input.yieldEntered || g_last->securityKey != input.securityKey
        || g_last->board != input.board || g_last->value != value)
        return false;
    // The date counts only when a yield was entered: for a price, a new date with the same
    // security, board and value is still Unchanged.
    return !input.yieldEntered || g_last->date == input.date;
}

} // namespace

PriceYieldResult PriceYieldConversion(const PriceYieldInput& input, CDouble& converted)
{
    const std::string value = input.value.FormatVORL();
    // The empty value formats as kNoValue and needs no conversion.
    if (value == std::to_string(CDouble::kNoValue))
        return PriceYieldResult::NoOperation;
    if (SameAsLast(input, value))
        return PriceYieldResult::Unchanged;

    int64_t units = 0;
    const auto parsed = std::from_chars(value.data(), value.data() + value.size(), units);
    // Only whole digits, with an optional minus sign, are sent as units; anything else is NotSent.
    if (value.empty() || parsed.ec != std::errc() || parsed.ptr != value.data() + value.size())
        return PriceYieldResult::NotSent;
    KvFieldWriter w;
    AppendUserField(w);
    w.Text(input.securityKey, 17).Text(input.date, 8).Number(units, kValueWidth);
    std::string key = w.Str();
    if (key.empty())
        return PriceYieldResult::NotSent;

    const int code = input.yieldEntered ? MSGTYPE_PRICE_FROM_YIELD_REQ : MSGTYPE_YIELD_FROM_PRICE_REQ;
    CConversionTarget target(input.priceDecimals, input.yieldDecimals);
    // On failure g_last stays as it was, so the same input is sent again next time.
    if (!VORLInfoReq(code, key.data(), static_cast<int>(key.size()), &target) || !target.Result())
        return PriceYieldResult::Failed;
    // converted is written only here; on every other result the caller's value is left as it is.
    converted = *target.Result();
    g_last = LastConversion { input.yieldEntered, input.securityKey, input.board, input.date, value };
    return PriceYieldResult::Converted;
}

void ResetPriceYieldConversion()
{
    g_last.reset();
}
