// Grid view keyboard and selection: the current cell, selected ranges, hit tests, keys.
#include "fw/ui/gridview.h"

#include "fw/ui/gridview_tables.h"
#include "fw/ui/text.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace fw {

// The selection model's zero-based current index becomes a one-based cell; with no current index,
// the default GridCell is returned.
GridCell GridView::currentCell() const
{
    QModelIndex i = main_->selectionModel()->currentIndex();
    if (!i.isValid())
        return {};
    return { i.row() + 1, i.column() + 1 };
}

void GridView::setCurrentCell(int row, int col, bool show)
{
    QItemSelectionModel* sel = main_->selectionModel();
    // Row 0 (the header) or any row or column past the counts clears the current cell; NoUpdate
    // leaves the selected ranges as they are.
    if (row < 1 || row > model_.rowCount() || col < 1 || col > model_.columnCount()) {
        sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    QModelIndex i = model_.index(row - 1, col - 1);
    if (show) {
        sel->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        // tableFor picks the half that shows col, so a frozen column scrolls within the frozen
        // half.
        tableFor(col)->scrollTo(i);
        return;
    }
    // Both halves scroll a new current cell into view on their own (and a hidden one on its
    // show): not this one.
    const bool frozenScrolls = frozen_->hasAutoScroll();
    const bool mainScrolls = main_->hasAutoScroll();
    frozen_->setAutoScroll(false);
    main_->setAutoScroll(false);
    sel->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    // The earlier flags are restored rather than set to true, so a half that had auto-scroll off
    // stays off.
    frozen_->setAutoScroll(frozenScrolls);
    main_->setAutoScroll(mainScrolls);
}

void GridView::clearSelection()
{
    main_->selectionModel()->clearSelection();
}

void GridView::selectRange(const GridRange& r, bool add)
{
    // Each edge is clamped into 1..count before the shift to zero-based: with 10 rows, top 0 and
    // bottom 50 select rows 1 to 10. An empty model selects nothing. When add is set the range
    // joins the selection; otherwise it replaces it.
    int rows = model_.rowCount(), cols = model_.columnCount();
    if (rows == 0 || cols == 0)
        return;
    QModelIndex tl = model_.index(std::clamp(r.top, 1, rows) - 1, std::clamp(r.left, 1, cols) - 1);
    QModelIndex br = model_.index(std::clamp(r.bottom, 1, rows) - 1, std::clamp(r.right, 1, cols) - 1);
    main_->selectionModel()->select(QItemSelection(tl, br),
                                    add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
}

std::vector<GridRange> GridView::selectionRanges() const
{
    std::vector<GridRange> out;
    // Ranges come back one-based and inclusive, in the selection model's order; they may overlap.
    for (const QItemSelectionRange& r : main_->selectionModel()->selection())
        out.push_back({ r.top() + 1, r.left() + 1, r.bottom() + 1, r.right() + 1 });
    return out;
}

std::vector<int> GridView::selectedRows() const
{
    std::vector<int> rows;
    for (const auto& r : selectionRanges())
        for (int row = r.top; row <= r.bottom; ++row)
            rows.push_back(row);
    // Sorting then unique removes rows that overlapping ranges share: ranges 2–4 and 3–5 give 2,
    // 3, 4, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

GridCell GridView::hitTest(QPoint pos) const
{
    // pos is in this widget's coordinates. The frozen half is tried first, and the first visible
    // half containing pos decides alone.
    for (QTableView* t : { frozen_, main_ }) {
        if (!t->isVisible() || !t->geometry().contains(pos))
            continue;
        QHeaderView* hh = t->horizontalHeader();
        QHeaderView* vh = t->verticalHeader();
        QPoint hp = hh->mapFrom(this, pos);
        QPoint vp = vh->mapFrom(this, pos);
        // Above the row header and left of the titles: the corner.
        if (hh->isVisible() && vh->isVisible() && hp.x() < 0 && vp.y() < 0)
            return { 0, 0 };
        if (hh->isVisible() && hh->rect().contains(hp)) {
            int c = hh->logicalIndexAt(hp.x());
            // A point past the last section gives column -1.
            return { 0, c >= 0 ? c + 1 : -1 };
        }
        if (vh->isVisible() && vh->rect().contains(vp)) {
            int r = vh->logicalIndexAt(vp.y());
            // Row header sections past the model's rows count as -1, not as rows.
            return { r >= 0 && r < model_.rowCount() ? r + 1 : -1, 0 };
        }
        QPoint p = t->viewport()->mapFrom(this, pos);
        if (t->viewport()->rect().contains(p)) {
            QModelIndex i = t->indexAt(p);
            if (i.isValid())
                return { i.row() + 1, i.column() + 1 };
        }
        // Inside a half but over neither a header nor a cell (for example below the last row): no
        // cell, and the other half is not tried.
        return {};
    }
    return {};
}

QRect GridView::cellRect(int row, int col) const
{
    // col must be a valid one-based column, since there is no range check. Row 0 gives that
    // column's header section. Both results are mapped into this widget's coordinates.
    QTableView* t = tableFor(col);
    if (row == 0) {
        QHeaderView* hh = t->horizontalHeader();
        QRect r(hh->sectionViewportPosition(col - 1), 0, hh->sectionSize(col - 1), hh->height());
        return QRect(hh->mapTo(this, r.topLeft()), r.size());
    }
    QRect r = t->visualRect(model_.index(row - 1, col - 1));
    return QRect(t->viewport()->mapTo(this, r.topLeft()), r.size());
}

std::pair<int, int> GridView::visibleRows() const
{
    int rows = model_.rowCount();
    // {0, -1} is an empty span, so a loop from first to last does nothing.
    if (rows == 0)
        return { 0, -1 };
    int first = main_->rowAt(0);
    if (first < 0)
        return { 0, -1 };
    int last = main_->rowAt(main_->viewport()->height() - 1);
    // When the viewport reaches below the last row, or onto header rows beyond the model, the span
    // ends at the last row; partly shown rows count.
    if (last < 0 || last >= rows)
        last = rows - 1;
    return { first + 1, last + 1 };
}

GridView::Scroll GridView::scrollSpot() const
{
    const QScrollBar* bar = main_->verticalScrollBar();
    Scroll spot;
    // Rows scroll whole: the bar counts rows.
    spot.top = bar->value() + 1;
    spot.atTop = bar->value() <= bar->minimum();
    // atEnd requires not atTop, so a list that fits, where minimum equals maximum, reports only
    // atTop.
    spot.atEnd = !spot.atTop && bar->value() >= bar->maximum();
    return spot;
}

void GridView::showTopRow(int row)
{
    QScrollBar* bar = main_->verticalScrollBar();
    // At the top already: no layout moves it from there.
    if (row <= 1 && bar->value() <= bar->minimum())
        return;
    // The scroll range follows a new row count only once the halves are laid out.
    for (QTableView* t : { frozen_, main_ })
        static_cast<GridTable*>(t)->layOutNow();
    // Example: row 50 with a range of 0..30 sets the value to 30, the furthest the list can
    // scroll.
    bar->setValue(std::clamp(row - 1, bar->minimum(), bar->maximum()));
}

void GridView::showEnd()
{
    // Without this layout, scrollToBottom would use a scroll range that does not yet include newly
    // added rows.
    for (QTableView* t : { frozen_, main_ })
        static_cast<GridTable*>(t)->layOutNow();
    main_->scrollToBottom();
}

bool GridView::findFirstCharMatch(QChar ch, int col, int fromRow, int toRow)
{
    QChar want = ch.toUpper();
    // The row span is clamped to 1..rowCount, and only the column col is compared,
    // case-insensitively.
    for (int r = std::max(fromRow, 1); r <= std::min(toRow, model_.rowCount()); ++r) {
        const std::string& v = model_.style(r, col).value;
        if (v.empty())
            continue;
        // Only the first byte of the stored value is converted.
        QString first = toQt(std::string_view(v).substr(0, 1));
        if (!first.isEmpty() && first.at(0).toUpper() == want) {
            setCurrentCell(r, col);
            return true;
        }
    }
    return false;
}

bool GridView::handleKey(QKeyEvent* key)
{
    // Copy works even without a current cell; every other key needs a current cell on a data row.
    if (key->matches(QKeySequence::Copy))
        return copySelection();
    GridCell cur = currentCell();
    if (!cur.valid() || cur.row < 1)
        return false;
    int last = model_.rowCount();
    if (key->key() == Qt::Key_Home) {
        setCurrentCell(1, cur.col);
        return true;
    }
    if (key->key() == Qt::Key_End) {
        setCurrentCell(last, cur.col);
        return true;
    }
    QString t = key->text();
    // Keys with no single-character text, such as arrows and Page Down, return false and keep Qt's
    // navigation.
    if (t.size() != 1 || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    QChar ch = t.at(0);
    // Printable characters that the program's code page holds search (accented letters such as
    // Ö or Ő too); others keep their usual meaning.
    if (ch.unicode() < 0x21 || !ch.isPrint() || fromQt(QString(ch)) == "?")
        return false;
    // Example: with the current row 5 of 10, rows 6–10 are searched and then 1–5, so the current
    // row matches last. A printable key is consumed even when nothing matches.
    if (!findFirstCharMatch(ch, cur.col, cur.row + 1, last))
        findFirstCharMatch(ch, cur.col, 1, cur.row);
    return true;
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    // The return value of handleKey decides whether Qt also sees the key press.
    if (event->type() == QEvent::KeyPress && (watched == frozen_ || watched == main_))
        return handleKey(static_cast<QKeyEvent*>(event));
    // Drag and drop events reach handleDragDrop only while dragOut_ or dropIn_ is set, and only
    // from the viewports of the two halves.
    if (dragOut_ || dropIn_)
        if (watched == frozen_->viewport() || watched == main_->viewport())
            return handleDragDrop(static_cast<QWidget*>(watched), event);
    return View::eventFilter(watched, event);
}

void GridView::contextMenuEvent(QContextMenuEvent* event)
{
    GridCell c = hitTest(event->pos());
    QPoint global = event->globalPos();
    // A menu opened by keyboard or over a blank area is placed at the current cell's top-left;
    // with no current cell as well, the event's own position and the invalid cell are passed on.
    if (!c.valid()) {
        c = currentCell();
        if (c.valid())
            global = mapToGlobal(cellRect(c.row, c.col).topLeft());
    }
    onContextMenu(c.row, c.col, global);
}

} // namespace fw
