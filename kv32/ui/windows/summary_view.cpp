/*
 * Binds the board summary command, always enabled, to open the board summary dialog after
 * registering the market window resources.
 */
#include "kv32/ui/windows/summary_view.h"

#include "kv32/ui/dialogs/supervision/board_summary_dlg.h"
#include "kv32/logic/res/market_window_strings.h"

CSumView::CSumView(QWidget* parent)
    : CListView(parent)
{
    Kv32RegisterMarketWindowResources();
    MapCommand(ID_MW_SUMMARY_BY_BOARD, KvCommandRule::Always, nullptr, [] { KvOpenBoardSummary(); });
}

CSumView::~CSumView() = default;
