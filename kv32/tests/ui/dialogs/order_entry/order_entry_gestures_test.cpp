// Every gesture that puts a number into the order entry's price and quantity, in English and in
// Hungarian with the program's own number settings: the record that leaves carries exactly the
// numbers the fields show, and those are the numbers the user gave.
#include <gtest/gtest.h>

#include <string>

#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/values/number_text.h"
#include "logic/order_entry/order_entry_fixture.h"
#include "support/locale_support.h"
#include "support/number_gestures.h"

namespace {

using kv32test::Gesture;
using kv32test::Language;

struct GestureCase {
    Gesture gesture;
    const char* in; // what goes in (before the step key or letter)
    const char* price; // the numbers the user means, plainly
    const char* quantity;
};

class OrderEntryGestures : public kv32test::OrderEntryFixture {
protected:
    OrderEntryGestures() { AddSecurity("SEC2", kv32test::PlainMethods()); }

    // SEC2 and ACC1, a buy of 100 at 12.50, then the gesture into the field; OK.
    void Play(uint32_t id, const GestureCase& c, bool hungarian)
    {
        const std::string what = std::string(hungarian ? "hu " : "en ") + kv32test::GestureName(c.gesture)
            + (id == IDC_OE_PRICE ? " price " : " quantity ") + c.in;
        router.ClearRecord();
        router.Reply({ { 193, std::string("Order entered") + '\0' } });
        COrderEntryDlg dlg(1, 0);
        dlg.Form().convert = nullptr;
        std::string price, quantity;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            d.userSelect(IDC_OE_BOARD, d.findStringExact(IDC_OE_BOARD, -1, "Main board"));
            d.userSelect(IDC_OE_SECURITY, d.findStringExact(IDC_OE_SECURITY, -1, "SEC2"));
            d.userSelect(IDC_OE_ACCOUNT, 0);
            kv32test::Perform(d.item(IDC_OE_PRICE), Gesture::Typed, "12.5");
            kv32test::Perform(d.item(IDC_OE_QUANTITY), Gesture::Typed, "100");
            kv32test::Perform(d.item(id), c.gesture, c.in, hungarian ? 'e' : 't');
            price = d.itemText(IDC_OE_PRICE);
            quantity = d.itemText(IDC_OE_QUANTITY);
            d.userClick(fw::kIdOk);
            if (d.isVisible())
                d.onCancel();
        });
        // The fields show the numbers meant, in the session's number form...
        EXPECT_EQ(price, kv32test::UserForm(c.price, true)) << what;
        EXPECT_EQ(quantity, kv32test::UserForm(c.quantity, true)) << what;
        // ...and the record carries them digit for digit.
        const auto orders = Orders();
        ASSERT_EQ(orders.size(), 1u) << what;
        const std::string& record = orders[0].bytes;
        EXPECT_EQ(record.substr(74, 9), Cur2Str(price, 9, 2).value_or("?")) << what;
        EXPECT_EQ(record.substr(92, 16), Cur2Str(quantity, 16, 0).value_or("?")) << what;
    }
};

TEST_F(OrderEntryGestures, EveryGestureSendsTheNumberTheFieldsShowInBothLanguages)
{
    const GestureCase price[] = {
        { Gesture::Typed, "2774.5", "2774.50", "100" },
        { Gesture::PastedOverSelection, "2774.5", "2774.50", "100" },
        { Gesture::PastedIntoBlank, "2774.5", "2774.50", "100" },
        { Gesture::PastedGrouped, "1234567.5", "1234567.50", "100" },
        { Gesture::StepUp, "12.5", "12.60", "100" },
        { Gesture::StepDown, "12.5", "12.40", "100" },
        { Gesture::StepUp, "1999.95", "2000.05", "100" },
        { Gesture::Multiplier, "2.5", "2500.00", "100" },
        { Gesture::CutThenTyped, "2774.5", "2774.50", "100" },
        { Gesture::MouseSelectedThenTyped, "2774.5", "2774.50", "100" },
    };
    const GestureCase quantity[] = {
        { Gesture::Typed, "1500", "12.50", "1500" },
        { Gesture::PastedOverSelection, "1500", "12.50", "1500" },
        { Gesture::PastedIntoBlank, "1500", "12.50", "1500" },
        { Gesture::PastedGrouped, "1234567", "12.50", "1234567" },
        // The step keys step the price wherever the focus is.
        { Gesture::StepUp, "1500", "12.60", "1500" },
        { Gesture::StepDown, "1500", "12.40", "1500" },
        { Gesture::Multiplier, "2", "12.50", "2000" },
        { Gesture::CutThenTyped, "1500", "12.50", "1500" },
        { Gesture::MouseSelectedThenTyped, "1500", "12.50", "1500" },
    };
    for (const bool hungarian : { false, true }) {
        Language language(hungarian);
        for (const GestureCase& c : price)
            Play(IDC_OE_PRICE, c, hungarian);
        for (const GestureCase& c : quantity)
            Play(IDC_OE_QUANTITY, c, hungarian);
    }
}

// The primary distribution with no quantity: the price is an amount of up to 12 whole digits,
// a decimal is refused at the key where it is typed, and the step keys do not touch it.
TEST_F(OrderEntryGestures, AnAmountTakesTwelveWholeDigitsAndNoDecimalsInBothLanguages)
{
    for (const bool hungarian : { false, true }) {
        Language language(hungarian);
        router.ClearRecord();
        router.Reply({ { 193, std::string("Order entered") + '\0' } });
        fw::test::Script script;
        script.answerMessageBox(fw::IDOK); // the refusal
        script.answerMessageBox(fw::IDOK); // the host's answer
        COrderEntryDlg dlg(1, 1);
        dlg.Form().convert = nullptr;
        std::string amount;
        QString note;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            d.userSelect(IDC_OE_BOARD, d.findStringExact(IDC_OE_BOARD, -1, "Main board"));
            d.userSelect(IDC_OE_SECURITY, d.findStringExact(IDC_OE_SECURITY, -1, "SEC2"));
            d.userSelect(IDC_OE_ACCOUNT, 0);
            kv32test::Perform(d.item(IDC_OE_QUANTITY), Gesture::Typed, "0");
            auto* price = qobject_cast<KvNumEditWidget*>(d.item(IDC_OE_PRICE));
            ASSERT_NE(price, nullptr);
            kv32test::Perform(price, Gesture::Typed, "1000");
            QTest::keyClicks(price, QString(QLatin1Char(KvDecimalChar())));
            note = price->refusalNote();
            // That entry is refused when it ends, the box says why and the field is as before it.
            EXPECT_FALSE(price->finishEntry());
            kv32test::Perform(price, Gesture::PastedOverSelection, "123456789012");
            // An amount is no price: the price steps leave it alone.
            QTest::keyClick(price, Qt::Key_F3);
            QTest::keyClick(price, Qt::Key_F3, Qt::ShiftModifier);
            amount = d.itemText(IDC_OE_PRICE);
            d.userClick(fw::kIdOk);
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(note.toStdString(), hungarian ? "Ebbe a mezőbe nem írható tizedesjegy" : "No decimals in this field");
        EXPECT_EQ(amount, kv32test::UserForm("123456789012", true));
        const auto orders = Orders();
        ASSERT_EQ(orders.size(), 1u) << hungarian;
        ASSERT_EQ(orders[0].bytes.size(), 217u);
        EXPECT_EQ(orders[0].bytes.substr(74, 12), "123456789012") << hungarian;
    }
}

} // namespace
