#pragma once
// What a grid document asks of the grid views that show it (current cell, selection, live column
// widths). The windowed grid view implements it; the document stays free of widgets.
#include "fw/core/gridsource.h"

#include <vector>

namespace kvcore {

class GXGridAccess {
public:
    virtual ~GXGridAccess() = default;
    // The current cell in grid co-ordinates (row 0 titles, column 0 row headers); invalid when none.
    virtual fw::GridCell GridCurrentCell() const = 0;
    // The selected grid rows, in the order the user selected them.
    virtual std::vector<int> GridSelectedRows() const = 0;
    // The width the grid shows at display position pos (0-based), unzoomed.
    virtual int GetColWidth(unsigned pos) const = 0;
    virtual bool IsGridVisible() const = 0;
    // Selects exactly these grid rows (whole rows, ascending) and makes the cell current (an
    // invalid cell: none) without scrolling; a grid that cannot select keeps what it has.
    virtual void GridSelect(const std::vector<int>& /*rows*/, fw::GridCell /*current*/) { }

    // Where the rows stand in the grid's window: the grid rows at its top and bottom, and whether
    // it is scrolled to the top or, away from the top, to the end. A grid without a window
    // stands at its top.
    struct Spot {
        int top = 1;
        int bottom = 0;
        bool atTop = true;
        bool atEnd = false;
    };
    virtual Spot GridSpot() const { return {}; }
    // Scrolls the grid row to the window's top, the last row into view, or the current cell
    // into view.
    virtual void GridShowTop(int /*row*/) { }
    virtual void GridShowEnd() { }
    virtual void GridShowCurrent() { }
};

} // namespace kvcore
