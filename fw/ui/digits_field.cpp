#include "fw/ui/digits_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

#include "fw/core/resources.h"
#include "fw/ui/text.h"

namespace fw {

namespace {

// Digits only, and no more of them than the template's limit. A text that does not fit is
// refused whole rather than cut to the limit, as the edit's own length limit would: a number
// cut short is another number. A text set by code may be longer; the user may still shorten it.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(QLineEdit& edit, int limit)
        : QValidator(&edit)
        , limit_(limit)
    {
        QObject::connect(&edit, &QLineEdit::textChanged, this, [this](const QString& t) { shownLength_ = t.size(); });
    }
    State validate(QString& input, int&) const override
    {
        for (const QChar c : input)
            if (c < u'0' || c > u'9')
                return Invalid;
        if (limit_ > 0 && input.size() > limit_ && input.size() > shownLength_)
            return Invalid;
        return Acceptable;
    }
    int limit() const { return limit_; }

private:
    int limit_;
    qsizetype shownLength_ = 0;
};

const DigitsValidator* digitsValidator(const QLineEdit& edit)
{
    return dynamic_cast<const DigitsValidator*>(edit.validator());
}

} // namespace

void makeDigitsOnly(QLineEdit& edit, int limit)
{
    edit.setValidator(new DigitsValidator(edit, limit));
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit, [&edit] {
        QApplication::beep();
        QToolTip::showText(edit.mapToGlobal(QPoint(0, edit.height())), toQt(digitsOnlyRefusal(edit)), &edit);
    });
}

bool isDigitsOnly(const QLineEdit& edit)
{
    return digitsValidator(edit) != nullptr;
}

std::string digitsOnlyRefusal(const QLineEdit& edit)
{
    const DigitsValidator* digits = digitsValidator(edit);
    const int limit = digits != nullptr ? digits->limit() : 0;
    if (limit <= 0)
        return resourceText("Only digits can be entered here.", "Ide csak számjegyek írhatók.");
    return resourceText("Only digits can be entered here, at most ", "Ide csak számjegyek írhatók, legfeljebb ")
        + std::to_string(limit) + ".";
}

} // namespace fw
