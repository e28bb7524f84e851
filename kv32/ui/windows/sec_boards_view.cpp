/*
 * Binds the securities-on-boards window's commands. Buy, sell and deal are forwarded. The book
 * windows of tables 11 and 12 open on the current row's security, while the orders, trades and
 * negotiated deals windows (8, 9, 10) open preset to the securities of the selected rows on every
 * board. The book and related commands are enabled only when a list window exists for their table.
 */
#include "kv32/ui/windows/sec_boards_view.h"

#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/lists/sec_boards_list.h"
#include "kv32/logic/lists/securities_list.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/windows/securities_view.h"

CSecBrdsView::CSecBrdsView(QWidget* parent)
    : CListView(parent)
{
    Kv32RegisterMarketWindowResources();
    for (unsigned id : { ID_MW_BUY, ID_MW_SELL, ID_MW_DEAL })
        MapForwardedCommand(id, KvCommandRule::NeedCurrentRow, nullptr);
    const auto windowExists
        = [](std::uint32_t table) { return [table](const std::uint8_t*) { return KvHasListWindow(table); }; };
    for (auto [id, table] : { std::pair { ID_MW_ORDER_BOOK, 11u }, std::pair { ID_MW_MARKET_BY_ORDER, 12u } })
        MapCommand(id, KvCommandRule::NeedCurrentRow, windowExists(table), [this, table = table] {
            const CSecBrdsDoc* doc = GetSecBrdsDoc();
            // HostIndexOfRow gives the security table index of the current row; nothing opens when
            // it is negative.
            const int security = doc == nullptr ? -1 : doc->HostIndexOfRow(doc->GetCurrentIndex());
            if (security >= 0)
                KvOpenSecurityBook(table, SecurityKey(*SecurityTable().GetRec(security)));
        });
    for (auto [id, table] : { std::pair { ID_MW_ORDERS, 8u }, std::pair { ID_MW_TRADES, 9u },
             std::pair { ID_MW_NEG_DEALS, 10u } })
        MapCommand(
            id, KvCommandRule::NeedCurrentRow, windowExists(table), [this, table = table] { OnRelated(table); });
}

void CSecBrdsView::OnRelated(std::uint32_t tableId)
{
    const CSecBrdsDoc* doc = GetSecBrdsDoc();
    if (doc == nullptr)
        return;
    std::vector<int> securities;
    // Rows are visited in sorted order and boards in index order within each row; every
    // non-negative security index is collected, so a row listed on three boards adds three
    // indices.
    for (unsigned row : KvSortedSelection(SelectedRows())) {
        for (int board = 0; board < doc->BoardCount(); ++board) {
            const int index = doc->SecurityOnBoard(static_cast<int>(row), board);
            if (index >= 0)
                securities.push_back(index);
        }
    }
    KvOpenRelatedWindow(tableId, securities);
}

CSecBrdsView::~CSecBrdsView() = default;

CSecBrdsDoc* CSecBrdsView::GetSecBrdsDoc() const
{
    return dynamic_cast<CSecBrdsDoc*>(GetDocument());
}

void CSecBrdsView::onInitialUpdate()
{
    CListView::onInitialUpdate();
    // Two lines of title: the board's name above the figure's.
    setTitleLines(2);
}

int CSecBrdsView::FindRowOfText(const std::string& text) const
{
    const CSecBrdsDoc* doc = GetSecBrdsDoc();
    // Go To maps a short name to a row through the document; the result is -1 when there is no
    // document.
    return doc == nullptr ? -1 : doc->FindRowOfShortName(text);
}
