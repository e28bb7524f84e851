/*
 * Picks the board the active list window points at and fills the summary grid with that board's
 * securities. BoardSummaryBoard gives a board index or -1. FillBoardSummary takes that index,
 * rebuilds the grid and sums today's value.
 */
#include "kv32/logic/forms/supervision/board_summary_form.h"

#include <algorithm>

#include "kv32/logic/res/auction_ids.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/forms/orders/active_row.h"

namespace {

constexpr int kColumns = 3;
// Fewest decimals the total shows; more are used when a security's value has more.
constexpr unsigned kTotalDecimals = 2;

} // namespace

int BoardSummaryBoard(const KvActiveRow* active)
{
    if (active == nullptr)
        return -1;
    CBoardTable& boards = BoardTable();
    int board = -1;
    switch (active->TableId()) {
    case kListBoards:
        board = active->RecordIndex();
        break;
    case kListSummary:
        board = active->BoardIndex();
        break;
    case kListSecurities: {
        const int security = active->RecordIndex();
        if (security >= 0 && security < SecurityTable().GetCount()) {
            // The board code is the four characters after the code's kind.
            const std::string code(SecurityTable().GetRec(security)->szCode);
            // A code shorter than five characters has no board part and leaves -1.
            if (code.size() >= 5)
                board = boards.FindByCode(code.substr(1, 4).c_str());
        }
        break;
    }
    default:
        break;
    }
    // The range is checked once here for every case, so any index outside the board table gives
    // -1.
    return board >= 0 && board < boards.GetCount() ? board : -1;
}

KvBoardSummary FillBoardSummary(int board, KvGridCells& cells)
{
    // Starts from zero rows and three columns; with a bad board the grid keeps only its titles,
    // the caption stays empty and the total is formatted from 0 with two decimals.
    cells.Init(0, kColumns);
    cells.SetTitle(1, Kv32AuctionString(IDS_BS_SHORT_NAME));
    cells.SetTitle(2, Kv32AuctionString(IDS_BS_VOL_TODAY));
    cells.SetTitle(3, Kv32AuctionString(IDS_BS_VAL_TODAY));
    cells.SetAlign(1, fw::Align::Left);
    cells.SetWidth(1, 140);
    cells.SetWidth(2, 120);
    cells.SetWidth(3, 140);
    KvBoardSummary summary;
    double total = 0;
    unsigned decimals = kTotalDecimals;
    CBoardTable& boards = BoardTable();
    if (board >= 0 && board < boards.GetCount()) {
        summary.board = board;
        const BoardRec* rec = boards.GetRec(board);
        summary.caption = KvFillText(Kv32AuctionString(IDS_BS_CAPTION), { rec->szName });
        CSecurityTable& securities = SecurityTable();
        for (int i = 0; i < securities.GetCount(); ++i) {
            const SecurityRec* s = securities.GetRec(i);
            if (!CSecurityTable::CodeHasBoard(s->szCode, rec->szCode))
                continue;
            // Rows count from 1; each matching security adds one row at the end.
            const int row = cells.RowCount() + 1;
            cells.SetRowCount(row);
            cells.SetText(row, 1, s->szShortName);
            cells.SetText(row, 2, s->dVolumeToday.Format(1, 1));
            cells.SetText(row, 3, s->dValueToday.Format(1, 1));
            // Values marked as no value are shown but not summed; values with 2 and 4 decimals
            // give a total with 4.
            if (!s->dValueToday.IsNoValue()) {
                total += s->dValueToday;
                decimals = std::max(decimals, s->dValueToday.GetDecimal());
            }
        }
    }
    summary.total = CDouble(total, decimals).Format(1, 1);
    return summary;
}
