/*
 * Holds the Logs window's column titles in both languages and adds them to the string table once.
 */
#include "kv32/logic/res/log_window_strings.h"

#include "fw/core/strings.h"

namespace {

constexpr fw::StringEntry kStrings[] = {
    { 5471, "Date", "Dátum" },
    { 5472, "Time", "Idő" },
    { 5473, "User", "Felhasználó" },
    { 5474, "Firm", "Cég" },
    { 5475, "Board", "Tábla" },
    { 5476, "Security", "Értékpapír" },
    { 5477, "Description", "Leírás" },
    { 5478, "Value", "Érték" },
    { 5479, "Remarks", "Megjegyzés" },
};

} // namespace

void Kv32RegisterLogWindowResources()
{
    // The function-local static runs its initializer once, so repeated calls never add the table
    // twice.
    static const bool registered = [] {
        fw::strings().add(kStrings);
        return true;
    }();
    (void)registered;
}

std::span<const fw::StringEntry> Kv32LogWindowStrings()
{
    return kStrings;
}
