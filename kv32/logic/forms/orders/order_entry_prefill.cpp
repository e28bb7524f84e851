/*
 * Prepares the order entry form when it opens, filling it from the list row the user had active.
 * Init fills the lists, calls Prefill unless the form is preset, and lets ApplyPrefillTexts copy
 * m_prefill into the controls before dependent controls are refreshed. Prefill reads the active
 * row of the security, order, trade or deal tables, the two book lists, or the local order book
 * into m_prefill. For a local book entry it calls PendingFromFlags, which turns the stored flag
 * string into the m_pending choices for validity, fill, settle, stop and market.
 */
#include "kv32/logic/forms/orders/order_entry_form.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "fw/core/msgbox.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/local_order_table.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kv32/logic/forms/orders/order_entry_text.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/prompts.h"
#include "kvcore/values/cdatetime.h"
#include "kvcore/values/number_text.h"

using namespace kvform;

// ---- Initialisation and prefill ----

void COrderEntryForm::Init()
{
    // References, accounts and boards are filled first because ApplyPrefillTexts selects items in
    // them by text.
    FillReferences();
    FillAccounts();
    FillBoards();
    if (!m_bPrimary)
        C(IDC_OE_WAI).items = LocalOrderTable().FillWorkAreas();
    if (!m_bPreset)
        Prefill();
    else if (Has(IDC_OE_YIELD))
        C(IDC_OE_YIELD).enabled = false;
    ApplyPrefillTexts();
    if (!m_prefill.account.empty())
        SelectAccountText(m_prefill.account);
    if (OrderExit() == 0)
        C(fw::kIdCancel).text = Kv32OrderEntryString(IDS_OE_CLOSE);
    // A market order starts with an empty price; m_sPriceText keeps the starting price text.
    if (On(IDC_OE_MARKET))
        SetText(IDC_OE_PRICE, "");
    m_sPriceText = Control(IDC_OE_PRICE).text;

    // These refreshes run only after the texts are in place; validity, settle and stop are
    // refreshed only when the form is not primary.
    SecurityChanged();
    ShowStatus(IDC_OE_SECURITY);
    if (!m_bPrimary) {
        ValidityChanged();
        SettleChanged();
        StopChanged();
    }
    Convert();
    m_bPriceTaken = false;
    if (m_bCopyMethods)
        CopyMethods();
}

void COrderEntryForm::Prefill()
{
    // The private book row is read only when the form was private on entry.
    const bool keepPrivate = m_bPrivate;
    m_prefill = Prefilled {};
    KvActiveRow* active = KvActiveListRow();
    // A primary form or no active row leaves m_prefill empty.
    if (m_bPrimary || active == nullptr)
        return;
    const int row = active->RecordIndex();
    const int column = active->CurrentColumn();
    const bool selling = m_nSide != 1;
    // On a hit, the board and security are overwritten with the names from the security table and
    // the index is returned; on a miss it returns -1 and m_prefill is left as it was.
    const auto nameAndBoard = [this](std::string_view code) {
        const int s = SecurityTable().FindByCode(code);
        if (s < 0)
            return -1;
        const SecurityRec& rec = *SecurityTable().GetRec(s);
        m_prefill.board = Stripped(rec.szBoardName);
        m_prefill.security = Stripped(rec.szShortName);
        return s;
    };
    // The row's own names are taken first and replaced by the security table's names when its code
    // is found.
    const auto takeRow = [&](const auto& rec) {
        m_prefill.board = Stripped(rec.szBoardName);
        m_prefill.security = Stripped(rec.szSecurity);
        nameAndBoard(Stripped(rec.szSecurityCode));
        m_prefill.price = Shown(rec.dPrice);
        m_prefill.quantity = Shown(rec.dQty);
    };
    const auto bookRow = [&](int bidSizeCol, int bidCol, int offerSizeCol, int offerCol) {
        const int s = nameAndBoard(active->BookSecurityKey());
        if (s < 0)
            return;
        const int dec = SecurityTable().GetRec(s)->nPriceDec;
        const KvBookRow r = active->BookRow();
        const bool sizeOrPrice = selling ? (column == bidSizeCol || column == bidCol)
                                         : (column == offerSizeCol || column == offerCol);
        // Selling to the bid the user points at, or buying the offer; else the other side's price.
        const bool bid = selling == sizeOrPrice;
        m_prefill.price = Shown(static_cast<double>(bid ? r.bid : r.offer), dec);
        if (sizeOrPrice)
            m_prefill.quantity = Shown(bid ? r.bidSize : r.offerSize);
    };

    switch (active->TableId()) {
    case kListSecurities: {
        CSecurityTable& table = SecurityTable();
        if (row < 0 || row >= table.GetCount())
            return;
        const SecurityRec& s = *table.GetRec(row);
        m_prefill.board = Stripped(s.szBoardName);
        m_prefill.security = Stripped(s.szShortName);
        // pointed tells whether the cursor sits on one of the columns this side trades against;
        // the bid or offer is then chosen as in bookRow.
        const bool pointed = selling ? (column == 4 || column == 19) : (column == 5 || column == 22);
        const bool bid = selling == pointed;
        const CDouble& price = bid ? s.dBid : s.dOffer;
        if (pointed) {
            m_prefill.price = Shown(static_cast<double>(price), s.nPriceDec);
            m_prefill.quantity = Shown(bid ? s.dBidDepth : s.dOfferDepth);
        } else if (Nonzero(price)) {
            m_prefill.price = Shown(static_cast<double>(price), s.nPriceDec);
        }
        if (!m_prefill.price.empty() && Nonzero(bid ? s.dBidYield : s.dOfferYield))
            m_prefill.yield = Shown(static_cast<double>(bid ? s.dBidYield : s.dOfferYield), s.nYieldDec);
        // A missing or zero price is replaced by the first nonzero of close, previous and
        // reference price, and the yield is dropped with it.
        if (m_prefill.price.empty() || Str2Dbl(m_prefill.price, 0) == 0) {
            m_prefill.price.clear();
            m_prefill.yield.clear();
            for (const CDouble* fallback : { &s.dClose, &s.dPrevPrice, &s.dRefPrice })
                if (Nonzero(*fallback)) {
                    m_prefill.price = Shown(static_cast<double>(*fallback), s.nPriceDec);
                    break;
                }
        }
        break;
    }
    case kListOrders: {
        COrderTable& orders = OrderTable();
        if (row < 0 || row >= orders.GetCount())
            return;
        const COrderRec& o = *orders.GetRec(row);
        takeRow(o);
        // Setting the last trading account lets SelectOnlyOrLastAccount pick this order's account.
        KvLastTradingAccount() = Stripped(o.szTrdAcc);
        m_prefill.reference = Stripped(o.szReference);
        break;
    }
    case kListTrades: {
        CTradeTable& trades = TradeTable();
        if (row < 0 || row >= trades.GetCount())
            return;
        takeRow(*trades.GetRec(row));
        break;
    }
    case kListNegDeals: {
        CNegDealTable& deals = NegDealTable();
        if (row < 0 || row >= deals.GetCount())
            return;
        takeRow(*deals.GetRec(row));
        break;
    }
    case kListOrderBook:
        bookRow(2, 4, 7, 5);
        break;
    case kListMarketOrders:
        bookRow(2, 3, 5, 4);
        break;
    case kListPrivateOrders: {
        CLocalOrderTable& book = LocalOrderTable();
        // m_bPrivateRead makes this a one-time read, and an out-of-range index reads nothing.
        if (!keepPrivate || m_bPrivateRead || m_nPrivate < 0 || m_nPrivate >= book.GetSize())
            return;
        m_bPrivateRead = true;
        const CLocalOrderRec& p = *book.GetAt(m_nPrivate);
        m_prefill.board = Stripped(p.szBoardName);
        m_prefill.security = Stripped(p.szSecurity);
        nameAndBoard(Stripped(p.szSecurityCode));
        m_prefill.price = Shown(p.dPrice);
        m_prefill.yield = Shown(p.dYield);
        m_prefill.yieldFlag = p.nEntryMark != 0;
        m_prefill.quantity = Shown(p.dQty);
        m_prefill.reference = Stripped(p.szReference);
        m_prefill.account = Stripped(p.szTrdAcc);
        m_prefill.workArea = Stripped(p.szWorkArea);
        // An entry already in the book cannot be sent to it again, and its work area stays
        // editable.
        if (Has(IDC_OE_SEND_POB))
            C(IDC_OE_SEND_POB).enabled = false;
        Enable(IDC_OE_WAI, true);
        const std::string flags = Stripped(p.szType);
        PendingFromFlags(flags, p.dtExpiry.FormatDateVORL(), Stripped(p.szExpiryTimeText), p.dFillMinQty,
            p.dtSettle.FormatDateVORL(), p.dTriggerPrice);
        m_bPosition5 = KvFlagSet(flags, kFlagMarketMaker);
        const std::string buy = Kv32TradingString(IDS_SIDE_BUY);
        const std::string side = Stripped(p.szBuySell);
        // A side matching the buy string or "B" is a buy and anything else is a sell; the radio
        // buttons follow.
        m_nSide = side == buy || side == "B" ? 1 : 2;
        C(IDC_OE_BUY).checked = m_nSide == 1;
        C(IDC_OE_SELL).checked = m_nSide != 1;
        break;
    }
    default:
        break;
    }
}

// Validity takes the first of session, day, good till cancelled, then good till date or time, and
// only that last choice keeps the expiry texts. Fill takes fill any before minimum before all or
// none, with immediate choosing the kill variant. For example, all or none plus immediate gives
// IDC_OE_FILL_OR_KILL, which is the pair Ok sets for fill or kill.
void COrderEntryForm::PendingFromFlags(const std::string& flags, const std::string& expiryDate,
    const std::string& expiryTime, const CDouble& minFill, const std::string& settleDate,
    const CDouble& trigger)
{
    const auto f = [&](int pos) { return KvFlagSet(flags, pos); };
    m_pending = Pending {};
    if (f(kFlagSession))
        m_pending.validity = IDC_OE_SESSION;
    else if (f(kFlagDay))
        m_pending.validity = IDC_OE_DAY;
    else if (f(kFlagGoodTillCancelled))
        m_pending.validity = IDC_OE_GTC;
    else if (f(kFlagGoodTillDate) || f(kFlagGoodTillTime)) {
        m_pending.validity = IDC_OE_GTD;
        m_pending.expiryDate = expiryDate;
        m_pending.expiryTime = expiryTime;
    }
    const bool kill = f(kFlagImmediate);
    if (f(kFlagFillAny))
        m_pending.fill = kill ? IDC_OE_FILL_AND_KILL : IDC_OE_FILL_ANY;
    else if (f(kFlagFillMinimum)) {
        m_pending.fill = IDC_OE_FILL_MIN;
        m_pending.minFill = Shown(minFill);
    } else if (f(kFlagAllOrNone))
        m_pending.fill = kill ? IDC_OE_FILL_OR_KILL : IDC_OE_ALL_OR_NONE;
    // The settle date and trigger are kept whatever their flags say.
    m_pending.settle = f(kFlagSettle);
    m_pending.settleDate = settleDate;
    m_pending.stop = f(kFlagStop);
    m_pending.trigger = Shown(trigger);
    m_pending.market = f(kFlagMarket);
}

// The board is selected before FillSecurities so the security list matches it; a text with no
// match leaves the current selection.
void COrderEntryForm::ApplyPrefillTexts()
{
    KvFormControl& boards = C(IDC_OE_BOARD);
    const auto board = std::find(boards.items.begin(), boards.items.end(), m_prefill.board);
    if (board != boards.items.end())
        boards.sel = static_cast<int>(board - boards.items.begin());
    FillSecurities();
    KvFormControl& secs = C(IDC_OE_SECURITY);
    const auto sec = std::find(secs.items.begin(), secs.items.end(), m_prefill.security);
    if (sec != secs.items.end()) {
        secs.sel = static_cast<int>(sec - secs.items.begin());
        // data runs parallel to items, so the same index yields the security number.
        m_nSecurity = secs.data[static_cast<size_t>(secs.sel)];
    }
    SelectOnlyOrLastAccount();
    SetText(IDC_OE_QUANTITY, m_prefill.quantity);
    SetText(IDC_OE_PRICE, m_prefill.price);
    // The yield goes to the counter box only when there is no price, but m_sYieldText keeps it
    // either way.
    if (!m_bPrimary && !m_prefill.yield.empty()) {
        if (m_prefill.price.empty())
            SetText(IDC_OE_COUNTER, m_prefill.yield);
        m_sYieldText = m_prefill.yield;
    }
    if (!m_bPrimary && !m_prefill.workArea.empty())
        SetText(IDC_OE_WAI, m_prefill.workArea);
    std::string reference = m_prefill.reference;
    const CDefSelTable& defaults = DefSelTable();
    // The current default reference is used only when the row gave none and m_anChoice[1] is set.
    if (reference.empty() && defaults.m_anChoice[1] != 0)
        reference = defaults.m_sCurrent;
    SetText(ReferenceId(), reference);
}
