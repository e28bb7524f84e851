/*
 * Decides when the tick form's OK can be pressed, builds the record that moves standing orders,
 * and reads the preset board and security from the active list window. The record is user, firm,
 * user code, security key, account, side, direction and ticks: 12+12+12+17+12+1+1+4 = 71.
 */
#include "kv32/logic/forms/market/tick_form.h"

#include <algorithm>

#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kvcore/values/field_writer.h"

namespace {

constexpr int kUserWidth = 12;
constexpr int kFirmWidth = 12;
constexpr int kSecurityWidth = 17;
constexpr int kAccountWidth = 12;
constexpr size_t kTicksWidth = 4;

// Ticks must be one to four digits; the form's enabling check alone does not look at the digits.
bool TicksValid(const std::string& ticks)
{
    return !ticks.empty() && ticks.size() <= kTicksWidth
        && std::all_of(ticks.begin(), ticks.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool TickOkEnabled(int direction, const std::string& ticks, bool buy, bool sell)
{
    // Only checks that ticks is non-empty, so "12a" enables OK but BuildTickRecord refuses it.
    return direction != kTickNone && !ticks.empty() && (buy || sell);
}

std::string BuildTickRecord(const KvTickInput& in)
{
    if (!TickOkEnabled(in.direction, in.ticks, in.buy, in.sell) || !TicksValid(in.ticks))
        return {};
    // An empty key means all securities; any other key must be exactly 17 characters.
    if (!in.securityKey.empty() && in.securityKey.size() != static_cast<size_t>(kSecurityWidth))
        return {};
    KvFieldWriter w;
    w.TextCut(in.user, kUserWidth);
    w.Text(in.firm, kFirmWidth);
    w.Text(in.userCode, kUserWidth);
    w.Text(in.securityKey, kSecurityWidth);
    w.Text(in.account, kAccountWidth);
    // Both sides give a blank, in line with the rule that an empty selector means all.
    w.Char(in.buy && in.sell ? ' ' : (in.buy ? 'B' : 'S'));
    w.Char(in.direction == kTickUp ? '+' : '-');
    // "7" becomes "0007".
    w.Text(std::string(kTicksWidth - in.ticks.size(), '0') + in.ticks, static_cast<int>(kTicksWidth));
    if (!w.Ok() || w.Size() != kTickLength)
        return {};
    return w.Str();
}

KvTickPreset TickPreset()
{
    KvTickPreset p;
    const KvActiveRow* active = KvActiveListRow();
    if (active == nullptr)
        return p;
    CSecurityTable& securities = SecurityTable();
    std::string key;
    // Only the securities, order book and market orders windows give a preset; any other window
    // leaves both rows at -1.
    switch (active->TableId()) {
    case kListSecurities:
        if (active->RecordIndex() >= 0 && active->RecordIndex() < securities.GetCount())
            key = securities.GetRec(active->RecordIndex())->szCode;
        break;
    case kListOrderBook:
    case kListMarketOrders:
        key = active->BookSecurityKey();
        break;
    default:
        return p;
    }
    // A key too short to hold the board code gives no preset.
    if (key.size() < 5)
        return p;
    // The board is the key's characters 2 to 5, even when the security is gone.
    p.boardRow = BoardTable().FindByCode(key.substr(1, 4).c_str());
    // This can be -1 even when boardRow was found.
    p.securityRow = securities.FindByCode(key);
    return p;
}
