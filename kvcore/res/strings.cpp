/*
 * Builds kvcore's base string table and registers it as the "kvcore" resource set when the library
 * loads. The table covers password prompts and rules, download and loading status, library load
 * errors, and the messages for requests that the host did not answer or that were never sent.
 * KvCoreResources returns that same set. The ids come from ids.h, and each row pairs one with an
 * English and a Hungarian text.
 */
#include "kvcore/res/strings.h"

#include "kvcore/res/ids.h"

namespace {

// IDS_TEXT_NOT_SENDABLE and IDS_TEXT_NOT_KEPT end in ": ", so the offending character's code, put
// after the text, follows directly; their ids, 8304 and 8296, lie apart from the 30xxx range of
// the rest. IDS_LOADING_DAY uses a single ellipsis character where IDS_STORING_DATA uses three
// dots. IDS_PASSWORD_RULES only states the rules in words. None of these entries holds a
// placeholder, so they are shown with no arguments.
constexpr fw::StringEntry kStrings[] = {
    { IDS_PASSWORD_EXPIRED, "Password Expired", "Lejárt jelszó" },
    { IDS_ENTER_OLD_PASSWORD, "Enter your old password:", "Adja meg a régi jelszavát:" },
    { IDS_ENTER_NEW_PASSWORD, "Enter your new password:", "Adja meg az új jelszavát:" },
    { IDS_ENTER_PASSWORD_AGAIN, "Enter new password once more:", "Adja meg az új jelszót még egyszer:" },
    { IDS_DOWNLOADING, "Downloading", "Letöltés" },
    { IDS_STORING_DATA, "Storing Data...", "Adatok mentése..." },
    { IDS_LOADING_DAY, "Loading…", "Betöltés…" },
    { IDS_TEXT_NOT_SENDABLE,
        "The text holds a character that cannot be sent: ", "A szövegben nem küldhető karakter van: " },
    { IDS_TEXT_NOT_KEPT,
        "The text holds a character that cannot be kept: ", "A szövegben nem menthető karakter van: " },
    { IDS_NO_HELP_FILE, "No help is available: this system has no help file.",
        "Nincs elérhető súgó: ezen a rendszeren nincs súgófájl." },
    { IDS_ERROR_LOADING_VORL, "Error loading VORL.DLL.", "Hiba a VORL.DLL betöltésekor." },
    { IDS_INCORRECT_PASSWORD, "Incorrect password.", "Hibás jelszó." },
    { IDS_PASSWORDS_DIFFER, "Two entered passwords are different.\n\nTry once more.",
        "A két megadott jelszó különbözik.\n\nPróbálja újra." },
    { IDS_PASSWORD_RULES,
        "Password must be at least 8 characters in length.\nPasswords must contain at least three kind of "
        "characters from these sets:\n - lower case letters [a-z],  - upper case letters [A-Z],\n - numeric "
        "characters [0-9],  - any other character.",
        "A jelszónak legalább 8 karakter hosszúnak kell lennie.\nA jelszónak legalább háromféle karaktert "
        "kell "
        "tartalmaznia az alábbi csoportokból:\n - kisbetűk [a-z],  - nagybetűk [A-Z],\n - számjegyek [0-9],  "
        "- "
        "bármely más karakter." },
    { IDS_PASSWORD_TOO_SIMILAR,
        "The new password has to be different from old one at least in two characters!",
        "Az új jelszónak legalább két karakterben különböznie kell a régitől!" },
    { IDS_LOGON_TEXT_TOO_LONG, "The user name or password does not fit the logon message.",
        "A felhasználónév vagy a jelszó nem fér el a bejelentkezési üzenetben." },
    { IDS_VORL_INCOMPLETE, "The router library VORL.DLL lacks a function that the workstation needs.",
        "A VORL.DLL útválasztó könyvtárból hiányzik egy függvény, amelyre a munkaállomásnak szüksége van." },
    { IDS_TRANSACTION_NO_ANSWER,
        "The host did not answer. The transaction may have been carried out: check the Orders window (or the "
        "window it concerns) before you send it again.",
        "A központi rendszer nem válaszolt. Lehet, hogy a tranzakciót végrehajtotta: mielőtt újra elküldi, "
        "nézze meg a Megbízások ablakot (vagy azt az ablakot, amelyre vonatkozik)." },
    { IDS_LOGOFF_NO_ANSWER,
        "The host did not answer the log-off. The connection is closed; the host may count you as logged on "
        "until it notices that the connection is gone.",
        "A központi rendszer nem válaszolt a kijelentkezésre. A kapcsolat lezárult; a központi rendszer "
        "bejelentkezettnek tekintheti Önt, amíg észre nem veszi, hogy a kapcsolat megszakadt." },
    { IDS_PASSWORD_CHANGE_NO_ANSWER,
        "The host did not answer the password change. It may have taken the new password: if your old "
        "password is refused at the next logon, log on with the new one.",
        "A központi rendszer nem válaszolt a jelszóváltoztatásra. Lehet, hogy az új jelszót már elfogadta: "
        "ha "
        "a következő bejelentkezéskor a régi jelszót elutasítja, jelentkezzen be az újjal." },
    { IDS_VERSION_CHECK_NO_ANSWER,
        "The host did not answer the logon (the check of the program's version). Log on again later.",
        "A központi rendszer nem válaszolt a bejelentkezésre (a program verziójának ellenőrzésére). "
        "Jelentkezzen be később újra." },
    { IDS_RELOGON_NEW_PASSWORD,
        "The connection was lost during the password change. The host had taken the new password: you are "
        "logged on again with it.",
        "A kapcsolat a jelszóváltoztatás közben megszakadt. A központi rendszer az új jelszót már elfogadta: "
        "azzal jelentkezett be újra." },
    { IDS_RELOGON_OLD_PASSWORD,
        "The connection was lost during the password change. The host kept your old password: you are logged "
        "on again with it, and the password was not changed.",
        "A kapcsolat a jelszóváltoztatás közben megszakadt. A központi rendszer a régi jelszót tartotta meg: "
        "azzal jelentkezett be újra, a jelszó nem változott." },
    { IDS_LINK_LOST_NOT_SENT,
        "The connection to the host is lost: the transaction was not sent. The session ends when this window "
        "is closed.",
        "A kapcsolat a központi rendszerrel megszakadt: a tranzakció nem lett elküldve. A munkamenet az "
        "ablak "
        "bezárásakor véget ér." },
    { IDS_EARLIER_REPLIES_OWED,
        "The host has not yet answered earlier requests, so the transaction was not sent. Try again in a "
        "moment.",
        "A központi rendszer még nem válaszolt a korábbi kérésekre, ezért a tranzakció nem lett elküldve. "
        "Próbálja újra egy kis idő múlva." },
    { IDS_SESSION_ENDING_NOT_SENT, "The session is ending: the transaction was not sent.",
        "A munkamenet véget ér: a tranzakció nem lett elküldve." },
    { IDS_LOGGED_OUT_NOT_SENT, "You have been logged out: the transaction was not sent.",
        "Kijelentkeztették: a tranzakció nem lett elküldve." },
};

// Strings only: unlike the "kvcore-app" set it carries no dialogs, and unlike "kvcore-grid" no
// menus. It is defined before kRegistered, so it is fully built when registration runs.
const fw::ResourceSet kResources { "kvcore", kStrings };

// Registered when the library loads: libfw_core.so is initialised before us.
[[maybe_unused]] const bool kRegistered = (fw::addResources(kResources), true);

} // namespace

// Returns the registered set by reference. The object has static storage and internal linkage, so
// this function is the only way other files reach it directly.
const fw::ResourceSet& KvCoreResources()
{
    return kResources;
}
