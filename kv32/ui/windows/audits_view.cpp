/*
 * Builds the Audit Events and Audit Types views and registers the audit filter dialog. The types
 * view's override command opens CAuditModeDlg on the current type's host row and refreshes that
 * table's documents on OK. The filter hook runs CFilterAuditDlg on the window's criteria and
 * returns its result.
 */
#include "kv32/ui/windows/audits_view.h"

#include "fw/core/msgbox.h"
#include "kv32/ui/dialogs/shell/audit_dlgs.h"
#include "kv32/ui/filters/filter_dlgs.h"
#include "kv32/logic/lists/audits_list.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/res/audit_window_strings.h"
#include "kv32/logic/tables/table_updates.h"

CAuditsView::CAuditsView(QWidget* parent)
    : CListView(parent)
{
}

CAuditsView::~CAuditsView() = default;

CAuditTypesView::CAuditTypesView(QWidget* parent)
    : CListView(parent)
{
    MapCommand(ID_AUDIT_OVERRIDE_MODE, KvCommandRule::Always, nullptr, [this] { OnOverrideMode(); });
}

CAuditTypesView::~CAuditTypesView() = default;

void CAuditTypesView::OnOverrideMode()
{
    const CTableIndexDoc* doc = GetListDoc();
    const int typeRow = doc == nullptr ? -1 : doc->HostIndexOfRow(doc->GetCurrentIndex());
    CAuditModeDlg dlg(typeRow, this);
    if (dlg.doModal() == fw::IDOK)
        KvUpdateAllDocuments(CAuditTypesDoc::kTableId);
}

void KvInstallAuditsFilterDialog()
{
    KvSetFilterDialog(CAuditsDoc::kTableId, [](CListCriteria& criteria) {
        auto* own = dynamic_cast<CCriteriaOf<CAuditsFilter, AuditEventRec>*>(&criteria);
        // Criteria of any other type are answered as a Cancel.
        if (own == nullptr)
            return static_cast<int>(fw::IDCANCEL);
        CFilterAuditDlg dlg(own->Get());
        return dlg.doModal();
    });
}
