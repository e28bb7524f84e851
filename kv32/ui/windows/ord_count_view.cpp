/*
 * Defines the Order Counting view, the plain Order Counting Alerts view and the registration of
 * the order-counting filter dialog. In the Order Counting view, the limits dialog gets the current
 * row's host index and the alerts command opens the alerts table.
 */
#include "kv32/ui/windows/ord_count_view.h"

#include "fw/core/msgbox.h"
#include "kv32/ui/filters/filter_dlgs.h"
#include "kv32/logic/filters/supervision_filters.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/lists/ord_count_list.h"
#include "kv32/logic/res/ord_count_window_strings.h"

COrdCountView::COrdCountView(QWidget* parent)
    : CListView(parent)
{
    // The limits dialog reads the counting row (its host index).
    MapDialogCommand(ID_ORDCOUNT_LIMITS, KvCommandRule::NeedCurrentRow, nullptr, [this] {
        const CTableIndexDoc* doc = GetListDoc();
        // Gives -1 when there is no document.
        return doc == nullptr ? -1 : doc->HostIndexOfRow(doc->GetCurrentIndex());
    });
    // Enabled whether or not there are rows or a selection; it opens the table named by
    // COAlertsDoc::kTableId.
    MapCommand(ID_ORDCOUNT_ALERTS_VIEW, KvCommandRule::Always, nullptr,
        [this] { OpenTable(COAlertsDoc::kTableId); });
}

COrdCountView::~COrdCountView() = default;

COAlertsView::COAlertsView(QWidget* parent)
    : CListView(parent)
{
}

COAlertsView::~COAlertsView() = default;

void KvInstallOrdCountFilterDialog()
{
    KvSetFilterDialog(COrdCountDoc::kTableId, [](CListCriteria& criteria) {
        // Only criteria of the order-counting filter type open the dialog; any other type returns
        // IDCANCEL.
        auto* own = dynamic_cast<CCriteriaOf<COrdCountFilter, COrdCountRec>*>(&criteria);
        if (own == nullptr)
            return static_cast<int>(fw::IDCANCEL);
        CFilterOrdCountDlg dlg(own->Get());
        return dlg.doModal();
    });
}
