// Rows appended to a list scrolled to its end, as the user sees them: what the window shows
// (the backing store the desktop draws) is what a fresh paint of the grid shows, with no rows
// drawn over one another, in a short list and in a long one, with and without frozen columns.
#include "fw/core/document.h"
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/gridsource.h"
#include "fw/ui/gridview.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

#include <string>

namespace {

struct NumberedRows : fw::GridSource {
    int rows = 0;
    int rowCount() const override { return rows; }
    int columnCount() const override { return 6; }
    bool cellStyle(int row, int col, fw::CellStyle& s) const override
    {
        s.value = row == 0 ? "Col" + std::to_string(col) : std::to_string(row * 10 + col);
        return true;
    }
};

// The pixels that differ between what the window shows and a fresh paint of it.
int StalePixels(QWidget& window)
{
    const QImage shown
        = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != fresh.size())
        return shown.width() * shown.height();
    int stale = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            stale += shown.pixel(x, y) != fresh.pixel(x, y);
    return stale;
}

TEST(GridAppend, RowsAddedAtTheEndOfTheListNeverOverlap)
{
    fw::App app;
    for (const int rows : { 30, 100000 })
        for (const int frozen : { 0, 2 }) {
            SCOPED_TRACE(testing::Message() << rows << " rows, " << frozen << " frozen");
            NumberedRows src;
            src.rows = rows;
            fw::GridView grid;
            grid.resize(700, 400);
            grid.setSource(&src);
            grid.setFrozenCols(frozen);
            grid.onInitialUpdate();
            grid.show();
            fw::test::processEvents();
            grid.scrollTable()->scrollToBottom();
            fw::test::processEvents();
            // One order after another, each announced by the hint that names its row.
            for (int added = 0; added < 3; ++added) {
                const int before = src.rows;
                src.rows += 1;
                fw::RowHint hint(src.rows);
                hint.AddRow(src.rows - 1);
                grid.onUpdate(nullptr, (intptr_t(before) << 16) | 1, &hint);
                fw::test::processEvents();
                EXPECT_EQ(grid.visibleRows().second, src.rows) << "the new row is in view";
                EXPECT_EQ(StalePixels(grid), 0) << "after row " << src.rows;
            }
        }
}

} // namespace
