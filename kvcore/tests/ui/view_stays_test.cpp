// The rows the user reads stay where the user put them while the document's rows come, change,
// go and are sorted again: a real shown grid window over a document whose updates keep the
// selection (as every list document's do). Only the user's own sort scrolls, to the current row.
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "kvcore/gridview/gx_view.h"
#include "support/sample_table_doc.h"

#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using kvcore::CTGXView;
using kvcore::CTHint;
using kvtest::SampleTableDoc;

namespace {

// Sample rows told apart by their "change" value (unique here). A list document keeps the
// selection from before its rows change (its rows index a host table) until its views are told;
// here the keeper spans the change and the update.
class KeptDoc : public SampleTableDoc {
public:
    std::int64_t RowIdentity(int docRow) const override
    {
        return docRow >= 0 && docRow < GetRowCount() ? rows[static_cast<std::size_t>(docRow)].change : -1;
    }
    int RowOfIdentity(std::int64_t identity) const override
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].change == identity)
                return static_cast<int>(i);
        return -1;
    }
    int nextId = 0;
    // A row with a new identity and `trades` (the sorted column).
    void AddRow(std::uint32_t trades) { Add("R", trades, nextId++, 1.0); }
    // Appends rows and tells the views with a hint naming them.
    void Arrive(std::initializer_list<std::uint32_t> trades)
    {
        SelectionKeeper keep(*this);
        const int before = GetRowCount();
        for (std::uint32_t t : trades)
            AddRow(t);
        CTHint hint(GetRowCount());
        for (int r = before; r < GetRowCount(); ++r)
            hint.AddRow(r);
        UpdateDocument(0, &hint);
    }
    int DocRowOfId(int id) const { return RowOfIdentity(id); }
};

struct ViewStays : ::testing::Test {
    fw::App app;
    KeptDoc doc;
    CTGXView view;

    void SetUp() override
    {
        view.setDocument(&doc);
        view.resize(600, 300);
        view.onInitialUpdate();
        view.show();
        fw::test::processEvents();
    }
    void TearDown() override { view.setDocument(nullptr); }

    // `count` rows, trades 10, 20, ... (ids 0, 1, ...), sorted by trades as `ascending` says,
    // or left in their own order.
    void Fill(int count, int sort)
    {
        for (int i = 0; i < count; ++i)
            doc.AddRow(static_cast<std::uint32_t>((i + 1) * 10));
        doc.UpdateDocument(0, nullptr);
        if (sort >= 0)
            doc.SetSortColumn(SampleTableDoc::kTrades + 1, sort);
        fw::test::processEvents();
    }
    int Id(int gridRow) const { return static_cast<int>(doc.RowIdentity(doc.MapRowView2Doc(gridRow))); }
    // The ids of the rows in the window, top to bottom.
    std::vector<int> Shown() const
    {
        std::vector<int> ids;
        const auto [first, last] = view.visibleRows();
        for (int r = first; r <= last; ++r)
            ids.push_back(Id(r));
        return ids;
    }
    std::vector<int> SelectedIds() const
    {
        std::vector<int> ids;
        for (int r : view.selectedRows())
            ids.push_back(Id(r));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    int CurrentId() const
    {
        const fw::GridCell cell = view.currentCell();
        return cell.valid() && cell.row >= 1 ? Id(cell.row) : -1;
    }
    // The user clicks a row's first cell, then shift-clicks another.
    void ClickRows(int row, int shiftRow)
    {
        QWidget* port = view.scrollTable()->viewport();
        const auto centre = [&](int r) { return port->mapFrom(&view, view.cellRect(r, 1).center()); };
        QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, centre(row));
        QTest::mouseClick(port, Qt::LeftButton, Qt::ShiftModifier, centre(shiftRow));
        fw::test::processEvents();
    }
    // The user drags the scroll bar so that the grid row is at the top.
    void ScrollTo(int topRow)
    {
        view.scrollTable()->verticalScrollBar()->setValue(topRow - 1);
        fw::test::processEvents();
    }
};

// The user selected rows 3 and 4 (the current row 4) of a sorted window and scrolled away to
// read rows from 1501 on; whatever the document does, the window shows the rows it showed and the
// selection and current row are on the records chosen, or none where they left.
TEST_F(ViewStays, TheRowsReadAndTheChosenRecordsStayWhileRowsComeChangeGoAndSortAgain)
{
    struct Case {
        const char* what;
        int sort; // 0 highest first, 1 lowest first, -1 the rows' own order
        int top; // the row read at the window's top; 0: scrolled to the end
        std::function<void(KeptDoc&)> change;
        bool selectionLeaves = false;
    };
    const auto leave = [](KeptDoc& d, std::initializer_list<int> ids) {
        for (int id : ids)
            d.rows.erase(d.rows.begin() + d.DocRowOfId(id));
        d.UpdateDocument(0, nullptr);
    };
    const Case cases[] = {
        { "one row sorts in at the top", 0, 1501, [](KeptDoc& d) { d.Arrive({ 99999 }); } },
        { "rows sort in ahead and behind", 0, 1501,
            [](KeptDoc& d) {
                d.Arrive({ 99999, 5, 15005, 99998 });
            } },
        { "a row ahead changes and sorts behind", 0, 1501,
            [](KeptDoc& d) {
                d.rows[static_cast<std::size_t>(d.DocRowOfId(1990))].trades = 1;
                CTHint hint(d.GetRowCount());
                hint.AddRow(d.DocRowOfId(1990));
                d.UpdateDocument(0, &hint);
            } },
        { "rows ahead leave", 0, 1501,
            [leave](KeptDoc& d) {
                leave(d, { 1999, 1500, 700 });
            } },
        { "the first row read leaves", 0, 1501, [leave](KeptDoc& d) { leave(d, { 499 }); } },
        { "a full update re-sorts rows ahead", 0, 1501,
            [](KeptDoc& d) {
                for (int id : { 1999, 1998, 1997 })
                    d.rows[static_cast<std::size_t>(d.DocRowOfId(id))].trades -= 19000;
                d.UpdateDocument(0, nullptr);
            } },
        { "the chosen records leave", 0, 1501,
            [leave](KeptDoc& d) {
                leave(d, { 1997, 1996 });
            },
            true },
        { "rows sort in ahead, lowest first", 1, 1501,
            [](KeptDoc& d) {
                d.Arrive({ 1, 2, 3 });
            } },
        { "rows in their own order, appended", -1, 1501,
            [](KeptDoc& d) {
                d.Arrive({ 7, 8 });
            } },
        { "rows in their own order, some ahead leave", -1, 1501,
            [leave](KeptDoc& d) {
                leave(d, { 0, 9, 100 });
            } },
        { "scrolled to the end, rows sort in ahead", 0, 0,
            [](KeptDoc& d) {
                d.Arrive({ 99999, 99998 });
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.rows.clear();
        doc.nextId = 0;
        doc.m_sortKeys.clear();
        Fill(2000, c.sort);
        view.scrollTable()->scrollToTop();
        ClickRows(3, 4);
        const std::vector<int> chosen = SelectedIds();
        const int current = CurrentId();
        ASSERT_EQ(chosen.size(), 2u);
        ASSERT_EQ(current, Id(4));
        if (c.top == 0)
            view.scrollTable()->scrollToBottom();
        else
            ScrollTo(c.top);
        fw::test::processEvents();
        std::vector<int> shown = Shown();
        ASSERT_GT(shown.size(), 5u);
        {
            KeptDoc::SelectionKeeper keep(doc);
            c.change(doc);
        }
        fw::test::processEvents();
        const std::vector<int> after = Shown();
        if (c.top == 0) {
            EXPECT_EQ(view.visibleRows().second, view.rowCount()) << "the end stays in view";
        } else {
            // Rows that left are no longer there; the others are where they were.
            std::erase_if(shown, [this](int id) { return doc.RowOfIdentity(id) < 0; });
            std::vector<int> kept = after;
            kept.resize(std::min(kept.size(), shown.size()));
            EXPECT_EQ(kept, shown) << "the rows read stay in view";
        }
        if (c.selectionLeaves) {
            EXPECT_TRUE(SelectedIds().empty());
            EXPECT_EQ(CurrentId(), -1);
        } else {
            EXPECT_EQ(SelectedIds(), chosen);
            EXPECT_EQ(CurrentId(), current);
        }
    }
}

// A window at its top shows what comes in at the top, and one opened before its rows came in
// stays at its top while they come; scrolled to the end of rows in their own order, the window
// follows the rows appended there.
TEST_F(ViewStays, AWindowAtItsTopStaysThereAndOneAtTheEndOfItsOwnOrderFollowsIt)
{
    Fill(0, 0);
    for (int batch = 0; batch < 20; ++batch)
        doc.Arrive(
            { static_cast<std::uint32_t>(batch * 100 + 5), static_cast<std::uint32_t>(batch * 100 + 7) });
    fw::test::processEvents();
    ASSERT_GT(view.rowCount(), view.visibleRows().second);
    EXPECT_EQ(view.visibleRows().first, 1) << "the window opened empty is still at its top";
    doc.Arrive({ 99999 });
    fw::test::processEvents();
    EXPECT_EQ(view.visibleRows().first, 1);
    EXPECT_EQ(Id(1), doc.nextId - 1) << "the row that sorted in at the top shows";

    // The user's own order, scrolled to its end: the new rows come into view.
    doc.SetSortColumn(0, 0);
    view.scrollTable()->scrollToBottom();
    fw::test::processEvents();
    doc.Arrive({ 1, 2 });
    fw::test::processEvents();
    EXPECT_EQ(view.visibleRows().second, view.rowCount());
    EXPECT_EQ(Id(view.rowCount()), doc.nextId - 1);
}

// The user's own sort brings the current row's record into view.
TEST_F(ViewStays, TheUsersOwnSortShowsTheCurrentRecord)
{
    Fill(2000, 0);
    ClickRows(3, 3);
    const int current = CurrentId();
    view.OnSortAscending();
    fw::test::processEvents();
    EXPECT_EQ(CurrentId(), current);
    const auto [first, last] = view.visibleRows();
    const int row = view.currentCell().row;
    EXPECT_GE(row, first);
    EXPECT_LE(row, last);
    EXPECT_GT(row, 1000) << "the record went down with the sort";
}

} // namespace
