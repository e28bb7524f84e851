/*
 * Shows the host's position for the account subject taken from the active list row when the dialog
 * is built. onInitDialog fills the fields once with the still empty position, asks the host under
 * a wait cursor, then fills them again from the answer. KvInstallAccountInfoDialog registers a
 * runner that builds and runs the dialog modally.
 */
#include "kv32/ui/dialogs/supervision/acc_info_dlg.h"

#include "fw/ui/commondlg.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/supervision_b_ids.h"
#include "kv32/logic/forms/orders/active_row.h"

CTrAccInfoDlg::CTrAccInfoDlg(QWidget* parent)
    : CKvDialog(Kv32AccountDialog(IDD_ACC_INFO), parent)
    , m_subject(AccountSubjectOf(KvActiveListRow()))
{
}

bool CTrAccInfoDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    Show(); // the texts empty and the values zero until the host answers
    {
        fw::WaitCursor wait;
        m_info.Request(m_subject);
    }
    // After the inner scope, so the wait cursor is gone before the answer is shown.
    Show();
    return true;
}

void CTrAccInfoDlg::Show()
{
    const KvAccountPosition& p = m_info.Position();
    setItemText(IDC_INF_ACCOUNT, p.account);
    setItemText(IDC_INF_DEPOSITORY, p.depository);
    setItemText(IDC_INF_OPEN, p.open.Format(1, 1));
    setItemText(IDC_INF_CURRENT, p.current.Format(1, 1));
    setItemText(IDC_INF_PLANNED_BUY, p.plannedBuy.Format(1, 1));
    setItemText(IDC_INF_PLANNED_SELL, p.plannedSell.Format(1, 1));
}

void KvInstallAccountInfoDialog()
{
    KvSetCommandDialog(ID_SUMMARY_TRADING_ACCOUNT, [](int) {
        CTrAccInfoDlg dlg;
        return dlg.doModal();
    });
}
