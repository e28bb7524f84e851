// How the user reaches a numeric field of an opened dialog and how an entry in it ends, with the
// dialog's own keys and buttons: the focus's arrival by Tab, Shift+Tab and the field's access key
// selects the whole number, so that the number typed replaces it; a number that cannot be taken
// as typed (it reads two ways, or has a decimal where the field has none) is refused by every road
// that would act on it, with the box, the field back at its value and nothing sent.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "fw/core/msgbox.h"
#include "fw/test/keys.h"
#include "fw/ui/text.h"
#include "kvcore/controls/num_edit.h"
#include "kvcore/ui/calculator_popup.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/ui/plain_num_edit_widget.h"
#include "support/number_gestures.h"
#include "ui/dialogs/numbers/number_field_check.h"

namespace numbertest {
namespace {

// How long an access key's button stays down before it clicks (Qt draws the click for a while).
constexpr int kButtonReleaseMs = 2000;

std::string ShownText(QWidget* field)
{
    return fw::fromQt(field->property("text").toString());
}

QKeyCombination Mnemonic(const QString& text)
{
    const QKeySequence key = QKeySequence::mnemonic(text);
    return key.isEmpty() ? QKeyCombination() : key[0];
}

bool IsClear(QKeyCombination key)
{
    return key.toCombined() == 0 || key.key() == Qt::Key_unknown;
}

// The label whose access key leads to the field, if any.
QLabel* LabelOf(fw::Dialog& dialog, QWidget* field)
{
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() == field && label->isVisible())
            return label;
    return nullptr;
}

// Controls of the dialog on the screen that the key reaches by its access key.
int Holders(fw::Dialog& dialog, QKeyCombination key)
{
    int n = 0;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() != nullptr && label->isVisible() && Mnemonic(label->text()) == key)
            ++n;
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (b->isVisible() && Mnemonic(b->text()) == key)
            ++n;
    return n;
}

bool WaitForButtons(fw::Dialog& dialog)
{
    const bool released = QTest::qWaitFor(
        [&] {
            for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
                if (b->isDown())
                    return false;
            return true;
        },
        kButtonReleaseMs);
    QApplication::processEvents();
    return released;
}

int Decimals(QWidget* field)
{
    auto* number = qobject_cast<KvNumEditWidget*>(field);
    auto* dbl = number != nullptr ? dynamic_cast<KvDblEditBase*>(&number->engine()) : nullptr;
    return dbl != nullptr ? dbl->GetDecMax() : 0;
}

struct Road {
    std::string name;
    std::function<void()> run;
};

} // namespace

std::vector<std::string> CheckArrivals(fw::Dialog& dialog, QWidget* field, bool)
{
    std::vector<std::string> faults;
    const std::string typed = kv32test::UserForm(Decimals(field) > 0 ? "7.5" : "7", false);
    const auto arriveAndType = [&](const std::string& how, const std::function<void()>& arrive) {
        arrive();
        QApplication::processEvents();
        if (!field->hasFocus())
            return faults.push_back(how + ": the focus did not reach the field");
        fw::test::typeKeys(typed.c_str());
        // What was there before is gone: the field reads as the number typed.
        std::string plain;
        for (char c : ShownText(field))
            if (c >= '0' && c <= '9')
                plain += c;
            else if (c == KvDecimalChar())
                plain += '.';
        if (plain.find('.') != std::string::npos)
            plain.erase(plain.find_last_not_of("0.") + 1);
        if (plain != (Decimals(field) > 0 ? "7.5" : "7"))
            faults.push_back(how + ": typed \"" + typed + "\", the field shows \"" + ShownText(field) + "\"");
        field->clearFocus();
        QApplication::processEvents();
    };
    arriveAndType("arrived by Tab", [&] {
        field->setFocus();
        fw::test::pressKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
        fw::test::pressKey(Qt::Key_Tab);
    });
    arriveAndType("arrived by Shift+Tab", [&] {
        field->setFocus();
        fw::test::pressKey(Qt::Key_Tab);
        fw::test::pressKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
    });
    QLabel* label = LabelOf(dialog, field);
    const QKeyCombination key = label != nullptr ? Mnemonic(label->text()) : QKeyCombination();
    // A key that two controls share cycles between them; the access key test of the templates
    // finds those.
    if (!IsClear(key) && Holders(dialog, key) == 1) {
        arriveAndType("arrived by its access key", [&] {
            field->setFocus();
            fw::test::pressKey(Qt::Key_Tab);
            fw::test::pressKey(key);
        });
        // The field's own access key while the user types in it: as an arrival, the whole text.
        arriveAndType("its own access key while it has the focus", [&] {
            field->setFocus();
            fw::test::typeKeys("5");
            fw::test::pressKey(key);
        });
    }
    return faults;
}

std::vector<std::string> CheckEntryEnds(
    fw::Dialog& dialog, QWidget* field, bool hungarian, const std::function<size_t()>& sent)
{
    std::vector<std::string> faults;
    auto* number = qobject_cast<KvNumEditWidget*>(field);
    // Twelve and a bit, or twelve thousand; a decimal where the field has none; the other
    // language's decimal mark in a plain field.
    const std::string text = RefusedText(field, hungarian);
    std::vector<Road> roads = {
        { "Enter", [] { fw::test::pressKey(Qt::Key_Return); } },
        { "Tab", [] { fw::test::pressKey(Qt::Key_Tab); } },
        { "the step key", [] { fw::test::pressKey(Qt::Key_F3); } },
        { "the step key down", [] { fw::test::pressKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_F3)); } },
        { "the focus key", [] { fw::test::pressKey(Qt::Key_F8); } },
    };
    // The digit fields of the templates take no letters.
    if (number != nullptr || qobject_cast<KvPlainNumEditWidget*>(field) != nullptr)
        roads.push_back(
            { "the thousand letter", [] { fw::test::typeKeys(std::string(1, KvIntl().thousand).c_str()); } });
    if (number != nullptr)
        roads.push_back({ "the calculator", [number] { number->findChild<QToolButton*>()->click(); } });
    if (QWidget* ok = dialog.item(fw::kIdOk); ok != nullptr && ok->isVisible() && ok->isEnabled())
        roads.push_back({ "a click on OK", [ok] { QTest::mouseClick(ok, Qt::LeftButton); } });
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        const QKeyCombination key = Mnemonic(b->text());
        if (IsClear(key) || !b->isVisible() || !b->isEnabled() || dialog.item(fw::kIdCancel) == b)
            continue;
        roads.push_back(
            { "the access key of \"" + fw::fromQt(b->text()) + "\"", [key] { fw::test::pressKey(key); } });
    }
    ShownBoxes boxes;
    for (const Road& road : roads) {
        fw::test::showActive(dialog);
        field->setFocus(Qt::TabFocusReason);
        fw::Dialog::selectWholeText(field);
        QApplication::processEvents();
        const std::string before = ShownText(field);
        const size_t boxesBefore = boxes.count();
        const size_t sentBefore = sent();
        fw::test::typeKeys(text.c_str());
        road.run();
        const bool released = WaitForButtons(dialog);
        const std::string where = "\"" + text + "\" then " + road.name;
        if (!released)
            faults.push_back(where + ": a button stays drawn pressed");
        if (!dialog.isVisible())
            return { where + ": the dialog closed on a number it could not take" };
        if (QWidget* popup = QApplication::activePopupWidget()) {
            faults.push_back(where + ": the calculator opened on it");
            popup->close();
        }
        if (boxes.count() == boxesBefore)
            faults.push_back(where + ": no box said the number was not taken");
        if (ShownText(field) != before)
            faults.push_back(where + ": the field shows \"" + ShownText(field) + "\", not its \"" + before
                + "\" from before");
        if (sent() != sentBefore)
            faults.push_back(where + ": a record went to the host");
        if (!field->hasFocus())
            faults.push_back(where + ": the focus left the field");
    }
    return faults;
}

} // namespace numbertest
