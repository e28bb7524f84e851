// Keeping a sorted row map in order under updates: only the rows whose values changed (and
// the rows appended) are looked at. A changed row still in order with both its neighbours
// leaves the map as it is, so a packet that changes no sort value costs two comparisons a
// row. Otherwise the changed rows are taken out and put back where they now belong, which
// touches the map only between the first and the last position that moved.
#include "kvcore/grid/gx_doc.h"

#include <algorithm>

namespace kvcore {

namespace {
// Beyond this share of the rows a full sort is cheaper than placing each row on its own.
constexpr std::size_t kReplaceShareDivisor = 8;

// The first position of map[0, end) whose row comes after `row` (an upper bound). The rows are
// placed from the back, each close to where the one after it went: the search steps back from
// `end` in doubling strides before it halves, so that it reads a few neighbouring positions
// instead of spanning a million rows for every one placed.
template <class Before>
std::size_t PlaceAmong(const std::vector<std::uint32_t>& map, std::size_t end, std::uint32_t row, Before before)
{
    std::size_t high = end;
    std::size_t low = 0;
    for (std::size_t stride = 1; stride <= high; stride *= 2) {
        const std::size_t probe = high - stride;
        if (!before(row, map[probe])) {
            low = probe + 1;
            break;
        }
        high = probe;
    }
    return static_cast<std::size_t>(std::upper_bound(map.begin() + static_cast<std::ptrdiff_t>(low),
                                        map.begin() + static_cast<std::ptrdiff_t>(high), row, before)
        - map.begin());
}
} // namespace

void CTGXDoc::RebuildViewRows()
{
    m_viewRowOf.resize(m_rowMap.size());
    for (std::size_t i = 0; i < m_rowMap.size(); ++i)
        m_viewRowOf[m_rowMap[i]] = static_cast<std::uint32_t>(i);
    m_viewRowsValid = true;
}

std::uint32_t CTGXDoc::ViewRowOf(std::uint32_t docRow)
{
    // A map entry that names the row back proves the position (the map is a permutation).
    const auto known = [&] {
        return docRow < m_viewRowOf.size() && m_viewRowOf[docRow] < m_rowMap.size()
            && m_rowMap[m_viewRowOf[docRow]] == docRow;
    };
    if (!m_viewRowsValid || !known())
        RebuildViewRows();
    return m_viewRowOf[docRow];
}

bool CTGXDoc::ChangedRowsStayInOrder(const fw::RowHint& changed, std::size_t m)
{
    bool inOrder = true;
    changed.ForEachRow([&](int row) {
        if (!inOrder || row < 0 || static_cast<std::size_t>(row) >= m)
            return;
        const auto doc = static_cast<std::uint32_t>(row);
        const std::size_t at = ViewRowOf(doc);
        if (at > 0 && CompareMapped(m_rowMap[at - 1], doc) > 0)
            inOrder = false;
        else if (at + 1 < m && CompareMapped(doc, m_rowMap[at + 1]) > 0)
            inOrder = false;
    });
    return inOrder;
}

bool CTGXDoc::ReplaceChangedRows(const fw::RowHint& changed, CTHint& marks)
{
    const std::size_t n = static_cast<std::size_t>(std::max(GetRowCount(), 0));
    const std::size_t m = m_rowMap.size();
    // Rows that moved in the document or went away renumber the map: only a full rebuild
    // follows them. Ranges over the appended rows alone renumber nothing.
    if (m_sortKeys.empty() || n < m)
        return false;
    for (const fw::RowHint::Range& range : changed.Ranges())
        if (range.first < static_cast<int>(m))
            return false;
    // The rows appended alone are too many for placing one by one (checked again below with
    // the changed rows): nothing is touched, so that a merge of them can follow.
    if (n - m > n / kReplaceShareDivisor + 1)
        return false;

    RefreshKeys(changed, m, n);
    // Every adjacent pair that holds no changed row kept its order; when the pairs that hold
    // one are in order too, the whole map is: the changed rows stay where they are.
    const bool changedStay = ChangedRowsStayInOrder(changed, m);
    if (changedStay && n == m) {
        changed.ForEachRow([&](int row) {
            if (row >= 0 && static_cast<std::size_t>(row) < m)
                marks.AddRow(static_cast<int>(m_viewRowOf[static_cast<std::size_t>(row)]));
        });
        return true;
    }

    std::vector<std::uint32_t>& moving = m_replaceMoving;
    moving.clear();
    std::size_t lowest = m; // the first position a row leaves
    std::size_t highest = 0; // one past the last position a row leaves
    if (!changedStay)
        changed.ForEachRow([&](int row) {
            if (row < 0 || static_cast<std::size_t>(row) >= m)
                return;
            moving.push_back(static_cast<std::uint32_t>(row));
            const std::size_t at = m_viewRowOf[static_cast<std::size_t>(row)];
            lowest = std::min(lowest, at);
            highest = std::max(highest, at + 1);
        });
    for (std::size_t i = m; i < n; ++i)
        moving.push_back(static_cast<std::uint32_t>(i));
    if (moving.size() > n / kReplaceShareDivisor + 1)
        return false;

    // The rows that stay keep their order: their values did not change.
    std::size_t kept = lowest;
    for (std::size_t i = lowest; i < m; ++i)
        if (changedStay || !changed.GetRow(static_cast<int>(m_rowMap[i])))
            m_rowMap[kept++] = m_rowMap[i];

    const auto before = MapOrder();
    std::sort(moving.begin(), moving.end(), before);

    // From the back: each moving row, last first, finds its place among the rows that stay
    // before it, the rows behind that place shift up by the rows still to come.
    m_rowMap.resize(n);
    std::size_t out = n;
    std::size_t end = kept;
    std::vector<std::uint32_t>& placed = m_replacePlaced;
    placed.clear();
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) {
        const std::size_t at = PlaceAmong(m_rowMap, end, *it, before);
        const std::size_t run = end - at;
        if (out - run != at)
            std::copy_backward(m_rowMap.begin() + static_cast<std::ptrdiff_t>(at),
                m_rowMap.begin() + static_cast<std::ptrdiff_t>(end), m_rowMap.begin() + static_cast<std::ptrdiff_t>(out));
        out -= run;
        m_rowMap[--out] = *it;
        placed.push_back(static_cast<std::uint32_t>(out));
        end = at;
    }
    // Positions before the first place taken or left show what they showed; with as many rows
    // put back as taken out, so do the positions after the last one.
    const std::size_t first = std::min(lowest, out);
    std::size_t last = n;
    if (n == m)
        last = std::max(highest, placed.empty() ? 0 : static_cast<std::size_t>(placed.front()) + 1);
    if (first < last) {
        m_viewRowOf.resize(n);
        for (std::size_t i = first; i < last; ++i)
            m_viewRowOf[m_rowMap[i]] = static_cast<std::uint32_t>(i);
        if (last - first == 1)
            marks.AddRow(static_cast<int>(first));
        else
            marks.AddRange(static_cast<int>(first), static_cast<int>(last) - 1);
    }
    if (changedStay)
        changed.ForEachRow([&](int row) {
            if (row >= 0 && static_cast<std::size_t>(row) < m)
                marks.AddRow(static_cast<int>(m_viewRowOf[static_cast<std::size_t>(row)]));
        });
    for (const std::uint32_t p : placed)
        marks.AddRow(static_cast<int>(p));
    return true;
}

} // namespace kvcore

namespace kvcore {

void CTGXDoc::RefreshKeys(const fw::RowHint& changed, std::size_t from, std::size_t n)
{
    if (!FirstKeyCacheable()) {
        m_keysValid = false;
        return;
    }
    const bool inStep = m_keysValid && m_keysFor == m_sortKeys.front() && m_keyOfRow.size() >= from;
    if (!inStep)
        from = 0;
    m_keyOfRow.resize(n);
    if (inStep)
        changed.ForEachRow([&](int row) {
            if (row >= 0 && static_cast<std::size_t>(row) < from)
                m_keyOfRow[static_cast<std::size_t>(row)] = FirstKeyValue(row);
        });
    for (std::size_t row = from; row < n; ++row)
        m_keyOfRow[row] = FirstKeyValue(static_cast<int>(row));
    m_keysFor = m_sortKeys.front();
    m_keysValid = true;
}

bool CTGXDoc::FollowEdits(const CTHint& changed, CTHint& marks)
{
    const std::vector<CTHint::RowEdit>& edits = changed.Edits();
    const std::size_t n = static_cast<std::size_t>(std::max(GetRowCount(), 0));
    const std::size_t m = m_rowMap.size();
    // The edits must be in order and add up to the rows the document holds now.
    std::size_t inserted = 0;
    std::size_t removed = 0;
    for (std::size_t e = 0; e < edits.size(); ++e) {
        const CTHint::RowEdit& edit = edits[e];
        if (edit.row > m || (!edit.insert && edit.row == m))
            return false;
        if (e > 0) {
            const CTHint::RowEdit& prior = edits[e - 1];
            if (edit.row < prior.row || (edit.row == prior.row && !prior.insert))
                return false;
        }
        ++(edit.insert ? inserted : removed);
    }
    if (m + inserted - removed != n)
        return false;

    // Every row as numbered before: its number now, or -1 when it went. The new rows are
    // numbered on the way.
    std::vector<std::uint32_t>& moving = m_replaceMoving;
    moving.clear();
    m_newRowOf.resize(m);
    std::ptrdiff_t shift = 0;
    std::size_t e = 0;
    for (std::size_t row = 0; row <= m; ++row) {
        for (; e < edits.size() && edits[e].row == row && edits[e].insert; ++e)
            moving.push_back(static_cast<std::uint32_t>(static_cast<std::ptrdiff_t>(row) + shift++));
        if (row == m)
            break;
        if (e < edits.size() && edits[e].row == row) {
            m_newRowOf[row] = -1;
            --shift;
            ++e;
        } else {
            m_newRowOf[row] = static_cast<std::int32_t>(static_cast<std::ptrdiff_t>(row) + shift);
        }
    }
    const std::size_t newRows = moving.size();

    // The cached keys follow the numbers; the new and changed rows take theirs afresh. The mask
    // stays all clear between updates: only the changed rows are set, and cleared at the end.
    if (m_changedMask.size() < n)
        m_changedMask.resize(n, 0);
    changed.ForEachRow([&](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < n)
            m_changedMask[static_cast<std::size_t>(row)] = 1;
    });
    for (std::size_t i = 0; i < newRows; ++i)
        m_changedMask[moving[i]] = 0; // new, not changed
    if (FirstKeyCacheable() && m_keysValid && m_keysFor == m_sortKeys.front() && m_keyOfRow.size() == m) {
        // In place: the numbers keep their order, so the rows that move down go first,
        // front to back, then the rows that move up, back to front; neither overwrites a
        // key still to be moved.
        m_keyOfRow.resize(std::max(n, m));
        for (std::size_t row = 0; row < m; ++row)
            if (m_newRowOf[row] >= 0 && static_cast<std::size_t>(m_newRowOf[row]) <= row)
                m_keyOfRow[static_cast<std::size_t>(m_newRowOf[row])] = m_keyOfRow[row];
        for (std::size_t row = m; row-- > 0;)
            if (m_newRowOf[row] >= 0 && static_cast<std::size_t>(m_newRowOf[row]) > row)
                m_keyOfRow[static_cast<std::size_t>(m_newRowOf[row])] = m_keyOfRow[row];
        m_keyOfRow.resize(n);
        for (std::size_t i = 0; i < newRows; ++i)
            m_keyOfRow[moving[i]] = FirstKeyValue(static_cast<int>(moving[i]));
        changed.ForEachRow([&](int row) {
            if (row >= 0 && static_cast<std::size_t>(row) < n
                && m_changedMask[static_cast<std::size_t>(row)] != 0)
                m_keyOfRow[static_cast<std::size_t>(row)] = FirstKeyValue(row);
        });
    } else {
        // Stale, or a key that is not cached: every row afresh (or none).
        m_keysValid = false;
        RefreshKeys(changed, 0, n);
    }

    // The rows that stay keep their order (their values did not change): renumbered in place,
    // the rows gone and the changed rows taken out.
    std::size_t first = n; // the first position that shows another row, or a changed one
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const std::int32_t now = m_newRowOf[m_rowMap[i]];
        if (now < 0 || m_changedMask[static_cast<std::size_t>(now)] != 0) {
            first = std::min(first, i);
            if (now >= 0)
                moving.push_back(static_cast<std::uint32_t>(now));
            continue;
        }
        m_rowMap[kept++] = static_cast<std::uint32_t>(now);
    }
    std::sort(moving.begin(), moving.end(), MapOrder());

    // Merged from the back: the map grows to its new size and every row lands once.
    m_rowMap.resize(std::max(n, kept));
    std::size_t out = n;
    std::size_t from = kept;
    for (std::size_t j = moving.size(); j > 0;) {
        if (from > 0 && CompareMapped(m_rowMap[from - 1], moving[j - 1]) > 0) {
            m_rowMap[--out] = m_rowMap[--from];
        } else {
            m_rowMap[--out] = moving[--j];
            first = std::min(first, out);
        }
    }
    m_rowMap.resize(n);
    m_viewRowsValid = false;
    // The working lists stay for the next update (a large window that follows the day would
    // otherwise allocate and fault in megabytes at each release); the mask is clear again.
    changed.ForEachRow([&](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < m_changedMask.size())
            m_changedMask[static_cast<std::size_t>(row)] = 0;
    });
    marks.SetCoversMoves(true);
    if (first < n)
        marks.AddRange(static_cast<int>(first), static_cast<int>(n) - 1);
    return true;
}

} // namespace kvcore
