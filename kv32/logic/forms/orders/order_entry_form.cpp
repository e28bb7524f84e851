/*
 * Keeps the order entry form's controls as a map from control id to state, and updates them as the
 * user picks a board, security or account, clicks, types, moves the focus or presses a key. The
 * constructor declares only the controls of its layout, regular or primary distribution. The
 * helpers that write a control first check that it was declared, so acting on the other layout's
 * ids does nothing, and Control returns a disabled blank for them. The list selections set the
 * security row, and the permission rules in the methods file read that row. Choosing a board
 * refills the securities and then reruns the security rules, so the row is current before the
 * rules read it.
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

// The regular layout's controls. Declare gives each one the default state (enabled, unchecked,
// empty), and no other id is declared in this layout.
constexpr uint32_t kRegularIds[] = { IDC_OE_BUY, IDC_OE_SELL, IDC_OE_MARKET, IDC_OE_LIMIT, IDC_OE_BOARD,
    IDC_OE_SECURITY, IDC_OE_ACCOUNT, IDC_OE_PRICE, IDC_OE_PRICE_LABEL, IDC_OE_YIELD, IDC_OE_COUNTER,
    IDC_OE_COUNTER_LABEL, IDC_OE_QUANTITY, IDC_OE_HIDDEN, IDC_OE_REFERENCE, IDC_OE_SEND_POB, IDC_OE_WAI,
    IDC_OE_SESSION, IDC_OE_DAY, IDC_OE_GTC, IDC_OE_GTD, IDC_OE_EXPIRY_DATE, IDC_OE_EXPIRY_TIME,
    IDC_OE_TIME_LABEL, IDC_OE_FILL_ANY, IDC_OE_FILL_MIN, IDC_OE_ALL_OR_NONE, IDC_OE_FILL_OR_KILL,
    IDC_OE_FILL_AND_KILL, IDC_OE_MIN_FILL, IDC_OE_MIN_FILL_LABEL, IDC_OE_SETTLE, IDC_OE_SETTLE_DATE,
    IDC_OE_SETTLE_LABEL, IDC_OE_STOP, IDC_OE_TRIGGER, IDC_OE_TRIGGER_LABEL, IDC_OE_BUYIN, IDC_OE_CONFIRM,
    fw::kIdOk, fw::kIdCancel };
// The primary-distribution layout's controls. It has its own reference control and its own fill
// radios, and has no yield box, counterpart, fill-minimum, settlement or trigger fields.
constexpr uint32_t kPrimaryIds[] = { IDC_OE_BOARD, IDC_OE_SECURITY, IDC_OE_ACCOUNT, IDC_OE_CUSTODIAN,
    IDC_OE_PRICE, IDC_OE_QUANTITY, IDC_OE_HIDDEN, IDC_OE_REFERENCE_PD, IDC_OE_MARKET, IDC_OE_LIMIT,
    IDC_OE_STOP, IDC_OE_PD_FILL_OR_KILL, IDC_OE_PD_ALL_OR_NONE, IDC_OE_PD_IMMEDIATE, IDC_OE_SESSION,
    IDC_OE_DAY, IDC_OE_GTC, IDC_OE_GTD, IDC_OE_EXPIRY_DATE_LABEL, IDC_OE_EXPIRY_DATE, IDC_OE_CONFIRM,
    fw::kIdOk, fw::kIdCancel };

} // namespace

// Any side other than 1 is stored as 2 (sell).
COrderEntryForm::COrderEntryForm(int side, bool primary, bool preset, bool copyMethods)
    : m_nSide(side == 1 ? 1 : 2)
    , m_bPrimary(primary)
    , m_bPreset(preset)
    , m_bCopyMethods(copyMethods)
{
    // In the primary layout the custodian and its three fill radios are declared but start
    // disabled, and no rule in this file enables them.
    if (m_bPrimary) {
        for (uint32_t id : kPrimaryIds)
            Declare(id);
        // No record field carries them.
        for (uint32_t id :
            { IDC_OE_CUSTODIAN, IDC_OE_PD_FILL_OR_KILL, IDC_OE_PD_ALL_OR_NONE, IDC_OE_PD_IMMEDIATE })
            C(id).enabled = false;
    } else {
        for (uint32_t id : kRegularIds)
            Declare(id);
        // The labels start as price and yield. YieldChanged swaps them while the yield box is
        // checked.
        C(IDC_OE_PRICE_LABEL).text = Kv32OrderEntryString(IDS_OE_PRICE) + ":";
        C(IDC_OE_COUNTER_LABEL).text = Kv32OrderEntryString(IDS_OE_YIELD) + ":";
    }
    // Only the side radio that matches the stored side starts checked.
    C(m_nSide == 1 ? IDC_OE_BUY : IDC_OE_SELL).checked = true;
    C(IDC_OE_CONFIRM).checked = ps != nullptr && ps->m_bConfirm != 0;
}

void COrderEntryForm::Declare(uint32_t id)
{
    // emplace leaves an existing entry as it is, so declaring an id twice keeps its first state.
    m_controls.emplace(id, KvFormControl {});
}

// Only stores the texts. They reach the controls when ApplyPrefillTexts or the security rules run.
void COrderEntryForm::SetPreset(const std::string& board, const std::string& security,
    const std::string& price, const std::string& quantity, bool priceIsYield)
{
    m_bPreset = true;
    m_prefill.board = board;
    m_prefill.security = security;
    (priceIsYield ? m_prefill.yield : m_prefill.price) = price;
    m_prefill.quantity = quantity;
    m_prefill.yieldFlag = priceIsYield;
}

// Only records the index. The private order book entry is read later.
void COrderEntryForm::SetPrivateOrder(int index)
{
    m_bPrivate = true;
    m_nPrivate = index;
}

const KvFormControl& COrderEntryForm::Control(uint32_t id) const
{
    // One shared control, disabled and empty, is returned for any undeclared id. Callers can
    // therefore read any id without adding it to the map.
    static const KvFormControl none = [] {
        KvFormControl c;
        c.enabled = false;
        return c;
    }();
    const auto it = m_controls.find(id);
    // Uses find rather than C, because C goes through map operator[] and would insert a control.
    return it == m_controls.end() ? none : it->second;
}

bool COrderEntryForm::On(uint32_t id) const
{
    const auto it = m_controls.find(id);
    // An undeclared control reads as unchecked.
    return it != m_controls.end() && it->second.checked;
}

void COrderEntryForm::Enable(uint32_t id, bool on)
{
    // Writes to undeclared ids are dropped. Calling C directly would instead add them to the
    // layout.
    if (Has(id))
        C(id).enabled = on;
}

void COrderEntryForm::Check(uint32_t id, bool on)
{
    if (Has(id))
        C(id).checked = on;
}

void COrderEntryForm::EnableCheck(uint32_t id, bool on)
{
    Enable(id, on);
    // Disabling a control also unchecks it. Enabling leaves its check as it was.
    if (!on)
        Check(id, false);
}

void COrderEntryForm::SetText(uint32_t id, const std::string& text)
{
    if (Has(id))
        C(id).text = text;
}

std::string COrderEntryForm::Sel(uint32_t id) const
{
    const KvFormControl& c = Control(id);
    // Gives the text of the selected item, or empty when nothing is selected or sel is past the
    // end. For example, sel 3 with three items gives empty.
    return c.sel >= 0 && c.sel < static_cast<int>(c.items.size()) ? c.items[static_cast<size_t>(c.sel)]
                                                                  : std::string();
}

uint32_t COrderEntryForm::ReferenceId() const
{
    return m_bPrimary ? IDC_OE_REFERENCE_PD : IDC_OE_REFERENCE;
}

const SecurityRec* COrderEntryForm::Security() const
{
    CSecurityTable& table = SecurityTable();
    // m_nSecurity is a row of the security table. Any row out of range, including -1, gives null,
    // and the rules treat null as no security.
    return m_nSecurity >= 0 && m_nSecurity < table.GetCount() ? table.GetRec(m_nSecurity) : nullptr;
}

bool COrderEntryForm::Perm(int pos) const
{
    const SecurityRec* s = Security();
    // Reads a permission position in the selected security's methods string. With no security
    // every permission is off.
    return s != nullptr && KvFlagSet(s->szMethods, pos);
}

bool COrderEntryForm::HasYields() const
{
    // The primary layout never trades by yield, whatever the security allows.
    return !m_bPrimary && Perm(kFlagYield);
}

uint32_t COrderEntryForm::TakeFocus()
{
    // Hands out the pending focus request and resets it to 0, so each request is given out only
    // once.
    return std::exchange(m_nFocus, 0u);
}

std::string COrderEntryForm::Caption() const
{
    const std::string side = Kv32OrderEntryString(m_nSide == 1 ? IDS_OE_BUY : IDS_OE_SELL);
    if (m_bPrimary)
        return Kv32OrderEntryString(IDS_OE_CAPTION_PD) + side;
    // The caption's text starts with a blank that a title bar would show as a gap.
    const std::string caption
        = KvFillText(Kv32OrderEntryString(IDS_OE_CAPTION), { Kv32OrderEntryString(IDS_OE_REGULAR), side });
    // Drops only the leading blanks. For example, "  Buy" becomes "Buy", and a caption made only
    // of blanks becomes empty.
    const size_t first = caption.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : caption.substr(first);
}

// ---- Lists ----

void COrderEntryForm::FillAccounts()
{
    // The list is rebuilt from scratch, so a refill never keeps an old selection.
    KvFormControl& list = C(IDC_OE_ACCOUNT);
    list.items.clear();
    list.sel = -1;
    int preset = -1;
    // An order is entered on one of the user's accounts: an empty list says where they are defined.
    if (const CTrAccLocalArray* accounts = GetCurrentSessionData())
        accounts->FillList(list.items, preset, "", true);
    // A single account is selected at once, and the defaults and the last account are not
    // consulted.
    if (list.items.size() == 1) {
        list.sel = 0;
        return;
    }
    const CDefSelTable& defaults = DefSelTable();
    // A non-zero first choice in the default-selection table makes its text the remembered last
    // account, but only if that text is one of the listed accounts.
    if (defaults.m_anChoice[0] != 0
        && std::find(list.items.begin(), list.items.end(), defaults.m_sText) != list.items.end())
        KvLastTradingAccount() = defaults.m_sText;
    // Selects the remembered last account if it is listed. Otherwise nothing is selected.
    SelectAccountText(KvLastTradingAccount());
}

void COrderEntryForm::SelectAccountText(const std::string& account)
{
    KvFormControl& list = C(IDC_OE_ACCOUNT);
    const auto it = std::find(list.items.begin(), list.items.end(), account);
    // When the text is not in the list, the selection stays as it was.
    if (it != list.items.end())
        list.sel = static_cast<int>(it - list.items.begin());
}

void COrderEntryForm::SelectOnlyOrLastAccount()
{
    KvFormControl& list = C(IDC_OE_ACCOUNT);
    // This is the same choice FillAccounts makes, without refilling the list or reading the
    // defaults.
    if (list.items.size() == 1)
        list.sel = 0;
    else
        SelectAccountText(KvLastTradingAccount());
}

void COrderEntryForm::FillBoards()
{
    KvFormControl& list = C(IDC_OE_BOARD);
    list.items = BoardTable().FillList();
    // Filling the boards clears their selection, so the securities must be refilled after a board
    // is chosen.
    list.sel = -1;
}

void COrderEntryForm::FillReferences()
{
    std::vector<std::string> items;
    int selected = -1;
    // The default-selection table fills the items. Only the regular layout's reference control
    // receives them.
    DefSelTable().FillList(items, selected);
    if (!m_bPrimary)
        C(IDC_OE_REFERENCE).items = items;
}

void COrderEntryForm::FillSecurities()
{
    KvFormControl& list = C(IDC_OE_SECURITY);
    // The old security's short name is kept so it stays selected after the refill, if the new
    // board lists it.
    const std::string previous = Sel(IDC_OE_SECURITY);
    list.items.clear();
    list.data.clear();
    list.sel = -1;
    CBoardTable& boards = BoardTable();
    // An unknown board name, or no board selected, gives a negative index and leaves the list
    // empty.
    const int board = boards.FindByName(Sel(IDC_OE_BOARD).c_str());
    if (board >= 0) {
        const std::string code = Stripped(boards.GetRec(board)->szCode);
        const std::string yes = Kv32TableString(IDS_YES);
        CSecurityTable& table = SecurityTable();
        for (int i = 0; i < table.GetCount(); ++i) {
            const SecurityRec& s = *table.GetRec(i);
            // Skips any security whose code does not carry the selected board's code.
            if (!CSecurityTable::CodeHasBoard(s.szCode, code.c_str()))
                continue;
            // Primary distributions are entered in their own layout only.
            if (!m_bPrimary && !yes.empty() && Stripped(s.szDistribution) == yes)
                continue;
            list.items.push_back(Stripped(s.szShortName));
            // data runs parallel to items and holds each item's row in the security table.
            list.data.push_back(i);
        }
    }
    const auto it = std::find(list.items.begin(), list.items.end(), previous);
    if (it != list.items.end())
        list.sel = static_cast<int>(it - list.items.begin());
    // The security row follows the restored selection, or becomes -1 when the old name is gone.
    m_nSecurity = list.sel >= 0 ? list.data[static_cast<size_t>(list.sel)] : -1;
}

// ---- What the user does ----

void COrderEntryForm::SelectBoard(int index)
{
    KvFormControl& boards = C(IDC_OE_BOARD);
    // An index out of range clears the selection instead of failing.
    boards.sel = index >= 0 && index < static_cast<int>(boards.items.size()) ? index : -1;
    // The securities are refilled before the rules run, so the rules read the security row for the
    // new board.
    FillSecurities();
    SecurityChanged();
}

void COrderEntryForm::SelectSecurity(int index)
{
    KvFormControl& secs = C(IDC_OE_SECURITY);
    secs.sel = index >= 0 && index < static_cast<int>(secs.items.size()) ? index : -1;
    m_nSecurity = secs.sel >= 0 ? secs.data[static_cast<size_t>(secs.sel)] : -1;
    SecurityChanged();
}

void COrderEntryForm::SelectAccount(int index)
{
    KvFormControl& list = C(IDC_OE_ACCOUNT);
    list.sel = index >= 0 && index < static_cast<int>(list.items.size()) ? index : -1;
    // Only a real selection updates the remembered last account. The status bar shows the
    // account's name either way.
    if (list.sel >= 0)
        KvLastTradingAccount() = list.items[static_cast<size_t>(list.sel)];
    ShowStatus(IDC_OE_ACCOUNT);
}

void COrderEntryForm::Click(uint32_t id)
{
    // Clicks on undeclared or disabled controls are ignored, so the rules never run for a control
    // the user cannot reach.
    if (!Has(id) || !Control(id).enabled)
        return;
    // Checks the chosen member of a radio group and unchecks the others. Members that are not
    // declared are skipped by Check.
    const auto radio = [this](std::initializer_list<uint32_t> group, uint32_t chosen) {
        for (uint32_t g : group)
            Check(g, g == chosen);
    };
    switch (id) {
    case IDC_OE_BUY:
    case IDC_OE_SELL:
        SideChanged(id == IDC_OE_BUY ? 1 : 2);
        break;
    case IDC_OE_MARKET:
        radio({ IDC_OE_MARKET, IDC_OE_LIMIT }, id);
        MarketClicked();
        break;
    case IDC_OE_LIMIT:
        radio({ IDC_OE_MARKET, IDC_OE_LIMIT }, id);
        LimitClicked();
        break;
    case IDC_OE_SESSION:
    case IDC_OE_DAY:
    case IDC_OE_GTC:
    case IDC_OE_GTD:
        radio({ IDC_OE_SESSION, IDC_OE_DAY, IDC_OE_GTC, IDC_OE_GTD }, id);
        // The primary layout has no expiry time or validity rules: its GTD radio only enables the
        // expiry date.
        if (!m_bPrimary)
            ValidityChanged();
        else
            Enable(IDC_OE_EXPIRY_DATE, id == IDC_OE_GTD);
        break;
    case IDC_OE_FILL_ANY:
    case IDC_OE_FILL_MIN:
    case IDC_OE_ALL_OR_NONE:
    case IDC_OE_FILL_OR_KILL:
    case IDC_OE_FILL_AND_KILL:
        radio({ IDC_OE_FILL_ANY, IDC_OE_FILL_MIN, IDC_OE_ALL_OR_NONE, IDC_OE_FILL_OR_KILL,
                  IDC_OE_FILL_AND_KILL },
            id);
        FillChanged();
        break;
    case IDC_OE_YIELD:
        // Check boxes are toggled here, because the form holds their state rather than the window.
        Check(id, !On(id));
        YieldChanged();
        break;
    case IDC_OE_STOP:
        Check(id, !On(id));
        // In the primary layout stop is only toggled. That layout has no trigger field to enable.
        if (!m_bPrimary)
            StopChanged();
        break;
    case IDC_OE_SETTLE:
        Check(id, !On(id));
        SettleChanged();
        break;
    case IDC_OE_SEND_POB:
        Check(id, !On(id));
        // Sending to the private order book enables the work area. Unchecking it also clears the
        // work area's text.
        Enable(IDC_OE_WAI, On(id));
        if (!On(id))
            SetText(IDC_OE_WAI, "");
        break;
    case IDC_OE_CONFIRM:
    case IDC_OE_BUYIN:
        Check(id, !On(id));
        break;
    default:
        break;
    }
}

void COrderEntryForm::Type(uint32_t id, const std::string& text)
{
    if (!Has(id))
        return;
    C(id).text = text;
    // Typing a price clears the old counterpart. Convert fills it again when the price field is
    // left.
    if (id == IDC_OE_PRICE)
        SetText(IDC_OE_COUNTER, "");
}

void COrderEntryForm::Focus(uint32_t id)
{
    switch (id) {
    case IDC_OE_SECURITY:
    case IDC_OE_ACCOUNT:
        ShowStatus(id);
        break;
    case IDC_OE_PRICE:
    case IDC_OE_QUANTITY:
    case IDC_OE_HIDDEN:
        // A price, quantity or hidden field that gets the focus opens the quote window on the
        // selected security, unless a quote window is already showing.
        if (m_nQuote < 0 && Security() != nullptr)
            m_nQuote = m_nSecurity;
        if (id == IDC_OE_PRICE && !m_sPriceHint.empty())
            m_statusPrompt.Show(m_sPriceHint);
        break;
    default:
        break;
    }
}

void COrderEntryForm::Leave(uint32_t id)
{
    switch (id) {
    case IDC_OE_SECURITY:
    case IDC_OE_ACCOUNT:
        // Leaving the price field restores the status bar, closes the quote and converts the new
        // price into its counterpart.
        m_statusPrompt.Restore();
        break;
    case IDC_OE_PRICE:
        m_statusPrompt.Restore();
        m_nQuote = -1;
        Convert();
        break;
    case IDC_OE_QUANTITY:
    case IDC_OE_HIDDEN:
        m_nQuote = -1;
        break;
    default:
        break;
    }
}

void COrderEntryForm::Key(int code, bool shift)
{
    switch (code) {
    // F3 steps the price up, or down with Shift. It does nothing without a security, with the
    // price field disabled, or in amount mode.
    case 114:
        // An amount is no price: the price steps do not apply to it.
        if (Security() != nullptr && Control(IDC_OE_PRICE).enabled && !AmountMode()) {
            std::string text = Control(IDC_OE_PRICE).text;
            // StepPrice edits the text in place. The field is set only on a non-zero result,
            // through Type so that the counterpart is cleared.
            if (SecurityTable().StepPrice(text, m_nSecurity, !shift) != 0)
                Type(IDC_OE_PRICE, text);
        }
        break;
    case 116:
        // F5 to F8 only request the focus. The dialog picks the request up through TakeFocus.
        m_nFocus = IDC_OE_SECURITY;
        break;
    case 117:
        m_nFocus = IDC_OE_ACCOUNT;
        break;
    case 118:
        m_nFocus = IDC_OE_PRICE;
        break;
    case 119:
        m_nFocus = IDC_OE_QUANTITY;
        break;
    default:
        break;
    }
}
