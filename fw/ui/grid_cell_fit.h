#pragma once
// Whether a number shows whole in its cell: a cell text cut at the column's edge, or at the
// edge of the view where the cell is scrolled partly out of sight, would read as another number
// (250000000 as 25000000). Such a text is drawn as '#' marks instead.
#include "fw/ui/fw_ui_api.h"

#include <QRect>
#include <QString>

class QStyleOptionViewItem;

namespace fw {

// The part of the view a cell may be seen in: the viewport of the view that paints it, in the
// viewport's co-ordinates (those of the cell's rectangle); an empty rectangle when unknown.
FW_UI_API QRect visibleCellArea(const QStyleOptionViewItem& option);

// Whether a text `advance` pixels wide, aligned in textRect as the grid draws it, lies wholly
// inside textRect and, horizontally, inside the visible area (an empty one counts as all).
FW_UI_API bool textShowsWhole(const QRect& textRect, int advance, Qt::Alignment align, const QRect& visible);

// The text a fit cell shows: the value itself when it shows whole, else as many '#' as it has
// characters.
FW_UI_API QString wholeOrMarks(const QString& text, bool showsWhole);

} // namespace fw
