/*
 * Tells whether a cell's text shows whole, inside its text rectangle and horizontally inside the
 * view's viewport; otherwise the text becomes '#' marks, one per character. The grid delegate
 * measures the text, passes visibleCellArea's rectangle to textShowsWhole, then draws the marks.
 */
#include "fw/ui/grid_cell_fit.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QStyleOptionViewItem>

namespace fw {

QRect visibleCellArea(const QStyleOptionViewItem& option)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return view != nullptr && view->viewport() != nullptr ? view->viewport()->rect() : QRect();
}

bool textShowsWhole(const QRect& textRect, int advance, Qt::Alignment align, const QRect& visible)
{
    // A negative width counts as zero, so every text of positive advance fails then.
    if (advance > std::max(textRect.width(), 0))
        return false;
    // The text's span as the grid draws it in the cell.
    int left = textRect.left();
    // For example, right-aligned in a rectangle at left 10 and width 100, a 60-pixel text spans 50
    // to 110.
    if (align & Qt::AlignRight)
        left = textRect.left() + textRect.width() - advance;
    else if (align & Qt::AlignHCenter)
        left = textRect.left() + (textRect.width() - advance) / 2;
    const int right = left + advance; // one past the last pixel
    // With no known viewport, only the cell check applies.
    if (!visible.isValid())
        return true;
    return left >= visible.left() && right <= visible.left() + visible.width();
}

QString wholeOrMarks(const QString& text, bool showsWhole)
{
    return showsWhole ? text : QString(text.size(), QLatin1Char('#'));
}

} // namespace fw
