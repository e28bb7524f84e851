/*
 * Fills a cell table with the summary of the board of the active list row. It then places a
 * read-only grid over those cells, shows the total, and uses the summary's caption as window title
 * when it has one.
 */
#include "kv32/ui/dialogs/supervision/board_summary_dlg.h"

#include "fw/ui/text.h"
#include "kv32/ui/dialogs/auction/dialog_grid.h"
#include "kv32/logic/forms/supervision/board_summary_form.h"
#include "kv32/logic/res/auction_ids.h"
#include "kv32/logic/forms/orders/active_row.h"

CBoardSummaryDlg::CBoardSummaryDlg(QWidget* parent)
    : CKvDialog(Kv32AuctionDialog(IDD_BOARD_SUMMARY), parent)
{
}

CBoardSummaryDlg::~CBoardSummaryDlg() = default;

bool CBoardSummaryDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    const KvBoardSummary summary = FillBoardSummary(BoardSummaryBoard(KvActiveListRow()), m_cells);
    // The cells are filled first, so the grid is placed over complete data.
    m_pGrid = KvDialogGrid::Place(*this, IDC_BS_GRID, m_cells);
    if (!summary.caption.empty())
        setWindowTitle(fw::toQt(summary.caption));
    setItemText(IDC_BS_TOTAL, summary.total);
    return true;
}

int KvOpenBoardSummary()
{
    CBoardSummaryDlg dlg;
    return dlg.doModal();
}
