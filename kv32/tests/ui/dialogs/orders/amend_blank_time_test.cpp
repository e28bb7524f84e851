// An order valid until a date without an expiry time (the host reports none as "000000"), amended in its
// quantity: whichever way the user ends the dialog (a click on OK, Enter in the blank expiry time, Tab
// through the expiry date and time and then OK, Shift+Tab out of the time and then OK), the record sent is
// the same, with no expiry time and no until-time flag: the host is never told the order expires now. English
// and Hungarian; the keys follow one another without a turn of the event loop.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/ui/datetimefield.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/ui/dialogs/orders/amend_dlg.h"
#include "support/number_gestures.h"
#include "ui/dialogs/orders/order_dialogs_support.h"

namespace kv32test {
namespace {

constexpr size_t kFlagsAt = 24;
constexpr size_t kUntilTimeFlag = 23;
constexpr size_t kUntilDateFlag = 26;
constexpr size_t kQuantityAt = 86;
constexpr size_t kExpiryDateAt = 158;
constexpr size_t kExpiryTimeAt = 166;

enum class Road { ClickOk, EnterInTime, TabThroughThenOk, ShiftTabOutThenOk };

struct RoadCase {
    const char* name;
    Road road;
};

using AmendBlankTime = OrderDialogTest;

TEST_F(AmendBlankTime, EveryRoadSendsNoExpiryTimeAndNoUntilTimeFlag)
{
    // Without an expiry time as the host reports it ("000000") and as blanks.
    for (const auto& [number, time] : { std::pair { 4711, "000000" }, std::pair { 4712, "      " } }) {
        OrderSpec spec = DayOrder(number);
        spec.flags = std::string(32, '0');
        spec.flags[1] = spec.flags[17] = spec.flags[kUntilDateFlag] = '1';
        spec.expiryDate = "20301231";
        spec.expiryTime = time;
        AddOrder(spec);
    }
    const RoadCase roads[] = {
        { "a click on OK", Road::ClickOk },
        { "Enter in the blank expiry time", Road::EnterInTime },
        { "Tab through the expiry date and time, then OK", Road::TabThroughThenOk },
        { "Shift+Tab out of the expiry time, then OK", Road::ShiftTabOutThenOk },
    };
    for (const uint32_t number : { 4711u, 4712u })
        for (const bool hungarian : { false, true }) {
            Language language(hungarian);
            std::string first;
            for (const RoadCase& c : roads) {
                const std::string where
                    = "order " + std::to_string(number) + (hungarian ? " hu " : " en ") + c.name;
                router.ClearRecord();
                router.Reply({ { 193, Accepted("Order amended.") } });
                CAmendDlg dlg(OrderRow(number));
                const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                    ASSERT_TRUE(fw::test::showActive(d)) << where;
                    EXPECT_EQ(d.isButtonChecked(IDC_AMD_UNTIL_DATE), 1) << where;
                    auto* time = d.itemAs<fw::DateTimeField>(IDC_AMD_EXPIRY_TIME);
                    ASSERT_NE(time, nullptr) << where;
                    ASSERT_TRUE(d.isItemEnabled(IDC_AMD_EXPIRY_TIME)) << where;
                    EXPECT_TRUE(time->isBlank()) << where;
                    TypeNumber(d, IDC_AMD_QUANTITY, "250");
                    switch (c.road) {
                    case Road::ClickOk:
                        break;
                    case Road::EnterInTime:
                        d.gotoItem(IDC_AMD_EXPIRY_TIME);
                        fw::test::pressKey(QKeyCombination(Qt::Key_Return));
                        break;
                    case Road::TabThroughThenOk:
                        d.gotoItem(IDC_AMD_EXPIRY_DATE);
                        fw::test::pressKey(QKeyCombination(Qt::Key_Tab));
                        EXPECT_EQ(d.focusId(), uint32_t(IDC_AMD_EXPIRY_TIME)) << where;
                        fw::test::pressKey(QKeyCombination(Qt::Key_Tab));
                        EXPECT_NE(d.focusId(), uint32_t(IDC_AMD_EXPIRY_TIME))
                            << where << ": one Tab leaves the time";
                        break;
                    case Road::ShiftTabOutThenOk:
                        d.gotoItem(IDC_AMD_EXPIRY_TIME);
                        fw::test::pressKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
                        EXPECT_EQ(d.focusId(), uint32_t(IDC_AMD_EXPIRY_DATE)) << where;
                        break;
                    }
                    if (d.isVisible()) {
                        EXPECT_TRUE(time->isBlank()) << where;
                        QTest::mouseClick(d.item(fw::kIdOk), Qt::LeftButton);
                    }
                    EXPECT_TRUE(time->isBlank()) << where;
                    if (d.isVisible())
                        d.onCancel();
                });
                EXPECT_EQ(result, fw::IDOK) << where;
                const std::vector<std::string> sent = Sent(137);
                ASSERT_EQ(sent.size(), 1u) << where;
                ASSERT_EQ(sent[0].size(), 205u) << where;
                EXPECT_EQ(sent[0].substr(12, 12), "00000000" + std::to_string(number)) << where;
                EXPECT_EQ(sent[0].substr(kQuantityAt, 16), "0000000000000250") << where;
                EXPECT_EQ(sent[0][kFlagsAt + kUntilTimeFlag], '0') << where << ": the until-time flag";
                EXPECT_EQ(sent[0][kFlagsAt + kUntilDateFlag], '1') << where << ": the until-date flag";
                EXPECT_EQ(sent[0].substr(kExpiryDateAt, 8), std::string(8, ' '))
                    << where << ": the date did not change";
                EXPECT_EQ(sent[0].substr(kExpiryTimeAt, 6), std::string(6, ' '))
                    << where << ": no expiry time";
                if (first.empty())
                    first = sent[0];
                EXPECT_EQ(sent[0], first) << where << ": the same record as a click on OK";
            }
        }
}

} // namespace
} // namespace kv32test
