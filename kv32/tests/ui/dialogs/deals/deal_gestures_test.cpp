// Every gesture that puts a number into the negotiated deal's price and quantity, in English and
// in Hungarian with the program's own number settings: the deal record carries exactly the
// numbers the fields show, those are the numbers the user gave, and a price below zero is a
// yield's alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/core/clock.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/ui/dialogs/deals/neg_deal_dlg.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/values/number_text.h"
#include "support/clock_support.h"
#include "support/kv32_fixture.h"
#include "support/locale_support.h"
#include "support/number_gestures.h"
#include "ui/dialogs/deals/deal_fixture.h"

namespace {

using kv32test::Gesture;
using kv32test::Language;
using dealtest::SentDeals;

// One row of the tables below: the gesture, the text it is given, and the texts the price and
// quantity fields must then show.
struct GestureCase {
    Gesture gesture;
    const char* in;
    const char* price;
    const char* quantity;
};

class DealGestures : public kv32test::Kv32Fixture {
protected:
    DealGestures() { dealtest::FillMarket(); }
    ~DealGestures() override { dealtest::ClearMarket(); }

    // Read again on each call, so it reflects the router record since the last ClearRecord.
    std::vector<std::string> Deals() const { return SentDeals(router); }

    // ALFA on the main board with Broker Two's first trader, 1500 at 12.50 typed in.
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

    void Play(uint32_t id, const GestureCase& c, bool hungarian)
    {
        // A label for each failure message, such as "en Typed price 2774.5", so a failing row
        // among many can be found.
        const std::string what = std::string(hungarian ? "hu " : "en ") + kv32test::GestureName(c.gesture)
            + (id == IDC_ND_PRICE ? " price " : " quantity ") + c.in;
        // The record is cleared and a fresh accepted reply queued on each play, so the single deal
        // counted below belongs to this play.
        router.ClearRecord();
        router.Reply({ { 193, std::string("Deal 7 sent to the counterparty.") + '\0' } });
        script.answerMessageBox(fw::IDOK);
        CNegDealDlg dlg(kDealSell);
        std::string price, quantity;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            FillIn(d);
            // The gesture acts on the field named by id, over the 1500 at 12.50 that FillIn left
            // there.
            kv32test::Perform(d.item(id), c.gesture, c.in, hungarian ? 'e' : 't');
            price = d.itemText(IDC_ND_PRICE);
            quantity = d.itemText(IDC_ND_QUANTITY);
            d.userClick(fw::kIdOk);
            if (d.isVisible())
                d.onCancel();
        });
        // Compared through UserForm so that one plain expectation serves both languages.
        EXPECT_EQ(price, kv32test::UserForm(c.price, true)) << what;
        EXPECT_EQ(quantity, kv32test::UserForm(c.quantity, true)) << what;
        ASSERT_EQ(Deals().size(), 1u) << what;
        // The price at offset 54 takes nine digits with two implied decimals, the quantity at 72
        // sixteen with none; value_or("?") makes an unconvertible text a mismatch rather than an
        // exception.
        EXPECT_EQ(Deals()[0].substr(54, 9), Cur2Str(price, 9, 2).value_or("?")) << what;
        EXPECT_EQ(Deals()[0].substr(72, 16), Cur2Str(quantity, 16, 0).value_or("?")) << what;
    }

    fw::ManualClock clock { 0, kvtest::LocalMoment(2026, 12, 10, 10, 15, 0) };
    fw::ClockScope clockScope { clock };
    dealtest::DealSession deal;
    fw::test::Script script;
};

TEST_F(DealGestures, EveryGestureSendsTheNumberTheFieldsShowInBothLanguages)
{
    // Steps move by 0.10: 12.5 goes to 12.60 or 12.40, and 1259.95 crosses to 1260.05; the
    // Multiplier row turns 2.5 into 2500.00.
    const GestureCase price[] = {
        { Gesture::Typed, "2774.5", "2774.50", "1500" },
        { Gesture::PastedOverSelection, "2774.5", "2774.50", "1500" },
        { Gesture::PastedIntoBlank, "2774.5", "2774.50", "1500" },
        { Gesture::PastedGrouped, "1234567.5", "1234567.50", "1500" },
        { Gesture::StepUp, "12.5", "12.60", "1500" },
        { Gesture::StepDown, "12.5", "12.40", "1500" },
        { Gesture::StepUp, "1259.95", "1260.05", "1500" },
        { Gesture::Multiplier, "2.5", "2500.00", "1500" },
        { Gesture::CutThenTyped, "2774.5", "2774.50", "1500" },
        { Gesture::MouseSelectedThenTyped, "2774.5", "2774.50", "1500" },
    };
    // The step rows here still move the price from 12.50 while the quantity stays 2500; Multiplier
    // turns 2 into 2000.
    const GestureCase quantity[] = {
        { Gesture::Typed, "2500", "12.50", "2500" },
        { Gesture::PastedOverSelection, "2500", "12.50", "2500" },
        { Gesture::PastedIntoBlank, "2500", "12.50", "2500" },
        { Gesture::PastedGrouped, "1234567", "12.50", "1234567" },
        { Gesture::StepUp, "2500", "12.60", "2500" },
        { Gesture::StepDown, "2500", "12.40", "2500" },
        { Gesture::Multiplier, "2", "12.50", "2000" },
        { Gesture::CutThenTyped, "2500", "12.50", "2500" },
        { Gesture::MouseSelectedThenTyped, "2500", "12.50", "2500" },
    };
    // Every row runs first in English, then in Hungarian, each in a dialog of its own.
    for (const bool hungarian : { false, true }) {
        Language language(hungarian);
        for (const GestureCase& c : price)
            Play(IDC_ND_PRICE, c, hungarian);
        for (const GestureCase& c : quantity)
            Play(IDC_ND_QUANTITY, c, hungarian);
    }
}

// A quantity of 0 is never sent, whichever gesture put it there (the step keys move the price, so
// they leave the 0 typed before them): OK is off, and neither a click on it nor Enter sends a deal.
TEST_F(DealGestures, NoGestureSendsAQuantityOfZeroInBothLanguages)
{
    struct ZeroCase {
        Gesture gesture;
        const char* in;
    };
    std::vector<ZeroCase> cases;
    // Every gesture gets "0", then leading zeros and a signed zero are added by typing and
    // pasting.
    for (const Gesture g : kv32test::kAllGestures)
        cases.push_back({ g, "0" });
    cases.push_back({ Gesture::Typed, "000" });
    cases.push_back({ Gesture::PastedOverSelection, "000" });
    cases.push_back({ Gesture::PastedOverSelection, "-0" });
    for (const bool hungarian : { false, true }) {
        Language language(hungarian);
        // 2 languages × (all gestures + 3) cases × 2 ways of asking, each in a new dialog.
        for (const ZeroCase& c : cases) {
            for (const bool enter : { false, true }) {
                const std::string what = std::string(hungarian ? "hu " : "en ")
                    + kv32test::GestureName(c.gesture) + " " + c.in + (enter ? " then Enter" : " then OK");
                router.ClearRecord();
                router.Reply({ { 193, std::string("Deal 7 sent to the counterparty.") + '\0' } });
                fw::test::Script boxes;
                boxes.answerMessageBox(fw::IDOK);
                CNegDealDlg dlg(kDealSell);
                std::string quantity;
                // Starts true so a body that never reaches the check fails the EXPECT_FALSE below.
                bool okAfter = true;
                fw::test::runModal(dlg, [&](fw::Dialog& d) {
                    FillIn(d);
                    EXPECT_TRUE(d.isItemEnabled(fw::kIdOk)) << what;
                    QWidget* field = d.item(IDC_ND_QUANTITY);
                    kv32test::Perform(field, c.gesture, c.in, hungarian ? 'e' : 't');
                    quantity = d.itemText(IDC_ND_QUANTITY);
                    okAfter = d.isItemEnabled(fw::kIdOk);
                    if (enter) {
                        field->setFocus();
                        QTest::keyClick(field, Qt::Key_Return);
                    } else {
                        d.userClick(fw::kIdOk);
                    }
                    // If the deal was refused, the dialog is still open and must be cancelled to
                    // end runModal.
                    if (d.isVisible())
                        d.onCancel();
                });
                EXPECT_EQ(quantity, "0") << what;
                EXPECT_FALSE(okAfter) << what << ": OK is off for a quantity of 0";
                EXPECT_TRUE(Deals().empty()) << what;
            }
        }
    }
}

// Without Yield the price takes no sign: the key is refused where it is typed, with its reason,
// a pasted one likewise, and nothing negative goes out.
TEST_F(DealGestures, APriceTakesNoSignWithoutYieldInBothLanguages)
{
    for (const bool hungarian : { false, true }) {
        Language language(hungarian);
        router.ClearRecord();
        router.Reply({ { 193, std::string("Deal 7 sent to the counterparty.") + '\0' } });
        script.answerMessageBox(fw::IDOK);
        CNegDealDlg dlg(kDealSell);
        std::string typed, pasted;
        QString note;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            FillIn(d);
            // The refusal note is read from the number edit itself, so the field has to be that
            // widget type.
            auto* price = qobject_cast<KvNumEditWidget*>(d.item(IDC_ND_PRICE));
            ASSERT_NE(price, nullptr);
            // The minus is refused as it is typed, leaving 5, which the field shows as 5.00.
            kv32test::Perform(price, Gesture::Typed, "-5");
            note = price->refusalNote();
            typed = d.itemText(IDC_ND_PRICE);
            // A signed paste over the selection is refused as a whole, so the field keeps 5.00.
            kv32test::Perform(price, Gesture::PastedOverSelection, "-7.25");
            pasted = d.itemText(IDC_ND_PRICE);
            d.userClick(fw::kIdOk);
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(note.toStdString(), hungarian ? "Ebbe a mezőbe nem írható előjel" : "No sign in this field");
        EXPECT_EQ(typed, kv32test::UserForm("5.00", false));
        EXPECT_EQ(pasted, typed) << "the refused paste leaves the field as it was";
        ASSERT_EQ(Deals().size(), 1u);
        // 5.00 goes out unsigned as 000000500, nine digits with two implied decimals.
        EXPECT_EQ(Deals()[0].substr(54, 9), "000000500");
    }
}

} // namespace
