/*
 * Shows the private order book (LocalOrderTable) as a filtered table-index document and acts on
 * its selected rows. The document reads its records, count and change flag straight from the book.
 * The free functions work on the book itself and each ends with UpdateDocument: they release
 * orders (sending each one's transaction and setting its state from the answer), move them to a
 * work area, delete them, clear the book, or append imported orders. Deletion compacts the book
 * and passes a map from old to new places, which RowOfIdentity uses to find rows again.
 */
#include "kv32/logic/lists/private_orders_list.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "fw/core/msgbox.h"
#include "kv32/logic/filters/private_order_filter.h"
#include "kv32/logic/lists/order_copies.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/record_text.h"
#include "kvcore/app/prompts.h"

using kvcore::kGXDate;
using kvcore::kGXDouble;
using kvcore::kGXText;
using kvcore::kGXTime;

namespace {

// The byte offset of a CLocalOrderRec field, used as a column's place in the record.
#define KV_AT(field) static_cast<std::uint16_t>(offsetof(CLocalOrderRec, field))

// There are 15 columns with ids 60528..60542, in this order.
constexpr KvListColumn kColumnTable[] = {
    { 60528, KV_AT(szWorkArea), kJustLeft, kGXText },
    { 60529, KV_AT(szStatus), kJustLeft, kGXText },
    { 60530, KV_AT(szSecurityCode), kJustLeft, kGXText },
    { 60531, KV_AT(szBoardName), kJustLeft, kGXText },
    { 60532, KV_AT(szBuySell), kJustLeft, kGXText },
    { 60533, KV_AT(dPrice), kJustRight, kGXDouble },
    { 60534, KV_AT(dQty), kJustRight, kGXDouble },
    { 60535, KV_AT(dHidden), kJustRight, kGXDouble },
    { 60536, KV_AT(szTrdAcc), kJustLeft, kGXText },
    { 60537, KV_AT(szExpiryDate), kJustLeft, kGXText },
    { 60538, KV_AT(dtExpiry), kJustLeft, kGXTime },
    { 60539, KV_AT(dtSettle), kJustLeft, kGXDate },
    { 60540, KV_AT(szReference), kJustLeft, kGXText },
    { 60541, KV_AT(dYield), kJustRight, kGXDouble },
    { 60542, KV_AT(dTriggerPrice), kJustRight, kGXDouble },
};

#undef KV_AT

void SetState(CLocalOrderRec& order, LocalOrderState state)
{
    // The state is stored as its text in szStatus, the column the window shows.
    CopyText(order.szStatus, LocalOrderTable().StateText(state));
}

} // namespace

CPrivateOrderDoc::CPrivateOrderDoc()
    : CTableIndexDoc(KvMakePrivateOrdersCriteria())
{
    Kv32RegisterListWindowResources();
}

std::span<const KvListColumn> CPrivateOrderDoc::Columns() const
{
    return kColumnTable;
}

int CPrivateOrderDoc::HostCount() const
{
    return LocalOrderTable().GetSize();
}

const std::uint8_t* CPrivateOrderDoc::HostRecord(int i) const
{
    return reinterpret_cast<const std::uint8_t*>(LocalOrderTable().GetAt(i));
}

bool CPrivateOrderDoc::HostChangedInPlace() const
{
    return LocalOrderTable().m_bChanged;
}

// The book has no colours of its own: the window keeps the grid's.
std::vector<std::uint32_t>& CPrivateOrderDoc::HostColors()
{
    // The static vector is cleared on each call, so every caller gets an empty list.
    static std::vector<std::uint32_t> none;
    none.clear();
    return none;
}

std::vector<std::uint16_t>& CPrivateOrderDoc::HostColorNames()
{
    static std::vector<std::uint16_t> none;
    none.clear();
    return none;
}

CLocalOrderRec* CPrivateOrderDoc::GetRowOrder(int row) const
{
    const int index = HostIndexOfRow(row);
    // A row that maps to no book record gives null.
    return index < 0 ? nullptr : LocalOrderTable().GetAt(index);
}

int CPrivateOrderDoc::RowOfIdentity(std::int64_t identity) const
{
    // After a delete, m_movedTo maps each old place to its new one. An identity beyond the map, or
    // a deleted order, becomes -1.
    if (identity >= 0 && !m_movedTo.empty()) {
        // The book's records carry no stamp: the identity is the old place alone.
        identity = identity < static_cast<std::int64_t>(m_movedTo.size())
            ? m_movedTo[static_cast<std::size_t>(identity)]
            : -1;
    }
    return CTableIndexDoc::RowOfIdentity(identity);
}

std::vector<int> CPrivateOrderDoc::HostIndicesOf(const std::vector<unsigned>& rows) const
{
    std::vector<int> indices;
    // Unmapped rows are skipped. The indices come out ascending and without duplicates, which the
    // single pass of DeletePrivateOrders relies on.
    for (unsigned row : KvSortedSelection(rows)) {
        const int index = HostIndexOfRow(static_cast<int>(row));
        if (index >= 0)
            indices.push_back(index);
    }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

std::unique_ptr<CListCriteria> KvMakePrivateOrdersCriteria()
{
    return std::make_unique<CCriteriaOf<CPrivateOrderFilter, CLocalOrderRec>>();
}

std::string PrivateOrderReplyIdentifier(int i)
{
    char text[40];
    // The name is padded to at least 10, so "PrivateOrder" is used as it is. For example, 3 gives
    // "PrivateOrder_3".
    std::snprintf(text, sizeof text, "%-10s_%d", "PrivateOrder", i);
    return text;
}

int ReleasePrivateOrders(CPrivateOrderDoc& doc, const std::vector<unsigned>& rows, CListWindowPort& port)
{
    // The orders are taken before the question; it is asked with or without them.
    const KvChosenRecords chosen(doc, rows);
    // When the user declines, nothing is sent and the result is 0.
    if (AreYouShure(0u) != fw::IDYES)
        return 0;
    const std::vector<unsigned> held = KvFindChosen(doc, chosen);
    CLocalOrderTable& book = LocalOrderTable();
    KvRowAction action;
    // The question was already asked above, so the row action does not ask again.
    action.confirm = false;
    action.build = [&book, &held](unsigned index) -> std::optional<KvRowTransaction> {
        const CLocalOrderRec* order = book.GetAt(static_cast<int>(index));
        if (order == nullptr)
            return std::nullopt;
        std::optional<KvOrderText> text = ReleaseTransaction(*order);
        // An order without a release transaction is skipped.
        if (!text)
            return std::nullopt;
        // Numbered in the order the user selected them.
        const auto at = std::find(held.begin(), held.end(), index) - held.begin();
        return KvRowTransaction { text->code, std::move(text->text),
            PrivateOrderReplyIdentifier(static_cast<int>(at)) };
    };
    action.sent = [&book](unsigned index, bool accepted) {
        if (CLocalOrderRec* order = book.GetAt(static_cast<int>(index)))
            SetState(*order, accepted ? LocalOrderState::Accepted : LocalOrderState::Rejected);
    };
    const int sent = KvSendForRows(held, action, port);
    // Released orders stay in the book with their new state.
    doc.UpdateDocument(0, nullptr);
    return sent;
}

bool MovePrivateOrders(CPrivateOrderDoc& doc, const std::vector<unsigned>& indices, std::string_view workArea)
{
    // The work area must be non-empty and fit szWorkArea with its terminator; otherwise nothing
    // changes.
    if (workArea.empty() || workArea.size() >= sizeof CLocalOrderRec::szWorkArea)
        return false;
    // Filtered again, the rows change before the update that would keep the selection.
    kvcore::CTGXDoc::SelectionKeeper keep(doc);
    CLocalOrderTable& book = LocalOrderTable();
    // Indices beyond the book are skipped.
    for (unsigned index : indices)
        if (index < static_cast<unsigned>(book.GetSize()))
            CopyText(book.GetAt(static_cast<int>(index))->szWorkArea, workArea);
    book.AddWorkArea(workArea);
    // The rows are filtered again because the orders' work area changed.
    doc.ApplyFilter(true);
    doc.UpdateDocument(0, nullptr);
    return true;
}

int DeletePrivateOrders(CPrivateOrderDoc& doc, const std::vector<unsigned>& rows)
{
    const std::vector<int> gone = doc.HostIndicesOf(rows);
    if (gone.empty())
        return 0;
    // The selection is taken by the orders' places before they move.
    CPrivateOrderDoc::Closing closing(doc);
    kvcore::CTGXDoc::SelectionKeeper keep(doc);
    // The orders behind each removed one move down, keeping their order.
    CLocalOrderTable& book = LocalOrderTable();
    const int count = book.GetSize();
    std::vector<int> movedTo(static_cast<std::size_t>(count), -1);
    int kept = 0;
    std::size_t next = 0;
    // For example, with 5 orders and gone {1, 3}, movedTo becomes [0, -1, 1, -1, 2], 3 orders are
    // kept and 2 are returned.
    for (int i = 0; i < count; ++i) {
        if (next < gone.size() && gone[next] == i) {
            ++next;
            continue;
        }
        if (kept != i)
            CLocalOrderTable::CopyRec(*book.GetAt(kept), *book.GetAt(i));
        // Each kept order's nRowIndex is set equal to its new place.
        book.GetAt(kept)->nRowIndex = static_cast<std::uint32_t>(kept);
        movedTo[static_cast<std::size_t>(i)] = kept;
        ++kept;
    }
    closing.Moved(std::move(movedTo));
    // The tail left behind by the compaction is cut off.
    book.SetSize(kept);
    doc.UpdateDocument(0, nullptr);
    return count - kept;
}

void ClearPrivateOrders(CPrivateOrderDoc& doc)
{
    LocalOrderTable().RemoveAll();
    doc.UpdateDocument(0, nullptr);
}

int AppendImportedOrders(CPrivateOrderDoc& doc, std::vector<CLocalOrderRec>& orders)
{
    CLocalOrderTable& book = LocalOrderTable();
    const int before = book.GetSize();
    for (const CLocalOrderRec& order : orders) {
        // Each imported order enters the book as New, whatever state it carried.
        const int row = book.Insert(order);
        SetState(*book.GetAt(row), LocalOrderState::New);
    }
    // The window is updated only when the book grew; the result is the number of orders added.
    if (book.GetSize() != before)
        doc.UpdateDocument(0, nullptr);
    return book.GetSize() - before;
}
