/*
 * Holds the Indices column titles, ids 690 to 697, in English and Hungarian; registration adds
 * them once, and the getter hands the table to the id check.
 */
#include "kv32/logic/res/indices_strings.h"

#include "fw/core/strings.h"

namespace {

constexpr fw::StringEntry kStrings[] = {
    { 690, "Index", "Index" },
    { 691, "Board", "Tábla" },
    { 692, "Value", "Érték" },
    { 693, "Close", "Záró" },
    { 694, "Prev. Price", "Előző ár" },
    { 695, "Chg Today", "Mai változás" },
    { 696, "High", "Legmagasabb" },
    { 697, "Low", "Legalacsonyabb" },
};

} // namespace

void Kv32RegisterIndicesStrings()
{
    // This is a function-local static, so the add runs on the first call only.
    static const bool registered = [] {
        fw::strings().add(kStrings);
        return true;
    }();
    (void)registered;
}

std::span<const fw::StringEntry> Kv32IndicesStrings()
{
    return kStrings;
}
