/*
 * Holds the English and Hungarian texts of the host table ids and returns them by id.
 * Kv32TableString adds the whole array to the framework's string store the first time it is
 * called, then loads the requested text; Kv32TableStrings only exposes the array and registers
 * nothing. Loading these ids through fw::loadString directly therefore relies on Kv32TableString
 * having run at least once.
 */
#include "kv32/logic/res/table_strings.h"

namespace {

// The IDS_LOST_ texts are lower-case phrases without a full stop, naming what the session goes
// without. IDS_POB_NOT_SAVED, IDS_LOCAL_PERMISSIONS_NOT_READ and
// IDS_LOCAL_PERMISSIONS_GRANT_NOTHING each take one %s, which every translation has to keep. The
// two state texts are single letters in both languages.
constexpr fw::StringEntry kStrings[] = {
    { IDS_SUSPENDED_BOARD, "Suspended board", "Felfüggesztett szekció" },
    { IDS_SUSPENDED_TRADER, "Suspended trader", "Felfüggesztett kereskedő" },
    { IDS_NEGATIVE_PRICE_CHANGE, "Negative price change", "Negatív árváltozás" },
    { IDS_POSITIVE_PRICE_CHANGE, "Positive price change", "Pozitív árváltozás" },
    { IDS_ANY_CHANGE, "Any changes indication", "Változás jelzése" },
    { IDS_SUSPENDED_SECURITY, "Suspended security", "Felfüggesztett értékpapír" },
    { IDS_STATE_SUSPENDED, "S", "F" },
    { IDS_STATE_ACTIVE, "A", "A" },
    { IDS_PRICE_ABOVE_LAST, "Price is more than the last", "Az ár nagyobb az előzőnél" },
    { IDS_PRICE_BELOW_LAST, "Price is less than the last", "Az ár kisebb az előzőnél" },
    { IDS_PRICE_EQUAL_LAST, "Equal to the last", "Az előzővel egyenlő" },
    { IDS_NO, "No", "Nem" },
    { IDS_YES, "Yes", "Igen" },
    { IDS_NO_USER_FIRM, "Cannot determine firm currently registering user belongs to.",
        "Nem állapítható meg, melyik céghez tartozik a bejelentkező felhasználó." },
    { IDS_LOCAL_STATE_NEW, "New", "Új" },
    { IDS_LOCAL_STATE_COPY, "Copy", "Másolat" },
    { IDS_LOCAL_STATE_AMENDED, "Amended", "Módosított" },
    { IDS_LOCAL_STATE_ACCEPTED, "Accepted", "Elfogadott" },
    { IDS_LOCAL_STATE_REJECTED, "Rejected", "Elutasított" },
    { IDS_POB_NOT_SAVED, "The private order book could not be saved to %s.",
        "A saját ajánlati könyv nem menthető ide: %s." },
    { IDS_LOST_FIRM_ALERTS, "the alert definitions of firms", "a cégek riasztásainak beállításai" },
    { IDS_LOST_USER_ALERTS, "the alert definitions of users", "a felhasználók riasztásainak beállításai" },
    { IDS_LOST_SECURITY_ALERTS, "the alert definitions of securities",
        "az értékpapírok riasztásainak beállításai" },
    { IDS_LOST_ORDER_COUNT_LIMITS, "the order counting limits", "az ajánlatszámlálási korlátok" },
    { IDS_LOST_ALERT_LOG, "the entries of the alert log", "a riasztási napló bejegyzései" },
    { IDS_LOST_DEFAULT_SELECTIONS, "the default selections", "az alapértelmezett kiválasztások" },
    { IDS_LOST_AUDIT_DISPLAY_MODES, "your display modes of the audit event types",
        "az auditesemény-típusok saját megjelenítési módjai" },
    { IDS_LOST_TRADING_ACCOUNTS, "the trading accounts of the Trading Accounts list",
        "a Kereskedési számlák lista számlái" },
    { IDS_LOST_PRIVATE_ORDERS, "the orders of the private order book", "a saját ajánlati könyv ajánlatai" },
    { IDS_LOST_BOARD_NAMES, "the English board names", "a szekciók angol nevei" },
    { IDS_LOST_LOCAL_PERMISSIONS, "the local permissions; the host's rights apply",
        "a helyi jogosultságok; a gazdagép jogosultságai érvényesek" },
    { IDS_LOCAL_PERMISSIONS_NOT_READ,
        "The file %s does not read as a local permission file: it needs a \"MsgTypes\" or an "
        "\"OprCodes\" section, and each of its lines a code of them with its value. The rights "
        "the host grants apply; the file is left as it is.",
        "A(z) %s fájl nem olvasható helyi jogosultságfájlként: egy „MsgTypes” vagy „OprCodes” "
        "szakasz kell benne, és minden sorában ezek egy kódja az értékével. A gazdagép által "
        "adott jogosultságok érvényesek; a fájl változatlan marad." },
    { IDS_LOCAL_PERMISSIONS_GRANT_NOTHING,
        "The file %s is in force in place of the host's rights, but it grants no message type: no "
        "order, deal or other transaction can be sent in this session. List the permitted types in "
        "its \"MsgTypes\" section, or remove the file to have the host's rights at the next logon.",
        "A(z) %s fájl a gazdagép jogosultságai helyett van érvényben, de egyetlen üzenettípust sem "
        "engedélyez: ebben a munkamenetben sem ajánlat, sem üzletkötés, sem más tranzakció nem "
        "küldhető. Sorolja fel az engedélyezett típusokat a fájl „MsgTypes” szakaszában, vagy "
        "távolítsa el a fájlt, hogy a következő bejelentkezéskor a gazdagép jogosultságai legyenek "
        "érvényesek." },
    { IDS_INVALID_MESSAGE_DATA, "Invalid data in the message", "Érvénytelen adat az üzenetben" },
};

} // namespace

std::span<const fw::StringEntry> Kv32TableStrings()
{
    // Returns the array as it stands; no registration happens here.
    return kStrings;
}

std::string Kv32TableString(std::uint32_t id)
{
    // Registration sits in a function-local static, so the array is added once, on the first call,
    // and later calls go straight to the lookup; should add throw, the static stays unset and the
    // next call retries.
    static const bool registered = [] {
        fw::strings().add(kStrings);
        return true;
    }();
    (void)registered;
    // The lookup uses the framework's string store, in its current language.
    return fw::loadString(id);
}
