// Where a numeric field's entry ends in a dialog, with the user's keys and clicks: a button by its
// access key, by a click or as the default button, a function key, a multiplier letter and the
// calculator all act only after the entry was taken or refused through the same check as Tab; a
// refused one stops them (the box says why, the field is back at its value from before the entry
// and keeps the focus). Escape closes without a box; a double-click and the field's own access key
// select the whole number.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/resources.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/dataexchange.h"
#include "fw/ui/dialog.h"
#include "fw/ui/text.h"
#include "kvcore/controls/num_format.h"
#include "kvcore/ui/calculator_popup.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/values/intl_info.h"
#include "support/locale_support.h"

namespace {

enum : uint32_t { kDlg = 64911, kPrice = 1001, kQuantity = 1002, kSend = 1003 };

constexpr fw::ControlDef kControls[] = {
    { fw::kStaticId, fw::ControlKind::Label, 0, 0, "&Price", "&Ár" },
    { kPrice, fw::ControlKind::Custom, 0, 1 },
    { fw::kStaticId, fw::ControlKind::Label, 1, 0, "&Quantity", "&Mennyiség" },
    { kQuantity, fw::ControlKind::Custom, 1, 1 },
    { kSend, fw::ControlKind::Button, 2, 0, "S&end", "&Küldés" },
    { fw::kIdOk, fw::ControlKind::DefaultButton, 2, 1, "OK", "OK" },
    { fw::kIdCancel, fw::ControlKind::Button, 2, 2, "Cancel", "Mégse" },
};
constexpr fw::DialogTemplate kTemplate[] = { { kDlg, "Entry", "Bevitel", kControls } };
const fw::ResourceSet kSet { "kvcore_entry_end_tests", {}, kTemplate };

// What the dialog did with the fields: each command and step as the values it read.
struct EntryDialog : fw::Dialog {
    CDblEdit price;
    CIntEdit quantity;
    std::vector<std::string> acted;

    EntryDialog()
        : fw::Dialog(kDlg)
    {
        commands().onNotify(kSend, fw::Notify::Clicked, [this] { acted.push_back("send " + Values()); });
    }
    bool onInitDialog() override
    {
        price.SetDecMax(2);
        bool ok = fw::Dialog::onInitDialog();
        setItemText(kPrice, KvDecimalChar() == ',' ? "5 976,10" : "5,976.10");
        setItemText(kQuantity, "100");
        return ok;
    }
    void doDataExchange(fw::DataExchange& dx) override
    {
        DDX_Control(dx, kPrice, price, false);
        DDX_Control(dx, kQuantity, quantity, false);
    }
    void onOK() override { acted.push_back("ok " + Values()); }
    std::string Values() const
    {
        return price.GetUnFormatedString() + " x " + quantity.GetUnFormatedString();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F3) {
            acted.push_back("step " + Values());
            return;
        }
        fw::Dialog::keyPressEvent(event);
    }
};

struct EntryEndTest : ::testing::Test {
    fw::App app;
    static void SetUpTestSuite() { fw::addResources(kSet); }
};

// The user's number form for a language: the two-ways text of a price, the price shown before.
struct Form {
    bool hungarian;
    const char* twoWays;
    const char* priceBefore;
    const char* decimal; // "1.5" typed the user's way
};

const Form kForms[] = {
    { false, "12,345", "5,976.10", "1.5" },
    { true, "12.345", "5 976,10", "1,5" },
};

// Runs the dialog in the language with the user at the price field, `gesture` done in it; what
// the dialog did, the boxes shown, and the price and its focus afterwards.
struct Outcome {
    std::vector<std::string> acted;
    std::vector<std::string> boxes;
    std::string price;
    bool priceFocused = false;
    bool anyButtonDown = false;
    bool open = false;
    bool calculatorOpened = false;
    bool released = false;
};

template <class Gesture> Outcome RunDialog(const Form& form, uint32_t field, Gesture gesture)
{
    kvtest::IntlScope intl(form.hungarian ? kvtest::HungarianIntl() : kvtest::EnglishIntl());
    fw::setLanguage(form.hungarian ? fw::Language::Hungarian : fw::Language::English);
    EntryDialog dlg;
    Outcome out;
    {
        fw::test::Script script;
        for (int i = 0; i < 3; ++i)
            script.answerMessageBox(fw::IDOK);
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_TRUE(fw::test::showActive(d));
            d.gotoItem(field);
            gesture(static_cast<EntryDialog&>(d));
            // A button reached by its access key is drawn pressed for a moment before it clicks.
            out.released = QTest::qWaitFor(
                [&] {
                    for (QPushButton* b : d.findChildren<QPushButton*>())
                        if (b->isDown())
                            return false;
                    return true;
                },
                2000);
            QApplication::processEvents();
            out.price = fw::fromQt(d.item(kPrice)->property("text").toString());
            out.priceFocused = d.item(field)->hasFocus();
            for (QPushButton* b : d.findChildren<QPushButton*>())
                out.anyButtonDown = out.anyButtonDown || b->isDown();
            out.open = d.isVisible();
            out.calculatorOpened = d.item(kPrice)->findChild<KvCalculatorPopup*>() != nullptr;
            if (d.isVisible())
                d.onCancel();
        });
        for (const std::string& box : script.messageBoxes())
            out.boxes.push_back(fw::cp1250ToUtf8(box));
    }
    out.acted = dlg.acted;
    fw::setLanguage(fw::Language::English);
    return out;
}

TEST_F(EntryEndTest, ATextReadingTwoWaysStopsEveryRoadThatWouldActOnIt)
{
    struct Road {
        const char* name;
        std::function<void(EntryDialog&)> end;
    };
    const Road roads[] = {
        { "Enter", [](EntryDialog&) { fw::test::pressKey(Qt::Key_Return); } },
        { "the send button's access key",
            [](EntryDialog&) {
                fw::test::pressKey(
                    Qt::ALT | (fw::language() == fw::Language::Hungarian ? Qt::Key_K : Qt::Key_E));
            } },
        { "a click on the send button",
            [](EntryDialog& d) { QTest::mouseClick(d.item(kSend), Qt::LeftButton); } },
        { "a click on OK", [](EntryDialog& d) { QTest::mouseClick(d.item(fw::kIdOk), Qt::LeftButton); } },
        { "the step key", [](EntryDialog&) { fw::test::pressKey(Qt::Key_F3); } },
        { "the thousand letter",
            [](EntryDialog&) { fw::test::typeKeys(std::string(1, KvIntl().thousand).c_str()); } },
        { "the calculator", [](EntryDialog& d) { d.item(kPrice)->findChild<QToolButton*>()->click(); } },
    };
    for (const Form& form : kForms)
        for (const Road& road : roads) {
            const std::string where = std::string(form.hungarian ? "hu " : "en ") + road.name;
            const Outcome out = RunDialog(form, kPrice, [&](EntryDialog& d) {
                fw::test::typeKeys(form.twoWays);
                road.end(d);
            });
            EXPECT_EQ(out.acted, std::vector<std::string>()) << where;
            ASSERT_EQ(out.boxes.size(), 1u) << where;
            // The box names what the field holds after the refusal, and it does.
            EXPECT_NE(out.boxes[0].find(form.priceBefore), std::string::npos)
                << where << ": " << out.boxes[0];
            EXPECT_EQ(out.price, form.priceBefore) << where;
            EXPECT_TRUE(out.priceFocused) << where;
            EXPECT_FALSE(out.anyButtonDown) << where;
            EXPECT_TRUE(out.released) << where;
            EXPECT_TRUE(out.open) << where;
            EXPECT_FALSE(out.calculatorOpened) << where;
        }
}

TEST_F(EntryEndTest, ASoundEntryIsTakenByEveryRoad)
{
    const Form& en = kForms[0];
    const Outcome sent = RunDialog(en, kPrice, [](EntryDialog&) {
        fw::test::typeKeys("12,345.5");
        fw::test::pressKey(Qt::ALT | Qt::Key_E);
    });
    EXPECT_EQ(sent.acted, (std::vector<std::string> { "send 12345.50 x 100" }));
    EXPECT_TRUE(sent.boxes.empty());
    const Outcome stepped = RunDialog(en, kPrice, [](EntryDialog&) {
        fw::test::typeKeys("12.5");
        fw::test::pressKey(Qt::Key_F3);
    });
    EXPECT_EQ(stepped.acted, (std::vector<std::string> { "step 12.50 x 100" }));
}

TEST_F(EntryEndTest, TheDecimalSeparatorInAWholeFieldRefusesTheEntryWithABox)
{
    for (const Form& form : kForms) {
        const Outcome out = RunDialog(form, kQuantity, [&](EntryDialog&) {
            fw::test::typeKeys(form.decimal);
            fw::test::pressKey(Qt::Key_Return);
        });
        EXPECT_EQ(out.acted, std::vector<std::string>());
        ASSERT_EQ(out.boxes.size(), 1u);
        EXPECT_EQ(
            out.boxes[0].rfind(form.hungarian ? "A szám nem került be: a(z) „,” tizedesjel"
                                              : "The number was not taken: \".\" is the decimal separator",
                0),
            0u)
            << out.boxes[0];
        EXPECT_NE(out.boxes[0].find(form.hungarian ? "most: 100." : "holds 100."), std::string::npos)
            << out.boxes[0];
    }
}

// A decimal typed into the quantity and mended before the entry ends: the text that then stands is
// taken, whichever way the user mended it.
TEST_F(EntryEndTest, AMendedDecimalIsTakenByEveryWayOfMending)
{
    struct Mend {
        const char* name;
        std::function<void(EntryDialog&)> mend;
        const char* quantity;
    };
    const Mend mends[] = {
        { "Backspace",
            [](EntryDialog&) {
                for (int i = 0; i < 3; ++i)
                    fw::test::pressKey(Qt::Key_Backspace);
                fw::test::typeKeys("250");
            },
            "250" },
        { "select-all",
            [](EntryDialog&) {
                fw::test::pressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_A));
                fw::test::typeKeys("3");
            },
            "3" },
        { "a double-click",
            [](EntryDialog& d) {
                QWidget* quantity = d.item(kQuantity);
                QTest::mouseDClick(
                    quantity, Qt::LeftButton, {}, QPoint(quantity->width() / 3, quantity->height() / 2));
                fw::test::typeKeys("3");
            },
            "3" },
    };
    for (const Form& form : kForms)
        for (const Mend& m : mends) {
            const std::string where = std::string(form.hungarian ? "hu " : "en ") + m.name;
            const Outcome out = RunDialog(form, kQuantity, [&](EntryDialog& d) {
                fw::test::typeKeys(form.decimal);
                EXPECT_EQ(fw::fromQt(d.item(kQuantity)->property("text").toString()), form.decimal)
                    << where << ": the separator shows as typed";
                m.mend(d);
                fw::test::pressKey(Qt::Key_Return);
            });
            EXPECT_TRUE(out.boxes.empty()) << where << ": " << out.boxes.front();
            EXPECT_EQ(out.acted,
                (std::vector<std::string> {
                    std::string(form.hungarian ? "ok 5976,10 x " : "ok 5976.10 x ") + m.quantity }))
                << where;
        }
}

// Gestures that end nothing: a press on Cancel released off the button, and another window taking
// the activation. The entry stays as typed, no box comes, and OK then takes what the field shows.
TEST_F(EntryEndTest, APressOffCancelOrAnotherWindowEndsNothing)
{
    for (const Form& form : kForms) {
        const std::string lang = form.hungarian ? "hu " : "en ";
        const Outcome pressed = RunDialog(form, kQuantity, [](EntryDialog& d) {
            fw::test::typeKeys("250");
            QWidget* cancel = d.item(fw::kIdCancel);
            QTest::mousePress(cancel, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(-20, -20));
            EXPECT_EQ(fw::fromQt(d.item(kQuantity)->property("text").toString()), "250");
            QTest::mouseClick(d.item(fw::kIdOk), Qt::LeftButton);
        });
        EXPECT_TRUE(pressed.boxes.empty()) << lang;
        EXPECT_EQ(pressed.acted,
            (std::vector<std::string> { form.hungarian ? "ok 5976,10 x 250" : "ok 5976.10 x 250" }))
            << lang;
        // Off Cancel with a number that cannot be taken: refused when the focus moves on, not before.
        std::string standing;
        const Outcome refused = RunDialog(form, kQuantity, [&](EntryDialog& d) {
            fw::test::typeKeys(form.decimal);
            QWidget* cancel = d.item(fw::kIdCancel);
            QTest::mousePress(cancel, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(-20, -20));
            // A refusal would have put the 100 from before back.
            standing = fw::fromQt(d.item(kQuantity)->property("text").toString());
            QTest::mouseClick(d.item(fw::kIdOk), Qt::LeftButton);
        });
        EXPECT_EQ(standing, form.decimal) << lang;
        EXPECT_TRUE(refused.acted.empty()) << lang;
        EXPECT_EQ(refused.boxes.size(), 1u) << lang;
        EXPECT_TRUE(refused.open) << lang;
        // Another window active meanwhile: the price reads two ways, the box waits for Enter.
        std::vector<std::string> shownMeanwhile;
        const Outcome away = RunDialog(form, kPrice, [&](EntryDialog& d) {
            fw::test::typeKeys(form.twoWays);
            QWidget other;
            other.resize(100, 50);
            EXPECT_TRUE(fw::test::showActive(other));
            other.close();
            EXPECT_TRUE(fw::test::showActive(d));
            EXPECT_TRUE(d.item(kPrice)->hasFocus()) << lang;
            shownMeanwhile.push_back(fw::fromQt(d.item(kPrice)->property("text").toString()));
            fw::test::pressKey(Qt::Key_Return);
        });
        ASSERT_EQ(shownMeanwhile.size(), 1u);
        EXPECT_NE(shownMeanwhile[0], form.priceBefore)
            << lang << ": the entry stood while the window was away";
        EXPECT_EQ(away.boxes.size(), 1u) << lang;
        EXPECT_TRUE(away.acted.empty()) << lang;
        EXPECT_EQ(away.price, form.priceBefore) << lang;
    }
}

// An entry left waiting by a press on Cancel released off it is judged before anything but Cancel
// acts: the send button's access key, with Alt or typed alone while the focus is on Cancel, and a
// function key meet the refusal's box and act not, and the field has the focus again with its
// value from before. Enter and Space on the focused Cancel cancel, as its click does.
TEST_F(EntryEndTest, AnEntryLeftWaitingOffCancelIsJudgedBeforeAnyKeyButCancelsActs)
{
    struct Key {
        const char* name;
        std::function<void()> press;
        bool refused; // else the dialog is cancelled without a box
    };
    const auto sendKey = [] { return fw::language() == fw::Language::Hungarian ? Qt::Key_K : Qt::Key_E; };
    const Key keys[] = {
        { "Alt and the send button's key", [&] { fw::test::pressKey(Qt::ALT | sendKey()); }, true },
        { "the send button's key alone",
            [&] { fw::test::typeKeys(fw::language() == fw::Language::Hungarian ? "k" : "e"); }, true },
        { "the step key", [] { fw::test::pressKey(Qt::Key_F3); }, true },
        { "Enter on Cancel", [] { fw::test::pressKey(Qt::Key_Return); }, false },
        { "Space on Cancel", [] { fw::test::pressKey(Qt::Key_Space); }, false },
    };
    for (const Form& form : kForms)
        for (const Key& key : keys) {
            const std::string where = std::string(form.hungarian ? "hu, " : "en, ") + key.name;
            bool cancelFocused = false;
            const Outcome out = RunDialog(form, kQuantity, [&](EntryDialog& d) {
                fw::test::typeKeys(form.decimal);
                QWidget* cancel = d.item(fw::kIdCancel);
                QTest::mousePress(cancel, Qt::LeftButton, {}, QPoint(2, 2));
                QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(-20, -20));
                cancelFocused = cancel->hasFocus();
                key.press();
            });
            EXPECT_TRUE(cancelFocused) << where;
            EXPECT_TRUE(out.acted.empty()) << where << ": " << out.acted.front();
            EXPECT_EQ(out.boxes.size(), key.refused ? 1u : 0u) << where;
            EXPECT_EQ(out.open, key.refused) << where;
            if (key.refused) {
                EXPECT_TRUE(out.priceFocused) << where << ": the refused field has the focus";
                EXPECT_FALSE(out.anyButtonDown) << where;
            }
        }
}

TEST_F(EntryEndTest, EscapeClosesWithoutTheBoxOfAPendingRefusal)
{
    for (const Form& form : kForms) {
        const Outcome out = RunDialog(form, kPrice, [&](EntryDialog&) {
            fw::test::typeKeys(form.twoWays);
            fw::test::pressKey(Qt::Key_Escape);
        });
        EXPECT_FALSE(out.open);
        EXPECT_TRUE(out.boxes.empty()) << out.boxes.front();
        EXPECT_TRUE(out.acted.empty());
    }
}

TEST_F(EntryEndTest, ADoubleClickAndTheFieldsOwnAccessKeySelectTheWholeNumber)
{
    const Form& en = kForms[0];
    // Typed over a double-clicked price: the old number goes whole.
    const Outcome clicked = RunDialog(en, kPrice, [](EntryDialog& d) {
        QWidget* price = d.item(kPrice);
        QTest::mouseClick(price, Qt::LeftButton, {}, QPoint(price->width() / 2, price->height() / 2));
        QTest::mouseDClick(price, Qt::LeftButton, {}, QPoint(price->width() / 2, price->height() / 2));
        fw::test::typeKeys("5976.3");
        fw::test::pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(clicked.acted, (std::vector<std::string> { "ok 5976.30 x 100" }));
    // "5", the quantity's own access key, "10": the quantity is 10.
    const Outcome keyed = RunDialog(en, kQuantity, [](EntryDialog&) {
        fw::test::typeKeys("5");
        fw::test::pressKey(Qt::ALT | Qt::Key_Q);
        fw::test::typeKeys("10");
        fw::test::pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(keyed.acted, (std::vector<std::string> { "ok 5976.10 x 10" }));
}

TEST_F(EntryEndTest, TheCalculatorsNoteStandsUnderTheFieldItGaveTheFocusBackTo)
{
    const Form& en = kForms[0];
    QString note;
    const Outcome out = RunDialog(en, kPrice, [&](EntryDialog& d) {
        auto* price = static_cast<KvNumEditWidget*>(d.item(kPrice));
        price->findChild<QToolButton*>()->click();
        auto* popup = price->findChild<KvCalculatorPopup*>();
        ASSERT_NE(popup, nullptr);
        fw::test::typeKeys("/3");
        fw::test::pressKey(Qt::Key_Return);
        QApplication::processEvents();
        note = price->refusalNote();
    });
    EXPECT_TRUE(out.priceFocused);
    EXPECT_EQ(out.price, "1,992.03");
    EXPECT_EQ(fw::fromQt(note), RefusalText(KvRefusal::Rounded));
}

} // namespace
