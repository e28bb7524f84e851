#include "kvcore/dialogs/logon_dlg.h"

#include <QLineEdit>

#include "kvcore/app/logon.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/ui/sendable_text.h"

CLogonDlg::CLogonDlg(QWidget* parent)
    : fw::Dialog(IDD_LOGON, parent)
    , m_sUser(KvLastUser())
{
    commands().onNotify(IDC_LOGON_USER, fw::Notify::Change, [this] { UpdateOk(); });
}

bool CLogonDlg::onInitDialog()
{
    fw::Dialog::onInitDialog();
    enableItem(fw::kIdOk, false);
    setItemText(IDC_LOGON_USER, m_sUser);
    setItemText(IDC_LOGON_PASSWORD, m_sPassword);
    checkButton(IDC_RESET_LOG_PRINTING, m_bResetLogPrinting);
    UpdateOk();
    GotoUser();
    return true;
}

void CLogonDlg::GotoUser()
{
    // The remembered or refused name is selected, so that a name typed over it replaces it
    // instead of joining it.
    gotoItem(IDC_LOGON_USER);
    if (auto* edit = itemAs<QLineEdit>(IDC_LOGON_USER))
        edit->selectAll();
}

void CLogonDlg::UpdateOk()
{
    enableItem(fw::kIdOk, !itemText(IDC_LOGON_USER).empty());
}

void CLogonDlg::onOK()
{
    // What is typed here goes to the host in its code page: a character it lacks is named, not sent as "?".
    if (!KvSendableFields(*this))
        return;
    m_sUser = itemText(IDC_LOGON_USER);
    m_sPassword = itemText(IDC_LOGON_PASSWORD);
    m_bResetLogPrinting = isButtonChecked(IDC_RESET_LOG_PRINTING);
    if (m_sUser.empty())
        return;
    if (!LogonAndConnect(m_sUser, m_sPassword)) {
        GotoUser();
        return;
    }
    KvLastUser() = m_sUser;
    endDialog(fw::IDOK);
}
