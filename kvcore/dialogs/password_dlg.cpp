/*
 * Asks for a password and leaves every decision to m_change. Mirror copies its title, label,
 * button states and default button into the controls. Each OK hands the typed text to
 * m_change.OnOK. The dialog ends with IDOK only when that call reports done; otherwise the field
 * may be emptied, the controls are mirrored again and the focus goes back to the field.
 */
#include "kvcore/dialogs/password_dlg.h"

#include "fw/core/strings.h"
#include "fw/ui/text.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/ui/sendable_text.h"

CPasswordDlg::CPasswordDlg(int expired, QWidget* parent)
    : fw::Dialog(IDD_PASSWORD, parent)
    , m_change(expired)
{
}

bool CPasswordDlg::onInitDialog()
{
    fw::Dialog::onInitDialog();
    if (const unsigned title = m_change.TitleId(); title != 0)
        setWindowTitle(fw::toQt(fw::loadString(title)));
    Mirror();
    gotoItem(IDC_PASSWORD_EDIT);
    // False, because the focus was already placed on the password field.
    return false;
}

void CPasswordDlg::Mirror()
{
    setItemText(IDC_PASSWORD_LABEL, fw::loadString(m_change.LabelId()));
    enableItem(fw::kIdCancel, m_change.CancelEnabled());
    enableItem(fw::kIdOk, m_change.OkEnabled());
    if (m_change.CancelDefault())
        setDefaultItem(fw::kIdCancel);
}

void CPasswordDlg::onOK()
{
    // What is typed here goes to the host in its code page: a character it lacks is named, not sent as "?".
    if (!KvSendableFields(*this))
        return;
    // m_change gets the Cancel button's current enabled state before it judges the text.
    m_change.SetCancelEnabled(isItemEnabled(fw::kIdCancel));
    const bool done = m_change.OnOK(itemText(IDC_PASSWORD_EDIT));
    if (done) {
        endDialog(fw::IDOK);
        return;
    }
    // Whether a refused text is wiped is m_change's choice; the controls are refreshed either way,
    // since OnOK may have changed the label or buttons.
    if (m_change.ClearField())
        setItemText(IDC_PASSWORD_EDIT, std::string());
    Mirror();
    gotoItem(IDC_PASSWORD_EDIT);
}
