/*
 * Sends a new reference price for a security chosen by board and security, in a typed mode or an
 * upper or lower limit mode. A board change refills the securities, and a security change offers
 * the last sent value. Each edit of the price re-checks whether OK may be on, and leaving the
 * field rewrites it in display form. In the limit modes the security comes from the securities
 * window's current row, the selectors are locked and the dialog follows table updates until the
 * limit arrives. Save checks, asks and sends; only the typed mode stays open after a send.
 */
#include "kv32/ui/dialogs/supervision/ref_price_dlg.h"

#include "fw/core/msgbox.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kv32/logic/forms/supervision/supervisor_requests.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/prompts.h"
#include "kvcore/controls/num_exchange.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/values/number_text.h"

CRefPriceLimitDlg::CRefPriceLimitDlg(int mode, QWidget* parent)
    : CKvDialog(Kv32SupervisionADialog(IDD_REF_PRICE), parent)
    , m_nMode(mode)
{
    commands().onNotify(IDC_SUP_BOARD, fw::Notify::SelChange, [this] { BoardChanged(); });
    commands().onNotify(IDC_SUP_SECURITY, fw::Notify::SelChange, [this] { SecurityChanged(); });
    commands().onNotify(IDC_RP_PRICE, fw::Notify::Change, [this] { PriceChanged(); });
    commands().onNotify(IDC_RP_PRICE, fw::Notify::KillFocus, [this] { PriceLeft(); });
}

CRefPriceLimitDlg::~CRefPriceLimitDlg()
{
    // Needed when the dialog closes while a limit is still awaited.
    KvRemoveTableListener(this);
}

int CRefPriceLimitDlg::Decimals() const
{
    // An index outside the security table, such as -1 when nothing is chosen, gives 0 decimals.
    return m_nSecurity >= 0 && m_nSecurity < SecurityTable().GetCount()
        ? SecurityTable().GetRec(m_nSecurity)->nPriceDec
        : 0;
}

bool CRefPriceLimitDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    // The number edit is put in once, only where the item exists and is not one already. It takes
    // at most kRefPriceWireWidth digits and uses no thousand separator.
    if (item(IDC_RP_PRICE) != nullptr && itemAs<KvNumEditWidget>(IDC_RP_PRICE) == nullptr) {
        ExchangeNumControl(m_priceEdit, std::string(), true);
        m_priceEdit.SetMaxDigits(kRefPriceWireWidth);
        m_priceEdit.SetThousandSeparator('\0');
        m_priceEdit.Clear();
        setItemWidget(IDC_RP_PRICE, std::make_unique<KvNumEditWidget>(m_priceEdit));
    }
    // Price, OK and security stay off until a board and a security are chosen.
    enableItem(IDC_RP_PRICE, false);
    enableItem(fw::kIdOk, false);
    enableItem(IDC_SUP_SECURITY, false);
    for (const std::string& name : BoardTable().FillList())
        addString(IDC_SUP_BOARD, name);
    setCurSel(IDC_SUP_BOARD, -1);
    const KvActiveRow* active = KvActiveListRow();
    // Only a current row of the securities window preselects a security; any other case gives -1.
    const int row = active != nullptr && active->TableId() == kListSecurities ? active->RecordIndex() : -1;
    if (row < 0 || row >= SecurityTable().GetCount()) {
        // Without a valid row the limit modes fall back to the typed mode, as there is no security
        // whose limit could be awaited.
        m_nMode = kRefPriceTyped;
        return true;
    }
    const SecurityRec& rec = *SecurityTable().GetRec(row);
    // The board code is the four characters after the first one of the security code: a code
    // "XABCD..." gives board "ABCD".
    const std::string boardCode(rec.szCode + 1, 4);
    m_nBoard = BoardTable().FindByCode(boardCode.c_str());
    setCurSel(IDC_SUP_BOARD, m_nBoard);
    BoardChanged();
    ChooseSecurity(row);
    // The limit modes lock both selectors, remember the security's code and listen to table
    // updates, so ShowLimit can run again when the limit arrives.
    if (m_nMode != kRefPriceTyped) {
        enableItem(IDC_SUP_BOARD, false);
        enableItem(IDC_SUP_SECURITY, false);
        m_sLimitCode = rec.szCode;
        KvAddTableListener(this);
        ShowLimit();
    }
    return false;
}

void CRefPriceLimitDlg::ShowLimit()
{
    const int row = SecurityTable().FindByCode(m_sLimitCode);
    // A code no longer in the table changes nothing; the code stays remembered, so the dialog
    // keeps waiting.
    if (row < 0)
        return;
    m_nSecurity = row;
    const SecurityRec& rec = *SecurityTable().GetRec(row);
    const bool upper = m_nMode == kRefPriceUpper;
    const CDouble& limit = upper ? rec.dUpperLimit : rec.dLowerLimit;
    // Only a limit the host marked as sent counts. One not marked, or marked but holding no value,
    // waits for a later update.
    const bool sent = (rec.nLimitsSent & (upper ? kUpperLimitSent : kLowerLimitSent)) != 0;
    // The limit goes in as the user's number form shows it, digit for digit; the host's mark for
    // a missing number is no limit to offer.
    const std::optional<std::string> wire = sent && !limit.IsNoValue()
        ? RefPriceLimitWire(static_cast<double>(limit), Decimals())
        : std::nullopt;
    if (!wire) {
        // Meanwhile the field is the user's: a securities update that does not bring the limit
        // leaves what was typed there as it is.
        setItemText(IDC_RP_LIMIT_NOTE,
            Kv32SupervisionAString(upper ? IDS_RP_UPPER_NOT_KNOWN : IDS_RP_LOWER_NOT_KNOWN));
        return;
    }
    // Once arrived, the limit is no longer awaited: the code is cleared and the listener removed,
    // so later updates change nothing.
    m_sLimitCode.clear();
    KvRemoveTableListener(this);
    const std::string shown = RefPriceDisplay(*wire, Decimals());
    if (!itemText(IDC_RP_PRICE).empty()) {
        // A value typed while waiting is the user's choice: it stays, and the limit is named beside it.
        setItemText(IDC_RP_LIMIT_NOTE,
            KvFillText(Kv32SupervisionAString(upper ? IDS_RP_UPPER_ARRIVED : IDS_RP_LOWER_ARRIVED), { shown }));
        return;
    }
    setItemText(IDC_RP_LIMIT_NOTE, std::string());
    setItemText(IDC_RP_PRICE, shown);
    // Sets OK and m_bChanged for the offered value.
    PriceChanged();
}

void CRefPriceLimitDlg::OnTableUpdate(uint16_t tableId, const fw::RowHint*)
{
    // Any change of the securities may be the one that brings the limit; it is looked up by
    // code, as the catch-up may have added rows meanwhile.
    if (tableId == kListSecurities && !m_sLimitCode.empty())
        ShowLimit();
}

void CRefPriceLimitDlg::ChooseSecurity(int row)
{
    for (size_t i = 0; i < m_securities.size(); ++i)
        if (m_securities[i].row == row) {
            setCurSel(IDC_SUP_SECURITY, static_cast<int>(i));
            SecurityChanged();
            return;
        }
}

void CRefPriceLimitDlg::AskToSave()
{
    if (m_bChanged
        && KvMessageBox(Kv32SupervisionAString(IDS_RP_SAVE_CHANGES), fw::MB_YESNO | fw::MB_ICONQUESTION)
            == fw::IDYES)
        Save();
    m_bChanged = false;
}

void CRefPriceLimitDlg::BoardChanged()
{
    const int board = curSel(IDC_SUP_BOARD);
    // Runs before m_nSecurity changes, so a pending value is saved for the security it was typed
    // for.
    AskToSave();
    m_nBoard = board;
    m_nSecurity = -1;
    m_securities = BoardSecurities(board);
    resetContent(IDC_SUP_SECURITY);
    for (size_t i = 0; i < m_securities.size(); ++i) {
        addString(IDC_SUP_SECURITY, m_securities[i].name);
        // Each entry keeps its security-table row as item data; SecurityChanged reads it back from
        // there.
        setItemData(IDC_SUP_SECURITY, static_cast<int>(i), static_cast<uint64_t>(m_securities[i].row));
    }
    setCurSel(IDC_SUP_SECURITY, -1);
    enableItem(IDC_SUP_SECURITY, board >= 0);
    // The price is emptied and locked until a security is chosen. A board selection of -1 also
    // leaves the security list off.
    setItemText(IDC_RP_PRICE, std::string());
    enableItem(IDC_RP_PRICE, false);
    enableItem(fw::kIdOk, false);
}

void CRefPriceLimitDlg::SecurityChanged()
{
    const int sel = curSel(IDC_SUP_SECURITY);
    const int row = sel < 0 ? -1 : static_cast<int>(itemData(IDC_SUP_SECURITY, sel));
    // Choosing the row already shown keeps the field and asks nothing.
    if (row == m_nSecurity)
        return;
    AskToSave();
    m_nSecurity = row;
    // Decimals() reads m_nSecurity, so m_nSecurity is set first.
    m_priceEdit.SetDecMax(Decimals());
    // The value last sent is offered as the start of the next one, in this security's decimals;
    // as a measure for the remarkable-change question it belongs to the other security.
    const std::string previous = row < 0 ? std::string() : PreviousInDecimals(Decimals());
    m_sPrevious.clear();
    setItemText(IDC_RP_PRICE, previous);
    enableItem(IDC_RP_PRICE, row >= 0);
    if (row >= 0)
        gotoItem(IDC_RP_PRICE);
    // A freshly offered value is not a change, so leaving it asks nothing.
    m_bChanged = false;
    enableItem(fw::kIdOk, false);
}

std::string CRefPriceLimitDlg::PreviousInDecimals(int decimals) const
{
    // Shown in the user's number form; a value with more decimals than this security has is not
    // offered, as it could only be offered changed.
    const std::optional<KvTypedNumber> number = ReadTypedNumber(m_sPrevious);
    // A negative or unreadable previous value offers nothing. For example, "12.5" in a security
    // with 2 decimals is rebuilt as "12.5", then passed through RefPriceWire and RefPriceDisplay
    // at 2 decimals.
    if (m_sPrevious.empty() || !number || number->negative)
        return {};
    const std::optional<std::string> wire = RefPriceWire(number->whole + '.' + number->fraction, decimals);
    return wire ? RefPriceDisplay(*wire, decimals) : std::string();
}

void CRefPriceLimitDlg::PriceChanged()
{
    // OK, and with it the save question in AskToSave, follows RefPriceOkEnabled for the mode, the
    // typed text, the last sent value and the decimals.
    const bool enabled
        = m_nSecurity >= 0 && RefPriceOkEnabled(m_nMode, itemText(IDC_RP_PRICE), m_sPrevious, Decimals());
    enableItem(fw::kIdOk, enabled);
    m_bChanged = enabled;
}

void CRefPriceLimitDlg::PriceLeft()
{
    // Text that RefPriceWire cannot read is left as typed. Readable text is rewritten only when
    // its display form differs.
    if (const auto wire = RefPriceWire(itemText(IDC_RP_PRICE), Decimals())) {
        const std::string shown = RefPriceDisplay(*wire, Decimals());
        if (shown != itemText(IDC_RP_PRICE))
            setItemText(IDC_RP_PRICE, shown);
    }
}

bool CRefPriceLimitDlg::Save()
{
    if (m_nSecurity < 0)
        return false;
    const int decimals = Decimals();
    const std::string text = itemText(IDC_RP_PRICE);
    const std::optional<std::string> wire = RefPriceWire(text, decimals);
    if (!wire) {
        KvMessageBox(Kv32DealDialogString(IDS_INVALID_VALUE), fw::MB_ICONSTOP);
        gotoItem(IDC_RP_PRICE);
        return false;
    }
    const std::string shown = RefPriceDisplay(*wire, decimals);
    // The remarkable-change question needs a value sent earlier in this dialog, so the first send
    // for a security skips it. A previous value that does not fit these decimals is compared as
    // empty.
    if (!m_sPrevious.empty()) {
        const std::string before = RefPriceWire(m_sPrevious, decimals).value_or(std::string());
        if (RefPriceRemarkable(before, *wire)
            && KvMessageBox(KvFillText(Kv32SupervisionAString(IDS_RP_REMARKABLE),
                                { RefPricePercent(before, *wire), m_sPrevious, shown }),
                   fw::MB_YESNO | fw::MB_ICONQUESTION)
                != fw::IDYES) {
            gotoItem(IDC_RP_PRICE);
            return false;
        }
    }
    // Confirmation comes after the checks, so an invalid value or a declined question never
    // reaches it.
    if (AreYouShure(0u) != fw::IDYES)
        return false;
    const SecurityRec& rec = *SecurityTable().GetRec(m_nSecurity);
    // A zero result leaves the field, OK and m_bChanged as they were, so the user can send again.
    if (SendRefPriceChange(m_nMode, KvRequestUser(), rec.szCode, *wire) == 0)
        return false;
    // The sent value becomes the next measure and start value. OK goes off until the text changes
    // again.
    m_sPrevious = shown;
    m_bChanged = false;
    setItemText(IDC_RP_PRICE, shown);
    enableItem(fw::kIdOk, false);
    return true;
}

void CRefPriceLimitDlg::onOK()
{
    if (!Save())
        return;
    // The limit modes close after one send; the typed mode stays open for another security, with
    // focus back in the field.
    if (m_nMode != kRefPriceTyped)
        CKvDialog::onOK();
    else
        gotoItem(IDC_RP_PRICE);
}

int KvRunRefPrice(int mode, QWidget* parent)
{
    CRefPriceLimitDlg dlg(mode, parent);
    return dlg.doModal();
}
