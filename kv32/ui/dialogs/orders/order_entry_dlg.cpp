/*
 * Acts as the Qt view of COrderEntryForm. Widget events are forwarded to the form, and After then
 * redraws every control from the form's Controls(), applies any focus the form requests, and shows
 * or hides the yield counterpart and the quote area. m_bSyncing is set while the dialog writes to
 * widgets, so the notifications those writes raise are not fed back into the form. Number fields
 * are replaced by KvNumEditWidget wrappers around edits the dialog owns, and date fields travel to
 * the form as strings.
 */
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include "fw/ui/datetimefield.h"
#include "fw/ui/text.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/ui/windows/quote_wnd.h"
#include "kvcore/app/session_core.h"
#include "kvcore/controls/num_exchange.h"
#include "kvcore/ui/num_edit_widget.h"

namespace {

// A time is placed on a fixed day because only its time part is read back; a date is set to
// midnight. An empty or unparsable text gives a blank field.
std::optional<QDateTime> FromWire(const std::string& text, bool time)
{
    if (text.empty())
        return std::nullopt;
    const QString s = QString::fromLatin1(text.c_str());
    if (time) {
        const QTime t = QTime::fromString(s, QStringLiteral("HHmmss"));
        return t.isValid() ? std::optional(QDateTime(QDate(2000, 1, 1), t)) : std::nullopt;
    }
    const QDate d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? std::optional(QDateTime(d, QTime(0, 0))) : std::nullopt;
}

// The inverse of FromWire, so a time of "093000" comes back as "093000"; a blank field gives an
// empty string.
std::string ToWire(const std::optional<QDateTime>& value, bool time)
{
    if (!value)
        return {};
    return (time ? value->time().toString(QStringLiteral("HHmmss"))
                 : value->date().toString(QStringLiteral("yyyyMMdd")))
        .toStdString();
}

} // namespace

COrderEntryDlg::COrderEntryDlg(int side, int primary, QWidget* parent, int preset, int copyMethods)
    : CTDialogVorl(Kv32OrderEntryDialog(primary != 0 ? IDD_ORDER_ENTRY_PD : IDD_ORDER_ENTRY), parent)
    , m_form(side, primary != 0, preset != 0, copyMethods != 0)
{
    // Each click is ignored while the dialog is writing its own widgets, otherwise redrawing would
    // report the form's own state back to it as a user click.
    for (uint32_t id : { IDC_OE_BUY, IDC_OE_SELL, IDC_OE_MARKET, IDC_OE_LIMIT, IDC_OE_YIELD, IDC_OE_STOP,
             IDC_OE_SETTLE, IDC_OE_SESSION, IDC_OE_DAY, IDC_OE_GTC, IDC_OE_GTD, IDC_OE_FILL_ANY,
             IDC_OE_FILL_MIN, IDC_OE_ALL_OR_NONE, IDC_OE_FILL_OR_KILL, IDC_OE_FILL_AND_KILL, IDC_OE_SEND_POB,
             IDC_OE_CONFIRM, IDC_OE_BUYIN })
        commands().onNotify(id, fw::Notify::Clicked, [this, id] {
            if (m_bSyncing)
                return;
            m_form.Click(id);
            After();
        });
    commands().onNotify(IDC_OE_BOARD, fw::Notify::SelChange, [this] {
        // The combo's current index goes straight to the form, which owns the lists and their
        // order.
        m_form.SelectBoard(curSel(IDC_OE_BOARD));
        After();
    });
    commands().onNotify(IDC_OE_SECURITY, fw::Notify::SelChange, [this] {
        m_form.SelectSecurity(curSel(IDC_OE_SECURITY));
        After();
    });
    commands().onNotify(IDC_OE_ACCOUNT, fw::Notify::SelChange, [this] {
        m_form.SelectAccount(curSel(IDC_OE_ACCOUNT));
        After();
    });
    for (uint32_t id :
        { IDC_OE_PRICE, IDC_OE_QUANTITY, IDC_OE_HIDDEN, IDC_OE_MIN_FILL, IDC_OE_TRIGGER, IDC_OE_REFERENCE,
            IDC_OE_REFERENCE_PD, IDC_OE_WAI, IDC_OE_EXPIRY_DATE, IDC_OE_EXPIRY_TIME, IDC_OE_SETTLE_DATE })
        commands().onNotify(id, fw::Notify::Change, [this, id] {
            if (m_bSyncing)
                return;
            FromWidgets(id);
            // Typing shows its own text; only the fields that follow it change (the quantity
            // sets the price's digits in the primary-distribution layout). Under a box nothing
            // is written back: a field whose refused entry the box tells of holds its number
            // from before, and says so to the form only when the box is gone.
            if ((id == IDC_OE_PRICE || id == IDC_OE_QUANTITY) && !UnderBox())
                After();
        });
    for (uint32_t id : { IDC_OE_SECURITY, IDC_OE_ACCOUNT, IDC_OE_PRICE, IDC_OE_QUANTITY, IDC_OE_HIDDEN }) {
        // Entering and leaving these fields lets the form settle values that depend on them, then
        // the whole view is redrawn.
        commands().onNotify(id, fw::Notify::SetFocus, [this, id] {
            if (m_bSyncing)
                return;
            m_form.Focus(id);
            After();
        });
        commands().onNotify(id, fw::Notify::KillFocus, [this, id] {
            if (m_bSyncing)
                return;
            m_form.Leave(id);
            After();
        });
    }
}

COrderEntryDlg::~COrderEntryDlg() = default;

void COrderEntryDlg::SetPreset(const std::string& board, const std::string& security,
    const std::string& price, const std::string& quantity, bool priceIsYield)
{
    m_form.SetPreset(board, security, price, quantity, priceIsYield);
}

void COrderEntryDlg::SetPrivateOrder(int index)
{
    m_form.SetPrivateOrder(index);
}

bool COrderEntryDlg::onInitDialog()
{
    CTDialogVorl::onInitDialog();
    // The quote window takes a place of its own, so that it never hides the field being typed in.
    if (QWidget* area = item(IDC_OE_QUOTE_AREA))
        area->setMinimumHeight(CQuoteWnd(this).sizeHint().height());
    // The edits are wrapped before Init so the first After already writes into the number widgets.
    AttachNumberEdits();
    m_form.Init();
    After();
    return true;
}

KvDblEditBase* COrderEntryDlg::NumberEdit(uint32_t id)
{
    switch (id) {
    case IDC_OE_PRICE:
        return &m_priceEdit;
    case IDC_OE_QUANTITY:
        return &m_quantityEdit;
    case IDC_OE_HIDDEN:
        return &m_hiddenEdit;
    case IDC_OE_MIN_FILL:
        return &m_minFillEdit;
    case IDC_OE_TRIGGER:
        return &m_triggerEdit;
    default:
        return nullptr;
    }
}

void COrderEntryDlg::AttachNumberEdits()
{
    for (const uint32_t id : COrderEntryForm::kNumberFields) {
        KvDblEditBase* edit = NumberEdit(id);
        // Fields without a widget or without an edit are skipped, and so are ones already wrapped,
        // so a second call wraps nothing twice.
        if (item(id) == nullptr || edit == nullptr || itemAs<KvNumEditWidget>(id) != nullptr)
            continue;
        ExchangeNumControl(*edit, itemText(id), true);
        edit->Clear();
        setItemWidget(id, std::make_unique<KvNumEditWidget>(*edit));
    }
}

void COrderEntryDlg::ShowNumber(uint32_t id, KvDblEditBase& edit, const KvFormControl& c)
{
    const KvNumberFieldFormat format = m_form.NumberFormat(id);
    const auto applied = m_numberFormats.find(id);
    // The format is applied again only when it differs from the one last applied to this id, which
    // m_numberFormats remembers.
    const bool reformat = applied == m_numberFormats.end() || !(applied->second == format);
    if (reformat) {
        m_numberFormats[id] = format;
        edit.SetDecMax(format.decimals);
        edit.SetMaxDigits(format.digits);
        // 2^31 below zero is the edit's floor for a signed number, as for a negative yield.
        edit.SetMin(format.negative ? -2147483648.0 : 0.0);
    }
    // Nothing is written when the format is unchanged, the text matches, and a blank is not wanted
    // over a non-blank edit.
    if (!reformat && edit.Text() == c.text && !(c.text.empty() && !edit.IsBlank()))
        return;
    edit.ShowText(c.text);
    // The edit may refuse or reshape text that breaks its digit or decimal limits; the form is
    // then told what the edit actually holds, so the two agree.
    if (edit.Text() != c.text)
        m_form.ShowNumber(id, edit.Text());
    if (QWidget* w = item(id))
        w->update();
}

void COrderEntryDlg::FromWidgets(uint32_t id)
{
    // Date fields send the string form; a number edit's text is used only once its widget is
    // wrapped, and any other widget sends its plain text.
    if (auto* field = itemAs<fw::DateTimeField>(id))
        m_form.Type(id, ToWire(field->value(), id == IDC_OE_EXPIRY_TIME));
    else if (const KvDblEditBase* number = NumberEdit(id); number != nullptr && itemAs<KvNumEditWidget>(id))
        m_form.Type(id, number->Text());
    else
        m_form.Type(id, itemText(id));
}

void COrderEntryDlg::Show()
{
    m_bSyncing = true;
    setWindowTitle(fw::toQt(m_form.Caption()));
    // Each control is written only where it differs. A combo's items are rebuilt only when the
    // list differs; an editable combo takes text and others a selection. A checkable button takes
    // its check state, and a push button takes new text only when the form gives some. A label
    // keeps its text when the form gives none, except IDC_OE_COUNTER, which may be blanked.
    for (const auto& [id, c] : m_form.Controls()) {
        QWidget* w = item(id);
        if (w == nullptr)
            continue;
        if (KvDblEditBase* number = NumberEdit(id); number != nullptr && qobject_cast<KvNumEditWidget*>(w)) {
            ShowNumber(id, *number, c);
        } else if (auto* field = qobject_cast<fw::DateTimeField*>(w)) {
            const std::string shown = ToWire(field->value(), id == IDC_OE_EXPIRY_TIME);
            if (shown != c.text)
                field->setValue(FromWire(c.text, id == IDC_OE_EXPIRY_TIME));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            bool same = itemCount(id) == static_cast<int>(c.items.size());
            for (int i = 0; same && i < itemCount(id); ++i)
                same = itemString(id, i) == c.items[static_cast<size_t>(i)];
            if (!same) {
                resetContent(id);
                for (const std::string& s : c.items)
                    addString(id, s);
            }
            if (combo->isEditable()) {
                if (itemText(id) != c.text)
                    setItemText(id, c.text);
            } else if (curSel(id) != c.sel) {
                setCurSel(id, c.sel);
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->isCheckable())
                checkButton(id, c.checked ? 1 : 0);
            else if (!c.text.empty())
                setItemText(id, c.text);
        } else if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QLabel*>(w) != nullptr) {
            if (itemText(id) != c.text
                && (qobject_cast<QLabel*>(w) == nullptr || !c.text.empty() || id == IDC_OE_COUNTER))
                setItemText(id, c.text);
        }
        enableItem(id, c.enabled);
    }
    m_bSyncing = false;
    // Painting follows the sync so the colour matches the side just shown.
    Paint();
}

bool COrderEntryDlg::UnderBox() const
{
    // True while another modal window, such as a message box, is on top of this dialog.
    const QWidget* top = QApplication::activeModalWidget();
    return top != nullptr && top != this;
}

void COrderEntryDlg::After()
{
    Show();
    // Zero means no focus request. The move is wrapped in m_bSyncing so the focus notices it
    // raises do not call the form again.
    if (const uint32_t focus = m_form.TakeFocus(); focus != 0 && item(focus) != nullptr) {
        m_bSyncing = true;
        gotoItem(focus);
        m_bSyncing = false;
    }
    // The counterpart of the price is a yield (or the price of a yield): a security without
    // yields has none to show.
    const bool yields = m_form.HasYields();
    for (const uint32_t id : { IDC_OE_COUNTER_LABEL, IDC_OE_COUNTER })
        if (QWidget* w = item(id))
            w->setVisible(yields);
    const int quote = m_form.QuoteSecurity();
    // The quote's place is kept only while a quote shows; without one the dialog ends below its
    // buttons instead of carrying an empty third.
    if (QWidget* area = item(IDC_OE_QUOTE_AREA); area != nullptr && area->isVisibleTo(this) != (quote >= 0)) {
        area->setVisible(quote >= 0);
        if (layout() != nullptr)
            layout()->activate();
        adjustSize();
    }
    if (quote < 0) {
        m_quote.reset();
    } else if (!m_quote || m_quote->Security() != quote) {
        m_quote = std::make_unique<CQuoteWnd>(this);
        const QWidget* area = item(IDC_OE_QUOTE_AREA);
        m_quote->setGeometry(area != nullptr ? area->geometry() : QRect(275, 140, 310, 90));
        m_quote->SetSecurity(quote);
        m_quote->setAttribute(Qt::WA_ShowWithoutActivating);
        m_quote->show();
    }
}

void COrderEntryDlg::Paint()
{
    const CSession* session = KvSession();
    // Side 1 takes the session's first colour and any other side the second. With the option off
    // or no session, the default palette is restored.
    const bool colour = ps != nullptr && ps->m_settings.options.orderColor != 0 && session != nullptr;
    if (!colour) {
        setAutoFillBackground(false);
        setPalette(QPalette());
        return;
    }
    const fw::Color c = m_form.Side() == 1 ? session->m_colour1 : session->m_colour2;
    QPalette p = palette();
    const QColor q(c.red(), c.green(), c.blue());
    p.setColor(QPalette::Window, q);
    p.setColor(QPalette::Button, q);
    setPalette(p);
    setAutoFillBackground(true);
}

void COrderEntryDlg::onOK()
{
    // Edits report every change; the fields that follow the price are settled now.
    m_form.Leave(IDC_OE_PRICE);
    // The dialog closes only when the order was sent or stored and the form says it should close;
    // otherwise it stays open showing what Ok changed.
    const KvOrderOkResult result = m_form.Ok();
    After();
    if ((result == KvOrderOkResult::Sent || result == KvOrderOkResult::Stored) && m_form.Closes())
        endDialog(fw::IDOK);
}

void COrderEntryDlg::keyPressEvent(QKeyEvent* event)
{
    int code = 0;
    // F3 and F5 to F8 pass to the form as key codes with the Shift state, and the event is
    // accepted so the base class does not handle them too; every other key goes to the base class.
    switch (event->key()) {
    case Qt::Key_F3:
        code = 114;
        break;
    case Qt::Key_F5:
        code = 116;
        break;
    case Qt::Key_F6:
        code = 117;
        break;
    case Qt::Key_F7:
        code = 118;
        break;
    case Qt::Key_F8:
        code = 119;
        break;
    default:
        break;
    }
    if (code != 0) {
        m_form.Key(code, (event->modifiers() & Qt::ShiftModifier) != 0);
        After();
        event->accept();
        return;
    }
    CTDialogVorl::keyPressEvent(event);
}
