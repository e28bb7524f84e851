/*
 * Builds the openers for dialog classes whose only program widgets are choice lists, plus the
 * templates with such lists that no opener builds. Each opener pairs a name with a callback that
 * constructs the dialog, queuing host replies first where the dialog asks the router as it opens.
 * The callback then hands the dialog to the caller's use function with kNothing as its
 * preparation.
 */
#include "ui/dialogs/typed_ahead/choice_dialogs.h"

#include <string>
#include <vector>

#include "kv32/logic/filters/all_filters.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/orders/order_method_dlg.h"
#include "kv32/ui/dialogs/shell/audit_dlgs.h"
#include "kv32/ui/dialogs/shell/selection_dlgs.h"
#include "kv32/ui/dialogs/supervision/depo_accounts_dlg.h"
#include "kv32/ui/dialogs/supervision/supervisor_dlgs.h"
#include "kv32/ui/dialogs/supervision/tr_acc_list_dlg.h"
#include "kv32/ui/filters/filter_dlgs.h"
#include "kvcore/dialogs/toolbar_pages.h"
#include "ui/dialogs/deals/deal_fixture.h"

namespace choicetest {
namespace {

using numbertest::DialogOpener;
using numbertest::DialogUse;

using numbertest::Filter;
using numbertest::kNothing;
using numbertest::Plain;

// The vector is a function-local static, built on the first call and kept for the rest of the run.
// The span that ChoiceDialogOpeners returns over it therefore stays valid for every caller.
const std::vector<DialogOpener>& Openers()
{
    static const std::vector<DialogOpener> openers = {
        Filter<CFilterLastNDlg, CLastNFilter>("last trades filter"),
        Filter<CFilterCurPosDlg, CCurPosFilter>("cash position filter"),
        { "security position filter",
            [](kv32test::ScriptedRouter& router, const DialogUse& use) {
                // The reply must be queued before CFilterSecPosDlg is constructed, because the
                // dialog's request for accounts goes out while it opens and takes the first queued
                // answer.
                router.Reply({ kv32test::End() }); // no trading accounts
                CSecPosFilter criteria;
                CFilterSecPosDlg dlg(criteria);
                use(dlg, kNothing);
            } },
        { "order methods of an order",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                // GetRec is dereferenced at once, so the orders table of the number check's market
                // must hold a row for this key before the opener runs.
                COrderMethodDlg dlg(*KvTables().orders.GetRec(KvTables().orders.FindRow(4711)));
                use(dlg, kNothing);
            } },
        Plain<CSecOrMetDlg>("order methods of a security", dealtest::kAlfa),
        Plain<CBrdOrMetDlg>("order methods of a board", 0),
        Plain<CAuditModeDlg>("audit display mode", 0),
        Plain<CTrAccListDlg>("trading accounts"),
        Plain<CDepoAccountsDlg>("depository accounts"),
        Plain<CLogonVerDlg>(
            "logon verify over the traders", CLogonVerDlg::kTradersTable, std::string("TRADER01")),
    };
    return openers;
}

// Short on purpose: a template with lists belongs in an opener.
constexpr numbertest::UnopenedTemplate kUnopened[] = {
    { 0, "" },
    { IDD_TOOLBAR_COMMANDS,
        "a page of the toolbar customisation sheet, no dialog of its own (frame customise tests)" },
};

} // namespace

std::span<const DialogOpener> ChoiceDialogOpeners()
{
    return Openers();
}

std::span<const numbertest::UnopenedTemplate> UnopenedChoiceTemplates()
{
    // subspan(1) leaves out the first element of kUnopened, so callers see only the entries after
    // it, each with its template id and reason.
    return std::span(kUnopened).subspan(1);
}

} // namespace choicetest
