/*
 * Amends one existing order. The constructor builds a COrderAmendForm from the order row and its
 * security and copies the opening values into string members, which the data exchange moves into
 * the number edits. onInitDialog sets each field's digit limits, enablement and check state from
 * the form. Screen gathers what is shown now; onOK has the form build and check the amendment
 * record, optionally asks for confirmation, and sends it through VORLTransaction. A send the code
 * treats as success lets the form Accept the values and closes the dialog. When the row is out of
 * range m_form stays null: OK is disabled and every handler returns early.
 */
#include "kv32/ui/dialogs/orders/amend_dlg.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdlib>

#include "fw/core/msgbox.h"
#include "fw/ui/dataexchange.h"
#include "fw/ui/datetimefield.h"
#include "kv32/logic/forms/supervision/supervisor_requests.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/orders/withdraw_dlg.h"
#include "kv32/ui/windows/quote_wnd.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/prompts.h"
#include "kvcore/app/session_core.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/values/digit_text.h"
#include "kvcore/values/number_text.h"

namespace {

// The index in this array is cast to KvValidity in onInitDialog and CheckedValidity, so the order
// must match that enum's values 0 to 3.
constexpr uint32_t kValidityIds[] = { IDC_AMD_SESSION, IDC_AMD_DAY, IDC_AMD_GTC, IDC_AMD_UNTIL_DATE };

// The moment of a YYYYMMDD date and an HHMMSS time as the pickers take it;
// none unless one of them is given whole.
std::optional<QDateTime> QtMoment(std::string date, std::string time)
{
    if (date.size() != 8 || !AllDigitsOrEmpty(date))
        date.clear();
    if (time.size() != 6 || !AllDigitsOrEmpty(time))
        time.clear();
    if (date.empty() && time.empty())
        return std::nullopt;
    const QDate d = date.size() == 8
        ? QDate(std::stoi(date.substr(0, 4)), std::stoi(date.substr(4, 2)), std::stoi(date.substr(6, 2)))
        : QDate::currentDate();
    const QTime t = time.size() == 6
        ? QTime(std::stoi(time.substr(0, 2)), std::stoi(time.substr(2, 2)), std::stoi(time.substr(4, 2)))
        : QTime(23, 59, 59);
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t);
}

} // namespace

CAmendDlg::CAmendDlg(int orderRow, QWidget* parent)
    : CKvDialog(Kv32OrderDialog(IDD_AMEND), parent)
{
    COrderTable& orders = KvTables().orders;
    // The form is built only for a row inside the table. m_nSecurity stays -1 when the security
    // code is not found, and the form then gets a null security record.
    if (orderRow >= 0 && orderRow < orders.GetCount()) {
        const COrderRec& order = *orders.GetRec(orderRow);
        m_nSecurity = SecurityTable().FindByCode(order.szSecurityCode);
        m_form = std::make_unique<COrderAmendForm>(
            order, m_nSecurity < 0 ? nullptr : SecurityTable().GetRec(m_nSecurity));
        const COrderAmendValues& v = m_form->Opening();
        m_sPrice = v.price;
        m_sTrigger = v.trigger;
        m_sQuantity = v.quantity;
        m_sHidden = v.hidden;
        m_sMinFill = v.minFill;
    }
    for (uint32_t id : kValidityIds)
        commands().onNotify(id, fw::Notify::Clicked, [this] { ValidityClicked(true); });
    commands().onNotify(IDC_AMD_QUANTITY, fw::Notify::Change, [this] { QuantityChanged(); });
    // Expiry changes call QuantityChanged as well; it acts only in amount mode and recomputes
    // price digits from the quantity field.
    commands().onNotify(IDC_AMD_EXPIRY_DATE, fw::Notify::Change, [this] { QuantityChanged(); });
    commands().onNotify(IDC_AMD_EXPIRY_TIME, fw::Notify::Change, [this] { QuantityChanged(); });
    for (uint32_t id : { IDC_AMD_PRICE, IDC_AMD_TRIGGER, IDC_AMD_QUANTITY, IDC_AMD_HIDDEN }) {
        // The quote window exists only while one of these four fields has focus and is destroyed
        // when focus leaves.
        commands().onNotify(id, fw::Notify::SetFocus, [this] { ShowQuote(true); });
        commands().onNotify(id, fw::Notify::KillFocus, [this] { ShowQuote(false); });
    }
    commands().onNotify(IDC_ORD_ACCOUNT, fw::Notify::SetFocus, [this] { ShowAccountName(); });
    commands().onNotify(IDC_ORD_ACCOUNT, fw::Notify::SelChange, [this] { ShowAccountName(); });
    // Leaving the account field restores the prompt that ShowAccountName replaced.
    commands().onNotify(IDC_ORD_ACCOUNT, fw::Notify::KillFocus, [this] { m_statusPrompt.Restore(); });
}

CAmendDlg::~CAmendDlg() = default;

void CAmendDlg::doDataExchange(fw::DataExchange& dx)
{
    CKvDialog::doDataExchange(dx);
    // Without a form the edits are never bound, so the exchange stops after the base class.
    if (!m_form)
        return;
    DDX_Control(dx, IDC_AMD_PRICE, m_price, true);
    DDX_Control(dx, IDC_AMD_TRIGGER, m_trigger, true);
    DDX_Control(dx, IDC_AMD_QUANTITY, m_quantity, true);
    DDX_Control(dx, IDC_AMD_HIDDEN, m_hidden, true);
    DDX_Control(dx, IDC_AMD_MIN_FILL, m_minFill, true);
    // The string members carry the opening values into the edits and the typed values back out on
    // each exchange.
    DDX_Value(dx, IDC_AMD_PRICE, m_sPrice);
    DDX_Value(dx, IDC_AMD_TRIGGER, m_sTrigger);
    DDX_Value(dx, IDC_AMD_QUANTITY, m_sQuantity);
    DDX_Value(dx, IDC_AMD_HIDDEN, m_sHidden);
    DDX_Value(dx, IDC_AMD_MIN_FILL, m_sMinFill);
}

bool CAmendDlg::onInitDialog()
{
    // The base initialisation still runs so the dialog shows; returning true leaves focus where
    // the framework puts it.
    if (!m_form) {
        // No such order (any more): nothing to amend.
        CKvDialog::onInitDialog();
        enableItem(fw::kIdOk, false);
        return true;
    }
    const COrderAmendForm& f = *m_form;
    m_price.SetDecMax(f.PriceDecimals());
    // Price digits depend on the opening quantity; QuantityChanged keeps them in step when the
    // quantity changes in amount mode.
    m_price.SetMaxDigits(f.PriceDigits(f.Opening().quantity));
    // Signed for a yield, which may be negative; a price below zero would reach the host.
    if (!f.IsYield())
        m_price.SetMinVal(0);
    m_trigger.SetDecMax(f.TriggerDecimals());
    m_trigger.SetMaxDigits(f.PriceDigits(f.Opening().quantity));
    // Quantity, hidden and minimum fill take whole numbers only.
    for (CDblEdit* q : { &m_quantity, &m_hidden, &m_minFill }) {
        q->SetDecMax(0);
        q->SetMaxDigits(COrderAmendForm::kQuantityDigits);
    }
    m_expiryDate.AttachDateCtrl(IDC_AMD_EXPIRY_DATE, *this);
    m_expiryTime.AttachTimeCtrl(IDC_AMD_EXPIRY_TIME, *this);
    CKvDialog::onInitDialog();
    // The quote window takes a place of its own, so that it never hides a field or runs off the dialog.
    if (QWidget* area = item(IDC_AMD_QUOTE_AREA)) {
        // The temporary quote window only measures its height and is destroyed at the end of this
        // statement.
        area->setMinimumHeight(CQuoteWnd(this).sizeHint().height());
        (new QVBoxLayout(area))->setContentsMargins(0, 0, 0, 0);
    }

    const COrderAmendValues& v = f.Opening();
    setItemText(IDC_ORD_BOARD, f.BoardName());
    setItemText(IDC_AMD_SECURITY, f.SecurityName());
    std::vector<std::string> accounts;
    int selected = -1;
    // With no session data, or when FillList fails, the list holds only the order's own account
    // and selects it.
    if (CTrAccLocalArray* local = GetCurrentSessionData();
        local == nullptr || !local->FillList(accounts, selected, v.account)) {
        accounts = { v.account };
        selected = 0;
    }
    for (const std::string& a : accounts)
        addString(IDC_ORD_ACCOUNT, a);
    setCurSel(IDC_ORD_ACCOUNT, selected);
    if (auto* ref = itemAs<QLineEdit>(IDC_AMD_REFERENCE))
        ref->setMaxLength(40);
    setItemText(IDC_AMD_REFERENCE, v.reference);

    // The amount of an amount order is shown only: an edited amount would never be sent.
    if (f.IsAmountMode())
        enableItem(IDC_AMD_PRICE, false);
    checkButton(IDC_AMD_YIELD, f.IsYield() ? 1 : 0);
    // The yield box shows the order's mode but cannot be changed.
    enableItem(IDC_AMD_YIELD, false);
    ShowPriceLabel();
    enableItem(IDC_AMD_HIDDEN, f.HiddenEnabled());
    enableItem(IDC_AMD_TRIGGER, f.TriggerEnabled());
    enableItem(IDC_AMD_TRIGGER_LABEL, f.TriggerEnabled());
    enableItem(IDC_AMD_MIN_FILL, f.MinFillEnabled());
    enableItem(IDC_AMD_MIN_FILL_LABEL, f.MinFillEnabled());
    checkButton(IDC_AMD_SETTLE, f.SettleChecked() ? 1 : 0);
    enableItem(IDC_AMD_SETTLE, false);
    enableItem(IDC_AMD_SETTLE_DATE, false);
    if (auto* settle = itemAs<fw::DateTimeField>(IDC_AMD_SETTLE_DATE)) {
        // The order's own settlement date is shown only: an amendment does not change it.
        settle->setReadOnly(true);
        settle->setBlankAllowed(true);
        // The time "000000" puts the settlement date at midnight. An empty date with that time
        // would still give today at midnight, so the next line blanks the field.
        settle->setValue(QtMoment(v.settleDate, "000000"));
        if (v.settleDate.empty())
            settle->setValue(std::nullopt);
    }

    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<KvValidity>(i);
        enableItem(kValidityIds[i], f.ValidityEnabled(k));
        checkButton(kValidityIds[i], v.validity == k ? 1 : 0);
    }
    // The date picker gets only the date and the time picker only the time; QtMoment fills the
    // other half with today or 23:59:59, which that picker does not show.
    SetPicker(m_expiryDate, v.expiryDate, "");
    SetPicker(m_expiryTime, "", v.expiryTime);
    // Sets the expiry fields' enablement for the checked validity without moving focus.
    ValidityClicked(false);

    checkButton(IDC_ORD_CONFIRM, ps != nullptr && ps->m_bConfirm != 0 ? 1 : 0);
    KvPaintOrderSide(*this, f.IsBuy() ? 'B' : 'S');
    gotoItem(IDC_AMD_QUANTITY);
    // Returns false because gotoItem has already placed focus on the quantity.
    return false;
}

void CAmendDlg::SetPicker(KvDateTimePicker& picker, const std::string& date, const std::string& time)
{
    if (fw::DateTimeField* field = picker.Field())
        field->setValue(QtMoment(date, time));
}

KvValidity CAmendDlg::CheckedValidity() const
{
    for (int i = 0; i < 4; ++i)
        if (isButtonChecked(kValidityIds[i]) != 0)
            return static_cast<KvValidity>(i);
    // Day is the result when no validity button is checked.
    return KvValidity::Day;
}

// There are three cases. If the form allows neither expiry part, both fields are blanked and
// disabled along with the until-date button and the time label. If until-date is not checked, both
// fields are blanked and disabled. Otherwise each field is enabled as the form allows. Blanking
// matters because Screen reads only enabled fields.
void CAmendDlg::ValidityClicked(bool moveFocus)
{
    if (!m_form)
        return;
    const bool date = m_form->UntilDateAllowed(), time = m_form->UntilTimeAllowed();
    const bool untilDate = isButtonChecked(IDC_AMD_UNTIL_DATE) != 0;
    auto empty = [this](uint32_t id) {
        if (auto* field = itemAs<fw::DateTimeField>(id))
            field->setValue(std::nullopt);
        enableItem(id, false);
    };
    if (!date && !time) {
        empty(IDC_AMD_EXPIRY_DATE);
        empty(IDC_AMD_EXPIRY_TIME);
        enableItem(IDC_AMD_UNTIL_DATE, false);
        enableItem(IDC_AMD_TIME_LABEL, false);
        return;
    }
    enableItem(IDC_AMD_TIME_LABEL, true);
    if (!untilDate) {
        empty(IDC_AMD_EXPIRY_DATE);
        empty(IDC_AMD_EXPIRY_TIME);
        return;
    }
    enableItem(IDC_AMD_EXPIRY_DATE, date);
    enableItem(IDC_AMD_EXPIRY_TIME, time);
    if (moveFocus)
        gotoItem(IDC_AMD_EXPIRY_DATE);
}

void CAmendDlg::ShowPriceLabel()
{
    // Relies on m_form being set; onInitDialog calls this only after its null check.
    const bool yield = m_form->IsYield();
    setItemText(IDC_AMD_PRICE_LABEL, Kv32OrderDialogString(yield ? IDS_ORD_YIELD : IDS_ORD_PRICE) + ":");
}

void CAmendDlg::QuantityChanged()
{
    // IsAttached guards against change notices that arrive before the edit is bound.
    if (m_form && m_form->IsAmountMode() && m_quantity.IsAttached()) {
        const int digits = m_form->PriceDigits(m_quantity.GetUnFormatedString());
        m_price.SetMaxDigits(digits);
        m_trigger.SetMaxDigits(digits);
    }
}

void CAmendDlg::ShowQuote(bool show)
{
    if (!show) {
        // Deleting null is a no-op, so repeated focus losses do nothing.
        delete m_quote;
        m_quote = nullptr;
        return;
    }
    if (m_quote != nullptr)
        return;
    QWidget* area = item(IDC_AMD_QUOTE_AREA);
    // The window goes inside the reserved area when there is one, otherwise over the dialog.
    // m_nSecurity is passed as it is, even when it is -1.
    m_quote = new CQuoteWnd(area != nullptr ? area : this);
    if (area != nullptr && area->layout() != nullptr)
        area->layout()->addWidget(m_quote);
    m_quote->SetSecurity(m_nSecurity);
    m_quote->setAttribute(Qt::WA_ShowWithoutActivating);
    m_quote->show();
}

void CAmendDlg::ShowAccountName()
{
    std::string name;
    if (CTrAccLocalArray* local = GetCurrentSessionData())
        local->FindName(itemText(IDC_ORD_ACCOUNT), name);
    m_statusPrompt.Show(name);
}

COrderAmendValues CAmendDlg::Screen()
{
    // Starting from the opening values keeps anything not edited here, such as the settlement
    // date. A disabled expiry field yields an empty string, and a date with non-digits is cleared.
    COrderAmendValues v = m_form->Opening();
    v.validity = CheckedValidity();
    v.account = itemText(IDC_ORD_ACCOUNT);
    v.price = m_price.GetUnFormatedString();
    v.trigger = m_trigger.GetUnFormatedString();
    v.quantity = m_quantity.GetUnFormatedString();
    v.hidden = m_hidden.GetUnFormatedString();
    v.minFill = m_minFill.GetUnFormatedString();
    v.reference = itemText(IDC_AMD_REFERENCE);
    v.expiryDate = isItemEnabled(IDC_AMD_EXPIRY_DATE) ? m_expiryDate.FormatDateVORL() : std::string();
    v.expiryTime = isItemEnabled(IDC_AMD_EXPIRY_TIME) ? m_expiryTime.FormatTimeVORL() : std::string();
    if (!AllDigitsOrEmpty(v.expiryDate))
        v.expiryDate.clear();
    // The settlement date cannot be edited here: the order's own is kept.
    return v;
}

// Each field appears once in the table, so at most one gotoItem runs; an unlisted field leaves
// focus where it is.
void CAmendDlg::FocusField(KvAmendField field)
{
    static constexpr struct {
        KvAmendField field;
        uint32_t id;
    } kIds[] = { { KvAmendField::Account, IDC_ORD_ACCOUNT }, { KvAmendField::Price, IDC_AMD_PRICE },
        { KvAmendField::Trigger, IDC_AMD_TRIGGER }, { KvAmendField::Quantity, IDC_AMD_QUANTITY },
        { KvAmendField::Hidden, IDC_AMD_HIDDEN }, { KvAmendField::MinFill, IDC_AMD_MIN_FILL },
        { KvAmendField::Reference, IDC_AMD_REFERENCE }, { KvAmendField::ExpiryDate, IDC_AMD_EXPIRY_DATE },
        { KvAmendField::ExpiryTime, IDC_AMD_EXPIRY_TIME } };
    for (const auto& k : kIds)
        if (k.field == field)
            gotoItem(k.id);
}

void CAmendDlg::onOK()
{
    if (!m_form)
        return;
    const COrderAmendValues screen = Screen();
    // Every check, the change detection included, comes before the question.
    const COrderAmendResult result = m_form->Build(screen, KvRequestUser());
    if (result.error == KvAmendError::NothingChanged) {
        KvMessageBox(Kv32OrderDialogString(IDS_ORD_NOTHING_CHANGED), fw::MB_OK);
        return;
    }
    if (result.error != KvAmendError::None) {
        KvMessageBox(Kv32OrderDialogString(IDS_ORD_INVALID_VALUE), fw::MB_ICONSTOP);
        FocusField(result.focus);
        return;
    }
    if (isButtonChecked(IDC_ORD_CONFIRM) != 0) {
        // The question's placeholders take, in this order, side, board, security, price, quantity
        // and account.
        const std::string question = KvFillText(Kv32OrderDialogString(IDS_ORD_AMEND_QUESTION),
            { Kv32OrderDialogString(m_form->IsBuy() ? IDS_ORD_BUY : IDS_ORD_SELL), m_form->BoardName(),
                m_form->SecurityName(), screen.price, screen.quantity, screen.account });
        if (AreYouShureEx(true, question) != fw::IDYES)
            return;
    }
    // A local copy, because VORLTransaction takes a writable buffer.
    std::string record = result.record;
    // A nonzero return counts as sent: the form records the values as accepted and the dialog
    // closes. Otherwise the dialog stays open and, when fErrorCheckEx is set, focus goes to the
    // field matching nErrorEx.
    if (VORLTransaction(137, record.data(), static_cast<int>(record.size()), 1) != 0) {
        m_form->Accept(screen);
        endDialog(fw::IDOK);
        return;
    }
    if (fErrorCheckEx != 0)
        FocusField(COrderAmendForm::FieldOfHostError(nErrorEx));
}

void CAmendDlg::keyPressEvent(QKeyEvent* event)
{
    if (!m_form) {
        CKvDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F3: {
        // F3 steps the price, but not in amount mode, for an unknown security or when the price is
        // disabled. In those cases the key goes to the base class.
        if (m_form->IsAmountMode() || m_nSecurity < 0 || !isItemEnabled(IDC_AMD_PRICE))
            break;
        // The step reads and writes the price as the field shows it, in the user's number form,
        // and the dialog hears of it as of a key.
        std::string text = m_price.Text();
        // The last argument is true without Shift and false with it, so Shift steps the other way.
        // The key is consumed even when StepPrice reports no change.
        if (SecurityTable().StepPrice(text, m_nSecurity, (event->modifiers() & Qt::ShiftModifier) == 0) != 0)
            setItemText(IDC_AMD_PRICE, text);
        return;
    }
    case Qt::Key_F6:
        gotoItem(IDC_ORD_ACCOUNT);
        return;
    case Qt::Key_F7:
        gotoItem(IDC_AMD_PRICE);
        return;
    case Qt::Key_F8:
        gotoItem(IDC_AMD_QUANTITY);
        return;
    default:
        break;
    }
    CKvDialog::keyPressEvent(event);
}
