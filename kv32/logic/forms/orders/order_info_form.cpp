/*
 * Builds the order information dialog's view of the two orders behind a trade. The constructor
 * looks up the buy and sell order numbers once, in the deal table when the trade's deal flag is
 * 'Y' and otherwise in the order table, and keeps both rows. Shown and OtherSide then work from
 * whichever row is current, and ViewOf copies that record's fields into display texts.
 */
#include "kv32/logic/forms/orders/order_info_form.h"

#include <cstring>

#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/tables/all_tables.h"

namespace {

// Keeps trailing spaces, unlike the entry form's Stripped; reading stops at the first NUL or the
// field's size.
std::string Field(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

std::string Amount(const CDouble& value)
{
    return value.Format(1, 1);
}

// The side letters of the tables' records, in the user's language.
void SetSide(COrderInfoView& v, const std::string& letter)
{
    // When the letter matches neither localized string, both flags stay false.
    v.buy = letter == Kv32TradingString(IDS_SIDE_BUY);
    v.sell = letter == Kv32TradingString(IDS_SIDE_SELL);
}

} // namespace

COrderInfoForm::COrderInfoForm(const CTradeRec& trade)
    : m_bDeal(trade.cDealFlag == 'Y')
{
    // Index 0 is the buy side and 1 the sell side; m_rows keeps that order.
    const uint32_t numbers[2] = { trade.nBuyOrderNo, trade.nSellOrderNo };
    for (int i = 0; i < 2; ++i)
        m_rows[i] = m_bDeal ? KvTables().deals.FindRow(numbers[i]) : KvTables().orders.FindRow(numbers[i]);
    // Falls back to the sell side's row when the buy side's is missing; with both missing the row
    // stays -1 and Shown returns an empty view.
    m_nShown = m_rows[0] >= 0 ? m_rows[0] : m_rows[1];
}

const COrderRec* COrderInfoForm::ShownOrder() const
{
    // A deal's row indexes the deal table, so it is never handed out as an order record.
    return m_bDeal || m_nShown < 0 ? nullptr : KvTables().orders.GetRec(m_nShown);
}

COrderInfoView COrderInfoForm::Shown() const
{
    return m_nShown < 0 ? COrderInfoView() : ViewOf(m_nShown);
}

void COrderInfoForm::OtherSide()
{
    // A buy view switches to the second row, anything else to the first; a missing row (-1) leaves
    // the shown row as it is.
    const int row = Shown().buy ? m_rows[1] : m_rows[0];
    if (row >= 0)
        m_nShown = row;
}

COrderInfoView COrderInfoForm::ViewOf(int row) const
{
    COrderInfoView v;
    // A deal record supplies no balance, so v.balance stays empty on this path.
    if (m_bDeal) {
        const CNegDealRec& d = *KvTables().deals.GetRec(row);
        v.number = std::to_string(d.nDealNo);
        v.time = d.dtDeal.FormatTime();
        v.user = Field(d.szUser, sizeof d.szUser);
        v.firm = Field(d.szFirm, sizeof d.szFirm);
        v.board = Field(d.szBoardName, sizeof d.szBoardName);
        v.security = Field(d.szSecurity, sizeof d.szSecurity);
        v.account = Field(d.szTrdAcc, sizeof d.szTrdAcc);
        v.price = Amount(d.dPrice);
        v.quantity = Amount(d.dQty);
        v.reference = Field(d.szReference, sizeof d.szReference);
        SetSide(v, Field(d.szBuySell, sizeof d.szBuySell));
        return v;
    }
    const COrderRec& o = *KvTables().orders.GetRec(row);
    v.number = std::to_string(o.nOrderNo);
    v.time = o.dtEntry.FormatTime();
    v.user = Field(o.szUser, sizeof o.szUser);
    v.firm = Field(o.szFirm, sizeof o.szFirm);
    v.board = Field(o.szBoardName, sizeof o.szBoardName);
    v.security = Field(o.szSecurity, sizeof o.szSecurity);
    v.account = Field(o.szTrdAcc, sizeof o.szTrdAcc);
    v.price = Amount(o.dPrice);
    v.quantity = Amount(o.dQty);
    v.balance = Amount(o.dBalance);
    v.reference = Field(o.szReference, sizeof o.szReference);
    SetSide(v, Field(o.szBuySell, sizeof o.szBuySell));
    return v;
}
