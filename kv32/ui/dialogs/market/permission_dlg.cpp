/*
 * Runs the dialog that sets or deletes one user's trading permission. Two command ids open the
 * same dialog, differing only in delete mode; the users table row they receive supplies the firm,
 * user and priority texts through the setters before doModal. Each scope button refills the item
 * list from PermissionScopeItems, except industry, which swaps the list for a typed code field.
 * onOK requires an item for list scopes, builds the record with BuildPermissionRecord, moves the
 * focus to the field it rejects, or sends the record and closes.
 */
#include "kv32/ui/dialogs/market/permission_dlg.h"

#include "fw/core/msgbox.h"
#include "fw/ui/text.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"

namespace {

constexpr unsigned kSetCommand = 33182;
constexpr unsigned kDeleteCommand = 33183;

constexpr struct {
    uint32_t id;
    int scope;
} kScopeButtons[] = {
    { IDC_PM_BOARD, kScopeBoard },
    { IDC_PM_MARKET, kScopeMarket },
    { IDC_PM_INSTRUMENT, kScopeInstrument },
    { IDC_PM_INDUSTRY, kScopeIndustry },
    { IDC_PM_SECTOR, kScopeSector },
    { IDC_PM_SECURITY, kScopeSecurity },
};

} // namespace

int KvOpenPermissionDlg(const std::string& firm, const std::string& user, const std::string& priority,
    bool deleteMode)
{
    CPermissionDlg dlg;
    dlg.SetFirm(firm);
    dlg.SetUser(user);
    dlg.SetPriority(priority);
    dlg.SetDeleteMode(deleteMode);
    return dlg.doModal();
}

int KvOpenPermissionDlgForUser(int userRow, bool deleteMode)
{
    CTraderTable& users = TraderTable();
    if (userRow < 0 || userRow >= users.GetCount())
        return fw::IDCANCEL;
    const TraderRec& u = *users.GetRec(userRow);
    // The record's szRole text is what the dialog shows as its priority field.
    return KvOpenPermissionDlg(u.szFirm, u.szCode, u.szRole, deleteMode);
}

void KvInstallPermissionDialog()
{
    KvSetCommandDialog(kSetCommand, [](int userRow) { return KvOpenPermissionDlgForUser(userRow, false); });
    KvSetCommandDialog(kDeleteCommand, [](int userRow) { return KvOpenPermissionDlgForUser(userRow, true); });
}

CPermissionDlg::CPermissionDlg(QWidget* parent)
    : CKvDialog(Kv32MarketDialog(IDD_PERMISSION), parent)
{
    for (const auto& b : kScopeButtons)
        commands().onNotify(b.id, fw::Notify::Clicked, [this, scope = b.scope] { ScopeChosen(scope); });
}

CPermissionDlg::~CPermissionDlg() = default;

bool CPermissionDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    // In delete mode the same string prefixes the title and replaces the OK button's text.
    if (m_bDelete) {
        const std::string deleteText = Kv32MarketDialogString(IDS_PM_DELETE);
        setWindowTitle(fw::toQt(deleteText + ' ') + windowTitle());
        setItemText(fw::kIdOk, deleteText);
    }
    for (const std::string& code : ParticipantTable().FillCodes())
        addString(IDC_PM_FIRM, code);
    for (const std::string& code : TraderTable().FillCodes())
        addString(IDC_PM_USER, code);
    setItemText(IDC_PM_FIRM, m_sFirm);
    setItemText(IDC_PM_USER, m_sUser);
    setItemText(IDC_PM_PRIORITY, m_sPriority);
    // The industry code field stays hidden until the industry scope is chosen.
    showItem(IDC_PM_INDUSTRY_CODE, false);
    return true;
}

void CPermissionDlg::ScopeChosen(int scope)
{
    m_nScope = scope;
    resetContent(IDC_PM_ITEMS);
    // m_items is kept in the same order as the list's entries, so a list index picks its code;
    // both are emptied together.
    m_items.clear();
    const bool industry = scope == kScopeIndustry;
    showItem(IDC_PM_INDUSTRY_CODE, industry);
    showItem(IDC_PM_ITEMS, !industry);
    if (industry)
        return;
    m_items = PermissionScopeItems(scope);
    for (const KvPermissionItem& item : m_items)
        addString(IDC_PM_ITEMS, item.name);
    setCurSel(IDC_PM_ITEMS, -1);
}

void CPermissionDlg::onOK()
{
    const int at = curSel(IDC_PM_ITEMS);
    // Before any scope is chosen the list is empty, so the selection test fails and the focus goes
    // to the list.
    if (m_nScope != kScopeIndustry && (at < 0 || at >= static_cast<int>(m_items.size()))) {
        gotoItem(IDC_PM_ITEMS);
        return;
    }
    KvPermissionInput in;
    in.user = ps != nullptr ? ps->m_sUser : std::string();
    in.deleteMode = m_bDelete;
    in.firm = itemText(IDC_PM_FIRM);
    in.userText = itemText(IDC_PM_USER);
    in.scope = m_nScope;
    in.code = m_nScope == kScopeIndustry ? itemText(IDC_PM_INDUSTRY_CODE) : m_items[static_cast<size_t>(at)].code;
    in.negated = isButtonChecked(IDC_PM_NOT) != 0;
    in.priority = itemText(IDC_PM_PRIORITY);
    in.role = itemText(IDC_PM_ROLE);
    const KvPermissionRecord record = BuildPermissionRecord(in);
    if (record.failed != KvPermissionField::None) {
        KvMessageBox(Kv32DealDialogString(IDS_INVALID_VALUE), fw::MB_ICONSTOP);
        switch (record.failed) {
        case KvPermissionField::Firm:
            gotoItem(IDC_PM_FIRM);
            break;
        case KvPermissionField::User:
            gotoItem(IDC_PM_USER);
            break;
        case KvPermissionField::Priority:
            gotoItem(IDC_PM_PRIORITY);
            break;
        case KvPermissionField::Role:
            gotoItem(IDC_PM_ROLE);
            break;
        // Any other failed field is the scope's code, so the focus goes to whichever control
        // supplied it.
        default:
            gotoItem(m_nScope == kScopeIndustry ? IDC_PM_INDUSTRY_CODE : IDC_PM_ITEMS);
            break;
        }
        return;
    }
    // record is const, so its text is copied to get a string whose data() is a non-const buffer.
    std::string text = record.text;
    if (VORLTransaction(kPermissionTransaction, text.data(), static_cast<int>(text.size()), 1))
        endDialog(fw::IDOK);
}
