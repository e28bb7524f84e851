/*
 * Sets up the market-by-order view: it registers the market window resources, maps the tick dialog
 * to the current row and turns sorting off.
 */
#include "kv32/ui/windows/market_orders_view.h"

#include "kv32/logic/res/market_window_strings.h"

CMktOrdView::CMktOrdView(QWidget* parent)
    : CListView(parent)
{
    Kv32RegisterMarketWindowResources();
    MapDialogCommand(ID_MW_TICK, KvCommandRule::NeedCurrentRow, nullptr, nullptr);
    DisableSorting();
}

CMktOrdView::~CMktOrdView() = default;
