#include "kvcore/ui/plain_num_edit_widget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "fw/core/msgbox.h"
#include "fw/ui/dialog.h"
#include "fw/ui/entry_leave.h"
#include "fw/ui/text.h"
#include "kvcore/app/message_box.h"
#include "kvcore/values/number_text.h"

KvPlainNumEditWidget::KvPlainNumEditWidget(KvPlainEdit& field, QWidget* parent)
    : QLineEdit(parent)
    , m_field(field)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // A dropped text would bypass the field's rules as a paste would.
    setAcceptDrops(false);
    m_field.m_onBeep = [] { QApplication::beep(); };
    // A field put in a dialog's cell by code reports its changes like the template's edits.
    // Text set from outside (a dialog's setItemText, a paste) reaches the field as well.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (fw::fromQt(text()) != m_field.Text())
            TakeText();
        fw::Dialog::notifyFromControl(this, fw::Notify::Change);
    });
    ShowField();
}

KvPlainNumEditWidget::~KvPlainNumEditWidget()
{
    m_field.m_onBeep = nullptr;
}

void KvPlainNumEditWidget::TakeText()
{
    m_field.SetWindowText(fw::fromQt(text()));
    if (hasSelectedText()) {
        const int start = selectionStart();
        const int end = selectionEnd();
        // The caret is the moving end of the selection.
        if (cursorPosition() == start)
            m_field.SetSel(end, start);
        else
            m_field.SetSel(start, end);
    } else {
        m_field.SetSel(cursorPosition(), cursorPosition());
    }
}

void KvPlainNumEditWidget::ShowField()
{
    setMaxLength(std::min(m_field.Limit(), 32767));
    const QString shown = fw::toQt(m_field.Text());
    if (shown != text())
        setText(shown);
    const int start = m_field.SelStart();
    const int end = m_field.SelEnd();
    if (start == end)
        setCursorPosition(end);
    else
        setSelection(start, end - start);
}

QString KvPlainNumEditWidget::refusalNote() const
{
    return m_note != nullptr && m_note->isVisible() ? m_note->text() : QString();
}

void KvPlainNumEditWidget::PasteClipboard()
{
    if (const QClipboard* clipboard = QGuiApplication::clipboard())
        PasteText(clipboard->text());
}

void KvPlainNumEditWidget::PasteText(const QString& pasted)
{
    if (isReadOnly())
        return;
    TakeText();
    const std::string refused = m_field.Paste(fw::fromQt(pasted));
    if (refused.empty()) {
        if (m_note != nullptr)
            m_note->hide();
        m_field.AfterKey();
        ShowField();
        return;
    }
    if (m_field.m_onBeep)
        m_field.m_onBeep();
    // The reason stands right under the field, as for the numeric edits.
    if (m_note == nullptr) {
        m_note = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        m_note->setAttribute(Qt::WA_ShowWithoutActivating);
        m_note->setForegroundRole(QPalette::ToolTipText);
        m_note->setBackgroundRole(QPalette::ToolTipBase);
        m_note->setAutoFillBackground(true);
        m_note->setMargin(2);
    }
    m_note->setText(fw::toQt(refused));
    m_note->adjustSize();
    m_note->move(mapToGlobal(QPoint(0, height())));
    m_note->show();
    QTimer::singleShot(5000, m_note, [note = m_note] { note->hide(); });
}

void KvPlainNumEditWidget::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("edit-paste")) {
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { PasteClipboard(); });
        }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void KvPlainNumEditWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The line edit would insert the X selection as it stands, past the field's rules.
    if (event->button() == Qt::MiddleButton) {
        if (const QClipboard* clipboard = QGuiApplication::clipboard();
            clipboard && clipboard->supportsSelection())
            PasteText(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void KvPlainNumEditWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The whole number: the line edit's word stops at a sign or a decimal mark, and what is typed
    // next would join the rest of the old number.
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    selectAll();
    TakeText();
    event->accept();
}

bool KvPlainNumEditWidget::finishEntry()
{
    TakeText();
    if (m_field.FinishEntry()) {
        ShowField(); // "1,234" taken shows as the 1234 it is
        return true;
    }
    ShowField();
    // The dialog hears of the text from before, as of any change.
    fw::Dialog::notifyFromControl(this, fw::Notify::Change);
    KvMessageBox(m_field.Refusal() + "\n\n" + FieldHoldsText(m_field.Text()), fw::MB_ICONSTOP);
    return false;
}

void KvPlainNumEditWidget::dropEntry()
{
    TakeText();
    if (m_field.DropEntry())
        ShowField();
}

void KvPlainNumEditWidget::focusInEvent(QFocusEvent* event)
{
    // A popup or another window gone (a menu, the refusal's box) gives the entry back as it was.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        m_field.BeginEntry();
    QLineEdit::focusInEvent(event);
}

void KvPlainNumEditWidget::focusOutEvent(QFocusEvent* event)
{
    if (m_note != nullptr && event->reason() != Qt::PopupFocusReason
        && event->reason() != Qt::ActiveWindowFocusReason)
        m_note->hide();
    fw::onEntryLeaving(this, *event, [this] { leaveEntry(); }, [this] { dropEntry(); });
    QLineEdit::focusOutEvent(event);
}

void KvPlainNumEditWidget::leaveEntry()
{
    // A refused entry is undone (the box says so) and the focus comes back here, so that the user
    // mends it; the button whose click took the focus does not act.
    if (!finishEntry() && !fw::Dialog::entryRefused(this))
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void KvPlainNumEditWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        PasteClipboard();
        event->accept();
        return;
    }
    const std::string typed = fw::fromQt(event->text());
    const bool control = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool character = !event->text().isEmpty() && !control
        && (event->text().at(0).unicode() >= 32 || event->key() == Qt::Key_Backspace)
        && event->text().at(0).unicode() != 127;
    // Enter ends the entry: a refused one keeps the dialog from taking it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !finishEntry()) {
        event->accept();
        return;
    }
    if (!character) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape
            || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        QLineEdit::keyPressEvent(event);
        TakeText();
        m_field.AfterKey();
        ShowField();
        return;
    }
    TakeText();
    // A multiplier acts on the number the entry gives: one that is refused is not multiplied.
    if (typed.size() == 1 && KvPlainEdit::IsMultiplier(typed[0]) && m_field.HoldsMarks() && !finishEntry()) {
        event->accept();
        return;
    }
    m_field.BeginEntry();
    // The key goes down before it types: a sign deleted or set meanwhile is taken first.
    m_field.AfterKey();
    if (typed.size() == 1)
        m_field.OnChar(typed[0]);
    else if (m_field.m_onBeep)
        m_field.m_onBeep(); // a character the 8-bit text cannot hold
    m_field.AfterKey();
    ShowField();
    event->accept();
}

void KvPlainNumEditWidget::inputMethodEvent(QInputMethodEvent* event)
{
    event->ignore();
}
