// Templates and texts of the trading account, account group, account
// information and depository account dialogs (English and Hungarian side by side).
#include "kv32/logic/res/supervision_b_ids.h"

namespace {

using fw::ControlDef;
using fw::ControlKind;
// Labels that need no id of their own share the framework's static id; every other control uses an
// id from supervision_b_ids.h or the framework's OK and Cancel ids.
constexpr std::uint32_t S = fw::kStaticId;

// The user's own account list: the list box, its Add, Change and Delete buttons and a read-only
// comment edit. The add dialog below reuses IDC_TRA_COMMENT for its writable comment, so dialog
// code can reach the comment by one id in both templates.
constexpr ControlDef kTrAcc[] = {
    { S, ControlKind::Label, 0, 0, "&Trading Accounts:", "&Kereskedési számlák:" },
    { IDC_TRA_LIST, ControlKind::ListBox, 1, 0, nullptr, nullptr, 5, 1, fw::StyleNone, 16 },
    { IDC_TRA_ADD, ControlKind::Button, 1, 1, "&Add", "&Felvétel" },
    { IDC_TRA_CHANGE, ControlKind::Button, 2, 1, "&Change", "&Módosítás" },
    { IDC_TRA_DELETE, ControlKind::Button, 3, 1, "&Delete", "&Törlés" },
    { S, ControlKind::Label, 6, 0, "Comment:", "Megjegyzés:" },
    { IDC_TRA_COMMENT, ControlKind::Edit, 7, 0, nullptr, nullptr, 1, 2, fw::StyleReadOnly, 48, 48 },
    { fw::kIdOk, ControlKind::DefaultButton, 8, 0, "OK", "OK" },
    { fw::kIdCancel, ControlKind::Button, 8, 1, "Cancel", "Mégse" },
};

// Adding or changing one account: an account edit and a comment edit, both writable, unlike the
// read-only comment of the list dialog.
constexpr ControlDef kTrAccAdd[] = {
    { S, ControlKind::Label, 0, 0, "&Account:", "&Számla:" },
    { IDC_TRA_ACCOUNT, ControlKind::Edit, 0, 1, nullptr, nullptr, 1, 2, fw::StyleNone, 14, 12 },
    { S, ControlKind::Label, 1, 0, "&Comment:", "&Megjegyzés:" },
    { IDC_TRA_COMMENT, ControlKind::Edit, 1, 1, nullptr, nullptr, 1, 2, fw::StyleNone, 48, 48 },
    { fw::kIdOk, ControlKind::DefaultButton, 2, 1, "OK", "OK" },
    { fw::kIdCancel, ControlKind::Button, 2, 2, "Cancel", "Mégse" },
};

// Status of the firm's accounts: a firm combo, an account combo and a Suspended/Unsuspended radio
// pair inside the Status group box. Only the first radio carries StyleGroup, and the account combo
// and both radio ids are shared with the depository dialog below.
constexpr ControlDef kTrAccList[] = {
    { S, ControlKind::Label, 0, 0, "&Firm:", "&Cég:" },
    { IDC_STA_FIRM, ControlKind::ComboList, 0, 1, nullptr, nullptr, 1, 2, fw::StyleNone, 28 },
    { S, ControlKind::Label, 1, 0, "&Account:", "&Számla:" },
    { IDC_STA_ACCOUNT, ControlKind::ComboList, 1, 1, nullptr, nullptr, 1, 2, fw::StyleNone, 16 },
    { S, ControlKind::GroupBox, 2, 0, "Status", "Állapot", 1, 3 },
    { IDC_STA_SUSPENDED, ControlKind::RadioButton, 3, 0, "&Suspended", "&Felfüggesztve", 1, 1, fw::StyleGroup },
    { IDC_STA_UNSUSPENDED, ControlKind::RadioButton, 3, 1, "&Unsuspended", "&Aktív" },
    { fw::kIdOk, ControlKind::DefaultButton, 4, 1, "&OK", "&OK" },
    { fw::kIdCancel, ControlKind::Button, 4, 2, "&Close", "&Bezárás" },
};

// Depository account status: the same controls and ids as the trading account status dialog, less
// the firm combo, so code that reads IDC_STA_ACCOUNT and the two radios can serve both templates.
constexpr ControlDef kDepoAccounts[] = {
    { S, ControlKind::Label, 0, 0, "Account:", "Számla:" },
    { IDC_STA_ACCOUNT, ControlKind::ComboList, 0, 1, nullptr, nullptr, 1, 2, fw::StyleNone, 16 },
    { S, ControlKind::GroupBox, 1, 0, "Status", "Állapot", 1, 3 },
    { IDC_STA_SUSPENDED, ControlKind::RadioButton, 2, 0, "&Suspended", "&Felfüggesztve", 1, 1, fw::StyleGroup },
    { IDC_STA_UNSUSPENDED, ControlKind::RadioButton, 2, 1, "&Unsuspended", "&Aktív" },
    { fw::kIdOk, ControlKind::DefaultButton, 3, 1, "&OK", "&OK" },
    { fw::kIdCancel, ControlKind::Button, 3, 2, "&Close", "&Bezárás" },
};

// Account information: each value label starts with empty text in both languages and has an id of
// its own, so nothing shows until the dialog's code sets that text. The four position values carry
// StyleRight; the two account codes do not.
constexpr ControlDef kAccInfo[] = {
    { S, ControlKind::Label, 0, 0, "Trading Account:", "Kereskedési számla:" },
    { IDC_INF_ACCOUNT, ControlKind::Label, 0, 1, "", "", 1, 1, fw::StyleNone, 14 },
    { S, ControlKind::Label, 1, 0, "Depository Account:", "Letéti számla:" },
    { IDC_INF_DEPOSITORY, ControlKind::Label, 1, 1, "", "", 1, 1, fw::StyleNone, 14 },
    { S, ControlKind::Label, 2, 0, "Open Position:", "Nyitó pozíció:" },
    { IDC_INF_OPEN, ControlKind::Label, 2, 1, "", "", 1, 1, fw::StyleRight, 16 },
    { S, ControlKind::Label, 3, 0, "Current Position:", "Aktuális pozíció:" },
    { IDC_INF_CURRENT, ControlKind::Label, 3, 1, "", "", 1, 1, fw::StyleRight, 16 },
    { S, ControlKind::Label, 4, 0, "Planned Buy:", "Tervezett vétel:" },
    { IDC_INF_PLANNED_BUY, ControlKind::Label, 4, 1, "", "", 1, 1, fw::StyleRight, 16 },
    { S, ControlKind::Label, 5, 0, "Planned Sell:", "Tervezett eladás:" },
    { IDC_INF_PLANNED_SELL, ControlKind::Label, 5, 1, "", "", 1, 1, fw::StyleRight, 16 },
    { fw::kIdOk, ControlKind::DefaultButton, 6, 1, "&Close", "&Bezárás" },
};

// Group editor: the group list with New and Delete, a custom control under IDC_GRP_TAB, and two
// multi-select lists with Add, Add All, Remove, Remove All and an Unselect All under each. Unlike
// the static labels, the two list titles have ids of their own, and the string table holds both a
// user caption and an account caption for each title, matching the Users and Trading Accounts tab
// texts.
constexpr ControlDef kGroups[] = {
    { S, ControlKind::Label, 0, 0, "Groups:", "Csoportok:" },
    { IDC_GRP_GROUPS, ControlKind::ListBox, 1, 0, nullptr, nullptr, 6, 1, fw::StyleNone, 26 },
    { IDC_GRP_NEW, ControlKind::Button, 7, 0, "&New", "Ú&j" },
    { IDC_GRP_DELETE, ControlKind::Button, 8, 0, "&Delete", "&Törlés" },
    { IDC_GRP_TAB, ControlKind::Custom, 0, 1, nullptr, nullptr, 1, 3 },
    { IDC_GRP_AVAILABLE_TITLE, ControlKind::Label, 1, 1, "Available Users:", "Választható felhasználók:" },
    { IDC_GRP_SELECTED_TITLE, ControlKind::Label, 1, 3, "Selected Users:", "Kiválasztott felhasználók:" },
    { IDC_GRP_AVAILABLE, ControlKind::ListBox, 2, 1, nullptr, nullptr, 6, 1, fw::StyleMultiSelect, 36 },
    { IDC_GRP_ADD, ControlKind::Button, 2, 2, "&Add", "&Hozzáadás" },
    { IDC_GRP_ADD_ALL, ControlKind::Button, 3, 2, "Add A&ll", "&Mindet hozzá" },
    { IDC_GRP_REMOVE, ControlKind::Button, 4, 2, "&Remove", "&Eltávolítás" },
    { IDC_GRP_REMOVE_ALL, ControlKind::Button, 5, 2, "Re&move All", "Mindet e&l" },
    { IDC_GRP_SELECTED, ControlKind::ListBox, 2, 3, nullptr, nullptr, 6, 1, fw::StyleMultiSelect, 36 },
    { IDC_GRP_UNSELECT_AVAILABLE, ControlKind::Button, 8, 1, "Unselect All", "Kijelölés törlése" },
    { IDC_GRP_UNSELECT_SELECTED, ControlKind::Button, 8, 3, "Unselect All", "Kijelölés törlése" },
    { IDC_GRP_APPLY, ControlKind::Button, 9, 1, "Apply", "Alkalmaz" },
    { fw::kIdOk, ControlKind::DefaultButton, 9, 2, "OK", "OK" },
    { fw::kIdCancel, ControlKind::Button, 9, 3, "Cancel", "Mégse" },
};

// New group: a name edit and a firm edit. IDC_GRP_FIRM has the same value as IDC_STA_FIRM, a combo
// list in the status dialog; the two never sit in one template.
constexpr ControlDef kNewGroup[] = {
    { S, ControlKind::Label, 0, 0, "Group name:", "Csoport neve:" },
    { IDC_GRP_NAME, ControlKind::Edit, 0, 1, nullptr, nullptr, 1, 2, fw::StyleNone, 16, 12 },
    { S, ControlKind::Label, 1, 0, "Firm ID:", "Cégazonosító:" },
    { IDC_GRP_FIRM, ControlKind::Edit, 1, 1, nullptr, nullptr, 1, 2, fw::StyleNone, 16, 12 },
    { fw::kIdOk, ControlKind::DefaultButton, 2, 1, "OK", "OK" },
    { fw::kIdCancel, ControlKind::Button, 2, 2, "Cancel", "Mégse" },
};

// Each template pairs a dialog id with its English and Hungarian caption and its control array;
// the id has to match the Kv32AccountDialogId value that a dialog constructor passes through
// Kv32AccountDialog.
constexpr fw::DialogTemplate kTemplates[] = {
    { IDD_TRACC, "Trading Accounts", "Kereskedési számlák", kTrAcc },
    { IDD_TRACC_ADD, "Trading Account", "Kereskedési számla", kTrAccAdd },
    { IDD_TRACC_LIST, "Trading Accounts", "Kereskedési számlák", kTrAccList },
    { IDD_DEPO_ACCOUNTS, "Depository Accounts", "Letéti számlák", kDepoAccounts },
    { IDD_ACC_INFO, "Trading Account Information", "Kereskedési számla adatai", kAccInfo },
    { IDD_ACC_GROUPS, "Trading Account Groups", "Kereskedési számlacsoportok", kGroups },
    { IDD_ACC_GROUPS_NEW, "New Trading Account Group", "Új kereskedési számlacsoport", kNewGroup },
};

// IDS_ACC_GROUP_DISCARD and IDS_ACC_FILE_NOT_WRITTEN each take one string argument through %s in
// both languages, so a translation has to keep exactly one %s in each.
constexpr fw::StringEntry kStrings[] = {
    { IDS_ACC_INVALID_VALUE, "Invalid value.", "Érvénytelen érték." },
    { IDS_ACC_LIST_FULL, "Maximum number of trading accounts reached.",
        "Elérte a kereskedési számlák legnagyobb számát." },
    { IDS_ACC_TAB_USERS, "Users", "Felhasználók" },
    { IDS_ACC_TAB_ACCOUNTS, "Trading Accounts", "Kereskedési számlák" },
    { IDS_ACC_GROUP_UPDATED, "Update of group completed successfully!", "A csoport módosítása sikerült!" },
    { IDS_ACC_GROUP_FAILED, "Update of group failed!", "A csoport módosítása nem sikerült!" },
    { IDS_ACC_GROUP_DISCARD,
        "You have made modifications to group %s if you proceed you will loose your changes. Do you still wish to "
        "proceed ?",
        "Módosította a(z) %s csoportot; ha folytatja, a módosítások elvesznek. Mégis folytatja?" },
    { IDS_ACC_SELECTED_ACCOUNTS, "Selected Trading Accounts:", "Kiválasztott kereskedési számlák:" },
    { IDS_ACC_AVAILABLE_USERS, "Available Users:", "Választható felhasználók:" },
    { IDS_ACC_SELECTED_USERS, "Selected Users:", "Kiválasztott felhasználók:" },
    { IDS_ACC_AVAILABLE_ACCOUNTS, "Available Trading Accounts:", "Választható kereskedési számlák:" },
    { IDS_ACC_FILE_NOT_WRITTEN, "The trading accounts could not be saved to %s; the file keeps its earlier list.",
        "A kereskedési számlák nem menthetők ide: %s; a fájl a korábbi listát őrzi." },
};

// The set carries the templates but an empty string part; the strings reach the framework
// separately, through fw::strings() in Kv32RegisterAccountDialogs.
const fw::ResourceSet kResources { "kv32-account-dialogs", {}, kTemplates };

} // namespace

// Exposes the templates as they are, without registering anything.
std::span<const fw::DialogTemplate> Kv32AccountDialogTemplates()
{
    return kTemplates;
}

// Exposes the string array without registering it.
std::span<const fw::StringEntry> Kv32AccountDialogStrings()
{
    return kStrings;
}

// The static's initializer runs on the first call only, and the language makes that once-only even
// across threads, so Kv32AccountDialog and Kv32AccountDialogString can call this before every use.
// If addResources or add throws, the static stays uninitialized and the next call tries again.
void Kv32RegisterAccountDialogs()
{
    static const bool registered = [] {
        fw::addResources(kResources);
        fw::strings().add(kStrings);
        return true;
    }();
    (void)registered;
}

std::string Kv32AccountDialogString(std::uint32_t id)
{
    // Registering first lets a text load even when no account dialog has been built yet.
    Kv32RegisterAccountDialogs();
    // The text comes from the framework's string store, in whichever language it has current.
    return fw::loadString(id);
}
