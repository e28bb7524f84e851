/*
 * Sets up the order book view and keeps it hooked into its book document so that status bar text
 * reaches the frame. onInitialUpdate registers one pane sink per document, which forwards pane
 * text to the frame. The destructor removes the sink only while the same document is still
 * attached. The orders and last-trades commands open list windows, preset their filters from the
 * book's security and current level, and then refresh them.
 */
#include "kv32/ui/windows/order_book_view.h"

#include "kv32/logic/filters/orders_filter.h"
#include "kv32/logic/filters/trading_filters.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/lists/order_book_list.h"
#include "kv32/logic/lists/orders_list.h"
#include "kv32/logic/lists/security_book_filters.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/windows/child_bar_frame.h"

COrdBkView::COrdBkView(QWidget* parent)
    : CListView(parent)
{
    Kv32RegisterMarketWindowResources();
    MapDialogCommand(ID_MW_TICK, KvCommandRule::NeedCurrentRow, nullptr, nullptr);
    // Orders and last trades are enabled only when KvHasListWindow returns true for the window id
    // each one opens, whatever the current record is.
    MapCommand(ID_MW_ORDERS, KvCommandRule::NeedCurrentRow, [](const std::uint8_t*) { return KvHasListWindow(8); },
        [this] { OnOrders(); });
    MapCommand(ID_MW_LAST_N_TRADES, KvCommandRule::NeedCurrentRow,
        [](const std::uint8_t*) { return KvHasListWindow(30); }, [this] { OnLastTrades(); });
    DisableSorting();
}

COrdBkView::~COrdBkView()
{
    // A document closed first took its sinks with it (and no longer names this view).
    if (COrdBkDoc* doc = GetBookDoc(); doc != nullptr && doc == m_pSinkDoc)
        doc->RemovePaneSink(this);
}

COrdBkDoc* COrdBkView::GetBookDoc() const
{
    // Returns null when the attached document is not an order book document.
    return dynamic_cast<COrdBkDoc*>(GetDocument());
}

void COrdBkView::onInitialUpdate()
{
    // The base class's initial update runs first, before the sink is attached.
    CListView::onInitialUpdate();
    COrdBkDoc* doc = GetBookDoc();
    // A repeated initial update on the same document does not add a second sink.
    if (doc == nullptr || m_pSinkDoc == doc)
        return;
    // Recorded so that the destructor removes the sink only from the document it was added to.
    m_pSinkDoc = doc;
    doc->AddPaneSink(this, [this](int pane, const std::string& text) {
        // Pane text is dropped when the parent frame is not a child bar frame.
        if (auto* frame = dynamic_cast<CTChildBarFrame*>(parentFrame()))
            frame->SetPaneText(pane, text);
    });
}

void COrdBkView::OnOrders()
{
    const COrdBkDoc* doc = GetBookDoc();
    // The orders window is opened before the checks, so it stays open even when no level or
    // criteria are found.
    auto* orders = dynamic_cast<CTableIndexDoc*>(OpenListWindow(8));
    if (doc == nullptr || orders == nullptr)
        return;
    const OrderBookLevel* level = doc->GetLevel(doc->GetCurrentIndex());
    auto* criteria = dynamic_cast<CCriteriaOf<COrdersFilter, COrderRec>*>(&orders->Filter());
    if (level == nullptr || criteria == nullptr)
        return;
    // The book's security and current column, together with the current level's bid, bid size,
    // offer and offer size, preset the orders filter.
    KvBookOrdersCriteria(criteria->Get(), doc->SecurityCode(), doc->GetCurrentColumn(),
        { level->dBid, level->dBidSize, level->dOffer, level->dOfferSize }, { 2, 4, 5, 7 });
    // Refreshing the document makes the window apply the criteria that were just set.
    orders->UpdateDocument(0, nullptr);
}

void COrdBkView::OnLastTrades()
{
    const COrdBkDoc* doc = GetBookDoc();
    auto* trades = dynamic_cast<CTableIndexDoc*>(OpenListWindow(30));
    // Without a current row the trades window is opened but left unfiltered and unrefreshed.
    if (doc == nullptr || trades == nullptr || doc->GetCurrentIndex() < 0)
        return;
    // When the criteria are of another type the window is still refreshed with its existing
    // filter.
    if (auto* criteria = dynamic_cast<CCriteriaOf<CLastNFilter, LastTradeRec>*>(&trades->Filter()))
        KvBookLastTradesCriteria(criteria->Get(), doc->SecurityCode());
    trades->UpdateDocument(0, nullptr);
}
