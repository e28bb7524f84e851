// Every way a user puts a number into a numeric field, as real keys and mouse moves into the
// field's window: typed over the value, pasted over a selection, into a blank field or with
// digit groups, the step keys, a multiplier letter, Cut then typed, and a mouse drag then typed.
// The number is given plainly ("2774.5") and goes in in the number form of the language in force.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <string>

#include "support/locale_support.h"

#include "fw/core/strings.h"
#include "kvcore/values/intl_info.h"
#include "kvcore/values/number_text.h"

namespace kv32test {

// The language and number form of a session, for the length of a test.
struct Language {
    explicit Language(bool hungarian)
        : intl(hungarian ? fw::hungarianLocale() : fw::englishLocale())
    {
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
    }
    ~Language() { fw::setLanguage(fw::Language::English); }
    kvtest::IntlScope intl;
};

enum class Gesture {
    Typed,
    PastedOverSelection,
    PastedIntoBlank,
    PastedGrouped,
    StepUp,
    StepDown,
    Multiplier,
    CutThenTyped,
    MouseSelectedThenTyped,
};

inline const char* GestureName(Gesture g)
{
    switch (g) {
    case Gesture::Typed:
        return "typed";
    case Gesture::PastedOverSelection:
        return "pasted over a selection";
    case Gesture::PastedIntoBlank:
        return "pasted into a blank field";
    case Gesture::PastedGrouped:
        return "pasted with group separators";
    case Gesture::StepUp:
        return "step key up";
    case Gesture::StepDown:
        return "step key down";
    case Gesture::Multiplier:
        return "multiplier letter";
    case Gesture::CutThenTyped:
        return "cut then typed";
    case Gesture::MouseSelectedThenTyped:
        return "mouse-selected then typed";
    }
    return "?";
}

inline constexpr Gesture kAllGestures[] = { Gesture::Typed, Gesture::PastedOverSelection, Gesture::PastedIntoBlank,
    Gesture::PastedGrouped, Gesture::StepUp, Gesture::StepDown, Gesture::Multiplier, Gesture::CutThenTyped,
    Gesture::MouseSelectedThenTyped };

// A plain number ("-2774.5") in the user's number form, without groups or with them.
inline std::string UserForm(const std::string& plain, bool grouped)
{
    std::string text = plain;
    if (const size_t point = text.find('.'); point != std::string::npos)
        text[point] = KvDecimalChar();
    return grouped ? FormatNumber(text) : text;
}

inline void ClickKeys(QWidget* field, const std::string& keys)
{
    QTest::keyClicks(field, QString::fromLatin1(keys.c_str()));
}

inline void Paste(QWidget* field, const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text.c_str()));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// The gesture in the field, which has the focus. For the step keys and the multiplier the number
// is not the result but what goes in first ("12.5" then F3; "2.5" then 'k').
inline void Perform(QWidget* field, Gesture g, const std::string& plain, char multiplierLetter = 'k')
{
    field->setFocus();
    switch (g) {
    case Gesture::Typed:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        ClickKeys(field, UserForm(plain, false));
        break;
    case Gesture::PastedOverSelection:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        Paste(field, UserForm(plain, false));
        break;
    case Gesture::PastedIntoBlank:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        Paste(field, UserForm(plain, false));
        break;
    case Gesture::PastedGrouped:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        Paste(field, UserForm(plain, true));
        break;
    case Gesture::StepUp:
    case Gesture::StepDown:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        ClickKeys(field, UserForm(plain, false));
        QTest::keyClick(field, Qt::Key_F3, g == Gesture::StepDown ? Qt::ShiftModifier : Qt::NoModifier);
        break;
    case Gesture::Multiplier:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        ClickKeys(field, UserForm(plain, false));
        QTest::keyClick(field, multiplierLetter);
        break;
    case Gesture::CutThenTyped:
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        ClickKeys(field, UserForm(plain, false));
        break;
    case Gesture::MouseSelectedThenTyped: {
        // From the field's right edge (left of its drop button, where it has one) to its left:
        // the whole number, as a user drags over it.
        const int y = field->height() / 2;
        const int right = field->width() - (field->findChild<QAbstractButton*>() != nullptr ? field->height() : 0) - 2;
        QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, QPoint(right, y));
        QMouseEvent move(QEvent::MouseMove, QPointF(1, y), field->mapToGlobal(QPointF(1, y)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &move);
        QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, QPoint(1, y));
        ClickKeys(field, UserForm(plain, false));
        break;
    }
    }
}

// The calculator of the field's drop button: the keys go to it ("*2"), Enter hands its result to
// the field.
inline void UseCalculator(QWidget* field, const std::string& keys)
{
    field->setFocus();
    QAbstractButton* drop = field->findChild<QAbstractButton*>();
    if (drop == nullptr)
        return;
    drop->click();
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr)
        return;
    QTest::keyClicks(popup, QString::fromLatin1(keys.c_str()));
    QTest::keyClick(popup, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace kv32test
