// The order amendment left by the keys a person has on its buttons: Tab to Cancel and Enter (or
// Space) sends nothing; a number left waiting by a press on Cancel released off it is judged
// before any key acts on the dialog, and a refused or two-way number is refused with its box and
// no amendment goes out, in English and in Hungarian with the program's own number settings.
#include <gtest/gtest.h>

#include <memory>

#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/ui/dialogs/orders/amend_dlg.h"
#include "support/keys_on_cancel.h"
#include "ui/dialogs/orders/order_dialogs_support.h"

namespace kv32test {
namespace {

class AmendCancelKeys : public OrderDialogTest {
protected:
    AmendCancelKeys() { AddOrder(DayOrder(4711)); }

    DialogSending Amendment()
    {
        return { [this] { return std::make_unique<CAmendDlg>(OrderRow(4711)); }, [](fw::Dialog&) { },
            [this] {
                router.ClearRecord();
                router.Reply({ { 193, Accepted("Order 4711 amended.") } });
            },
            [this] { return Sent(137).empty(); } };
    }
};

TEST_F(AmendCancelKeys, TabToCancelAndEnterOrSpaceSendsNothing)
{
    CheckTabToCancelSendsNothing(Amendment(), IDC_AMD_QUANTITY);
}

TEST_F(AmendCancelKeys, AnEntryLeftWaitingOffCancelIsJudgedBeforeAnyKeyActs)
{
    // A price that reads two ways, and a decimal in the quantity, which takes whole numbers only.
    // "&Hidden Qty:", "Re&jtett menny.:"; F3 is a function key of the dialog.
    CheckEntriesLeftWaitingOffCancel(Amendment(),
        { { IDC_AMD_PRICE, "price", "12,345", "12.345" }, { IDC_AMD_QUANTITY, "quantity", "2.5", "2,5" } }, 'h', 'j',
        Qt::Key_F3);
}

} // namespace
} // namespace kv32test
