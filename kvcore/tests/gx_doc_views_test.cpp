// The grid document's side of its views: the hints it sends and what it reads from grid views.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fw/core/document.h"
#include "kvcore/grid/ct_hint.h"
#include "kvcore/grid/gx_grid_access.h"
#include "support/sample_grid_doc.h"

using kvcore::CTHint;
using kvtest::SampleGridDoc;

namespace {

// A window-less view that records what it is sent and answers the grid questions from fields.
class RecordingGrid : public fw::DocumentView, public kvcore::GXGridAccess {
public:
    // Each update is counted and its hint kept; marked is cleared first, so it lists in ascending
    // order only the positions the latest CTHint flags, and stays empty when the object is missing
    // or is no CTHint, with hadObject still telling those two apart.
    void onDocumentUpdate(fw::DocumentView*, intptr_t hint, fw::Hint* object) override
    {
        ++updates;
        lastHint = hint;
        const auto* rows = dynamic_cast<const CTHint*>(object);
        marked.clear();
        hadObject = object != nullptr;
        if (rows)
            for (int r = 0; r < rows->GetSize(); ++r)
                if (rows->GetRow(r))
                    marked.push_back(r);
    }
    // The grid questions are answered straight from the public fields below, so a test sets the
    // current cell, selection, widths or visibility before asking the document.
    fw::GridCell GridCurrentCell() const override { return current; }
    std::vector<int> GridSelectedRows() const override { return selected; }
    // A position past the widths set reads as 0.
    int GetColWidth(unsigned pos) const override { return pos < widths.size() ? widths[pos] : 0; }
    bool IsGridVisible() const override { return visible; }
    // The document's selection is stored and counted, so a test can check both where it put the
    // selection and that it made no call at all.
    void GridSelect(const std::vector<int>& rows, fw::GridCell cell) override
    {
        selected = rows;
        current = cell;
        ++selects;
    }

    int updates = 0;
    // -1 until an update arrives, so it can't be mistaken for the hint 0 that a full redraw
    // brings.
    intptr_t lastHint = -1;
    bool hadObject = false;
    std::vector<int> marked;
    fw::GridCell current;
    std::vector<int> selected;
    std::vector<int> widths;
    bool visible = true;
    int selects = 0;
};

TEST(GXDocViews, AppendHintCarriesOldCountsBeyondSixteenBits)
{
    SampleGridDoc doc;
    RecordingGrid view;
    view.setDocument(&doc);
    for (std::uint32_t i = 0; i < 70000; ++i)
        doc.Add(i, 0, "", 0);
    // A first update with no hint object reaches the view as hint 0, with no object.
    doc.UpdateDocument(0, nullptr);
    EXPECT_EQ(view.lastHint, 0);
    EXPECT_FALSE(view.hadObject);

    // Two rows are appended to 70000, a count no 16-bit field holds: the low word reads 1,
    // AppendedFrom still recovers 70000, and both new rows are marked beside the changed row 5.
    doc.Add(1, 0, "", 0);
    doc.Add(2, 0, "", 0);
    CTHint changed;
    changed.AddRow(5);
    doc.UpdateDocument(0, &changed);
    EXPECT_EQ(view.lastHint & 0xFFFF, 1);
    EXPECT_EQ(kvcore::AppendedFrom(view.lastHint), 70000);
    EXPECT_EQ(view.marked, (std::vector<int> { 5, 70000, 70001 }));

    // Rows went away: everything is redrawn whatever the hint says.
    doc.rows.pop_back();
    doc.UpdateDocument(0, &changed);
    EXPECT_EQ(view.lastHint, 0);
    EXPECT_FALSE(view.hadObject);
    // Each test detaches its views before they and the document go out of scope.
    view.setDocument(nullptr);
}

// An unsorted document hands a hint over its rows as they stand to the views as it is; a hint
// of another size, one reaching past the rows, or an update that appended rows, still comes as
// the view hint it makes, appended rows marked.
TEST(GXDocViews, UnsortedHintsReachTheViewsWithTheirRowsAndAppendsMarked)
{
    SampleGridDoc doc;
    RecordingGrid view;
    view.setDocument(&doc);
    for (std::uint32_t i = 0; i < 6; ++i)
        doc.Add(i, 0, "", 0);
    doc.UpdateDocument(0, nullptr);
    struct Case {
        const char* what;
        int appended; // rows added before the update
        int size; // the hint's size (-1: the rows after the append)
        std::vector<int> rows;
        std::pair<int, int> range; // none when first > last
        intptr_t hint;
        std::vector<int> marked;
    } cases[] = {
        { "rows as they stand", 0, -1, { 4, 1 }, { 1, 0 }, 0, { 1, 4 } },
        { "a range inside", 0, -1, { 0 }, { 2, 3 }, 0, { 0, 2, 3 } },
        { "a range past the rows", 0, -1, { 5 }, { 4, 9 }, 0, { 4, 5 } },
        { "a shorter hint", 0, 3, { 2 }, { 1, 0 }, 0, { 2 } },
        { "rows appended, hint of the new size", 2, -1, { 3 }, { 1, 0 }, kvcore::MakeAppendHint(6),
            { 3, 6, 7 } },
        { "rows as they stand again", 0, -1, { 7 }, { 1, 0 }, 0, { 7 } },
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.appended; ++i)
            doc.Add(100, 0, "", 0);
        // A size of -1 takes the row count after this case's append, e.g. 6 + 2 = 8 rows for the
        // append case.
        CTHint changed(c.size < 0 ? doc.GetRowCount() : c.size);
        for (const int row : c.rows)
            changed.AddRow(row);
        // AddRange runs for every case; the (1, 0) ranges add nothing.
        changed.AddRange(c.range.first, c.range.second);
        doc.UpdateDocument(0, &changed);
        // For "a range past the rows", the range 4..9 over six rows reaches the view as rows 4 and
        // 5 only; for the append case, rows 6 and 7 are marked beside row 3 and the hint is
        // MakeAppendHint(6).
        EXPECT_EQ(view.lastHint, c.hint) << c.what;
        EXPECT_EQ(view.marked, c.marked) << c.what;
    }
    view.setDocument(nullptr);
}

TEST(GXDocViews, SortedDocumentMarksRowsByViewPosition)
{
    SampleGridDoc doc;
    RecordingGrid view;
    view.setDocument(&doc);
    doc.Add(30, 0, "", 0);
    doc.Add(10, 0, "", 0);
    doc.Add(20, 0, "", 0);
    doc.UpdateDocument(0, nullptr);
    doc.SetSortColumn(1, 1); // view order: doc rows 1, 2, 0
    const int before = view.updates;
    CTHint changed;
    changed.AddRow(0); // document row 0 shows in view row 2
    doc.UpdateDocument(0, &changed);
    // One call gives one update; hint 0 and position 2 show that the document turned document row
    // 0 into its view position.
    EXPECT_EQ(view.updates, before + 1);
    EXPECT_EQ(view.lastHint, 0);
    EXPECT_EQ(view.marked, (std::vector<int> { 2 }));
    view.setDocument(nullptr);
}

TEST(GXDocViews, CurrentCellSelectionAndWidthsComeFromTheGridViews)
{
    SampleGridDoc doc;
    for (std::uint32_t i = 0; i < 4; ++i)
        doc.Add(4 - i, 0, "", 0);
    doc.UpdateDocument(0, nullptr);
    EXPECT_EQ(doc.GetCurrentIndex(), -1); // no view
    EXPECT_EQ(doc.GetColWidth(0), 0);

    RecordingGrid first, hidden, second;
    first.setDocument(&doc);
    hidden.setDocument(&doc);
    second.setDocument(&doc);
    doc.SetSortColumn(1, 1); // view rows 1..4 show document rows 3, 2, 1, 0
    doc.m_selected = { 2, 0 };
    first.current = { 2, 2 };
    first.widths = { 40, 70 };
    first.selected = { 4, 1, 9 }; // 9 maps to no row
    hidden.visible = false;
    hidden.selected = { 2 };
    second.selected = { 3 };
    // View row 2 shows document row 2 in this order, so the current index is 2.
    EXPECT_EQ(doc.GetCurrentIndex(), 2);
    EXPECT_EQ(doc.GetCurrentColumn(), 0);
    // Only the first view has widths, so column 1's width is its 70.
    EXPECT_EQ(doc.GetColWidth(1), 70);
    std::vector<unsigned> rows;
    // Visible views' selections are mapped to document rows, the first's then the second's: 4
    // gives 0, 1 gives 3 and 9 is dropped; the hidden view's 2 is skipped; the second's 3 gives 1,
    // so 0, 3, 1.
    EXPECT_EQ(doc.GetSelectedRows(rows), 3);
    EXPECT_EQ(rows, (std::vector<unsigned> { 0, 3, 1 }));
    // The 16-bit overload counts the same three rows; the 7 already in the vector doesn't add to
    // the count.
    std::vector<std::uint16_t> words { 7 };
    EXPECT_EQ(doc.GetSelectedRows(words), 3);

    first.current = { 0, 1 }; // the title row is no document row
    EXPECT_EQ(doc.GetCurrentIndex(), -1);
    EXPECT_EQ(doc.GetCurrentColumn(), -1);
    first.setDocument(nullptr);
    hidden.setDocument(nullptr);
    second.setDocument(nullptr);
}

} // namespace

namespace {

// Row colours from a table the document shares with others of its kind.
class SharedColours : public SampleGridDoc {
public:
    // The byte offset of color inside a SampleRow, from which the document reads each row's colour
    // index out of its row data.
    int GetColorOffset() const override { return static_cast<int>(offsetof(kvtest::SampleRow, color)); }
    std::vector<std::uint32_t>& GetColorRefArray() override
    {
        // One static table serves every SharedColours document, so each sees the same entries;
        // index 1 is 0x0000FF.
        static std::vector<std::uint32_t> shared { 0x00FF00, 0x0000FF };
        return shared;
    }
};

TEST(GXDocViews, ANewDocumentTakesItsColourOffsetAndTable)
{
    SharedColours doc;
    // The offset is cleared so the document has none until onNewDocument sets it.
    doc.m_colorOffset = -1;
    doc.Add(1, 0, "", 0);
    doc.rows[0].color = 1;
    kvcore::COLORREF back = 0, text = 0;
    doc.GetColorCell(doc.GetRowData(0), 0, back, text);
    EXPECT_EQ(back, doc.m_defaultBack) << "no colour offset before the document is opened";
    ASSERT_TRUE(doc.onNewDocument());
    doc.GetColorCell(doc.GetRowData(0), 0, back, text);
    // Once opened, the row's colour index 1 picks the table's second entry.
    EXPECT_EQ(back, 0x0000FFu);
}

// Sample rows told apart by their count.
class CountedDoc : public SampleGridDoc {
public:
    // The count is the row's identity; a row number out of range gives -1.
    std::int64_t RowIdentity(int docRow) const override
    {
        return docRow >= 0 && docRow < GetRowCount() ? rows[static_cast<std::size_t>(docRow)].count : -1;
    }
    int RowOfIdentity(std::int64_t identity) const override
    {
        // A linear search returning the first row with that count, or -1; the tests keep counts
        // distinct, so each identity names one row.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].count == identity)
                return static_cast<int>(i);
        return -1;
    }
    // The counts the grid rows show.
    std::vector<std::uint32_t> CountsAt(const std::vector<int>& viewRows) const
    {
        std::vector<std::uint32_t> counts;
        // View rows start at 1, as row 0 is the title row: in the order 50 40 30 20 10, view rows
        // 2 and 3 show 40 and 30.
        for (int row : viewRows)
            counts.push_back(rows[static_cast<std::size_t>(MapRowView2Doc(row))].count);
        return counts;
    }
};

TEST(GXDocViews, TheSelectionStaysOnItsRecordsWhileRowsSortInLeaveAndAreSortedAgain)
{
    struct Case {
        const char* what;
        void (*change)(CountedDoc&);
        std::vector<std::uint32_t> selected; // the counts selected afterwards
        std::uint32_t current; // the current row's count afterwards (0: none)
    };
    const Case cases[] = {
        { "rows sort in ahead", [](CountedDoc& d) { d.Add(90, 0, "", 0); d.Add(80, 0, "", 0); }, { 40, 30 }, 40 },
        { "a row ahead leaves", [](CountedDoc& d) { d.rows.erase(d.rows.begin() + 4); }, { 40, 30 }, 40 },
        { "sorted the other way", [](CountedDoc& d) { d.SetSortColumn(1, 1); }, { 30, 40 }, 40 },
        { "a selected row leaves", [](CountedDoc& d) { d.rows.erase(d.rows.begin() + 3); }, { 30 }, 0 },
        { "nothing moves", [](CountedDoc& d) { d.rows[0].change = 7; }, { 40, 30 }, 40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountedDoc doc;
        RecordingGrid view;
        view.setDocument(&doc);
        for (std::uint32_t count : { 10u, 20u, 30u, 40u, 50u })
            doc.Add(count, 0, "", 0);
        doc.SetSortColumn(1, 0); // the counts, highest first: 50 40 30 20 10
        view.selected = { 2, 3 };
        view.current = { 2, 1 };
        ASSERT_EQ(doc.CountsAt(view.selected), (std::vector<std::uint32_t> { 40, 30 }));
        {
            // The keeper is made before the change and its scope closes after UpdateDocument, so
            // the selection it saw on 40 and 30 is looked for again once the rows are re-sorted.
            CountedDoc::SelectionKeeper keep(doc);
            c.change(doc);
            doc.UpdateDocument(0, nullptr);
        }
        // The order of the view's selected rows doesn't matter, only the records they show.
        std::sort(view.selected.begin(), view.selected.end());
        EXPECT_EQ(doc.CountsAt(view.selected), c.selected);
        // In "a selected row leaves", rows[3] holds 40, the current row's record, so no current
        // cell is left and only 30 stays selected.
        if (c.current == 0) {
            EXPECT_FALSE(view.current.valid());
        } else {
            ASSERT_TRUE(view.current.valid());
            EXPECT_EQ(view.current.col, 1);
            EXPECT_EQ(doc.CountsAt({ view.current.row }).front(), c.current);
        }
        // Only a column no key sorts by changes here, so every row keeps its place.
        if (std::string(c.what) == "nothing moves") {
            EXPECT_EQ(view.selects, 0) << "a grid whose rows stayed is left alone";
        }
    }
}

} // namespace
