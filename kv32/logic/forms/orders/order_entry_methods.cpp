/*
 * Applies the selected security's order-method permissions to the controls, and keeps the
 * dependent fields in step with the validity, fill, settlement, stop and yield choices.
 * SecurityChanged is the central pass. It sets each default, then applies any selections held in
 * m_pending and clears them, so each pending choice is used once. CopyMethods fills m_pending from
 * the order selected in the orders window and applies what the current controls allow. The yield
 * box swaps the price and counterpart texts, and Convert asks the injected convert function for
 * the counterpart. NumberFormat gives each number field's decimals and digits from the security
 * and from amount mode.
 */
#include "kv32/logic/forms/orders/order_entry_form.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "fw/core/msgbox.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kv32/logic/forms/orders/order_entry_text.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/local_order_table.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/prompts.h"
#include "kvcore/values/cdatetime.h"
#include "kvcore/values/number_text.h"

using namespace kvform;

namespace {

constexpr uint32_t kValidity[] = { IDC_OE_SESSION, IDC_OE_DAY, IDC_OE_GTC, IDC_OE_GTD };
// The order of kFills matters: the first enabled fill becomes the default.
constexpr uint32_t kFills[]
    = { IDC_OE_FILL_ANY, IDC_OE_FILL_MIN, IDC_OE_ALL_OR_NONE, IDC_OE_FILL_OR_KILL, IDC_OE_FILL_AND_KILL };

} // namespace

// ---- The security and the order methods it allows ----

void COrderEntryForm::SecurityChanged()
{
    // The primary layout only follows the stop and GTD permissions here, and never reads the
    // account, price or fill permissions.
    if (m_bPrimary) {
        // Stop and Good Till Date follow the security's permissions here too: a method the
        // security does not allow is never sent.
        EnableCheck(IDC_OE_STOP, Perm(kFlagStop));
        EnableCheck(IDC_OE_GTD, Perm(kFlagGoodTillDate));
        // The expiry date is usable only while GTD stays checked after the permission check.
        Enable(IDC_OE_EXPIRY_DATE, On(IDC_OE_GTD));
        if (!Perm(kFlagGoodTillDate))
            SetText(IDC_OE_EXPIRY_DATE, "");
        QuantityRule();
        return;
    }
    const SecurityRec* s = Security();
    if (s == nullptr) {
        NoSecurity();
        return;
    }
    // A security with the no-account permission disables the account and clears its selection.
    const bool account = !Perm(kFlagNoAccount);
    Enable(IDC_OE_ACCOUNT, account);
    if (account)
        SelectOnlyOrLastAccount();
    else
        C(IDC_OE_ACCOUNT).sel = -1;

    Enable(IDC_OE_PRICE, true);
    // The yield box is offered only for a security that trades by yield, and never with a preset.
    Enable(IDC_OE_YIELD, Perm(kFlagYield) && !m_bPreset);
    // Outside a private order the yield box is checked whenever it is enabled. For a private order
    // it is checked only if the prefill also gave a yield.
    Check(IDC_OE_YIELD,
        m_bPrivate ? Control(IDC_OE_YIELD).enabled && m_prefill.yieldFlag : Control(IDC_OE_YIELD).enabled);
    // When the price is not taken over, the remembered and shown price and yield texts are cleared
    // before YieldChanged swaps anything.
    if (!m_bPriceTaken) {
        m_sPriceText.clear();
        m_sYieldText.clear();
        SetText(IDC_OE_PRICE, "");
        SetText(IDC_OE_COUNTER, "");
    }
    YieldChanged();

    Enable(IDC_OE_QUANTITY, true);
    Enable(IDC_OE_HIDDEN, Perm(kFlagHidden));
    if (!Perm(kFlagHidden))
        SetText(IDC_OE_HIDDEN, "");
    Enable(IDC_OE_REFERENCE, true);
    // The work area is usable while sending to the private order book is checked, or while a
    // private order is being edited.
    Enable(IDC_OE_WAI, On(IDC_OE_SEND_POB) || m_bPrivate);
    Enable(IDC_OE_MIN_FILL, true);
    // The trigger starts disabled. StopChanged enables it at the end if stop ends up checked.
    Enable(IDC_OE_TRIGGER, false);

    Enable(IDC_OE_LIMIT, Perm(kFlagLimit));
    Enable(IDC_OE_MARKET, Perm(kFlagMarket));
    Check(IDC_OE_LIMIT, false);
    Check(IDC_OE_MARKET, false);
    // Limit is preferred over market as the default type. When neither is permitted, neither is
    // checked.
    if (Perm(kFlagLimit)) {
        Check(IDC_OE_LIMIT, true);
        LimitClicked();
    } else if (Perm(kFlagMarket)) {
        Check(IDC_OE_MARKET, true);
        MarketClicked();
    }

    Enable(IDC_OE_SESSION, Perm(kFlagSession));
    Enable(IDC_OE_DAY, Perm(kFlagDay));
    Enable(IDC_OE_GTC, Perm(kFlagGoodTillCancelled));
    // The GTD radio is offered if either a date or a time validity is allowed. The date and time
    // fields each follow their own permission.
    Enable(IDC_OE_GTD, Perm(kFlagGoodTillDate) || Perm(kFlagGoodTillTime));
    Enable(IDC_OE_EXPIRY_DATE, Perm(kFlagGoodTillDate));
    if (!Perm(kFlagGoodTillDate))
        SetText(IDC_OE_EXPIRY_DATE, "");
    Enable(IDC_OE_EXPIRY_TIME, Perm(kFlagGoodTillTime));
    Enable(IDC_OE_TIME_LABEL, Perm(kFlagGoodTillTime));
    if (!Perm(kFlagGoodTillTime))
        SetText(IDC_OE_EXPIRY_TIME, "");

    Enable(IDC_OE_FILL_ANY, Perm(kFlagFillAny));
    Enable(IDC_OE_FILL_MIN, Perm(kFlagFillMinimum));
    Enable(IDC_OE_ALL_OR_NONE, Perm(kFlagAllOrNone));
    // Fill or kill needs both all-or-none and immediate, and fill and kill needs both fill-any and
    // immediate.
    Enable(IDC_OE_FILL_OR_KILL, Perm(kFlagAllOrNone) && Perm(kFlagImmediate));
    Enable(IDC_OE_FILL_AND_KILL, Perm(kFlagFillAny) && Perm(kFlagImmediate));
    // A market order takes no all-or-none, minimum or fill-and-kill fill, so these are disabled
    // even when permitted.
    if (On(IDC_OE_MARKET))
        for (uint32_t id : { IDC_OE_ALL_OR_NONE, IDC_OE_FILL_MIN, IDC_OE_FILL_AND_KILL })
            Enable(id, false);

    EnableCheck(IDC_OE_SETTLE, Perm(kFlagSettle));
    if (!Perm(kFlagSettle))
        SetText(IDC_OE_SETTLE_DATE, "");
    EnableCheck(IDC_OE_STOP, Perm(kFlagStop));
    EnableCheck(IDC_OE_BUYIN, false);

    // A market type taken from a source order overrides the limit default, but only if the
    // security allows market orders.
    if (m_pending.market && Control(IDC_OE_MARKET).enabled) {
        Check(IDC_OE_MARKET, true);
        Check(IDC_OE_LIMIT, false);
        for (uint32_t id : { IDC_OE_ALL_OR_NONE, IDC_OE_FILL_MIN, IDC_OE_FILL_AND_KILL })
            EnableCheck(id, false);
    }
    if (m_pending.settle && Control(IDC_OE_SETTLE).enabled) {
        Check(IDC_OE_SETTLE, true);
        Enable(IDC_OE_SETTLE_LABEL, true);
        Enable(IDC_OE_SETTLE_DATE, true);
        SetText(IDC_OE_SETTLE_DATE, m_pending.settleDate);
    }
    if (m_pending.stop && Control(IDC_OE_STOP).enabled) {
        Check(IDC_OE_STOP, true);
        Enable(IDC_OE_TRIGGER, true);
        SetText(IDC_OE_TRIGGER, m_pending.trigger);
    }

    for (uint32_t id : kValidity)
        Check(id, false);
    uint32_t validity = 0;
    // A pending validity is used if its radio is enabled. Otherwise the first enabled of Day,
    // Session, GTC and GTD is chosen, so Day wins whenever it is allowed. If none is enabled, no
    // radio is checked.
    if (m_pending.validity != 0 && Control(m_pending.validity).enabled)
        validity = m_pending.validity;
    else
        for (uint32_t id : { IDC_OE_DAY, IDC_OE_SESSION, IDC_OE_GTC, IDC_OE_GTD })
            if (Control(id).enabled) {
                validity = id;
                break;
            }
    if (validity != 0)
        Check(validity, true);

    for (uint32_t id : kFills)
        Check(id, false);
    uint32_t fill = 0;
    // A pending fill is used if it is enabled, otherwise the first enabled fill in kFills order.
    if (m_pending.fill != 0 && Control(m_pending.fill).enabled)
        fill = m_pending.fill;
    else
        for (uint32_t id : kFills)
            if (Control(id).enabled) {
                fill = id;
                break;
            }
    if (fill != 0)
        Check(fill, true);
    // The pending minimum is copied only when the minimum fill is chosen. Otherwise FillChanged
    // clears the field.
    if (fill == IDC_OE_FILL_MIN)
        SetText(IDC_OE_MIN_FILL, m_pending.minFill);

    // The dependent rules run again with the final checks in place. Pending is then reset, so a
    // source order's choices do not carry over to the next security.
    ValidityChanged();
    FillChanged();
    SettleChanged();
    StopChanged();
    m_pending = Pending {};
    ShowStatus(IDC_OE_SECURITY);
}

void COrderEntryForm::NoSecurity()
{
    // With no security every order-method control is disabled and unchecked, and the value fields
    // are emptied and disabled.
    for (uint32_t id : { IDC_OE_MARKET, IDC_OE_LIMIT, IDC_OE_YIELD, IDC_OE_SESSION, IDC_OE_DAY, IDC_OE_GTC,
             IDC_OE_GTD, IDC_OE_FILL_ANY, IDC_OE_FILL_MIN, IDC_OE_ALL_OR_NONE, IDC_OE_FILL_OR_KILL,
             IDC_OE_FILL_AND_KILL, IDC_OE_SETTLE, IDC_OE_STOP, IDC_OE_BUYIN })
        EnableCheck(id, false);
    for (uint32_t id : { IDC_OE_EXPIRY_DATE, IDC_OE_EXPIRY_TIME, IDC_OE_MIN_FILL, IDC_OE_SETTLE_DATE,
             IDC_OE_TRIGGER, IDC_OE_PRICE, IDC_OE_COUNTER, IDC_OE_QUANTITY, IDC_OE_HIDDEN }) {
        SetText(id, "");
        Enable(id, false);
    }
    for (uint32_t id :
        { IDC_OE_TIME_LABEL, IDC_OE_MIN_FILL_LABEL, IDC_OE_SETTLE_LABEL, IDC_OE_TRIGGER_LABEL })
        Enable(id, false);
    C(IDC_OE_ACCOUNT).sel = -1;
    m_sPriceText.clear();
    m_sYieldText.clear();
}

void COrderEntryForm::SideChanged(int side)
{
    // Clicking the side that is already chosen changes nothing.
    if (side == m_nSide)
        return;
    m_nSide = side;
    Check(IDC_OE_BUY, side == 1);
    Check(IDC_OE_SELL, side != 1);
    // A private order keeps its texts when the side changes. Otherwise the form is prefilled again
    // for the new side, and the price and counterpart are cleared.
    if (m_bPrivate)
        return;
    Prefill();
    ApplyPrefillTexts();
    SecurityChanged();
    SetText(IDC_OE_PRICE, "");
    SetText(IDC_OE_COUNTER, "");
}

void COrderEntryForm::MarketClicked()
{
    // A market order has no price, so both the price and its counterpart are cleared.
    SetText(IDC_OE_PRICE, "");
    SetText(IDC_OE_COUNTER, "");
    bool wasChecked = false;
    // wasChecked records whether one of the three fills being disabled was chosen. Only then is
    // another fill picked: fill-any first, otherwise fill or kill.
    for (uint32_t id : { IDC_OE_ALL_OR_NONE, IDC_OE_FILL_MIN, IDC_OE_FILL_AND_KILL }) {
        wasChecked = wasChecked || On(id);
        EnableCheck(id, false);
    }
    if (wasChecked) {
        if (Control(IDC_OE_FILL_ANY).enabled)
            Check(IDC_OE_FILL_ANY, true);
        else if (Control(IDC_OE_FILL_OR_KILL).enabled)
            Check(IDC_OE_FILL_OR_KILL, true);
        FillChanged();
    }
}

void COrderEntryForm::LimitClicked()
{
    // Limit re-enables these fills from the permissions, but checks none of them.
    Enable(IDC_OE_ALL_OR_NONE, Perm(kFlagAllOrNone));
    Enable(IDC_OE_FILL_MIN, Perm(kFlagFillMinimum));
    Enable(IDC_OE_FILL_AND_KILL, Perm(kFlagFillAny) && Perm(kFlagImmediate));
}

void COrderEntryForm::ValidityChanged()
{
    if (On(IDC_OE_GTD)) {
        // The expiry date defaults to today unless a pending date was taken from a source order.
        const std::string date = m_pending.expiryDate.empty() ? Today() : m_pending.expiryDate;
        if (Perm(kFlagGoodTillDate)) {
            Enable(IDC_OE_EXPIRY_DATE, true);
            // A date already shown is kept unless a pending date overrides it. The time follows
            // the same rule, defaulting to the current time.
            if (Control(IDC_OE_EXPIRY_DATE).text.empty() || !m_pending.expiryDate.empty())
                SetText(IDC_OE_EXPIRY_DATE, date);
        }
        if (Perm(kFlagGoodTillTime)) {
            Enable(IDC_OE_TIME_LABEL, true);
            Enable(IDC_OE_EXPIRY_TIME, true);
            if (Control(IDC_OE_EXPIRY_TIME).text.empty() || !m_pending.expiryTime.empty())
                SetText(IDC_OE_EXPIRY_TIME, m_pending.expiryTime.empty() ? NowTime() : m_pending.expiryTime);
        }
        return;
    }
    // Any validity other than GTD clears and disables both expiry fields.
    for (uint32_t id : { IDC_OE_EXPIRY_DATE, IDC_OE_EXPIRY_TIME }) {
        SetText(id, "");
        Enable(id, false);
    }
    Enable(IDC_OE_TIME_LABEL, false);
}

void COrderEntryForm::SettleChanged()
{
    const bool on = On(IDC_OE_SETTLE);
    Enable(IDC_OE_SETTLE_LABEL, on);
    Enable(IDC_OE_SETTLE_DATE, on);
    // Unchecking settlement clears the date. Checking it with an empty date sets today's date.
    if (!on)
        SetText(IDC_OE_SETTLE_DATE, "");
    else if (Control(IDC_OE_SETTLE_DATE).text.empty())
        SetText(IDC_OE_SETTLE_DATE, Today());
}

void COrderEntryForm::StopChanged()
{
    const bool on = On(IDC_OE_STOP);
    Enable(IDC_OE_TRIGGER_LABEL, on);
    Enable(IDC_OE_TRIGGER, on);
    // Unchecking stop clears the trigger, so no stale trigger is read at OK.
    if (!on)
        SetText(IDC_OE_TRIGGER, "");
}

void COrderEntryForm::FillChanged()
{
    const bool minimum = On(IDC_OE_FILL_MIN);
    // The minimum quantity is cleared whenever the minimum fill is not chosen.
    if (!minimum)
        SetText(IDC_OE_MIN_FILL, "");
    Enable(IDC_OE_MIN_FILL_LABEL, minimum);
    Enable(IDC_OE_MIN_FILL, minimum);
    // Fill and kill takes no hidden quantity. Any other fill gives the hidden field back according
    // to the hidden permission.
    if (On(IDC_OE_FILL_AND_KILL)) {
        SetText(IDC_OE_HIDDEN, "");
        Enable(IDC_OE_HIDDEN, false);
    } else {
        Enable(IDC_OE_HIDDEN, Perm(kFlagHidden));
    }
}

void COrderEntryForm::YieldChanged()
{
    const SecurityRec* s = Security();
    const std::string priceWord = Kv32OrderEntryString(IDS_OE_PRICE) + ":";
    const std::string yieldWord = Kv32OrderEntryString(IDS_OE_YIELD) + ":";
    KvFormControl& price = C(IDC_OE_PRICE);
    KvFormControl& counter = C(IDC_OE_COUNTER);
    // Turning yield on remembers the shown price, puts the yield into the price field and moves
    // the price into the counterpart.
    if (On(IDC_OE_YIELD)) {
        SetText(IDC_OE_PRICE_LABEL, yieldWord);
        m_sPriceText = price.text;
        // The host is asked for a yield only when no yield is known yet and a price was entered.
        // For example, a price of 98.50 converted to 5.12 leaves 5.12 in the price field and 98.50
        // in the counterpart.
        if (counter.text.empty() && m_sYieldText.empty() && !price.text.empty() && s != nullptr) {
            // The yield of the price entered, asked once.
            CDouble yield;
            PriceYieldInput in { false, Stripped(s->szCode), Sel(IDC_OE_BOARD),
                Control(IDC_OE_SETTLE_DATE).text,
                CDouble(Str2Dbl(price.text, 0), static_cast<unsigned>(s->nPriceDec)),
                static_cast<unsigned>(s->nPriceDec), static_cast<unsigned>(s->nYieldDec) };
            if (convert && convert(in, yield) == PriceYieldResult::Converted)
                m_sYieldText = Shown(static_cast<double>(yield), s->nYieldDec);
            counter.text = m_sPriceText;
            price.text = m_sYieldText;
        } else {
            // A yield already shown in the counterpart, or remembered earlier, takes the place of
            // the price without asking the host.
            const std::string shown = counter.text.empty() ? m_sYieldText : counter.text;
            counter.text = m_sPriceText;
            price.text = shown;
        }
        SetText(IDC_OE_COUNTER_LABEL, priceWord);
    } else {
        SetText(IDC_OE_PRICE_LABEL, priceWord);
        // Turning yield off swaps the texts back only when the price is not taken over. Otherwise
        // the price field keeps its text.
        if (!m_bPriceTaken) {
            m_sYieldText = price.text;
            const std::string shown = counter.text.empty() ? m_sPriceText : counter.text;
            counter.text = m_sYieldText;
            price.text = shown;
        }
        SetText(IDC_OE_COUNTER_LABEL, yieldWord);
    }
    // The counterpart is recomputed after every swap, so it always matches the field that now
    // holds the value.
    Convert();
}

void COrderEntryForm::Convert()
{
    // The primary layout has no counterpart to convert.
    if (m_bPrimary) {
        QuantityRule();
        return;
    }
    const SecurityRec* s = Security();
    const std::string& text = Control(IDC_OE_PRICE).text;
    if (!HasYields()) {
        // A share has no yield: asking the host would only show a number without meaning.
        SetText(IDC_OE_COUNTER, "");
        return;
    }
    // There is nothing to convert without a security, without a price text or without a conversion
    // function. In these cases the counterpart is left as it is.
    if (s == nullptr || text.empty() || !convert)
        return;
    const bool yield = On(IDC_OE_YIELD);
    // The decimals follow the direction of the conversion. In yield mode the text is read with the
    // yield decimals and the result is shown with the price decimals.
    const int from = yield ? s->nYieldDec : s->nPriceDec;
    const int to = yield ? s->nPriceDec : s->nYieldDec;
    PriceYieldInput in { yield, Stripped(s->szCode), Sel(IDC_OE_BOARD), Control(IDC_OE_SETTLE_DATE).text,
        CDouble(Str2Dbl(text, 0), static_cast<unsigned>(from)), static_cast<unsigned>(s->nPriceDec),
        static_cast<unsigned>(s->nYieldDec) };
    CDouble out;
    // A converted value is shown in the counterpart. A failure, or a request that was not sent,
    // clears it. Any other result leaves the counterpart unchanged.
    switch (convert(in, out)) {
    case PriceYieldResult::Converted:
        SetText(IDC_OE_COUNTER, Shown(static_cast<double>(out), to));
        break;
    case PriceYieldResult::Failed:
    case PriceYieldResult::NotSent:
        SetText(IDC_OE_COUNTER, "");
        break;
    default:
        break;
    }
}

void COrderEntryForm::QuantityRule()
{
    // Nothing to hold: NumberFormat gives the price 12 digits as an amount
    // while the quantity is 0, and OK reads the amount from the quantity itself.
}

bool COrderEntryForm::AmountMode() const
{
    if (!m_bPrimary)
        return false;
    // Amount mode holds when the quantity text reads as a typed number whose whole and fraction
    // parts are both empty. Text that does not read as a number gives false.
    const std::optional<KvTypedNumber> quantity = ReadTypedNumber(Control(IDC_OE_QUANTITY).text);
    return quantity && quantity->whole.empty() && quantity->fraction.empty();
}

KvNumberFieldFormat COrderEntryForm::NumberFormat(uint32_t id) const
{
    const SecurityRec* s = Security();
    // Negative decimals from the security table are clamped to 0, and no security means 0
    // decimals.
    const int priceDecimals = s != nullptr ? std::max(0, static_cast<int>(s->nPriceDec)) : 0;
    const int yieldDecimals = s != nullptr ? std::max(0, static_cast<int>(s->nYieldDec)) : 0;
    const bool yield = On(IDC_OE_YIELD);
    const bool amount = AmountMode();
    // The field's digits switch to the amount width in amount mode and to the price width
    // otherwise.
    const int priceDigits = amount ? KvOrderRecord::kAmountWidth : KvOrderRecord::kPriceWidth;
    // An amount is whole: the edit takes no decimals, so that all its 12 digits are whole ones.
    const int amountOrPriceDecimals = amount ? 0 : priceDecimals;
    switch (id) {
    case IDC_OE_PRICE:
        // Only a yield may be negative.
        return { yield ? yieldDecimals : amountOrPriceDecimals, priceDigits, yield };
    case IDC_OE_TRIGGER:
        return { amountOrPriceDecimals, priceDigits, false };
    default:
        // The quantity, hidden and minimum fields take whole numbers of up to kQuantityDigits
        // digits and are never negative.
        return { 0, kQuantityDigits, false };
    }
}

void COrderEntryForm::ShowNumber(uint32_t id, const std::string& text)
{
    // Only stores the reformatted text. Unlike Type, it does not clear the counterpart.
    if (Has(id))
        C(id).text = text;
}

void COrderEntryForm::ShowStatus(uint32_t id)
{
    if (id == IDC_OE_SECURITY) {
        if (const SecurityRec* s = Security())
            m_statusPrompt.Show(Stripped(s->szName));
    } else if (id == IDC_OE_ACCOUNT) {
        std::string name;
        // The account's name is shown empty when there is no session, or when FindName leaves it
        // unset.
        if (const CTrAccLocalArray* accounts = GetCurrentSessionData())
            accounts->FindName(Sel(IDC_OE_ACCOUNT), name);
        m_statusPrompt.Show(name);
    }
}

void COrderEntryForm::CopyMethods()
{
    KvActiveRow* active = KvActiveListRow();
    COrderTable& orders = OrderTable();
    // Copies methods only from the orders window, and only when its selected row is a real order.
    if (active == nullptr || active->TableId() != kListOrders || active->RecordIndex() < 0
        || active->RecordIndex() >= orders.GetCount())
        return;
    const COrderRec& o = *orders.GetRec(active->RecordIndex());
    const std::string flags = Stripped(o.szType);
    PendingFromFlags(flags, Stripped(o.szExpiryDate), Stripped(o.szExpiryTime), o.dFillMinQty,
        o.dtSettle.FormatDateVORL(), o.dTriggerPrice);
    // Market is tried before limit. Either one applies only if the security allows it now.
    if (KvFlagSet(flags, kFlagMarket) && Control(IDC_OE_MARKET).enabled) {
        Check(IDC_OE_MARKET, true);
        Check(IDC_OE_LIMIT, false);
        MarketClicked();
    } else if (KvFlagSet(flags, kFlagLimit) && Control(IDC_OE_LIMIT).enabled) {
        Check(IDC_OE_LIMIT, true);
        Check(IDC_OE_MARKET, false);
        LimitClicked();
    }
    // Each pending choice is applied only if its control is enabled for the current security, and
    // the rule that depends on it runs afterwards.
    if (m_pending.validity != 0 && Control(m_pending.validity).enabled) {
        for (uint32_t id : kValidity)
            Check(id, id == m_pending.validity);
        ValidityChanged();
    }
    if (m_pending.fill != 0 && Control(m_pending.fill).enabled) {
        for (uint32_t id : kFills)
            Check(id, id == m_pending.fill);
        FillChanged();
        // FillChanged clears the minimum field, so the pending minimum is written after it runs.
        if (m_pending.fill == IDC_OE_FILL_MIN)
            SetText(IDC_OE_MIN_FILL, m_pending.minFill);
    }
    if (m_pending.stop && Control(IDC_OE_STOP).enabled) {
        Check(IDC_OE_STOP, true);
        StopChanged();
        SetText(IDC_OE_TRIGGER, m_pending.trigger);
    }
    if (m_pending.settle && Control(IDC_OE_SETTLE).enabled) {
        Check(IDC_OE_SETTLE, true);
        // The settlement date is set before SettleChanged runs, so SettleChanged keeps it instead
        // of putting today's date.
        SetText(IDC_OE_SETTLE_DATE, m_pending.settleDate);
        SettleChanged();
    }
    // The pending choices are dropped once applied, so the next SecurityChanged starts from the
    // defaults.
    m_pending = Pending {};
}
