/*
 * Defines the Last N Trades window's document over the last-trades table. It has thirteen
 * LastTradeRec columns, and its host records, colours and colour names come straight from that
 * table. Its criteria are built from CLastNFilter. RowOfTradeNo finds the row that shows a trade
 * number by searching the shown rows.
 */
#include "kv32/logic/lists/last_trades_list.h"

#include <cstddef>

#include "kv32/logic/filters/trading_filters.h"
#include "kv32/logic/res/last_trades_strings.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/tables/all_tables.h"

using kvcore::kGXDate;
using kvcore::kGXDouble;
using kvcore::kGXText;
using kvcore::kGXTime;
using kvcore::kGXUnsigned;

namespace {

#define KV_AT(field) static_cast<std::uint16_t>(offsetof(LastTradeRec, field))

// dtTrade feeds two columns: 582 shows it as a date and 583 shows the same value as a time.
constexpr KvListColumn kColumnTable[] = {
    { 576, KV_AT(nTradeNo), kJustRight, kGXUnsigned },
    { 577, KV_AT(szShortName), kJustLeft, kGXText },
    { 578, KV_AT(szBoardName), kJustLeft, kGXText },
    { 579, KV_AT(dPrice), kJustRight, kGXDouble },
    { 580, KV_AT(dQuantity), kJustRight, kGXDouble },
    { 581, KV_AT(dValue), kJustRight, kGXDouble },
    { 582, KV_AT(dtTrade), kJustLeft, kGXDate },
    { 583, KV_AT(dtTrade), kJustLeft, kGXTime },
    { 584, KV_AT(szSourceName), kJustLeft, kGXText },
    { 585, KV_AT(szParty1), kJustLeft, kGXText },
    { 586, KV_AT(szParty2), kJustLeft, kGXText },
    { 587, KV_AT(dSecondAmount), kJustRight, kGXDouble },
    { 588, KV_AT(dtSecond), kJustLeft, kGXDate },
};

#undef KV_AT

} // namespace

CLastNDoc::CLastNDoc()
    : CTableIndexDoc(KvMakeLastNCriteria())
{
    Kv32RegisterListWindowResources();
    Kv32RegisterLastTradesStrings();
}

std::span<const KvListColumn> CLastNDoc::Columns() const
{
    return kColumnTable;
}

int CLastNDoc::HostCount() const
{
    return LastTradeTable().GetCount();
}

const std::uint8_t* CLastNDoc::HostRecord(int i) const
{
    return reinterpret_cast<const std::uint8_t*>(LastTradeTable().GetRec(i));
}

std::vector<std::uint32_t>& CLastNDoc::HostColors()
{
    // The table's own colour vector is returned by reference, so the window reads and changes the
    // same data the table holds.
    return LastTradeTable().m_aColors;
}

std::vector<std::uint16_t>& CLastNDoc::HostColorNames()
{
    return LastTradeTable().m_aColorNames;
}

int CLastNDoc::ColorIndexOffset() const
{
    // A trade's colour index is read at nColor's offset in its record.
    return static_cast<int>(offsetof(LastTradeRec, nColor));
}

int CLastNDoc::RowOfTradeNo(std::uint32_t tradeNo) const
{
    // A linear scan from the top, so if a trade number appears twice the first row is returned.
    // The result is -1 when no row matches or the window has no rows.
    for (int row = 0; row < GetRowCount(); ++row) {
        const LastTradeRec* trade = GetRowRecord(row);
        if (trade != nullptr && trade->nTradeNo == tradeNo)
            return row;
    }
    return -1;
}

std::unique_ptr<CListCriteria> KvMakeLastNCriteria()
{
    return std::make_unique<CCriteriaOf<CLastNFilter, LastTradeRec>>();
}
