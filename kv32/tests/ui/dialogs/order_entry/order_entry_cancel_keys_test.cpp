// The order entry left by the keys a person has on its buttons: Tab to Cancel and Enter (or Space)
// sends nothing, whatever the fields hold; a number left waiting by a press on Cancel released off
// it is judged before any key acts on the dialog, and a refused or two-way number is refused with
// its box and sends nothing, in English and in Hungarian with the program's own number settings.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <string>

#include "fw/test/box_keys.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "logic/order_entry/order_entry_fixture.h"
#include "support/keys_on_cancel.h"
#include "support/number_gestures.h"

namespace {

class OrderEntryCancelKeys : public kv32test::OrderEntryFixture {
protected:
    OrderEntryCancelKeys() { AddSecurity("SEC2", kv32test::PlainMethods()); }

    // The buy of SEC2 with its price and quantity set, as from a quote, and an account chosen.
    static void Fill(COrderEntryDlg& dlg)
    {
        dlg.SetPreset("Main board", "SEC2", kv32test::UserForm("5976.6", false), "10", false);
        dlg.Form().convert = nullptr;
    }
};

TEST_F(OrderEntryCancelKeys, TabToCancelAndEnterOrSpaceSendsNothing)
{
    for (const bool hungarian : { false, true })
        for (const fw::test::Road road : { fw::test::Road::TabEnter, fw::test::Road::TabSpace }) {
            const kv32test::Language language(hungarian);
            const std::string what = std::string(hungarian ? "hu " : "en ") + fw::test::roadName(road);
            router.ClearRecord();
            router.Reply({ { 193, std::string("Order entered") + '\0' } });
            fw::test::Script script;
            COrderEntryDlg dlg(1, 0);
            Fill(dlg);
            bool reached = false;
            const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                ASSERT_TRUE(fw::test::showActive(d)) << what;
                d.userSelect(IDC_OE_ACCOUNT, 0);
                d.gotoItem(IDC_OE_QUANTITY);
                fw::test::typeKeys("250");
                reached = fw::test::pressButton(d, *qobject_cast<QAbstractButton*>(d.item(fw::kIdCancel)), road);
                if (d.isVisible())
                    d.onCancel();
            });
            EXPECT_TRUE(reached) << what;
            EXPECT_EQ(result, fw::IDCANCEL) << what;
            EXPECT_TRUE(Orders().empty()) << what;
            EXPECT_TRUE(script.messageBoxes().empty()) << what;
        }
}

TEST_F(OrderEntryCancelKeys, AnEntryLeftWaitingOffCancelIsJudgedBeforeAnyKeyActs)
{
    struct Entry {
        uint32_t field;
        const char* en;
        const char* hu;
    };
    // A price that reads two ways, and a decimal in the quantity, which takes whole numbers only.
    const Entry entries[] = { { IDC_OE_PRICE, "12,345", "12.345" }, { IDC_OE_QUANTITY, "1.5", "1,5" } };
    for (const bool hungarian : { false, true })
        for (const Entry& entry : entries)
            // "&Hidden quantity:", "Re&jtett mennyiség:"; F3 sends.
            for (const kv32test::KeyOnCancel& key : kv32test::KeysOnCancel(hungarian ? 'j' : 'h', Qt::Key_F3)) {
                const kv32test::Language language(hungarian);
                const std::string what = std::string(hungarian ? "hu " : "en ")
                    + (entry.field == IDC_OE_PRICE ? "price, " : "quantity, ") + key.name;
                router.ClearRecord();
                router.Reply({ { 193, std::string("Order entered") + '\0' } });
                fw::test::Script script;
                script.answerMessageBox(fw::IDOK); // the refusal
                COrderEntryDlg dlg(1, 0);
                Fill(dlg);
                bool openAfter = false;
                bool fieldFocused = false;
                const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                    ASSERT_TRUE(fw::test::showActive(d)) << what;
                    d.userSelect(IDC_OE_ACCOUNT, 0);
                    d.gotoItem(entry.field);
                    fw::test::typeKeys(hungarian ? entry.hu : entry.en);
                    kv32test::PressOffCancel(d);
                    key.press(d);
                    fw::test::processEvents();
                    openAfter = d.isVisible();
                    fieldFocused = d.focusId() == entry.field;
                    if (d.isVisible())
                        d.onCancel();
                });
                EXPECT_TRUE(Orders().empty()) << what;
                EXPECT_EQ(result, fw::IDCANCEL) << what;
                if (key.cancels) {
                    EXPECT_FALSE(openAfter) << what;
                    EXPECT_TRUE(script.messageBoxes().empty()) << what;
                } else {
                    EXPECT_TRUE(openAfter) << what;
                    EXPECT_EQ(script.messageBoxes().size(), 1u) << what;
                    EXPECT_TRUE(fieldFocused) << what << ": the refused field has the focus back";
                }
            }
}

} // namespace
