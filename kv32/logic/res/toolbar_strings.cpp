/*
 * Registers the status texts and short names of the Trading and View toolbar commands with the
 * framework, once per process. Unlike the table string files, which add their arrays to the string
 * store directly, these texts travel inside a resource set. Registration is a separate call that
 * the toolbar definitions make before building a bar; Kv32ToolbarStrings only exposes the array.
 */
#include "kv32/logic/res/toolbar_strings.h"

#include "fw/core/resources.h"

namespace {

// Each entry's id is a command id. Its text holds the status text, a newline, then the button's
// short name, so a translation has to keep exactly one \n and put the short name after it.
constexpr fw::StringEntry kStrings[] = {
    // Trading
    { 32994, "Enter a buy order\nBuy", "Vételi megbízás bevitele\nVétel" },
    { 32995, "Enter a sell order\nSell", "Eladási megbízás bevitele\nEladás" },
    { 32786, "Amend the selected order\nAmend", "A kijelölt megbízás módosítása\nMódosítás" },
    { 32789, "Withdraw the selected orders\nWithdraw", "A kijelölt megbízások visszavonása\nVisszavonás" },
    // View
    { 32911, "Open the boards window\nBoards", "A táblák ablakának megnyitása\nTáblák" },
    { 32944, "Open the markets window\nMarkets", "A piacok ablakának megnyitása\nPiacok" },
    { 32945, "Open the instruments window\nInstruments",
        "Az instrumentumok ablakának megnyitása\nInstrumentumok" },
    { 32796, "Open the securities window\nSecurities", "Az értékpapírok ablakának megnyitása\nÉrtékpapírok" },
    { 32932, "Open the summary window\nSummary", "Az összesítés ablakának megnyitása\nÖsszesítés" },
    { 32919, "Open the indices window\nIndices", "Az indexek ablakának megnyitása\nIndexek" },
    { 32797, "Open the orders window\nOrders", "A megbízások ablakának megnyitása\nMegbízások" },
    { 32798, "Open the trades window\nTrades", "A kötések ablakának megnyitása\nKötések" },
    { 33146, "Open the last N trades window\nLast N Trades",
        "Az utolsó N kötés ablakának megnyitása\nUtolsó N kötés" },
    { 32946, "Open the negotiated deals window\nNegotiated Deals",
        "A tárgyalásos ügyletek ablakának megnyitása\nTárgyalásos ügyletek" },
    { 32799, "Open the order book of the selected security\nOrder Book",
        "A kijelölt értékpapír ajánlati könyvének megnyitása\nAjánlati könyv" },
    { 32977, "Open the market by order of the selected security\nMarket by Order",
        "A kijelölt értékpapír megbízásonkénti piacának megnyitása\nPiac megbízásonként" },
    { 32841, "Open the firms window\nFirms", "A cégek ablakának megnyitása\nCégek" },
    { 32842, "Open the users window\nUsers", "A felhasználók ablakának megnyitása\nFelhasználók" },
    { 32790, "Open the trading accounts window\nTrading Accounts",
        "A kereskedési számlák ablakának megnyitása\nKereskedési számlák" },
    { 33172, "Open the cash positions of the firms\nFirm Cash",
        "A cégek pénzpozícióinak megnyitása\nCég pénzpozíció" },
    { 33170, "Open the cash positions of the users\nUser Cash",
        "A felhasználók pénzpozícióinak megnyitása\nFelhasználói pénzpozíció" },
    { 33171, "Open the cash positions of the trading accounts\nAccount Cash",
        "A kereskedési számlák pénzpozícióinak megnyitása\nSzámla pénzpozíció" },
    { 32895, "Open the firm security positions window\nFirm Security Position",
        "A cégek értékpapír-pozícióinak megnyitása\nCég értékpapír-pozíciója" },
    { 33017, "Open the alert logs window\nAlert Logs", "A riasztási napló megnyitása\nRiasztási napló" },
    { 32967, "Open the news list\nNews", "A hírek listájának megnyitása\nHírek" },
    { 32920, "Open the messages list\nMessages", "Az üzenetek listájának megnyitása\nÜzenetek" },
    { 32981, "Open the trading events window\nTrading Events",
        "A kereskedési események ablakának megnyitása\nKereskedési események" },
    { 33144, "Open the replies window\nReplies", "A válaszok ablakának megnyitása\nVálaszok" },
};

// Only the name and the strings are given; the templates and menus parts are left empty.
const fw::ResourceSet kResources { "kv32-toolbars", kStrings };

} // namespace

void Kv32RegisterToolbarStrings()
{
    // The comma expression adds the set and yields true. As a function-local static it runs on the
    // first call only, and a throw from addResources leaves it unset for the next call to retry.
    static const bool registered = (fw::addResources(kResources), true);
    (void)registered;
}

std::span<const fw::StringEntry> Kv32ToolbarStrings()
{
    // Returns the array without registering it.
    return kStrings;
}
