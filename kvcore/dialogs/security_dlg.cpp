#include "kvcore/dialogs/security_dlg.h"

#include "kvcore/res/app_ids.h"
#include "kvcore/ui/sendable_text.h"

CSecurityDlg::CSecurityDlg(QWidget* parent)
    : fw::Dialog(IDD_SECURITY, parent)
{
}

void CSecurityDlg::onOK()
{
    // What is typed here goes to the host in its code page: a character it lacks is named, not sent as "?".
    if (!KvSendableFields(*this))
        return;
    m_sCode = itemText(IDC_SECURITY_CODE);
    endDialog(fw::IDOK);
}
