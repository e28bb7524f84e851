/*
 * Implements the shared filter-dialog base. Derived constructors bind criteria members to control
 * ids, and the base keeps pointers to those members in its binding vectors. onInitDialog fills the
 * bound lists from the tables or fill functions and creates the time pickers, then runs the base
 * onInitDialog and the no-filtering and All rules. doDataExchange moves checks, numbers and
 * pickers both ways; list selections are not exchanged but set by AllRule and read back by
 * RebuildLists on OK. OK exchanges, stores the dialog's own controls, rebuilds the lists when
 * filtering is on and commits the copy.
 */
#include "kv32/ui/filters/filter_dlg.h"

#include <QDateTime>

#include "fw/ui/commondlg.h"
#include "fw/ui/dataexchange.h"
#include "fw/ui/datetimefield.h"
#include "kv32/logic/res/filter_dialog_ids.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/controls/num_edit.h"
#include "kvcore/ui/date_picker_widget.h"
#include "kvcore/ui/num_edit_widget.h"

namespace {

// Builds the Qt value from the calendar and clock fields alone.
QDateTime ToQt(const CDateTime& t)
{
    return QDateTime(
        QDate(t.GetYear(), t.GetMonth(), t.GetDay()), QTime(t.GetHour(), t.GetMinute(), t.GetSecond()));
}

// A row outside the table gives an empty name, which AllRule skips.
std::string BoardName(int row)
{
    CBoardTable& boards = BoardTable();
    return row >= 0 && row < boards.GetCount() ? std::string(boards.GetRec(row)->szName) : std::string();
}

std::string SecurityName(int row)
{
    CSecurityTable& securities = SecurityTable();
    return row >= 0 && row < securities.GetCount() ? std::string(securities.GetRec(row)->szShortName)
                                                   : std::string();
}

} // namespace

CFilterDlg::CFilterDlg(uint32_t templateId, QWidget* parent)
    : CKvDialog(templateId, parent)
{
    commands().onNotify(IDC_FLT_CLEAR, fw::Notify::Clicked, [this] { Clear(); });
}

CFilterDlg::~CFilterDlg() = default;

std::vector<std::string> CFilterDlg::UserCodes()
{
    return TraderTable().FillCodes();
}

std::vector<std::string> CFilterDlg::SessionAccounts()
{
    std::vector<std::string> items;
    int selected = -1;
    // With no session data the account list stays empty; the selection output of FillList is not
    // used.
    if (const CTrAccLocalArray* accounts = GetCurrentSessionData())
        accounts->FillList(items, selected, {});
    return items;
}

void CFilterDlg::BindNoFiltering(uint32_t id, int32_t& value)
{
    // One no-filtering box is kept; its id also goes to the form so the control-state rules know
    // it.
    m_form.noFilteringId = id;
    m_noFiltering = &value;
    commands().onNotify(id, fw::Notify::Clicked, [this] { NoFilteringRule(); });
}

void CFilterDlg::BindCheck(uint32_t id, int32_t& value)
{
    m_checks.emplace_back(id, &value);
}

void CFilterDlg::AddList(ListBinding list)
{
    m_form.lists.push_back(list.ids);
    // The handler captures the index, not a pointer, because m_lists may reallocate as later lists
    // are added.
    const size_t index = m_lists.size();
    commands().onNotify(list.ids.allId, fw::Notify::Clicked, [this, index] { AllRule(m_lists[index]); });
    m_lists.push_back(std::move(list));
}

void CFilterDlg::BindBoards(int32_t& all, std::vector<int>& rows)
{
    AddList({ { IDC_FLT_BOARDS, IDC_FLT_ALL_BOARDS }, ListKind::Rows, &all, &rows, nullptr, {}, BoardName });
}

void CFilterDlg::BindSecurities(int32_t& all, std::vector<int>& rows)
{
    AddList({ { IDC_FLT_SECURITIES, IDC_FLT_ALL_SECURITIES }, ListKind::Rows, &all, &rows, nullptr, {},
        SecurityName });
}

void CFilterDlg::BindTexts(uint32_t listId, uint32_t allId, int32_t& all, std::vector<std::string>& texts,
    std::function<std::vector<std::string>()> fill)
{
    AddList({ { listId, allId }, ListKind::Texts, &all, nullptr, &texts, std::move(fill), {} });
}

void CFilterDlg::BindNumber(uint32_t id, uint32_t& value)
{
    m_numbers.emplace_back(id, &value);
    // One edit per number, in the order of m_numbers, so doDataExchange pairs them by index.
    m_numberEdits.push_back(std::make_unique<CIntEdit>());
}

void CFilterDlg::BindTime(uint32_t id, CDateTime& value, bool upper)
{
    // date false marks a time picker, whose widget is made in onInitDialog; the id also goes to
    // the form's picker list for the control-state rules.
    m_pickers.push_back({ id, &value, upper, false, nullptr, {} });
    m_form.pickers.push_back(id);
}

void CFilterDlg::BindDate(uint32_t id, CDateTime& value, bool upper)
{
    m_pickers.push_back({ id, &value, upper, true, nullptr, {} });
    m_form.pickers.push_back(id);
}

bool CFilterDlg::onInitDialog()
{
    fw::WaitCursor wait;
    FillLists();
    FillOwnControls();
    // The picker widgets are attached before the base onInitDialog runs; date fields allow blank,
    // which ExchangePicker stores as an empty CDateTime.
    for (PickerBinding& p : m_pickers) {
        if (!p.date) {
            p.picker = std::make_unique<KvDateTimePicker>();
            p.picker->AttachTimeCtrl(p.id, *this);
        } else if (auto* field = itemAs<fw::DateTimeField>(p.id)) {
            field->setBlankAllowed(true);
        }
    }
    CKvDialog::onInitDialog();
    NoFilteringRule();
    return true;
}

void CFilterDlg::FillLists()
{
    for (const ListBinding& list : m_lists) {
        const uint32_t id = list.ids.listId;
        // Redraw is off while a list is refilled and back on after it.
        setRedraw(id, false);
        resetContent(id);
        if (id == IDC_FLT_BOARDS) {
            CBoardTable& boards = BoardTable();
            const std::string active = Kv32TableString(IDS_STATE_ACTIVE);
            for (int row = 0; row < boards.GetCount(); ++row) {
                const BoardRec& rec = *boards.GetRec(row);
                // Only boards whose status equals the table's active string are offered, so a
                // criteria row of any other board has no entry and AllRule cannot select it.
                if (active != rec.szStatus)
                    continue;
                // The item data is the table row, which RebuildLists writes back into the
                // criteria.
                setItemData(id, addString(id, rec.szName), static_cast<uint64_t>(row));
            }
        } else if (id == IDC_FLT_SECURITIES) {
            CSecurityTable& securities = SecurityTable();
            for (int row = 0; row < securities.GetCount(); ++row)
                setItemData(
                    id, addString(id, securities.GetRec(row)->szShortName), static_cast<uint64_t>(row));
        } else if (list.fillTexts) {
            for (const std::string& text : list.fillTexts())
                addString(id, text);
        }
        setRedraw(id, true);
    }
}

void CFilterDlg::doDataExchange(fw::DataExchange& dx)
{
    for (size_t i = 0; i < m_numbers.size(); ++i)
        DDX_Control(dx, m_numbers[i].first, *m_numberEdits[i], false);
    if (m_noFiltering) {
        // Goes through an int because the check exchange takes int while the criteria hold
        // int32_t.
        int value = *m_noFiltering;
        dx.check(m_form.noFilteringId, value);
        *m_noFiltering = value;
    }
    for (auto& [id, member] : m_checks) {
        int value = *member;
        dx.check(id, value);
        *member = value;
    }
    for (ListBinding& list : m_lists) {
        int value = *list.all;
        // Only the All box is exchanged here; the selection is handled by AllRule and
        // RebuildLists.
        dx.check(list.ids.allId, value);
        *list.all = value;
    }
    for (auto& [id, member] : m_numbers)
        DDX_Value(dx, id, *member);
    for (PickerBinding& p : m_pickers)
        ExchangePicker(p, dx.saving());
}

void CFilterDlg::ExchangePicker(PickerBinding& p, bool saving)
{
    if (!saving) {
        // Loading: the stored bound is turned into what the picker shows, upper telling a lower
        // from an upper bound, and kept in shown for the saving pass.
        p.shown = FilterBoundShown(*p.value, p.upper);
        if (p.date) {
            if (auto* field = itemAs<fw::DateTimeField>(p.id))
                field->setValue(ToQt(p.shown));
        } else if (p.picker && p.picker->Field()) {
            p.picker->Field()->setValue(ToQt(p.shown));
        }
        return;
    }
    if (!p.date) {
        // Only the time of day counts; the date stays the one shown, so an
        // untouched picker keeps the whole day.
        *p.value = FilterTimeStored(p.shown, p.picker ? p.picker->FormatTimeVORL() : std::string());
        return;
    }
    auto* field = itemAs<fw::DateTimeField>(p.id);
    // A blank or missing date field stores an empty CDateTime; otherwise the picked day is stored
    // as a lower or upper bound according to upper.
    const std::optional<QDateTime> value = field ? field->value() : std::nullopt;
    *p.value = value
        ? FilterDateStored(value->date().year(), value->date().month(), value->date().day(), p.upper)
        : CDateTime();
}

void CFilterDlg::NoFilteringRule()
{
    // Without a bound no-filtering box the form is never switched off.
    const bool off = m_noFiltering != nullptr && isButtonChecked(m_form.noFilteringId) != 0;
    const std::vector<uint32_t> ids = itemIds();
    // FilterControlStates decides for each control id of the dialog whether it is enabled and
    // shown, from the form's bindings, the off state and each All box.
    for (const KvControlState& s : FilterControlStates(
             m_form, ids, off, [this](uint32_t allId) { return isButtonChecked(allId) != 0; })) {
        enableItem(s.id, s.enabled);
        showItem(s.id, s.visible);
    }
    // With filtering on, each list's All rule runs again, restoring its enabled state and
    // selection from the copy.
    if (!off)
        for (const ListBinding& list : m_lists)
            AllRule(list);
}

void CFilterDlg::AllRule(const ListBinding& list)
{
    const uint32_t id = list.ids.listId;
    // With All checked the selection is cleared and the list disabled; RebuildLists skips such a
    // list, so its criteria stay as they were.
    if (isButtonChecked(list.ids.allId) != 0) {
        for (int i = 0; i < itemCount(id); ++i)
            setSel(id, i, false);
        enableItem(id, false);
        return;
    }
    enableItem(id, true);
    auto select = [&](const std::string& text) {
        if (text.empty())
            return; // a board or security that left its table
        // Selection goes by exact text, so an entry whose text the list does not offer, such as an
        // account outside the session, stays unselected.
        const int index = findStringExact(id, -1, text);
        if (index >= 0)
            setSel(id, index, true);
    };
    if (list.kind == ListKind::Rows) {
        for (int row : *list.rows)
            select(list.nameOfRow(row));
    } else {
        for (const std::string& text : *list.texts)
            select(text);
    }
}

void CFilterDlg::Clear()
{
    // Resets the copy, unchecks no filtering and clears every selection, then reloads the controls
    // from the copy and applies the rules again.
    ResetCopy();
    if (m_noFiltering)
        *m_noFiltering = 0;
    for (const ListBinding& list : m_lists)
        for (int i = 0; i < itemCount(list.ids.listId); ++i)
            setSel(list.ids.listId, i, false);
    updateData(false);
    NoFilteringRule();
}

void CFilterDlg::RebuildLists()
{
    for (ListBinding& list : m_lists) {
        // A list under All keeps the copy's old rows or texts.
        if (*list.all != 0)
            continue;
        const uint32_t id = list.ids.listId;
        if (list.kind == ListKind::Rows) {
            list.rows->clear();
            // Row lists store the item data set by FillLists, not list indexes.
            for (int index : selectedItems(id))
                list.rows->push_back(static_cast<int>(itemData(id, index)));
        } else {
            list.texts->clear();
            for (int index : selectedItems(id))
                list.texts->push_back(itemString(id, index));
        }
    }
}

void CFilterDlg::onOK()
{
    // A failed exchange keeps the dialog open with nothing committed.
    if (!updateData(true))
        return;
    StoreOwnControls();
    // With no filtering on, the lists in the copy are left as they were.
    if (m_noFiltering == nullptr || *m_noFiltering == 0)
        RebuildLists();
    // The copy reaches the window's criteria only here.
    Commit();
    endDialog(fw::IDOK);
}
