/*
 * Provides the orders window's document and the rules for acting on an order row. The column table
 * maps ids 2500 to 2525 onto fields of the order record, with one owner-drawn column that shows
 * the expiry time. OrderCommandAllowed decides from a row's status text which commands apply.
 * OrderTransaction then turns a command into a transaction code, a text and a reply identifier.
 */
#include "kv32/logic/lists/orders_list.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "fw/core/gridsource.h"
#include "kv32/logic/filters/orders_filter.h"
#include "kv32/logic/lists/order_copies.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/forms/orders/order_withdraw_record.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/host_table.h"

using kvcore::kGXDate;
using kvcore::kGXDouble;
using kvcore::kGXText;
using kvcore::kGXTime;
using kvcore::kGXUnsigned;

namespace {

#define KV_AT(field) static_cast<std::uint16_t>(offsetof(COrderRec, field))

// Column 2514 has offset 0 and kind kGXOwner, so its cell and its sort come from OwnerDrawCell and
// OwnerDrawSort, which read the whole record.
constexpr KvListColumn kColumnTable[] = {
    { 2500, KV_AT(nOrderNo), kJustRight, kGXUnsigned },
    { 2501, KV_AT(szSecurity), kJustLeft, kGXText },
    { 2502, KV_AT(szBoardName), kJustLeft, kGXText },
    { 2503, KV_AT(szBuySell), kJustLeft, kGXText },
    { 2504, KV_AT(szStatus), kJustLeft, kGXText },
    { 2505, KV_AT(dPrice), kJustRight, kGXDouble },
    { 2506, KV_AT(dQty), kJustRight, kGXDouble },
    { 2507, KV_AT(dBalance), kJustRight, kGXDouble },
    { 2508, KV_AT(dHidden), kJustRight, kGXDouble },
    { 2509, KV_AT(szTrdAcc), kJustLeft, kGXText },
    { 2510, KV_AT(szTrdAccName), kJustLeft, kGXText },
    { 2511, KV_AT(dValue), kJustRight, kGXDouble },
    { 2512, KV_AT(dAccruedInt), kJustRight, kGXDouble },
    { 2513, KV_AT(szValidity), kJustLeft, kGXText },
    { 2514, 0, kJustLeft, kvcore::kGXOwner }, // the whole record: KvOrderExpiryTime
    { 2515, KV_AT(dtEntry), kJustLeft, kGXTime },
    { 2516, KV_AT(dtEntry), kJustLeft, kGXDate },
    { 2517, KV_AT(dtSettle), kJustLeft, kGXDate },
    { 2518, KV_AT(szReference), kJustLeft, kGXText },
    { 2519, KV_AT(nPrevLinkOrderNo), kJustRight, kGXUnsigned },
    { 2520, KV_AT(nChainOrderNo), kJustRight, kGXUnsigned },
    { 2521, KV_AT(szUser), kJustLeft, kGXText },
    { 2522, KV_AT(szFirm), kJustLeft, kGXText },
    { 2523, KV_AT(dYield), kJustLeft, kGXDouble },
    { 2524, KV_AT(dTriggerPrice), kJustLeft, kGXDouble },
    { 2525, KV_AT(dAvgPrice), kJustLeft, kGXDouble },
};

#undef KV_AT

constexpr int kTrOrderApprove = 133;
constexpr int kTrOrderWithdraw = 138;

// Matches when the status text equals the trading string of any one of the given ids.
bool StatusIs(const COrderRec& order, std::initializer_list<std::uint32_t> ids)
{
    const std::string_view status = order.szStatus;
    for (std::uint32_t id : ids)
        if (status == Kv32TradingString(id))
            return true;
    return false;
}

std::string RequestUser()
{
    KvFieldWriter w;
    AppendUserField(w);
    return w.Str();
}

} // namespace

COrdersDoc::COrdersDoc()
    : CTableIndexDocT(OrderTable(), KvMakeOrdersCriteria())
{
    Kv32RegisterListWindowResources();
}

std::span<const KvListColumn> COrdersDoc::Columns() const
{
    return kColumnTable;
}

int COrdersDoc::ColorIndexOffset() const
{
    return static_cast<int>(offsetof(COrderRec, nStatusCode));
}

const CDateTime* KvOrderExpiryTime(const COrderRec& order)
{
    const std::string_view time = order.szExpiryTime;
    // There is no expiry time when the date-time is invalid or when the time text is empty or made
    // only of zeros and blanks, such as "00 00".
    if (!order.dtExpiry.IsValid() || time.find_first_not_of("0 ") == std::string_view::npos)
        return nullptr;
    return &order.dtExpiry;
}

void COrdersDoc::OwnerDrawCell(const std::uint8_t* record, int, int, fw::CellStyle& style) const
{
    const CDateTime* expiry = KvOrderExpiryTime(*reinterpret_cast<const COrderRec*>(record));
    style.value = expiry != nullptr ? expiry->FormatTime() : std::string();
}

int COrdersDoc::OwnerDrawSort(const std::uint8_t* a, const std::uint8_t* b, int) const
{
    const CDateTime* x = KvOrderExpiryTime(*reinterpret_cast<const COrderRec*>(a));
    const CDateTime* y = KvOrderExpiryTime(*reinterpret_cast<const COrderRec*>(b));
    // Rows without an expiry time sort before rows with one: x null and y set gives 0 - 1 = -1,
    // and both null give 0.
    if (x == nullptr || y == nullptr)
        return (x != nullptr) - (y != nullptr);
    // The three-way comparison is folded to -1, 0 or 1.
    const auto order = *x <=> *y;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::unique_ptr<CListCriteria> KvMakeOrdersCriteria()
{
    return std::make_unique<CCriteriaOf<COrdersFilter, COrderRec>>();
}

bool OrderCommandAllowed(unsigned commandId, const COrderRec* order)
{
    // These three commands work with no row selected; every other command needs an order.
    switch (commandId) {
    case ID_VIEW_GOTO:
    case ID_ORDER_WITHDRAW_TODAY:
    case ID_ORDER_WITHDRAW_ALL: return true;
    default: break;
    }
    if (order == nullptr)
        return false;
    switch (commandId) {
    case ID_LIST_AMEND:
    // Amend, withdraw and move apply to open, inactive or unapproved orders, while approve applies
    // only to unapproved ones.
    case ID_LIST_WITHDRAW: return StatusIs(*order, { IDS_STATUS_OPEN, IDS_STATUS_INACTIVE, IDS_STATUS_UNAPPROVED });
    case ID_ORDER_APPROVE: return StatusIs(*order, { IDS_STATUS_UNAPPROVED });
    case ID_ORDER_MOVE_TO_POB: return StatusIs(*order, { IDS_STATUS_OPEN, IDS_STATUS_INACTIVE, IDS_STATUS_UNAPPROVED });
    case ID_SUMMARY_TRADING_ACCOUNT:
    case ID_ORDER_METHODS: return true;
    default: return false;
    }
}

std::string BuildOrderApproveText(std::uint32_t orderNo)
{
    KvFieldWriter w;
    AppendUserField(w);
    // The order number goes in 12 digits, followed by 12 blank characters.
    w.Unsigned(orderNo, 12);
    w.Text("", 12);
    return w.Str();
}

std::string BuildOrderWithdrawText(const COrderRec& order)
{
    const std::string_view code(order.szSecurityCode);
    COrderWithdrawCriteria criteria;
    criteria.orderNo = order.nOrderNo;
    // The code splits into one leading character, four board characters and then the security. For
    // example, "XBRD1ABC" gives board "BRD1" and security "ABC". The min clamps keep substr from
    // throwing on a short code, which then yields short or empty parts.
    criteria.boardCode = std::string(code.substr(std::min<std::size_t>(1, code.size()), 4));
    criteria.securityCode = std::string(code.substr(std::min<std::size_t>(5, code.size())));
    return KvOrderWithdrawRecord(RequestUser(), criteria);
}

std::string BuildWithdrawTodayText()
{
    COrderWithdrawCriteria criteria;
    // Only the today flag is set, so no order, board or security is named.
    criteria.todayOnly = true;
    return KvOrderWithdrawRecord(RequestUser(), criteria);
}

std::optional<KvRowTransaction> OrderTransaction(unsigned commandId, const COrderRec& order)
{
    KvRowTransaction t;
    if (commandId == ID_ORDER_APPROVE) {
        t.code = kTrOrderApprove;
        t.text = BuildOrderApproveText(order.nOrderNo);
    } else if (commandId == ID_LIST_WITHDRAW) {
        t.code = kTrOrderWithdraw;
        t.text = BuildOrderWithdrawText(order);
    } else if (commandId == ID_ORDER_MOVE_TO_POB) {
        // Moving to the private order book uses the same withdraw code (138) as a plain withdraw;
        // only the text differs.
        t.code = kTrOrderWithdraw;
        t.text = BuildMoveWithdrawText(order);
    } else if (commandId == ID_ORDER_COPY_TO_ENGINE) {
        t.code = kTrNewOrder;
        t.text = BuildNewOrderText(order).text;
    } else {
        return std::nullopt;
    }
    // The reply identifier comes from the order number. An empty text, as when a field of a copied
    // order cannot be built, gives none.
    t.identifier = KvReplyIdentifier(order.nOrderNo);
    if (t.text.empty())
        return std::nullopt;
    return t;
}
