/*
 * Each function runs one dialog modally and then acts on its result. The user, firm and security
 * dialogs retest the changed alerts of their own table when they return IDOK. The security opener
 * first checks the row and refuses without opening the dialog. The order counting and selection
 * openers return the dialog's result as it is. The selection command passes the chosen indices on
 * to the securities window. KvInstallAlertDialogs registers four of these openers as command
 * dialogs.
 */
#include "kv32/ui/dialogs/alerts/alert_openers.h"

#include "fw/core/msgbox.h"
#include "kv32/ui/dialogs/alerts/alert_def_dlgs.h"
#include "kv32/ui/dialogs/alerts/alert_select_dlg.h"
#include "kv32/ui/dialogs/alerts/ordcount_alert_dlg.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/res/alert_dialog_ids.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/message_box.h"

int KvRunTraderAlertDialog(int userRow, QWidget* parent)
{
    CTraderAlertDlg dlg(userRow, parent);
    const int result = dlg.doModal();
    if (result == fw::IDOK)
        KvRetestChangedAlerts(UserAlertTable());
    return result;
}

int KvRunFirmAlertDialog(int firmRow, QWidget* parent)
{
    CFirmAlertDlg dlg(firmRow, parent);
    const int result = dlg.doModal();
    if (result == fw::IDOK)
        KvRetestChangedAlerts(FirmAlertTable());
    return result;
}

int KvRunSecAlertDialog(int securityRow, QWidget* parent)
{
    // Valid rows are 0 to count-1: with 10 securities, both -1 and 10 show the message and return
    // IDCANCEL.
    if (securityRow < 0 || securityRow >= SecurityTable().GetCount()) {
        KvMessageBox(Kv32AlertDialogString(IDS_SECURITY_FIRST), fw::MB_OK | fw::MB_ICONEXCLAMATION);
        return fw::IDCANCEL;
    }
    CSecAlertDlg dlg(securityRow, parent);
    const int result = dlg.doModal();
    if (result == fw::IDOK)
        KvRetestChangedAlerts(SecAlertTable());
    return result;
}

int KvRunOrdCountAlertDialog(int countingRow, QWidget* parent)
{
    // The row must be set before doModal because onInitDialog passes it to the form's Open.
    COrdCountAlertDlg dlg(parent);
    dlg.SetCountingRow(countingRow);
    return dlg.doModal();
}

int KvRunAlertSelectDialog(std::vector<uint32_t>& indices, QWidget* parent, bool singleChoice)
{
    CAlertSelectDlg dlg(IDS_SECURITIES_SELECTION, indices, IDD_ALERT_SELECT, parent, singleChoice);
    return dlg.doModal();
}

// On anything but IDOK the function returns at once and no securities window is touched. An empty
// function gives nullptr as the window. The wait cursor stays up during the hand-over.
int KvRunSecuritiesSelectionCommand(const std::function<CTDoc*()>& openSecurities, QWidget* parent)
{
    std::vector<uint32_t> indices;
    const int result = KvRunAlertSelectDialog(indices, parent);
    if (result != fw::IDOK)
        return result;
    KvWaitCursor wait;
    KvHandOverSecuritySelection(openSecurities ? openSecurities() : nullptr, indices);
    return result;
}

void KvInstallAlertDialogs()
{
    // The lambdas take only the row, so each dialog opens with the default nullptr parent.
    KvSetCommandDialog(ID_USER_ALERTS, [](int row) { return KvRunTraderAlertDialog(row); });
    KvSetCommandDialog(ID_FIRM_ALERTS, [](int row) { return KvRunFirmAlertDialog(row); });
    KvSetCommandDialog(ID_SECURITY_ALERTS, [](int row) { return KvRunSecAlertDialog(row); });
    KvSetCommandDialog(ID_ORDCOUNT_ALERTS, [](int row) { return KvRunOrdCountAlertDialog(row); });
}
