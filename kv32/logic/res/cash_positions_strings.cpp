/*
 * Supplies the cash positions window's eleven column titles (ids 350 to 360) in English and
 * Hungarian, and its context menu of three limit commands. The first call of
 * Kv32RegisterCashPositionResources registers both, guarded by a function-local static, and
 * Kv32CashPositionMenus exposes the menu table.
 */
#include "kv32/logic/res/cash_positions_strings.h"

#include "fw/core/strings.h"

namespace {

constexpr fw::StringEntry kStrings[] = {
    { 350, "Trading Acc", "Keresk. számla" },
    { 351, "User ID", "Felhasználó" },
    { 352, "Firm ID", "Cég" },
    { 353, "Cashpool ID", "Pénzkeret" },
    { 354, "Currency", "Deviza" },
    { 355, "Open", "Nyitó" },
    { 356, "Current", "Aktuális" },
    { 357, "Planned", "Tervezett" },
    { 358, "Warn Limit", "Figyelm. limit" },
    { 359, "Hard Limit", "Kemény limit" },
    { 360, "Order Limit", "Megbízási limit" },
};

using fw::MenuEntry;
using fw::MenuEntryKind;

// The array order is firm, trader, account, while the command ids run trader 33176, account 33177,
// firm 33178, so an entry's id tells nothing about its position.
constexpr MenuEntry kCashPositionsMenu[] = {
    { 0, MenuEntryKind::Command, ID_CASH_FIRM_LIMITS, "Set &Firm Limits...", "&Cég limitjei..." },
    { 0, MenuEntryKind::Command, ID_CASH_TRADER_LIMITS, "Set &Trader Limits...", "&Kereskedő limitjei..." },
    { 0, MenuEntryKind::Command, ID_CASH_ACCOUNT_LIMITS, "Set &Account Limits...", "&Számla limitjei..." },
};

constexpr fw::MenuTemplate kMenus[] = {
    { 13, kCashPositionsMenu },
};

const fw::ResourceSet kResources { "kv32-cash-positions-window", {}, {}, kMenus };

} // namespace

void Kv32RegisterCashPositionResources()
{
    static const bool registered = [] {
        fw::addResources(kResources);
        fw::strings().add(kStrings);
        return true;
    }();
    (void)registered;
}

// Returns a view of the static menu table without registering anything.
std::span<const fw::MenuTemplate> Kv32CashPositionMenus()
{
    return kMenus;
}
