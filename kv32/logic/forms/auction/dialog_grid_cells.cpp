/*
 * Holds the texts of a dialog grid: titles in row 0, data rows from 1 and columns from 1, with a
 * width and an alignment per column. Init sets the column count and defaults, setters ignore
 * positions outside the grid, and cellStyle gives the view each cell's text, alignment and fit.
 */
#include "kv32/logic/forms/auction/dialog_grid_cells.h"

#include <algorithm>

namespace {

const std::string kEmpty;

} // namespace

void KvGridCells::Init(int rows, int columns)
{
    // A negative column count gives an empty grid; every column starts untitled, with width -1
    // (none set) and right-aligned.
    m_nColumns = std::max(columns, 0);
    const auto n = static_cast<size_t>(m_nColumns);
    m_titles.assign(n, std::string());
    m_widths.assign(n, -1);
    m_aligns.assign(n, fw::Align::Right);
    m_cells.clear();
    SetRowCount(rows);
}

void KvGridCells::SetRowCount(int rows)
{
    // Resizing keeps the texts of the rows that remain; added rows get one empty cell per column.
    m_cells.resize(static_cast<size_t>(std::max(rows, 0)), std::vector<std::string>(static_cast<size_t>(m_nColumns)));
}

void KvGridCells::SetTitle(int column, std::string title)
{
    if (InColumns(column))
        m_titles[static_cast<size_t>(column - 1)] = std::move(title);
}

void KvGridCells::SetText(int row, int column, std::string text)
{
    if (row >= 1 && row <= RowCount() && InColumns(column))
        m_cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = std::move(text);
}

void KvGridCells::SetWidth(int column, int pixels)
{
    if (InColumns(column))
        m_widths[static_cast<size_t>(column - 1)] = pixels;
}

void KvGridCells::SetAlign(int column, fw::Align align)
{
    if (InColumns(column))
        m_aligns[static_cast<size_t>(column - 1)] = align;
}

const std::string& KvGridCells::Text(int row, int column) const
{
    // Out-of-range cells return a reference to a static empty string, which lives as long as the
    // program.
    if (!InColumns(column))
        return kEmpty;
    if (row == 0)
        return m_titles[static_cast<size_t>(column - 1)];
    if (row < 1 || row > RowCount())
        return kEmpty;
    return m_cells[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
}

int KvGridCells::Width(int column) const
{
    return InColumns(column) ? m_widths[static_cast<size_t>(column - 1)] : -1;
}

void KvGridCells::ClearTexts()
{
    for (auto& row : m_cells)
        std::fill(row.begin(), row.end(), std::string());
}

bool KvGridCells::cellStyle(int row, int col, fw::CellStyle& style) const
{
    // Row 0 is accepted here: titles are centred and never fitted, while data cells take their
    // column's alignment.
    if (!InColumns(col) || row < 0 || row > RowCount())
        return false;
    style.value = Text(row, col);
    style.align = row == 0 ? fw::Align::Center : m_aligns[static_cast<size_t>(col - 1)];
    // A figure cut short would read as another figure.
    style.fit = row != 0;
    return true;
}
