/*
 * Checks the order entry form when the user confirms it, builds the order record, and then either
 * sends it as a host transaction or stores it in the local order book. Ok reads the controls in a
 * fixed order and returns at the first bad field through Refuse, which shows a message and stores
 * the control to focus in m_nFocus. FieldControl maps a field reported by BuildOrderRecord back to
 * its control, and HostFieldFocus does the same after the host rejects a transaction. Ok returns a
 * KvOrderOkResult telling the caller what happened. After a send or store, AfterSuccess updates
 * the default selections and either sets m_bClose or refreshes the form for the next order.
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

// ---- OK ----

KvOrderOkResult COrderEntryForm::Refuse(unsigned textId, uint32_t focus)
{
    // IDS_INVALID_NUMBER comes from the shell dialog strings; every other id is looked up among
    // the order entry strings.
    std::string text = textId == IDS_INVALID_NUMBER ? Kv32ShellDialogString(textId) : Kv32OrderEntryString(textId);
    // A number refused for a misplaced thousands separator says so: "invalid value" alone would
    // not tell the user that "2774.50" needs the decimal comma.
    constexpr uint32_t kNumbers[]
        = { IDC_OE_PRICE, IDC_OE_TRIGGER, IDC_OE_QUANTITY, IDC_OE_HIDDEN, IDC_OE_MIN_FILL, IDC_OE_COUNTER };
    // Only the six numeric controls in kNumbers get their wording replaced, built by
    // NumberRefusalText from what was typed there.
    if (std::find(std::begin(kNumbers), std::end(kNumbers), focus) != std::end(kNumbers))
        text = NumberRefusalText(Control(focus).text, text);
    KvMessageBox(text, fw::MB_ICONSTOP);
    // The refused control is remembered so the caller can put the cursor back on it.
    m_nFocus = focus;
    return KvOrderOkResult::Refused;
}

// Price and Yield share IDC_OE_PRICE because the same box takes either. Any field without a
// control of its own returns 0, and Refuse then stores 0 as the focus.
uint32_t COrderEntryForm::FieldControl(KvOrderField field) const
{
    switch (field) {
    case KvOrderField::Account:
        return IDC_OE_ACCOUNT;
    case KvOrderField::Security:
        return IDC_OE_SECURITY;
    case KvOrderField::Price:
    case KvOrderField::Yield:
        return IDC_OE_PRICE;
    case KvOrderField::Quantity:
        return IDC_OE_QUANTITY;
    case KvOrderField::Hidden:
        return IDC_OE_HIDDEN;
    case KvOrderField::Reference:
        return ReferenceId();
    case KvOrderField::ExpiryDate:
        return IDC_OE_EXPIRY_DATE;
    case KvOrderField::ExpiryTime:
        return IDC_OE_EXPIRY_TIME;
    case KvOrderField::Trigger:
        return IDC_OE_TRIGGER;
    case KvOrderField::SettleDate:
        return IDC_OE_SETTLE_DATE;
    case KvOrderField::MinFill:
        return IDC_OE_MIN_FILL;
    case KvOrderField::WorkArea:
        return IDC_OE_WAI;
    default:
        return 0;
    }
}

// Does nothing unless fErrorCheckEx is set. Any nErrorEx value not listed leaves m_nFocus as it
// was.
void COrderEntryForm::HostFieldFocus()
{
    if (fErrorCheckEx == 0)
        return;
    switch (nErrorEx) {
    case 1:
        m_nFocus = IDC_OE_ACCOUNT;
        break;
    case 3:
        m_nFocus = IDC_OE_SECURITY;
        break;
    case 5:
    case 6:
        m_nFocus = IDC_OE_PRICE;
        break;
    case 7:
        m_nFocus = IDC_OE_QUANTITY;
        break;
    case 8:
        m_nFocus = IDC_OE_HIDDEN;
        break;
    case 9:
        m_nFocus = IDC_OE_EXPIRY_DATE;
        break;
    case 10:
        m_nFocus = IDC_OE_EXPIRY_TIME;
        break;
    case 11:
        m_nFocus = IDC_OE_STOP;
        break;
    default:
        break;
    }
}

// m_bClose is cleared first, so only AfterSuccess can set it. The checks run in order: security,
// quantity present, each typed number, minimum fill, price and trigger alone, then the whole
// record.
KvOrderOkResult COrderEntryForm::Ok()
{
    m_bClose = false;
    const std::string reference = Trim(Control(ReferenceId()).text);
    const std::string board = Sel(IDC_OE_BOARD);
    const std::string security = Sel(IDC_OE_SECURITY);
    // A negative row means the security is not listed on the chosen board.
    const int row = SecurityTable().FindOnBoard(security, board.c_str());
    if (security.empty() || row < 0)
        return Refuse(IDS_OE_INVALID_SECURITY, IDC_OE_SECURITY);
    const SecurityRec& s = *SecurityTable().GetRec(row);
    // A disabled account control contributes an empty account.
    const std::string account = Control(IDC_OE_ACCOUNT).enabled ? Sel(IDC_OE_ACCOUNT) : std::string();
    const std::string quantity = Control(IDC_OE_QUANTITY).text;
    if (Control(IDC_OE_QUANTITY).enabled && Trim(quantity).empty())
        return Refuse(IDS_OE_NO_QUANTITY, IDC_OE_QUANTITY);
    // Every number as typed, or nothing: a stray character is never skipped into another value.
    for (const uint32_t id : kNumberFields) {
        const std::optional<KvTypedNumber> number = ReadTypedNumber(Control(id).text);
        // Only a yield typed in the price box may be negative; any other enabled field with a
        // minus sign is refused.
        const bool mayBeNegative = id == IDC_OE_PRICE && On(IDC_OE_YIELD);
        if (Control(id).enabled && (!number || (number->negative && !mayBeNegative)))
            return Refuse(IDS_OE_INVALID_VALUE, id);
    }
    const bool amount = AmountMode();
    const double minFill = Str2Dbl(Control(IDC_OE_MIN_FILL).text, 0);
    if (On(IDC_OE_FILL_MIN) && minFill == 0)
        return Refuse(IDS_INVALID_NUMBER, IDC_OE_MIN_FILL);
    // For example, a quantity of 100 with a minimum of 150 is refused on the minimum field.
    if (Str2Dbl(quantity, 0) < minFill)
        return Refuse(IDS_OE_INVALID_VALUE, IDC_OE_MIN_FILL);

    const bool yield = On(IDC_OE_YIELD);
    const std::string priceText = Control(IDC_OE_PRICE).text;
    const std::string counter = Control(IDC_OE_COUNTER).text;
    // A private entry always goes to the local book, as does one with the send-to-book option
    // checked.
    const bool toBook = On(IDC_OE_SEND_POB) || m_bPrivate;

    KvOrderDescription o;
    o.user = ps != nullptr ? ps->m_sUser : std::string();
    o.account = account;
    // m_nSide 1 is a buy; any other value is a sell.
    o.side = m_nSide == 1 ? 'B' : 'S';
    // szCode may fill its whole array with no terminator, so strnlen bounds the copy.
    o.securityKey = std::string(s.szCode, strnlen(s.szCode, sizeof s.szCode));
    o.priceDecimals = s.nPriceDec;
    o.yieldDecimals = s.nYieldDec;
    o.amount = amount;
    if (yield)
        o.yield = priceText;
    else
        o.price = priceText;
    // Each number checked alone first, so that the message names the field.
    {
        // The copy has no quantity, so a bad price or yield is the first failure; the trigger is
        // then added and checked the same way. o gets its trigger only afterwards.
        KvOrderDescription price = o;
        price.quantity.clear();
        const KvOrderField first = BuildOrderRecord(price).failed;
        if (first == KvOrderField::Price || first == KvOrderField::Yield)
            return Refuse(IDS_OE_INVALID_VALUE, IDC_OE_PRICE);
        price.trigger = Control(IDC_OE_TRIGGER).text;
        if (BuildOrderRecord(price).failed == KvOrderField::Trigger)
            return Refuse(IDS_OE_INVALID_VALUE, IDC_OE_TRIGGER);
    }
    o.quantity = quantity;
    o.hidden = Control(IDC_OE_HIDDEN).text;
    o.reference = reference;
    o.trigger = Control(IDC_OE_TRIGGER).text;

    // Flags start from KvOrderFlags with nothing set, and each call writes '1' at one kFlag
    // position; nothing is ever cleared.
    std::string flags = KvOrderFlags({});
    const auto set = [&flags](int pos, bool on) {
        if (on)
            flags[static_cast<size_t>(pos)] = '1';
    };
    // Expiry date and time go out only where the security's methods permit them, and the good-till
    // flags below follow what was kept, not the GTD button.
    const bool perm26 = KvFlagSet(s.szMethods, kFlagGoodTillDate);
    const bool perm23 = KvFlagSet(s.szMethods, kFlagGoodTillTime);
    if (On(IDC_OE_GTD)) {
        if (perm26)
            o.expiryDate = Control(IDC_OE_EXPIRY_DATE).text;
        if (perm23)
            o.expiryTime = Control(IDC_OE_EXPIRY_TIME).text;
    }
    if (On(IDC_OE_SETTLE))
        o.settleDate = Control(IDC_OE_SETTLE_DATE).text;
    set(kFlagMarket, On(IDC_OE_MARKET));
    set(kFlagLimit, On(IDC_OE_LIMIT));
    set(kFlagMarketMaker, m_bPrivate && m_bPosition5);
    set(kFlagBuyIn, On(IDC_OE_BUYIN));
    set(kFlagYield, yield);
    set(kFlagHidden, !Trim(o.hidden).empty());
    set(kFlagStop, On(IDC_OE_STOP));
    set(kFlagSettle, On(IDC_OE_SETTLE));
    set(kFlagAllOrNone, On(IDC_OE_ALL_OR_NONE) || On(IDC_OE_FILL_OR_KILL));
    set(kFlagFillMinimum, On(IDC_OE_FILL_MIN));
    set(kFlagFillAny, On(IDC_OE_FILL_ANY) || On(IDC_OE_FILL_AND_KILL));
    set(kFlagGoodTillTime, !o.expiryTime.empty());
    set(kFlagSession, On(IDC_OE_SESSION));
    set(kFlagDay, On(IDC_OE_DAY));
    set(kFlagGoodTillDate, !o.expiryDate.empty());
    set(kFlagGoodTillCancelled, On(IDC_OE_GTC));
    set(kFlagImmediate, On(IDC_OE_FILL_OR_KILL) || On(IDC_OE_FILL_AND_KILL));
    o.flags = flags;
    // All or none and fill or kill send the whole quantity as the minimum; otherwise the minimum
    // box goes out as typed.
    o.minFill = On(IDC_OE_ALL_OR_NONE) || On(IDC_OE_FILL_OR_KILL) ? quantity : Control(IDC_OE_MIN_FILL).text;

    if (On(IDC_OE_LIMIT) && Trim(priceText).empty())
        return Refuse(IDS_OE_INVALID_VALUE, IDC_OE_PRICE);
    const std::string workArea = Trim(Control(IDC_OE_WAI).text);
    if (toBook) {
        if (workArea.empty())
            return Refuse(IDS_OE_WAI_BLANK, IDC_OE_WAI);
        // fabs lets a negative yield count as nonzero; a book limit of 0.0000000001 is below 1e-9
        // and refused.
        if (On(IDC_OE_LIMIT) && std::fabs(Str2Dbl(priceText, 0)) < 1e-9)
            return Refuse(IDS_OE_INVALID_VALUE, IDC_OE_PRICE);
        // The book keeps both: the counterpart completes the one not entered.
        if (yield)
            o.price = counter;
        else
            o.yield = counter;
    }
    // A book entry is built with the work area and carries both price and yield; a host entry goes
    // through BuildOrderRecord.
    const KvOrderRecordResult record
        = toBook ? BuildPrivateOrderEntry(workArea, yield, o) : BuildOrderRecord(o);
    if (!record.Ok())
        return Refuse(IDS_OE_INVALID_VALUE, FieldControl(record.failed));

    if (On(IDC_OE_CONFIRM)) {
        // The figures as they go out, not as typed: "12.5" is asked as 12.50.
        const std::string sentPrice
            = TypedNumberShown(priceText, yield ? o.yieldDecimals : (amount ? 0 : o.priceDecimals));
        const std::string question = KvFillText(Kv32OrderEntryString(IDS_OE_CONFIRM),
            { Kv32OrderEntryString(m_nSide == 1 ? IDS_OE_BUY : IDS_OE_SELL), board, security, sentPrice,
                TypedNumberShown(quantity, 0), account });
        // Anything but Yes returns Declined with no message, before anything is sent or stored.
        if (AreYouShureEx(true, question) != fw::IDYES)
            return KvOrderOkResult::Declined;
    }

    // The record is kept as the last one even if the transaction below fails.
    m_sLastRecord = record.text;
    if (!toBook) {
        std::string text = record.text;
        // The transaction gets a writable copy. A result of 0 means the host refused it, and
        // HostFieldFocus then points at the field the host reported.
        if (VORLTransaction(KvOrderRecord::kTransaction, text.data(), static_cast<int>(text.size()), 1)
            == 0) {
            HostFieldFocus();
            return KvOrderOkResult::Failed;
        }
        AfterSuccess(reference);
        return KvOrderOkResult::Sent;
    }
    CLocalOrderTable& book = LocalOrderTable();
    // m_nPrivate is passed only for a private entry, otherwise -1; a negative result is refused on
    // the work area.
    if (book.AddFromEntry(record.text, m_bPrivate ? m_nPrivate : -1) < 0)
        return Refuse(IDS_OE_INVALID_VALUE, IDC_OE_WAI);
    book.AddWorkArea(workArea);
    // The work area list is refilled so an area just used is offered next time.
    C(IDC_OE_WAI).items = book.FillWorkAreas();
    AfterSuccess(reference);
    return KvOrderOkResult::Stored;
}

// Entries of m_anChoice act as switches: [2] remembers a non-empty reference and [0] reselects the
// default account text after the refill.
void COrderEntryForm::AfterSuccess(const std::string& reference)
{
    CDefSelTable& defaults = DefSelTable();
    if (defaults.m_anChoice[2] != 0 && !reference.empty())
        defaults.AddSelection(reference);
    // With an exit setting, a non-empty account becomes the last trading account and m_bClose asks
    // the caller to close; otherwise the form stays open with its references refilled.
    if (OrderExit() != 0) {
        const std::string account = Sel(IDC_OE_ACCOUNT);
        if (!account.empty())
            KvLastTradingAccount() = account;
        m_bClose = true;
        return;
    }
    FillReferences();
    if (defaults.m_anChoice[0] != 0)
        SelectAccountText(defaults.m_sText);
}
