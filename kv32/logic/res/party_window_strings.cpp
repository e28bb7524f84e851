/*
 * Keeps the English and Hungarian texts and the context menus of the users, firms, control events
 * and replies windows as constant tables and hands them to the framework. The string table goes
 * into the process-wide table behind fw::strings(), and the three menus go in through a named
 * resource set. Both happen in one call, guarded by a function-local static, so later calls do
 * nothing. The two accessors only return views of the tables; registration happens only through
 * Kv32RegisterPartyWindowResources.
 */
#include "kv32/logic/res/party_window_strings.h"

namespace {

// Each entry is an id followed by its English and then its Hungarian text. Each window's column
// titles run without gaps from the header's first-column id: users 800 to 826 are 27 titles, firms
// 840 to 861 are 22, events 760 to 767 are 8, and replies 560 to 561 are 2. Ids 800 and 840 also
// appear in the shell dialog table as IDS_USER and IDS_FIRM with the same texts, so both tables
// must change together. The two alert prompts use the command ids themselves (33004, 33005) as
// string ids.
constexpr fw::StringEntry kStrings[] = {
    // Status-bar prompts of the alert commands.
    { ID_USER_ALERT_DEFS, "Change user alerts", "Felhasználói riasztások módosítása" },
    { ID_FIRM_ALERT_DEFS, "Change firm alerts", "Céges riasztások módosítása" },
    // Users window columns.
    { 800, "User", "Felhasználó" },
    { 801, "Name", "Név" },
    { 802, "Firm", "Cég" },
    { 803, "Role", "Szerep" },
    { 804, "Status", "Állapot" },
    { 805, "Active", "Aktív" },
    { 806, "Approve", "Jóváhagyás" },
    { 807, "Gateway", "Átjáró" },
    { 808, "Workstation", "Munkaállomás" },
    { 809, "Phone Number", "Telefonszám" },
    { 810, "Free Text", "Szabad szöveg" },
    { 811, "Highest Buy Order Volume", "Legnagyobb vételi megbízás mennyisége" },
    { 812, "Highest Buy Order Value", "Legnagyobb vételi megbízás értéke" },
    { 813, "Total Buy Order Volume", "Vételi megbízások össz. mennyisége" },
    { 814, "Total Buy Order Value", "Vételi megbízások össz. értéke" },
    { 815, "Highest Sell Order Volume", "Legnagyobb eladási megbízás mennyisége" },
    { 816, "Highest Sell Order Value", "Legnagyobb eladási megbízás értéke" },
    { 817, "Total Sell Order Volume", "Eladási megbízások össz. mennyisége" },
    { 818, "Total Sell Order Value", "Eladási megbízások össz. értéke" },
    { 819, "Highest Buy Trade Volume", "Legnagyobb vételi kötés mennyisége" },
    { 820, "Highest Buy Trade Value", "Legnagyobb vételi kötés értéke" },
    { 821, "Total Buy Trade Volume", "Vételi kötések össz. mennyisége" },
    { 822, "Total Buy Trade Value", "Vételi kötések össz. értéke" },
    { 823, "Highest Sell Trade Volume", "Legnagyobb eladási kötés mennyisége" },
    { 824, "Highest Sell Trade Value", "Legnagyobb eladási kötés értéke" },
    { 825, "Total Sell Trade Volume", "Eladási kötések össz. mennyisége" },
    { 826, "Total Sell Trade Value", "Eladási kötések össz. értéke" },
    // Firms window columns.
    { 840, "Firm", "Cég" },
    { 841, "Name", "Név" },
    { 842, "Status", "Állapot" },
    { 843, "Active", "Aktív" },
    { 844, "Phone Number", "Telefonszám" },
    { 845, "Free Text", "Szabad szöveg" },
    { 846, "Highest Buy Order Volume", "Legnagyobb vételi megbízás mennyisége" },
    { 847, "Highest Buy Order Value", "Legnagyobb vételi megbízás értéke" },
    { 848, "Total Buy Order Volume", "Vételi megbízások össz. mennyisége" },
    { 849, "Total Buy Order Value", "Vételi megbízások össz. értéke" },
    { 850, "Highest Sell Order Volume", "Legnagyobb eladási megbízás mennyisége" },
    { 851, "Highest Sell Order Value", "Legnagyobb eladási megbízás értéke" },
    { 852, "Total Sell Order Volume", "Eladási megbízások össz. mennyisége" },
    { 853, "Total Sell Order Value", "Eladási megbízások össz. értéke" },
    { 854, "Highest Buy Trade Volume", "Legnagyobb vételi kötés mennyisége" },
    { 855, "Highest Buy Trade Value", "Legnagyobb vételi kötés értéke" },
    { 856, "Total Buy Trade Volume", "Vételi kötések össz. mennyisége" },
    { 857, "Total Buy Trade Value", "Vételi kötések össz. értéke" },
    { 858, "Highest Sell Trade Volume", "Legnagyobb eladási kötés mennyisége" },
    { 859, "Highest Sell Trade Value", "Legnagyobb eladási kötés értéke" },
    { 860, "Total Sell Trade Volume", "Eladási kötések össz. mennyisége" },
    { 861, "Total Sell Trade Value", "Eladási kötések össz. értéke" },
    // Control events window columns.
    { 760, "Time", "Idő" },
    { 761, "Type", "Típus" },
    { 762, "User", "Felhasználó" },
    { 763, "Subject", "Tárgy" },
    { 764, "RefPrice", "Referenciaár" },
    { 765, "Lower Limit", "Alsó határ" },
    { 766, "Upper Limit", "Felső határ" },
    { 767, "Status", "Állapot" },
    // Replies window columns.
    { 560, "Identifier", "Azonosító" },
    { 561, "Message", "Üzenet" },
};

using fw::MenuEntry;
using fw::MenuEntryKind;

// Each entry is a nesting level, a kind, a command id and the two texts. A level-1 entry belongs
// to the nearest Popup above it, so the four permission commands form the Permissions submenu. The
// Popup itself carries command id 0, and Separators carry no texts. The & sits on different
// letters in the two languages, so when a text changes, the access keys of each language need
// checking separately.
constexpr MenuEntry kUsersMenu[] = {
    { 0, MenuEntryKind::Command, ID_USER_ORDERS, "&Orders", "&Megbízások" },
    { 0, MenuEntryKind::Command, ID_USER_TRADES, "&Trades", "&Kötések" },
    { 0, MenuEntryKind::Command, ID_USER_DEALS, "&Negotiated Deals", "&Egyedi ügyletek" },
    { 0, MenuEntryKind::Command, ID_USER_CASH_POSITIONS, "&Cash Positions", "&Pénzpozíciók" },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_USER_PASSWORD, "&Password...", "&Jelszó..." },
    { 0, MenuEntryKind::Command, ID_USER_NET_ADDRESS, "Network A&ddress...", "&Hálózati cím..." },
    { 0, MenuEntryKind::Command, ID_USER_LOGOFF, "&Logoff", "Ki&léptetés" },
    { 0, MenuEntryKind::Command, ID_USER_LOGON_VERIFY, "Logon &Verify...", "&Belépés ellenőrzése..." },
    { 0, MenuEntryKind::Command, ID_USER_ALERT_DEFS, "Al&erts...", "&Riasztások..." },
    { 0, MenuEntryKind::Command, ID_USER_ALERTS_VIEW, "Alerts Vie&w", "Riasztások megtekin&tése" },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_USER_SUSPEND, "&Suspend", "&Felfüggesztés" },
    { 0, MenuEntryKind::Command, ID_USER_UNSUSPEND, "&Unsuspend", "Felfüggesztés fel&oldása" },
    { 0, MenuEntryKind::Popup, 0, "Pe&rmissions", "Jo&gosultságok" },
    { 1, MenuEntryKind::Command, ID_PERMISSION_ROLE, "&Role...", "&Szerep..." },
    { 1, MenuEntryKind::Command, ID_PERMISSION_SET, "&Set...", "&Beállítás..." },
    { 1, MenuEntryKind::Command, ID_PERMISSION_DELETE, "&Delete...", "&Törlés..." },
    { 1, MenuEntryKind::Command, ID_PERMISSION_ACCESS, "Set &Access Group...", "&Hozzáférési csoport..." },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_USER_APPROVE_ON, "&Approve On", "Jó&váhagyás be" },
    { 0, MenuEntryKind::Command, ID_USER_APPROVE_OFF, "Approve O&ff", "Jóváhagyás k&i" },
};

// This menu shares ID_PERMISSION_SET and ID_PERMISSION_DELETE with the users menu, so those
// command ids alone do not tell which window a command came from. Its Permissions submenu has only
// those two commands, without Role and Access.
constexpr MenuEntry kFirmsMenu[] = {
    { 0, MenuEntryKind::Command, ID_FIRM_CASH_POSITIONS, "&Cash Positions", "&Pénzpozíciók" },
    { 0, MenuEntryKind::Command, ID_FIRM_SECURITY_HOLDINGS, "Security &Holdings", "Értékpapír-&állomány" },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_FIRM_TRADING_ACCOUNTS, "Trading &Accounts...", "Kereskedési &számlák..." },
    { 0, MenuEntryKind::Command, ID_FIRM_LOGON_VERIFY, "Logon &Verify...", "Belépés &ellenőrzése..." },
    { 0, MenuEntryKind::Command, ID_FIRM_ALERT_DEFS, "Al&erts...", "&Riasztások..." },
    { 0, MenuEntryKind::Command, ID_FIRM_ALERTS_VIEW, "Alerts Vie&w", "Riasztások megtekin&tése" },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_FIRM_SUSPEND, "&Suspend", "&Felfüggesztés" },
    { 0, MenuEntryKind::Command, ID_FIRM_UNSUSPEND, "&Unsuspend", "Felfüggesztés fel&oldása" },
    { 0, MenuEntryKind::Command, ID_ISSUER_SUSPEND, "Suspend &Issuer and its securities",
        "&Kibocsátó és értékpapírjai felfüggesztése" },
    { 0, MenuEntryKind::Command, ID_ISSUER_UNSUSPEND, "Unsuspend Issuer a&nd its securities",
        "Ki&bocsátó és értékpapírjai felfüggesztésének feloldása" },
    { 0, MenuEntryKind::Popup, 0, "Pe&rmissions", "Jo&gosultságok" },
    { 1, MenuEntryKind::Command, ID_PERMISSION_SET, "&Set...", "&Beállítás..." },
    { 1, MenuEntryKind::Command, ID_PERMISSION_DELETE, "&Delete...", "&Törlés..." },
};

constexpr MenuEntry kEventsMenu[] = {
    { 0, MenuEntryKind::Command, ID_EVENT_VIEW, "&View", "&Megtekintés" },
    { 0, MenuEntryKind::Command, ID_EVENT_DELETE, "&Delete", "&Törlés" },
};

// Each entry pairs a menu id with its entries; this array is also what Kv32PartyWindowMenus
// returns.
constexpr fw::MenuTemplate kMenus[] = {
    { 16, kUsersMenu },
    { 17, kFirmsMenu },
    { 28, kEventsMenu },
};

// The set carries only the menus. Compared with the shell dialogs' set, where the third field
// holds dialog templates, both earlier fields are empty here. The strings are not part of the set
// and are added separately.
const fw::ResourceSet kResources { "kv32-party-windows", {}, {}, kMenus };

} // namespace

// Returns a view of the static table, valid for the whole run; it does not register anything.
std::span<const fw::StringEntry> Kv32PartyWindowStrings()
{
    return kStrings;
}

std::span<const fw::MenuTemplate> Kv32PartyWindowMenus()
{
    return kMenus;
}

void Kv32RegisterPartyWindowResources()
{
    // The lambda runs once, on the first call, and C++ makes that initialisation happen once even
    // with concurrent first callers; if it throws, the next call runs it again. Resources are
    // added before strings.
    static const bool registered = [] {
        fw::addResources(kResources);
        fw::strings().add(kStrings);
        return true;
    }();
    (void)registered;
}
