/*
 * Drives fw::GridView through its public calls and through Qt events, then checks the result on
 * the two tables it exposes (frozenTable and scrollTable), on their headers, on model signals and
 * on grabbed pixels. A Source feeds the rows, and the fixture builds a shown grid with two frozen
 * columns at 150% zoom. The grid's own row and column numbers count from 1, with row 0 the title
 * row and column 0 the row header. Qt model indices count data rows and columns from 0, which is
 * why many checks subtract one. Each grid needs setSource and onInitialUpdate before use, and
 * processEvents after a change so that layout and painting have run.
 */
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/dragdrop.h"
#include "fw/ui/childframe.h"
#include "fw/ui/gridview.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/text.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QMimeData>
#include <QDropEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QClipboard>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Rows of n columns; column 1 holds names that start with a letter cycling through a few.
struct Source : fw::GridSource {
    // The default of 100000 rows exercises a long list; tests that need a short one lower it
    // before the update they measure.
    int rows = 100000;
    int cols = 6;
    // Maps each 1-based grid column to the id of the data it shows. moveColumns rewrites this
    // list, so a column move changes what cellStyle returns afterwards.
    std::vector<int> order = { 1, 2, 3, 4, 5, 6 };
    // Counts every cellStyle call; mutable because cellStyle is const.
    mutable int asked = 0;
    mutable std::vector<int> numbersAsked; // rows whose row-header cell was asked for
    int rowCount() const override { return rows; }
    int columnCount() const override { return cols; }
    // Column 0 answers first, with the row number, and records the row. Row 0 then gets a title
    // naming the column's id, and every other cell gets data keyed by that id.
    bool cellStyle(int row, int col, fw::CellStyle& s) const override
    {
        ++asked;
        if (col == 0) {
            numbersAsked.push_back(row);
            s.value = std::to_string(row);
            return true;
        }
        // Column 0 returned above, so col is at least 1 here and col - 1 indexes order.
        int id = order[static_cast<size_t>(col - 1)];
        if (row == 0) {
            s.value = "Col" + std::to_string(id);
            return true;
        }
        // Names repeat with row % 5: row 1 reads "Bravo", row 2 is empty, row 3 "Alpha", row 4
        // "charlie", row 5 "alpha". The type-ahead test relies on this cycle.
        static const char* names[] = { "alpha", "Bravo", "", "Alpha", "charlie" };
        // Other columns show row * 10 + id; for example, row 7 in the column whose id is 3 shows
        // "73".
        s.value = id == 1 ? names[row % 5] : std::to_string(row * 10 + id);
        s.align = id == 1 ? fw::Align::Left : fw::Align::Right;
        return true;
    }
    // from and to are an inclusive 1-based range, and dest is a 1-based position in the list after
    // the range is taken out. For from = 3, to = 3, dest = 6 on {1..6}: moved = {3}, order becomes
    // {1,2,4,5,6}, and inserting at index 5 gives {1,2,4,5,6,3}, as the column-move test expects.
    bool moveColumns(int from, int to, int dest) override
    {
        // The moved ids are copied before the erase, because the erase shifts the range they come
        // from.
        std::vector<int> moved(order.begin() + from - 1, order.begin() + to);
        order.erase(order.begin() + from - 1, order.begin() + to);
        order.insert(order.begin() + dest - 1, moved.begin(), moved.end());
        return true;
    }
};

// Records every change notification of a model.
struct ChangeSpy {
    // One pair of top-left and bottom-right indices per dataChanged emission, in arrival order.
    std::vector<std::pair<QModelIndex, QModelIndex>> calls;
    // Kept so that the destructor can disconnect. The lambda captures this, so it must not run
    // once the spy is gone.
    QMetaObject::Connection c;
    explicit ChangeSpy(QAbstractItemModel* m)
    {
        c = QObject::connect(m, &QAbstractItemModel::dataChanged,
                             [this](const QModelIndex& a, const QModelIndex& b) { calls.emplace_back(a, b); });
    }
    ~ChangeSpy() { QObject::disconnect(c); }
    int count() const { return static_cast<int>(calls.size()); }
};

// App is declared first, so it is built before the grid and destroyed after it. The grid is also
// destroyed before the source it points at.
struct GridViewTest : ::testing::Test {
    fw::App app;
    Source src;
    fw::GridView grid;
    // The source must be set before frozen columns and zoom. onInitialUpdate comes before show,
    // and the processEvents call lets the first layout and paint finish before any test body runs.
    void SetUp() override
    {
        grid.resize(700, 400);
        grid.setSource(&src);
        grid.setFrozenCols(2);
        // At zoom 150, a column the grid records as 100 wide occupies a 150-pixel header section,
        // as the first test checks.
        grid.setZoom(150);
        grid.onInitialUpdate();
        grid.show();
        fw::test::processEvents();
    }
};

TEST_F(GridViewTest, ShowsLargeSourceWithFrozenColumnsAtZoom)
{
    EXPECT_EQ(grid.rowCount(), 100000);
    EXPECT_EQ(grid.frozenCols(), 2);
    EXPECT_EQ(grid.zoom(), 150);
    // Model column i is grid column i + 1: the frozen table shows grid columns 1 and 2 (model 0
    // and 1) and hides the rest, while the scrolling table hides the frozen ones.
    EXPECT_FALSE(grid.frozenTable()->isColumnHidden(1));
    EXPECT_TRUE(grid.frozenTable()->isColumnHidden(2));
    EXPECT_TRUE(grid.scrollTable()->isColumnHidden(0));
    // Widths stay unzoomed in the grid's bookkeeping and scale on screen.
    grid.setColWidth(3, 100);
    EXPECT_EQ(grid.colWidth(3), 100);
    EXPECT_EQ(grid.scrollTable()->horizontalHeader()->sectionSize(2), 150);
    // visibleRows returns the first and last visible data rows, 1-based. At the top the first is
    // row 1, and the window height bounds the last.
    auto [first, last] = grid.visibleRows();
    EXPECT_EQ(first, 1);
    EXPECT_GT(last, 5);
    EXPECT_LT(last, 100);
    // The content height is the header, one extra pixel, and every row at the current row height;
    // the unzoomed and zoomed values must both come from the same rowHeight.
    EXPECT_EQ(grid.contentSize().height(),
              grid.scrollTable()->horizontalHeader()->height() + 1 + 100000 * grid.rowHeight());
    // Doubling the base font must grow the row height, so rowHeight follows the font rather than
    // staying fixed.
    int before = grid.rowHeight();
    QFont big = grid.baseFont();
    big.setPointSize(big.pointSize() * 2);
    grid.setBaseFont(big);
    EXPECT_GT(grid.rowHeight(), before);
}

TEST_F(GridViewTest, HintRepaintsOnlyTheVisibleMarkedRows)
{
    auto [first, last] = grid.visibleRows();
    // The hint is sized to the row count, and AddRow takes 0-based rows, hence r - 1 below.
    fw::RowHint hint(src.rows);
    // Three visible rows and two far below the window.
    for (int r : { first, first + 2, last, 5000, 99999 })
        hint.AddRow(r - 1);
    // The spy attaches before onUpdate, so only the notifications from this hint are recorded.
    ChangeSpy spy(&grid.model());
    grid.onUpdate(nullptr, 0, &hint);
    // Only the three marked rows on screen produce dataChanged; rows 5000 and 99999 lie outside
    // the window and produce none.
    ASSERT_EQ(spy.count(), 3);
    std::vector<int> changed;
    for (const auto& [tl, br] : spy.calls) {
        EXPECT_EQ(tl.row(), br.row()) << "one notification per row";
        EXPECT_EQ(tl.column(), 0);
        EXPECT_EQ(br.column(), grid.colCount() - 1);
        changed.push_back(tl.row());
    }
    std::sort(changed.begin(), changed.end());
    // Model rows are 0-based, so the marked rows first, first + 2 and last arrive as first - 1,
    // first + 1 and last - 1.
    EXPECT_EQ(changed, (std::vector<int> { first - 1, first + 1, last - 1 })) << "exactly the marked rows";
}

// The numbers of two changed rows far apart repaint on their own, not every number between them.
TEST_F(GridViewTest, HintRepaintsTheNumbersOfItsRowsOnly)
{
    auto [first, last] = grid.visibleRows();
    ASSERT_GT(last - first, 4);
    // Pending paints are flushed first, so that clearing numbersAsked below leaves only the
    // requests caused by each hint.
    fw::test::processEvents();
    for (const std::vector<int>& marked :
        { std::vector<int> { first, last }, std::vector<int> { first + 2 } }) {
        src.numbersAsked.clear();
        fw::RowHint hint(src.rows);
        for (int r : marked)
            hint.AddRow(r - 1);
        grid.onUpdate(nullptr, 0, &hint);
        fw::test::processEvents();
        // A row's number may be asked for more than once during one paint, so the list is sorted
        // and deduplicated before it is compared with the marked 1-based rows.
        std::vector<int> painted = src.numbersAsked;
        std::sort(painted.begin(), painted.end());
        painted.erase(std::unique(painted.begin(), painted.end()), painted.end());
        EXPECT_EQ(painted, marked);
    }
}

// Collects what a widget paints.
struct PaintSpy : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// A hint that flags every row that moved describes a change of the row count: the grid repaints
// the rows it names and the lines of rows that came or went, never the whole window.
TEST_F(GridViewTest, ACountChangeTheHintDescribesRepaintsOnlyItsRows)
{
    // A scroll bar that comes or goes would resize the viewport.
    grid.scrollTable()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets the resize caused by the fixed scroll bar settle before any paint is recorded.
    fw::test::processEvents();
    QWidget* port = grid.scrollTable()->viewport();
    PaintSpy spy;
    port->installEventFilter(&spy);
    // The scroll bars stay as they were drawn while the slider does not move.
    PaintSpy bars;
    for (QScrollBar* bar : grid.findChildren<QScrollBar*>())
        bar->installEventFilter(&bars);
    // One line of the viewport; the step bounds below are counted in these lines.
    const int h = grid.rowHeight();
    auto [first, last] = grid.visibleRows();
    ASSERT_GT(last, 12);
    struct Step {
        int rows; // the source's row count after the change (0: a full redraw at 40 rows first)
        std::vector<int> marked; // view rows (0-based)
        int top, lines; // the lines of the viewport that may repaint, from the first that must
    } steps[] = {
        { 100005, { 2 }, 2, 1 }, // rows appended far below
        { 100001, { 0, 1 }, 0, 2 }, // rows removed far below
        { 11, {}, 11, (port->height() + h - 1) / h - 11 }, // the end comes into view
        { 13, { 11, 12 }, 11, (port->height() + h - 1) / h - 11 }, // rows appended in view (blank lines below may repaint)
    };
    for (const Step& step : steps) {
        // The step measured afterwards goes from 40 rows to 11 or 13. Both counts have two digits,
        // so the row header keeps its width, and only the rows the step names should repaint.
        if (step.rows < 100) {
            // The row numbers lose digits: the row header narrows and everything moves.
            src.rows = 40;
            grid.onUpdate(nullptr, 0, nullptr);
        }
        // Flushes the paints of the previous step or the full redraw before the spies are cleared.
        fw::test::processEvents();
        spy.painted = QRegion();
        bars.painted = QRegion();
        src.rows = step.rows;
        fw::RowHint hint(src.rows);
        hint.SetCoversMoves(true);
        for (int r : step.marked)
            hint.AddRow(r);
        // This onUpdate, with the hint just built, is the only change whose paints are measured.
        grid.onUpdate(nullptr, 0, &hint);
        fw::test::processEvents();
        EXPECT_EQ(grid.rowCount(), step.rows);
        const QRect painted = spy.painted.boundingRect();
        // An exact top proves that no line above the first one the step names was repainted.
        EXPECT_EQ(painted.top(), step.top * h) << step.rows << " rows";
        EXPECT_LE(painted.bottom(), std::min((step.top + step.lines) * h, port->height() - 1)) << step.rows << " rows";
        // Repaints cover whole lines of the viewport, from its left edge to its right.
        EXPECT_EQ(painted.width(), port->width());
        // Only the long-list steps keep the slider where it was, so only there must the scroll
        // bars stay unpainted.
        if (step.rows > 100) {
            EXPECT_TRUE(bars.painted.isEmpty()) << step.rows << " rows";
        }
    }
    port->removeEventFilter(&spy);
}

// The horizontal scroll bar under the scrolling columns and the table's own move together.
TEST_F(GridViewTest, TheHorizontalBarFollowsTheTable)
{
    // The narrow window makes the scrolling columns overflow, so the table's own bar gets a
    // nonzero maximum.
    grid.resize(300, 300);
    fw::test::processEvents();
    QScrollBar* inner = grid.scrollTable()->horizontalScrollBar();
    QScrollBar* shown = nullptr;
    // The bar that is shown is the visible horizontal one among the grid's children that is not
    // the table's own.
    for (QScrollBar* bar : grid.findChildren<QScrollBar*>())
        if (bar != inner && bar->orientation() == Qt::Horizontal && bar->isVisible())
            shown = bar;
    ASSERT_NE(shown, nullptr);
    ASSERT_GT(inner->maximum(), 0);
    EXPECT_EQ(shown->maximum(), inner->maximum());
    EXPECT_EQ(shown->pageStep(), inner->pageStep());
    // No processEvents runs between a set and its check, so each bar follows the other at once, in
    // either direction.
    shown->setValue(shown->maximum());
    EXPECT_EQ(inner->value(), inner->maximum());
    inner->setValue(0);
    EXPECT_EQ(shown->value(), 0);
    // Back at 0, the left edge shows model column 2, which is grid column 3, the first after the
    // two frozen ones.
    EXPECT_EQ(grid.scrollTable()->columnAt(0), 2) << "the first scrolling column at the left";
}

// A reset would lose the current cell, the selection and the scroll position on every tick.
TEST_F(GridViewTest, NoUpdateResetsTheModelOrItsLayout)
{
    int resets = 0;
    int relayouts = 0;
    QAbstractItemModel* m = &grid.model();
    auto c1 = QObject::connect(m, &QAbstractItemModel::modelAboutToBeReset, [&] { ++resets; });
    auto c2 = QObject::connect(m, &QAbstractItemModel::layoutAboutToBeChanged, [&] { ++relayouts; });
    fw::RowHint hint(src.rows);
    hint.AddRow(3);
    grid.onUpdate(nullptr, 0, &hint);
    grid.onUpdate(nullptr, 0, nullptr);
    src.rows += 5;
    // An append update, with the old count of 100000 packed above the low 16 bits; src now holds
    // 100005 rows.
    grid.onUpdate(nullptr, (intptr_t(100000) << 16) | 1, nullptr);
    // Rows removed behind the grid's back: a plain update must bring the count down to 99955.
    src.rows -= 50;
    grid.onUpdate(nullptr, 0, nullptr);
    fw::test::processEvents();
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    EXPECT_EQ(grid.rowCount(), 99955);
    // None of the four update forms, a hint, a plain one, an append or a shrink, may reset the
    // model or change its layout.
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(relayouts, 0);
}

// The row headers of a long list count rows beyond its last, so that rows coming and going
// change their count only now and then; those rows stay out of reach however the count changed.
TEST_F(GridViewTest, ALongListEndsAtItsLastRowWhateverItsHeadersHold)
{
    struct Step {
        const char* what;
        int rows;
        int how; // 0 appended, 1 a hint that covers the moves, 2 a full redraw
    } steps[] = {
        { "appended", 100300, 0 },
        { "removed under a hint", 99100, 1 },
        { "removed by a full redraw", 98000, 2 },
        { "many removed", 60000, 1 },
        { "a short list", 30, 2 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = src.rows;
        src.rows = step.rows;
        fw::RowHint hint(src.rows);
        hint.SetCoversMoves(true);
        if (step.how == 0)
            grid.onUpdate(nullptr, (intptr_t(before) << 16) | 1, &hint);
        else
            grid.onUpdate(nullptr, 0, step.how == 1 ? &hint : nullptr);
        fw::test::processEvents();
        ASSERT_EQ(grid.rowCount(), step.rows);
        // The row header may hold more sections than rows, never fewer.
        EXPECT_GE(grid.frozenTable()->verticalHeader()->count(), step.rows);
        grid.scrollTable()->scrollToBottom();
        fw::test::processEvents();
        // Even with extra header sections, scrolling to the bottom must end exactly at the last
        // real row.
        EXPECT_EQ(grid.visibleRows().second, step.rows) << "the last row ends the scroll range";
        // The frozen and scrolling halves must show the same top row after each change.
        EXPECT_EQ(grid.frozenTable()->rowAt(0), grid.scrollTable()->rowAt(0));
        const QRect last = grid.cellRect(step.rows, 1);
        const QPoint below(2, last.bottom() + 2);
        // The check below runs only when that point lies within the row header's geometry.
        if (grid.frozenTable()->verticalHeader()->geometry().contains(grid.frozenTable()->mapFrom(&grid, below))) {
            EXPECT_EQ(grid.hitTest(below).row, -1) << "no row below the last";
        }
        grid.scrollTable()->scrollToTop();
        // max(..., 1) keeps the start on a data row even for a short list; for 30 rows the start
        // is row 27.
        grid.setCurrentCell(std::max(step.rows - 3, 1), 3);
        QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(grid.scrollTable(), &pageDown);
        // From three rows above the end, a page down would pass the last row; it must stop there
        // instead.
        EXPECT_EQ(grid.currentCell(), (fw::GridCell { step.rows, 3 })) << "a page down stops at the last row";
    }
}

// A grid that never had onInitialUpdate must emit nothing on onUpdate, as the spy's zero count
// checks.
TEST_F(GridViewTest, UpdatesBeforeInitialUpdateAreIgnoredAndAppendsFollowTheEnd)
{
    fw::GridView fresh;
    fresh.setSource(&src);
    ChangeSpy spy(&fresh.model());
    fresh.onUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(spy.count(), 0);

    grid.scrollTable()->scrollToBottom();
    fw::test::processEvents();
    grid.scrollTable()->scrollToBottom();
    src.rows += 10;
    // The grid sits at the bottom, so an append announced with the old count of 100000 must scroll
    // it on to show row 100010.
    grid.onUpdate(nullptr, (intptr_t(100000) << 16) | 1, nullptr);
    fw::test::processEvents();
    EXPECT_EQ(grid.rowCount(), 100010);
    EXPECT_EQ(grid.visibleRows().second, 100010);
    EXPECT_EQ(grid.frozenTable()->rowAt(0), grid.scrollTable()->rowAt(0)) << "both halves show the same rows";

    // Scrolled elsewhere, an append leaves the position alone.
    grid.scrollTable()->scrollToTop();
    src.rows += 10;
    grid.onUpdate(nullptr, (intptr_t(100010) << 16) | 1, nullptr);
    fw::test::processEvents();
    EXPECT_EQ(grid.visibleRows().first, 1);
}

// A range lists its rows first and third, as the selected rows 2, 3, 4 and 7 show; passing true
// adds a range instead of replacing the selection, which leaves two ranges.
TEST_F(GridViewTest, CurrentCellSelectionAndHitTest)
{
    grid.setCurrentCell(3, 4);
    EXPECT_EQ(grid.currentCell(), (fw::GridCell { 3, 4 }));
    grid.selectRange({ 2, 1, 4, 3 });
    grid.selectRange({ 7, 2, 7, 2 }, true);
    EXPECT_EQ(grid.selectedRows(), (std::vector<int> { 2, 3, 4, 7 }));
    EXPECT_EQ(grid.selectionRanges().size(), 2u);

    // Centre of a data cell in the frozen part, of a title, of a row header.
    QRect cell = grid.cellRect(2, 1);
    EXPECT_EQ(grid.hitTest(cell.center()), (fw::GridCell { 2, 1 }));
    QRect scrolled = grid.cellRect(3, 4);
    EXPECT_EQ(grid.hitTest(scrolled.center()), (fw::GridCell { 3, 4 }));
    QRect title = grid.cellRect(0, 4);
    EXPECT_EQ(grid.hitTest(title.center()), (fw::GridCell { 0, 4 }));
    QPoint rowHeader(2, cell.center().y());
    EXPECT_EQ(grid.hitTest(rowHeader), (fw::GridCell { 2, 0 }));
    // Point (2, 2) is the corner above the row numbers, where the title row meets the row header:
    // cell (0, 0).
    EXPECT_EQ(grid.hitTest({ 2, 2 }), (fw::GridCell { 0, 0 }));
}

// Trace: from row 1 ("Bravo"), "a" searches forward ignoring case, skips empty row 2 and lands on
// row 3 ("Alpha"). "A" from row 3 reaches row 5 ("alpha"), so the search starts after the current
// row. End goes to row 100000; "b" wraps around to row 1 ("Bravo").
TEST_F(GridViewTest, TypeAheadWrapsAndIgnoresCase)
{
    // Column 1 reads alpha, Bravo, "", Alpha, charlie, alpha, ... (row % 5 picks the name).
    grid.setCurrentCell(1, 1); // "Bravo"
    auto press = [&](Qt::Key key, const char* text) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        // Keys go to the frozen table because column 1, which the search reads, is frozen.
        QApplication::sendEvent(grid.frozenTable(), &e);
    };
    press(Qt::Key_A, "a");
    EXPECT_EQ(grid.currentCell().row, 3); // "Alpha"
    press(Qt::Key_A, "A");
    EXPECT_EQ(grid.currentCell().row, 5); // "alpha"
    press(Qt::Key_End, "");
    EXPECT_EQ(grid.currentCell(), (fw::GridCell { 100000, 1 }));
    press(Qt::Key_B, "b"); // wraps to row 1
    EXPECT_EQ(grid.currentCell().row, 1);
    press(Qt::Key_Home, "");
    EXPECT_EQ(grid.currentCell().row, 1);
}

TEST_F(GridViewTest, ColumnMovesGoThroughTheSourceAndFitUsesVisibleRows)
{
    // The width is set on column 3 before the move, so the test can see it travel to column 6.
    grid.setColWidth(3, 40);
    grid.scrollTable()->horizontalHeader()->moveSection(2, 5);
    EXPECT_EQ(src.order, (std::vector<int> { 1, 2, 4, 5, 6, 3 }));
    EXPECT_EQ(grid.colWidth(6), 40) << "the width follows the column";
    // The move is carried out by the source reordering its columns, so the header's logical
    // section 2 keeps visual index 2.
    EXPECT_EQ(grid.scrollTable()->horizontalHeader()->visualIndex(2), 2) << "header keeps logical order";

    // The bounds only check that fitting produced a plausible width.
    grid.fitColumnsToContent(3, 3);
    int fitted = grid.colWidth(3);
    EXPECT_GT(fitted, 10);
    EXPECT_LT(fitted, 200);
}

TEST_F(GridViewTest, PrintsToPdfWithHeaderAndFooter)
{
    // 120 rows, applied with a full update, are enough for the output to need at least two pages.
    src.rows = 120;
    grid.onUpdate(nullptr, 0, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("grid.pdf"));
    int pages = grid.print(printer, "Orders", "Page &p");
    EXPECT_GE(pages, 2);
    // A file over 1000 bytes shows that the pages were written out.
    EXPECT_GT(QFileInfo(dir.filePath("grid.pdf")).size(), 1000);
}

TEST_F(GridViewTest, LockStopsRepaintsUntilUnlocked)
{
    // The returned value is the lock state that was replaced: false before locking, true before
    // unlocking. Repaints of the scroll table stop only while the lock is held.
    EXPECT_FALSE(grid.lockUpdates(true));
    EXPECT_FALSE(grid.scrollTable()->updatesEnabled());
    EXPECT_TRUE(grid.lockUpdates(false));
    EXPECT_TRUE(grid.scrollTable()->updatesEnabled());
}

} // namespace

namespace {

// Accepts only payloads whose first byte is 0x42 and records each drop with the cell it landed on.
struct DropGrid : fw::GridView {
    std::vector<std::pair<std::vector<uint8_t>, fw::GridCell>> drops;
    bool canAcceptRows(const std::vector<uint8_t>& p) override { return !p.empty() && p[0] == 0x42; }
    bool onRowDrop(const std::vector<uint8_t>& p, Qt::DropAction, fw::GridCell at) override
    {
        drops.emplace_back(p, at);
        return true;
    }
};

TEST(GridDragDrop, CopyPutsRowTextsAndThePayloadOnTheClipboard)
{
    fw::App app;
    struct Small : fw::GridSource {
        int rowCount() const override { return 3; }
        int columnCount() const override { return 2; }
        bool cellStyle(int row, int col, fw::CellStyle& s) const override
        {
            s.value = "r" + std::to_string(row) + "c" + std::to_string(col);
            return true;
        }
    } src;
    // The payload is the selected row numbers as bytes, so the clipboard can be checked against
    // {1, 3}.
    struct PayloadGrid : fw::GridView {
        bool dragPayload(const std::vector<int>& rows, std::vector<uint8_t>& payload, std::string&) override
        {
            for (int r : rows)
                payload.push_back(static_cast<uint8_t>(r));
            return true;
        }
    } grid;
    grid.setSource(&src);
    grid.onInitialUpdate();
    // Nothing is selected yet, so there is nothing to copy.
    EXPECT_FALSE(grid.copySelection()) << "nothing selected";
    grid.selectRange({ 1, 1, 1, 1 });
    grid.selectRange({ 3, 2, 3, 2 }, true);
    // Only cells (1,1) and (3,2) are selected, yet Ctrl+C copies both whole rows, as tab-separated
    // cells with a newline after each row.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    grid.setCurrentCell(1, 1);
    QApplication::sendEvent(grid.scrollTable(), &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("r1c1\tr1c2\nr3c1\tr3c2\n"));
    // The payload from dragPayload also goes onto the clipboard and reads back as the selected
    // rows.
    EXPECT_EQ(fw::rowsFromClipboard(), (std::vector<uint8_t> { 1, 3 }));
}

TEST(GridDragDrop, OnlyAcceptedRowPayloadsAreDropped)
{
    fw::App app;
    Source src;
    src.rows = 50;
    DropGrid grid;
    grid.resize(600, 300);
    grid.setSource(&src);
    grid.onInitialUpdate();
    // Drag-out is off; the drops below must still reach the grid.
    grid.setRowDragDrop(false, true);
    grid.show();
    fw::test::processEvents();
    QWidget* vp = grid.scrollTable()->viewport();
    QPoint at = vp->mapFrom(&grid, grid.cellRect(4, 3).center());
    struct {
        std::vector<uint8_t> bytes;
        bool row;
        bool accepted;
    } cases[] = { { { 0x42, 1, 2 }, true, true }, { { 0x41 }, true, false }, { { 0x42 }, false, false } };
    for (const auto& c : cases) {
        std::unique_ptr<QMimeData> mime;
        if (c.row) {
            mime = fw::makeRowMimeData(c.bytes, "");
        } else {
            mime = std::make_unique<QMimeData>();
            mime->setText(QStringLiteral("B"));
        }
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        // The drop is sent even after a refused enter, so a refusal must also hold at drop time;
        // only the first case may add to drops.
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &drop);
        EXPECT_EQ(drop.isAccepted(), c.accepted);
    }
    ASSERT_EQ(grid.drops.size(), 1u);
    EXPECT_EQ(grid.drops[0].first, (std::vector<uint8_t> { 0x42, 1, 2 }));
    // The recorded cell is the one under the drop point, grid cell (4, 3).
    EXPECT_EQ(grid.drops[0].second, (fw::GridCell { 4, 3 }));
}

// Pressing on a selected row and moving past the drag distance starts a row drag through
// runRowDrag (the override here does not run the drag loop); a move shorter than the distance,
// a right button or a grid without drag-out starts none.
TEST(GridDragDrop, ARowDragRunsInsideTheDragHook)
{
    fw::App app;
    Source src;
    src.rows = 20;
    // runRowDrag counts its calls and returns IgnoreAction without calling the function it is
    // given, so no real drag loop runs.
    struct HookGrid : fw::GridView {
        bool dragPayload(const std::vector<int>& rows, std::vector<uint8_t>& payload, std::string&) override
        {
            payload.assign(rows.begin(), rows.end());
            return true;
        }
        Qt::DropAction runRowDrag(const std::function<Qt::DropAction()>&) override
        {
            ++drags;
            return Qt::IgnoreAction;
        }
        int drags = 0;
    };
    struct {
        bool dragOut;
        Qt::MouseButton button;
        // 0 sends the move to the press point itself, which is shorter than the start distance.
        int distanceFactor; // times the platform's start distance
        int drags;
    } cases[] = {
        { true, Qt::LeftButton, 3, 1 },
        { true, Qt::LeftButton, 0, 0 },
        { true, Qt::RightButton, 3, 0 },
        { false, Qt::LeftButton, 3, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dragOut << " " << c.button << " " << c.distanceFactor);
        HookGrid grid;
        grid.resize(600, 300);
        grid.setSource(&src);
        grid.onInitialUpdate();
        grid.setRowDragDrop(c.dragOut, true);
        grid.show();
        fw::test::processEvents();
        // Row 2 is selected, and the press below lands on it, so only the button, the distance or
        // dragOut decide whether a drag starts.
        grid.selectRange({ 2, 1, 2, 2 });
        QWidget* vp = grid.scrollTable()->viewport();
        const QPointF from = vp->mapFrom(&grid, grid.cellRect(2, 1).center());
        const QPointF to = from + QPointF(QApplication::startDragDistance() * c.distanceFactor, 0);
        QMouseEvent press(QEvent::MouseButtonPress, from, vp->mapToGlobal(from), c.button, c.button, Qt::NoModifier);
        QApplication::sendEvent(vp, &press);
        // During a move the pressed button travels in the buttons field, with NoButton as the
        // event's own button.
        QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, c.button, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        // Only the first case, a left button moved three start distances with drag-out on, reaches
        // the hook.
        EXPECT_EQ(grid.drags, c.drags);
    }
}

} // namespace

namespace {

// Names in Windows-1250 that start with accented capitals and small letters alike.
struct Names : fw::GridSource {
    std::vector<std::string> names;
    int rowCount() const override { return static_cast<int>(names.size()); }
    int columnCount() const override { return 1; }
    bool cellStyle(int row, int col, fw::CellStyle& s) const override
    {
        // Titles and column 0 show the row number; column 1 shows the name of row - 1.
        s.value = row == 0 || col == 0 ? std::to_string(row) : names[static_cast<size_t>(row - 1)];
        return true;
    }
};

TEST(GridTypeAhead, AnyLetterOfTheCodePageSearches)
{
    fw::App app;
    Names src;
    // Rows 1 to 7 hold Oszkár, Éva, ödön, Ödön, Őrs, Ottó and Ákos, converted by fw::fromQt into
    // the source's text.
    for (const char* n : { "Oszkár", "Éva", "ödön", "Ödön", "Őrs", "Ottó", "Ákos" })
        src.names.push_back(fw::fromQt(QString::fromUtf8(n)));
    fw::GridView grid;
    grid.resize(300, 300);
    grid.setSource(&src);
    grid.onInitialUpdate();
    grid.show();
    grid.setCurrentCell(1, 1);
    auto press = [&](const char* utf8) {
        // The key code is 0, so only the event text can drive the search.
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(utf8));
        QApplication::sendEvent(grid.scrollTable(), &e);
        return grid.currentCell().row;
    };
    struct {
        const char* key;
        int row;
    } steps[] = { { "Ö", 3 }, { "ö", 4 }, { "Ö", 3 }, { "Ő", 5 }, { "é", 2 }, { "Á", 7 }, { "o", 1 }, { "ű", 1 } };
    for (const auto& s : steps)
        EXPECT_EQ(press(s.key), s.row) << s.key;
}

// The row number beside each visible row, for every count of frozen columns, scrolled to the
// top, to the end, and maximised in a main window.
TEST(GridRowHeader, NumberSitsBesideItsDataRow)
{
    fw::App app;
    enum class Place { Top, End, Maximised };
    for (int frozen : { 0, 1, 2, 6 })
        for (Place place : { Place::Top, Place::End, Place::Maximised }) {
            SCOPED_TRACE(testing::Message() << frozen << " frozen, place " << static_cast<int>(place));
            Source src;
            src.rows = 300;
            fw::MainFrame frame;
            fw::GridView* grid = nullptr;
            std::unique_ptr<fw::GridView> alone;
            if (place == Place::Maximised) {
                auto view = std::make_unique<fw::GridView>();
                grid = view.get();
                auto* child = new fw::ChildFrame(std::move(view));
                // The MDI area owns the child frame, and the frame owns the view it was given;
                // alone stays empty in this case.
                frame.mdiArea()->addSubWindow(child); // the area owns it
                frame.resize(900, 600);
                frame.show();
                child->showMaximized();
            } else {
                alone = std::make_unique<fw::GridView>();
                grid = alone.get();
                grid->resize(500, 300);
                grid->show();
            }
            grid->setSource(&src);
            grid->setFrozenCols(frozen);
            grid->onInitialUpdate();
            fw::test::processEvents();
            // The last row and last column become current, which scrolls the view to the end.
            if (place == Place::End)
                grid->setCurrentCell(src.rows, src.cols);
            fw::test::processEvents();

            QHeaderView* numbers = grid->frozenTable()->verticalHeader();
            auto [first, last] = grid->visibleRows();
            ASSERT_GT(last, first);
            if (place == Place::End) {
                EXPECT_EQ(last, src.rows);
            }
            for (int r : { first, (first + last) / 2, last }) {
                // The top of row r's number, in grid coordinates, must equal the top of its cells
                // in column 1 and in the last column, whichever table holds them; with 6 frozen
                // columns both lie in the frozen table.
                int numberY = numbers->viewport()->mapTo(grid, QPoint(0, numbers->sectionViewportPosition(r - 1))).y();
                // Header row r - 1 must read r, the 1-based row number.
                EXPECT_EQ(numbers->model()->headerData(r - 1, Qt::Vertical).toString(), QString::number(r));
                for (int c : { 1, src.cols })
                    EXPECT_EQ(numberY, grid->cellRect(r, c).y()) << "row " << r << " col " << c;
            }
            // One horizontal scroll bar, and the scrolling columns start where the frozen end.
            int bars = 0;
            for (QScrollBar* sb : grid->findChildren<QScrollBar*>())
                bars += sb->orientation() == Qt::Horizontal && sb->isVisible();
            EXPECT_EQ(bars, 1);
            // The frozen table is exactly as wide as the row numbers plus its frozen columns, and
            // the scrolling table starts at the next pixel.
            int frozenWidth = numbers->width();
            for (int c = 1; c <= frozen; ++c)
                frozenWidth += grid->frozenTable()->horizontalHeader()->sectionSize(c - 1);
            EXPECT_EQ(grid->frozenTable()->width(), frozenWidth);
            EXPECT_EQ(grid->frozenTable()->geometry().right() + 1, grid->scrollTable()->geometry().left());
        }
}

} // namespace

namespace {

struct GridLookTest : GridViewTest {
    // Each call grabs the viewport afresh, so every check sees the paint that follows the latest
    // change.
    QImage shot() { return grid.scrollTable()->viewport()->grab().toImage(); }
};

TEST_F(GridLookTest, PropertiesDrawTheLinesAndMarksTheyAskFor)
{
    // No frozen columns and no zoom, so model column 1 sits in the scrolling table at its plain
    // size.
    grid.setFrozenCols(0);
    grid.setZoom(100);
    grid.setCurrentCell(2, 3);
    fw::test::processEvents();
    const QRect cell = grid.scrollTable()->visualRect(grid.model().index(3, 1)); // row 4, col 2
    // Grid lines are drawn in the palette's mid colour, so a pixel equal to it shows that a line
    // was drawn.
    const QRgb line = grid.scrollTable()->palette().mid().color().rgb();
    auto at = [&](int x, int y) { return shot().pixel(x, y); };
    fw::GridProperties p;
    p.horizontalLines = false;
    p.verticalLines = true;
    grid.setProperties(p);
    // With only vertical lines, the cell's right edge is line-coloured and its bottom edge is not;
    // the next block swaps the two.
    EXPECT_EQ(at(cell.right(), cell.center().y()), line);
    EXPECT_NE(at(cell.center().x() + 20, cell.bottom()), line);
    p.horizontalLines = true;
    p.verticalLines = false;
    grid.setProperties(p);
    EXPECT_EQ(at(cell.center().x() + 20, cell.bottom()), line);
    EXPECT_NE(at(cell.right(), cell.center().y()), line);
    // The current row is tinted across the grid, other rows are not.
    const QRect inRow = grid.scrollTable()->visualRect(grid.model().index(1, 4));
    // Sampled just inside the cell's top-left corner, before markCurrentRow is turned on.
    const QRgb plain = at(inRow.left() + 2, inRow.top() + 1);
    p.markCurrentRow = true;
    grid.setProperties(p);
    EXPECT_NE(at(inRow.left() + 2, inRow.top() + 1), plain);
    EXPECT_EQ(at(cell.left() + 2, cell.top() + 1), plain);
    grid.setCurrentCell(4, 3); // the mark follows the current cell
    // After the current cell moves to row 4, the tint leaves row 2 and appears in cell's row.
    EXPECT_EQ(at(inRow.left() + 2, inRow.top() + 1), plain);
    EXPECT_NE(at(cell.left() + 2, cell.top() + 1), plain);
}

TEST_F(GridLookTest, PagesAreA4WithTheSetupsMarginsAndOrientation)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    src.rows = 120;
    grid.onUpdate(nullptr, 0, nullptr);
    for (bool landscape : { false, true }) {
        fw::GridProperties p;
        // Left and top margins of 20 and 25 mm, the orientation, a title and a footer; the checks
        // below read the margins back from the printer's layout.
        p.page = { 20, 25, 20, 25, landscape, "Orders", "- &p -" };
        grid.setProperties(p);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The printer starts on Letter, so the A4 checked below must come from the grid's setup.
        printer.setPageSize(QPageSize(QPageSize::Letter)); // whatever the printer starts with
        printer.setOutputFileName(dir.filePath(landscape ? "l.pdf" : "p.pdf"));
        int pages = grid.onPrint(printer);
        QPageLayout layout = printer.pageLayout();
        EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
        EXPECT_EQ(layout.orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QMarginsF m = layout.margins(QPageLayout::Millimeter);
        EXPECT_NEAR(m.left(), 20, 0.1);
        EXPECT_NEAR(m.top(), 25, 0.1);
        // Fewer rows fit across a landscape page, so it takes more pages.
        EXPECT_EQ(pages > 3, landscape) << pages;
    }
}

} // namespace

namespace {

TEST(GridColors, DesktopColourNamesFollowThePalette)
{
    const QPalette palette = QGuiApplication::palette();
    // The two plain refs read red from the low byte: 0x00FF8000 gives red 0x00, green 0x80 and
    // blue 0xFF. The other refs map to palette roles.
    const struct {
        uint32_t ref;
        QColor color;
    } cases[] = {
        { 0x000000FFu, QColor(255, 0, 0) },
        { 0x00FF8000u, QColor(0, 128, 255) },
        { 0x80000005u, palette.color(QPalette::Base) },
        { 0x80000008u, palette.color(QPalette::Text) },
        { 0x8000000Du, palette.color(QPalette::Highlight) },
        { 0x8000000Eu, palette.color(QPalette::HighlightedText) },
        { 0x8000000Fu, palette.color(QPalette::Button) },
    };
    // Each ref must give exactly the colour paired with it; std::hex prints a failing ref the way
    // it is written here.
    for (const auto& c : cases)
        EXPECT_EQ(fw::colorFromRef(c.ref), c.color) << std::hex << c.ref;
    // The window colour is the window's, never the almost black RGB(5, 0, 0) of its bits.
    EXPECT_NE(fw::colorFromRef(0x80000005u), QColor(5, 0, 0));
}

} // namespace

namespace {

// A cell's own background shows over any viewport colour: painted where it differs, left to the
// viewport's fill where it is the same.
TEST(GridDelegateLook, CellBackgroundsShowWhateverTheViewportsColour)
{
    fw::App app;
    struct Backs : fw::GridSource {
        int rowCount() const override { return 4; }
        int columnCount() const override { return 2; }
        bool cellStyle(int row, int col, fw::CellStyle& s) const override
        {
            // Odd rows get white and even rows red, whatever the viewport's base colour is.
            if (row >= 1 && col >= 1)
                s.back = row % 2 == 1 ? 0x00FFFFFFu : 0x000000FFu; // white, red
            return true;
        }
    } src;
    fw::GridView grid;
    grid.resize(300, 200);
    grid.setSource(&src);
    grid.onInitialUpdate();
    grid.show();
    fw::test::processEvents();
    QTableView* table = grid.scrollTable();
    // Each base colour is applied to the table and must leave the cells' own colours visible:
    // white over white is left to the fill, and red over red is too.
    for (const QColor base : { QColor(Qt::white), QColor(Qt::red), QColor(Qt::blue) }) {
        QPalette palette = table->palette();
        palette.setColor(QPalette::Base, base);
        table->setPalette(palette);
        fw::test::processEvents();
        const QImage shot = table->viewport()->grab().toImage();
        for (int row = 1; row <= src.rowCount(); ++row) {
            // Model (row - 1, 0) is the data cell in grid column 1.
            const QRect cell = table->visualRect(grid.model().index(row - 1, 0));
            EXPECT_EQ(shot.pixelColor(cell.center()), row % 2 == 1 ? QColor(Qt::white) : QColor(Qt::red))
                << "row " << row << " over " << base.name().toStdString();
        }
    }
}

// A cell is drawn as QPainter's own text drawing draws it: the same pixels for every alignment,
// a text that overflows its cell (clipped), a bold one and a fit one that shows '#' marks.
TEST(GridDelegateLook, CellsMatchQtTextDrawing)
{
    struct Cells : fw::GridSource {
        std::vector<fw::CellStyle> cells;
        int rowCount() const override { return 1; }
        int columnCount() const override { return static_cast<int>(cells.size()); }
        bool cellStyle(int row, int col, fw::CellStyle& s) const override
        {
            // Only the single data row gets styles; row 0 and column 0 keep a default style.
            if (row == 1 && col >= 1)
                s = cells[static_cast<size_t>(col - 1)];
            return true;
        }
    } src;
    auto cell = [](std::string value, fw::Align align, bool bold = false, bool fit = false) {
        fw::CellStyle s;
        s.value = std::move(value);
        s.align = align;
        s.bold = bold;
        s.fit = fit;
        return s;
    };
    // Left, right and centred texts, a text too long for its cell, a long right-aligned number, a
    // bold text, a fit number that turns into marks, and an empty cell.
    src.cells = { cell("ALICE", fw::Align::Left), cell("-1,234,567", fw::Align::Right),
        cell("Yes", fw::Align::Center), cell("Order entered by ALICE number 12345", fw::Align::Left),
        cell("123,456,789,012", fw::Align::Right), cell("Total", fw::Align::Left, true),
        cell("98,765,432,109,876", fw::Align::Right, false, true), cell("", fw::Align::Left) };
    // Model and delegate are used without a view, so only the delegate's own drawing is compared.
    fw::GridModel model;
    model.setSource(&src);
    fw::GridDelegate delegate(&model);
    // One fixed font, so the delegate and the reference drawing measure text the same way.
    const QFont font(QStringLiteral("DejaVu Sans"), 9);
    // At 37 pixels, more of the texts overflow their cell, and the fit number no longer fits.
    for (int width : { 80, 37 })
        for (int col = 0; col < model.columnCount(); ++col) {
            const fw::CellStyle& s = src.cells[static_cast<size_t>(col)];
            QStyleOptionViewItem option;
            // The cell is offset to (5, 3) and is 4 pixels taller than a line of text.
            option.rect = QRect(5, 3, width, QFontMetrics(font).height() + 4);
            option.font = font;
            option.palette = QGuiApplication::palette();
            option.state = QStyle::State_Enabled;
            // Both images start white, so any pixel that differs comes from drawing.
            QImage drawn(100, 30, QImage::Format_RGB32), expected(100, 30, QImage::Format_RGB32);
            drawn.fill(Qt::white);
            expected.fill(Qt::white);
            {
                // The painter is scoped so that it ends before the images are compared.
                QPainter p(&drawn);
                delegate.paint(&p, option, model.index(0, col));
            }
            {
                QPainter p(&expected);
                QFont f = font;
                f.setBold(s.bold);
                p.setFont(f);
                p.setPen(option.palette.text().color());
                // The reference keeps 3 pixels clear on each side, the padding the delegate must
                // match.
                const QRect text = option.rect.adjusted(3, 0, -3, 0);
                const int align = s.align == fw::Align::Right
                                      ? Qt::AlignRight | Qt::AlignVCenter
                                      : (s.align == fw::Align::Center ? Qt::AlignHCenter | Qt::AlignVCenter
                                                                      : Qt::AlignLeft | Qt::AlignVCenter);
                // shownText gives the text to draw, marks included for a fit cell too narrow for
                // its number, at the width left after padding.
                p.drawText(text, align, fw::GridDelegate::shownText(s, QFontMetrics(f), text.width()));
                // The cell's bottom and right lines, in the mid colour, complete the expected
                // look.
                p.setPen(option.palette.mid().color());
                p.drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
                p.drawLine(option.rect.topRight(), option.rect.bottomRight());
            }
            // The comparison covers every pixel of the 100 x 30 image, inside the cell and around
            // it.
            EXPECT_TRUE(drawn == expected) << "column " << col << " width " << width;
        }
}

} // namespace
