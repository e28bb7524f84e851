// The order amendment left by the keys a person has on its buttons: Tab to Cancel and Enter (or
// Space) sends nothing; a number left waiting by a press on Cancel released off it is judged
// before any key acts on the dialog, and a refused or two-way number is refused with its box and
// no amendment goes out, in English and in Hungarian with the program's own number settings.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <string>

#include "fw/test/box_keys.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/ui/dialogs/orders/amend_dlg.h"
#include "support/keys_on_cancel.h"
#include "support/number_gestures.h"
#include "ui/dialogs/orders/order_dialogs_support.h"

namespace kv32test {
namespace {

using AmendCancelKeys = OrderDialogTest;

TEST_F(AmendCancelKeys, TabToCancelAndEnterOrSpaceSendsNothing)
{
    AddOrder(DayOrder(4711));
    for (const bool hungarian : { false, true })
        for (const fw::test::Road road : { fw::test::Road::TabEnter, fw::test::Road::TabSpace }) {
            Language language(hungarian);
            const std::string what = std::string(hungarian ? "hu " : "en ") + fw::test::roadName(road);
            router.ClearRecord();
            router.Reply({ { 193, Accepted("Order 4711 amended.") } });
            fw::test::Script script;
            CAmendDlg dlg(OrderRow(4711));
            bool reached = false;
            const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                ASSERT_TRUE(fw::test::showActive(d)) << what;
                d.gotoItem(IDC_AMD_QUANTITY);
                fw::test::typeKeys("250");
                reached = fw::test::pressButton(d, *qobject_cast<QAbstractButton*>(d.item(fw::kIdCancel)), road);
                if (d.isVisible())
                    d.onCancel();
            });
            EXPECT_TRUE(reached) << what;
            EXPECT_EQ(result, fw::IDCANCEL) << what;
            EXPECT_TRUE(Sent(137).empty()) << what;
            EXPECT_TRUE(script.messageBoxes().empty()) << what;
        }
}

TEST_F(AmendCancelKeys, AnEntryLeftWaitingOffCancelIsJudgedBeforeAnyKeyActs)
{
    struct Entry {
        uint32_t field;
        const char* en;
        const char* hu;
    };
    // A price that reads two ways, and a decimal in the quantity, which takes whole numbers only.
    const Entry entries[] = { { IDC_AMD_PRICE, "12,345", "12.345" }, { IDC_AMD_QUANTITY, "2.5", "2,5" } };
    AddOrder(DayOrder(4711));
    for (const bool hungarian : { false, true })
        for (const Entry& entry : entries)
            // "&Hidden Qty:", "Re&jtett menny.:"; F3 is a function key of the dialog.
            for (const KeyOnCancel& key : KeysOnCancel(hungarian ? 'j' : 'h', Qt::Key_F3)) {
                Language language(hungarian);
                const std::string what = std::string(hungarian ? "hu " : "en ")
                    + (entry.field == IDC_AMD_PRICE ? "price, " : "quantity, ") + key.name;
                router.ClearRecord();
                router.Reply({ { 193, Accepted("Order 4711 amended.") } });
                fw::test::Script script;
                script.answerMessageBox(fw::IDOK); // the refusal
                CAmendDlg dlg(OrderRow(4711));
                bool openAfter = false;
                bool fieldFocused = false;
                const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                    ASSERT_TRUE(fw::test::showActive(d)) << what;
                    d.gotoItem(entry.field);
                    fw::test::typeKeys(hungarian ? entry.hu : entry.en);
                    PressOffCancel(d);
                    key.press(d);
                    fw::test::processEvents();
                    openAfter = d.isVisible();
                    fieldFocused = d.focusId() == entry.field;
                    if (d.isVisible())
                        d.onCancel();
                });
                EXPECT_TRUE(Sent(137).empty()) << what;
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
} // namespace kv32test
