// What the grid document reads from the grid views that show it.
#include "kvcore/grid/gx_doc.h"
#include "kvcore/grid/gx_grid_access.h"

#include <algorithm>

namespace kvcore {

std::vector<const GXGridAccess*> CTGXDoc::GridViews() const
{
    std::vector<const GXGridAccess*> grids;
    for (const fw::DocumentView* view : views())
        if (const auto* grid = dynamic_cast<const GXGridAccess*>(view))
            grids.push_back(grid);
    return grids;
}

namespace {

// The first grid view's current cell when it is a data cell, else an invalid cell.
fw::GridCell CurrentDataCell(const std::vector<const GXGridAccess*>& grids)
{
    if (grids.empty())
        return {};
    const fw::GridCell cell = grids.front()->GridCurrentCell();
    // Row 0 is never taken as a data cell: a cell there counts as no current cell, the same as an
    // invalid one, so callers get -1.
    return cell.valid() && cell.row > 0 ? cell : fw::GridCell {};
}

} // namespace

int CTGXDoc::GetCurrentIndex() const
{
    const fw::GridCell cell = CurrentDataCell(GridViews());
    // Only the first grid view's current cell is read, through the view-to-document row map; with
    // no grid view, or a current cell that is not a data cell, the result is -1.
    return cell.valid() ? MapRowView2Doc(cell.row) : -1;
}

int CTGXDoc::GetCurrentColumn() const
{
    const fw::GridCell cell = CurrentDataCell(GridViews());
    return cell.valid() ? MapColView2Doc(cell.col) : -1;
}

int CTGXDoc::GetColWidth(int pos) const
{
    const auto grids = GridViews();
    // Like the current cell, the width comes from the first grid view alone; no grid view or a
    // negative position gives 0.
    return grids.empty() || pos < 0 ? 0 : grids.front()->GetColWidth(static_cast<unsigned>(pos));
}

// Each selected position's width is saved under that column's id in m_width, which grows with
// zeros to hold the id. With a grid view open the width is read from it and clamped to fit 16 bits
// (70000 becomes 65535); without one the widths come from m_displayWidths, stopping at its end.
void CTGXDoc::StoreColumnWidths()
{
    const bool live = !GridViews().empty();
    for (std::size_t pos = 0; pos < m_selected.size(); ++pos) {
        if (!live && pos >= m_displayWidths.size())
            break;
        const std::size_t id = m_selected[pos];
        if (id >= m_width.size())
            m_width.resize(id + 1, 0);
        m_width[id] = live ? static_cast<std::uint16_t>(std::clamp(GetColWidth(static_cast<int>(pos)), 0, 0xFFFF))
                           : m_displayWidths[pos];
    }
}

template <typename Row> int CTGXDoc::CollectSelectedRows(std::vector<Row>& rows) const
{
    rows.clear();
    // Selections from every visible grid view are appended in turn, so a row selected in two views
    // is listed twice; view rows that map to no document row are skipped.
    for (const GXGridAccess* grid : GridViews()) {
        if (!grid->IsGridVisible())
            continue;
        for (int viewRow : grid->GridSelectedRows()) {
            const int docRow = MapRowView2Doc(viewRow);
            if (docRow >= 0)
                rows.push_back(static_cast<Row>(docRow));
        }
    }
    return static_cast<int>(rows.size());
}

int CTGXDoc::GetSelectedRows(std::vector<unsigned>& rows) const { return CollectSelectedRows(rows); }

// Only the outermost keeper, made while no other is keeping, records anything; a nested keeper
// leaves all the work to it. For each grid view it keeps the selected rows, the current cell, the
// window position and the record identity behind each of them.
CTGXDoc::SelectionKeeper::SelectionKeeper(CTGXDoc& doc, View mode)
    : m_doc(doc)
    , m_mode(mode)
    , m_outer(!doc.m_keepingSelection)
{
    if (!m_outer)
        return;
    m_doc.m_keepingSelection = true;
    for (const GXGridAccess* view : m_doc.GridViews()) {
        GridKept kept;
        kept.grid = const_cast<GXGridAccess*>(view);
        kept.rows = view->GridSelectedRows();
        kept.current = view->GridCurrentCell();
        for (int row : kept.rows)
            kept.records.push_back(m_doc.RowIdentity(m_doc.MapRowView2Doc(row)));
        if (kept.current.valid() && kept.current.row > 0)
            kept.currentRecord = m_doc.RowIdentity(m_doc.MapRowView2Doc(kept.current.row));
        const GXGridAccess::Spot spot = view->GridSpot();
        kept.top = spot.top;
        kept.atTop = spot.atTop;
        kept.atEnd = spot.atEnd;
        // Only a window away from both ends follows its rows (a few dozen).
        if (!spot.atTop && !spot.atEnd)
            for (int row = spot.top; row <= spot.bottom; ++row)
                kept.shown.push_back(m_doc.RowIdentity(m_doc.MapRowView2Doc(row)));
        // A document that cannot tell its records apart has nothing to keep: its rows stay
        // where they are on the screen.
        const auto known = [](const std::vector<std::int64_t>& records) {
            return std::any_of(records.begin(), records.end(), [](std::int64_t r) { return r >= 0; });
        };
        const bool identified = m_doc.GetRowCount() > 0 && m_doc.RowIdentity(0) >= 0;
        if (kept.currentRecord >= 0 || known(kept.records) || known(kept.shown) || identified)
            m_grids.push_back(std::move(kept));
    }
}

// Turns a record identity back into a 1-based view row, or -1 when the identity is negative or the
// record is no longer a document row. For example, document row 4 at map position 2 gives view row
// 3.
int CTGXDoc::SelectionKeeper::ViewRowOfRecord(std::int64_t identity)
{
    const int docRow = identity < 0 ? -1 : m_doc.RowOfIdentity(identity);
    if (docRow < 0 || docRow >= m_doc.GetRowCount())
        return -1;
    const auto row = static_cast<std::uint32_t>(docRow);
    // An unmapped document shows its rows in their own order.
    if (row >= m_doc.m_rowMap.size())
        return docRow + 1;
    return static_cast<int>(m_doc.ViewRowOf(row)) + 1;
}

void CTGXDoc::SelectionKeeper::PutBackSelection(GridKept& kept)
{
    // Rows whose records are gone are dropped, and the rest are sorted and made unique. The
    // current cell keeps its column but moves with its record, or is cleared when that record is
    // gone; without a current record it is left unchanged.
    std::vector<int> rows;
    for (const std::int64_t record : kept.records)
        if (const int row = ViewRowOfRecord(record); row > 0)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    fw::GridCell current = kept.current;
    if (kept.currentRecord >= 0) {
        const int row = ViewRowOfRecord(kept.currentRecord);
        current = row > 0 ? fw::GridCell { row, kept.current.col } : fw::GridCell {};
    }
    // Where nothing moved, the grid is left as it is.
    if (rows == kept.rows && current == kept.current && kept.grid->GridSelectedRows() == rows
        && kept.grid->GridCurrentCell() == current)
        return;
    kept.grid->GridSelect(rows, current);
}

void CTGXDoc::SelectionKeeper::PutBackView(const GridKept& kept)
{
    // The view is restored in this order of precedence: the current cell in ShowsCurrent mode,
    // then the top, then the end, then the first shown record still present, and finally the old
    // top row number.
    if (m_mode == View::ShowsCurrent && kept.grid->GridCurrentCell().valid()) {
        kept.grid->GridShowCurrent();
        return;
    }
    if (kept.atTop) {
        kept.grid->GridShowTop(1);
        return;
    }
    if (kept.atEnd) {
        kept.grid->GridShowEnd();
        return;
    }
    // The first row read that is still there stays at the top (rows in view above it left).
    for (const std::int64_t record : kept.shown)
        if (const int row = ViewRowOfRecord(record); row > 0) {
            kept.grid->GridShowTop(row);
            return;
        }
    kept.grid->GridShowTop(kept.top);
}

CTGXDoc::SelectionKeeper::~SelectionKeeper()
{
    // Nested keepers return here; the outermost clears the flag before restoring. Views are
    // matched by pointer against those still open.
    if (!m_outer)
        return;
    m_doc.m_keepingSelection = false;
    const std::vector<const GXGridAccess*> live = m_doc.GridViews();
    for (GridKept& kept : m_grids) {
        // A view that closed while the rows changed is not touched.
        if (std::find(live.begin(), live.end(), kept.grid) == live.end())
            continue;
        PutBackSelection(kept);
        PutBackView(kept);
    }
}

// Same collection as the unsigned overload, into 16-bit rows.
int CTGXDoc::GetSelectedRows(std::vector<std::uint16_t>& rows) const { return CollectSelectedRows(rows); }

} // namespace kvcore
