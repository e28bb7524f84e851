// Every source of a number besides the plain keys, in English and in Hungarian: a text that can be
// read two ways (the other language's decimal point), a refused entry that must leave the field as
// it was, the calculator's result, and pastes into the plain numeric fields. Each leaves the field
// showing a number the user gave digit for digit, or leaves it as it was and says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvcore/controls/num_edit.h"
#include "kvcore/dialogs/plain_num_edit.h"
#include "kvcore/values/number_text.h"
#include "support/locale_support.h"

namespace {

struct Notices {
    std::vector<int> codes;
    bool Has(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
};

void Attach(CBaseNumEdit& edit, Notices& notices, const char* start)
{
    edit.Initialize("", true);
    edit.ShowText(start);
    edit.SetNotify([&notices](int code) { notices.codes.push_back(code); });
}

fw::LocaleInfo Language(bool hungarian)
{
    return hungarian ? kvtest::HungarianIntl() : kvtest::EnglishIntl();
}

// Typed over the whole value, then the entry ends (Enter or the focus leaving).
struct TypedCase {
    bool hungarian;
    const char* start;
    const char* keys;
    const char* shown; // the value the field ends with
    bool refused; // the box: the field is back at start
};

TEST(NumEditEntry, TextReadableTwoWaysIsRefusedAndTheFieldIsAsBefore)
{
    const TypedCase cases[] = {
        // The other language's decimal point alone before three digits: twelve and a bit, or
        // twelve thousand. Neither is guessed.
        { true, "12,50", "12.345", "12,50", true },
        { true, "12,50", "4.125", "12,50", true },
        // Read one way only: several groups, or the decimal separator after the group.
        { true, "12,50", "1.234.567", "1 234 567,00", false },
        { true, "12,50", "1.234,5", "1 234,50", false },
        // The user's own group separator is a group mark, unless it is the other language's
        // decimal point: "12,345" in an English price is as ambiguous as "12.345" in a Hungarian one.
        { true, "12,50", "12 345", "12 345,00", false },
        { false, "12.50", "12,345", "12.50", true },
        { false, "12.50", "4,125", "12.50", true },
        { false, "12.50", "1,234,567", "1,234,567.00", false },
        { false, "12.50", "12,345.5", "12,345.50", false },
        // An unfinished group: "12,5" is no English number.
        { false, "12.50", "12,5", "12.50", true },
        { false, "", "12,5", "", true },
        { true, "7,00", "12.5", "7,00", true },
        // Plain numbers in the user's form.
        { false, "12.50", "2774.5", "2,774.50", false },
        { true, "12,50", "2774,5", "2 774,50", false },
    };
    for (const TypedCase& c : cases) {
        kvtest::IntlScope intl(Language(c.hungarian));
        const std::string what = std::string(c.hungarian ? "hu " : "en ") + c.keys;
        CDblEdit edit;
        Notices notices;
        Attach(edit, notices, c.start);
        const std::string before = edit.Text();
        edit.SetSelAll();
        edit.TypeText(c.keys);
        const bool taken = edit.FinishEntry();
        EXPECT_EQ(taken, !c.refused) << what;
        EXPECT_EQ(notices.Has(kNotifyRefused), c.refused) << what;
        EXPECT_EQ(edit.Text(), c.refused ? before : std::string(c.shown)) << what;
        if (c.refused) {
            // "12.345" is told as a number that reads two ways, "12,5" as a mark out of place.
            const std::string keys = c.keys;
            const size_t mark = keys.find_first_of(".,");
            EXPECT_EQ(edit.RefusedTwoWays(), keys.size() - mark == 4) << what;
            EXPECT_EQ(edit.IsBlank(), before.empty()) << what;
            // What is typed next replaces the value that came back.
            EXPECT_TRUE(edit.ClearAllCondition() || before.empty()) << what;
        }
    }
}

TEST(NumEditEntry, PastedTextReadableTwoWaysIsRefused)
{
    struct Case {
        bool hungarian;
        const char* clip;
        const char* shown; // "" when refused
    } const cases[] = {
        { true, "12.345", "" },
        { true, "1.234.567", "1 234 567,00" },
        { true, "1.234,5", "1 234,50" },
        { true, "12 345", "12 345,00" },
        { false, "12,345", "" },
        { false, "1,234,567", "1,234,567.00" },
        { false, "12,345.5", "12,345.50" },
        { false, "12,5", "" },
    };
    for (const Case& c : cases) {
        kvtest::IntlScope intl(Language(c.hungarian));
        CDblEdit edit;
        Notices notices;
        Attach(edit, notices, c.hungarian ? "7,00" : "7.00");
        const std::string before = edit.Text();
        edit.SetSelAll();
        edit.OnPaste(c.clip);
        const bool refused = std::string(c.shown).empty();
        EXPECT_EQ(edit.Text(), refused ? before : std::string(c.shown)) << c.clip;
        EXPECT_EQ(notices.Has(kNotifyRefused), refused) << c.clip;
        const std::string clip = c.clip;
        EXPECT_EQ(refused && edit.RefusedTwoWays(), clip == "12.345" || clip == "12,345") << c.clip;
    }
    kvtest::IntlScope hu(Language(true));
    EXPECT_TRUE(ReadsTwoWays("12.345", ',', ' '));
    EXPECT_FALSE(ReadsTwoWays("12.34", ',', ' '));
    EXPECT_FALSE(ReadsTwoWays("1.234.567", ',', ' '));
    EXPECT_FALSE(ReadsTwoWays("12 345", ',', ' ', true));
    EXPECT_TRUE(ReadsTwoWays("12,345", '.', ',', true));
    EXPECT_FALSE(ReadsTwoWays("12,345", '.', ',', false)) << "a whole number has no decimal reading";
    EXPECT_FALSE(ReadsTwoWays("12,345.5", '.', ',', true));
    EXPECT_EQ(NumberRefusalText("4.125", "-")
                  .rfind("The number was not taken: \".\" is not the decimal separator "
                         "here, and a single",
                      0),
        0u);
    kvtest::IntlScope en(Language(false));
    EXPECT_EQ(NumberRefusalText("4,125", "-", true), TwoWaysGroupMarkText(',', '.'));
    EXPECT_EQ(NumberRefusalText("4,125", "-", false), "-");
}

// A field that shows no digit groups (an order number) takes the user's own group separator in
// a pasted text, in either language.
TEST(NumEditEntry, AGroupedWholeNumberPastesInBothLanguages)
{
    for (const bool hungarian : { false, true }) {
        kvtest::IntlScope intl(Language(hungarian));
        CIntEdit edit;
        Notices notices;
        Attach(edit, notices, "0");
        edit.SetThousandSeparator('\0');
        edit.SetSelAll();
        edit.OnPaste(hungarian ? "123 456" : "123,456");
        EXPECT_EQ(edit.Text(), "123456") << hungarian;
        EXPECT_EQ(edit.GetUnFormatedString(), "123456") << hungarian;
        edit.SetSelAll();
        edit.OnPaste(hungarian ? "123.456" : "123.456");
        EXPECT_EQ(edit.Text(), "123456") << "refused: " << hungarian;
    }
}

// A whole-number field has no decimal reading: the user's own group separator groups there, typed
// or pasted, in either language; the other language's decimal point alone still reads two ways.
TEST(NumEditEntry, AWholeNumberTakesTheUsersOwnGroupsTypedOrPasted)
{
    const struct {
        bool hungarian;
        const char* text;
        const char* shown; // "" when refused as reading two ways
    } cases[] = {
        { false, "123,456", "123,456" },
        { true, "123 456", "123 456" },
        { false, "1,234,567", "1,234,567" },
        { true, "1.234.567", "1 234 567" },
        { true, "123.456", "" },
    };
    for (const auto& c : cases) {
        for (const bool pasted : { false, true }) {
            kvtest::IntlScope intl(Language(c.hungarian));
            const std::string what
                = std::string(c.hungarian ? "hu " : "en ") + (pasted ? "pasted " : "typed ") + c.text;
            CIntEdit edit;
            Notices notices;
            Attach(edit, notices, "7");
            edit.SetSelAll();
            bool taken = true;
            if (pasted) {
                edit.OnPaste(c.text);
            } else {
                edit.TypeText(c.text);
                taken = edit.FinishEntry();
            }
            const bool refused = std::string(c.shown).empty();
            EXPECT_EQ(taken, !refused || pasted) << what;
            EXPECT_EQ(edit.Text(), refused ? std::string("7") : std::string(c.shown)) << what;
            EXPECT_EQ(refused && edit.RefusedTwoWays(), refused) << what;
        }
    }
}

struct CalculatorCase {
    bool hungarian;
    bool sign; // a field that may go below zero
    int decimals;
    const char* start;
    const char* keys; // typed into the calculator, which starts from the field's value
    const char* shown; // the field afterwards
    KvRefusal told; // what the user is told (None: nothing)
};

TEST(NumEditCalculator, TheResultGoesInExactlyOrIsToldAndTheDialogHearsOfIt)
{
    const CalculatorCase cases[] = {
        { false, false, 2, "12.50", "*2=", "25.00", KvRefusal::None },
        { true, false, 2, "12,50", "*2=", "25,00", KvRefusal::None },
        { false, false, 2, "12.50", "/3=", "4.17", KvRefusal::Rounded },
        { true, false, 2, "12,50", "/3=", "4,17", KvRefusal::Rounded },
        { false, false, 3, "101.500", "+0.0006=", "101.501", KvRefusal::Rounded },
        { false, false, 2, "12.50", "-20=", "12.50", KvRefusal::NoSign },
        { false, true, 2, "12.50", "-20=", "-7.50", KvRefusal::None },
        { false, false, 2, "12.50", "/0=", "12.50", KvRefusal::CalculatorError },
        { false, false, 0, "1,500", "*0=", "0", KvRefusal::None },
        { true, false, 0, "1 500", "*1000000000=", "1 500", KvRefusal::TooManyDigits },
    };
    for (const CalculatorCase& c : cases) {
        kvtest::IntlScope intl(Language(c.hungarian));
        const std::string what = std::string(c.hungarian ? "hu " : "en ") + c.start + " " + c.keys;
        std::unique_ptr<KvDblEditBase> edit;
        if (c.sign)
            edit = std::make_unique<CSignDblEdit>();
        else
            edit = std::make_unique<CDblEdit>();
        edit->SetDecMax(c.decimals);
        if (c.decimals == 0)
            edit->SetMaxDigits(12);
        Notices notices;
        Attach(*edit, notices, c.start);
        ASSERT_EQ(edit->Text(), c.start) << what;
        edit->OnClicked();
        ASSERT_NE(edit->Calculator(), nullptr);
        for (const char k : std::string(c.keys))
            edit->Calculator()->Key(k);
        edit->CloseCalculator(true);
        EXPECT_EQ(edit->Text(), c.shown) << what;
        const bool taken = c.told == KvRefusal::None || c.told == KvRefusal::Rounded;
        EXPECT_EQ(notices.Has(kNotifyChange), taken) << what << ": the dialog hears of a new value";
        EXPECT_EQ(notices.Has(kNotifyRefusedInput), c.told != KvRefusal::None) << what;
        if (c.told != KvRefusal::None) {
            EXPECT_EQ(edit->Refusal(), c.told) << what;
        }
        // The value carries the shown digits.
        EXPECT_EQ(TypedNumberShown(edit->Text(), c.decimals), edit->Text()) << what;
        EXPECT_EQ(Cur2Str(edit->Text(), 12, c.decimals), Cur2Str(c.shown, 12, c.decimals)) << what;
    }
    // Closed without taking the result: nothing changes and nothing is told.
    kvtest::IntlScope intl(Language(false));
    CDblEdit edit;
    Notices notices;
    Attach(edit, notices, "12.50");
    edit.OnClicked();
    edit.Calculator()->Key('*');
    edit.Calculator()->Key('2');
    edit.CloseCalculator(false);
    EXPECT_EQ(edit.Text(), "12.50");
    EXPECT_TRUE(
        notices.codes.empty() || (notices.codes.size() == 1 && notices.codes[0] == kNotifyDropButton));
}

struct PlainPasteCase {
    bool hungarian;
    int decimals; // -1: a whole-number field
    const char* start;
    const char* clip;
    const char* text; // the field afterwards; "" with refused: as before
    bool refused;
};

// The plain numeric fields keep their text as the value: a pasted number goes in as plain digits
// in the user's form, so what shows is what is stored; anything else is refused and named.
TEST(PlainNumEditPaste, APastedNumberIsStoredExactlyOrRefusedVisibly)
{
    const PlainPasteCase cases[] = {
        { false, 2, "5", "1,000", "", true }, // read two ways: one, or a thousand
        { false, 2, "5", "1,000.5", "1000.5", false },
        { false, 2, "5", "1,000,000", "1000000", false },
        { false, 2, "5", "1 000", "", true },
        { true, 2, "5", "1 000", "1000", false },
        { true, 2, "5",
            "1\xA0"
            "000,25",
            "1000,25", false },
        { true, 2, "5", "1,000", "1", false }, // one, to three decimals
        { true, 2, "5", "1.000", "", true }, // read two ways
        { true, 2, "5", "1.000.000", "1000000", false },
        { false, 2, "5", "1.555", "", true }, // too many decimals
        { false, 2, "5", "abc", "", true },
        { false, -1, "5", "1,000", "1000", false },
        { false, -1, "5", "1.5", "", true },
        { true, -1, "5", "2 500", "2500", false },
    };
    for (const PlainPasteCase& c : cases) {
        kvtest::IntlScope intl(Language(c.hungarian));
        const std::string what = std::string(c.hungarian ? "hu " : "en ") + c.clip;
        std::unique_ptr<KvPlainEdit> field;
        if (c.decimals < 0) {
            field = std::make_unique<CNumEdit>();
        } else {
            auto dec = std::make_unique<CDecEdit>();
            dec->SetDecMax(c.decimals);
            field = std::move(dec);
        }
        field->SetWindowText(c.start);
        field->SetSel(0, -1);
        const std::string refusal = field->Paste(c.clip);
        EXPECT_EQ(!refusal.empty(), c.refused) << what << ": " << refusal;
        EXPECT_EQ(field->Text(), c.refused ? std::string(c.start) : std::string(c.text)) << what;
    }
    // In place of a selection inside the text, the whole must stay one number.
    kvtest::IntlScope intl(Language(false));
    CDecEdit dec;
    dec.SetWindowText("12.50");
    dec.SetSel(0, 2);
    EXPECT_EQ(dec.Paste("1,234"), TwoWaysGroupMarkText(',', '.'));
    EXPECT_EQ(dec.Text(), "12.50");
    dec.SetSel(0, 2);
    EXPECT_EQ(dec.Paste("1234"), "");
    EXPECT_EQ(dec.Text(), "1234.50");
    dec.SetSel(0, 1);
    EXPECT_NE(dec.Paste("3.5"), "");
    EXPECT_EQ(dec.Text(), "1234.50");
}

} // namespace
