/*
 * Holds the column titles of the three alerts windows, one English and Hungarian pair per id, and
 * adds them to the string table once.
 */
#include "kv32/logic/res/alert_window_strings.h"

#include "fw/core/resources.h"
#include "fw/core/strings.h"

namespace {

// Each window has six titles; the securities window has no Modified title and gets Board after
// Short Name instead.
constexpr fw::StringEntry kStrings[] = {
    { 2600, "Firm ID", "Cégazonosító" },
    { 2601, "Description", "Leírás" },
    { 2602, "Operator", "Reláció" },
    { 2603, "Value", "Érték" },
    { 2604, "Modified", "Módosítva" },
    { 2605, "Notified", "Értesítve" },
    { 2625, "Trader ID", "Kereskedőazonosító" },
    { 2626, "Description", "Leírás" },
    { 2627, "Operator", "Reláció" },
    { 2628, "Value", "Érték" },
    { 2629, "Modified", "Módosítva" },
    { 2630, "Notified", "Értesítve" },
    { 2650, "Short Name", "Rövid név" },
    { 2651, "Board", "Tábla" },
    { 2652, "Description", "Leírás" },
    { 2653, "Operator", "Reláció" },
    { 2654, "Value", "Érték" },
    { 2655, "Notified", "Értesítve" },
};

} // namespace

void Kv32RegisterAlertWindowResources()
{
    // The initializer runs only on the first call; later calls do nothing.
    static const bool registered = [] {
        fw::strings().add(kStrings);
        return true;
    }();
    (void)registered;
}

std::span<const fw::StringEntry> Kv32AlertWindowStrings()
{
    return kStrings;
}
