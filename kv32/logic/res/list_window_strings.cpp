/*
 * Defines the list windows' texts and context menus: command prompts, column titles (orders,
 * trades, deals, trading accounts, security positions, private order book), confirmation messages,
 * and six menus tied to numbered templates. Every text comes in English, then Hungarian. One
 * guarded registration call adds the menus as a named resource set, then the strings, then the
 * command prompts. The string lookup calls that registration first, so it needs no setup. The two
 * getters expose the raw tables.
 */
#include "kv32/logic/res/list_window_strings.h"

#include "kv32/logic/res/command_prompts.h"

namespace {

// Each entry is id, English, Hungarian. The two command-prompt entries split at a newline into a
// long description and a short title, and both languages keep that newline. Column titles sit in
// one numeric block per window, so the same word (Security, Board) recurs under several ids. The
// firm positions block, 30440 to 30453, has Open, Current and Planned columns that the
// trading-account block, 30499 to 30508, lacks. The entries " orders" and " trades" begin with a
// space, unlike every column title.
constexpr fw::StringEntry kStrings[] = {
    { ID_OPTIONS_FILTER, "Set filter for the active window\nFilter", "Szűrő beállítása az aktív ablakhoz\nSzűrő" },
    { ID_ORDER_MOVE_TO_POB,
        "Withdraw selected orders and place a copy in the private order book.\nMove to Private Order Book",
        "A kijelölt megbízások visszavonása és másolatuk elhelyezése a saját ajánlati könyvben."
        "\nÁthelyezés a saját ajánlati könyvbe" },
    // Orders window columns.
    { 2500, "Order", "Megbízás" },
    { 2501, "Security", "Értékpapír" },
    { 2502, "Board", "Tábla" },
    { 2503, "B/S", "V/E" },
    { 2504, "Status", "Állapot" },
    { 2505, "Price", "Ár" },
    { 2506, "Qty", "Mennyiség" },
    { 2507, "Balance", "Egyenleg" },
    { 2508, "Hidden Qty", "Rejtett menny." },
    { 2509, "Trading Acc.", "Keresk. számla" },
    { 2510, "Trading Acc. Name", "Keresk. számla neve" },
    { 2511, "Value", "Érték" },
    { 2512, "Accrued Int.", "Felhalm. kamat" },
    { 2513, "Expiry Day", "Lejárat napja" },
    { 2514, "Expiry Time", "Lejárat ideje" },
    { 2515, "Entry Time", "Beadás ideje" },
    { 2516, "Order Date", "Megbízás dátuma" },
    { 2517, "Settle Date", "Elszámolás napja" },
    { 2518, "Broker Ref.", "Bróker hiv." },
    { 2519, "Audit Trail", "Előzmény" },
    { 2520, "Orig. Order", "Eredeti megbízás" },
    { 2521, "User", "Felhasználó" },
    { 2522, "Firm", "Cég" },
    { 2523, "Yield", "Hozam" },
    { 2524, "Trigger Price", "Aktiválási ár" },
    { 2525, "Avg. Price", "Átlagár" },
    // Trades window columns.
    { 2530, "Trade", "Kötés" },
    { 2531, "Buy Order", "Vételi megbízás" },
    { 2532, "Sell Order", "Eladási megbízás" },
    { 2533, "Security", "Értékpapír" },
    { 2534, "Board", "Tábla" },
    { 2535, "Date", "Dátum" },
    { 2536, "Time", "Idő" },
    { 2537, "Amend Time", "Módosítás ideje" },
    { 2538, "Status", "Állapot" },
    { 2539, "Buy Trading Acc.", "Vételi keresk. szla." },
    { 2540, "Sell Trading Acc.", "Eladási keresk. szla." },
    { 2541, "Buy User", "Vevő felhasználó" },
    { 2542, "Buy Firm", "Vevő cég" },
    { 2543, "Sell User", "Eladó felhasználó" },
    { 2544, "Sell Firm", "Eladó cég" },
    { 2545, "Price", "Ár" },
    { 2546, "Qty", "Mennyiség" },
    { 2547, "Yield", "Hozam" },
    { 2548, "Value", "Érték" },
    { 2549, "Accrued Int.", "Felhalm. kamat" },
    { 2550, "Buy Broker Ref.", "Vételi bróker hiv." },
    { 2551, "Sell Broker Ref.", "Eladási bróker hiv." },
    { 2552, "Settle Date", "Elszámolás napja" },
    { 2553, "Diss. Time", "Közzététel ideje" },
    { 2554, "Diss. Status", "Közzététel állapota" },
    { 2555, "Trade Source", "Kötés forrása" },
    { 2556, " orders", " megbízások" },
    { 2557, " trades", " kötések" },
    // Negotiated deals window columns.
    { 2560, "Deal", "Ügylet" },
    { 2561, "Time", "Idő" },
    { 2562, "Security", "Értékpapír" },
    { 2563, "Board", "Tábla" },
    { 2564, "B/S", "V/E" },
    { 2565, "Status", "Állapot" },
    { 2566, "Price", "Ár" },
    { 2567, "Qty", "Mennyiség" },
    { 2568, "Yield", "Hozam" },
    { 2569, "Account", "Számla" },
    { 2570, "Settle Date", "Elszámolás napja" },
    { 2571, "Broker Ref.", "Bróker hiv." },
    { 2572, "User", "Felhasználó" },
    { 2573, "Firm", "Cég" },
    { 2574, "CP User", "Partner felhasználó" },
    { 2575, "CP Firm", "Partner cég" },
    { 2576, "Diss. Time", "Közzététel ideje" },
    { 2577, "Diss. Status", "Közzététel állapota" },
    { 2578, "Trade Source", "Kötés forrása" },
    // Trading accounts columns.
    { 320, "Trading Acc", "Keresk. számla" },
    { 321, "Client", "Ügyfél" },
    { 322, "Depository Acc", "Letéti számla" },
    { 323, "Open", "Nyitó" },
    { 324, "Current", "Aktuális" },
    { 325, "Planned Buy", "Tervezett vétel" },
    { 326, "Planned Sell", "Tervezett eladás" },
    // Security positions columns (firm, then trading account).
    { 30440, "Security", "Értékpapír" },
    { 30441, "Open", "Nyitó" },
    { 30442, "Current", "Aktuális" },
    { 30443, "Planned Buy", "Tervezett vétel" },
    { 30444, "Planned Sell", "Tervezett eladás" },
    { 30445, "Buy Qty", "Vételi menny." },
    { 30446, "Sell Qty", "Eladási menny." },
    { 30447, "Nett Qty", "Nettó menny." },
    { 30448, "Buy Value", "Vételi érték" },
    { 30449, "Sell Value", "Eladási érték" },
    { 30450, "Nett Value", "Nettó érték" },
    { 30451, "Buy WAP", "Vételi átlagár" },
    { 30452, "Sell WAP", "Eladási átlagár" },
    { 30453, "WAP", "Átlagár" },
    { 30499, "Security", "Értékpapír" },
    { 30500, "Buy Qty", "Vételi menny." },
    { 30501, "Sell Qty", "Eladási menny." },
    { 30502, "Nett Qty", "Nettó menny." },
    { 30503, "Buy Value", "Vételi érték" },
    { 30504, "Sell Value", "Eladási érték" },
    { 30505, "Nett Value", "Nettó érték" },
    { 30506, "Buy WAP", "Vételi átlagár" },
    { 30507, "Sell WAP", "Eladási átlagár" },
    { 30508, "WAP", "Átlagár" },
    // Private order book columns.
    { 60528, "WAI", "Munkaterület" },
    { 60529, "Status", "Állapot" },
    { 60530, "Security", "Értékpapír" },
    { 60531, "Board", "Tábla" },
    { 60532, "B/S", "V/E" },
    { 60533, "Price", "Ár" },
    { 60534, "Qty", "Mennyiség" },
    { 60535, "Hidden Qty", "Rejtett menny." },
    { 60536, "Trading Acc.", "Keresk. számla" },
    { 60537, "Expiry Date", "Lejárat dátuma" },
    { 60538, "ExpiryTime", "Lejárat ideje" },
    { 60539, "Settle Date", "Elszámolás napja" },
    { 60540, "Broker Ref.", "Bróker hiv." },
    { 60541, "Yield", "Hozam" },
    { 60542, "Trigger Price", "Aktiválási ár" },

    { IDS_WITHDRAW_ALL_CONFIRM, "Do you really want to withdraw all orders?",
        "Valóban vissza akarja vonni az összes megbízást?" },
    { IDS_WITHDRAW_TODAY_CONFIRM, "Do you really want to withdraw all today orders?",
        "Valóban vissza akarja vonni az összes mai megbízást?" },
    { IDS_WITHDRAW_CONFIRM, "Do you really want to withdraw one or more orders?",
        "Valóban vissza akar vonni egy vagy több megbízást?" },
    { IDS_LIST_FIELD_REFUSED,
        "A value of a selected row does not fit its field of the request.\n\nNothing was sent.",
        "Egy kijelölt sor egyik értéke nem fér el a kérés mezőjében.\n\nSemmi sem lett elküldve." },
    { IDS_LIST_RECORDS_GONE,
        "%d of the selected records are no longer in the table.\n\nNothing was done with them.",
        "A kijelölt rekordok közül %d már nincs a táblában.\n\nEzekkel nem történt semmi." },
};

using fw::MenuEntry;
using fw::MenuEntryKind;

// Each entry is level, kind, command id, English, Hungarian. A level-1 entry belongs to the
// nearest Popup above it, so Today Orders and All Orders form the Withdraw Orders submenu, whose
// own command id is 0. Separators give only level and kind. The letter after & is picked per
// language, so one item's two texts mark different letters.
constexpr MenuEntry kOrdersMenu[] = {
    { 0, MenuEntryKind::Command, ID_ORDER_TRADES, "T&rades", "&Kötések" },
    { 0, MenuEntryKind::Command, ID_ORDER_OUTSTANDING, "O&utstanding", "&Nyitott megbízások" },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_LIST_AMEND, "&Amend...", "&Módosítás..." },
    { 0, MenuEntryKind::Command, ID_LIST_WITHDRAW, "&Withdraw...", "&Visszavonás..." },
    { 0, MenuEntryKind::Command, ID_ORDER_APPROVE, "A&pprove", "&Jóváhagyás" },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Popup, 0, "Withdraw &Orders", "Megbízások v&isszavonása" },
    { 1, MenuEntryKind::Command, ID_ORDER_WITHDRAW_TODAY, "&Today Orders", "&Mai megbízások" },
    { 1, MenuEntryKind::Command, ID_ORDER_WITHDRAW_ALL, "&All Orders", "&Összes megbízás" },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_SUMMARY_TRADING_ACCOUNT, "Summary &Trading Account...",
        "Ke&reskedési számla összesítése..." },
    { 0, MenuEntryKind::Command, ID_ORDER_METHODS, "Order &Methods...", "Megbízási mó&dok..." },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_LIST_EXPORT, "E&xport...", "E&xportálás..." },
    { 0, MenuEntryKind::Command, ID_LIST_EXPORT_ALL, "Export A&ll...", "&Az összes exportálása..." },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_ORDER_COPY_TO_ENGINE, "&Copy to Trading Engine",
        "Másolás a kereskedési rendszer&be" },
    { 0, MenuEntryKind::Command, ID_ORDER_AMEND_TO_ENGINE, "Am&end to Trading Engine",
        "Módosí&tás a kereskedési rendszerbe" },
    { 0, MenuEntryKind::Command, ID_ORDER_COPY_TO_POB, "Copy to Private Order &Book...",
        "Másolás a &saját ajánlati könyvbe..." },
    { 0, MenuEntryKind::Command, ID_ORDER_MOVE_TO_POB, "Mo&ve to Private Order Book...",
        "Áthe&lyezés a saját ajánlati könyvbe..." },
};

// The private order book menu is flat, with no popup. Its Export and Export All use the same
// command ids as the orders menu.
constexpr MenuEntry kPrivateOrdersMenu[] = {
    { 0, MenuEntryKind::Command, ID_POB_RELEASE, "&Release", "&Beküldés" },
    { 0, MenuEntryKind::Command, ID_POB_MOVE, "&Move...", "Át&helyezés..." },
    { 0, MenuEntryKind::Command, ID_POB_DELETE, "&Delete", "&Törlés" },
    { 0, MenuEntryKind::Command, ID_POB_AMEND, "&Amend...", "&Módosítás..." },
    { 0, MenuEntryKind::Command, ID_POB_CLEAR, "&Clear", "Ki&ürítés" },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_LIST_EXPORT, "E&xport...", "E&xportálás..." },
    { 0, MenuEntryKind::Command, ID_LIST_EXPORT_ALL, "Export A&ll...", "&Az összes exportálása..." },
    { 0, MenuEntryKind::Command, ID_POB_IMPORT, "&Import...", "&Importálás..." },
};

// The four cancel-workflow commands come first, and separators set them apart from the operator
// cancel and the summaries. ID_SUMMARY_TRADING_ACCOUNT appears in the Orders, Trades and Deals
// menus with different mnemonic letters.
constexpr MenuEntry kTradesMenu[] = {
    { 0, MenuEntryKind::Command, ID_TRADE_REQUEST_CANCEL, "&Request cancel", "&Törlés kérése" },
    { 0, MenuEntryKind::Command, ID_TRADE_CONFIRM_CANCEL, "&Confirm cancel", "Törlés &megerősítése" },
    { 0, MenuEntryKind::Command, ID_TRADE_APPROVE_CANCEL, "&Approve cancel", "Törlés &jóváhagyása" },
    { 0, MenuEntryKind::Command, ID_TRADE_REJECT_CANCEL, "Re&ject cancel", "Törlés &elutasítása" },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_TRADE_OPERATOR_CANCEL, "Ca&ncel...", "&Sztornó..." },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_SUMMARY_ORDER, "Summary &Order...", "Megbí&zás összesítése..." },
    { 0, MenuEntryKind::Command, ID_SUMMARY_TRADING_ACCOUNT, "Summary &Trading Account...",
        "&Kereskedési számla összesítése..." },
};

// Withdraw here has no ellipsis, while the Orders menu's does, yet both use ID_LIST_WITHDRAW. Only
// the texts differ, as with the Summary item, which here has no ellipsis either.
constexpr MenuEntry kDealsMenu[] = {
    { 0, MenuEntryKind::Command, ID_LIST_AMEND, "&Amend...", "&Módosítás..." },
    { 0, MenuEntryKind::Command, ID_LIST_WITHDRAW, "&Withdraw", "&Visszavonás" },
    { 0, MenuEntryKind::Command, ID_DEAL_APPROVE, "A&pprove", "&Jóváhagyás" },
    { 0, MenuEntryKind::Command, ID_DEAL_CONFIRM, "Con&firm...", "Me&gerősítés..." },
    { 0, MenuEntryKind::Command, ID_LIST_EXPORT, "E&xport...", "E&xportálás..." },
    { 0, MenuEntryKind::Command, ID_LIST_EXPORT_ALL, "Export A&ll...", "&Az összes exportálása..." },
    { 0, MenuEntryKind::Separator },
    { 0, MenuEntryKind::Command, ID_SUMMARY_TRADING_ACCOUNT, "&Summary Trading Account",
        "&Kereskedési számla összesítése" },
};

// These are one-command menus, for firm positions here and for trading accounts below.
constexpr MenuEntry kFirmPositionsMenu[] = {
    { 0, MenuEntryKind::Command, ID_POSITION_TRADING_ACCOUNTS, "Trading &Accounts", "Kereskedési &számlák" },
};

constexpr MenuEntry kTradingAccountsMenu[] = {
    { 0, MenuEntryKind::Command, ID_ACCOUNT_CASH_POSITIONS, "&Cash Positions", "&Pénzpozíciók" },
};

// Each pair is a template number and its entry table. The six numbers are distinct, so no table
// here shadows another. A number absent here gets no menu from this file.
constexpr fw::MenuTemplate kMenus[] = {
    { 8, kOrdersMenu },
    { 9, kTradesMenu },
    { 10, kDealsMenu },
    { 14, kFirmPositionsMenu },
    { 15, kTradingAccountsMenu },
    { 32, kPrivateOrdersMenu },
};

// This named resource set carries only the menus. The two slots before kMenus stay empty because
// the registration adds the strings separately through fw::strings().
const fw::ResourceSet kResources { "kv32-list-windows", {}, {}, kMenus };

} // namespace

// Returns the whole string table, prompts and messages included, as a view over a static array
// that outlives any caller.
std::span<const fw::StringEntry> Kv32ListWindowStrings()
{
    return kStrings;
}

// Returns the six menu templates, viewed the same way.
std::span<const fw::MenuTemplate> Kv32ListWindowMenus()
{
    return kMenus;
}

// Adds the menus, then the strings, then the command prompts, all inside one function-local
// static, so the sequence runs on the first call only. If any step throws, the static stays unset
// and the next call repeats every step, including those that already succeeded.
void Kv32RegisterListWindowResources()
{
    static const bool registered = [] {
        fw::addResources(kResources);
        fw::strings().add(kStrings);
        Kv32RegisterCommandPrompts();
        return true;
    }();
    (void)registered;
}

// Registers on demand before the lookup, so a caller needs no setup; after the first call,
// registration costs only the static's guard check. Texts holding %d, such as
// IDS_LIST_RECORDS_GONE, come back unformatted, since only the id is passed, and the caller must
// supply the count.
std::string KvListWindowString(std::uint32_t id)
{
    Kv32RegisterListWindowResources();
    return fw::loadString(id);
}
