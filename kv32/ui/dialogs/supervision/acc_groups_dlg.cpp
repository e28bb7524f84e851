/*
 * Maintains trader and account groups held by the host. CTrdAccGroups_NewGroup builds a group
 * record and sends it. CTrdAccGroupsDlg lists the groups and, for the shown group, the available
 * and selected members of each tab, all held in m_form. Moving members changes only m_form and
 * enables Apply, which sends the changes as transactions and reloads the group. m_bFilling mutes
 * selection notifications while code refills lists. MayDropChanges asks before any reload would
 * discard unapplied moves.
 */
#include "kv32/ui/dialogs/supervision/acc_groups_dlg.h"

#include <QTabBar>

#include "fw/core/msgbox.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/text.h"
#include "kv32/logic/forms/supervision/supervisor_requests.h"
#include "kv32/logic/res/supervision_b_ids.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/tables/trader_table.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/prompts.h"
#include "kvcore/app/session_core.h"

namespace {

struct TabTitles {
    uint32_t tab, available, selected;
};
// One row per tab, indexed like the QTabBar and m_nTab: the tab title and the titles of the two
// member lists.
constexpr TabTitles kTitles[kGroupTabCount] = {
    { IDS_ACC_TAB_USERS, IDS_ACC_AVAILABLE_USERS, IDS_ACC_SELECTED_USERS },
    { IDS_ACC_TAB_ACCOUNTS, IDS_ACC_AVAILABLE_ACCOUNTS, IDS_ACC_SELECTED_ACCOUNTS },
};

// An empty record, which BuildGroupRecord returns for invalid input, is not sent and yields 0.
// Callers treat 0 as not done.
int SendGroupTransaction(int code, std::string& record)
{
    if (record.empty())
        return 0;
    return VORLTransaction(code, record.data(), static_cast<int>(record.size()), 1);
}

} // namespace

CTrdAccGroups_NewGroup::CTrdAccGroups_NewGroup(QWidget* parent)
    : CKvDialog(Kv32AccountDialog(IDD_ACC_GROUPS_NEW), parent)
{
    // OK needs both a name and a firm.
    commands().onNotify(IDC_GRP_NAME, fw::Notify::Change, [this] { OkRule(); });
    commands().onNotify(IDC_GRP_FIRM, fw::Notify::Change, [this] { OkRule(); });
}

bool CTrdAccGroups_NewGroup::onInitDialog()
{
    CKvDialog::onInitDialog();
    // Prefills the firm with OwnFirmCode; the user may change it.
    setItemText(IDC_GRP_FIRM, OwnFirmCode());
    OkRule();
    return true;
}

void CTrdAccGroups_NewGroup::OkRule()
{
    enableItem(fw::kIdOk, !itemText(IDC_GRP_NAME).empty() && !itemText(IDC_GRP_FIRM).empty());
}

void CTrdAccGroups_NewGroup::onOK()
{
    const std::string name = itemText(IDC_GRP_NAME);
    const std::string firm = itemText(IDC_GRP_FIRM);
    if (name.empty() || firm.empty())
        return;
    std::string record = BuildGroupRecord(KvRequestUser(), 'A', firm, name);
    if (record.empty()) {
        KvMessageBox(Kv32AccountDialogString(IDS_ACC_INVALID_VALUE), fw::MB_ICONSTOP);
        // The name is blamed when it exceeds 12 characters, otherwise the firm. For example, a
        // 13-character name puts focus on the name edit.
        gotoItem(name.size() > 12 ? IDC_GRP_NAME : IDC_GRP_FIRM);
        return;
    }
    // A failed send keeps the dialog open with its entries.
    if (SendGroupTransaction(kTrGroup, record) != 0)
        endDialog(fw::IDOK);
}

CTrdAccGroupsDlg::CTrdAccGroupsDlg(QWidget* parent)
    : CKvDialog(Kv32AccountDialog(IDD_ACC_GROUPS), parent)
    , m_form(KvRequestUser())
{
    commands().onNotify(IDC_GRP_GROUPS, fw::Notify::SelChange, [this] {
        // Skips the changes that LoadGroups and GroupChanged make themselves.
        if (!m_bFilling)
            GroupChanged();
    });
    for (uint32_t list : { IDC_GRP_AVAILABLE, IDC_GRP_SELECTED })
        commands().onNotify(list, fw::Notify::SelChange, [this] {
            if (!m_bFilling)
                ButtonRules();
        });
    commands().onNotify(IDC_GRP_ADD, fw::Notify::Clicked, [this] { MoveMembers(true, false); });
    commands().onNotify(IDC_GRP_ADD_ALL, fw::Notify::Clicked, [this] { MoveMembers(true, true); });
    commands().onNotify(IDC_GRP_REMOVE, fw::Notify::Clicked, [this] { MoveMembers(false, false); });
    commands().onNotify(IDC_GRP_REMOVE_ALL, fw::Notify::Clicked, [this] { MoveMembers(false, true); });
    commands().onNotify(IDC_GRP_UNSELECT_AVAILABLE, fw::Notify::Clicked, [this] {
        setSel(IDC_GRP_AVAILABLE, -1, false);
        ButtonRules();
    });
    commands().onNotify(IDC_GRP_UNSELECT_SELECTED, fw::Notify::Clicked, [this] {
        setSel(IDC_GRP_SELECTED, -1, false);
        ButtonRules();
    });
    commands().onNotify(IDC_GRP_NEW, fw::Notify::Clicked, [this] { OnNew(); });
    commands().onNotify(IDC_GRP_DELETE, fw::Notify::Clicked, [this] { OnDelete(); });
    commands().onNotify(IDC_GRP_APPLY, fw::Notify::Clicked, [this] { OnApply(); });
}

bool CTrdAccGroupsDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    auto tabs = std::make_unique<QTabBar>();
    for (const TabTitles& t : kTitles)
        tabs->addTab(fw::toQt(Kv32AccountDialogString(t.tab)));
    // The dialog owns the tab bar after setItemWidget; m_pTabs only points at it.
    m_pTabs = tabs.get();
    setItemWidget(IDC_GRP_TAB, std::move(tabs));
    connect(m_pTabs, &QTabBar::currentChanged, this, [this](int tab) { TabChanged(tab); });
    // Apply starts disabled, since no moves exist yet.
    enableItem(IDC_GRP_APPLY, false);
    LoadGroups(0);
    return true;
}

void CTrdAccGroupsDlg::SelectTab(int tab)
{
    if (m_pTabs != nullptr)
        m_pTabs->setCurrentIndex(tab);
}

void CTrdAccGroupsDlg::LoadGroups(int select)
{
    {
        // The wait cursor lasts only while the host is queried.
        fw::WaitCursor wait;
        m_form.LoadGroups();
    }
    m_bFilling = true;
    resetContent(IDC_GRP_GROUPS);
    for (const KvGroup& g : m_form.Groups())
        addString(IDC_GRP_GROUPS, GroupLine(g));
    const int count = static_cast<int>(m_form.Groups().size());
    // Clamps the index into the list. For example, select -1 gives 0, select 7 with 3 groups gives
    // 2, and no groups gives -1.
    setCurSel(IDC_GRP_GROUPS, count == 0 ? -1 : std::min(std::max(select, 0), count - 1));
    m_bFilling = false;
    // Called directly because the SelChange from setCurSel was muted.
    ShowGroup(curSel(IDC_GRP_GROUPS));
}

bool CTrdAccGroupsDlg::MayDropChanges()
{
    const int shown = m_form.Shown();
    // Nothing is lost while Apply is disabled (no unapplied move) or no group is shown.
    if (!isItemEnabled(IDC_GRP_APPLY) || shown < 0)
        return true;
    // The question names the shown group by its code.
    const std::string text = KvFillText(Kv32AccountDialogString(IDS_ACC_GROUP_DISCARD),
        { m_form.Groups()[static_cast<size_t>(shown)].code });
    return KvMessageBox(text, fw::MB_YESNO | fw::MB_ICONQUESTION) == fw::IDYES;
}

void CTrdAccGroupsDlg::GroupChanged()
{
    const int group = curSel(IDC_GRP_GROUPS);
    // Reselecting the shown group does nothing.
    if (group == m_form.Shown())
        return;
    if (!MayDropChanges()) {
        m_bFilling = true;
        // Restores the previous selection under the guard, so GroupChanged does not run again.
        setCurSel(IDC_GRP_GROUPS, m_form.Shown());
        m_bFilling = false;
        return;
    }
    ShowGroup(group);
}

void CTrdAccGroupsDlg::ShowGroup(int group)
{
    // Loading members replaces any unapplied moves, so Apply is disabled first.
    enableItem(IDC_GRP_APPLY, false);
    {
        fw::WaitCursor wait;
        m_form.LoadMembers(group);
    }
    enableItem(IDC_GRP_DELETE, m_form.Shown() >= 0);
    m_bFilling = true;
    // Empties both lists so that Refill carries no selection over from the previous group.
    resetContent(IDC_GRP_AVAILABLE);
    resetContent(IDC_GRP_SELECTED);
    m_bFilling = false;
    Refill();
}

void CTrdAccGroupsDlg::TabChanged(int tab)
{
    // Ignores any index outside kTitles, including -1.
    if (tab < 0 || tab >= kGroupTabCount)
        return;
    m_nTab = tab;
    Refill();
}

// Collects codes rather than line numbers, because lines shift when the lists are rebuilt.
std::set<std::string> CTrdAccGroupsDlg::SelectedCodes(uint32_t list) const
{
    std::set<std::string> codes;
    for (int i : selectedItems(list))
        codes.insert(itemString(list, i));
    return codes;
}

void CTrdAccGroupsDlg::Refill()
{
    // Read before the fill resets the lists.
    const std::set<std::string> keepAvailable = SelectedCodes(IDC_GRP_AVAILABLE);
    const std::set<std::string> keepSelected = SelectedCodes(IDC_GRP_SELECTED);
    setItemText(IDC_GRP_AVAILABLE_TITLE, Kv32AccountDialogString(kTitles[m_nTab].available));
    setItemText(IDC_GRP_SELECTED_TITLE, Kv32AccountDialogString(kTitles[m_nTab].selected));
    m_bFilling = true;
    const auto fill = [this](uint32_t list, const std::vector<std::string>& codes, const std::set<std::string>& keep) {
        resetContent(list);
        for (const std::string& code : codes) {
            const int line = addString(list, code);
            // Codes selected before stay selected. A code just moved loses its selection, since it
            // was selected in the other list.
            if (keep.count(code) != 0)
                setSel(list, line, true);
        }
    };
    fill(IDC_GRP_AVAILABLE, m_form.Available(m_nTab), keepAvailable);
    fill(IDC_GRP_SELECTED, m_form.Selected(m_nTab), keepSelected);
    m_bFilling = false;
    ButtonRules();
}

void CTrdAccGroupsDlg::ButtonRules()
{
    const bool shown = m_form.Shown() >= 0;
    // Depends on line counts, not on selection; Add with nothing selected finds no codes in
    // MoveMembers and changes nothing.
    const bool available = shown && itemCount(IDC_GRP_AVAILABLE) > 0;
    const bool selected = shown && itemCount(IDC_GRP_SELECTED) > 0;
    enableItem(IDC_GRP_ADD, available);
    enableItem(IDC_GRP_ADD_ALL, available);
    enableItem(IDC_GRP_REMOVE, selected);
    enableItem(IDC_GRP_REMOVE_ALL, selected);
    enableItem(IDC_GRP_UNSELECT_AVAILABLE, available);
    enableItem(IDC_GRP_UNSELECT_SELECTED, selected);
}

void CTrdAccGroupsDlg::MoveMembers(bool add, bool all)
{
    const uint32_t from = add ? IDC_GRP_AVAILABLE : IDC_GRP_SELECTED;
    std::vector<std::string> codes;
    for (int i = 0; i < itemCount(from); ++i)
        if (all || isSelected(from, i))
            codes.push_back(itemString(from, i));
    // With nothing to move, Apply keeps its state.
    if (codes.empty())
        return;
    if (add)
        m_form.Add(m_nTab, codes);
    else
        m_form.Remove(m_nTab, codes);
    // An enabled Apply marks unapplied changes for MayDropChanges.
    enableItem(IDC_GRP_APPLY, true);
    Refill();
}

void CTrdAccGroupsDlg::OnNew()
{
    // A new group reloads the lists: unapplied changes would go with them.
    if (!MayDropChanges())
        return;
    CTrdAccGroups_NewGroup dlg(this);
    if (dlg.doModal() != fw::IDOK)
        return;
    // Reloads at the previously selected index; the new group is not selected by this call.
    LoadGroups(curSel(IDC_GRP_GROUPS));
}

void CTrdAccGroupsDlg::OnDelete()
{
    if (m_form.Shown() < 0 || !MayDropChanges())
        return;
    // Asks for confirmation before the delete is sent.
    if (AreYouShure(0u) != fw::IDYES)
        return;
    enableItem(IDC_GRP_APPLY, false);
    // The send result is not checked; the reload shows what the host holds.
    std::string record = m_form.DeleteRecord();
    SendGroupTransaction(kTrGroup, record);
    // Reloads from the first group, since the deleted one is gone.
    LoadGroups(0);
}

void CTrdAccGroupsDlg::OnApply()
{
    // m_form.Apply sends each transaction through SendGroupTransaction and reports whether the
    // whole apply succeeded.
    const bool done = m_form.Apply(m_nTab, [](KvGroupTransaction& t) { return SendGroupTransaction(t.code, t.record); });
    if (done)
        KvMessageBox(Kv32AccountDialogString(IDS_ACC_GROUP_UPDATED), fw::MB_ICONINFORMATION);
    else
        KvMessageBox(Kv32AccountDialogString(IDS_ACC_GROUP_FAILED), fw::MB_ICONSTOP);
    // What the host holds now, whichever transactions went through.
    ShowGroup(m_form.Shown());
}

void CTrdAccGroupsDlg::onOK()
{
    // Closing with OK asks about unapplied moves first.
    if (!MayDropChanges())
        return;
    endDialog(fw::IDOK);
}

int KvRunAccGroupsDialog()
{
    // Returns IDCANCEL without showing the dialog when ps is null.
    if (ps == nullptr)
        return fw::IDCANCEL;
    CTrdAccGroupsDlg dlg;
    return dlg.doModal();
}
