// The gestures besides typing that put a number into a numeric edit, in English and in
// Hungarian: paste over a selection, over the whole value, into a blank field, with the field's
// group separators and with the other language's decimal separator; the multiplier letters on
// the exact digits; Cut and a mouse drag. Each leaves the field showing a number whose digits are
// those the user gave, or leaves it as it was and names the reason.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/strings.h"
#include "kvcore/controls/num_edit.h"
#include "support/locale_support.h"

namespace {

enum class Kind { Int, Dbl, SignDbl };

struct Field {
    std::unique_ptr<KvDblEditBase> dbl;
    std::unique_ptr<CIntEdit> whole;
    std::vector<int> notices;
    CBaseNumEdit& edit() { return dbl ? static_cast<CBaseNumEdit&>(*dbl) : *whole; }
};

// A field of the kind, attached as a dialog attaches it, showing start ("" for blank).
std::unique_ptr<Field> MakeField(Kind kind, const char* start, int maxDigits = 0)
{
    auto f = std::make_unique<Field>();
    if (kind == Kind::Int)
        f->whole = std::make_unique<CIntEdit>();
    else if (kind == Kind::Dbl)
        f->dbl = std::make_unique<CDblEdit>();
    else
        f->dbl = std::make_unique<CSignDblEdit>();
    CBaseNumEdit& e = f->edit();
    e.Initialize("", true);
    if (f->dbl)
        f->dbl->SetDecMax(2);
    if (maxDigits != 0)
        e.SetMaxDigits(maxDigits);
    e.ShowText(start);
    e.SetNotify([p = f.get()](int code) { p->notices.push_back(code); });
    return f;
}

bool Refused(const Field& f, KvRefusal why)
{
    for (int code : f.notices)
        if (code == kNotifyRefusedInput)
            return const_cast<Field&>(f).edit().Refusal() == why;
    return false;
}

bool MarkRefused(const Field& f)
{
    for (int code : f.notices)
        if (code == kNotifyRefused)
            return true;
    return false;
}

enum class Sel { All, None, Caret0, FirstTwo };

struct PasteCase {
    const char* name;
    Kind kind;
    const char* start; // as the field shows it in this language
    Sel sel;
    const char* clip;
    const char* shown; // "" with a refusal: the field as it was
    KvRefusal refusal = KvRefusal::None;
    bool mark = false; // refused for a misplaced grouping mark
};

void RunPasteCases(const PasteCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const PasteCase& c = cases[i];
        auto f = MakeField(c.kind, c.start);
        CBaseNumEdit& e = f->edit();
        const std::string before = e.Text();
        if (c.sel == Sel::All)
            e.SetSelAll();
        else if (c.sel == Sel::Caret0)
            e.SetSel(0, 0);
        else if (c.sel == Sel::FirstTwo)
            e.SetSel(0, 2);
        e.OnPaste(c.clip);
        const bool refused = c.refusal != KvRefusal::None || c.mark;
        EXPECT_EQ(e.Text(), refused ? before : std::string(c.shown)) << c.name;
        if (c.refusal != KvRefusal::None) {
            EXPECT_TRUE(Refused(*f, c.refusal)) << c.name;
        }
        EXPECT_EQ(MarkRefused(*f), c.mark) << c.name;
        if (!refused) {
            // What the dialog sends is read from the shown text: its digits are the value's.
            double value = 0;
            bool negative = false;
            std::string digits;
            ASSERT_TRUE(e.Format().BaseParse(e.Text(), value, negative, &digits)) << c.name;
            EXPECT_EQ(e.Format().DigitsFormat(digits, negative), e.Text()) << c.name;
            EXPECT_DOUBLE_EQ(e.Value(), negative ? -value : value) << c.name;
            EXPECT_FALSE(e.IsBlank()) << c.name;
        }
    }
}

TEST(NumEditPaste, EnglishNumbersReplaceOrJoinWhatIsThere)
{
    kvtest::IntlScope intl(kvtest::EnglishIntl());
    const PasteCase cases[] = {
        { "over everything selected", Kind::Dbl, "5,976.80", Sel::All, "2774.50", "2,774.50" },
        { "over everything, grouped", Kind::Dbl, "5,976.80", Sel::All, "1,234,567.5", "1,234,567.50" },
        { "into a blank field", Kind::Dbl, "", Sel::None, "12.5", "12.50" },
        { "over zero without a selection", Kind::Dbl, "0.00", Sel::None, "12.5", "12.50" },
        { "signed over everything", Kind::SignDbl, "3.00", Sel::All, "-5.25", "-5.25" },
        { "blanks around", Kind::Dbl, "1.00", Sel::All, "  42\r\n", "42.00" },
        { "in place of a selection", Kind::Dbl, "12.50", Sel::FirstTwo, "2774", "2,774.50" },
        { "at the caret", Kind::Int, "345", Sel::Caret0, "12", "12,345" },
        { "whole number", Kind::Int, "7", Sel::All, "1,000,000", "1,000,000" },
        { "decimals in a whole field", Kind::Int, "7", Sel::All, "1.5", "", KvRefusal::NoDecimals },
        { "too many decimals", Kind::Dbl, "7.00", Sel::All, "1.555", "", KvRefusal::TooManyDecimals },
        { "trailing zero decimals are no decimals", Kind::Int, "7", Sel::All, "15.00", "15" },
        { "a sign where none may be", Kind::Dbl, "7.00", Sel::All, "-5", "", KvRefusal::NoSign },
        { "a second point in place of a selection", Kind::Dbl, "12.50", Sel::FirstTwo, "3.5", "",
            KvRefusal::NotANumber },
        { "letters", Kind::Dbl, "7.00", Sel::All, "12abc", "", KvRefusal::NotANumber },
        { "the other language's decimal comma", Kind::Dbl, "7.00", Sel::All, "2774,50", "", KvRefusal::None,
            true },
        { "blank groups are not English", Kind::Dbl, "7.00", Sel::All, "1 234", "", KvRefusal::NotANumber },
        { "past the whole-number bound", Kind::Int, "7", Sel::All, "4294967296", "", KvRefusal::OutOfRange },
    };
    RunPasteCases(cases, std::size(cases));
    // A length limit counts the text as shown, separators and all: "12,345" is six characters.
    auto limited = MakeField(Kind::Int, "7");
    limited->edit().LimitText(5);
    limited->edit().SetSelAll();
    limited->edit().OnPaste("12345");
    EXPECT_EQ(limited->edit().Text(), "7");
    EXPECT_TRUE(Refused(*limited, KvRefusal::TooManyDigits));
    limited->edit().SetSelAll();
    limited->edit().OnPaste("1234");
    EXPECT_EQ(limited->edit().Text(), "1,234");
}

TEST(NumEditPaste, HungarianNumbersReplaceOrJoinWhatIsThere)
{
    kvtest::IntlScope intl(kvtest::HungarianIntl());
    const PasteCase cases[] = {
        { "over everything selected", Kind::Dbl, "5 976,80", Sel::All, "2774,50", "2 774,50" },
        { "over everything, grouped", Kind::Dbl, "5 976,80", Sel::All, "1 234 567,5", "1 234 567,50" },
        { "no-break space groups", Kind::Dbl, "5 976,80", Sel::All,
            "1\xA0"
            "234,5",
            "1 234,50" },
        { "into a blank field", Kind::Dbl, "", Sel::None, "12,5", "12,50" },
        { "over zero without a selection", Kind::Dbl, "0,00", Sel::None, "12,5", "12,50" },
        { "signed over everything", Kind::SignDbl, "3,00", Sel::All, "-5,25", "-5,25" },
        { "in place of a selection", Kind::Dbl, "12,50", Sel::FirstTwo, "2774", "2 774,50" },
        { "whole number", Kind::Int, "7", Sel::All, "1 000 000", "1 000 000" },
        { "decimals in a whole field", Kind::Int, "7", Sel::All, "1,5", "", KvRefusal::NoDecimals },
        { "a sign where none may be", Kind::Int, "7", Sel::All, "-3", "", KvRefusal::NoSign },
        // "2774.50" is no Hungarian number: read without its point it would be 277450.
        { "the other language's decimal point", Kind::Dbl, "5 976,80", Sel::All, "2774.50", "",
            KvRefusal::None, true },
        { "a point grouping soundly", Kind::Dbl, "7,00", Sel::All, "1.234.567,5", "1 234 567,50" },
    };
    RunPasteCases(cases, std::size(cases));
}

// Plain digits of a value given as digit text: the point moved right by places over the text.
std::string ShiftedByHand(const std::string& whole, const std::string& fraction, int places)
{
    std::string all = whole + fraction;
    const size_t point = whole.size() + static_cast<size_t>(places);
    all.append(point > all.size() ? point - all.size() : 0, '0');
    std::string w = all.substr(0, point);
    std::string f = all.substr(point);
    f.resize(fraction.size(), '0');
    w.erase(0, std::min(w.find_first_not_of('0'), w.size() - 1));
    return fraction.empty() ? w : w + "." + f;
}

TEST(NumEditMultiplier, LettersShiftTheShownDigitsExactlyInBothLanguages)
{
    std::mt19937 random(61);
    int checked = 0;
    for (const fw::LocaleInfo& locale : { kvtest::EnglishIntl(), kvtest::HungarianIntl() }) {
        kvtest::IntlScope intl(locale);
        const char letters[] = { locale.hundred, 'k', locale.million };
        const int places[] = { 2, 3, 6 };
        for (int i = 0; i < 30000; ++i) {
            const int decimals = static_cast<int>(random() % 5);
            const int letter = static_cast<int>(random() % 3);
            // Up to 17 digits in all, after the multiplication too.
            const int room = 17 - decimals - places[letter];
            const int wholeDigits = 1 + static_cast<int>(random() % static_cast<unsigned>(std::max(room, 1)));
            std::string whole(1, static_cast<char>('1' + random() % 9));
            for (int d = 1; d < wholeDigits; ++d)
                whole += static_cast<char>('0' + random() % 10);
            std::string fraction;
            for (int d = 0; d < decimals; ++d)
                fraction += static_cast<char>('0' + random() % 10);
            CDblEdit edit;
            edit.Initialize("", false);
            edit.SetDecMax(decimals);
            edit.SetDigits(fraction.empty() ? whole : whole + "." + fraction, false);
            edit.PressKey(KvCharKey(letters[letter]));
            const std::string expected = ShiftedByHand(whole, fraction, places[letter]);
            ASSERT_EQ(edit.Text(), edit.Format().DigitsFormat(expected, false))
                << whole << "." << fraction << " " << letters[letter];
            ASSERT_EQ(edit.GetUnFormatedString().size(), expected.size());
            ++checked;
        }
    }
    EXPECT_EQ(checked, 60000);
}

TEST(NumEditMultiplier, TheReportedNumberAndTheLimits)
{
    for (const fw::LocaleInfo& locale : { kvtest::EnglishIntl(), kvtest::HungarianIntl() }) {
        kvtest::IntlScope intl(locale);
        const bool hu = locale.decimalSep == ",";
        auto f = MakeField(Kind::Dbl, hu ? "137 674 380,83" : "137,674,380.83");
        f->edit().PressKey(KvCharKey('m'));
        EXPECT_EQ(f->edit().Text(), hu ? "137 674 380 830 000,00" : "137,674,380,830,000.00");
        // Nine digits at most: 'k' on 1 234 567,00 would need twelve. The field stays and says why.
        auto small = MakeField(Kind::Dbl, hu ? "12 345,67" : "12,345.67", 9);
        small->edit().PressKey(KvCharKey('k'));
        EXPECT_EQ(small->edit().Text(), hu ? "12 345,67" : "12,345.67");
        EXPECT_TRUE(Refused(*small, KvRefusal::TooManyDigits));
    }
}

TEST(NumEditRefusal, KeysThatCannotGoInAreNamedInBothLanguages)
{
    struct Case {
        Kind kind;
        const char* keys;
        const char* shown;
        KvRefusal refusal;
    };
    for (const fw::Language language : { fw::Language::English, fw::Language::Hungarian }) {
        const bool hu = language == fw::Language::Hungarian;
        kvtest::IntlScope intl(hu ? kvtest::HungarianIntl() : kvtest::EnglishIntl());
        fw::setLanguage(language);
        const Case cases[] = {
            // Shown as typed, with the note; the end of the entry refuses it.
            { Kind::Int, hu ? "1,6" : "1.6", hu ? "1,6" : "1.6", KvRefusal::NoDecimals },
            { Kind::Int, "-3", "3", KvRefusal::NoSign },
            { Kind::Dbl, "-3", hu ? "3,00" : "3.00", KvRefusal::NoSign },
            { Kind::Dbl, hu ? "12,555" : "12.555", hu ? "12,55" : "12.55", KvRefusal::TooManyDecimals },
        };
        for (const Case& c : cases) {
            auto f = MakeField(c.kind, "");
            f->edit().TypeText(c.keys);
            EXPECT_EQ(f->edit().Text(), c.shown) << c.keys;
            EXPECT_TRUE(Refused(*f, c.refusal)) << c.keys;
        }
        // The string tables hold Windows-1250 texts.
        EXPECT_EQ(fw::cp1250ToUtf8(RefusalText(KvRefusal::NoDecimals)),
            hu ? "Ebbe a mezőbe nem írható tizedesjegy" : "No decimals in this field");
        EXPECT_EQ(fw::cp1250ToUtf8(RefusalText(KvRefusal::NoSign)),
            hu ? "Ebbe a mezőbe nem írható előjel" : "No sign in this field");
    }
    fw::setLanguage(fw::Language::English);
}

TEST(NumEditCutAndDrag, TheSelectionGoesAndWhatIsTypedReplacesIt)
{
    for (const fw::LocaleInfo& locale : { kvtest::EnglishIntl(), kvtest::HungarianIntl() }) {
        kvtest::IntlScope intl(locale);
        const bool hu = locale.decimalSep == ",";
        // Cut the whole part of 1,234.50: Cut gives the shown characters, Delete takes them out.
        auto cut = MakeField(Kind::Dbl, hu ? "1 234,50" : "1,234.50");
        cut->edit().SetSel(0, 5);
        EXPECT_EQ(cut->edit().SelectedText(), hu ? "1 234" : "1,234");
        cut->edit().PressKey(KvKeyEvent { kVkDelete, 0 });
        cut->edit().TypeText("98");
        EXPECT_EQ(cut->edit().Text(), hu ? "98,50" : "98.50");
        // A drag from the end of the whole part back to its start selects it, right to left.
        auto drag = MakeField(Kind::Dbl, hu ? "1 234,50" : "1,234.50");
        drag->edit().OnLButtonDown(5);
        drag->edit().OnMouseMove(3);
        drag->edit().OnMouseMove(0);
        drag->edit().OnLButtonUp();
        EXPECT_TRUE(drag->edit().HasSelection());
        EXPECT_EQ(drag->edit().SelectedText(), hu ? "1 234" : "1,234");
        drag->edit().TypeText("7");
        EXPECT_EQ(drag->edit().Text(), hu ? "7,50" : "7.50");
        // A move without the button down selects nothing.
        auto still = MakeField(Kind::Dbl, hu ? "1 234,50" : "1,234.50");
        still->edit().OnMouseMove(2);
        EXPECT_FALSE(still->edit().HasSelection());
    }
}

} // namespace

// The decimal separator typed where the field has no decimals is refused with the entry when it
// ends, as the other language's mark in its place is: the box, and the value from before.
TEST(NumEditEntryEnd, ADecimalInAWholeFieldRefusesTheEntryWhenItEnds)
{
    for (const bool hu : { false, true }) {
        kvtest::IntlScope intl(hu ? kvtest::HungarianIntl() : kvtest::EnglishIntl());
        for (const char* typed : { "1.5", "1,5" }) {
            auto f = MakeField(Kind::Int, "7");
            f->edit().SetSelAll();
            f->edit().TypeText(typed);
            f->notices.clear();
            EXPECT_FALSE(f->edit().FinishEntry()) << typed;
            EXPECT_EQ(f->edit().Text(), "7") << typed;
            EXPECT_TRUE(MarkRefused(*f)) << typed;
            EXPECT_EQ(f->edit().RefusedDecimal(), std::string(typed)[1] == (hu ? ',' : '.')) << typed;
            // The next entry starts afresh.
            f->edit().TypeText("15");
            EXPECT_TRUE(f->edit().FinishEntry());
            EXPECT_EQ(f->edit().Text(), "15");
        }
    }
}

// A multiplier letter and the calculator act on the number the entry gives: a refused one is not
// multiplied, and the calculator does not open on it.
TEST(NumEditEntryEnd, TheMultiplierAndTheCalculatorTakeOnlyAFinishedEntry)
{
    kvtest::IntlScope intl(kvtest::EnglishIntl());
    auto f = MakeField(Kind::Dbl, "5,976.10");
    f->edit().SetSelAll();
    f->edit().TypeText("12,345");
    f->edit().PressKey(KvCharKey('k'));
    EXPECT_EQ(f->edit().Text(), "5,976.10");
    EXPECT_TRUE(MarkRefused(*f));
    f->edit().SetSelAll();
    f->edit().TypeText("12,345");
    f->edit().OnClicked();
    EXPECT_EQ(f->edit().Calculator(), nullptr);
    EXPECT_EQ(f->edit().Text(), "5,976.10");
    f->edit().TypeText("2");
    f->edit().PressKey(KvCharKey('k'));
    EXPECT_EQ(f->edit().Text(), "2,000.00");
}
