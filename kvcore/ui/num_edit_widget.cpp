#include "kvcore/ui/num_edit_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolButton>
#include <utility>

#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "fw/ui/dataexchange.h"
#include "fw/ui/dialog.h"
#include "fw/ui/entry_leave.h"
#include "fw/ui/text.h"
#include "kvcore/app/message_box.h"
#include "kvcore/controls/num_exchange.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/ui/calculator_popup.h"
#include "kvcore/values/number_text.h"

namespace {

constexpr int kMargin = 4;
// How long the reason of a refused key stays under the field.
constexpr int kNoteMilliseconds = 5000;

// The engine's key for a key press; vk 0 for keys the edit leaves to the dialog.
KvKeyEvent KeyOf(const QKeyEvent& event)
{
    static const struct {
        int qt;
        int vk;
        char ch;
    } named[] = {
        { Qt::Key_Backspace, kVkBack, '\b' },
        { Qt::Key_Delete, kVkDelete, 0 },
        { Qt::Key_Left, kVkLeft, 0 },
        { Qt::Key_Right, kVkRight, 0 },
        { Qt::Key_Home, kVkHome, 0 },
        { Qt::Key_End, kVkEnd, 0 },
        { Qt::Key_Insert, kVkInsert, 0 },
    };
    KvKeyEvent key;
    for (const auto& n : named)
        if (event.key() == n.qt)
            key = KvKeyEvent { n.vk, n.ch };
    if (key.vk == 0) {
        const std::string typed = fw::fromQt(event.text());
        if (typed.size() != 1 || static_cast<unsigned char>(typed[0]) < 32)
            return {};
        key = KvCharKey(typed[0]);
    }
    key.ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    key.alt = event.modifiers().testFlag(Qt::AltModifier);
    key.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    return key;
}

} // namespace

KvNumEditWidget::KvNumEditWidget(CBaseNumEdit& engine, QWidget* parent)
    : QWidget(parent)
    , m_engine(engine)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::IBeamCursor);
    m_dropButton = new QToolButton(this);
    m_dropButton->setArrowType(Qt::DownArrow);
    m_dropButton->setFocusPolicy(Qt::NoFocus);
    m_dropButton->setCursor(Qt::ArrowCursor);
    connect(m_dropButton, &QToolButton::clicked, this, [this] { dropButtonClicked(); });
    m_noteTimer.setSingleShot(true);
    connect(&m_noteTimer, &QTimer::timeout, this, [this] { hideRefusal(); });
    // The widget may go first (a replaced item) or last (the dialog's members die before
    // its child windows), so the engine's notifications check that the widget still lives.
    m_engine.SetNotify([self = QPointer<KvNumEditWidget>(this)](int code) {
        if (!self)
            return;
        if (code == kNotifyRefused) {
            const CBaseNumEdit& engine = self->m_engine;
            // The keys typed before the refused one stay: the box says what the field now holds, as
            // the field shows it. A field that may be blank can show a zero the program put in
            // ("0.00") while it still counts as blank; the box names that zero, not an empty field.
            const std::string holds = FieldHoldsText(engine.Text());
            const char dec = engine.Format().DecimalSeparator();
            const std::string why = engine.RefusedDecimal() ? DecimalInWholeFieldText(engine.RefusedMark())
                : engine.RefusedTwoWays()                   ? TwoWaysGroupMarkText(engine.RefusedMark(), dec)
                                          : MisplacedGroupMarkText(engine.RefusedMark(), dec);
            KvMessageBox(why + "\n\n" + holds, fw::MB_ICONSTOP);
            return;
        }
        if (code == kNotifyRefusedInput) {
            self->showRefusal(fw::toQt(RefusalText(self->m_engine.Refusal())));
            return;
        }
        if (code == kNotifyChange && self->m_keyUnderWay) {
            self->m_changeHeld = true; // told once the key's character is in
            return;
        }
        fw::Dialog::notifyFromControl(
            self.data(), code == kNotifyChange ? fw::Notify::Change : fw::Notify::Clicked);
    });
}

KvNumEditWidget::~KvNumEditWidget() = default;

QString KvNumEditWidget::refusalNote() const
{
    return m_note != nullptr && m_note->isVisible() ? m_note->text() : QString();
}

void KvNumEditWidget::showRefusal(const QString& note)
{
    // A refused key is easy to miss at trading speed: the reason stands right under the field.
    if (m_note == nullptr) {
        m_note = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        m_note->setAttribute(Qt::WA_ShowWithoutActivating);
        m_note->setForegroundRole(QPalette::ToolTipText);
        m_note->setBackgroundRole(QPalette::ToolTipBase);
        m_note->setAutoFillBackground(true);
        m_note->setMargin(2);
    }
    m_note->setText(note);
    m_note->adjustSize();
    m_note->move(mapToGlobal(QPoint(0, height())));
    m_note->show();
    // The keys typed after the refused one do not take the note away: at trading speed they
    // follow at once. It goes after a while, or with a click or the focus leaving.
    m_noteTimer.start(kNoteMilliseconds);
}

void KvNumEditWidget::hideRefusal()
{
    if (m_note != nullptr)
        m_note->hide();
}

QString KvNumEditWidget::text() const
{
    return fw::toQt(m_engine.Text());
}

void KvNumEditWidget::setText(const QString& text)
{
    m_engine.ShowText(fw::fromQt(text));
    update();
}

QSize KvNumEditWidget::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return QSize(
        fm.horizontalAdvance(QLatin1Char('0')) * 14 + 2 * kMargin + fm.height(), fm.height() + 2 * kMargin);
}

int KvNumEditWidget::textLeft() const
{
    // The text is right-aligned before the drop button.
    const int right = width() - height() - kMargin;
    return right - fontMetrics().horizontalAdvance(fw::toQt(m_engine.Text()));
}

int KvNumEditWidget::caretAt(int x) const
{
    const QString text = fw::toQt(m_engine.Text());
    const QFontMetrics fm = fontMetrics();
    const int left = textLeft();
    for (int i = 0; i < text.size(); ++i) {
        const int mid = left + fm.horizontalAdvance(text.left(i)) + fm.horizontalAdvance(text.at(i)) / 2;
        if (x < mid)
            return i;
    }
    return static_cast<int>(text.size());
}

void KvNumEditWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);

    const QString text = fw::toQt(m_engine.Text());
    const QFontMetrics fm = fontMetrics();
    const int left = textLeft();
    const int baseline = (height() + fm.ascent() - fm.descent()) / 2;
    if (m_engine.HasSelection()) {
        int s = m_engine.SelStart() < 0 ? 0 : m_engine.SelStart();
        int e = m_engine.SelEnd() < 0 ? static_cast<int>(text.size()) : m_engine.SelEnd();
        if (s > e)
            std::swap(s, e);
        const int x0 = left + fm.horizontalAdvance(text.left(s));
        const int x1 = left + fm.horizontalAdvance(text.left(e));
        p.fillRect(QRect(x0, kMargin, x1 - x0, height() - 2 * kMargin), palette().highlight());
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Text : QPalette::PlaceholderText));
    p.drawText(left, baseline, text);
    if (hasFocus()) {
        const int caret = std::clamp(m_engine.Caret(), 0, static_cast<int>(text.size()));
        const int x = left + fm.horizontalAdvance(text.left(caret));
        p.drawLine(x, kMargin, x, height() - kMargin);
    }
}

void KvNumEditWidget::resizeEvent(QResizeEvent*)
{
    m_dropButton->setGeometry(width() - height(), 0, height(), height());
}

void KvNumEditWidget::cutSelection()
{
    if (!m_engine.HasSelection())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(fw::toQt(m_engine.SelectedText()));
    const std::string before = m_engine.Text();
    m_keyUnderWay = true;
    m_engine.PressKey(KvKeyEvent { kVkDelete, 0 });
    m_keyUnderWay = false;
    NotifyIfChanged(before);
    update();
}

void KvNumEditWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cut)
        || (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ShiftModifier)) {
        cutSelection();
        return;
    }
    // As in every edit, so that what is typed next replaces the number instead of joining it.
    if (event->matches(QKeySequence::SelectAll)) {
        m_engine.SetSelAll();
        update();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (const QClipboard* clipboard = QGuiApplication::clipboard())
            pasteText(clipboard->text());
        return;
    }
    if (event->matches(QKeySequence::Copy) && m_engine.HasSelection()) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(fw::toQt(m_engine.SelectedText()));
        return;
    }
    const KvKeyEvent key = KeyOf(*event);
    // Enter ends the typing: a refused figure keeps the dialog from taking it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !finishEntry())
        return;
    if (key.vk == 0) {
        QWidget::keyPressEvent(event); // Tab, Enter, Escape belong to the dialog
        return;
    }
    const std::string before = m_engine.Text();
    m_keyUnderWay = true;
    m_engine.PressKey(key);
    m_keyUnderWay = false;
    NotifyIfChanged(before);
    update();
}

void KvNumEditWidget::NotifyIfChanged(const std::string& before)
{
    // The engine tells of a key as it goes down, before the character is in: the dialog hears
    // of it once the key is done, so that what it reads is what the field shows.
    const bool changed = std::exchange(m_changeHeld, false) || m_engine.Text() != before;
    if (changed)
        fw::Dialog::notifyFromControl(this, fw::Notify::Change);
}

bool KvNumEditWidget::finishEntry()
{
    if (m_engine.FinishEntry())
        return true;
    // The value before the entry is back; the dialog hears of it, and the focus stays here.
    fw::Dialog::notifyFromControl(this, fw::Notify::Change);
    update();
    return false;
}

void KvNumEditWidget::selectAll()
{
    m_engine.SetSelAll();
    update();
}

void KvNumEditWidget::focusOutEvent(QFocusEvent* event)
{
    // The note goes when the user moves on in the dialog; a popup or a window coming and going
    // (the calculator closing) leaves it for its while.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        hideRefusal();
    fw::onEntryLeaving(this, *event, [this] { leaveEntry(); }, [this] { dropEntry(); });
    update();
    QWidget::focusOutEvent(event);
}

void KvNumEditWidget::dropEntry()
{
    // The dialog is closing (Escape, Cancel): nothing is taken, so there is nothing to refuse.
    // The dialog's copy of the field follows it even so.
    const std::string before = m_engine.Text();
    m_engine.DropEntry();
    m_engine.OnKillFocus();
    if (m_engine.Text() != before)
        fw::Dialog::notifyFromControl(this, fw::Notify::Change);
    update();
}

void KvNumEditWidget::leaveEntry()
{
    // A refused entry is undone (the box says so) and the focus comes back to the field, so that
    // the user mends it here; the button whose click took the focus does not act.
    const bool taken = m_engine.FinishEntry();
    if (!taken)
        fw::Dialog::notifyFromControl(this, fw::Notify::Change);
    m_engine.OnKillFocus();
    update();
    if (!taken && !fw::Dialog::entryRefused(this))
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void KvNumEditWidget::mousePressEvent(QMouseEvent* event)
{
    hideRefusal();
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::MiddleButton) {
        // The X selection pasted by the middle button goes through the field's rules as any paste.
        if (const QClipboard* clipboard = QGuiApplication::clipboard();
            clipboard && clipboard->supportsSelection())
            pasteText(clipboard->text(QClipboard::Selection));
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_engine.OnLButtonDown(caretAt(event->position().toPoint().x()));
    update();
}

void KvNumEditWidget::pasteText(const QString& text)
{
    const std::string before = m_engine.Text();
    m_keyUnderWay = true;
    m_engine.OnPaste(fw::fromQt(text));
    m_keyUnderWay = false;
    NotifyIfChanged(before);
    update();
}

void KvNumEditWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The whole number, not a word of it: the group and decimal marks would stop a word there, and
    // what is typed next would join the rest of the old number.
    if (event->button() != Qt::LeftButton)
        return;
    m_engine.OnLButtonUp();
    m_engine.SetSelAll();
    update();
}

void KvNumEditWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_engine.OnMouseMove(caretAt(event->position().toPoint().x()));
    update();
}

void KvNumEditWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_engine.OnLButtonUp();
}

void KvNumEditWidget::dropButtonClicked()
{
    m_engine.OnClicked();
    if (m_engine.Calculator())
        KvCalculatorPopup::open(m_engine, this);
    update();
}

namespace {

KvNumEditWidget* AttachedEdit(fw::DataExchange& dx, uint32_t id)
{
    auto* widget = dx.dialog().itemAs<KvNumEditWidget>(id);
    if (!widget)
        dx.fail(id);
    return widget;
}

template <class T> void ExchangeWith(fw::DataExchange& dx, uint32_t id, T& value)
{
    KvNumEditWidget* widget = AttachedEdit(dx, id);
    ExchangeNumValue(dx.saving(), widget->engine(), value);
    widget->update();
}

} // namespace

void DDX_Control(fw::DataExchange& dx, uint32_t id, CBaseNumEdit& edit, bool allowBlank)
{
    fw::Dialog& dialog = dx.dialog();
    if (auto* widget = dialog.itemAs<KvNumEditWidget>(id); widget && &widget->engine() == &edit)
        return;
    if (!dialog.item(id) || !ExchangeNumControl(edit, dialog.itemText(id), allowBlank))
        dx.fail(id);
    dialog.setItemWidget(id, std::make_unique<KvNumEditWidget>(edit));
}

void DDX_Value(fw::DataExchange& dx, uint32_t id, int32_t& value)
{
    ExchangeWith(dx, id, value);
}

void DDX_Value(fw::DataExchange& dx, uint32_t id, uint32_t& value)
{
    ExchangeWith(dx, id, value);
}

void DDX_Value(fw::DataExchange& dx, uint32_t id, double& value)
{
    ExchangeWith(dx, id, value);
}

void DDX_Value(fw::DataExchange& dx, uint32_t id, std::string& value)
{
    ExchangeWith(dx, id, value);
}
