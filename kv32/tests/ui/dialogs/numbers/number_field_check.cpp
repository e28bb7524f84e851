#include "ui/dialogs/numbers/number_field_check.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <optional>

#include "fw/core/msgbox.h"
#include "fw/test/keys.h"
#include "fw/ui/digits_field.h"
#include "fw/ui/text.h"
#include "kvcore/controls/num_edit.h"
#include "kvcore/controls/num_format.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/ui/plain_num_edit_widget.h"
#include "support/locale_support.h"
#include "support/number_gestures.h"

namespace numbertest {
namespace {

using kv32test::Gesture;

// The digits, the sign and the decimal point of a shown number ("1 234,50" -> "1234.50").
std::string Plain(const std::string& shown)
{
    std::string out;
    for (char c : shown) {
        if ((c >= '0' && c <= '9') || c == '-')
            out += c;
        else if (c == KvDecimalChar())
            out += '.';
    }
    return out;
}

// A number without the zeros that do not change it ("0012.50" -> "12.5", "15.0" -> "15").
std::string Canonical(std::string n)
{
    const bool negative = !n.empty() && n.front() == '-';
    if (negative)
        n.erase(0, 1);
    if (n.find('.') != std::string::npos) {
        while (!n.empty() && n.back() == '0')
            n.pop_back();
        if (!n.empty() && n.back() == '.')
            n.pop_back();
    }
    n.erase(0, std::min(n.find_first_not_of('0'), n.empty() ? 0 : n.size() - 1));
    if (n.empty() || n.front() == '.')
        n.insert(0, "0");
    return (negative && n != "0" ? "-" : "") + n;
}

double ValueOf(const std::string& plain)
{
    return plain.empty() ? 0.0 : std::strtod(plain.c_str(), nullptr);
}

// A number window of the program, seen as the user sees it and as the dialog reads it.
class Field {
public:
    explicit Field(QWidget* w)
        : number_(qobject_cast<KvNumEditWidget*>(w))
        , plain_(qobject_cast<KvPlainNumEditWidget*>(w))
        , digits_(number_ == nullptr && plain_ == nullptr ? qobject_cast<QLineEdit*>(w) : nullptr)
        , widget_(w)
    {
        if (plain_ != nullptr) {
            // The beep of a refused key is the field's own signal; count it instead of sounding it.
            savedBeep_ = plain_->Field().m_onBeep;
            plain_->Field().m_onBeep = [this] { ++beeps_; };
        }
    }
    ~Field()
    {
        if (plain_ != nullptr)
            plain_->Field().m_onBeep = savedBeep_;
    }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    QWidget* widget() const { return widget_; }
    bool hasCalculator() const { return number_ != nullptr; }
    bool IsPlainField() const { return plain_ != nullptr; }
    std::string Shown() const
    {
        if (digits_ != nullptr)
            return fw::fromQt(digits_->text());
        return fw::fromQt(number_ != nullptr ? number_->text() : plain_->text());
    }
    // What the dialog's data exchange reads: the engine's value in its decimals, or the plain
    // field's own text.
    std::string Stored() const
    {
        if (digits_ != nullptr)
            return fw::fromQt(digits_->text());
        if (plain_ != nullptr)
            return plain_->Field().Text();
        CBaseNumEdit& engine = number_->engine();
        if (engine.IsBlank())
            return {};
        if (auto* dbl = dynamic_cast<KvDblEditBase*>(&engine))
            return FixedText(dbl->GetValue(), dbl->GetDecMax());
        if (auto* whole = dynamic_cast<CIntEdit*>(&engine))
            return std::to_string(whole->GetValue());
        if (auto* signedWhole = dynamic_cast<CSignIntEdit*>(&engine))
            return std::to_string(signedWhole->GetValue());
        return engine.GetUnFormatedString();
    }
    int Decimals() const
    {
        if (digits_ != nullptr)
            return 0;
        if (number_ != nullptr) {
            auto* dbl = dynamic_cast<KvDblEditBase*>(&number_->engine());
            return dbl != nullptr ? dbl->GetDecMax() : 0;
        }
        auto* dec = dynamic_cast<CDecEdit*>(&plain_->Field());
        return dec != nullptr ? dec->DecMax() : 0;
    }
    // The note under the field, or a beep of the plain field since the last call.
    bool RefusalSignalled()
    {
        if (digits_ != nullptr) {
            const bool tip = fw::test::tipShown() == fw::toQt(fw::digitsOnlyRefusal(*digits_));
            fw::test::hideTipNow();
            return tip;
        }
        const bool note = !(number_ != nullptr ? number_->refusalNote() : plain_->refusalNote()).isEmpty();
        const bool beeped = beeps_ > 0;
        beeps_ = 0;
        return note || beeped;
    }
    // The focus leaves the field, which ends the entry as Tab would.
    void Leave()
    {
        widget_->clearFocus();
        QApplication::processEvents();
    }

private:
    KvNumEditWidget* number_;
    KvPlainNumEditWidget* plain_;
    QLineEdit* digits_; // an edit the template marks for digits, as the dialog layer makes it
    QWidget* widget_;
    std::function<void()> savedBeep_;
    int beeps_ = 0;
};

std::string ShownPlain(const Field& f)
{
    return Plain(f.Shown());
}

// The stored number plainly: a plain field keeps the text in the user's form.
std::string StoredPlain(const Field& f)
{
    return f.IsPlainField() ? Plain(f.Stored()) : f.Stored();
}

// What an entry should leave: the numbers it may give, or a step away from where it started.
struct Expected {
    std::vector<std::string> numbers; // plainly; any one of them
    int step = 0; // +1 / -1: above / below `from`
    std::string from;
};

Expected Gives(std::string n)
{
    return Expected { { std::move(n) }, 0, {} };
}

Expected Steps(int step, std::string from)
{
    return Expected { {}, step, std::move(from) };
}

struct Entry {
    std::string name;
    std::function<void(Field&)> perform; // up to where a refusal would leave the field as it was
    std::function<void(Field&)> finish; // the last key, after which the field is judged
    Expected expected;
};

std::string UserText(const std::string& plain, bool grouped)
{
    return kv32test::UserForm(plain, grouped);
}

// The same number in the other language's form, grouped.
std::string OtherLanguageText(const std::string& plain, bool hungarian)
{
    kvtest::IntlScope other(hungarian ? kvtest::EnglishIntl() : kvtest::HungarianIntl());
    return UserText(plain, true);
}

std::vector<Entry> Entries(const Field& field, bool hungarian)
{
    const bool decimals = field.Decimals() > 0;
    const std::string n = decimals ? "12.5" : "15";
    const std::string doubled = decimals ? "25" : "30";
    const std::string grouped = decimals ? "1234.5" : "1234";
    auto gesture = [](Gesture g, std::string in) {
        return [g, in](Field& f) { kv32test::Perform(f.widget(), g, in); };
    };
    auto nothing = [](Field&) {};
    auto paste = [](std::string text) {
        return [text](Field& f) {
            f.widget()->setFocus();
            QTest::keyClick(f.widget(), Qt::Key_A, Qt::ControlModifier);
            kv32test::Paste(f.widget(), text);
        };
    };
    std::vector<Entry> entries = {
        { "typed " + n, nothing, gesture(Gesture::Typed, n), Gives(n) },
        { "pasted over a selection " + n, nothing, gesture(Gesture::PastedOverSelection, n), Gives(n) },
        { "pasted into a blank field " + n, nothing, gesture(Gesture::PastedIntoBlank, n), Gives(n) },
        { "cut then typed " + n, nothing, gesture(Gesture::CutThenTyped, n), Gives(n) },
        { "mouse-selected then typed " + n, nothing, gesture(Gesture::MouseSelectedThenTyped, n), Gives(n) },
        { "pasted with group separators \"" + UserText(grouped, true) + "\"", nothing,
            gesture(Gesture::PastedGrouped, grouped), Gives(grouped) },
        { "pasted in the other language's form \"" + OtherLanguageText(grouped, hungarian) + "\"", nothing,
            paste(OtherLanguageText(grouped, hungarian)), Gives(grouped) },
        { "step key up from " + n, nothing, gesture(Gesture::StepUp, n), Steps(+1, n) },
        { "step key down from " + n, nothing, gesture(Gesture::StepDown, n), Steps(-1, n) },
        { "2 and the multiplier letter", [](Field& f) { kv32test::Perform(f.widget(), Gesture::Typed, "2"); },
            [](Field& f) { QTest::keyClick(f.widget(), KvIntl().thousand); }, Gives("2000") },
    };
    // A single group mark before three digits is also the other language's decimal form: taken as
    // the whole number or refused as ambiguous, never as anything else.
    const std::string twoWays = hungarian ? "12.345" : "12,345";
    entries.push_back({ "pasted \"" + twoWays + "\"", nothing, paste(twoWays), Gives("12345") });
    // Typed, into a field that ends its entry as a whole (a plain field refuses a key as it comes).
    if (field.hasCalculator())
        entries.push_back({ "typed \"" + twoWays + "\"", nothing,
            [twoWays](Field& f) {
                f.widget()->setFocus();
                QTest::keyClick(f.widget(), Qt::Key_A, Qt::ControlModifier);
                kv32test::ClickKeys(f.widget(), twoWays);
            },
            Gives("12345") });
    if (field.hasCalculator())
        entries.push_back(
            { "calculator " + n + " * 2", [n](Field& f) { kv32test::Perform(f.widget(), Gesture::Typed, n); },
                [](Field& f) { kv32test::UseCalculator(f.widget(), "*2"); }, Gives(doubled) });
    return entries;
}

bool Meets(const Expected& e, const std::string& stored)
{
    if (e.step != 0) {
        const double moved = ValueOf(stored) - ValueOf(e.from);
        return stored == e.from || Canonical(stored) == Canonical(e.from)
            || (e.step > 0 ? moved > 0 : moved < 0);
    }
    for (const std::string& n : e.numbers)
        if (Canonical(stored) == Canonical(n))
            return true;
    return false;
}

} // namespace

std::vector<QWidget*> NumberFields(fw::Dialog& dialog)
{
    std::vector<QWidget*> fields;
    for (QWidget* w : dialog.findChildren<QWidget*>())
        if (qobject_cast<KvNumEditWidget*>(w) != nullptr || qobject_cast<KvPlainNumEditWidget*>(w) != nullptr)
            fields.push_back(w);
    // The template's digit fields that no numeric widget replaced.
    for (uint32_t id : dialog.itemIds())
        if (auto* edit = qobject_cast<QLineEdit*>(dialog.item(id));
            edit != nullptr && fw::isDigitsOnly(*edit))
            fields.push_back(edit);
    return fields;
}

std::vector<std::string> ShownAgainstStored(QWidget* w, const std::string& what)
{
    Field field(w);
    const std::string shown = field.Shown();
    if (ShownPlain(field) == StoredPlain(field))
        return {};
    return { what + ": shows \"" + shown + "\", stores \"" + field.Stored() + "\"" };
}

std::vector<std::string> CheckEntries(QWidget* w, bool hungarian)
{
    std::vector<std::string> faults;
    Field field(w);
    ShownBoxes boxes;
    for (const Entry& entry : Entries(field, hungarian)) {
        // The calculator's popup took the activation; the user is back in the dialog.
        fw::test::showActive(*w->window());
        entry.perform(field);
        const std::string before = field.Shown();
        field.RefusalSignalled();
        const size_t boxesBefore = boxes.count();
        entry.finish(field);
        // Read the signals before the focus leaves: leaving takes the note away.
        const bool signalled = field.RefusalSignalled();
        field.Leave();
        const bool refusedVisibly = signalled || boxes.count() > boxesBefore;
        const std::string shown = field.Shown();
        const std::string stored = StoredPlain(field);
        const bool agrees = ShownPlain(field) == stored;
        if (agrees && Meets(entry.expected, stored))
            continue;
        if (refusedVisibly && shown == before)
            continue;
        std::string fault = entry.name + ": shows \"" + shown + "\", stores \"" + stored + "\"";
        if (refusedVisibly)
            fault += ", refused but changed from \"" + before + "\""
                + (boxes.count() > boxesBefore ? " (box \"" + boxes.last() + "\")" : "");
        else if (agrees)
            fault += ", not the number given and not refused";
        faults.push_back(fault);
    }
    return faults;
}

} // namespace numbertest
