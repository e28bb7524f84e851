// Templates and texts of the order amend, order withdraw and order information
// dialogs (English and Hungarian side by side).
#include "kv32/logic/res/order_dialogs_ids.h"

namespace {

using fw::ControlDef;
using fw::ControlKind;
// Every fixed caption uses S, so any number of them can sit in one template. Labels that get their
// own id, such as the price, trigger and minimum-fill labels, are the ones a dialog can reach by
// id.
constexpr std::uint32_t S = fw::kStaticId;
// Numeric edits here get StyleNumber as well as right alignment. The order entry form's kNum sets
// right alignment alone.
constexpr std::uint32_t kNumber = fw::StyleNumber | fw::StyleRight;

// The board and the security are the order's own and take no focus: their Hungarian captions
// carry no access key. The English ones keep theirs, which move on to the trading account.
constexpr ControlDef kAmend[] = {
    { S, ControlKind::Label, 0, 0, "&Board:", "Tábla:" },
    { IDC_ORD_BOARD, ControlKind::Label, 0, 1, "", "", 1, 1, fw::StyleNone, 18 },
    { S, ControlKind::Label, 0, 2, "&Security:", "Értékpapír:" },
    { IDC_AMD_SECURITY, ControlKind::Label, 0, 3, "", "", 1, 1, fw::StyleNone, 18 },
    { S, ControlKind::Label, 1, 0, "Trading &Account:", "&Ügyfélszámla:" },
    { IDC_ORD_ACCOUNT, ControlKind::ComboList, 1, 1, nullptr, nullptr, 1, 1, fw::StyleNone, 14 },
    { IDC_AMD_PRICE_LABEL, ControlKind::Label, 2, 0, "&Price:", "Á&r:" },
    { IDC_AMD_PRICE, ControlKind::Edit, 2, 1, nullptr, nullptr, 1, 1, kNumber, 14 },
    { IDC_AMD_YIELD, ControlKind::CheckBox, 2, 2, "&Yield", "&Hozam" },
    { IDC_AMD_TRIGGER_LABEL, ControlKind::Label, 3, 0, "Stop &Price:", "Sto&p ár:" },
    { IDC_AMD_TRIGGER, ControlKind::Edit, 3, 1, nullptr, nullptr, 1, 1, kNumber, 14 },
    { S, ControlKind::Label, 4, 0, "&Orig Qty:", "&Eredeti menny.:" },
    { IDC_AMD_QUANTITY, ControlKind::Edit, 4, 1, nullptr, nullptr, 1, 1, kNumber, 14 },
    { S, ControlKind::Label, 4, 2, "&Hidden Qty:", "Re&jtett menny.:" },
    { IDC_AMD_HIDDEN, ControlKind::Edit, 4, 3, nullptr, nullptr, 1, 1, kNumber, 14 },
    { IDC_AMD_MIN_FILL_LABEL, ControlKind::Label, 5, 0, "Min. Fill &Qty:", "Min. teljesítés &menny.:" },
    { IDC_AMD_MIN_FILL, ControlKind::Edit, 5, 1, nullptr, nullptr, 1, 1, kNumber, 14 },
    { IDC_AMD_SETTLE, ControlKind::CheckBox, 6, 0, "Settle Date", "Elszámolási nap" },
    { IDC_AMD_SETTLE_DATE, ControlKind::DateTime, 6, 1, nullptr, nullptr, 1, 1, fw::StyleAllowBlank },
    { S, ControlKind::Label, 7, 0, "Broker &Ref.:", "&Brókerhivatkozás:" },
    { IDC_AMD_REFERENCE, ControlKind::Edit, 7, 1, nullptr, nullptr, 1, 3, fw::StyleNone, 40, 40 },
    { IDC_AMD_SESSION, ControlKind::RadioButton, 8, 0, "&Session Order", "&Szakaszra szóló", 1, 2, fw::StyleGroup },
    { IDC_AMD_DAY, ControlKind::RadioButton, 9, 0, "Da&y Order", "&Napi", 1, 2 },
    { IDC_AMD_GTC, ControlKind::RadioButton, 10, 0, "Good Till &Cancelled", "&Visszavonásig érvényes", 1, 2 },
    { IDC_AMD_UNTIL_DATE, ControlKind::RadioButton, 11, 0, "Good Till &Date", "&Dátumig érvényes", 1, 2 },
    { IDC_AMD_QUOTE_AREA, ControlKind::Custom, 8, 2, nullptr, nullptr, 3, 2 },
    { IDC_AMD_EXPIRY_DATE, ControlKind::DateTime, 11, 2, nullptr, nullptr, 1, 1, fw::StyleAllowBlank },
    { IDC_AMD_TIME_LABEL, ControlKind::Label, 12, 1, "&Time:", "&Idő:" },
    { IDC_AMD_EXPIRY_TIME, ControlKind::DateTime, 12, 2, nullptr, nullptr, 1, 1, fw::StyleTime | fw::StyleAllowBlank },
    { IDC_ORD_CONFIRM, ControlKind::CheckBox, 13, 0, "C&onfirm", "Me&gerősítés" },
    { fw::kIdOk, ControlKind::DefaultButton, 13, 2, "OK", "OK" },
    { fw::kIdCancel, ControlKind::Button, 13, 3, "Cancel", "Mégse" },
};

// In rows 0 to 4, each label, its combo list and its "All" box share a row. Buy and Sell are check
// boxes, not radio buttons, so both sides can be ticked at once. IDS_ORD_NO_SIDE is the text for
// when neither is ticked, and the unknown firm and user texts point the user to these "All" boxes.
constexpr ControlDef kWithdraw[] = {
    { IDC_WD_BOARD_LABEL, ControlKind::Label, 0, 0, "&Board:", "&Tábla:" },
    { IDC_ORD_BOARD, ControlKind::ComboList, 0, 1, nullptr, nullptr, 1, 1, fw::StyleNone, 24 },
    { IDC_WD_ALL_BOARD, ControlKind::CheckBox, 0, 2, "All", "Mind" },
    { IDC_WD_SECURITY_LABEL, ControlKind::Label, 1, 0, "&Security:", "&Értékpapír:" },
    { IDC_WD_SECURITY, ControlKind::ComboList, 1, 1, nullptr, nullptr, 1, 1, fw::StyleNone, 24, 20 },
    { IDC_WD_ALL_SECURITY, ControlKind::CheckBox, 1, 2, "All", "Mind" },
    { IDC_WD_ACCOUNT_LABEL, ControlKind::Label, 2, 0, "Trading &Account:", "&Ügyfélszámla:" },
    { IDC_ORD_ACCOUNT, ControlKind::ComboList, 2, 1, nullptr, nullptr, 1, 1, fw::StyleNone, 24, 12 },
    { IDC_WD_ALL_ACCOUNT, ControlKind::CheckBox, 2, 2, "All", "Mind" },
    { IDC_WD_FIRM_LABEL, ControlKind::Label, 3, 0, "&Firm:", "&Cég:" },
    { IDC_ORD_FIRM, ControlKind::ComboList, 3, 1, nullptr, nullptr, 1, 1, fw::StyleNone, 24 },
    { IDC_WD_ALL_FIRM, ControlKind::CheckBox, 3, 2, "All", "Mind" },
    { IDC_WD_USER_LABEL, ControlKind::Label, 4, 0, "&User:", "&Felhasználó:" },
    { IDC_ORD_USER, ControlKind::ComboList, 4, 1, nullptr, nullptr, 1, 1, fw::StyleNone, 24 },
    { IDC_WD_ALL_USER, ControlKind::CheckBox, 4, 2, "All", "Mind" },
    { IDC_WD_NUMBER_LABEL, ControlKind::Label, 5, 0, "&Order Number:", "&Megbízásszám:" },
    { IDC_ORD_NUMBER, ControlKind::Edit, 5, 1, nullptr, nullptr, 1, 1, kNumber, 14 },
    { IDC_ORD_BUY, ControlKind::CheckBox, 6, 0, "&Buy", "&Vétel" },
    { IDC_ORD_SELL, ControlKind::CheckBox, 6, 1, "S&ell", "&Eladás" },
    { IDC_ORD_CONFIRM, ControlKind::CheckBox, 7, 0, "C&onfirm", "Me&gerősítés" },
    { fw::kIdOk, ControlKind::DefaultButton, 7, 1, "OK", "OK" },
    { fw::kIdCancel, ControlKind::Button, 7, 2, "Cancel", "Mégse" },
};

// A read-only view. Values sit in labels with empty captions, and Buy and Sell are disabled radio
// buttons in one group, so one side shows and the user cannot change it. The price label takes 143
// instead of S, the same value IDC_OE_PRICE_LABEL has in the order entry form. The only closing
// button is kIdOk with a Close caption, and there is no Cancel.
constexpr ControlDef kOrderInfo[] = {
    { S, ControlKind::Label, 0, 0, "Order Number:", "Megbízásszám:" },
    { IDC_ORD_NUMBER, ControlKind::Label, 0, 1, "", "", 1, 1, fw::StyleNone, 16 },
    { S, ControlKind::Label, 0, 2, "Time:", "Idő:" },
    { IDC_INFO_TIME, ControlKind::Label, 0, 3, "", "", 1, 1, fw::StyleNone, 12 },
    { S, ControlKind::Label, 1, 0, "User:", "Felhasználó:" },
    { IDC_ORD_USER, ControlKind::Label, 1, 1, "", "" },
    { S, ControlKind::Label, 1, 2, "Firm:", "Cég:" },
    { IDC_ORD_FIRM, ControlKind::Label, 1, 3, "", "" },
    { S, ControlKind::Label, 2, 0, "Board:", "Tábla:" },
    { IDC_ORD_BOARD, ControlKind::Label, 2, 1, "", "" },
    { S, ControlKind::Label, 2, 2, "Security:", "Értékpapír:" },
    { IDC_INFO_SECURITY, ControlKind::Label, 2, 3, "", "" },
    { S, ControlKind::Label, 3, 0, "Trading Account:", "Ügyfélszámla:" },
    { IDC_ORD_ACCOUNT, ControlKind::Label, 3, 1, "", "" },
    { 143, ControlKind::Label, 4, 0, "Price:", "Ár:" },
    { IDC_INFO_PRICE, ControlKind::Label, 4, 1, "", "", 1, 1, fw::StyleRight },
    { S, ControlKind::Label, 5, 0, "Quantity:", "Mennyiség:" },
    { IDC_INFO_QUANTITY, ControlKind::Label, 5, 1, "", "", 1, 1, fw::StyleRight },
    { S, ControlKind::Label, 5, 2, "Balance:", "Fennmaradó:" },
    { IDC_INFO_BALANCE, ControlKind::Label, 5, 3, "", "", 1, 1, fw::StyleRight },
    { S, ControlKind::Label, 6, 0, "Broker Ref.:", "Brókerhivatkozás:" },
    { IDC_INFO_REFERENCE, ControlKind::Label, 6, 1, "", "", 1, 3, fw::StyleNone, 40 },
    { IDC_ORD_BUY, ControlKind::RadioButton, 7, 1, "Buy", "Vétel", 1, 1, fw::StyleGroup | fw::StyleDisabled },
    { IDC_ORD_SELL, ControlKind::RadioButton, 7, 2, "Sell", "Eladás", 1, 1, fw::StyleDisabled },
    { IDC_INFO_METHODS, ControlKind::Button, 8, 1, "&Order Methods", "&Megbízási módok" },
    { IDC_INFO_OTHER_SIDE, ControlKind::Button, 8, 2, "Other &Side", "Másik &oldal" },
    { fw::kIdOk, ControlKind::DefaultButton, 8, 3, "&Close", "&Bezárás" },
};

// Ties each IDD_ id to its window caption in both languages and to its control array. Registering
// kResources makes all three dialogs findable by id.
constexpr fw::DialogTemplate kTemplates[] = {
    { IDD_WITHDRAW, "Withdraw Order", "Megbízás visszavonása", kWithdraw },
    { IDD_AMEND, "Amend Order", "Megbízás módosítása", kAmend },
    { IDD_ORDER_INFO, "Order Information", "Megbízás adatai", kOrderInfo },
};

// IDS_ORD_AMEND_QUESTION has six %s in the same order in both languages: the order kind, two
// values after Security, price, quantity and account. One argument list therefore fits either
// text. The \n starts each line and the \t sets each value after its label. The Price and Yield
// entries pair with the amend dialog's price label and Yield check box.
constexpr fw::StringEntry kStrings[] = {
    { IDS_ORD_WITHDRAW_QUESTION, "Do you really want to withdraw one or more orders?",
        "Valóban vissza akar vonni egy vagy több megbízást?" },
    { IDS_ORD_AMEND_QUESTION,
        "Do you really want to amend a %s order as follows?\nSecurity:\t%s/%s\nPrice/Qty:\t%s/%s\nAccount:\t%s",
        "Valóban így kívánja módosítani a(z) %s megbízást?\nÉrtékpapír:\t%s/%s\nÁr/menny.:\t%s/%s\nSzámla:\t%s" },
    { IDS_ORD_BUY, "Buy", "Vétel" },
    { IDS_ORD_SELL, "Sell", "Eladás" },
    { IDS_ORD_PRICE, "Price", "Ár" },
    { IDS_ORD_YIELD, "Yield", "Hozam" },
    { IDS_ORD_INVALID_VALUE, "Invalid value.", "Érvénytelen érték." },
    { IDS_ORD_INVALID_SECURITY, "Invalid security.", "Érvénytelen értékpapír." },
    { IDS_ORD_NOTHING_CHANGED, "Nothing has changed", "Semmi sem változott" },
    { IDS_ORD_UNKNOWN_FIRM, "Unknown firm: choose a firm from the list or check \"All\".",
        "Ismeretlen cég: válasszon a listából, vagy jelölje be a \"Mind\" mezőt." },
    { IDS_ORD_UNKNOWN_USER, "Unknown user: choose a user from the list or check \"All\".",
        "Ismeretlen felhasználó: válasszon a listából, vagy jelölje be a \"Mind\" mezőt." },
    { IDS_ORD_NO_SIDE, "Check \"Buy\", \"Sell\" or both.", "Jelölje be a \"Vétel\", az \"Eladás\" mezőt vagy mindkettőt." },
};

// Holds the dialog templates alone. The texts are not part of the set and reach fw::strings()
// separately in Kv32RegisterOrderDialogs.
const fw::ResourceSet kResources { "kv32-order-dialogs", {}, kTemplates };

} // namespace

// Returns the template table as it is, without registering it, so a caller can walk the three
// templates without touching fw's registry.
std::span<const fw::DialogTemplate> Kv32OrderDialogTemplates()
{
    return kTemplates;
}

// Like the template accessor, hands out the text table directly; nothing is registered by this
// call.
std::span<const fw::StringEntry> Kv32OrderDialogStrings()
{
    return kStrings;
}

// Puts the templates and texts into fw on the first call only. C++ makes concurrent first calls
// wait for the initializer instead of running it twice. If either add throws, the static stays
// unset and the next call repeats both adds.
void Kv32RegisterOrderDialogs()
{
    static const bool registered = [] {
        fw::addResources(kResources);
        fw::strings().add(kStrings);
        return true;
    }();
    (void)registered;
}

// Registers first, so the id resolves even before any order dialog has opened. The returned text
// is the one fw::loadString picks for the current language, with any %s still in it.
std::string Kv32OrderDialogString(std::uint32_t id)
{
    Kv32RegisterOrderDialogs();
    return fw::loadString(id);
}
