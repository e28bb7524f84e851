/*
 * The market maker quote form: a buy half and a sell half for one security on one board, each with
 * an account, a price or yield, a quantity, an optional top-up and a reference, sent together as
 * one record by kMMOrderTransaction. A Side holds one half's control ids, edit wrappers and
 * price/yield swap state, so most handlers run once per side. Choosing a board refills the
 * securities; choosing a security applies its rules to both halves and, after startup, brings back
 * the quote last kept for it. m_bStarting marks onInitDialog, during which handlers skip swapping,
 * conversion, remembering the account and restoring quotes. Send validates, keeps the quote,
 * builds the record, optionally confirms each side, then transmits.
 */
#include "kv32/ui/dialogs/market/mm_order_dlg.h"

#include <cstring>

#include "fw/core/msgbox.h"
#include "fw/ui/text.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kv32/logic/host/price_yield.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/side_colours.h"
#include "kv32/ui/windows/quote_wnd.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/ui/sendable_text.h"
#include "kvcore/app/prompts.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/values/number_text.h"

namespace {

// Limits set on the fields in onInitDialog: prices take 9 digits, quantity and top-up take 12, and
// quantity and top-up are capped at 4294967295, the largest uint32_t.
constexpr int kPriceDigits = 9;
constexpr int kQuantityDigits = 12;
constexpr double kQuantityMax = 4294967295.0;

// A value of 0 keeps the dialog open after a send and relabels Cancel with the close string; any
// other value, or 1 when there is no session, closes it after a successful send.
int OrderExitSetting()
{
    const CSession* session = KvSession();
    return session != nullptr ? session->m_bOrderExit : 1;
}

} // namespace

// One half of the form: its control ids, the edit wrappers bound to them in doDataExchange, the
// swap state used when toggling price and yield, and the price caption captured at init.
struct CMMkrOrder::Side {
    bool buy;
    uint32_t account, price, yield, converted, quantity, topUp, useTopUp, lot, reference, priceLabel,
        convertedLabel;
    CDblEdit priceEdit;
    CIntEdit quantityEdit;
    CIntEdit topUpEdit;
    KvPriceYieldSwap swap;
    // The template's caption keeps the key that jumps to the price; the yield caption has none.
    std::string priceCaption;
};

// Each Side is built in member order; the five trailing {} value-initialise the three edits, the
// swap and the caption, which onInitDialog fills.
CMMkrOrder::CMMkrOrder(QWidget* parent)
    : CTDialogVorl(Kv32MarketDialog(IDD_MM_ORDER), parent)
    , m_buy(new Side { true, IDC_MM_BUY_ACCOUNT, IDC_MM_BUY_PRICE, IDC_MM_BUY_YIELD, IDC_MM_BUY_CONVERTED,
          IDC_MM_BUY_QUANTITY, IDC_MM_BUY_TOPUP, IDC_MM_BUY_USE_TOPUP, IDC_MM_BUY_LOT, IDC_MM_BUY_REFERENCE,
          IDC_MM_BUY_PRICE_LABEL, IDC_MM_BUY_CONVERTED_LABEL, {}, {}, {}, {}, {} })
    , m_sell(new Side { false, IDC_MM_SELL_ACCOUNT, IDC_MM_SELL_PRICE, IDC_MM_SELL_YIELD,
          IDC_MM_SELL_CONVERTED, IDC_MM_SELL_QUANTITY, IDC_MM_SELL_TOPUP, IDC_MM_SELL_USE_TOPUP,
          IDC_MM_SELL_LOT, IDC_MM_SELL_REFERENCE, IDC_MM_SELL_PRICE_LABEL, IDC_MM_SELL_CONVERTED_LABEL, {},
          {}, {}, {}, {} })
{
    // Handlers for both halves are registered in one loop; each lambda captures its Side pointer,
    // which lives as long as m_buy and m_sell.
    fw::CommandMap& map = commands();
    map.onNotify(IDC_MM_BOARD, fw::Notify::SelChange, [this] { BoardChanged(); });
    map.onNotify(IDC_MM_SECURITY, fw::Notify::SelChange, [this] { SecurityChanged(); });
    // While the security list has focus the status bar shows the chosen security's full name;
    // KillFocus brings the bar's text back.
    map.onNotify(IDC_MM_SECURITY, fw::Notify::SetFocus, [this] {
        if (m_nSecurity >= 0)
            m_statusPrompt.Show(SecurityTable().GetRec(m_nSecurity)->szName);
    });
    map.onNotify(IDC_MM_SECURITY, fw::Notify::KillFocus, [this] { m_statusPrompt.Restore(); });
    map.onNotify(IDC_MM_SEND_BUY, fw::Notify::Clicked, [this] { Send(KvMMSend::Buy); });
    map.onNotify(IDC_MM_SEND_SELL, fw::Notify::Clicked, [this] { Send(KvMMSend::Sell); });
    for (Side* side : { m_buy.get(), m_sell.get() }) {
        map.onNotify(side->yield, fw::Notify::Clicked, [this, side] { YieldToggled(*side); });
        map.onNotify(side->useTopUp, fw::Notify::Clicked, [this, side] { UseTopUpClicked(*side); });
        map.onNotify(side->price, fw::Notify::KillFocus, [this, side] { Convert(*side); });
        // Focus on any of a side's number fields shows the live quote in that side's half of the
        // quote area; leaving the field destroys it.
        for (uint32_t id : { side->price, side->quantity, side->topUp }) {
            map.onNotify(id, fw::Notify::SetFocus, [this, buy = side->buy] { ShowQuote(buy); });
            map.onNotify(id, fw::Notify::KillFocus, [this] { HideQuote(); });
        }
        const uint32_t account = side->account;
        map.onNotify(account, fw::Notify::SelChange, [this, account] { SelectAccount(account); });
        map.onNotify(account, fw::Notify::SetFocus,
            [this, account] { m_statusPrompt.Show(KvAccountName(itemText(account))); });
        map.onNotify(account, fw::Notify::KillFocus, [this] { m_statusPrompt.Restore(); });
    }
}

CMMkrOrder::~CMMkrOrder() = default;

void CMMkrOrder::doDataExchange(fw::DataExchange& dx)
{
    // The rest of the dialog reads and writes each side's price, quantity and top-up through these
    // wrappers rather than through the raw controls.
    for (Side* side : { m_buy.get(), m_sell.get() }) {
        DDX_Control(dx, side->price, side->priceEdit, true);
        DDX_Control(dx, side->quantity, side->quantityEdit, true);
        DDX_Control(dx, side->topUp, side->topUpEdit, true);
    }
}

bool CMMkrOrder::onInitDialog()
{
    // Set before the base init so that the calls below (SelectAccount, BoardChanged,
    // SecurityChanged, YieldToggled) treat the fill-in as startup.
    m_bStarting = true;
    CTDialogVorl::onInitDialog();
    // Captured here, while the labels still hold the template text and before YieldToggled
    // overwrites them.
    for (Side* side : { m_buy.get(), m_sell.get() })
        side->priceCaption = itemText(side->priceLabel);
    // The quote window takes a place of its own, so that it never hides the field being typed in.
    if (QWidget* area = item(IDC_MM_QUOTE_AREA))
        area->setMinimumHeight(CQuoteWnd(this).sizeHint().height());
    for (Side* side : { m_buy.get(), m_sell.get() }) {
        side->priceEdit.SetMaxDigits(kPriceDigits);
        side->priceEdit.Clear();
        for (CIntEdit* e : { &side->quantityEdit, &side->topUpEdit }) {
            e->SetMaxDigits(kQuantityDigits);
            e->SetMin(0);
            e->SetMax(kQuantityMax);
            e->Clear();
        }
        side->swap.Clear();
        KvFillTradingAccounts(*this, side->account);
        SelectAccount(side->account);
        // The remembered trading account is preselected if this list holds it, else the first
        // account, else none; an empty name or an empty list gives -1.
        const int last = KvLastTradingAccount().empty()
            ? -1
            : findStringExact(side->account, -1, KvLastTradingAccount());
        setCurSel(side->account, last >= 0 ? last : (itemCount(side->account) > 0 ? 0 : -1));
    }
    // The confirm box follows the session's confirm setting, and is unchecked when ps is null.
    checkButton(IDC_MM_CONFIRM, ps != nullptr && ps->m_bConfirm ? 1 : 0);
    for (const std::string& name : BoardTable().FillList())
        addString(IDC_MM_BOARD, name);
    // No board is chosen at first, so the security list stays empty unless an active security row
    // preselects one below.
    setCurSel(IDC_MM_BOARD, -1);

    // When the active list row is a valid security, its board is looked up from the four
    // characters at positions 1 to 4 of its code. Both lists are then preselected; a code shorter
    // than 5 characters gives no board.
    const KvActiveRow* active = KvActiveListRow();
    if (active != nullptr && active->TableId() == kListSecurities && active->RecordIndex() >= 0
        && active->RecordIndex() < SecurityTable().GetCount()) {
        const SecurityRec& s = *SecurityTable().GetRec(active->RecordIndex());
        // The code array may be full without a terminating zero, so its length is bounded by the
        // array size.
        const std::string key(s.szCode, strnlen(s.szCode, sizeof s.szCode));
        const int board = key.size() >= 5 ? BoardTable().FindByCode(key.substr(1, 4).c_str()) : -1;
        if (board >= 0) {
            setCurSel(IDC_MM_BOARD, findStringExact(IDC_MM_BOARD, -1, BoardTable().GetRec(board)->szName));
            BoardChanged();
            setCurSel(IDC_MM_SECURITY, findStringExact(IDC_MM_SECURITY, -1, s.szShortName));
        }
    }
    if (OrderExitSetting() == 0)
        setItemText(fw::kIdCancel, Kv32OrderEntryString(IDS_OE_CLOSE));
    // BoardChanged ran SecurityChanged before the security was selected. This call applies the
    // rules of the final selection, or runs with row -1 when none was made.
    SecurityChanged();
    // Each non-static control of the IDD_MM_ORDER template gets its tooltip, where one is defined
    // for its id.
    for (const fw::DialogTemplate& t : Kv32MarketDialogTemplates())
        if (t.id == IDD_MM_ORDER)
            for (const fw::ControlDef& c : t.controls)
                if (QWidget* w = c.id != fw::kStaticId ? item(c.id) : nullptr)
                    if (const std::string tip = Kv32MarketMakerTip(c.id); !tip.empty())
                        w->setToolTip(fw::toQt(tip));
    // From here handlers run as user actions: swaps, conversions, remembered accounts and restored
    // quotes.
    m_bStarting = false;
    return true;
}

std::string CMMkrOrder::BoardName() const
{
    return itemText(IDC_MM_BOARD);
}

// Shows the account's name on the status bar. After startup the choice also becomes the remembered
// trading account, which onInitDialog and SecurityChanged preselect.
void CMMkrOrder::SelectAccount(uint32_t id)
{
    const std::string account = itemText(id);
    if (account.empty())
        return;
    m_statusPrompt.Show(KvAccountName(account));
    if (!m_bStarting)
        KvLastTradingAccount() = account;
}

void CMMkrOrder::BoardChanged()
{
    // The current name is kept so the same security stays selected on the new board when listed
    // there; otherwise the selection becomes -1.
    const std::string previous = itemText(IDC_MM_SECURITY);
    resetContent(IDC_MM_SECURITY);
    for (const KvMMSecurityChoice& c : MarketMakerSecurities(BoardName())) {
        const int at = addString(IDC_MM_SECURITY, c.name);
        // Each item carries its security table row, which SecurityChanged reads back through
        // itemData.
        setItemData(IDC_MM_SECURITY, at, static_cast<uint64_t>(c.row));
    }
    setCurSel(IDC_MM_SECURITY, previous.empty() ? -1 : findStringExact(IDC_MM_SECURITY, -1, previous));
    SecurityChanged();
}

void CMMkrOrder::SecurityChanged()
{
    const int at = curSel(IDC_MM_SECURITY);
    // No selection gives row -1, which MarketMakerRules is asked about like any other row.
    const int row = at < 0 ? -1 : static_cast<int>(itemData(IDC_MM_SECURITY, at));
    const KvMMSecurityRules rules = MarketMakerRules(row);
    // Here m_nSecurity becomes -1, which ShowQuote, Convert and Send test, while m_rules keeps the
    // previous security's values.
    if (!rules.found) {
        // Nothing to quote: nothing may be sent.
        m_nSecurity = -1;
        for (uint32_t id : { uint32_t(IDC_MM_SEND_BUY), uint32_t(IDC_MM_SEND_SELL), uint32_t(fw::kIdOk) })
            enableItem(id, false);
        return;
    }
    m_nSecurity = row;
    m_rules = rules;
    for (Side* side : { m_buy.get(), m_sell.get() }) {
        enableItem(side->yield, rules.yield);
        // Each side starts in yield mode exactly when the security allows yield; YieldToggled then
        // sets labels, decimals and the converted field.
        checkButton(side->yield, rules.yield ? 1 : 0);
        YieldToggled(*side);
        enableItem(side->account, rules.accounts);
        // With accounts disabled there is no selection and TakeSide sends an empty account. With
        // more than one account the remembered one is preferred, else the first.
        if (!rules.accounts)
            setCurSel(side->account, -1);
        else if (itemCount(side->account) > 1) {
            const int last = KvLastTradingAccount().empty()
                ? -1
                : findStringExact(side->account, -1, KvLastTradingAccount());
            setCurSel(side->account, last >= 0 ? last : 0);
        } else
            setCurSel(side->account, itemCount(side->account) > 0 ? 0 : -1);
        // Decimals follow the mode just set, and the price resets to 0; after startup
        // ApplyLastQuote may replace it.
        side->priceEdit.SetDecMax(rules.yield ? rules.yieldDecimals : rules.priceDecimals);
        side->priceEdit.SetValue(0);
        for (uint32_t id : { side->price, side->quantity, side->reference })
            enableItem(id, true);
        setItemText(side->lot, rules.lot);
        enableItem(side->topUp, rules.topUp);
        enableItem(side->useTopUp, rules.topUp);
        // The use-top-up box starts unchecked on every security change; without top-up the
        // quantity is also cleared.
        checkButton(side->useTopUp, 0);
        if (!rules.topUp)
            side->topUpEdit.Clear();
        for (uint32_t id : { side->price, side->topUp })
            if (QWidget* w = item(id))
                w->update();
    }
    for (uint32_t id : { uint32_t(IDC_MM_SEND_BUY), uint32_t(IDC_MM_SEND_SELL), uint32_t(fw::kIdOk) })
        enableItem(id, true);
    enableItem(IDC_MM_SESSION, rules.session);
    enableItem(IDC_MM_DAY, rules.day);
    checkButton(IDC_MM_SESSION, 0);
    checkButton(IDC_MM_DAY, 0);
    // Both validity boxes were cleared above; the one MarketMakerValidity names, if any (0 for
    // none), is checked.
    if (const unsigned validity = MarketMakerValidity(rules, IDC_MM_SESSION, IDC_MM_DAY); validity != 0)
        checkButton(validity, 1);
    m_statusPrompt.Show(SecurityTable().GetRec(row)->szName);
    // The kept quote is applied only after the rules, so it lands in fields with the right
    // decimals and enabled state.
    if (!m_bStarting)
        ApplyLastQuote();
}

// Brings back, for both sides, the price, quantity and top-up last kept for m_nSecurity; an empty
// kept text clears its field.
void CMMkrOrder::ApplyLastQuote()
{
    KvMMQuoteSide buy, sell;
    KvLastQuote(m_nSecurity, buy, sell);
    for (Side* side : { m_buy.get(), m_sell.get() }) {
        const KvMMQuoteSide& q = side->buy ? buy : sell;
        // The quote last sent comes back digit for digit, in the user's number form of the moment
        // (which may have changed since it was sent).
        for (auto [edit, text] :
            { std::pair<CBaseNumEdit*, const std::string*> { &side->priceEdit, &q.price },
                { &side->quantityEdit, &q.quantity }, { &side->topUpEdit, &q.topUp } }) {
            if (text->empty())
                edit->Clear();
            else
                edit->ShowPlainText(*text);
        }
        // The top-up box is restored only where the security allows top-up; UseTopUpClicked then
        // enables or clears the top-up field to match.
        if (isItemEnabled(side->useTopUp)) {
            checkButton(side->useTopUp, q.useTopUp ? 1 : 0);
            UseTopUpClicked(*side);
        }
        for (uint32_t id : { side->price, side->quantity, side->topUp })
            if (QWidget* w = item(id))
                w->update();
    }
}

// Relabels the price and converted fields and sets the decimals for the mode, 2 when no security
// is chosen. After startup the swap turns the current price and converted texts into the price
// text for the new mode. The converted field is then recomputed.
void CMMkrOrder::YieldToggled(Side& side)
{
    const bool yield = isButtonChecked(side.yield) != 0;
    const std::string price = Kv32DealDialogString(IDS_DEAL_PRICE) + ':';
    const std::string yieldText = Kv32DealDialogString(IDS_DEAL_YIELD) + ':';
    // The yield caption carries no key letter, while the price caption keeps the template's; an
    // empty captured caption falls back to the plain string.
    setItemText(side.priceLabel, yield ? yieldText : side.priceCaption.empty() ? price : side.priceCaption);
    setItemText(side.convertedLabel, yield ? price : yieldText);
    side.priceEdit.SetDecMax(m_nSecurity < 0 ? 2 : (yield ? m_rules.yieldDecimals : m_rules.priceDecimals));
    if (!m_bStarting) {
        const std::string text = side.swap.Toggle(yield,
            side.priceEdit.IsBlank() ? std::string() : side.priceEdit.Text(), itemText(side.converted));
        if (text.empty())
            side.priceEdit.Clear();
        else
            side.priceEdit.ShowText(text);
    }
    if (QWidget* w = item(side.price))
        w->update();
    Convert(side);
}

void CMMkrOrder::UseTopUpClicked(Side& side)
{
    // A disabled box means the security has no top-up, so the top-up field stays as
    // SecurityChanged left it.
    if (!isItemEnabled(side.useTopUp))
        return;
    const bool use = isButtonChecked(side.useTopUp) != 0;
    // Checking the box disables and clears the top-up quantity; unchecking enables it again.
    enableItem(side.topUp, !use);
    if (use)
        side.topUpEdit.Clear();
    if (QWidget* w = item(side.topUp))
        w->update();
}

// Fills the converted field from the typed value through PriceYieldConversion. A Converted result
// shows the value, Unchanged leaves the field as it is, and any other result empties it.
void CMMkrOrder::Convert(Side& side)
{
    // Only after start, and only for a security quoted by yield.
    if (m_bStarting || m_nSecurity < 0 || !m_rules.yield)
        return;
    const SecurityRec& s = *SecurityTable().GetRec(m_nSecurity);
    PriceYieldInput in;
    in.yieldEntered = isButtonChecked(side.yield) != 0;
    in.securityKey = std::string(s.szCode, strnlen(s.szCode, sizeof s.szCode));
    in.board = BoardName();
    // The value carries the field's current decimals, which follow the price or yield mode set by
    // YieldToggled.
    in.value = CDouble(side.priceEdit.Value(), static_cast<unsigned>(side.priceEdit.GetDecMax()));
    in.priceDecimals = static_cast<unsigned>(m_rules.priceDecimals);
    in.yieldDecimals = static_cast<unsigned>(m_rules.yieldDecimals);
    CDouble converted;
    switch (PriceYieldConversion(in, converted)) {
    case PriceYieldResult::Converted:
        setItemText(side.converted, converted.Format(1, 1));
        break;
    case PriceYieldResult::Unchanged:
        break;
    default:
        setItemText(side.converted, std::string());
        break;
    }
}

// Replaces any quote window with a new one in the left half of the quote area for buy or the right
// half for sell. An area at x 215 and 360 wide gives buy x 215 width 180 and sell x 395 width 180;
// without the area control that fixed rectangle is used.
void CMMkrOrder::ShowQuote(bool buy)
{
    if (m_nSecurity < 0)
        return;
    HideQuote();
    m_quote = std::make_unique<CQuoteWnd>(this);
    const QWidget* area = item(IDC_MM_QUOTE_AREA);
    QRect r = area != nullptr ? area->geometry() : QRect(215, 150, 360, 90);
    const int half = r.width() / 2;
    r = buy ? QRect(r.left(), r.top(), half, r.height()) : QRect(r.left() + half, r.top(), half, r.height());
    m_quote->setGeometry(r);
    m_quote->SetSecurity(m_nSecurity);
    // Shown without activation, so the focus stays in the field being typed.
    m_quote->setAttribute(Qt::WA_ShowWithoutActivating);
    m_quote->show();
}

void CMMkrOrder::HideQuote()
{
    m_quote.reset();
}

// An empty text blanks the price; any other text is shown as the user would type it. The text
// getters below likewise give an empty string for a blank field.
void CMMkrOrder::SetPriceText(bool buy, const std::string& text)
{
    Side& side = SideOf(buy);
    if (text.empty())
        side.priceEdit.Clear();
    else
        side.priceEdit.ShowText(text);
    if (QWidget* w = item(side.price))
        w->update();
}

std::string CMMkrOrder::PriceText(bool buy) const
{
    const Side& side = SideOf(buy);
    return side.priceEdit.IsBlank() ? std::string() : side.priceEdit.Text();
}

void CMMkrOrder::SetQuantity(bool buy, uint32_t quantity)
{
    SideOf(buy).quantityEdit.SetValue(quantity);
}

void CMMkrOrder::SetTopUp(bool buy, uint32_t quantity)
{
    SideOf(buy).topUpEdit.SetValue(quantity);
}

std::string CMMkrOrder::QuantityText(bool buy) const
{
    const Side& side = SideOf(buy);
    return side.quantityEdit.IsBlank() ? std::string() : side.quantityEdit.Text();
}

std::string CMMkrOrder::TopUpText(bool buy) const
{
    const Side& side = SideOf(buy);
    return side.topUpEdit.IsBlank() ? std::string() : side.topUpEdit.Text();
}

int CMMkrOrder::PriceDecimals(bool buy) const
{
    return SideOf(buy).priceEdit.GetDecMax();
}

// Gathers one side as it will be sent. The account is included only while its list is enabled, the
// texts are taken as shown (empty when blank), and the session and day boxes are shared by both
// sides.
KvMMSide CMMkrOrder::TakeSide(const Side& side) const
{
    KvMMSide s;
    s.account = isItemEnabled(side.account) ? itemText(side.account) : std::string();
    s.yield = isButtonChecked(side.yield) != 0;
    s.priceText = PriceText(side.buy);
    s.quantityText = QuantityText(side.buy);
    s.topUpText = TopUpText(side.buy);
    s.useTopUp = isButtonChecked(side.useTopUp) != 0;
    s.reference = itemText(side.reference);
    s.session = isButtonChecked(IDC_MM_SESSION) != 0;
    s.day = isButtonChecked(IDC_MM_DAY) != 0;
    return s;
}

void CMMkrOrder::onOK()
{
    Send(KvMMSend::Both);
}

// The side buttons send one half each, and OK sends both; the record builder and the confirmation
// loop read order.send.
void CMMkrOrder::Send(KvMMSend send)
{
    // The send buttons send what is typed, as OK does.
    if (!KvSendableFields(*this))
        return;
    // Without a valid security nothing is validated, kept or sent; the user is sent back to the
    // security list.
    if (m_nSecurity < 0) {
        KvMessageBox(Kv32DealDialogString(IDS_INVALID_SECURITY), fw::MB_ICONSTOP);
        gotoItem(IDC_MM_SECURITY);
        return;
    }
    const SecurityRec& security = *SecurityTable().GetRec(m_nSecurity);
    KvMMOrder order;
    order.user = ps != nullptr ? ps->m_sUser : std::string();
    order.securityKey = std::string(security.szCode, strnlen(security.szCode, sizeof security.szCode));
    order.send = send;
    order.priceDecimals = m_rules.priceDecimals;
    order.yieldDecimals = m_rules.yieldDecimals;
    // Decimals are reset from each side's mode before the texts are read, so each field matches
    // the decimals it is checked against below.
    for (Side* side : { m_buy.get(), m_sell.get() })
        side->priceEdit.SetDecMax(
            isButtonChecked(side->yield) ? m_rules.yieldDecimals : m_rules.priceDecimals);
    order.buy = TakeSide(*m_buy);
    order.sell = TakeSide(*m_sell);

    // Each price checked on its own, buy first, before anything is kept.
    for (const auto& [side, field] :
        { std::pair { &order.buy, m_buy->price }, { &order.sell, m_sell->price } }) {
        const int decimals = side->yield ? order.yieldDecimals : order.priceDecimals;
        // Only non-empty prices are checked, with Cur2Str, 9 digits and the mode's decimals. The
        // first failure is reported and focused, and nothing is kept or sent.
        if (!side->priceText.empty() && !Cur2Str(side->priceText, 9, decimals)) {
            KvMessageBox(Kv32DealDialogString(IDS_INVALID_VALUE), fw::MB_ICONSTOP);
            gotoItem(field);
            return;
        }
    }
    // The quote is remembered as sent, before the question, in the plain form that reads the same
    // whatever number form is in force when it comes back (and without digit groups, so that longer
    // figures fit their places).
    const auto quote = [](const Side& side, const KvMMSide& s) {
        // Blank fields are kept as empty texts, which ApplyLastQuote turns back into cleared
        // fields.
        const auto plain = [](const CBaseNumEdit& e) { return e.IsBlank() ? std::string() : e.PlainText(); };
        return KvMMQuoteSide { plain(side.priceEdit), plain(side.quantityEdit), plain(side.topUpEdit),
            s.useTopUp };
    };
    // The quote is kept even if the user then declines a question or the record cannot be built.
    KvKeepQuote(m_nSecurity, quote(*m_buy, order.buy), quote(*m_sell, order.sell));

    const KvMMRecordResult record = BuildMarketMakerRecord(order);
    // With confirmation on there is one question per side being sent, buy first; a No to either
    // stops the whole send.
    if (!record.text.empty() && isButtonChecked(IDC_MM_CONFIRM)) {
        const std::string board = BoardName();
        for (const KvMMSide* side : { &order.buy, &order.sell }) {
            const bool buy = side == &order.buy;
            if ((buy && send == KvMMSend::Sell) || (!buy && send == KvMMSend::Buy))
                continue;
            const std::string question = MarketMakerQuestion(
                buy, board, security.szShortName, side->priceText, side->quantityText, side->account);
            if (AreYouShureEx(true, question) != fw::IDYES)
                return;
        }
    }
    // An empty record means BuildMarketMakerRecord refused the input, so the generic invalid-value
    // message is all the user sees.
    if (record.text.empty()) {
        KvMessageBox(Kv32DealDialogString(IDS_INVALID_VALUE), fw::MB_ICONSTOP);
        return;
    }
    std::string text = record.text;
    // The record goes as a writable buffer with its length. The dialog closes only when the
    // transaction succeeds and the exit setting is non-zero; otherwise it stays open for the next
    // quote.
    if (VORLTransaction(kMMOrderTransaction, text.data(), static_cast<int>(text.size()), 1)
        && OrderExitSetting() != 0)
        endDialog(fw::IDOK);
}
