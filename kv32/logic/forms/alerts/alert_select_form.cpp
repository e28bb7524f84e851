/*
 * Runs the security selection dialog over three list ports: a chooser of boards or distinct short
 * names, an available list of the securities that match the chooser's marks, and the ordered
 * selection, whose item data is each security's table index. Init copies the caller's indices into
 * the selection and fills the chooser, and ChooserChanged refills the available list. The add and
 * remove steps edit only the selection; Accept copies it back. A process-wide taker lets the
 * securities window receive a selection handed to it.
 */
#include "kv32/logic/forms/alerts/alert_select_form.h"

#include <set>
#include <unordered_set>

#include "kv32/logic/tables/all_tables.h"

namespace {

// A function-local static, so the setter and the hand-over share one taker from its first use.
KvSecuritySelectionTaker& Taker()
{
    static KvSecuritySelectionTaker taker;
    return taker;
}

bool AnySelected(const KvListBoxPort& list)
{
    for (int i = 0; i < list.Count(); ++i) {
        if (list.IsSelected(i))
            return true;
    }
    return false;
}

void UnselectAll(KvListBoxPort& list)
{
    for (int i = 0; i < list.Count(); ++i)
        list.SetSelected(i, false);
}

} // namespace

KvAlertSelectForm::KvAlertSelectForm(KvListBoxPort& chooser, KvListBoxPort& available,
    KvListBoxPort& selection, std::vector<uint32_t>& callerIndices, bool singleChoice)
    : m_chooser(chooser)
    , m_available(available)
    , m_selection(selection)
    , m_caller(callerIndices)
    , m_single(singleChoice)
{
}

std::string KvAlertSelectForm::SecurityLine(int index)
{
    const SecurityRec& s = *SecurityTable().GetRec(index);
    return std::string(s.szShortName) + '\t' + s.szBoardName;
}

void KvAlertSelectForm::Init()
{
    m_selection.Clear();
    // Indices at or past the table size are skipped; the kept ones are appended in the caller's
    // order.
    const auto count = static_cast<uint32_t>(SecurityTable().GetCount());
    for (uint32_t index : m_caller) {
        if (index < count)
            m_selection.Insert(-1, { SecurityLine(static_cast<int>(index)), index });
    }
    // The caret stands past the last line: additions go to the end.
    m_selection.SetCaret(-1);
    m_mode = KvChooserMode::Boards;
    // Set to -1 so that FillChooser cannot skip, even though the mode stays Boards.
    m_filledMode = -1;
    FillChooser();
}

void KvAlertSelectForm::SetMode(KvChooserMode mode)
{
    m_mode = mode;
    FillChooser();
}

void KvAlertSelectForm::FillChooser()
{
    // The refill is skipped when the chooser already holds this mode's list, so its marks survive
    // a repeated SetMode.
    if (m_filledMode == static_cast<int>(m_mode))
        return;
    m_filledMode = static_cast<int>(m_mode);
    m_chooser.Clear();
    m_available.Clear();
    std::vector<KvListEntry> names;
    if (m_mode == KvChooserMode::Boards) {
        CBoardTable& boards = BoardTable();
        for (int row = 0; row < boards.GetCount(); ++row)
            names.push_back({ boards.GetRec(row)->szName, static_cast<uint64_t>(row) });
    } else {
        for (int row : SecurityTable().GetDistinctList())
            names.push_back({ SecurityTable().GetRec(row)->szShortName, static_cast<uint64_t>(row) });
    }
    m_chooser.InsertBlock(-1, names);
}

void KvAlertSelectForm::ChooserChanged()
{
    m_available.Clear();
    std::set<std::string> chosen;
    // Marks are matched by text: in boards mode a security belongs when its board name equals a
    // marked board's name, otherwise when its short name equals a marked name.
    for (int i : m_chooser.Selection())
        chosen.insert(m_chooser.Entry(i).text);
    if (chosen.empty())
        return;
    CSecurityTable& securities = SecurityTable();
    const bool boards = m_mode == KvChooserMode::Boards;
    std::vector<KvListEntry> lines;
    for (int row = 0; row < securities.GetCount(); ++row) {
        const SecurityRec& s = *securities.GetRec(row);
        if (chosen.count(boards ? s.szBoardName : s.szShortName) != 0)
            lines.push_back({ SecurityLine(row), static_cast<uint64_t>(row) });
    }
    m_available.InsertBlock(-1, lines);
}

bool KvAlertSelectForm::Contains(uint32_t index) const
{
    for (int i = 0; i < m_selection.Count(); ++i) {
        if (m_selection.Data(i) == index)
            return true;
    }
    return false;
}

int KvAlertSelectForm::InsertPosition() const
{
    // A caret outside the lines means append: with 3 lines and caret -1 the position is 3.
    const int caret = m_selection.Caret();
    return caret >= 0 && caret < m_selection.Count() ? caret : m_selection.Count();
}

bool KvAlertSelectForm::Insert(uint32_t index, int& at)
{
    if (Contains(index))
        return false;
    m_selection.Insert(at, { SecurityLine(static_cast<int>(index)), index });
    ++at;
    return true;
}

void KvAlertSelectForm::AddIndices(const std::vector<uint32_t>& indices)
{
    if (indices.size() == 1) {
        int at = InsertPosition();
        if (Insert(indices.front(), at))
            m_selection.SetCaret(at < m_selection.Count() ? at : -1);
        return;
    }
    // Many at once ("Add All" of a large board): what is listed already is looked up in a set,
    // and the new lines go into the list in one block.
    std::unordered_set<uint32_t> listed;
    listed.reserve(static_cast<std::size_t>(m_selection.Count()) + indices.size());
    for (int i = 0; i < m_selection.Count(); ++i)
        listed.insert(static_cast<uint32_t>(m_selection.Data(i)));
    std::vector<KvListEntry> lines;
    // The set also drops repeats within the indices themselves, so each security is listed once.
    for (uint32_t index : indices)
        if (listed.insert(index).second)
            lines.push_back({ SecurityLine(static_cast<int>(index)), index });
    if (lines.empty())
        return;
    // Computed before the block goes in: with 2 lines, caret -1 and 3 new lines, the block lands
    // at 2 and at is 5, which equals the new count, so the caret returns to -1.
    const int at = InsertPosition() + static_cast<int>(lines.size());
    m_selection.InsertBlock(InsertPosition(), lines);
    m_selection.SetCaret(at < m_selection.Count() ? at : -1);
}

void KvAlertSelectForm::Add()
{
    // With single choice, the available list's caret line is added, or failing that its first
    // marked line.
    if (m_single) {
        const std::vector<int> marked = m_available.Selection();
        const int caret = m_available.Caret();
        AddLine(caret >= 0 && caret < m_available.Count() ? caret : marked.empty() ? -1 : marked.front());
        return;
    }
    std::vector<uint32_t> indices;
    for (int i : m_available.Selection())
        indices.push_back(static_cast<uint32_t>(m_available.Data(i)));
    AddIndices(indices);
}

void KvAlertSelectForm::AddLine(int line)
{
    if (line < 0 || line >= m_available.Count())
        return;
    // Single choice allows one selected line, so further adds are ignored until it is removed.
    if (m_single && m_selection.Count() > 0)
        return;
    AddIndices({ static_cast<uint32_t>(m_available.Entry(line).data) });
}

void KvAlertSelectForm::AddAll()
{
    if (m_single)
        return;
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(m_available.Count()));
    for (int i = 0; i < m_available.Count(); ++i)
        indices.push_back(static_cast<uint32_t>(m_available.Data(i)));
    AddIndices(indices);
}

void KvAlertSelectForm::Remove()
{
    const std::vector<int> marked = m_selection.Selection();
    if (marked.empty())
        return;
    // Deleting from the last marked line backwards keeps the positions still to delete unchanged
    // while the marks ascend.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it)
        m_selection.Delete(*it);
    // The caret stays where the first removed line stood.
    m_selection.SetCaret(marked.front() < m_selection.Count() ? marked.front() : -1);
}

void KvAlertSelectForm::RemoveAll()
{
    m_selection.Clear();
    m_selection.SetCaret(-1);
}

void KvAlertSelectForm::UnselectChooser()
{
    UnselectAll(m_chooser);
    m_available.Clear();
}

void KvAlertSelectForm::UnselectAvailable()
{
    UnselectAll(m_available);
}

std::vector<uint32_t> KvAlertSelectForm::Selected() const
{
    std::vector<uint32_t> indices;
    for (int i = 0; i < m_selection.Count(); ++i)
        indices.push_back(static_cast<uint32_t>(m_selection.Data(i)));
    return indices;
}

void KvAlertSelectForm::Accept()
{
    m_caller = Selected();
}

KvSelectButtons KvAlertSelectForm::Buttons() const
{
    KvSelectButtons b;
    const bool chosen = m_selection.Count() > 0;
    // Single choice also turns off Add once a line is chosen, and never offers Add All, Remove All
    // or unselecting the available list.
    b.ok = chosen;
    b.removeAll = chosen && !m_single;
    b.add = AnySelected(m_available) && !(m_single && chosen);
    b.addAll = !m_single && m_available.Count() > 0;
    b.remove = AnySelected(m_selection);
    b.unselectChooser = AnySelected(m_chooser);
    b.unselectAvailable = !m_single && AnySelected(m_available);
    return b;
}

void KvSetSecuritySelectionTaker(KvSecuritySelectionTaker taker)
{
    Taker() = std::move(taker);
}

bool KvHandOverSecuritySelection(CTDoc* doc, const std::vector<uint32_t>& indices)
{
    // An empty std::function tests false, so nothing is called before the securities window
    // installs its taker.
    if (doc == nullptr || !Taker())
        return false;
    Taker()(*doc, indices);
    return true;
}
