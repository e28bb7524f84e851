// Real key presses into the order entry dialog's number fields, and the record that went out:
// either the keys were refused, or exactly the number the field shows was sent, or nothing was.
#include <gtest/gtest.h>

#include <QTest>
#include <optional>
#include <string>

#include "fw/test/fwtest.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/values/number_text.h"
#include "logic/order_entry/order_entry_fixture.h"

namespace {

// Where each number sits in the 211 characters of the order record.
struct RecordField {
    size_t offset;
    size_t width;
    int decimals;
};
RecordField FieldOf(uint32_t id)
{
    switch (id) {
    case IDC_OE_PRICE:
        return { 74, 9, 2 };
    case IDC_OE_QUANTITY:
        return { 92, 16, 0 };
    case IDC_OE_HIDDEN:
        return { 108, 16, 0 };
    case IDC_OE_TRIGGER:
        return { 178, 9, 2 };
    default:
        return { 195, 16, 0 }; // minimum fill
    }
}

struct KeyCase {
    uint32_t id;
    const char* keys;
    const char* shown; // what the field shows after the keys
    bool sent; // false: OK refused, nothing went out
};

class OrderEntryKeys : public kv32test::OrderEntryFixture {
protected:
    OrderEntryKeys()
    {
        AddSecurity("SEC2",
            kv32test::Methods(
                { kFlagLimit, kFlagFillAny, kFlagFillMinimum, kFlagHidden, kFlagStop, kFlagDay }));
    }

    static void TypeInto(fw::Dialog& d, uint32_t id, const char* keys)
    {
        QWidget* w = d.item(id);
        ASSERT_NE(qobject_cast<KvNumEditWidget*>(w), nullptr) << id << " is a numeric edit";
        d.gotoItem(id);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, QString::fromLatin1(keys));
    }

    // Chooses SEC2 and ACC1, a limit buy of 100 at 12.50, then the case's field as the user types it.
    void Play(const KeyCase& c)
    {
        if (c.sent)
            router.Reply({ { 193, std::string("Order entered") + '\0' } });
        COrderEntryDlg dlg(1, 0);
        dlg.Form().convert = nullptr;
        std::string shown;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            d.userSelect(IDC_OE_BOARD, d.findStringExact(IDC_OE_BOARD, -1, "Main board"));
            d.userSelect(IDC_OE_SECURITY, d.findStringExact(IDC_OE_SECURITY, -1, "SEC2"));
            d.userSelect(IDC_OE_ACCOUNT, 0);
            if (c.id == IDC_OE_MIN_FILL)
                d.userClick(IDC_OE_FILL_MIN);
            if (c.id == IDC_OE_TRIGGER)
                d.userClick(IDC_OE_STOP);
            TypeInto(d, IDC_OE_PRICE, "12.5");
            TypeInto(d, IDC_OE_QUANTITY, "100");
            TypeInto(d, c.id, c.keys);
            shown = d.itemText(c.id);
            d.userClick(fw::kIdOk);
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(shown, c.shown) << c.id << " keys " << c.keys;
        const auto orders = Orders();
        if (!c.sent) {
            EXPECT_TRUE(orders.empty()) << c.id << " keys " << c.keys;
            return;
        }
        ASSERT_EQ(orders.size(), 1u) << c.id << " keys " << c.keys;
        const RecordField f = FieldOf(c.id);
        const std::string& record = orders[0].bytes;
        ASSERT_EQ(record.size(), 211u);
        // The shown number, in the field's wire form, and nothing else.
        EXPECT_EQ(record.substr(f.offset, f.width),
            Cur2Str(shown, static_cast<int>(f.width), f.decimals).value_or("?"))
            << c.id << " keys " << c.keys;
    }
};

TEST_F(OrderEntryKeys, EveryNumberFieldSendsExactlyWhatItShows)
{
    const KeyCase cases[] = {
        // Price: a decimal edit of 9 digits with the security's 2 decimals, minimum 0 for a price.
        // Keys that cannot make a number are refused; the field shows what is left.
        { IDC_OE_PRICE, "12a5", "125.00", true },
        { IDC_OE_PRICE, "1e3", "13.00", true },
        { IDC_OE_PRICE, "1-2", "12.00", true },
        { IDC_OE_PRICE, "12.5.1", "12.10", true }, // the second point goes back to the decimals
        { IDC_OE_PRICE, "12.555", "12.55", true },
        { IDC_OE_PRICE, "-1.5", "1.50", true },
        { IDC_OE_PRICE, "abc", "12.50", true }, // nothing taken: the number stays
        { IDC_OE_PRICE, "9999999.99", "9,999,999.99", true },
        { IDC_OE_PRICE, "99999999.99", "9,999,999.99", true }, // one digit too many
        { IDC_OE_PRICE, "0.01", "0.01", true },
        { IDC_OE_PRICE, ".01", "0.01", true },
        // Quantities: 12 digits, no decimals, minimum 0.
        { IDC_OE_QUANTITY, "1.6", "1.6", false }, // a decimal where there are none: shown, refused
        { IDC_OE_QUANTITY, "1e3", "13", true },
        { IDC_OE_QUANTITY, "-5", "5", true },
        { IDC_OE_QUANTITY, "999999999999", "999,999,999,999", true },
        { IDC_OE_QUANTITY, "9999999999999", "999,999,999,999", true },
        { IDC_OE_QUANTITY, "1", "1", true },
        { IDC_OE_HIDDEN, "1.5", "1.5", false },
        { IDC_OE_HIDDEN, "999999999999", "999,999,999,999", true }, // the host judges it against the quantity
        { IDC_OE_HIDDEN, "9999999999999", "999,999,999,999", true },
        { IDC_OE_MIN_FILL, "5x0", "50", true },
        { IDC_OE_MIN_FILL, "1", "1", true },
        { IDC_OE_MIN_FILL, "101", "101", false }, // more than the quantity
        { IDC_OE_TRIGGER, "0.01", "0.01", true },
        { IDC_OE_TRIGGER, "11.2a5", "11.25", true },
        { IDC_OE_TRIGGER, "-3", "3.00", true },
        { IDC_OE_TRIGGER, "9999999.99", "9,999,999.99", true },
        { IDC_OE_TRIGGER, "99999999.99", "9,999,999.99", true },
    };
    for (const KeyCase& c : cases) {
        router.ClearRecord();
        Play(c);
    }
}

} // namespace
