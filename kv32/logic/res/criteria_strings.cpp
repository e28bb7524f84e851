/*
 * Holds the text fragments that a list window adds to its title for its filter criteria, and loads
 * them by id. The table is added to the program's strings on the first lookup.
 */
#include "kv32/logic/res/criteria_strings.h"

namespace {

// The order, trade, range and type fragments begin with a space so they can follow other title
// text directly; " from %ld" expects a long, e.g. 42 gives " from 42".
constexpr fw::StringEntry kStrings[] = {
    { IDS_FIRM_TYPE_BROKERS, "Brokers", "Brókerek" },
    { IDS_FIRM_TYPE_EXCHANGES, "Exchanges", "Tőzsdék" },
    { IDS_FIRM_TYPE_INSTITUTIONS, "Institutions", "Intézmények" },
    { IDS_FIRM_TYPE_ISSUERS, "Issuers", "Kibocsátók" },
    { IDS_CRITERIA_ORDERS, " orders", " megbízások" },
    { IDS_CRITERIA_TRADES, " trades", " kötések" },
    { IDS_CRITERIA_FROM, " from %ld", " ettől: %ld" },
    { IDS_CRITERIA_TO, " to %ld", " eddig: %ld" },
    { IDS_CRITERIA_BY_TYPE, " by ", " típus: " },
    { IDS_FILTERED, "filtered", "szűrt" },
};

} // namespace

std::span<const fw::StringEntry> Kv32CriteriaStrings()
{
    return kStrings;
}

// The static's initializer runs once, so the table is added on the first call only.
std::string Kv32CriteriaString(std::uint32_t id)
{
    static const bool registered = [] {
        fw::strings().add(kStrings);
        return true;
    }();
    (void)registered;
    return fw::loadString(id);
}
