// The calculator of the negotiated deal's fields, in English and in Hungarian: its result reaches
// the dialog as a typed number does, so that a quantity of 0 leaves OK off and is never sent by
// any gesture, and a price result goes out exactly as the field shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/core/clock.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/ui/dialogs/deals/neg_deal_dlg.h"
#include "kvcore/values/number_text.h"
#include "support/clock_support.h"
#include "support/kv32_fixture.h"
#include "support/number_gestures.h"
#include "ui/dialogs/deals/deal_fixture.h"

namespace {

using kv32test::Gesture;

// Each test builds the market in the constructor and frees it in the destructor, so no table rows
// outlive a test; the clock, session and script members are shared by every dialog a test opens.
class DealCalculator : public kv32test::Kv32Fixture {
protected:
    DealCalculator() { dealtest::FillMarket(); }
    ~DealCalculator() override { dealtest::ClearMarket(); }

    // Leaves a complete deal with OK on, 1500 at 12.50 typed in, so any change to OK after a
    // calculator step comes from that step alone.
    static void FillIn(fw::Dialog& d)
    {
        d.userSelect(IDC_ND_BOARD, 0);
        d.userSelect(IDC_ND_SECURITY, 0);
        d.userSelect(IDC_ND_COUNTER_FIRM, 1);
        d.userSelect(IDC_ND_COUNTERPARTY, 0);
        kv32test::Perform(d.item(IDC_ND_PRICE), Gesture::Typed, "12.5");
        kv32test::Perform(d.item(IDC_ND_QUANTITY), Gesture::Typed, "1500");
        d.userType(IDC_ND_REFERENCE, "REF-7");
        d.userType(IDC_ND_CONFIRM_PERIOD, "30");
        d.userType(IDC_ND_REMINDER, "5");
    }

    fw::ManualClock clock { 0, kvtest::LocalMoment(2026, 12, 10, 10, 15, 0) };
    fw::ClockScope clockScope { clock };
    dealtest::DealSession deal;
    fw::test::Script script;
};

TEST_F(DealCalculator, AQuantityOfZeroIsNeverSentWhateverPutItThere)
{
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        // Each way of asking for the deal once the quantity is 0: OK clicked, Enter in the field.
        for (const bool enter : { false, true }) {
            router.ClearRecord();
            CNegDealDlg dlg(kDealSell);
            // Starts true so that the EXPECT_FALSE below fails if the body never reaches the
            // calculator step.
            bool okAfter = true;
            std::string quantity;
            fw::test::runModal(dlg, [&](fw::Dialog& d) {
                FillIn(d);
                EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
                // As the checks below expect, "*0" turns the 1500 into 0, just as "*2" turns 12.50
                // into 25.00 in the next test.
                kv32test::UseCalculator(d.item(IDC_ND_QUANTITY), "*0");
                quantity = d.itemText(IDC_ND_QUANTITY);
                okAfter = d.isItemEnabled(fw::kIdOk);
                if (enter) {
                    d.item(IDC_ND_QUANTITY)->setFocus();
                    QTest::keyClick(d.item(IDC_ND_QUANTITY), Qt::Key_Return);
                } else {
                    d.onOK();
                }
                // A refused OK or Enter leaves the dialog open, and cancelling ends runModal so
                // the loop can go on.
                if (d.isVisible())
                    d.onCancel();
            });
            EXPECT_EQ(quantity, "0") << hungarian << enter;
            EXPECT_FALSE(okAfter) << hungarian << enter << ": OK is off for a quantity of 0";
            EXPECT_TRUE(dealtest::SentDeals(router).empty()) << hungarian << enter;
        }
    }
}

TEST_F(DealCalculator, APriceResultGoesOutAsTheFieldShowsIt)
{
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        router.ClearRecord();
        // The accepted reply is queued before the dialog opens, so the one deal the OK click sends
        // gets it.
        router.Reply({ { 193, std::string("Deal 7 sent to the counterparty.") + '\0' } });
        script.answerMessageBox(fw::IDOK);
        CNegDealDlg dlg(kDealSell);
        std::string price;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            FillIn(d);
            kv32test::UseCalculator(d.item(IDC_ND_PRICE), "*2");
            price = d.itemText(IDC_ND_PRICE);
            d.userClick(fw::kIdOk);
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(price, kv32test::UserForm("25.00", true)) << hungarian;
        const std::vector<std::string> deals = dealtest::SentDeals(router);
        ASSERT_EQ(deals.size(), 1u) << hungarian;
        // 25.00 with two implied decimals fills the nine-character price field at offset 54 as
        // 000002500.
        EXPECT_EQ(deals[0].substr(54, 9), "000002500") << hungarian;
    }
}

} // namespace
