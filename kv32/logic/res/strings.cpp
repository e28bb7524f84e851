/*
 * Holds the program's general bilingual messages and serves them by id: printer, memory, logout,
 * regional settings mismatch and broken host record texts. Kv32Strings exposes the raw entries
 * without registering them. Kv32LoadString adds the table to fw::strings() once on first use, then
 * looks the text up through fw::loadString.
 */
#include "kv32/logic/res/strings.h"

#include "kv32/logic/res/ids.h"

namespace {

// Each entry is id, English, Hungarian. The %s in the broken table message takes a table name in
// both languages.
constexpr fw::StringEntry kStrings[] = {
    { IDS_NO_DEFAULT_PRINTER, "No default printer.\n\nOrders and Trades print log disabled.",
        "Nincs alapértelmezett nyomtató.\n\nA megbízások és kötések nyomtatási naplója ki van kapcsolva." },
    { IDS_CMD_SENT, "Command sent.", "Parancs elküldve." },
    { IDS_LOW_MEMORY, "Low on memory.\n\nClose one or more windows.",
        "Kevés a memória.\n\nZárjon be egy vagy több ablakot." },
    { IDS_LOGGED_OUT, "You have been logged out.", "Kijelentkeztették." },
    { IDS_REGIONAL_GROUPING_DIFFER,
        "The \"No. of digits in group\" value for currency and numbers in your Regional Settings differ.",
        "A Területi beállításokban a pénznem és a számok \"Csoportonkénti számjegyek száma\" értéke eltér." },
    { IDS_REGIONAL_THOUSANDS_DIFFER,
        "The \"Digit grouping symbol\" for currency and numbers in your Regional Settings differ.",
        "A Területi beállításokban a pénznem és a számok \"Számjegycsoport-elválasztó\" jele eltér." },
    { IDS_REGIONAL_DECIMAL_DIFFER,
        "The \"Decimal Symbol\" for currency and numbers in your Regional Settings differ.",
        "A Területi beállításokban a pénznem és a számok \"Tizedesjel\" értéke eltér." },
    { IDS_TABLE_LOAD_BROKEN, "The %s table could not be loaded: the host sent a broken record.",
        "A(z) %s táblát nem sikerült betölteni: a központi rendszer hibás rekordot küldött." },
    { IDS_LIST_LOAD_BROKEN, "A list could not be loaded: the host sent a broken record.",
        "Egy listát nem sikerült betölteni: a központi rendszer hibás rekordot küldött." },
};

// This is separate from the shell file's RegisterOnce: the anonymous namespace keeps each one
// local to its file, and this one adds only this table.
void RegisterOnce()
{
    static const bool registered = [] {
        fw::strings().add(kStrings);
        return true;
    }();
    (void)registered;
}

} // namespace

std::span<const fw::StringEntry> Kv32Strings()
{
    return kStrings;
}

// Registers only this table; the shell table is registered only through a Kv32ShellString call.
std::string Kv32LoadString(std::uint32_t id)
{
    RegisterOnce();
    return fw::loadString(id);
}
