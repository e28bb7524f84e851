/*
 * Checks the texts of the set limits dialog and turns them into the 61-byte limits block, then
 * into the limits transaction of a firm, user or trading account position. BuildLimitsTransaction
 * calls BuildLimitsBlock, which runs CheckLimits first, so any failing field leaves both results
 * empty.
 */
#include "kv32/logic/forms/supervision/set_limits_form.h"

#include <string>

#include "kv32/logic/host/request_fields.h"

namespace {

constexpr int kCodeWidth = 12;

// A whole number of at most 16 digits, optionally negative; empty passes (not set).
bool LimitTextValid(std::string_view text)
{
    if (text.empty())
        return true;
    // One leading '-' is allowed; "-" alone is refused since no digits follow it.
    if (text.front() == '-')
        text.remove_prefix(1);
    if (text.empty() || text.size() > static_cast<size_t>(kLimitDigits))
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void AppendLimit(KvFieldWriter& w, std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    // Warning and hard limits travel as a sign character and 16 digits, 17 bytes in all.
    w.Char(negative ? '-' : '+');
    AppendPaddedField(w, kLimitDigits, negative ? text.substr(1) : text, true);
}

} // namespace

bool LimitsOnlyOrderLimit(int kind, int rightValue)
{
    // Only user positions are restricted; a right value of -1 has every bit set, so it too gives
    // true for them.
    return kind == kLimitUser && (rightValue & 2) != 0;
}

std::string LimitText(const std::optional<long long>& value)
{
    return value ? std::to_string(*value) : std::string();
}

KvLimitsField CheckLimits(const CLimitsScreen& s)
{
    if (s.cashPool.size() > static_cast<size_t>(kCashPoolWidth))
        return KvLimitsField::CashPool;
    if (!LimitTextValid(s.warn))
        return KvLimitsField::Warn;
    if (!LimitTextValid(s.hard))
        return KvLimitsField::Hard;
    // The order limit travels without a sign: a negative one would arrive positive.
    if (!LimitTextValid(s.order) || (!s.order.empty() && s.order.front() == '-'))
        return KvLimitsField::Order;
    // The comparison of the two limits is skipped when they are greyed out or when either is
    // unset.
    if (s.onlyOrderLimit || s.warn.empty() || s.hard.empty())
        return KvLimitsField::None;
    // Sixteen digits and a sign fit a long long: the texts compare as the numbers they are.
    const long long warn = std::stoll(s.warn);
    const long long hard = std::stoll(s.hard);
    // Example: a warning limit of 500 with a hard limit of 300 gives WarnAboveHard; with a hard
    // limit of 0 the pair passes.
    if (warn > 0 && hard > 0 && warn > hard)
        return KvLimitsField::WarnAboveHard;
    return KvLimitsField::None;
}

std::string BuildLimitsBlock(const CLimitsScreen& s)
{
    if (CheckLimits(s) != KvLimitsField::None)
        return {};
    KvFieldWriter w;
    AppendPaddedField(w, kCashPoolWidth, s.cashPool, false);
    // Layout: pool 6, set flag, signed warning limit 17, log flag, set flag, signed hard limit 17,
    // breach flag, order flag, order limit 16, 61 bytes in all. An unset limit still writes its
    // sign and padding after the 'N'.
    w.Char(s.warn.empty() ? 'N' : 'Y');
    AppendLimit(w, s.warn);
    w.Char(s.logWarn ? 'Y' : 'N');
    w.Char(s.hard.empty() ? 'N' : 'Y');
    AppendLimit(w, s.hard);
    w.Char(s.allowBreach ? 'Y' : 'N');
    // The order flag is 'Y' even when the order text is empty.
    w.Char('Y');
    AppendPaddedField(w, kLimitDigits, s.order, true);
    return w.Str();
}

CLimitsTransaction BuildLimitsTransaction(int kind, std::string_view user, const CCashLimitRow& row,
    const CLimitsScreen& s)
{
    const std::string block = BuildLimitsBlock(s);
    if (block.empty())
        return {};
    KvFieldWriter w;
    // Twelve bytes of user, then one or two 12-byte codes and the block: 85 bytes for a firm or
    // user, 97 for an account.
    w.TextCut(user, kCodeWidth);
    int code = 0;
    switch (kind) {
    case kLimitFirm:
        code = 150;
        AppendPaddedField(w, kCodeWidth, row.firm, false);
        break;
    case kLimitUser:
        code = 156;
        AppendPaddedField(w, kCodeWidth, row.user, false);
        break;
    case kLimitAccount:
        code = 165;
        AppendPaddedField(w, kCodeWidth, row.account, false);
        AppendPaddedField(w, kCodeWidth, row.firm, false);
        break;
    default:
        return {};
    }
    w.Raw(block);
    // A failed writer gives code 0 and an empty record, the same result as an unknown kind.
    if (!w.Ok())
        return {};
    return { code, w.Str() };
}
