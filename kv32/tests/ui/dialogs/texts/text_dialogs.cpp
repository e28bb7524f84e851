/*
 * Gives the typed text check its list of dialog openers and its rule for which template controls
 * count. Most openers build their class through Plain with fixed constructor arguments; the news,
 * deal confirmation and market maker tick ones build the dialog themselves, the news one adding an
 * issuer, a news type and a language, then emptying the news type and language tables once the
 * dialog is gone. SentTypedText picks typed text controls outside the template's local text list,
 * and UnopenedTextTemplates returns the templates left out with their reasons, minus a leading
 * placeholder.
 */
#include "ui/dialogs/texts/text_dialogs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kv32/logic/forms/orders/active_row.h"
#include "kv32/logic/res/local_texts.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/deals/nd_conf_dlg.h"
#include "kv32/ui/dialogs/market/mm_tick_dlg.h"
#include "kv32/ui/dialogs/messages/msg_dlgs.h"
#include "kv32/ui/dialogs/messages/news_dlgs.h"
#include "kv32/ui/dialogs/shell/selection_dlgs.h"
#include "kv32/ui/dialogs/shell/wai_dlg.h"
#include "kv32/ui/dialogs/supervision/acc_groups_dlg.h"
#include "kv32/ui/dialogs/supervision/supervisor_dlgs.h"
#include "kv32/ui/dialogs/supervision/suspend_dlg.h"
#include "kv32/ui/dialogs/supervision/tr_acc_dlg.h"
#include "kvcore/dialogs/logon_dlg.h"
#include "kvcore/dialogs/password_dlg.h"
#include "kvcore/dialogs/security_dlg.h"
#include "kvcore/dialogs/sort_dlg.h"
#include "kvcore/dialogs/title_dlg.h"
#include "kvcore/ui/sendable_text.h"

namespace texttest {
namespace {

using numbertest::DialogOpener;
using numbertest::DialogUse;

using numbertest::kNothing;
using numbertest::Plain;

// The news dialog closes at once without issuers, news types and languages. The issuer stays with
// the market, which the fixture empties at its end.
void AddNewsReferenceData()
{
    CParticipantTable& firms = ParticipantTable();
    // An issuer is added only when no participant of type ISSR exists, so the market never gets a
    // second one from here.
    bool issuerThere = false;
    for (int i = 0; i < firms.GetCount(); ++i)
        issuerThere = issuerThere || std::strcmp(firms.GetRec(i)->szType, "ISSR") == 0;
    ParticipantRec issuer;
    std::strcpy(issuer.szCode, "ISS1");
    std::strcpy(issuer.szName, "Alfa Issuer");
    std::strcpy(issuer.szType, "ISSR");
    if (!issuerThere)
        firms.AddRec(issuer);
    NewsTypeRec type {};
    std::strcpy(type.szCode, "ANN");
    std::strcpy(type.szName, "Announcement");
    NewsTypeTable().AddRec(type);
    LanguageRec language {};
    std::strcpy(language.szCode, "HU");
    std::strcpy(language.szName, "Hungarian");
    LanguageTable().AddRec(language);
}

void RemoveNewsReferenceData()
{
    NewsTypeTable().Free();
    LanguageTable().Free();
}

const std::vector<DialogOpener>& Openers()
{
    // Built on the first call and kept for the program's life, so the spans handed out stay valid.
    static const std::vector<DialogOpener> openers = {
        Plain<CMsgSendDlg>("send message"),
        { "news",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                AddNewsReferenceData();
                {
                    // The inner block destroys the dialog before the tables it read are emptied.
                    CNewsDlg dlg;
                    use(dlg, kNothing);
                }
                RemoveNewsReferenceData();
            } },
        Plain<CSuspendDlg>("suspend"),
        Plain<CTrAccAddDlg>("trading account", std::string("ACC9"), std::string("Comment")),
        Plain<CTrdAccGroups_NewGroup>("new account group"),
        Plain<CAccessDlg>("access"),
        Plain<CDefaultRoleDlg>("default role", std::string("TRADER01"), std::string("TRADER")),
        Plain<CNetAddressDlg>("network address", std::string("TRADER01")),
        Plain<CUserPassDlg>("user password", std::string("TRADER01")),
        Plain<CGotoDlg>("go to", 6u),
        Plain<CWAIDlg>("work area identifier"),
        { "deal confirmation",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                // The dialog is given the deal table's row for number 77.
                CNDConfDlg dlg(NegDealTable().FindRowByNumber(77));
                use(dlg, kNothing);
            } },
        { "market maker tick for one account",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                CMMkrTickDlg dlg;
                use(dlg, [](fw::Dialog& d) {
                    // A click toggles the box, so it is clicked only when checked, leaving the
                    // one-account form.
                    if (d.isButtonChecked(IDC_TK_ALL_ACCOUNTS) != 0)
                        d.userClick(IDC_TK_ALL_ACCOUNTS);
                });
            } },
        Plain<CLogonDlg>("logon"),
        Plain<CSecurityDlg>("security code"),
        Plain<CPasswordDlg>("password change", 0),
    };
    return openers;
}

// Short on purpose: a template with typed text belongs in an opener.
constexpr numbertest::UnopenedTemplate kUnopened[] = {
    { 0, "" },
    { IDD_DEFAULT_SELECTION, "a page of the options sheet: its Add asks the same check (DefaultsPage test)" },
    { IDD_SORT, "the combo boxes pick columns of the list window: nothing typed is sent" },
    { IDD_WINDOW_TITLE, "the list window's own title, kept in the workspace: never sent to the host" },
};

} // namespace

std::span<const DialogOpener> TextDialogOpeners()
{
    // The span refers to the static vector, so it stays valid after return.
    return Openers();
}

bool SentTypedText(std::uint32_t templateId, const fw::ControlDef& control)
{
    const std::vector<uint32_t> local = Kv32LocalTextIds(templateId);
    // A control counts only when it is a typed text control and its id is not among the template's
    // local text ids.
    return KvTypedTextControl(control) && std::find(local.begin(), local.end(), control.id) == local.end();
}

std::span<const numbertest::UnopenedTemplate> UnopenedTextTemplates()
{
    // The leading {0, ""} entry is dropped here; it keeps the array non-empty, since C++ allows no
    // zero-length array, even if every real entry is removed.
    return std::span(kUnopened).subspan(1);
}

} // namespace texttest
