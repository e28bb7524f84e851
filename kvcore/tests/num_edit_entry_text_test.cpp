// The end of an entry judges the text that then stands, in English and in Hungarian: a decimal
// separator typed into a whole-number field shows as typed and refuses the entry only while it is
// still there; a text that read two ways and was typed over is forgotten; a letter after a refused
// multiplication leaves a blank field blank; a number past 32 bits is edited, multiplied and
// calculated from the digits shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kvcore/controls/num_edit.h"
#include "support/locale_support.h"

namespace {

struct Field {
    std::unique_ptr<CBaseNumEdit> edit;
    std::vector<int> notices;
    bool boxed() const { return std::find(notices.begin(), notices.end(), kNotifyRefused) != notices.end(); }
};

// A field attached as a dialog attaches it (blank allowed), showing start ("" for blank).
std::unique_ptr<Field> MakeField(bool decimals, const char* start)
{
    auto f = std::make_unique<Field>();
    if (decimals) {
        auto dbl = std::make_unique<CDblEdit>();
        dbl->SetDecMax(2);
        f->edit = std::move(dbl);
    } else {
        f->edit = std::make_unique<CIntEdit>();
    }
    f->edit->Initialize("", true);
    f->edit->ShowText(start);
    f->edit->SetNotify([p = f.get()](int code) { p->notices.push_back(code); });
    return f;
}

// Keys as the user presses them: '\b' Backspace, '*' selects everything (Ctrl+A, a double-click),
// '>' End; any other character is typed.
void Press(CBaseNumEdit& edit, const std::string& keys)
{
    for (const char c : keys) {
        if (c == '*')
            edit.SetSelAll();
        else if (c == '>')
            edit.PressKey(KvKeyEvent { kVkEnd, 0 });
        else
            edit.PressKey(KvCharKey(c));
    }
}

// What the user typed in their own form: '.' is written as the decimal separator, ',' as the
// other language's one (a grouping mark of this language).
std::string UserKeys(const std::string& keys, bool hu)
{
    std::string out = keys;
    if (hu) {
        for (char& c : out)
            c = c == '.' ? ',' : c == ',' ? '.' : c;
    }
    return out;
}

TEST(NumEditEntryText, TheEntryIsJudgedByTheTextThatStandsWhenItEnds)
{
    const struct {
        const char* name;
        bool decimals;
        const char* start;
        const char* keys; // in the English form
        const char* meanwhile; // shown before the entry ends, English form; null: not checked
        bool taken;
        const char* after; // English form
    } cases[] = {
        { "a decimal in a whole field", false, "100", "*1.5", "1.5", false, "100" },
        { "the decimal taken out by Backspace", false, "100", "*1.5\b\b\b250", "250", true, "250" },
        { "the decimal taken out, the digits kept", false, "100", "*1.\b5", "15", true, "15" },
        { "typed over by select-all", false, "100", "*1.5*3", "3", true, "3" },
        { "the decimal alone", false, "", ".", ".", false, "" },
        { "the decimal before digits", false, "100", "*.5", ".5", false, "100" },
        { "two ways, typed over", true, "5.00", "*12,345*13.75", nullptr, true, "13.75" },
        { "two ways, still standing", true, "5.00", "*12,345", nullptr, false, "5.00" },
        { "two ways, mended by Backspace", true, "5.00", "*12,345\b", nullptr, true, "1,234.00" },
    };
    for (const bool hu : { false, true }) {
        kvtest::IntlScope intl(hu ? kvtest::HungarianIntl() : kvtest::EnglishIntl());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(hu ? "hu: " : "en: ") + c.name);
            // The English form of a shown text, for comparing.
            const auto english = [hu](std::string shown) {
                if (hu) {
                    for (char& ch : shown)
                        ch = ch == ',' ? '.' : ch == ' ' ? ',' : ch;
                }
                return shown;
            };
            auto f = MakeField(c.decimals, UserKeys(c.start, hu).c_str());
            Press(*f->edit, UserKeys(c.keys, hu));
            if (c.meanwhile != nullptr) {
                EXPECT_EQ(english(f->edit->Text()), c.meanwhile);
            }
            f->notices.clear();
            EXPECT_EQ(f->edit->FinishEntry(), c.taken);
            EXPECT_EQ(f->boxed(), !c.taken);
            EXPECT_EQ(english(f->edit->IsBlank() ? std::string() : f->edit->Text()), c.after);
            // What the dialog reads is what the field shows.
            EXPECT_EQ(f->edit->GetUnFormatedString().empty(), f->edit->IsBlank());
        }
    }
}

// A multiplier letter ends the entry first: a refused one leaves the field as it was, and the
// letter does nothing more (a blank field does not turn into 0).
TEST(NumEditEntryText, ALetterAfterARefusalLeavesABlankFieldBlank)
{
    for (const bool hu : { false, true }) {
        kvtest::IntlScope intl(hu ? kvtest::HungarianIntl() : kvtest::EnglishIntl());
        for (const bool decimals : { true, false }) {
            SCOPED_TRACE(std::string(hu ? "hu" : "en") + (decimals ? " price" : " quantity"));
            auto f = MakeField(decimals, "");
            Press(*f->edit, UserKeys(decimals ? "12,345" : "1.5", hu));
            f->edit->PressKey(KvCharKey(KvIntl().thousand));
            EXPECT_TRUE(f->boxed());
            EXPECT_TRUE(f->edit->IsBlank());
            EXPECT_EQ(f->edit->Text(), "");
            // Letters that multiply nothing leave it blank too.
            for (const char letter : { 'k', 'x', KvIntl().million })
                f->edit->PressKey(KvCharKey(letter));
            EXPECT_TRUE(f->edit->IsBlank());
            EXPECT_EQ(f->edit->GetUnFormatedString(), "");
        }
    }
}

// A field that shows a number is not blank, whichever road the number came by: after Backspace
// blanked it, the next digit goes in as it is typed.
TEST(NumEditEntryText, ANumberShownIsNeverBlank)
{
    kvtest::IntlScope intl(kvtest::EnglishIntl());
    for (const bool decimals : { true, false }) {
        auto f = MakeField(decimals, decimals ? "5.00" : "5");
        Press(*f->edit, "*\b7");
        EXPECT_FALSE(f->edit->IsBlank()) << f->edit->Text();
        EXPECT_NE(f->edit->GetUnFormatedString(), "") << f->edit->Text();
    }
}

// A quantity of the deal's 16 digits, past 4,294,967,295: edited, multiplied and calculated from
// the digits shown.
TEST(NumEditEntryText, AQuantityPast32BitsIsEditedFromTheDigitsShown)
{
    kvtest::IntlScope intl(kvtest::EnglishIntl());
    const auto make = [] {
        auto f = std::make_unique<CIntEdit>();
        f->Initialize("", true);
        f->SetMaxDigits(16);
        f->SetMax(9999999999999999.0);
        f->ShowText("123456789012");
        return f;
    };
    auto edit = make();
    EXPECT_EQ(edit->Text(), "123,456,789,012");
    Press(*edit, ">\b");
    EXPECT_EQ(edit->Text(), "12,345,678,901");
    EXPECT_TRUE(edit->FinishEntry());
    EXPECT_EQ(edit->GetUnFormatedString().size(), 11u) << "never cut to 32 bits";
    auto multiplied = make();
    multiplied->PressKey(KvCharKey('k'));
    EXPECT_EQ(multiplied->Text(), "123,456,789,012,000");
    multiplied->PressKey(KvCharKey('k'));
    EXPECT_EQ(multiplied->Text(), "123,456,789,012,000") << "past 16 digits: refused, unchanged";
    auto calculated = make();
    calculated->OnClicked();
    ASSERT_NE(calculated->Calculator(), nullptr);
    EXPECT_EQ(calculated->Calculator()->Display(), 123456789012.0);
    for (const char key : std::string("+1="))
        calculated->Calculator()->Key(key);
    calculated->CloseCalculator(true);
    EXPECT_EQ(calculated->Text(), "123,456,789,013");
}

} // namespace
