#include "fw/ui/digits_field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <algorithm>

#include "fw/core/msgbox.h"
#include "fw/core/resources.h"
#include "fw/ui/dialog.h"
#include "fw/ui/entry_leave.h"
#include "fw/ui/text.h"

namespace fw {

namespace {

bool isMark(QChar c)
{
    return c == u'.' || c == u',';
}

// Digits only, and no more of them than the template's limit. A text that does not fit is
// refused whole rather than cut to the limit, as the edit's own length limit would: a number
// cut short is another number. A text set by code may be longer; the user may still shorten it.
// A decimal or group mark goes in as typed, for the end of the entry to judge.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(QLineEdit& edit, int limit)
        : QValidator(&edit)
        , limit_(limit)
    {
        QObject::connect(
            &edit, &QLineEdit::textChanged, this, [this](const QString& t) { shownLength_ = t.size(); });
    }
    State validate(QString& input, int&) const override
    {
        for (const QChar c : input)
            if ((c < u'0' || c > u'9') && !isMark(c))
                return Invalid;
        if (limit_ > 0 && input.size() > limit_ && input.size() > shownLength_)
            return Invalid;
        return Acceptable;
    }

private:
    int limit_;
    qsizetype shownLength_ = 0;
};

} // namespace

DigitsEdit::DigitsEdit(const QString& text, int limit, QWidget* parent)
    : QLineEdit(text, parent)
    , limit_(limit)
{
    setValidator(new DigitsValidator(*this, limit));
    connect(this, &QLineEdit::inputRejected, this, [this] {
        QApplication::beep();
        QToolTip::showText(mapToGlobal(QPoint(0, height())), toQt(digitsOnlyRefusal(*this)), this);
    });
}

bool DigitsEdit::holdsMark() const
{
    const QString shown = text();
    return std::any_of(shown.begin(), shown.end(), isMark);
}

bool DigitsEdit::finishEntry()
{
    if (!holdsMark()) {
        // What the next entry starts from.
        entryText_ = text();
        entryOpen_ = true;
        return true;
    }
    // The text from before the entry, when the field saw the entry begin; else nothing is lost.
    if (entryOpen_)
        setText(entryText_);
    selectAll();
    const std::string holds = text().isEmpty()
        ? resourceText("The field is empty, as it was before.", "A mező üres, ahogy előtte volt.")
        : resourceText("The field now holds ", "A mező tartalma most: ") + fromQt(text()) + ".";
    messageBox(digitsOnlyRefusal(*this) + "\n\n" + holds, MB_ICONSTOP);
    return false;
}

void DigitsEdit::dropEntry()
{
    if (entryOpen_ && holdsMark())
        setText(entryText_);
    entryOpen_ = false;
}

void DigitsEdit::leaveEntry()
{
    // A refused entry is undone and the focus comes back here, so that the user mends it; the
    // button whose click took the focus does not act.
    if (finishEntry())
        entryOpen_ = false;
    else if (!Dialog::entryRefused(this))
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void DigitsEdit::focusInEvent(QFocusEvent* event)
{
    if (!entryOpen_) {
        entryText_ = text();
        entryOpen_ = true;
    }
    QLineEdit::focusInEvent(event);
}

void DigitsEdit::focusOutEvent(QFocusEvent* event)
{
    onEntryLeaving(this, *event, [this] { leaveEntry(); }, [this] { dropEntry(); });
    QLineEdit::focusOutEvent(event);
}

void DigitsEdit::keyPressEvent(QKeyEvent* event)
{
    // Enter ends the entry before the dialog sees the key: a refused one keeps it from acting.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !finishEntry()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DigitsEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The whole number: a word would stop at a mark, and what is typed next would join the rest.
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    selectAll();
    event->accept();
}

bool isDigitsOnly(const QLineEdit& edit)
{
    return qobject_cast<const DigitsEdit*>(&edit) != nullptr;
}

std::string digitsOnlyRefusal(const QLineEdit& edit)
{
    const auto* digits = qobject_cast<const DigitsEdit*>(&edit);
    const int limit = digits != nullptr ? digits->limit() : 0;
    if (limit <= 0)
        return resourceText("Only digits can be entered here.", "Ide csak számjegyek írhatók.");
    return resourceText(
               "Only digits can be entered here, at most ", "Ide csak számjegyek írhatók, legfeljebb ")
        + std::to_string(limit) + ".";
}

} // namespace fw
