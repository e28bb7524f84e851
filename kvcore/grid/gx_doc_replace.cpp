// Keeping a sorted row map in order under updates: only the rows whose values changed (and
// the rows appended) are taken out and put back where they now belong, so a packet of a few
// changes costs a few searches of the map, not a sort of it.
#include "kvcore/grid/gx_doc.h"

#include <algorithm>

namespace kvcore {

namespace {
// Beyond this share of the rows a full sort is cheaper than placing each row on its own.
constexpr std::size_t kReplaceShareDivisor = 8;
} // namespace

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
    std::vector<std::uint32_t>& moving = m_replaceMoving;
    moving.clear();
    changed.ForEachRow([&](int row) {
        if (row >= 0 && static_cast<std::size_t>(row) < m)
            moving.push_back(static_cast<std::uint32_t>(row));
    });
    for (std::size_t i = m; i < n; ++i)
        moving.push_back(static_cast<std::uint32_t>(i));
    if (moving.size() > n / kReplaceShareDivisor + 1)
        return false;

    const auto before = [this](std::uint32_t a, std::uint32_t b) {
        return CompareRows(static_cast<int>(a), static_cast<int>(b)) < 0;
    };
    // The rows that stay keep their order: their values did not change.
    std::vector<std::uint32_t>& previous = m_replacePrevious;
    previous.assign(m_rowMap.begin(), m_rowMap.end());
    std::vector<std::uint32_t>& kept = m_replaceKept;
    kept.clear();
    kept.reserve(n);
    for (const std::uint32_t doc : previous)
        if (!changed.GetRow(static_cast<int>(doc)))
            kept.push_back(doc);
    std::sort(moving.begin(), moving.end(), before);

    // An order-preserving insert of each moving row: one search of the rows that stay, then the
    // runs between the insertion points are copied as they are.
    m_rowMap.resize(n);
    std::vector<std::uint32_t>& placed = m_replacePlaced;
    placed.clear();
    std::size_t out = 0;
    auto from = kept.begin();
    for (const std::uint32_t doc : moving) {
        const auto at = std::lower_bound(from, kept.end(), doc, before);
        out = static_cast<std::size_t>(
            std::copy(from, at, m_rowMap.begin() + static_cast<std::ptrdiff_t>(out)) - m_rowMap.begin());
        placed.push_back(static_cast<std::uint32_t>(out));
        m_rowMap[out++] = doc;
        from = at;
    }
    std::copy(from, kept.end(), m_rowMap.begin() + static_cast<std::ptrdiff_t>(out));

    // Every position that shows another row than before is repainted, runs as ranges; the
    // rows whose values changed are repainted where they stand now.
    std::size_t i = 0;
    while (i < n) {
        if (i < m && m_rowMap[i] == previous[i]) {
            ++i;
            continue;
        }
        std::size_t last = i;
        while (last + 1 < n && (last + 1 >= m || m_rowMap[last + 1] != previous[last + 1]))
            ++last;
        if (last == i)
            marks.AddRow(static_cast<int>(i));
        else
            marks.AddRange(static_cast<int>(i), static_cast<int>(last));
        i = last + 1;
    }
    for (const std::uint32_t p : placed)
        marks.AddRow(static_cast<int>(p));
    return true;
}

} // namespace kvcore
