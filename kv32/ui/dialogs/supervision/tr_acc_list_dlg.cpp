/*
 * Runs the firm trading-account status dialog and provides the account combo and status radios it
 * shares with another status dialog. Choosing a firm asks the host list object for that firm's
 * accounts; KvShowHostAccounts then fills the combo, choosing the previous account again when it
 * is still there, and KvShowAccountStatus sets the radios from the chosen row's status. OK, after
 * confirmation, builds a status record from the Suspended radio and sends it as an operator
 * transaction, then reads the firm's accounts again. KvInstallTrAccListDialog binds the dialog to
 * its list-window command.
 */
#include "kv32/ui/dialogs/supervision/tr_acc_list_dlg.h"

#include <cstring>

#include "fw/core/msgbox.h"
#include "fw/ui/commondlg.h"
#include "kv32/logic/forms/supervision/supervisor_requests.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/res/supervision_b_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/prompts.h"

namespace {

constexpr unsigned kFirmAccountsCommand = 32893;
constexpr uint32_t kParticipantsTable = 17;

} // namespace

CTrAccListDlg::CTrAccListDlg(QWidget* parent)
    : CKvDialog(Kv32AccountDialog(IDD_TRACC_LIST), parent)
{
    // The firm is preselected only when the active row carries this table id and its index lies
    // within the participant table; otherwise m_nFirmRow stays -1 and no firm is selected.
    const KvActiveRow* row = KvActiveListRow();
    if (row != nullptr && row->TableId() == kParticipantsTable && row->RecordIndex() >= 0
        && row->RecordIndex() < ParticipantTable().GetCount())
        m_nFirmRow = row->RecordIndex();
    commands().onNotify(IDC_STA_FIRM, fw::Notify::SelChange, [this] { FirmChanged(); });
    commands().onNotify(IDC_STA_ACCOUNT, fw::Notify::SelChange, [this] { AccountChanged(); });
}

bool CTrAccListDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    CParticipantTable& firms = ParticipantTable();
    int selected = -1;
    for (int i = 0; i < firms.GetCount(); ++i) {
        const int line = addString(IDC_STA_FIRM, firms.GetRec(i)->szName);
        // Each combo line keeps its table row as item data, so FirmCode finds the record even when
        // line and row differ.
        setItemData(IDC_STA_FIRM, line, static_cast<uint64_t>(i));
        if (i == m_nFirmRow)
            selected = line;
    }
    setCurSel(IDC_STA_FIRM, selected);
    FirmChanged();
    return true;
}

std::string CTrAccListDlg::FirmCode() const
{
    const int line = curSel(IDC_STA_FIRM);
    if (line < 0)
        return {};
    // The stored row is checked against the table again; a row out of range gives an empty code,
    // which FirmChanged treats as no firm.
    const int row = static_cast<int>(itemData(IDC_STA_FIRM, line));
    CParticipantTable& firms = ParticipantTable();
    return row >= 0 && row < firms.GetCount() ? std::string(firms.GetRec(row)->szCode) : std::string();
}

void CTrAccListDlg::FirmChanged()
{
    // The account text is read before the combo is refilled, so the same account can be chosen
    // again in the new list.
    const std::string previous = itemText(IDC_STA_ACCOUNT);
    const std::string firm = FirmCode();
    {
        // The wait cursor lasts only for this block, covering the host request but not the refill.
        fw::WaitCursor wait;
        if (firm.empty())
            m_accounts.Clear();
        else
            m_accounts.Request(firm);
    }
    KvShowHostAccounts(*this, m_accounts.Rows(), previous);
}

void CTrAccListDlg::AccountChanged()
{
    KvShowAccountStatus(*this, m_accounts.Rows());
}

void KvShowHostAccounts(fw::Dialog& d, const std::vector<KvHostAccount>& rows, const std::string& previous)
{
    d.resetContent(IDC_STA_ACCOUNT);
    for (const KvHostAccount& a : rows)
        d.addString(IDC_STA_ACCOUNT, a.code);
    // An exact match of the previous code is chosen again; an empty or vanished previous code
    // gives -1, so the first row (0) is chosen, or none for an empty list.
    const int again = previous.empty() ? -1 : d.findStringExact(IDC_STA_ACCOUNT, -1, previous);
    d.setCurSel(IDC_STA_ACCOUNT, again >= 0 ? again : (rows.empty() ? -1 : 0));
    d.enableItem(fw::kIdOk, !rows.empty());
    KvShowAccountStatus(d, rows);
}

void KvShowAccountStatus(fw::Dialog& d, const std::vector<KvHostAccount>& rows)
{
    const int row = FindHostAccount(rows, d.itemText(IDC_STA_ACCOUNT));
    // An account not found in the rows counts as not active, so Suspended is checked.
    const bool active = row >= 0 && rows[static_cast<size_t>(row)].status == 'A';
    d.checkButton(IDC_STA_UNSUSPENDED, active ? 1 : 0);
    d.checkButton(IDC_STA_SUSPENDED, active ? 0 : 1);
}

void CTrAccListDlg::onOK()
{
    if (AreYouShure(0u) != fw::IDYES)
        return;
    const std::string account = itemText(IDC_STA_ACCOUNT);
    if (account.empty())
        return;
    // The Suspended radio decides which way the record goes; an empty record sends nothing, yet
    // the list is still read again below.
    std::string record = BuildTrAccStatusRecord(KvRequestUser(), isButtonChecked(IDC_STA_SUSPENDED) != 0, FirmCode(),
        account, KvSessionFlagLetter(), KvDisplayLetter());
    if (!record.empty())
        VORLTransaction(kTrOperator, record.data(), static_cast<int>(record.size()), 1);
    // Read again what the host now holds; the dialog stays for the next account.
    FirmChanged();
}

int KvOpenTrAccListDlg(QWidget* parent)
{
    CTrAccListDlg dlg(parent);
    return dlg.doModal();
}

void KvInstallTrAccListDialog()
{
    KvSetCommandDialog(kFirmAccountsCommand, [](int) { return KvOpenTrAccListDlg(); });
}
