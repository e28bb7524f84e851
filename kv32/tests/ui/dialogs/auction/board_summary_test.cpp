// The summary by board opened over a fake active list window: the board it
// takes from the boards, summary and securities windows, its rows, caption
// and total.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/dialogs/auction/auction_fixture.h"
#include "kv32/ui/dialogs/supervision/board_summary_dlg.h"
#include "kv32/logic/forms/supervision/board_summary_form.h"
#include "kv32/logic/res/auction_ids.h"
#include "kv32/logic/tables/all_tables.h"

namespace {

using namespace auctiontest;

// The summary window holds a board of its own.
struct FakeSummaryWindow : dealtest::FakeActiveRow {
    // The fake stands over the summary list at record 3; its board is kept apart and returned by
    // BoardIndex.
    explicit FakeSummaryWindow(int board)
        : FakeActiveRow(kListSummary, 3)
        , board(board)
    {
    }
    int BoardIndex() const override { return board; }
    int board;
};

class BoardSummary : public AuctionFixture {
protected:
    BoardSummary()
    {
        // A board with no securities, appended after the existing ones; the last test reaches it
        // as row 2.
        BoardRec empty;
        std::strcpy(empty.szCode, "EMPT");
        std::strcpy(empty.szName, "Empty Board");
        BoardTable().AddRec(empty);
        // Today's values: the main board's add up to 1,750.25; the 12 belongs to the bond board.
        const double values[] = { 1500, 250.25, 0, 0, 0, 0, 12 };
        for (int i = 0; i < SecurityTable().GetCount(); ++i) {
            SecurityRec* rec = SecurityTable().GetRec(i);
            rec->dVolumeToday = CDouble(1000.0 * (i + 1), 0);
            rec->dValueToday = CDouble(values[i], 2);
        }
    }
};

TEST_F(BoardSummary, TakesItsBoardFromTheActiveWindow)
{
    struct Case {
        const char* name;
        uint32_t table;
        int record;
        int board; // of the summary window
        int expected;
    };
    // The boards window gives its row, the summary window its own board, the securities window the
    // board of its row's security; no row, a row past the boards, or any other list gives -1.
    const Case cases[] = {
        { "boards window", kListBoards, 1, -1, 1 },
        { "summary window", kListSummary, 3, 0, 0 },
        { "securities window", kListSecurities, dealtest::kGovt, -1, 1 },
        { "securities window without a row", kListSecurities, -1, -1, -1 },
        { "boards window, row out of range", kListBoards, 9, -1, -1 },
        { "orders window", kListOrders, 0, -1, -1 },
    };
    for (const Case& c : cases) {
        FakeSummaryWindow window(c.board);
        // The table and record are overwritten after construction, so one fake type serves every
        // case.
        window.table = c.table;
        window.record = c.record;
        EXPECT_EQ(BoardSummaryBoard(&window), c.expected) << c.name;
    }
    // No active window gives no board.
    EXPECT_EQ(BoardSummaryBoard(nullptr), -1);
}

TEST_F(BoardSummary, ListsTheBoardsSecuritiesAndTheirTotal)
{
    FakeSummaryWindow window(0);
    CBoardSummaryDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        // The caption names the board, and the total adds the main board's values: 1500 + 250.25 =
        // 1,750.25, with a thousands separator and two decimals.
        EXPECT_EQ(d.windowTitle().toStdString(), "Summary by Main Board");
        EXPECT_EQ(d.itemText(IDC_BS_TOTAL), "1,750.25");
        d.userClick(fw::kIdCancel);
    });
    const KvGridCells& cells = dlg.Cells();
    EXPECT_EQ(cells.Text(0, 1), "Short Name");
    EXPECT_EQ(cells.Text(0, 2), "Vol. Today");
    EXPECT_EQ(cells.Text(0, 3), "Val. Today");
    // The third security, with a volume of 3,000, is missing: it carries the 12 of the bond board,
    // so only the main board's five rows remain.
    const std::vector<std::vector<std::string>> rows = {
        { "ALFA", "1,000", "1,500.00" },
        { "BETA", "2,000", "250.25" },
        { "OWNS", "4,000", "0.00" },
        { "PRIM", "5,000", "0.00" },
        { "SELLONLY", "6,000", "0.00" },
    };
    // ASSERT stops the test before the loop reads rows that are not there.
    ASSERT_EQ(cells.RowCount(), 5);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(cells.Text(r, c), rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)]) << r << "/" << c;
    // The summary is built from the local tables alone, so the router has recorded no request.
    EXPECT_TRUE(router.Requests().empty()) << "nothing is asked of the host";
}

TEST_F(BoardSummary, AnEmptyBoardOrNoBoardGivesAnEmptyGridAndZero)
{
    // Board 2 is the empty board added above and -1 is no active row; both give no rows and a
    // total of 0.00 but keep the three columns, and only the caption differs.
    for (const int board : { 2, -1 }) {
        dealtest::FakeActiveRow window(kListBoards, board);
        CBoardSummaryDlg dlg;
        fw::test::runModal(dlg, [board](fw::Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), board == 2 ? "Summary by Empty Board" : "Summary by Board");
            EXPECT_EQ(d.itemText(IDC_BS_TOTAL), "0.00");
            d.userClick(fw::kIdCancel);
        });
        EXPECT_EQ(dlg.Cells().RowCount(), 0) << board;
        EXPECT_EQ(dlg.Cells().ColumnCount(), 3);
    }
}

} // namespace
