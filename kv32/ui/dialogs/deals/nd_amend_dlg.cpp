/*
 * Opens, fills and sends the amendment of a negotiated deal. KvInstallDealAnswerDialogs binds the
 * deals window's Amend and Confirm commands to dialogs on its current row. The constructor copies
 * the deal into m_view and marks the dialog valid only when the row exists; onInitDialog shows the
 * view, locks the side, yield and settlement flag, and in read-only mode disables every editable
 * field as well. onOK takes the values, checks them, asks when the confirm box is ticked, builds
 * the record and sends it, moving the focus to any field the check or the host's error names.
 */
#include "kv32/ui/dialogs/deals/nd_amend_dlg.h"

#include <QDate>
#include <QDateTime>
#include <QKeyEvent>

#include "fw/core/msgbox.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/text.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/deals/nd_conf_dlg.h"
#include "kv32/ui/dialogs/side_colours.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/prompts.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/values/number_text.h"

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

bool IsAmendKey(int key)
{
    // The keys are F3 and F6 to F8; F4 and F5 go on to the base dialog.
    return key == Qt::Key_F3 || (key >= Qt::Key_F6 && key <= Qt::Key_F8);
}

// The deal at the deals window's current row; -1 when none.
int CurrentDealRow()
{
    const KvActiveRow* active = KvActiveListRow();
    // Only a row of the negotiated deals list counts; a row in any other list window gives -1, so
    // neither command opens.
    if (active == nullptr || active->TableId() != kListNegDeals)
        return -1;
    const int row = active->RecordIndex();
    // The index is also refused when it lies outside the table's current count.
    return row >= 0 && row < NegDealTable().GetCount() ? row : -1;
}

void ShowCheck(const KvDealCheck& check)
{
    // IDS_INVALID_NUMBER is a shell dialog string; every other check message comes from the deal
    // dialog strings.
    KvMessageBox(check.messageId == IDS_INVALID_NUMBER ? Kv32ShellDialogString(check.messageId)
                                                       : Kv32DealDialogString(check.messageId),
        fw::MB_ICONSTOP);
}

} // namespace

void KvInstallDealAnswerDialogs()
{
    // A non-zero matched opens the amendment read-only; with no current deal the command answers
    // Cancel without showing anything.
    KvSetCommandDialog(ID_LIST_AMEND, [](int matched) {
        const int row = CurrentDealRow();
        if (row < 0)
            return static_cast<int>(fw::IDCANCEL);
        CNDAmendDlg dlg(matched != 0, row);
        return dlg.doModal();
    });
    KvSetCommandDialog(ID_DEAL_CONFIRM, [](int) {
        const int row = CurrentDealRow();
        if (row < 0)
            return static_cast<int>(fw::IDCANCEL);
        CNDConfDlg dlg(row);
        return dlg.doModal();
    });
}

CNDAmendDlg::CNDAmendDlg(bool readOnly, int dealRow, QWidget* parent)
    : CKvDialog(Kv32MarketDialog(IDD_ND_AMEND), parent)
    , m_bReadOnly(readOnly)
{
    CNegDealTable& deals = NegDealTable();
    // An out-of-range row leaves m_bValid false: the dialog still opens, but OK stays disabled and
    // onOK returns at once.
    if (dealRow >= 0 && dealRow < deals.GetCount()) {
        m_view = DealAmendView(*deals.GetRec(dealRow));
        m_bValid = true;
    }
    fw::CommandMap& map = commands();
    // The counterparty list holds the chosen firm's traders, so a new firm refills it.
    map.onNotify(IDC_NA_COUNTER_FIRM, fw::Notify::SelChange, [this] { CounterFirmChanged(); });
    map.onNotify(IDC_NA_QUANTITY, fw::Notify::Change, [this] { UpdateOk(); });
    // The account's name is on the status bar while the account combo has the focus or changes
    // selection; losing the focus restores the bar.
    const auto showAccount = [this] { m_statusPrompt.Show(KvAccountName(itemText(IDC_NA_ACCOUNT))); };
    map.onNotify(IDC_NA_ACCOUNT, fw::Notify::SelChange, showAccount);
    map.onNotify(IDC_NA_ACCOUNT, fw::Notify::SetFocus, showAccount);
    map.onNotify(IDC_NA_ACCOUNT, fw::Notify::KillFocus, [this] { m_statusPrompt.Restore(); });
}

CNDAmendDlg::~CNDAmendDlg() = default;

void CNDAmendDlg::doDataExchange(fw::DataExchange& dx)
{
    DDX_Control(dx, IDC_NA_PRICE, m_price, true);
    DDX_Control(dx, IDC_NA_QUANTITY, m_quantity, true);
}

bool CNDAmendDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    const KvDealAmendInput& v = m_view.values;
    // Side 1 is buy; any other value shows sell. Side, yield and the settlement flag are shown
    // from the deal and disabled, since an amendment keeps them.
    checkButton(m_view.side == 1 ? IDC_NA_BUY : IDC_NA_SELL, 1);
    enableItem(IDC_NA_BUY, false);
    enableItem(IDC_NA_SELL, false);
    checkButton(IDC_NA_YIELD, v.yield ? 1 : 0);
    enableItem(IDC_NA_YIELD, false);
    if (v.yield) // the template's price caption keeps its shortcut key
        setItemText(IDC_NA_PRICE_LABEL, Kv32DealDialogString(IDS_DEAL_YIELD) + ':');

    m_settle.AttachDateCtrl(IDC_NA_SETTLE_DATE, *this);
    checkButton(IDC_NA_SETTLE, m_view.settleGiven ? 1 : 0);
    enableItem(IDC_NA_SETTLE, false);
    if (fw::DateTimeField* field = m_settle.Field()) {
        std::optional<QDateTime> date;
        // The date is kept as yyyyMMdd text; empty or unreadable text leaves the field without a
        // value.
        if (!v.settleDate.empty()) {
            const QDate d
                = QDate::fromString(QString::fromLatin1(v.settleDate.c_str()), QStringLiteral("yyyyMMdd"));
            if (d.isValid())
                date = QDateTime(d, QTime(0, 0));
        }
        field->setValue(date);
    }
    // The date can be edited only when the deal came with a settlement date.
    enableItem(IDC_NA_SETTLE_DATE, m_view.settleGiven);
    // The dissemination time is not asked for: the deal's own goes back unchanged.
    m_dissemination.AttachTimeCtrl(IDC_NA_DISSEMINATION, *this);
    showItem(IDC_NA_DISSEMINATION, false);
    showItem(IDC_NA_DISSEMINATION_LABEL, false);

    m_price.SetMaxDigits(kPriceDigits);
    // The deal's own decimals set how many places the price edit takes.
    m_price.SetDecMax(v.priceDecimals);
    // Only a yield may be negative (the deal's own price stays as it came, for OK to judge).
    m_price.SetMin(v.yield ? -2147483648.0 : 0.0);
    m_quantity.SetMaxDigits(kQuantityDigits);
    m_quantity.SetMin(0);
    m_quantity.SetMax(kQuantityMax);
    // The deal's own digits, never through a double: a value past the field's bounds shows as it
    // is instead of falling back to 0, and goes back unchanged unless the user changes it.
    m_price.ShowText(v.priceText);
    m_quantity.ShowText(v.quantityText);
    setItemText(IDC_NA_BOARD, m_view.boardName);
    setItemText(IDC_NA_SECURITY, m_view.securityName);
    setItemText(IDC_NA_REFERENCE, v.reference);
    setItemText(IDC_NA_CONFIRM_PERIOD, v.confirmPeriod);
    setItemText(IDC_NA_REMINDER, v.reminder);
    checkButton(IDC_NA_CONFIRM, ps != nullptr && ps->m_bConfirm ? 1 : 0);

    KvFillTradingAccounts(*this, IDC_NA_ACCOUNT);
    // An account of the deal missing from the filled list is added, so it can still be shown
    // selected and sent back.
    if (!v.account.empty() && findStringExact(IDC_NA_ACCOUNT, -1, v.account) < 0)
        addString(IDC_NA_ACCOUNT, v.account);
    // No selection for a deal without an account.
    setCurSel(IDC_NA_ACCOUNT, v.account.empty() ? -1 : findStringExact(IDC_NA_ACCOUNT, -1, v.account));

    for (const std::string& name : ParticipantTable().FillBrokerNames())
        addString(IDC_NA_COUNTER_FIRM, name);
    // The firm must be selected and CounterFirmChanged must fill its traders before the
    // counterparty can be found by name.
    setCurSel(IDC_NA_COUNTER_FIRM, findStringExact(IDC_NA_COUNTER_FIRM, -1, m_view.counterpartyFirmName));
    CounterFirmChanged();
    setCurSel(IDC_NA_COUNTERPARTY, findStringExact(IDC_NA_COUNTERPARTY, -1, m_view.counterpartyName));

    setWindowTitle(fw::toQt(DealAnswerTitle(IDS_ND_AMEND_TITLE, v.dealNo)));

    // A read-only amendment disables each editable field; OK is still judged by UpdateOk and sends
    // the deal's own values.
    if (m_bReadOnly)
        for (uint32_t id : { IDC_NA_ACCOUNT, IDC_NA_COUNTER_FIRM, IDC_NA_COUNTERPARTY, IDC_NA_PRICE,
                 IDC_NA_QUANTITY, IDC_NA_REFERENCE, IDC_NA_CONFIRM_PERIOD, IDC_NA_REMINDER,
                 IDC_NA_SETTLE_DATE, IDC_NA_CONFIRM, IDC_NA_YIELD })
            enableItem(id, false);
    KvPaintSide(*this, m_view.side);
    UpdateOk();
    return true;
}

void CNDAmendDlg::CounterFirmChanged()
{
    // Cleared first so no trader of the previous firm remains; with no firm the list stays empty.
    resetContent(IDC_NA_COUNTERPARTY);
    const std::string firm = itemText(IDC_NA_COUNTER_FIRM);
    if (!firm.empty())
        for (const std::string& name : TraderTable().FillNamesOfFirm(firm.c_str()))
            addString(IDC_NA_COUNTERPARTY, name);
}

void CNDAmendDlg::UpdateOk()
{
    // OK needs a valid deal and a quantity DealAmendOkEnabled accepts; a blank field passes an
    // empty string instead of the edit's text.
    enableItem(
        fw::kIdOk, m_bValid && DealAmendOkEnabled(m_quantity.IsBlank() ? std::string() : m_quantity.Text()));
}

void CNDAmendDlg::SetPriceText(const std::string& text)
{
    // Shown from its digits in the user's number form, never through a double.
    m_price.ShowText(text);
    if (QWidget* w = item(IDC_NA_PRICE))
        w->update();
}

void CNDAmendDlg::SetQuantity(uint32_t quantity)
{
    // The quantity goes through the edit's numeric value, so this setter reaches only 32-bit
    // quantities; OK is judged again after.
    m_quantity.SetValue(quantity);
    if (QWidget* w = item(IDC_NA_QUANTITY))
        w->update();
    UpdateOk();
}

KvDealAmendInput CNDAmendDlg::TakeValues() const
{
    // Starts from the deal's values, so fields the dialog does not collect, such as the deal
    // number and the yield flag, go back as they came.
    KvDealAmendInput in = m_view.values;
    in.user = SessionUser();
    if (m_bReadOnly)
        return in; // the deal's own values, as they stand
    in.account = itemText(IDC_NA_ACCOUNT);
    const int counterparty = TraderTable().FindByNameAndFirm(
        itemText(IDC_NA_COUNTERPARTY).c_str(), itemText(IDC_NA_COUNTER_FIRM).c_str());
    // The counterparty code is empty when the name and firm pair is not in the trader table.
    in.counterparty = counterparty >= 0 ? TraderTable().GetRec(counterparty)->szCode : std::string();
    in.priceText = m_price.IsBlank() ? std::string() : m_price.Text();
    in.quantityText = m_quantity.IsBlank() ? std::string() : m_quantity.Text();
    in.reference = itemText(IDC_NA_REFERENCE);
    in.confirmPeriod = itemText(IDC_NA_CONFIRM_PERIOD);
    in.reminder = itemText(IDC_NA_REMINDER);
    // A settlement date is sent only for a deal that came with one; otherwise it is empty.
    in.settleDate = m_view.settleGiven ? m_settle.FormatDateVORL() : std::string();
    return in;
}

void CNDAmendDlg::onOK()
{
    if (!m_bValid)
        return;
    const KvDealAmendInput in = TakeValues();
    // A non-zero messageId refuses the input, and focusId names the field to go to.
    const KvDealCheck check = CheckDealAmend(in);
    if (check.messageId != 0) {
        ShowCheck(check);
        gotoItem(check.focusId);
        return;
    }
    // With the confirm box ticked the user must answer Yes; any other answer leaves the dialog
    // open as it was.
    if (isButtonChecked(IDC_NA_CONFIRM)
        && AreYouShureEx(true,
               DealAnswerQuestion(IDS_ND_AMEND_QUESTION, m_view.side, m_view.boardName, m_view.securityName,
                   in.priceText, in.quantityText, in.account))
            != fw::IDYES)
        return;
    std::string record = BuildDealAmendRecord(in);
    // An empty record means BuildDealAmendRecord could not lay out the input.
    if (record.empty()) {
        KvMessageBox(Kv32DealDialogString(IDS_INVALID_VALUE), fw::MB_ICONSTOP);
        return;
    }
    // The dialog closes only when the transaction succeeds.
    if (VORLTransaction(kDealAmendTransaction, record.data(), static_cast<int>(record.size()), 1)) {
        endDialog(fw::IDOK);
        return;
    }
    // On a failure with the host's error flag set, the error code may name a field to focus; 0
    // leaves the focus where it is.
    if (fErrorCheckEx)
        if (const unsigned focus = DealAmendErrorFocus(nErrorEx); focus != 0)
            gotoItem(focus);
}

void CNDAmendDlg::OnFunctionKey(int key, bool shift)
{
    switch (key) {
    case Qt::Key_F3: {
        // A price the user cannot change is not stepped either: OK would send the deal's own.
        if (m_bReadOnly || !isItemEnabled(IDC_NA_PRICE))
            break;
        // The step rules come from the security's row on the deal's board; no row means no step.
        const int row = SecurityTable().FindOnBoard(m_view.securityName, m_view.boardName.c_str());
        std::string text = m_price.Text();
        // F3 steps up and Shift+F3 down; the price text changes only when StepPrice succeeds.
        if (row >= 0 && SecurityTable().StepPrice(text, row, !shift))
            SetPriceText(text);
        break;
    }
    case Qt::Key_F6:
        gotoItem(IDC_NA_ACCOUNT);
        break;
    case Qt::Key_F7:
        gotoItem(IDC_NA_PRICE);
        break;
    case Qt::Key_F8:
        gotoItem(IDC_NA_QUANTITY);
        break;
    default:
        break;
    }
}

bool CNDAmendDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsAmendKey(key->key())) {
            // The key acts on the fields: the entry under way is taken or refused first.
            if (endFocusedEntry())
                OnFunctionKey(key->key(), key->modifiers() & Qt::ShiftModifier);
            // The key is consumed even when the entry is refused, so it does not reach the focused
            // control.
            return true;
        }
    }
    return CKvDialog::eventFilter(watched, event);
}

void CNDAmendDlg::keyPressEvent(QKeyEvent* event)
{
    if (IsAmendKey(event->key())) {
        // A key that reaches the dialog itself acts without ending an entry first.
        OnFunctionKey(event->key(), event->modifiers() & Qt::ShiftModifier);
        return;
    }
    CKvDialog::keyPressEvent(event);
}
