// The order entry left by the keys a person has on its buttons: Tab to Cancel and Enter (or Space)
// sends nothing, whatever the fields hold; a number left waiting by a press on Cancel released off
// it is judged before any key acts on the dialog, and a refused or two-way number is refused with
// its box and sends nothing, in English and in Hungarian with the program's own number settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "logic/order_entry/order_entry_fixture.h"
#include "support/keys_on_cancel.h"

namespace {

class OrderEntryCancelKeys : public kv32test::OrderEntryFixture {
protected:
    OrderEntryCancelKeys() { AddSecurity("SEC2", kv32test::PlainMethods()); }

    // The buy of SEC2 with its price and quantity set, as from a quote, and an account chosen.
    kv32test::DialogSending Buy()
    {
        return { [] {
                    auto dlg = std::make_unique<COrderEntryDlg>(1, 0);
                    dlg->SetPreset("Main board", "SEC2", kv32test::UserForm("5976.6", false), "10", false);
                    dlg->Form().convert = nullptr;
                    return dlg;
                },
            [](fw::Dialog& d) { d.userSelect(IDC_OE_ACCOUNT, 0); },
            [this] {
                router.ClearRecord();
                router.Reply({ { 193, std::string("Order entered") + '\0' } });
            },
            [this] { return Orders().empty(); } };
    }
};

TEST_F(OrderEntryCancelKeys, TabToCancelAndEnterOrSpaceSendsNothing)
{
    kv32test::CheckTabToCancelSendsNothing(Buy(), IDC_OE_QUANTITY);
}

TEST_F(OrderEntryCancelKeys, AnEntryLeftWaitingOffCancelIsJudgedBeforeAnyKeyActs)
{
    // A price that reads two ways, and a decimal in the quantity, which takes whole numbers only.
    // "&Hidden quantity:", "Re&jtett mennyiség:"; F3 sends.
    kv32test::CheckEntriesLeftWaitingOffCancel(Buy(),
        { { IDC_OE_PRICE, "price", "12,345", "12.345" }, { IDC_OE_QUANTITY, "quantity", "1.5", "1,5" } }, 'h', 'j',
        Qt::Key_F3);
}

} // namespace
