/*
 * Asks for a work area identifier in an editable list of known names. OK is enabled only while
 * WaiOkEnabled accepts the shown text. onOK stores that text and tells WaiAccept whether it equals
 * the chosen list entry.
 */
#include "kv32/ui/dialogs/shell/wai_dlg.h"

#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/forms/shell/wai_form.h"

CWAIDlg::CWAIDlg(QWidget* parent)
    : CKvDialog(Kv32DealDialog(IDD_WAI), parent)
{
    commands().onNotify(IDC_WAI_NAME, fw::Notify::Change, [this] { UpdateOk(); });
    // Typing and picking from the list both rerun the rule.
    commands().onNotify(IDC_WAI_NAME, fw::Notify::SelChange, [this] { UpdateOk(); });
}

bool CWAIDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    for (const std::string& name : WaiKnownNames())
        addString(IDC_WAI_NAME, name);
    // Starts with no entry chosen, so Text is just what is typed.
    setCurSel(IDC_WAI_NAME, -1);
    UpdateOk();
    gotoItem(IDC_WAI_NAME);
    return false;
}

std::string CWAIDlg::Text() const
{
    const std::string typed = itemText(IDC_WAI_NAME);
    const int chosen = curSel(IDC_WAI_NAME);
    // Typed text wins; a chosen entry counts only while the edit is empty.
    return typed.empty() && chosen >= 0 ? itemString(IDC_WAI_NAME, chosen) : typed;
}

void CWAIDlg::UpdateOk()
{
    enableItem(fw::kIdOk, WaiOkEnabled(Text()));
}

void CWAIDlg::onOK()
{
    const std::string text = Text();
    // Rechecks because Enter can reach onOK without the button.
    if (!WaiOkEnabled(text))
        return;
    m_sIdentifier = text;
    const int chosen = curSel(IDC_WAI_NAME);
    WaiAccept(m_sIdentifier, chosen >= 0 && itemString(IDC_WAI_NAME, chosen) == m_sIdentifier);
    endDialog(fw::IDOK);
}
