// Every gesture that puts a number into the order amend's price and quantity, in English and in
// Hungarian with the program's own number settings: the amend record carries exactly the numbers
// the fields show where they changed, and blanks where they did not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/test/fwtest.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/ui/dialogs/orders/amend_dlg.h"
#include "kvcore/values/number_text.h"
#include "support/number_gestures.h"
#include "ui/dialogs/orders/order_dialogs_support.h"

namespace kv32test {
namespace {

// `in` is what the gesture puts into the field; `price` and `quantity` are what both fields must
// then show, written plainly and re-formatted for the language before comparing.
struct GestureCase {
    Gesture gesture;
    const char* in;
    const char* price; // the numbers meant, plainly; the order's own are 12.50 and 100
    const char* quantity;
};

using AmendGestures = OrderDialogTest;

TEST_F(AmendGestures, EveryGestureSendsTheNumberTheFieldsShowInBothLanguages)
{
    // Worked cases: a step up moves 12.5 to 12.60, a step down moves 1259.95 to 1259.85, and the
    // multiplier turns 2.5 into 2500.00.
    const GestureCase price[] = {
        { Gesture::Typed, "2774.5", "2774.50", "100" },
        { Gesture::PastedOverSelection, "2774.5", "2774.50", "100" },
        { Gesture::PastedIntoBlank, "2774.5", "2774.50", "100" },
        { Gesture::PastedGrouped, "1234567.5", "1234567.50", "100" },
        { Gesture::StepUp, "12.5", "12.60", "100" },
        { Gesture::StepDown, "1259.95", "1259.85", "100" },
        { Gesture::Multiplier, "2.5", "2500.00", "100" },
        { Gesture::CutThenTyped, "2774.5", "2774.50", "100" },
        { Gesture::MouseSelectedThenTyped, "2774.5", "2774.50", "100" },
    };
    // Each case lists the price the fields must end with as well; the quantity's step-up case
    // expects 12.60 there, not 12.50.
    const GestureCase quantity[] = {
        { Gesture::Typed, "1500", "12.50", "1500" },
        { Gesture::PastedOverSelection, "1500", "12.50", "1500" },
        { Gesture::PastedIntoBlank, "1500", "12.50", "1500" },
        { Gesture::PastedGrouped, "1234567", "12.50", "1234567" },
        { Gesture::StepUp, "1500", "12.60", "1500" },
        { Gesture::Multiplier, "2", "12.50", "2000" },
        { Gesture::CutThenTyped, "1500", "12.50", "1500" },
        { Gesture::MouseSelectedThenTyped, "1500", "12.50", "1500" },
    };
    AddOrder(DayOrder(4711));
    for (const bool hungarian : { false, true }) {
        Language language(hungarian);
        // The price cases and the quantity cases run one after the other, with the field ID paired
        // to each list.
        for (const auto& [id, cases] : { std::pair { uint32_t(IDC_AMD_PRICE), std::vector(std::begin(price), std::end(price)) },
                 std::pair { uint32_t(IDC_AMD_QUANTITY), std::vector(std::begin(quantity), std::end(quantity)) } }) {
            for (const GestureCase& c : cases) {
                const std::string what = std::string(hungarian ? "hu " : "en ") + GestureName(c.gesture)
                    + (id == IDC_AMD_PRICE ? " price " : " quantity ") + c.in;
                router.ClearRecord();
                router.Reply({ { 193, Accepted("Order 4711 amended.") } });
                CAmendDlg dlg(OrderRow(4711));
                std::string shownPrice, shownQuantity;
                fw::test::runModal(dlg, [&](fw::Dialog& d) {
                    // The gesture goes into the field under test, with a letter that differs by
                    // language.
                    Perform(d.item(id), c.gesture, c.in, hungarian ? 'e' : 't');
                    shownPrice = d.itemText(IDC_AMD_PRICE);
                    shownQuantity = d.itemText(IDC_AMD_QUANTITY);
                    d.userClick(fw::kIdOk);
                    if (d.isVisible())
                        d.onCancel();
                });
                // UserForm turns the plain number into the grouped form of the current language,
                // so one table serves English and Hungarian.
                EXPECT_EQ(shownPrice, UserForm(c.price, true)) << what;
                EXPECT_EQ(shownQuantity, UserForm(c.quantity, true)) << what;
                const std::vector<std::string> sent = Sent(137);
                ASSERT_EQ(sent.size(), 1u) << what;
                ASSERT_EQ(sent[0].size(), 205u) << what;
                // A field counts as changed only when its expected value differs from the order's
                // own 12.50 or 100; an unchanged field goes out as blanks.
                const bool priceChanged = std::string(c.price) != "12.50";
                const bool quantityChanged = std::string(c.quantity) != "100";
                // Cur2Str re-encodes the shown text at the wire width: the price as 9 digits with
                // 2 decimals, the quantity as 16 digits with none; a failed conversion becomes "?"
                // so it fails the comparison.
                EXPECT_EQ(sent[0].substr(68, 9),
                    priceChanged ? Cur2Str(shownPrice, 9, 2).value_or("?") : std::string(9, ' '))
                    << what;
                EXPECT_EQ(sent[0].substr(86, 16),
                    quantityChanged ? Cur2Str(shownQuantity, 16, 0).value_or("?") : std::string(16, ' '))
                    << what;
            }
        }
    }
}

} // namespace
} // namespace kv32test
