// A number that cannot be taken as typed, mended before the entry ends, and the gestures that end
// no entry: the text that stands when the entry ends decides. A refused text mended by Backspace,
// by select-all or by a double-click and typed afresh is taken as shown; a press on Cancel released
// off the button and another window taking the activation leave the entry as it is, without a box
// until it ends; a multiplier letter after a refusal leaves an empty field empty.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "fw/core/msgbox.h"
#include "fw/test/keys.h"
#include "fw/ui/digits_field.h"
#include "fw/ui/text.h"
#include "kvcore/controls/num_edit.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/ui/plain_num_edit_widget.h"
#include "support/number_gestures.h"
#include "ui/dialogs/numbers/number_field_check.h"

namespace numbertest {
namespace {

std::string Shown(QWidget* field)
{
    return fw::fromQt(field->property("text").toString());
}

int Decimals(QWidget* field)
{
    if (auto* number = qobject_cast<KvNumEditWidget*>(field))
        if (auto* dbl = dynamic_cast<KvDblEditBase*>(&number->engine()))
            return dbl->GetDecMax();
    if (auto* plain = qobject_cast<KvPlainNumEditWidget*>(field))
        if (auto* dec = dynamic_cast<CDecEdit*>(&plain->Field()))
            return dec->DecMax();
    return 0;
}

// The digits and the decimal point of a shown number, without the zeros that change nothing.
std::string Plain(const std::string& shown)
{
    std::string out;
    for (const char c : shown)
        if ((c >= '0' && c <= '9') || c == '-')
            out += c;
        else if (c == KvDecimalChar())
            out += '.';
    if (out.find('.') != std::string::npos)
        out.erase(out.find_last_not_of("0.") + 1);
    out.erase(0, std::min(out.find_first_not_of('0'), out.empty() ? 0 : out.size() - 1));
    return out;
}

// What the dialog reads from the field, plainly.
std::string Stored(QWidget* field)
{
    if (auto* number = qobject_cast<KvNumEditWidget*>(field)) {
        const CBaseNumEdit& engine = number->engine();
        if (engine.IsBlank())
            return {};
        std::string digits = engine.GetUnFormatedString();
        if (const int d = Decimals(field); d > 0 && KvDecimalChar() != '.')
            std::replace(digits.begin(), digits.end(), KvDecimalChar(), '.');
        if (digits.find('.') != std::string::npos)
            digits.erase(digits.find_last_not_of("0.") + 1);
        return digits;
    }
    if (auto* plain = qobject_cast<KvPlainNumEditWidget*>(field))
        return Plain(plain->Field().Text());
    return Plain(Shown(field));
}

} // namespace

std::string RefusedText(QWidget* field, bool hungarian)
{
    if (Decimals(field) == 0)
        return hungarian ? "1,5" : "1.5";
    if (qobject_cast<KvNumEditWidget*>(field) != nullptr)
        return hungarian ? "12.345" : "12,345";
    return hungarian ? "12.5" : "12,5";
}

namespace {

std::string ValidNumber(QWidget* field)
{
    return Decimals(field) > 0 ? "12.5" : "15";
}

void StartEntry(QWidget* field)
{
    field->setFocus(Qt::TabFocusReason);
    fw::Dialog::selectWholeText(field);
    QApplication::processEvents();
}

struct Mend {
    const char* name;
    void (*run)(QWidget* field);
};

const Mend kMends[] = {
    { "Backspace",
        [](QWidget* field) {
            const size_t n = Shown(field).size() + 2;
            for (size_t i = 0; i < n; ++i)
                fw::test::pressKey(Qt::Key_Backspace);
        } },
    { "select-all", [](QWidget*) { fw::test::pressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_A)); } },
    { "a double-click",
        [](QWidget* field) {
            const QPoint middle(field->width() / 3, field->height() / 2);
            QTest::mouseDClick(field, Qt::LeftButton, {}, middle);
        } },
};

} // namespace

std::vector<std::string> CheckMends(QWidget* field, bool hungarian, const std::function<size_t()>& sent)
{
    std::vector<std::string> faults;
    const std::string refused = RefusedText(field, hungarian);
    const std::string valid = ValidNumber(field);
    const std::string typed = kv32test::UserForm(valid, false);
    ShownBoxes boxes;
    for (const Mend& mend : kMends) {
        fw::test::showActive(*field->window());
        StartEntry(field);
        const size_t sentBefore = sent();
        fw::test::typeKeys(refused.c_str());
        mend.run(field);
        fw::test::typeKeys(typed.c_str());
        const std::string mended = Shown(field);
        const size_t boxesBefore = boxes.count();
        fw::test::pressKey(Qt::Key_Tab);
        QApplication::processEvents();
        const std::string where = "\"" + refused + "\" mended by " + mend.name + " as \"" + typed + "\"";
        if (boxes.count() != boxesBefore)
            faults.push_back(where + ": refused all the same");
        if (Plain(mended) != valid)
            faults.push_back(where + ": the field showed \"" + mended + "\" before the entry ended");
        if (Shown(field) != mended)
            faults.push_back(
                where + ": the field shows \"" + Shown(field) + "\" after Tab, not \"" + mended + "\"");
        if (Stored(field) != Plain(Shown(field)))
            faults.push_back(
                where + ": shows \"" + Shown(field) + "\", the dialog reads \"" + Stored(field) + "\"");
        if (sent() != sentBefore)
            faults.push_back(where + ": a record went to the host");
    }
    return faults;
}

std::vector<std::string> CheckGesturesThatEndNothing(
    fw::Dialog& dialog, QWidget* field, bool hungarian, const std::function<size_t()>& sent)
{
    std::vector<std::string> faults;
    ShownBoxes boxes;
    const std::string typed = kv32test::UserForm(ValidNumber(field), false);
    // A press on Cancel that is not a click: the number typed stands, and Tab on from Cancel takes it.
    if (QWidget* cancel = dialog.item(fw::kIdCancel); cancel != nullptr && cancel->isVisible()) {
        fw::test::showActive(dialog);
        StartEntry(field);
        fw::test::typeKeys(typed.c_str());
        const std::string shown = Shown(field);
        QTest::mousePress(cancel, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(-20, -20));
        QApplication::processEvents();
        const std::string where = "\"" + typed + "\", a press on Cancel released off it";
        if (!dialog.isVisible())
            return { where + ": the dialog closed" };
        if (Shown(field) != shown)
            faults.push_back(
                where + ": the field shows \"" + Shown(field) + "\", not the \"" + shown + "\" typed");
        field->setFocus(Qt::MouseFocusReason);
        fw::test::pressKey(Qt::Key_Tab);
        QApplication::processEvents();
        if (boxes.count() != 0)
            faults.push_back(where + ": a box came");
        if (Stored(field) != Plain(Shown(field)) || Shown(field) != shown)
            faults.push_back(where + ", then Tab: shows \"" + Shown(field) + "\", the dialog reads \""
                + Stored(field) + "\"");
    }
    // Another window takes the activation in mid-entry: no box until the entry ends.
    const std::string refused = RefusedText(field, hungarian);
    fw::test::showActive(dialog);
    StartEntry(field);
    const std::string before = Shown(field);
    const size_t sentBefore = sent();
    fw::test::typeKeys(refused.c_str());
    const std::string typedShown = Shown(field);
    {
        QWidget other;
        other.resize(120, 40);
        fw::test::showActive(other);
        QApplication::processEvents();
    }
    fw::test::showActive(dialog);
    const std::string where = "\"" + refused + "\", another window active meanwhile";
    if (boxes.count() != 0)
        faults.push_back(where + ": the box came before the entry ended");
    if (Shown(field) != typedShown)
        faults.push_back(
            where + ": the field shows \"" + Shown(field) + "\", not \"" + typedShown + "\" as typed");
    if (!field->hasFocus())
        faults.push_back(where + ": the focus did not come back to the field");
    field->setFocus(Qt::OtherFocusReason);
    fw::test::pressKey(Qt::Key_Return);
    QApplication::processEvents();
    if (boxes.count() != 1)
        faults.push_back(where + ", then Enter: " + std::to_string(boxes.count()) + " boxes, not 1");
    if (Shown(field) != before)
        faults.push_back(
            where + ", then Enter: the field shows \"" + Shown(field) + "\", not its \"" + before + "\"");
    if (sent() != sentBefore)
        faults.push_back(where + ", then Enter: a record went to the host");
    return faults;
}

std::vector<std::string> CheckLetterAfterRefusal(
    QWidget* field, bool hungarian, const std::function<size_t()>& sent)
{
    // Only the fields that may be empty and take the multiplier letters.
    auto* number = qobject_cast<KvNumEditWidget*>(field);
    auto* plain = qobject_cast<KvPlainNumEditWidget*>(field);
    if ((number == nullptr || !number->engine().AllowBlank()) && plain == nullptr)
        return {};
    std::vector<std::string> faults;
    ShownBoxes boxes;
    fw::test::showActive(*field->window());
    StartEntry(field);
    fw::test::pressKey(Qt::Key_Delete);
    if (!Shown(field).empty())
        return {}; // a field that cannot be emptied by the user
    // The emptied field taken, so that the entry checked starts from it.
    fw::test::pressKey(Qt::Key_Tab);
    StartEntry(field);
    if (!Shown(field).empty())
        return {}; // the dialog fills the field again as the focus leaves it
    const size_t sentBefore = sent();
    const std::string refused = RefusedText(field, hungarian);
    fw::test::typeKeys(refused.c_str());
    fw::test::typeKeys(std::string(1, KvIntl().thousand).c_str());
    const std::string where = "empty, \"" + refused + "\" then the thousand letter";
    if (boxes.count() != 1)
        faults.push_back(where + ": " + std::to_string(boxes.count()) + " boxes, not 1");
    if (!Shown(field).empty() || !Stored(field).empty())
        faults.push_back(
            where + ": shows \"" + Shown(field) + "\", the dialog reads \"" + Stored(field) + "\"");
    if (sent() != sentBefore)
        faults.push_back(where + ": a record went to the host");
    return faults;
}

} // namespace numbertest

namespace numbertest {

std::vector<std::string> CheckOkAfterCancelPress(
    fw::Dialog& dialog, QWidget* field, const std::function<std::vector<std::string>()>& records)
{
    QWidget* cancel = dialog.item(fw::kIdCancel);
    QWidget* ok = dialog.item(fw::kIdOk);
    if (cancel == nullptr || ok == nullptr || !cancel->isVisible() || !ok->isVisible() || !ok->isEnabled())
        return {};
    std::vector<std::string> faults;
    // Every question is answered Yes, every other box OK: the dialog goes as far as it can.
    ShownBoxes boxes;
    fw::test::showActive(dialog);
    StartEntry(field);
    const int decimals = Decimals(field);
    fw::test::typeKeys(kv32test::UserForm(decimals > 0 ? "43.21" : "4321", false).c_str());
    const std::string shown = Shown(field);
    const size_t before = records().size();
    QTest::mousePress(cancel, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(-20, -20));
    QTest::mouseClick(ok, Qt::LeftButton);
    QApplication::processEvents();
    const std::string where = "\"" + shown + "\", a press on Cancel released off it, then OK";
    // The number as a record carries it: its digits with the field's decimals, no marks.
    std::string digits;
    for (const char c : shown)
        if (c >= '0' && c <= '9')
            digits += c;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.empty() ? 0 : digits.size() - 1));
    const std::vector<std::string> all = records();
    for (size_t i = before; i < all.size(); ++i)
        if (all[i].find(digits) == std::string::npos)
            faults.push_back(where + ": the record sent does not carry " + digits);
    if (dialog.isVisible() && Shown(field) != shown)
        faults.push_back(where + ": the field shows \"" + Shown(field) + "\"");
    return faults;
}

} // namespace numbertest
