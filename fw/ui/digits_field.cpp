#include "fw/ui/digits_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolTip>

#include "fw/core/resources.h"
#include "fw/ui/text.h"

namespace fw {

namespace {
const char* const kDigitsOnlyMark = "fwDigitsOnly";
} // namespace

void makeDigitsOnly(QLineEdit& edit)
{
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &edit));
    edit.setProperty(kDigitsOnlyMark, true);
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit, [&edit] {
        QApplication::beep();
        QToolTip::showText(edit.mapToGlobal(QPoint(0, edit.height())), toQt(digitsOnlyRefusal(edit)), &edit);
    });
}

bool isDigitsOnly(const QLineEdit& edit)
{
    return edit.property(kDigitsOnlyMark).toBool();
}

std::string digitsOnlyRefusal(const QLineEdit& edit)
{
    // QLineEdit's default length is its own upper bound, not a limit the template set.
    constexpr int kUnlimited = 32767;
    const int limit = edit.maxLength();
    if (limit <= 0 || limit >= kUnlimited)
        return resourceText("Only digits can be entered here.", "Ide csak számjegyek írhatók.");
    return resourceText(
               "Only digits can be entered here, at most ", "Ide csak számjegyek írhatók, legfeljebb ")
        + std::to_string(limit) + ".";
}

} // namespace fw
