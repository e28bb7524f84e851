// A sorted document under updates: the rows that changed are put back at their place without a
// full sort, and the map ends exactly where a full sort would put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <set>

#include "fw/core/gridsource.h"
#include "kvcore/grid/ct_hint.h"
#include "kvcore/grid/gx_data.h"
#include "support/sample_grid_doc.h"

using kvcore::CTGXDoc;
using kvtest::SampleGridDoc;

namespace {

constexpr int kCount = 1, kName = 3;

std::vector<std::uint32_t> FullSort(const SampleGridDoc& doc)
{
    std::vector<std::uint32_t> order(doc.rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return doc.CompareRows(static_cast<int>(a), static_cast<int>(b)) < 0;
    });
    return order;
}

TEST(GXDocReplace, ChangedAndAppendedRowsLandWhereAFullSortPutsThem)
{
    struct Case {
        const char* name;
        int rows, changes, appended, rounds;
        bool byNameThenCount; // else by count alone
        bool appendedAsRange; // the appended rows flagged as a range, as a list window's rows hand them on
        bool keepSortValues = false; // the changes touch a column no key sorts by
    } cases[] = {
        { "few changes", 2000, 5, 0, 20, false, false },
        { "changes and appends", 2000, 20, 10, 20, true, false },
        { "appends only as a range", 1000, 0, 30, 10, false, true },
        { "changes and appends as a range", 3000, 50, 25, 10, true, true },
        { "too many for placing: a full sort", 200, 150, 0, 3, false, false },
        { "changes that keep their place", 2000, 300, 0, 10, true, false, true },
        { "changes that keep their place and appends", 2000, 300, 40, 10, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(static_cast<unsigned>(c.rows + c.changes));
        static constexpr const char* kNames[] = { "a", "b", "c", "d", "e" };
        const auto name = [&] { return kNames[rng() % 5]; };
        SampleGridDoc doc;
        for (int i = 0; i < c.rows; ++i)
            doc.Add(rng() % 50, 0, name(), 0);
        doc.UpdateRows(nullptr);
        if (c.byNameThenCount)
            doc.SetSortColumn(kName, 0);
        doc.SetSortColumn(kCount, 1);
        ASSERT_EQ(doc.Order(), FullSort(doc));
        for (int round = 0; round < c.rounds; ++round) {
            const std::vector<std::uint32_t> before = doc.Order();
            const int m = static_cast<int>(doc.rows.size());
            kvcore::CTHint changed;
            changed.SetSize(m + c.appended);
            std::set<int> touched;
            for (int k = 0; k < c.changes; ++k) {
                const int row = static_cast<int>(rng() % static_cast<unsigned>(m));
                if (c.keepSortValues)
                    doc.rows[static_cast<size_t>(row)].change += 1;
                else
                    doc.rows[static_cast<size_t>(row)].count = rng() % 50;
                changed.AddRow(row);
                touched.insert(row);
            }
            for (int k = 0; k < c.appended; ++k) {
                doc.Add(rng() % 50, 0, name(), 0);
                touched.insert(m + k);
                if (!c.appendedAsRange)
                    changed.AddRow(m + k);
            }
            if (c.appendedAsRange && c.appended > 0)
                changed.AddRange(m, m + c.appended - 1);
            long appendedFrom = 0;
            const kvcore::CTHint& marks = doc.UpdateRows(&changed, &appendedFrom);
            ASSERT_EQ(doc.Order(), FullSort(doc)) << "round " << round;
            EXPECT_EQ(appendedFrom, c.appended > 0 ? m : -1);
            // Every position that shows another row, or a row whose values changed, is repainted.
            const std::vector<std::uint32_t>& after = doc.Order();
            for (size_t p = 0; p < after.size(); ++p) {
                const bool moved = p >= before.size() || before[p] != after[p];
                if (moved || touched.count(static_cast<int>(after[p])) != 0) {
                    ASSERT_EQ(marks.GetRow(static_cast<int>(p)), 1) << "round " << round << " position " << p;
                } else if (c.keepSortValues && c.appended == 0) {
                    // Nothing moved: only the changed rows are repainted.
                    ASSERT_EQ(marks.GetRow(static_cast<int>(p)), 0) << "round " << round << " position " << p;
                }
            }
        }
    }
}

// A window that grows past the size where its per-row lists are grown ahead of need, through the
// update a release of held rows brings: the order stays a full sort's at every batch.
TEST(GXDocReplace, AWindowGrowingPastItsListsSizesKeepsItsOrder)
{
    std::mt19937 rng(7);
    SampleGridDoc doc;
    for (int i = 0; i < 60000; ++i)
        doc.Add(rng() % 5000, 0, "a", 0);
    doc.UpdateRows(nullptr);
    doc.SetSortColumn(kCount, 0);
    for (int batch = 0; batch < 8; ++batch) {
        const int m = static_cast<int>(doc.rows.size());
        for (int k = 0; k < 3000; ++k)
            doc.Add(rng() % 5000, 0, "a", 0);
        kvcore::CTHint appended;
        appended.SetSize(static_cast<int>(doc.rows.size()));
        appended.AddRange(m, static_cast<int>(doc.rows.size()) - 1);
        doc.UpdateDocument(0, &appended);
        ASSERT_EQ(doc.Order(), FullSort(doc)) << "batch " << batch;
    }
}

TEST(GXDocReplace, AFewChangesRepaintOnlyTheRowsBetweenTheirOldAndNewPlaces)
{
    SampleGridDoc doc;
    for (int i = 0; i < 1000; ++i)
        doc.Add(static_cast<std::uint32_t>(i * 10), 0, "x", 0);
    doc.UpdateRows(nullptr);
    doc.SetSortColumn(kCount, 1);
    // Row 500 moves from position 500 to just after row 520: positions 500 to 520 change.
    doc.rows[500].count = 5205;
    kvcore::CTHint changed;
    changed.SetSize(1000);
    changed.AddRow(500);
    const kvcore::CTHint& marks = doc.UpdateRows(&changed);
    ASSERT_EQ(doc.Order(), FullSort(doc));
    EXPECT_EQ(doc.Order()[520], 500u);
    int marked = 0;
    for (int p = 0; p < 1000; ++p)
        marked += marks.GetRow(p);
    EXPECT_EQ(marked, 21);
    EXPECT_EQ(marks.GetRow(499), 0);
    EXPECT_EQ(marks.GetRow(521), 0);
}

} // namespace

namespace {

// Rows that come and go in the middle, as a filtered list window hands them on: the hint
// numbers the changed rows as they stand after the update and lists the edits as the rows
// stood before it.
TEST(GXDocReplace, RowsThatComeAndGoAreFollowedWithoutAFullSort)
{
    struct Case {
        const char* name;
        int key; // the first sort key's column
        bool ascending;
        bool secondKey; // the name sorts ties of the first key
        int inserts, removals, changes;
        bool atEndOnly = false; // every new row comes after the last, as a window that only grows
    } cases[] = {
        { "by count ascending", kCount, true, false, 20, 20, 10 },
        { "by price descending", 4, false, false, 15, 30, 5 },
        { "by date with invalid dates", 5, true, false, 10, 10, 10 },
        { "by count, then name", kCount, false, true, 25, 5, 20 },
        { "by name: not cached", kName, true, false, 10, 10, 10 },
        { "removals only", kCount, true, false, 0, 40, 0 },
        { "inserts at the ends only", kCount, true, false, 30, 0, 0 },
        { "inserts after the last row, with changes", kCount, true, false, 30, 0, 10, true },
        { "inserts after the last row, by price descending", 4, false, false, 40, 0, 5, true },
        { "inserts after the last row, by name: not cached", kName, true, false, 20, 0, 10, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(static_cast<unsigned>(c.inserts * 31 + c.removals));
        static constexpr const char* kNames[] = { "a", "b", "c" };
        const auto make = [&](SampleGridDoc& into) {
            const ::CDateTime when(2026, 12, 1 + static_cast<int>(rng() % 20), 10, 0, 0);
            into.Add(rng() % 40, 0, kNames[rng() % 3], static_cast<double>(rng() % 30) / 4.0,
                rng() % 5 == 0 ? ::CDateTime() : when);
        };
        SampleGridDoc doc;
        for (int i = 0; i < 1500; ++i)
            make(doc);
        doc.UpdateRows(nullptr);
        doc.SetSortColumn(c.key, c.ascending ? 1 : 0);
        if (c.secondKey)
            doc.SetSortColumn(kName, 1);
        ASSERT_EQ(doc.Order(), FullSort(doc));
        for (int round = 0; round < 12; ++round) {
            // The rows as they stand, then the edits drawn at random positions, ascending.
            const int m = static_cast<int>(doc.rows.size());
            std::vector<kvcore::CTHint::RowEdit> edits;
            std::set<int> removed;
            while (static_cast<int>(removed.size()) < std::min(c.removals, m / 2))
                removed.insert(static_cast<int>(rng() % static_cast<unsigned>(m)));
            std::multiset<int> insertedBefore;
            for (int k = 0; k < c.inserts; ++k)
                insertedBefore.insert(c.atEndOnly ? m
                        : std::string(c.name) == "inserts at the ends only"
                        ? (k % 2 == 0 ? 0 : m)
                        : static_cast<int>(rng() % static_cast<unsigned>(m + 1)));
            std::vector<kvtest::SampleRow> next;
            std::vector<int> changedNow;
            for (int row = 0; row <= m; ++row) {
                for (auto it = insertedBefore.lower_bound(row); it != insertedBefore.end() && *it == row; ++it) {
                    edits.push_back({ static_cast<std::uint32_t>(row), true });
                    SampleGridDoc fresh;
                    make(fresh);
                    next.push_back(fresh.rows.front());
                }
                if (row == m)
                    break;
                if (removed.count(row) != 0) {
                    edits.push_back({ static_cast<std::uint32_t>(row), false });
                    continue;
                }
                next.push_back(doc.rows[static_cast<std::size_t>(row)]);
                if (static_cast<int>(rng() % 1000) < c.changes) {
                    next.back().count = rng() % 40;
                    next.back().price = ::CDouble(static_cast<double>(rng() % 30) / 4.0, 2);
                    changedNow.push_back(static_cast<int>(next.size()) - 1);
                }
            }
            doc.rows = next;
            kvcore::CTHint hint;
            hint.SetSize(static_cast<int>(doc.rows.size()));
            hint.SetCoversMoves(true);
            for (const int row : changedNow)
                hint.AddRow(row);
            hint.Edits() = edits;
            const std::vector<std::uint32_t> before = doc.Order();
            const kvcore::CTHint& marks = doc.UpdateRows(&hint);
            ASSERT_EQ(doc.Order(), FullSort(doc)) << "round " << round;
            if (!edits.empty()) {
                EXPECT_TRUE(marks.CoversMoves());
            }
            if (c.atEndOnly) {
                // The rows keep their numbers: every position that shows another row, or a
                // changed one, is repainted.
                const std::vector<std::uint32_t>& after = doc.Order();
                for (size_t p = 0; p < after.size(); ++p) {
                    const bool moved = p >= before.size() || before[p] != after[p];
                    const bool changedRow
                        = std::count(changedNow.begin(), changedNow.end(), static_cast<int>(after[p])) != 0;
                    if (moved || changedRow) {
                        ASSERT_EQ(marks.GetRow(static_cast<int>(p)), 1)
                            << "round " << round << " position " << p;
                    }
                }
            }
        }
    }
}

TEST(GXDocReplace, EditsThatDoNotFitTheMapAreSortedInFull)
{
    SampleGridDoc doc;
    for (int i = 0; i < 100; ++i)
        doc.Add(static_cast<std::uint32_t>((i * 37) % 100), 0, "x", 0);
    doc.UpdateRows(nullptr);
    doc.SetSortColumn(kCount, 1);
    // One row more than the edits account for, then edits out of order.
    doc.Add(5, 0, "x", 0);
    doc.Add(6, 0, "x", 0);
    for (const std::vector<kvcore::CTHint::RowEdit>& edits :
        { std::vector<kvcore::CTHint::RowEdit> { { 100, true } },
            std::vector<kvcore::CTHint::RowEdit> { { 50, false }, { 10, true }, { 10, true } } }) {
        kvcore::CTHint hint;
        hint.SetSize(static_cast<int>(doc.rows.size()));
        hint.Edits() = edits;
        doc.UpdateRows(&hint);
        EXPECT_EQ(doc.Order(), FullSort(doc));
    }
}

} // namespace

namespace {

// A closed window's grid can be asked for its cells after its document has gone (the window
// goes later): it then has no rows and no cells.
TEST(GXDocReplace, AGridWhoseDocumentHasGoneShowsNothing)
{
    auto doc = std::make_unique<SampleGridDoc>();
    doc->Add(1, 0, "a", 0);
    doc->UpdateRows(nullptr);
    kvcore::CTGXData data(doc.get());
    fw::CellStyle style;
    EXPECT_EQ(data.rowCount(), 1);
    EXPECT_TRUE(data.cellStyle(1, 1, style));
    doc.reset();
    EXPECT_EQ(data.GetDocument(), nullptr);
    EXPECT_EQ(data.rowCount(), 0);
    EXPECT_EQ(data.columnCount(), 0);
    EXPECT_FALSE(data.cellStyle(1, 1, style));
    EXPECT_FALSE(data.moveColumns(1, 1, 1));
}

} // namespace
