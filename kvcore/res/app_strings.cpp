/*
 * Builds the application-level string table (about text, title, startup banner pieces, number
 * words, confirmations and the numeric-edit error messages) and bundles it with the dialogs from
 * KvAppDialogs() into one resource set named "kvcore-app". The set is handed to fw::addResources
 * during static initialisation, so nothing has to call into this file for the texts to be
 * registered. KvAppResources returns that same object for callers that want the set itself. Each
 * entry pairs an id with an English and a Hungarian text that must carry the same placeholders.
 */
#include "kvcore/res/app_strings.h"

#include "kvcore/res/app_dialogs.h"
#include "kvcore/res/app_ids.h"

namespace {

// Each row is id, English, Hungarian. Placeholders differ by entry: IDS_TABLE_OVERFLOW takes one
// printf-style %s, while the group-mark and edit messages use numbered %1 and %2, which may appear
// more than once (IDS_MISPLACED_GROUP_MARK names %1 twice in each language). IDS_STARTUP_VERSION
// and IDS_STARTUP_USER_SETTINGS open with a newline and end with a space, so the value put after
// them stays on the same new line. IDS_CLIENT_VERSION_REFUSED holds both languages in both slots,
// so either choice shows the whole message.
constexpr fw::StringEntry kStrings[] = {
    { IDS_ABOUT_TEXT, "Trading workstation of the VEXA trading system", "A VEXA kereskedési rendszer munkaállomása" },
    { IDS_APP_TITLE, "VEXA Universal Bench", "VEXA Universal Bench" },
    { IDS_STARTUP_VERSION, "\n Version ", "\n Verzió " },
    { IDS_STARTUP_USER_SETTINGS, "\n User settings: ", "\n Felhasználói beállítások: " },
    { IDS_HUNDRED, "Hundred", "száz" },
    { IDS_THOUSAND, "Thousand", "ezer" },
    { IDS_MILLION, "Million", "millió" },
    { IDS_CONFIRM_OPERATION, "Press \"Yes\" button to confirm operation.",
        "A művelet megerősítéséhez nyomja meg az \"Igen\" gombot." },
    { IDS_LOGGED_OUT, "You have been logged out.", "Kijelentkeztették." },
    { IDS_TABLE_OVERFLOW, "%s table overflow.\n\nYou will not see all available information.",
        "A(z) %s tábla megtelt.\n\nNem fog minden elérhető információt látni." },
    { IDS_MISPLACED_GROUP_MARK,
        "The number was not taken: \"%1\" is not the decimal separator here. The decimal separator is \"%2\"; "
        "\"%1\" may only separate groups of three digits before it.",
        "A szám nem került be: a(z) „%1” itt nem tizedesjel. A tizedesjel a(z) „%2”; a(z) „%1” csak az előtte "
        "álló hármas számjegycsoportokat választhatja el." },
    { IDS_EDIT_NO_DECIMALS, "No decimals in this field", "Ebbe a mezőbe nem írható tizedesjegy" },
    { IDS_EDIT_TOO_MANY_DECIMALS, "Too many decimals for this field", "Túl sok tizedesjegy ehhez a mezőhöz" },
    { IDS_EDIT_NO_SIGN, "No sign in this field", "Ebbe a mezőbe nem írható előjel" },
    { IDS_EDIT_TOO_MANY_DIGITS, "Too many digits for this field", "Túl sok számjegy ehhez a mezőhöz" },
    { IDS_EDIT_OUT_OF_RANGE, "The number is out of this field's range", "A szám kívül esik a mező tartományán" },
    { IDS_EDIT_NOT_A_NUMBER, "The pasted text is not a number", "A beillesztett szöveg nem szám" },
    { IDS_EDIT_FIELD_HOLDS, "The field now holds %1.", "A mező tartalma most: %1." },
    { IDS_EDIT_FIELD_EMPTY, "The field is empty, as it was before.", "A mező üres, ahogy előtte volt." },
    { IDS_TWO_WAYS_GROUP_MARK,
        "The number was not taken: \"%1\" is not the decimal separator here, and a single \"%1\" before "
        "three "
        "digits may be meant as one. The decimal separator is \"%2\".",
        "A szám nem került be: a(z) „%1” itt nem tizedesjel, de egyetlen „%1” három számjegy előtt annak is "
        "szánható. A tizedesjel a(z) „%2”." },
    { IDS_DECIMAL_IN_WHOLE_FIELD,
        "The number was not taken: \"%1\" is the decimal separator, and this field takes whole numbers "
        "only. Without it the digits after it would join the whole number.",
        "A szám nem került be: a(z) „%1” tizedesjel, ez a mező pedig csak egész számot fogad. Nélküle az "
        "utána írt számjegyek az egészrészhez adódnának." },
    { IDS_EDIT_ROUNDED, "The result was rounded to this field's decimals",
        "Az eredmény a mező tizedesjegyeire kerekítve" },
    { IDS_EDIT_CALCULATOR_ERROR, "The calculator shows an error: the field is unchanged",
        "A számológép hibát jelez: a mező nem változott" },
    { IDS_LOW_RESOURCES,
        "Can not open window due to low on Windows resources.\n\nClose other windows and/or applications and try "
        "once more.",
        "Az ablak nem nyitható meg, mert kevés a szabad rendszererőforrás.\n\nZárjon be más ablakokat és/vagy "
        "alkalmazásokat, majd próbálja újra." },
    { IDS_CLIENT_VERSION_REFUSED,
        "Kérjük, telepítse a Trader Bench legújabb változatát! A program leáll.\n\nPlease install the latest "
        "version of the Trader Bench! Program Abort.",
        "Kérjük, telepítse a Trader Bench legújabb változatát! A program leáll.\n\nPlease install the latest "
        "version of the Trader Bench! Program Abort." },
};

// Defined after kStrings and before kRegistered: namespace-scope objects in one translation unit
// are initialised in order, so the set is complete by the time it is registered.
const fw::ResourceSet kResources { "kvcore-app", kStrings, KvAppDialogs() };

// Registered when the library loads, beside kvcore's first table.
[[maybe_unused]] const bool kRegistered = (fw::addResources(kResources), true);

} // namespace

// Returns the file's single set by reference; it has static storage, so it lives for the whole
// program.
const fw::ResourceSet& KvAppResources()
{
    return kResources;
}
