/*
 * Gives the logs list window a view with no commands of its own. It also installs the logs table's
 * filter dialog, which opens only on criteria of the logs filter type and answers IDCANCEL to any
 * others.
 */
#include "kv32/ui/windows/logs_view.h"

#include "fw/core/msgbox.h"
#include "kv32/ui/filters/filter_dlgs.h"
#include "kv32/logic/filters/supervision_filters.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/lists/logs_list.h"

CLogsView::CLogsView(QWidget* parent)
    : CListView(parent)
{
}

CLogsView::~CLogsView() = default;

void KvInstallLogsFilterDialog()
{
    KvSetFilterDialog(CLogsDoc::kTableId, [](CListCriteria& criteria) {
        auto* own = dynamic_cast<CCriteriaOf<CLogsFilter, CLogEntry>*>(&criteria);
        if (own == nullptr)
            return static_cast<int>(fw::IDCANCEL);
        CFilterLogDlg dlg(own->Get());
        return dlg.doModal();
    });
}
