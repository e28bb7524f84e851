/*
 * Tests COrderEntryForm in its primary-distribution layout, where the fixture's constructor adds
 * SEC1 as a regular security and PD1 as a primary one by setting its distribution field to Yes. It
 * checks which securities each layout lists and how a zero or empty quantity turns the price into
 * a 12-digit amount that lengthens the record. It also checks that stop and good till date follow
 * each security's permissions and are cleared when switching to a security that lacks them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/logic/forms/orders/order_entry_form.h"
#include "logic/order_entry/order_entry_fixture.h"

namespace {

using kv32test::Methods;

class PrimaryOrderEntry : public kv32test::OrderEntryFixture {
protected:
    PrimaryOrderEntry()
    {
        AddSecurity("SEC1", kv32test::PlainMethods());
        const int row = AddSecurity("PD1", kv32test::PlainMethods());
        std::strcpy(SecurityTable().GetRec(row)->szDistribution, "Yes");
    }
};

TEST_F(PrimaryOrderEntry, OnlyItsOwnLayoutListsAPrimaryDistribution)
{
    for (bool primary : { false, true }) {
        COrderEntryForm form(1, primary);
        form.convert = nullptr;
        form.Init();
        // Selecting board 0 fills the security list that is compared below.
        form.SelectBoard(0);
        const auto& items = form.Control(IDC_OE_SECURITY).items;
        EXPECT_EQ(std::find(items.begin(), items.end(), "PD1") != items.end(), primary) << primary;
    }
}

TEST_F(PrimaryOrderEntry, QuantityZeroSendsThePriceAsAnAmount)
{
    struct Case {
        const char* quantity;
        const char* price;
        size_t length;
        std::string priceField;
    };
    // Quantity 0 sends 1234567890 as the 12-digit field 001234567890 and the record grows from 211
    // to 217 bytes; quantity 10 sends 98.75 as the 9-digit 000009875 in the usual 211 bytes.
    const Case cases[] = {
        { "0", "1234567890", 217, "001234567890" },
        { "10", "98.75", 211, "000009875" },
    };
    for (const Case& c : cases) {
        // The record is cleared on each pass so that Orders() holds only this pass's send.
        router.ClearRecord();
        COrderEntryForm form(1, true);
        form.Init();
        Choose(form, "PD1");
        form.SelectAccount(0);
        // Limit and Day are clicked so that the methods string sent is exactly these two.
        form.Click(IDC_OE_LIMIT);
        form.Click(IDC_OE_DAY);
        form.Type(IDC_OE_PRICE, c.price);
        form.Type(IDC_OE_QUANTITY, c.quantity);
        router.Reply({ { 193, std::string("ok") + '\0' } });
        ASSERT_EQ(form.Ok(), KvOrderOkResult::Sent) << c.quantity;
        const auto orders = Orders();
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].bytes.size(), c.length) << c.quantity;
        EXPECT_EQ(orders[0].bytes.substr(74, c.priceField.size()), c.priceField) << c.quantity;
        EXPECT_EQ(orders[0].bytes.substr(25, 32), Methods({ kFlagLimit, kFlagDay })) << c.quantity;
    }
}

TEST_F(PrimaryOrderEntry, StopAndGoodTillDateFollowTheSecuritysPermissions)
{
    const int stopAndDate
        = AddSecurity("PD2", Methods({ kFlagLimit, kFlagDay, kFlagStop, kFlagGoodTillDate }));
    std::strcpy(SecurityTable().GetRec(stopAndDate)->szDistribution, "Yes");
    COrderEntryForm form(1, true);
    form.convert = nullptr;
    form.Init();
    Choose(form, "PD1");
    EXPECT_FALSE(form.Control(IDC_OE_STOP).enabled);
    EXPECT_FALSE(form.Control(IDC_OE_GTD).enabled);
    Choose(form, "PD2");
    EXPECT_TRUE(form.Control(IDC_OE_STOP).enabled);
    EXPECT_TRUE(form.Control(IDC_OE_GTD).enabled);
    // Both are checked here so that the switch back to PD1 has something to clear.
    form.Click(IDC_OE_STOP);
    form.Click(IDC_OE_GTD);
    EXPECT_TRUE(form.Control(IDC_OE_EXPIRY_DATE).enabled);
    // Back to a security that allows neither: both are cleared, not sent unseen.
    Choose(form, "PD1");
    EXPECT_FALSE(form.Control(IDC_OE_STOP).checked);
    EXPECT_FALSE(form.Control(IDC_OE_GTD).checked);
    EXPECT_FALSE(form.Control(IDC_OE_EXPIRY_DATE).enabled);
    form.SelectAccount(0);
    form.Click(IDC_OE_LIMIT);
    form.Click(IDC_OE_DAY);
    form.Type(IDC_OE_PRICE, "98.75");
    form.Type(IDC_OE_QUANTITY, "10");
    router.Reply({ { 193, std::string("ok") + '\0' } });
    ASSERT_EQ(form.Ok(), KvOrderOkResult::Sent);
    ASSERT_EQ(Orders().size(), 1u);
    EXPECT_EQ(Orders()[0].bytes.substr(25, 32), Methods({ kFlagLimit, kFlagDay }));
    // Bytes 164 to 171 carry the expiry date, left blank because good till date was cleared.
    EXPECT_EQ(Orders()[0].bytes.substr(164, 8), std::string(8, ' ')) << "no expiry date";
}

TEST_F(PrimaryOrderEntry, APriceTakesTwelveDigitsWhileTheQuantityIsZero)
{
    COrderEntryForm form(1, true);
    form.convert = nullptr;
    form.Init();
    Choose(form, "PD1");
    const struct {
        const char* quantity;
        int priceDigits;
    } cases[] = { { "", 12 }, { "0", 12 }, { "10", 9 }, { "1,000", 9 } };
    for (const auto& c : cases) {
        form.Type(IDC_OE_QUANTITY, c.quantity);
        EXPECT_EQ(form.NumberFormat(IDC_OE_PRICE).digits, c.priceDigits) << c.quantity;
        EXPECT_EQ(form.NumberFormat(IDC_OE_QUANTITY).digits, 12) << c.quantity;
        EXPECT_FALSE(form.NumberFormat(IDC_OE_PRICE).negative);
    }
}

} // namespace
