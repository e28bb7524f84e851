/*
 * Answers the grid widget's questions from a grid document it does not own, reading every count
 * and style from the document as it stands. Each method first asks GetDocument, which turns null
 * once the document's life token has expired, and without a document it does nothing or returns
 * zero or false. Column moves reorder the document's selected column ids and its live widths
 * together, while resizes and frozen-column changes write straight into the document's layout
 * fields.
 */
#include "kvcore/grid/gx_data.h"

#include "kvcore/grid/gx_doc.h"

#include <algorithm>
#include <string>

namespace kvcore {

void CTGXData::SetDocument(CTGXDoc* doc)
{
    m_pDoc = doc;
    // A null document leaves an empty token, which reads as expired, so GetDocument returns null.
    m_docAlive = doc != nullptr ? doc->lifeToken() : std::weak_ptr<void>();
}

int CTGXData::rowCount() const
{
    const CTGXDoc* doc = GetDocument();
    // A negative row count from the document reads as zero rows.
    return doc ? std::max(doc->GetRowCount(), 0) : 0;
}

int CTGXData::columnCount() const
{
    const CTGXDoc* doc = GetDocument();
    return doc ? doc->GetColumnNumber() : 0;
}

bool CTGXData::cellStyle(int row, int col, fw::CellStyle& style) const
{
    CTGXDoc* const doc = GetDocument();
    if (!doc || !doc->GetStyleRowCol(row, col, style))
        return false;
    // A row header the document leaves alone shows the grid's own: the row number.
    if (col == 0 && row > 0 && style.value.empty())
        style.value = std::to_string(row);
    return true;
}

bool CTGXData::moveColumns(int from, int to, int dest)
{
    CTGXDoc* const doc = GetDocument();
    if (!doc || from < 1 || to < from || dest < 1)
        return false;
    auto& selected = doc->m_selected;
    const auto count = static_cast<int>(selected.size());
    const int moved = to - from + 1;
    // The block must still fit after its removal: with five columns, moving 2..3 (moved = 2)
    // allows dest 1 to 4 only.
    if (to > count || dest > count - moved + 1)
        return false;
    const std::vector<std::uint16_t> block(selected.begin() + (from - 1), selected.begin() + to);
    selected.erase(selected.begin() + (from - 1), selected.begin() + to);
    selected.insert(selected.begin() + (dest - 1), block.begin(), block.end());
    // The live widths travel with their columns.
    auto& widths = doc->m_displayWidths;
    // Widths shorter than the end of the moved block are left as they are.
    if (static_cast<int>(widths.size()) >= to) {
        const std::vector<std::uint16_t> movedWidths(widths.begin() + (from - 1), widths.begin() + to);
        widths.erase(widths.begin() + (from - 1), widths.begin() + to);
        // The insert position is clamped to the list's length after the erase.
        widths.insert(widths.begin() + std::min(dest - 1, static_cast<int>(widths.size())), movedWidths.begin(), movedWidths.end());
    }
    return true;
}

void CTGXData::columnResized(int col, int width)
{
    CTGXDoc* const doc = GetDocument();
    if (!doc || col < 1 || col > doc->GetColumnNumber() || width < 0)
        return;
    auto& widths = doc->m_displayWidths;
    // A width for a column beyond the list pads the list with zeros first.
    if (widths.size() < static_cast<std::size_t>(col))
        widths.resize(static_cast<std::size_t>(col), 0);
    // Widths above 65535 are capped to fit the 16-bit list.
    widths[static_cast<std::size_t>(col - 1)] = static_cast<std::uint16_t>(std::min(width, 0xFFFF));
}

void CTGXData::frozenColumnsChanged(int count)
{
    CTGXDoc* const doc = GetDocument();
    // A negative count is stored as zero.
    if (doc)
        doc->m_fixedColumns = std::max(count, 0);
}

} // namespace kvcore
