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
        if (at > 0 && CompareRows(static_cast<int>(m_rowMap[at - 1]), row) > 0)
            inOrder = false;
        else if (at + 1 < m && CompareRows(row, static_cast<int>(m_rowMap[at + 1])) > 0)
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

    const auto before = [this](std::uint32_t a, std::uint32_t b) {
        return CompareRows(static_cast<int>(a), static_cast<int>(b)) < 0;
    };
    std::sort(moving.begin(), moving.end(), before);

    // From the back: each moving row, last first, finds its place among the rows that stay
    // before it, the rows behind that place shift up by the rows still to come.
    m_rowMap.resize(n);
    std::size_t out = n;
    std::size_t end = kept;
    std::vector<std::uint32_t>& placed = m_replacePlaced;
    placed.clear();
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) {
        const auto at = static_cast<std::size_t>(
            std::upper_bound(m_rowMap.begin(), m_rowMap.begin() + static_cast<std::ptrdiff_t>(end), *it, before)
            - m_rowMap.begin());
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
