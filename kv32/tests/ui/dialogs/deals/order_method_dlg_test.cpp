// The order-method viewers and the work area identifier dialog offscreen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/dialogs/deals/deal_fixture.h"
#include "fw/core/rescheck.h"
#include "fw/test/fwtest.h"
#include "kv32/ui/dialogs/orders/order_method_dlg.h"
#include "kv32/ui/dialogs/shell/wai_dlg.h"
#include "kv32/logic/res/deal_dialogs_ids.h"

namespace {

using namespace dealtest;

// Returns the ids from the given list whose buttons are checked, in the list's order rather than
// the dialog's, so the expected vectors must follow that order; empty when none is checked.
std::vector<uint32_t> Checked(fw::Dialog& d, std::initializer_list<uint32_t> ids)
{
    std::vector<uint32_t> on;
    for (uint32_t id : ids)
        if (d.isButtonChecked(id))
            on.push_back(id);
    return on;
}

// The order viewer's check boxes, in the order Checked reports them.
constexpr std::initializer_list<uint32_t> kOrderBoxes = { 126, 1002, 212, 213, 214, 230, 116, 117, 118, 119, 120, 187,
    208, 401 };

TEST(DealDialogResources, TemplatesAndTextsAreComplete)
{
    const fw::ResourceSet set { "kv32-deal-dialogs-check", Kv32DealDialogStrings(), Kv32DealDialogTemplates() };
    // The report's text names what is missing when the check fails.
    const fw::ResourceReport report = fw::checkResources(std::span(&set, 1));
    EXPECT_TRUE(report.ok()) << report.text();
}

TEST(OrderMethodDialog, ShowsTheOrdersMethodsAndValues)
{
    // Value-initialized, so fields the test does not set, such as the settle date, stay empty.
    COrderRec order {};
    // Limit, good till date, fill or kill (15 and 28), stop with its trigger.
    std::string flags(32, '0');
    // Five flags give four checked boxes below, as 15 and 28 together stand for one method.
    for (int p : { 1, 26, 15, 28, 12 })
        flags[static_cast<size_t>(p)] = '1';
    // The 32 flags and the terminator need szType to hold at least 33 chars.
    std::strcpy(order.szType, flags.c_str());
    order.dtExpiry.SetDateTime(2026, 12, 31, 15, 30, 0);
    // The viewer's time field is compared with dtExpiry.FormatTime(), so this text and the
    // date-time's time must agree.
    std::strcpy(order.szExpiryTime, "153000");
    order.dTriggerPrice = CDouble(11.75, 2);
    COrderMethodDlg dlg(order);
    // runModal hands the lambda the open dialog, and the lambda must end it, here with Cancel.
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(Checked(d, kOrderBoxes), (std::vector<uint32_t> { 1002, 230, 119, 208 }));
        EXPECT_EQ(d.itemText(IDC_OM_EXPIRY_DATE), order.dtExpiry.FormatDate());
        EXPECT_EQ(d.itemText(IDC_OM_EXPIRY_TIME), order.dtExpiry.FormatTime());
        EXPECT_EQ(d.itemText(IDC_OM_TRIGGER), order.dTriggerPrice.Format(1, 1));
        EXPECT_EQ(d.itemText(IDC_OM_SETTLE_DATE), "");
        d.userClick(1002); // the boxes only show
        EXPECT_TRUE(d.isButtonChecked(1002));
        d.userClick(fw::kIdCancel);
    });
}

// The market tables are filled before each test and cleared after, so the edits to security
// records below reach no other test.
class SecurityMethodsDialog : public ::testing::Test {
protected:
    SecurityMethodsDialog() { FillMarket(); }
    ~SecurityMethodsDialog() override { ClearMarket(); }
};

TEST_F(SecurityMethodsDialog, FollowsTheBoardAndSecurityChosen)
{
    // Only position 3 is set, which maps to the fourth listed box, 137, the one box expected on
    // the bond board.
    std::strcpy(SecurityTable().GetRec(kBondAlfa)->szMethods, "00010000000000000000000000000000");
    // An empty permission string leaves every box unchecked.
    SecurityTable().GetRec(kBeta)->szMethods[0] = '\0';
    const std::initializer_list<uint32_t> boxes = { 126, 1002, 400, 137, 132, 215, 401, 402, 125, 208, 187, 118, 117,
        116, 231, 212, 213, 230, 214, 119, 120 };
    CSecOrMetDlg dlg(kAlfa);
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_OM_BOARD), "Main Board");
        EXPECT_EQ(d.itemText(IDC_OM_SECURITY), "ALFA");
        EXPECT_EQ(d.itemCount(IDC_OM_SECURITY), 5) << "every security of the board";
        // "11011100011101010110000111110100"
        EXPECT_EQ(Checked(d, boxes),
            (std::vector<uint32_t> { 126, 1002, 137, 132, 215, 401, 402, 125, 187, 118, 116, 231, 212, 213, 230, 214 }));
        d.userClick(137); // the boxes only show
        EXPECT_TRUE(d.isButtonChecked(137));
        d.userSelect(IDC_OM_SECURITY, 1); // BETA: no permission string
        EXPECT_TRUE(Checked(d, boxes).empty());
        // ALFA is chosen again first, so it is the security carried over when the board changes.
        d.userSelect(IDC_OM_SECURITY, 0);
        d.userSelect(IDC_OM_BOARD, 1); // ALFA is on the bond board too, and stays chosen
        EXPECT_EQ(d.itemText(IDC_OM_SECURITY), "ALFA");
        EXPECT_EQ(Checked(d, boxes), (std::vector<uint32_t> { 137 }));
        d.userClick(fw::kIdCancel);
    });
}

// The work-area names live in the shared local order table, so each dialog sees what the one
// before added.
TEST(WaiDialog, OkNeedsATextAndANewNameIsOfferedNextTime)
{
    CLocalOrderTable& book = KvTables().localOrders;
    // One name seeds the list, so the first dialog shows one entry.
    book.m_workAreas = { "Desk A" };
    CWAIDlg first;
    const int result = fw::test::runModal(first, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemCount(IDC_WAI_NAME), 1);
        // OK stays disabled until the name field holds text, and is disabled again when it is
        // emptied.
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userType(IDC_WAI_NAME, "Desk B");
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.userType(IDC_WAI_NAME, "");
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userType(IDC_WAI_NAME, "Desk B");
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    EXPECT_EQ(first.Identifier(), "Desk B");

    // The name accepted by the first dialog is offered after the seeded one, at index 1.
    CWAIDlg second;
    fw::test::runModal(second, [](fw::Dialog& d) {
        ASSERT_EQ(d.itemCount(IDC_WAI_NAME), 2);
        EXPECT_EQ(d.itemString(IDC_WAI_NAME, 1), "Desk B");
        // Picking an existing name adds nothing: the list keeps its two names.
        d.userSelect(IDC_WAI_NAME, 0);
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(second.Identifier(), "Desk A");
    EXPECT_EQ(book.m_workAreas, (std::vector<std::string> { "Desk A", "Desk B" }));
    // Cleared so that later tests start with no names.
    book.m_workAreas.clear();
}

} // namespace
