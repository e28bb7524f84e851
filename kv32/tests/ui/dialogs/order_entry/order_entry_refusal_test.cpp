// A number refused under the workstation's own box: the box takes the activation from the order
// entry dialog while it is up and gives it back when its OK is pressed by its key. The refused
// field then shows the number it held before the entry, and the next Enter sends exactly that,
// whatever ended the entry, in English and in Hungarian with the program's own number settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>

#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "kvcore/values/number_text.h"
#include "logic/order_entry/order_entry_fixture.h"
#include "support/number_gestures.h"

namespace {

// A way the user ends an entry in the field that has the focus.
struct Road {
    const char* name;
    std::function<void(QWidget& field, bool hungarian)> end;
};

void Key(QWidget& field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&field, key, modifiers);
}

const Road kRoads[] = {
    { "F3", [](QWidget& f, bool) { Key(f, Qt::Key_F3); } },
    { "Shift+F3", [](QWidget& f, bool) { Key(f, Qt::Key_F3, Qt::ShiftModifier); } },
    { "Enter", [](QWidget& f, bool) { Key(f, Qt::Key_Return); } },
    { "F8", [](QWidget& f, bool) { Key(f, Qt::Key_F8); } },
    { "Tab", [](QWidget& f, bool) { Key(f, Qt::Key_Tab); } },
    { "the thousand letter", [](QWidget& f, bool hungarian) { QTest::keyClick(&f, hungarian ? 'e' : 't'); } },
    { "the calculator", [](QWidget& f, bool) { kv32test::UseCalculator(&f, "*2"); } },
};

struct Entry {
    uint32_t field;
    const char* typedEn;
    const char* typedHu;
};

// "12,345" reads two ways in a price (twelve and a bit, or twelve thousand); a decimal separator
// in the quantity, which takes whole numbers only, would join the digits after it to the number.
const Entry kEntries[] = {
    { IDC_OE_PRICE, "12,345", "12.345" },
    { IDC_OE_QUANTITY, "1.5", "1,5" },
};

class OrderEntryRefusal : public kv32test::OrderEntryFixture {
protected:
    OrderEntryRefusal() { AddSecurity("SEC2", kv32test::PlainMethods()); }

    // The buy of SEC2 opened with its price and quantity set, as from a quote; the entry typed
    // into its field and ended by the road; the box answered by its OK key; then Enter.
    void Play(const Entry& entry, const Road& road, bool hungarian)
    {
        const kv32test::Language language(hungarian);
        const std::string what = std::string(hungarian ? "hu " : "en ")
            + (entry.field == IDC_OE_PRICE ? "price " : "quantity ") + road.name;
        router.ClearRecord();
        router.Reply({ { 193, std::string("Order entered") + '\0' } });
        fw::test::Script script;
        script.answerMessageBox(fw::IDOK); // the refusal
        script.answerMessageBox(fw::IDOK); // "Order entered"
        COrderEntryDlg dlg(1, 0);
        // The program writes the numbers in the session's number form, as a quote hands them over.
        dlg.SetPreset("Main board", "SEC2", kv32test::UserForm("5976.6", false), "10", false);
        dlg.Form().convert = nullptr;
        std::string before, after, price, quantity;
        bool activeAgain = false;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            ASSERT_TRUE(fw::test::showActive(d)) << what;
            d.userSelect(IDC_OE_ACCOUNT, 0);
            d.gotoItem(entry.field);
            QWidget* field = QApplication::focusWidget();
            ASSERT_NE(field, nullptr) << what;
            before = d.itemText(entry.field);
            QTest::keyClicks(field, QString::fromLatin1(hungarian ? entry.typedHu : entry.typedEn));
            road.end(*field, hungarian);
            fw::test::processEvents();
            activeAgain = d.isActiveWindow();
            after = d.itemText(entry.field);
            price = d.itemText(IDC_OE_PRICE);
            quantity = d.itemText(IDC_OE_QUANTITY);
            fw::test::pressKey(QKeyCombination(Qt::Key_Return));
            if (d.isVisible())
                d.onCancel();
        });
        ASSERT_GE(script.messageBoxes().size(), 1u) << what << ": the entry was taken";
        EXPECT_EQ(script.messageBoxes()[0].rfind(
                      hungarian ? "A sz\xE1m nem ker\xFClt be" : "The number was not taken", 0),
            0u)
            << what << ": " << script.messageBoxes()[0];
        EXPECT_TRUE(activeAgain) << what << ": the dialog has the activation back after the box";
        // The field shows what it held before the entry...
        EXPECT_EQ(after, before) << what;
        EXPECT_EQ(price, kv32test::UserForm("5976.60", true)) << what;
        EXPECT_EQ(quantity, kv32test::UserForm("10", true)) << what;
        // ...and Enter sends exactly that, digit for digit.
        const auto orders = Orders();
        ASSERT_EQ(orders.size(), 1u) << what;
        const std::string& record = orders[0].bytes;
        EXPECT_EQ(record.substr(74, 9), "000597660") << what;
        EXPECT_EQ(record.substr(92, 16), "0000000000000010") << what;
        EXPECT_TRUE(script.allAnswersUsed()) << what;
    }
};

TEST_F(OrderEntryRefusal, TheFieldKeepsItsNumberAndEnterSendsItByEveryRoadInBothLanguages)
{
    for (const bool hungarian : { false, true })
        for (const Entry& entry : kEntries)
            for (const Road& road : kRoads)
                Play(entry, road, hungarian);
}

} // namespace
