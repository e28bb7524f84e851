// A number in a grid cell shows whole or as '#' marks, never as the digits that fit: at any
// column width and any horizontal scroll position, also where the cell runs past the edge of
// the view.
#include "fw/test/drawn_texts.h"
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/grid_cell_fit.h"
#include "fw/ui/gridview.h"

#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list of figures as a list window shows them: a name, then right-aligned numbers.
struct Figures : fw::GridSource {
    std::vector<std::string> values = { "250,000,000", "5.976,45", "15.066,25", "5976.", "-1,234,567.50" };
    int rowCount() const override { return 3; }
    int columnCount() const override { return static_cast<int>(values.size()) + 1; }
    bool cellStyle(int row, int col, fw::CellStyle& s) const override
    {
        if (row == 0) {
            s.value = "Col" + std::to_string(col);
            return true;
        }
        if (col == 1) {
            s.value = "Name " + std::to_string(row);
            return true;
        }
        if (col >= 2) {
            s.value = values[static_cast<size_t>(col - 2)];
            s.align = fw::Align::Right;
            s.fit = true;
        }
        return true;
    }
};

bool IsFigure(const QString& text)
{
    return !text.isEmpty() && text.front() != QLatin1Char('#') && (text.front().isDigit() || text.front() == QLatin1Char('-'));
}

TEST(GridCellFit, NumbersShowWholeOrAsMarksAtEveryWidthAndScrollPosition)
{
    fw::App app;
    Figures src;
    fw::GridView grid;
    grid.resize(260, 160);
    grid.setSource(&src);
    grid.onInitialUpdate();
    grid.show();
    fw::test::processEvents();
    QTableView* table = grid.scrollTable();
    int cut = 0;
    int whole = 0;
    for (const int width : { 120, 60, 45 }) {
        for (int col = 2; col <= src.columnCount(); ++col)
            grid.setColWidth(col, width);
        fw::test::processEvents();
        QScrollBar* bar = table->horizontalScrollBar();
        for (int at = bar->minimum(); at <= bar->maximum(); at += std::max(1, bar->singleStep())) {
            bar->setValue(at);
            fw::test::processEvents();
            const QRect port = table->viewport()->rect();
            for (const fw::test::DrawnText& t : fw::test::drawnTexts(table->viewport())) {
                if (t.text.startsWith(QLatin1Char('#')))
                    ++cut;
                if (!IsFigure(t.text))
                    continue;
                ++whole;
                // A figure drawn at all lies whole inside the viewport: no digit of it is cut off.
                EXPECT_GE(t.left, port.left() - 0.5) << t.text.toStdString() << " width " << width << " at " << at;
                EXPECT_LE(t.right, port.right() + 1.5) << t.text.toStdString() << " width " << width << " at " << at;
            }
        }
    }
    EXPECT_GT(cut, 0) << "some cell was cut at an edge and shown as marks";
    EXPECT_GT(whole, 0) << "some figure showed whole";
}

TEST(GridCellFit, TheSpanOfATextFollowsItsAlignment)
{
    const QRect cell(10, 0, 100, 20);
    const QRect port(0, 0, 105, 200);
    // Right-aligned 30 pixels end at 110, past the viewport's 105: cut.
    EXPECT_FALSE(fw::textShowsWhole(cell, 30, Qt::AlignRight, port));
    // Left-aligned they end at 40: whole.
    EXPECT_TRUE(fw::textShowsWhole(cell, 30, Qt::AlignLeft, port));
    // Wider than the cell itself: never whole.
    EXPECT_FALSE(fw::textShowsWhole(cell, 101, Qt::AlignLeft, QRect()));
    // A cell scrolled partly out on the left.
    EXPECT_FALSE(fw::textShowsWhole(QRect(-20, 0, 60, 20), 50, Qt::AlignRight, port));
    EXPECT_TRUE(fw::textShowsWhole(QRect(-20, 0, 60, 20), 30, Qt::AlignRight, port));
    EXPECT_EQ(fw::wholeOrMarks(QStringLiteral("5.976,45"), false), QStringLiteral("########"));
}

} // namespace
