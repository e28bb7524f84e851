/*
 * Enters a new negotiated deal. The trade source, board and security combos form a chain:
 * TradeSourceChanged refills the boards and calls BoardChanged, which refills the securities and
 * calls SecurityChanged, which loads the security's rules into m_rules and from them enables the
 * account, yield, settlement, side and counterparty fields. m_swap keeps the price and yield texts
 * so the yield box can flip between them, while Convert shows the other value. UpdateOk judges OK
 * after each change, except while m_bStarting holds during onInitDialog. onOK checks the fields,
 * builds the fixed-length record and sends it.
 */
#include "kv32/ui/dialogs/deals/neg_deal_dlg.h"

#include <cstring>

#include "fw/core/msgbox.h"
#include "fw/ui/datetimefield.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kv32/logic/host/price_yield.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/prompts.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/values/number_text.h"

#include <QKeyEvent>
#include <QPalette>

namespace {

// The number of digits the price edit accepts, for a price and a yield alike.
constexpr int kPriceDigits = 9;
// The deal's quantity goes out in 16 digits: typed, multiplied and calculated up to there, never
// through a 32-bit number.
constexpr int kQuantityDigits = 16;
// Sixteen nines: the largest quantity kQuantityDigits digits can hold.
constexpr double kQuantityMax = 9999999999999999.0;

std::string SessionUser()
{
    // The user is empty when there is no session.
    return ps != nullptr ? ps->m_sUser : std::string();
}

} // namespace

CNegDealDlg::CNegDealDlg(int side, std::optional<int> sourceSecurity, QWidget* parent)
    : CTDialogVorl(Kv32DealDialog(IDD_NEG_DEAL), parent)
    , m_nSide(side == kDealBuy ? kDealBuy : kDealSell)
    , m_source(sourceSecurity)
{
    fw::CommandMap& map = commands();
    map.onNotify(IDC_ND_TRADE_SOURCE, fw::Notify::SelChange, [this] { TradeSourceChanged(); });
    map.onNotify(IDC_ND_BOARD, fw::Notify::SelChange, [this] { BoardChanged(); });
    map.onNotify(IDC_ND_SECURITY, fw::Notify::SelChange, [this] { SecurityChanged(); });
    // Only the first kNegDealShortNameWidth characters are the short name; when typed text does
    // not resolve to the current security row on the board, the rules are reloaded as for a new
    // selection.
    map.onNotify(IDC_ND_SECURITY, fw::Notify::KillFocus, [this] {
        if (SecurityTable().FindOnBoard(
                itemText(IDC_ND_SECURITY).substr(0, kNegDealShortNameWidth), BoardName().c_str())
            != m_nSecurity)
            SecurityChanged();
        m_statusPrompt.Restore();
    });
    map.onNotify(IDC_ND_COUNTER_FIRM, fw::Notify::SelChange, [this] { CounterFirmChanged(); });
    map.onNotify(IDC_ND_COUNTERPARTY, fw::Notify::SelChange, [this] { UpdateOk(); });
    map.onNotify(IDC_ND_QUANTITY, fw::Notify::Change, [this] { UpdateOk(); });
    map.onNotify(IDC_ND_PRICE, fw::Notify::Change, [this] { UpdateOk(); });
    // Leaving the price recomputes the converted value from what was typed.
    map.onNotify(IDC_ND_PRICE, fw::Notify::KillFocus, [this] {
        Convert();
        m_statusPrompt.Restore();
    });
    map.onNotify(IDC_ND_YIELD, fw::Notify::Clicked, [this] { YieldToggled(); });
    map.onNotify(IDC_ND_BUY, fw::Notify::Clicked, [this] { SideClicked(kDealBuy); });
    map.onNotify(IDC_ND_SELL, fw::Notify::Clicked, [this] { SideClicked(kDealSell); });
    map.onNotify(IDC_ND_ACCOUNT, fw::Notify::SelChange, [this] { ShowStatus(IDC_ND_ACCOUNT); });
    map.onNotify(IDC_ND_ACCOUNT, fw::Notify::KillFocus, [this] { m_statusPrompt.Restore(); });
    // The security, the account and the price each put their own text on the status bar when they
    // get the focus.
    for (uint32_t id : { uint32_t(IDC_ND_SECURITY), uint32_t(IDC_ND_ACCOUNT), uint32_t(IDC_ND_PRICE) })
        map.onNotify(id, fw::Notify::SetFocus, [this, id] { ShowStatus(id); });
}

CNegDealDlg::~CNegDealDlg() = default;

void CNegDealDlg::doDataExchange(fw::DataExchange& dx)
{
    DDX_Control(dx, IDC_ND_PRICE, m_price, true);
    DDX_Control(dx, IDC_ND_QUANTITY, m_quantity, true);
}

bool CNegDealDlg::onInitDialog()
{
    // While this is set, UpdateOk only shows the refusal reason; OK is judged once, at the end of
    // the init.
    m_bStarting = true;
    const KvDealWindowRow window = KvActiveDealWindowRow();
    CTDialogVorl::onInitDialog();

    m_settle.AttachDateCtrl(IDC_ND_SETTLE_DATE, *this);
    // The dissemination time is not asked for: it starts empty and goes out as blanks.
    m_dissemination.AttachTimeCtrl(IDC_ND_DISSEMINATION, *this);
    if (fw::DateTimeField* field = m_dissemination.Field())
        field->setValue(std::nullopt);
    showItem(IDC_ND_DISSEMINATION, false);
    showItem(IDC_ND_DISSEMINATION_LABEL, false);

    m_price.SetMaxDigits(kPriceDigits);
    m_quantity.SetMaxDigits(kQuantityDigits);
    m_quantity.SetMin(0);
    m_quantity.SetMax(kQuantityMax);
    // Everything starts blank, and m_swap drops any price or yield it kept.
    m_price.Clear();
    m_quantity.Clear();
    m_swap.Clear();

    checkButton(m_nSide == kDealBuy ? IDC_ND_BUY : IDC_ND_SELL, 1);
    checkButton(IDC_ND_CONFIRM, ps != nullptr && ps->m_bConfirm ? 1 : 0);

    if (CTrAccLocalArray* accounts = GetCurrentSessionData()) {
        std::vector<std::string> items;
        int selected = -1;
        // Accounts are added only when FillList succeeds; the index it picks is not used, and the
        // first account is selected below.
        if (accounts->FillList(items, selected, "", true))
            for (const std::string& a : items)
                addString(IDC_ND_ACCOUNT, a);
    }
    setCurSel(IDC_ND_ACCOUNT, itemCount(IDC_ND_ACCOUNT) > 0 ? 0 : -1);

    for (const std::string& name : ParticipantTable().FillBrokerNames())
        addString(IDC_ND_COUNTER_FIRM, name);
    setCurSel(IDC_ND_COUNTER_FIRM, itemCount(IDC_ND_COUNTER_FIRM) > 0 ? 0 : -1);
    // Fills the counterparty list with the first firm's traders.
    CounterFirmChanged();

    const KvNegDealPreset preset = NegDealPreset(window, m_nSide, m_source);
    m_bPricePreset = preset.pricePreset;
    // A price is set only when the preset carries one; m_bPricePreset also makes each later
    // SecurityChanged put in that security's market price.
    if (preset.price)
        SetPriceValue(*preset.price);

    std::vector<std::string> sources;
    const int last = FlagTable().FillEnabled(sources);
    for (const std::string& name : sources)
        addString(IDC_ND_TRADE_SOURCE, name);
    // Selects the index FillEnabled returns; with no enabled source nothing is selected.
    setCurSel(IDC_ND_TRADE_SOURCE, sources.empty() ? -1 : last);
    TradeSourceChanged();

    // The board is selected and its securities listed before the preset security is sought by
    // short name.
    if (preset.boardRow >= 0) {
        setCurSel(
            IDC_ND_BOARD, findStringExact(IDC_ND_BOARD, -1, BoardTable().GetRec(preset.boardRow)->szName));
        BoardChanged();
    }
    if (preset.securityRow >= 0) {
        setCurSel(IDC_ND_SECURITY,
            findStringExact(IDC_ND_SECURITY, -1, SecurityTable().GetRec(preset.securityRow)->szShortName));
        SecurityChanged();
    }
    // The price settings follow the yield box as SecurityChanged left it; then come the converted
    // value and the side colours.
    SetPriceKind(isButtonChecked(IDC_ND_YIELD) != 0);
    RepaintPrice();
    Convert();
    ApplyColours();
    // Only now does UpdateOk judge OK, on the fully filled dialog.
    m_bStarting = false;
    UpdateOk();
    return true;
}

std::string CNegDealDlg::BoardName() const
{
    const int board = curSel(IDC_ND_BOARD);
    CBoardTable& boards = BoardTable();
    // The combo's index is used as a row of the board table; the name is empty when nothing is
    // selected or the index is out of range.
    return board >= 0 && board < boards.GetCount() ? boards.GetRec(board)->szName : std::string();
}

std::string CNegDealDlg::SettleDate() const
{
    // A date the security does not allow is not sent.
    return isItemEnabled(IDC_ND_SETTLE_DATE) ? m_settle.FormatDateVORL() : std::string();
}

int CNegDealDlg::FieldDecimals(bool yield) const
{
    // Two places before any security is chosen.
    if (m_nSecurity < 0)
        return 2;
    return yield ? m_rules.yieldDecimals : m_rules.priceDecimals;
}

void CNegDealDlg::SetPriceKind(bool yield)
{
    m_price.SetDecMax(FieldDecimals(yield));
    // Only a yield may be negative; 2^31 below zero is the edit's floor for a signed number.
    m_price.SetMin(yield ? -2147483648.0 : 0.0);
}

void CNegDealDlg::TradeSourceChanged()
{
    const std::string previous = BoardName();
    resetContent(IDC_ND_BOARD);
    for (const std::string& name : BoardTable().FillList())
        addString(IDC_ND_BOARD, name);
    // The board chosen before stays chosen when the new list has it by name; a list of one board
    // selects that board.
    int at = previous.empty() ? -1 : findStringExact(IDC_ND_BOARD, -1, previous);
    if (at < 0 && itemCount(IDC_ND_BOARD) == 1)
        at = 0;
    setCurSel(IDC_ND_BOARD, at);
    // With no boards the security list is emptied here, since BoardChanged returns early without
    // touching it.
    if (itemCount(IDC_ND_BOARD) == 0)
        resetContent(IDC_ND_SECURITY);
    BoardChanged();
}

void CNegDealDlg::BoardChanged()
{
    const int board = curSel(IDC_ND_BOARD);
    // With no board the securities are left as they are and only OK is judged.
    if (board < 0 || board >= BoardTable().GetCount()) {
        UpdateOk();
        return;
    }
    const std::string previous = itemText(IDC_ND_SECURITY);
    setRedraw(IDC_ND_SECURITY, false);
    resetContent(IDC_ND_SECURITY);
    for (const KvSecurityChoice& c : NegDealSecurities(BoardTable().GetRec(board)->szCode))
        addString(IDC_ND_SECURITY, c.name);
    setRedraw(IDC_ND_SECURITY, true);
    // The security chosen before stays selected when the new board lists it.
    setCurSel(IDC_ND_SECURITY, previous.empty() ? -1 : findStringExact(IDC_ND_SECURITY, -1, previous));
    SecurityChanged();
}

void CNegDealDlg::SecurityChanged()
{
    const std::string name = itemText(IDC_ND_SECURITY).substr(0, kNegDealShortNameWidth);
    // The row is -1 when the list is empty or no name is given.
    m_nSecurity = itemCount(IDC_ND_SECURITY) > 0 && !name.empty()
        ? SecurityTable().FindOnBoard(name, BoardName().c_str())
        : -1;
    m_rules = NegDealRules(m_nSecurity);
    // An unknown security refuses deals, turns a yield back into a price and disables yield, side
    // and OK, leaving the other fields as they were.
    if (!m_rules.found) {
        m_bDealsAllowed = false;
        ShowDealsReason();
        if (isButtonChecked(IDC_ND_YIELD)) {
            checkButton(IDC_ND_YIELD, 0);
            YieldToggled();
        }
        for (uint32_t id : { uint32_t(IDC_ND_YIELD), uint32_t(IDC_ND_BUY), uint32_t(IDC_ND_SELL), fw::kIdOk })
            enableItem(id, false);
        return;
    }

    // The market price of the security now chosen (after opening from the securities window).
    if (m_bPricePreset) {
        const KvDealPricePreset preset = NegDealPricePreset(m_nSecurity, m_nSide);
        m_nHint = preset.hintId;
        // The preset is a price, so the yield box is cleared without YieldToggled swapping the
        // texts.
        if (isButtonChecked(IDC_ND_YIELD)) {
            checkButton(IDC_ND_YIELD, 0);
            ShowPriceLabels(false);
        }
        SetPriceKind(false);
        SetPriceValue(preset.price);
        Convert();
    }

    enableItem(IDC_ND_ACCOUNT, m_rules.accountEnabled);
    if (!m_rules.accountEnabled)
        setCurSel(IDC_ND_ACCOUNT, -1);
    else if (itemCount(IDC_ND_ACCOUNT) > 1) {
        // With several accounts the last-used trading account is chosen when listed, otherwise the
        // first.
        const int last = KvLastTradingAccount().empty()
            ? -1
            : findStringExact(IDC_ND_ACCOUNT, -1, KvLastTradingAccount());
        setCurSel(IDC_ND_ACCOUNT, last >= 0 ? last : 0);
    } else
        setCurSel(IDC_ND_ACCOUNT, itemCount(IDC_ND_ACCOUNT) > 0 ? 0 : -1);

    // OK is turned on here and judged again by UpdateOk at the end.
    enableItem(fw::kIdOk, true);
    m_bDealsAllowed = m_rules.dealsAllowed;

    enableItem(IDC_ND_YIELD, m_rules.yieldEnabled);
    // A security quoted by yield starts with the yield box ticked; a box already ticked only needs
    // the converted value refreshed.
    if (m_rules.yieldEnabled) {
        if (!isButtonChecked(IDC_ND_YIELD)) {
            checkButton(IDC_ND_YIELD, 1);
            YieldToggled();
        } else
            Convert();
    } else {
        // A yield in the field would go out as a price: it turns back into one.
        if (isButtonChecked(IDC_ND_YIELD)) {
            checkButton(IDC_ND_YIELD, 0);
            YieldToggled();
        }
        setItemText(IDC_ND_CONVERTED, std::string());
    }
    SetPriceKind(isButtonChecked(IDC_ND_YIELD) != 0);
    RepaintPrice();

    enableItem(IDC_ND_SETTLE_DATE, m_rules.settleEnabled);

    enableItem(IDC_ND_SELL, m_rules.sellEnabled);
    enableItem(IDC_ND_BUY, m_rules.buyEnabled);
    const int checked = isButtonChecked(IDC_ND_BUY) ? kDealBuy : kDealSell;
    // NegDealAdjustSide picks the side from the checked one and the sides the rules allow.
    const int side = NegDealAdjustSide(checked, m_rules.buyEnabled, m_rules.sellEnabled);
    checkButton(side == kDealBuy ? IDC_ND_BUY : IDC_ND_SELL, 1);
    // SideClicked stores the side and recolours the dialog only when it changed.
    SideClicked(side);

    // When the deal must be with oneself, the user's own firm and name are selected and both
    // combos are locked.
    if (!m_rules.ownCounterparty) {
        enableItem(IDC_ND_COUNTER_FIRM, true);
        enableItem(IDC_ND_COUNTERPARTY, true);
        setCurSel(IDC_ND_COUNTERPARTY, itemCount(IDC_ND_COUNTERPARTY) > 0 ? 0 : -1);
    } else
        SelectOwnCounterparty();

    if (focusId() == IDC_ND_SECURITY)
        ShowStatus(IDC_ND_SECURITY);
    UpdateOk();
}

void CNegDealDlg::SelectOwnCounterparty()
{
    // Looked up by the session user's code; an unknown user leaves the combos as they were, but
    // still disabled.
    const int me = TraderTable().FindByCode(SessionUser().c_str());
    if (me >= 0) {
        const TraderRec& user = *TraderTable().GetRec(me);
        const int firm = ParticipantTable().FindByCode(user.szFirm);
        if (firm >= 0)
            setCurSel(IDC_ND_COUNTER_FIRM,
                findStringExact(IDC_ND_COUNTER_FIRM, -1, ParticipantTable().GetRec(firm)->szName));
        CounterFirmChanged();
        setCurSel(IDC_ND_COUNTERPARTY, findStringExact(IDC_ND_COUNTERPARTY, -1, user.szName));
    }
    enableItem(IDC_ND_COUNTER_FIRM, false);
    enableItem(IDC_ND_COUNTERPARTY, false);
}

void CNegDealDlg::CounterFirmChanged()
{
    resetContent(IDC_ND_COUNTERPARTY);
    const std::string firm = itemText(IDC_ND_COUNTER_FIRM);
    if (!firm.empty())
        for (const std::string& name : TraderTable().FillNamesOfFirm(firm.c_str()))
            addString(IDC_ND_COUNTERPARTY, name);
    UpdateOk();
}

void CNegDealDlg::ShowDealsReason()
{
    // A grey OK alone does not tell that no filling-in can help with this security.
    const bool refused = m_rules.found && !m_bDealsAllowed;
    setItemText(IDC_ND_REASON, refused ? Kv32DealDialogString(IDS_DEALS_NOT_ALLOWED) : std::string());
}

void CNegDealDlg::UpdateOk()
{
    ShowDealsReason();
    if (m_bStarting)
        return;
    // NegDealOkEnabled judges from whether boards and securities are listed, whether deals are
    // allowed, whether a counterparty is chosen, and the quantity text.
    enableItem(fw::kIdOk,
        NegDealOkEnabled({ itemCount(IDC_ND_BOARD) > 0, itemCount(IDC_ND_SECURITY) > 0, m_bDealsAllowed,
            curSel(IDC_ND_COUNTERPARTY) >= 0, m_quantity.Text() }));
}

void CNegDealDlg::ShowPriceLabels(bool yield)
{
    const std::string price = Kv32DealDialogString(IDS_DEAL_PRICE) + ':';
    const std::string yieldText = Kv32DealDialogString(IDS_DEAL_YIELD) + ':';
    setItemText(IDC_ND_PRICE_LABEL, yield ? yieldText : price);
    // The converted field's label is always the other kind: yield under a price, price under a
    // yield.
    setItemText(IDC_ND_CONVERTED_LABEL, yield ? price : yieldText);
}

void CNegDealDlg::YieldToggled()
{
    const bool yield = isButtonChecked(IDC_ND_YIELD) != 0;
    ShowPriceLabels(yield);
    // Toggle gets the new mode, the current price text (empty when blank) and the converted text,
    // and gives the text the price field shows next.
    const std::string text = m_swap.Toggle(
        yield, m_price.IsBlank() ? std::string() : m_price.Text(), itemText(IDC_ND_CONVERTED));
    SetPriceKind(yield);
    // The kept text goes back digit for digit, in the user's number form, never through a double.
    if (text.empty())
        m_price.Clear();
    else
        m_price.ShowText(text);
    RepaintPrice();
    Convert();
    UpdateOk();
}

void CNegDealDlg::SideClicked(int side)
{
    const bool changed = side != m_nSide;
    m_nSide = side;
    if (changed)
        ApplyColours();
}

void CNegDealDlg::ApplyColours()
{
    const CSession* session = KvSession();
    // Colours change only with order colours on in the session settings: m_colour1 for a buy,
    // m_colour2 for a sell.
    if (session == nullptr || !session->m_settings.options.orderColor)
        return;
    const fw::Color c = m_nSide == kDealBuy ? session->m_colour1 : session->m_colour2;
    QPalette pal = palette();
    const QColor colour(c.red(), c.green(), c.blue());
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Button, colour);
    setPalette(pal);
    setAutoFillBackground(true);
    update();
}

void CNegDealDlg::Convert()
{
    if (m_nSecurity < 0 || !m_rules.yieldEnabled)
        return; // only a security quoted by yield has a yield to show
    const SecurityRec& s = *SecurityTable().GetRec(m_nSecurity);
    PriceYieldInput in;
    in.yieldEntered = isButtonChecked(IDC_ND_YIELD) != 0;
    // The code field may fill its array without a terminator; strnlen keeps the key within the
    // array.
    in.securityKey = std::string(s.szCode, strnlen(s.szCode, sizeof s.szCode));
    in.board = BoardName();
    in.date = SettleDate();
    // The value carries the edit's current number of decimals.
    in.value = CDouble(m_price.Value(), static_cast<unsigned>(m_price.GetDecMax()));
    in.priceDecimals = static_cast<unsigned>(m_rules.priceDecimals);
    in.yieldDecimals = static_cast<unsigned>(m_rules.yieldDecimals);
    CDouble converted;
    switch (PriceYieldConversion(in, converted)) {
    case PriceYieldResult::Converted:
        // Unchanged leaves the converted field as it is; any other failing result empties it.
        setItemText(IDC_ND_CONVERTED, converted.Format(1, 1));
        break;
    case PriceYieldResult::Unchanged:
        break;
    default:
        setItemText(IDC_ND_CONVERTED, std::string());
        break;
    }
}

void CNegDealDlg::SetPriceValue(const CDouble& value)
{
    // Unlike SetPriceText, this value goes through a double.
    m_price.SetValue(static_cast<double>(value));
    RepaintPrice();
    UpdateOk();
}

void CNegDealDlg::SetPriceText(const std::string& text)
{
    // Shown from its digits in the user's number form, never through a double.
    m_price.ShowText(text);
    RepaintPrice();
    UpdateOk();
}

void CNegDealDlg::SetQuantity(uint32_t quantity)
{
    // The quantity goes through the edit's numeric value, so this setter reaches only 32-bit
    // quantities.
    m_quantity.SetValue(quantity);
    if (QWidget* w = item(IDC_ND_QUANTITY))
        w->update();
    UpdateOk();
}

void CNegDealDlg::RepaintPrice()
{
    if (QWidget* w = item(IDC_ND_PRICE))
        w->update();
}

void CNegDealDlg::ShowStatus(uint32_t id)
{
    switch (id) {
    case IDC_ND_SECURITY:
        // With no security chosen nothing is shown.
        if (m_nSecurity >= 0)
            m_statusPrompt.Show(SecurityTable().GetRec(m_nSecurity)->szName);
        break;
    case IDC_ND_ACCOUNT:
        if (CTrAccLocalArray* accounts = GetCurrentSessionData()) {
            std::string name;
            if (accounts->FindName(itemText(IDC_ND_ACCOUNT), name))
                m_statusPrompt.Show(name);
        }
        break;
    case IDC_ND_PRICE:
        // The hint comes from the security's price preset; 0 means none.
        if (m_nHint != 0)
            m_statusPrompt.Show(Kv32DealDialogString(m_nHint));
        break;
    default:
        break;
    }
}

void CNegDealDlg::OnFunctionKey(int key, bool shift)
{
    switch (key) {
    case Qt::Key_F3:
        // A price the user cannot change is not stepped either.
        if (m_nSecurity >= 0 && isItemEnabled(IDC_ND_PRICE)) {
            std::string text = m_price.Text();
            // F3 steps up and Shift+F3 down; the converted value follows only a step that
            // succeeded.
            if (SecurityTable().StepPrice(text, m_nSecurity, !shift)) {
                SetPriceText(text);
                Convert();
            }
        }
        break;
    case Qt::Key_F5:
        gotoItem(IDC_ND_SECURITY);
        break;
    case Qt::Key_F6:
        gotoItem(IDC_ND_ACCOUNT);
        break;
    case Qt::Key_F7:
        gotoItem(IDC_ND_PRICE);
        break;
    case Qt::Key_F8:
        gotoItem(IDC_ND_QUANTITY);
        break;
    default:
        break;
    }
}

namespace {

bool IsDealKey(int key)
{
    // The keys are F3 and F5 to F8; F4 goes on to the base dialog.
    return key == Qt::Key_F3 || (key >= Qt::Key_F5 && key <= Qt::Key_F8);
}

} // namespace

bool CNegDealDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsDealKey(key->key())) {
            // The key acts on the fields: the entry under way is taken or refused first.
            if (endFocusedEntry())
                OnFunctionKey(key->key(), key->modifiers() & Qt::ShiftModifier);
            // The key is consumed even when the entry is refused, so it does not reach the focused
            // control.
            return true;
        }
    }
    return CTDialogVorl::eventFilter(watched, event);
}

void CNegDealDlg::keyPressEvent(QKeyEvent* event)
{
    if (IsDealKey(event->key())) {
        OnFunctionKey(event->key(), event->modifiers() & Qt::ShiftModifier);
        return;
    }
    CTDialogVorl::keyPressEvent(event);
}

void CNegDealDlg::onOK()
{
    // The rules of OK are judged again on what the fields hold now (Enter reaches here too): a
    // quantity of 0 is never sent, whatever put it there.
    UpdateOk();
    if (!isItemEnabled(fw::kIdOk)) {
        // When OK is refused for a blank or zero quantity the focus goes there; other refusals
        // leave the focus where it is.
        if (m_quantity.IsBlank() || m_quantity.Value() < 1)
            gotoItem(IDC_ND_QUANTITY);
        return;
    }
    const int board = curSel(IDC_ND_BOARD);
    // With no board the row is -1, and it is passed to CheckNegDeal as it is.
    const int row = board < 0
        ? -1
        : SecurityTable().FindOnBoard(
            itemText(IDC_ND_SECURITY).substr(0, kNegDealShortNameWidth), BoardName().c_str());
    const bool yield = isButtonChecked(IDC_ND_YIELD) != 0;
    const std::string priceText = m_price.IsBlank() ? std::string() : m_price.Text();
    KvNegDealCheck check = CheckNegDeal(
        row, itemText(IDC_ND_CONFIRM_PERIOD), itemText(IDC_ND_REMINDER), priceText, m_price.GetDecMax());

    KvNegDealInput in;
    // The input is built only after the first check passes, and it then reads row as a security
    // row.
    if (check.messageId == 0) {
        const SecurityRec& s = *SecurityTable().GetRec(row);
        in.user = SessionUser();
        // A disabled account field sends an empty account.
        in.account = isItemEnabled(IDC_ND_ACCOUNT) ? itemText(IDC_ND_ACCOUNT) : std::string();
        in.side = isButtonChecked(IDC_ND_BUY) ? kDealBuy : kDealSell;
        in.securityKey = std::string(s.szCode, strnlen(s.szCode, sizeof s.szCode));
        const int counterparty = TraderTable().FindByNameAndFirm(
            itemText(IDC_ND_COUNTERPARTY).c_str(), itemText(IDC_ND_COUNTER_FIRM).c_str());
        if (counterparty >= 0)
            in.counterparty = TraderTable().GetRec(counterparty)->szCode;
        in.yield = yield;
        in.priceText = priceText;
        // The decimals come from the security's record, not from the edit.
        in.priceDecimals = yield ? s.nYieldDec : s.nPriceDec;
        in.quantityText = m_quantity.IsBlank() ? std::string() : m_quantity.Text();
        in.reference = itemText(IDC_ND_REFERENCE);
        in.confirmPeriod = itemText(IDC_ND_CONFIRM_PERIOD);
        in.reminder = itemText(IDC_ND_REMINDER);
        in.settleDate = SettleDate();
        in.disseminationTime = m_dissemination.FormatTimeVORL();
        const int source = curSel(IDC_ND_TRADE_SOURCE);
        const int record = source < 0 ? -1 : FlagTable().GetNthEnabled(source);
        // The source index counts only enabled flags; no source sends a space as its letter.
        in.tradeSource = record < 0 ? ' ' : FlagTable().GetRec(record)->cLetter;
        // The widths check replaces the first check's result.
        check = CheckNegDealWidths(in);
    }
    if (check.messageId != 0) {
        KvMessageBox(check.messageId == IDS_INVALID_NUMBER ? Kv32ShellDialogString(check.messageId)
                                                           : Kv32DealDialogString(check.messageId),
            fw::MB_ICONSTOP);
        gotoItem(check.focusId);
        return;
    }

    if (isButtonChecked(IDC_ND_CONFIRM)
        && AreYouShureEx(true,
               NegDealQuestion(in.side, BoardName(), itemText(IDC_ND_SECURITY), m_price.Text(),
                   m_quantity.Text(), in.account))
            != fw::IDYES)
        return;

    std::string record = BuildNegDealRecord(in);
    if (record.empty()) {
        KvMessageBox(Kv32DealDialogString(IDS_INVALID_VALUE), fw::MB_ICONSTOP);
        return;
    }
    // Exactly kNegDealRecordLength bytes of the record are sent; the dialog closes only on
    // success.
    if (VORLTransaction(kNegDealTransaction, record.data(), static_cast<int>(kNegDealRecordLength), 1)) {
        endDialog(fw::IDOK);
        return;
    }
    // On a failure with the host's error flag set, the error code may name a field to focus; 0
    // leaves the focus where it is.
    if (fErrorCheckEx)
        if (const unsigned focus = NegDealErrorFocus(nErrorEx); focus != 0)
            gotoItem(focus);
}
