/*
 * Runs the user's trading-account list dialog and its small entry dialog. CTrAccDlg shows the
 * entries of a CTrAccEditForm built on a list, by default the session's. Add and Change open
 * CTrAccAddDlg for one account and comment, hand the result to the form, and refill the list box
 * on the row the form reports. OK saves the form to the file and closes only when saving succeeds;
 * Cancel calls the form's Restore before closing. The list box holds only account texts, so each
 * handler maps its selection back to the form's entries by index.
 */
#include "kv32/ui/dialogs/supervision/tr_acc_dlg.h"

#include "fw/core/msgbox.h"
#include "kv32/logic/res/supervision_b_ids.h"
#include "kv32/logic/host/session.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/prompts.h"
#include "kv32/logic/host/text_format.h"

namespace {

// The fallback is a function-local static, so the reference returned stays valid after the call
// and the same empty list is reused by every opening without a session.
CTrAccLocalArray& SessionList()
{
    // Without a session the dialog edits a list nobody keeps.
    static CTrAccLocalArray none;
    CTrAccLocalArray* list = GetCurrentSessionData();
    return list != nullptr ? *list : none;
}

} // namespace

CTrAccAddDlg::CTrAccAddDlg(std::string account, std::string comment, QWidget* parent)
    : CKvDialog(Kv32AccountDialog(IDD_TRACC_ADD), parent)
    , m_sAccount(std::move(account))
    , m_sComment(std::move(comment))
{
    // Both edits recheck the OK rule on every change, so OK is enabled only while the form accepts
    // the pair as typed.
    commands().onNotify(IDC_TRA_ACCOUNT, fw::Notify::Change, [this] { OkRule(); });
    commands().onNotify(IDC_TRA_COMMENT, fw::Notify::Change, [this] { OkRule(); });
}

bool CTrAccAddDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    setItemText(IDC_TRA_ACCOUNT, m_sAccount);
    setItemText(IDC_TRA_COMMENT, m_sComment);
    // Sets OK's starting state from the preset texts.
    OkRule();
    return true;
}

void CTrAccAddDlg::OkRule()
{
    enableItem(fw::kIdOk, CTrAccEditForm::EntryOkEnabled(itemText(IDC_TRA_ACCOUNT), itemText(IDC_TRA_COMMENT)));
}

void CTrAccAddDlg::onOK()
{
    m_sAccount = itemText(IDC_TRA_ACCOUNT);
    m_sComment = itemText(IDC_TRA_COMMENT);
    // The typed texts are stored before the check, so Account and Comment hold them even when a
    // rejected pair keeps the dialog open.
    if (!CTrAccEditForm::EntryOkEnabled(m_sAccount, m_sComment))
        return;
    CKvDialog::onOK();
}

CTrAccDlg::CTrAccDlg(QWidget* parent)
    : CTrAccDlg(SessionList(), KvTrAccFilePath(), parent)
{
}

// The default constructor delegates here with the session's list and the path from
// KvTrAccFilePath; this overload lets a caller give another list and file.
CTrAccDlg::CTrAccDlg(CTrAccLocalArray& list, std::filesystem::path file, QWidget* parent)
    : CKvDialog(Kv32AccountDialog(IDD_TRACC), parent)
    , m_form(list)
    , m_file(std::move(file))
{
    commands().onNotify(IDC_TRA_LIST, fw::Notify::SelChange, [this] { SelectionChanged(); });
    // A double-click on an entry works like the Change button.
    commands().onNotify(IDC_TRA_LIST, fw::Notify::DblClk, [this] { OnChange(); });
    commands().onNotify(IDC_TRA_ADD, fw::Notify::Clicked, [this] { OnAdd(); });
    commands().onNotify(IDC_TRA_CHANGE, fw::Notify::Clicked, [this] { OnChange(); });
    commands().onNotify(IDC_TRA_DELETE, fw::Notify::Clicked, [this] { OnDelete(); });
}

bool CTrAccDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    // Selects the first entry, or none (-1) for an empty list, which leaves Change and Delete
    // disabled through SelectionChanged.
    Refill(m_form.Entries().empty() ? -1 : 0);
    return true;
}

void CTrAccDlg::Refill(int selection)
{
    // Rebuilds the box in the form's entry order so that a list index equals an entry index, which
    // OnChange and OnDelete rely on.
    resetContent(IDC_TRA_LIST);
    for (const CTrAccLocal& entry : m_form.Entries())
        addString(IDC_TRA_LIST, entry.account);
    setCurSel(IDC_TRA_LIST, selection);
    SelectionChanged();
}

void CTrAccDlg::SelectionChanged()
{
    const int index = curSel(IDC_TRA_LIST);
    // The range check turns both -1 (no selection) and an index past the entries into "nothing
    // selected".
    const bool selected = index >= 0 && index < static_cast<int>(m_form.Entries().size());
    setItemText(IDC_TRA_COMMENT, selected ? m_form.Entries()[static_cast<size_t>(index)].text : std::string());
    enableItem(IDC_TRA_CHANGE, selected);
    enableItem(IDC_TRA_DELETE, selected);
}

void CTrAccDlg::OnAdd()
{
    CTrAccAddDlg add({}, {}, this);
    if (add.doModal() != fw::IDOK)
        return;
    int position = -1;
    // Done refills on the row the form reports for the new entry; ListFull warns with an
    // exclamation icon; any other result is shown as an invalid value.
    switch (m_form.Add(add.Account(), add.Comment(), position)) {
    case KvTrAccEdit::Done:
        Refill(position);
        break;
    case KvTrAccEdit::ListFull:
        KvMessageBox(Kv32AccountDialogString(IDS_ACC_LIST_FULL), fw::MB_ICONEXCLAMATION);
        break;
    default:
        KvMessageBox(Kv32AccountDialogString(IDS_ACC_INVALID_VALUE), fw::MB_ICONSTOP);
        break;
    }
}

void CTrAccDlg::OnChange()
{
    const int index = curSel(IDC_TRA_LIST);
    if (index < 0 || index >= static_cast<int>(m_form.Entries().size()))
        return;
    // The entry is copied, so the texts given to the child dialog do not refer into the entries
    // while the form changes them.
    const CTrAccLocal entry = m_form.Entries()[static_cast<size_t>(index)];
    CTrAccAddDlg change(entry.account, entry.text, this);
    if (change.doModal() != fw::IDOK)
        return;
    int position = -1;
    // On any result but Done the list box is not refilled, so the old selection stays.
    if (m_form.Change(index, change.Account(), change.Comment(), position) == KvTrAccEdit::Done)
        Refill(position);
    else
        KvMessageBox(Kv32AccountDialogString(IDS_ACC_INVALID_VALUE), fw::MB_ICONSTOP);
}

void CTrAccDlg::OnDelete()
{
    const int index = curSel(IDC_TRA_LIST);
    if (index < 0 || index >= static_cast<int>(m_form.Entries().size()))
        return;
    // Only Yes goes on to delete.
    if (AreYouShure(0u) != fw::IDYES)
        return;
    int selection = -1;
    // selection receives the row the form picks after the deletion; without Done the list box is
    // left untouched.
    if (m_form.Delete(index, selection) == KvTrAccEdit::Done)
        Refill(selection);
}

void CTrAccDlg::onOK()
{
    // On success the dialog ends with IDOK directly, not through CKvDialog::onOK.
    if (!m_form.Save(m_file)) {
        // The dialog stays open with the list as edited, so nothing is lost.
        KvMessageBox(KvFillText(Kv32AccountDialogString(IDS_ACC_FILE_NOT_WRITTEN), { m_file.string() }),
            fw::MB_ICONSTOP);
        return;
    }
    endDialog(fw::IDOK);
}

void CTrAccDlg::onCancel()
{
    // Only Cancel calls Restore; OK never does.
    m_form.Restore();
    endDialog(fw::IDCANCEL);
}

int KvRunTrAccDialog()
{
    // Without session data nothing is shown and IDCANCEL is returned, so this opener never reaches
    // the static fallback of SessionList.
    if (GetCurrentSessionData() == nullptr)
        return fw::IDCANCEL;
    CTrAccDlg dlg;
    return dlg.doModal();
}
