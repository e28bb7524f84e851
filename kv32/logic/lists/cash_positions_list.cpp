/*
 * Asks the host for cash positions by firm, user or trading account, as the filter chooses. It
 * decodes the fixed-width reply records into rows keyed by cash pool, user and account. A record
 * either adds a row or overwrites the one with its key. Rows are sorted once, after a reply that
 * added any. Amounts and limits are owner-drawn, and the filter is saved after the base document's
 * state. TakeFilter replaces it and starts the request again.
 */
#include "kv32/logic/lists/cash_positions_list.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "fw/core/archive.h"
#include "fw/core/gridsource.h"
#include "kv32/logic/forms/supervision/set_limits_form.h"
#include "kv32/logic/res/cash_positions_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/tables/host_table.h"
#include "kvcore/app/app_core_base.h"
#include "kv32/logic/tables/record_text.h"
#include "kvcore/router/record_reader.h"
#include "kvcore/values/field_writer.h"

using kvcore::kGXOwner;
using kvcore::kGXText;

namespace {

#define KV_AT(field) static_cast<std::uint16_t>(offsetof(KvCashPositionRow, field))

// Ids 350 to 360. Columns from 355 on are owner-drawn: three CDouble amounts, then three
// KvLimitCell limits.
constexpr KvListColumn kColumns[] = {
    { 350, KV_AT(szAccount), kJustLeft, kGXText },
    { 351, KV_AT(szUser), kJustLeft, kGXText },
    { 352, KV_AT(szFirm), kJustLeft, kGXText },
    { 353, KV_AT(szCashPool), kJustLeft, kGXText },
    { 354, KV_AT(szCurrency), kJustLeft, kGXText },
    { 355, KV_AT(dOpen), kJustRight, kGXOwner },
    { 356, KV_AT(dCurrent), kJustRight, kGXOwner },
    { 357, KV_AT(dPlanned), kJustRight, kGXOwner },
    { 358, KV_AT(warn), kJustRight, kGXOwner },
    { 359, KV_AT(hard), kJustRight, kGXOwner },
    { 360, KV_AT(order), kJustRight, kGXOwner },
};

#undef KV_AT

constexpr int kFirstColumn = 350;
// 358 - 350 = 8, so column positions 8, 9 and 10 hold limit cells.
constexpr int kFirstLimitColumn = 358 - kFirstColumn; // columns from here on are limits
constexpr int kCodeWidth = 12;
constexpr int kNumberWidth = 17;
constexpr int kOrderLimitWidth = 16;

// Newline-separated; the firm is not part of the key.
std::string RowKey(std::string_view pool, std::string_view user, std::string_view account)
{
    std::string key(pool);
    key.append(1, '\n').append(user).append(1, '\n').append(account);
    return key;
}

// An unset limit gives nullopt. A set one is rounded to the nearest integer, halves away from
// zero, so 1234.5 gives 1235.
std::optional<long long> LimitOf(const KvLimitCell& cell)
{
    if (!cell.set)
        return std::nullopt;
    return std::llround(static_cast<double>(cell.value));
}

} // namespace

// Only the codes and the three limits are carried. Currency and amounts are left out.
CCashLimitRow KvLimitRowOf(const KvCashPositionRow& row)
{
    CCashLimitRow limits;
    limits.account = row.szAccount;
    limits.user = row.szUser;
    limits.firm = row.szFirm;
    limits.cashPool = row.szCashPool;
    limits.hard = LimitOf(row.hard);
    limits.warn = LimitOf(row.warn);
    limits.order = LimitOf(row.order);
    return limits;
}

CCurPosDoc::CCurPosDoc()
    : CRequestDoc(kFirmRequest)
{
    Kv32RegisterCashPositionResources();
}

std::span<const KvListColumn> CCurPosDoc::Columns() const
{
    return kColumns;
}

const std::uint8_t* CCurPosDoc::GetRowData(int row) const
{
    return reinterpret_cast<const std::uint8_t*>(m_rows.At(row));
}

// The user field and sequence number come first, then the codes for the filter's kind. Users send
// user then firm; accounts send account, firm, user. An unknown kind, or a text the writer left
// empty, asks nothing and returns 0.
int CCurPosDoc::UpdateReq()
{
    KvFieldWriter w;
    AppendUserField(w);
    w.Text(SeqNum(), kSeqWidth);
    int type = 0;
    switch (m_filter.m_nKind) {
    case CCurPosFilter::kFirms:
        type = kFirmRequest;
        w.Text(m_filter.m_strFirm, kCodeWidth);
        break;
    case CCurPosFilter::kUsers:
        type = kUserRequest;
        w.Text(m_filter.m_strUser, kCodeWidth).Text(m_filter.m_strFirm, kCodeWidth);
        break;
    case CCurPosFilter::kTradingAccounts:
        type = kAccountRequest;
        w.Text(m_filter.m_strAccount, kCodeWidth).Text(m_filter.m_strFirm, kCodeWidth).Text(m_filter.m_strUser, kCodeWidth);
        break;
    default: return 0;
    }
    const std::string text = w.Str();
    if (text.empty())
        return 0; // a code too long for its field is not asked about
    return VORLInfoReqAdd(type, text.data(), static_cast<int>(text.size()), this) != 0 ? 1 : 0;
}

// Other reply types are refused. The type is kept because DecodeRecord reads the record's layout
// from m_nRecordType.
int CCurPosDoc::StoreDataItem(tagTMSG* message)
{
    if (message == nullptr)
        return 0;
    if (message->nType != kFirmRequest && message->nType != kUserRequest && message->nType != kAccountRequest)
        return 0;
    m_nRecordType = message->nType;
    return CRequestDoc::StoreDataItem(message);
}

void CCurPosDoc::DecodeRecord(CRecordReader& reader)
{
    // Account records start with the account and user records with the user. Firm records start
    // with neither, so both stay empty.
    std::string account, user;
    if (m_nRecordType == kAccountRequest)
        account = reader.Text(kCodeWidth);
    else if (m_nRecordType == kUserRequest)
        user = reader.Text(kCodeWidth);
    const std::string firm = reader.Text(kCodeWidth);
    const std::string currency = reader.Text(3);
    const std::string pool = reader.Text(4);
    const CDouble open = reader.Decimal(kNumberWidth, 0);
    const CDouble current = reader.Decimal(kNumberWidth, 0);
    const CDouble planned = reader.Decimal(kNumberWidth, 0);
    // Each limit is a value (17 characters, 16 for the order limit) followed by a flag letter.
    // Only 'Y' marks it set.
    KvLimitCell hard, warn, order;
    hard.value = reader.Decimal(kNumberWidth, 0);
    hard.set = reader.Char() == 'Y';
    warn.value = reader.Decimal(kNumberWidth, 0);
    warn.set = reader.Char() == 'Y';
    order.value = reader.Decimal(kOrderLimitWidth, 0);
    order.set = reader.Char() == 'Y';
    // A record that could not be read whole changes no row.
    if (!reader.Ok())
        return;
    bool added = false;
    // ReplyRow finds or adds the row for this key. Any addition is remembered, so OnReplyDone
    // sorts once per reply.
    KvCashPositionRow& row = ReplyRow(m_rows, RowKey(pool, user, account), added);
    m_bAdded = m_bAdded || added;
    CopyText(row.szAccount, account);
    CopyText(row.szUser, user);
    CopyText(row.szFirm, firm);
    CopyText(row.szCurrency, currency);
    CopyText(row.szCashPool, pool);
    row.dOpen = open;
    row.dCurrent = current;
    row.dPlanned = planned;
    row.hard = hard;
    row.warn = warn;
    row.order = order;
}

// Sorts by pool, user and account, the same order as the key. The second lambda gives each row's
// key.
void CCurPosDoc::OnReplyDone()
{
    if (!m_bAdded)
        return;
    m_bAdded = false;
    m_rows.Sort(
        [](const KvCashPositionRow& a, const KvCashPositionRow& b) {
            if (const int c = std::strcmp(a.szCashPool, b.szCashPool))
                return c < 0;
            if (const int c = std::strcmp(a.szUser, b.szUser))
                return c < 0;
            return std::strcmp(a.szAccount, b.szAccount) < 0;
        },
        [](const KvCashPositionRow& r) { return RowKey(r.szCashPool, r.szUser, r.szAccount); });
}

// `value` points at the cell's field. Limit columns show a set value formatted and an unset one
// empty; the amount columns go through KvDrawNumberCell.
void CCurPosDoc::OwnerDrawCell(const std::uint8_t* value, int col, int, fw::CellStyle& style) const
{
    if (col >= kFirstLimitColumn) {
        KvLimitCell cell;
        std::memcpy(&cell, value, sizeof cell);
        style.value = cell.set ? cell.value.Format(1, 1) : std::string();
        style.fit = cell.set != 0;
        return;
    }
    CDouble number;
    std::memcpy(&number, value, sizeof number);
    KvDrawNumberCell(number, true, style);
}

// Compares the CDouble at the column's offset as a double. An out-of-range col compares equal.
int CCurPosDoc::OwnerDrawSort(const std::uint8_t* a, const std::uint8_t* b, int col) const
{
    if (col < 0 || static_cast<std::size_t>(col) >= m_offset.size())
        return 0;
    const std::size_t off = m_offset[static_cast<std::size_t>(col)];
    CDouble x, y;
    std::memcpy(&x, a + off, sizeof x);
    std::memcpy(&y, b + off, sizeof y);
    const double dx = x, dy = y;
    return dx > dy ? 1 : (dx < dy ? -1 : 0);
}

// The table's title followed by the filter's description.
void CCurPosDoc::MakeTitle(std::string& title)
{
    std::string description;
    m_filter.GetDescription(description);
    title = Kv32ShellString(kTableId) + description;
}

void CCurPosDoc::Serialize(fw::Archive& ar)
{
    CRequestDoc::Serialize(ar);
    m_filter.Serialize(ar);
}

// A document is reused only for criteria equal to its own; null never matches.
int CCurPosDoc::CheckTable(void* key)
{
    const auto* criteria = static_cast<const CCurPosFilter*>(key);
    return criteria != nullptr && *criteria == m_filter ? 1 : 0;
}

// The filter is replaced before Restart, so the new request uses it. The rows and the view are
// then refreshed.
void CCurPosDoc::TakeFilter(const CCurPosFilter& criteria)
{
    m_filter = criteria;
    Restart();
    ApplyFilter(true);
    UpdateDocument(0, nullptr);
}
