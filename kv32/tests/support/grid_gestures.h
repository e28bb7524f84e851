// A list window's grid worked as a person works it: a click on a cell (Ctrl held to add its row to
// the selection, or to take it out), and a right-click on a cell or a column's title, which opens
// the program's popup for it.
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTableView>
#include <cstdint>

#include "fw/core/menu.h"
#include "fw/ui/gridview.h"

namespace kv32test {

// A left click on the cell (grid co-ordinates); false, and nothing clicked, when the cell is not
// on the screen.
inline bool ClickCell(fw::GridView& grid, int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTableView* table = col <= grid.frozenCols() ? grid.frozenTable() : grid.scrollTable();
    QWidget* viewport = table->viewport();
    const QRect cell = grid.cellRect(row, col);
    const QPoint at = viewport->mapFrom(&grid, cell.center());
    if (cell.isEmpty() || !viewport->rect().contains(at))
        return false;
    // A press and a release where the pointer is, as the window system hands them on.
    const QPointF local(at);
    const QPointF global(viewport->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(viewport, &release);
    return true;
}

// A right-click on the cell (row 0: the column's title) without moving the selection, as on a
// selected row: the popup that the program shows for it comes up.
inline void RightClickCell(fw::GridView& grid, int row, int col)
{
    const QPoint at = grid.cellRect(row, col).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid.mapToGlobal(at));
    QApplication::sendEvent(&grid, &click);
}

// Whether the popup, or a submenu of it, offers the command.
inline bool Offers(const fw::Menu& menu, std::uint32_t id)
{
    for (const fw::Menu& item : menu.items())
        if (item.isPopup() ? Offers(item, id) : item.id() == id)
            return true;
    return false;
}

} // namespace kv32test
