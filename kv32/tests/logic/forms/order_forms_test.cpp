// The rules of the order amend, order withdraw and order information dialogs
// without their windows, over the host data tables: the withdrawal and
// amendment texts at their byte offsets, what the "All" boxes enable, how the
// chosen names resolve, and what the order information shows of each side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kv32/logic/forms/orders/order_amend_form.h"
#include "kv32/logic/forms/orders/order_info_form.h"
#include "kv32/logic/forms/orders/order_withdraw_form.h"
#include "kv32/logic/forms/orders/order_withdraw_record.h"
#include "ui/dialogs/orders/order_fixture.h"

namespace kv32test {
namespace {

// Blank padding of n characters, the filler for unused criteria in the expected texts.
std::string Blanks(size_t n)
{
    return std::string(n, ' ');
}

// 32 order flag characters with '1' at the given positions, the width of the flag field in the
// amend header.
std::string Flags(std::initializer_list<int> positions)
{
    std::string f(32, '0');
    for (int p : positions)
        f[static_cast<size_t>(p)] = '1';
    return f;
}

// ---- the withdrawal text ----

TEST(OrderWithdrawRecord, CriteriaLandAtTheirOffsets)
{
    struct Case {
        const char* name;
        COrderWithdrawCriteria criteria;
        std::string expected;
    };
    COrderWithdrawCriteria one;
    one.side = kWithdrawSell;
    one.orderNo = 4711;
    one.account = "ACC1";
    one.boardCode = "BRD1";
    one.securityCode = "INSTR0000001";
    one.userCode = "TRADER01";
    one.firmCode = "BRK1";
    COrderWithdrawCriteria today;
    today.todayOnly = true;
    COrderWithdrawCriteria none;
    none.side = kWithdrawNoSide;
    // Layout traced from the expected texts: user 12, "A", side 1, order number 12, "=", then 18
    // blanks, account 12, board 4, security 12, 8 blanks, user 12 and firm 12, 105 characters in
    // all. Default criteria leave the side, the order number and every criterion blank. Order 4711
    // is zero-filled to twelve digits. With no side chosen, the side letter is '?'.
    const Case cases[] = {
        { "every criterion All, both sides", {}, "TRADER01    A " + Blanks(12) + "=" + Blanks(78) },
        { "one order of one account", one,
            "TRADER01    AS000000004711=" + Blanks(18) + "ACC1        BRD1INSTR0000001" + Blanks(8)
                + "TRADER01    BRK1        " },
        // The user, "A", 60 blanks, "TODAY" in 8 and 24 blanks: no side, no order, no '='.
        { "today's orders", today, "TRADER01    A" + Blanks(60) + "TODAY   " + Blanks(24) },
        { "no side chosen", none, "TRADER01    A?" + Blanks(12) + "=" + Blanks(78) },
    };
    for (const Case& c : cases) {
        const std::string text = KvOrderWithdrawRecord("TRADER01", c.criteria);
        // Every accepted text has the fixed withdraw length, today's orders included.
        EXPECT_EQ(text.size(), static_cast<size_t>(kOrderWithdrawLength)) << c.name;
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST(OrderWithdrawRecord, AnythingThatDoesNotFitSendsNothing)
{
    COrderWithdrawCriteria c;
    // An order number of 13 digits, an account of 13 characters, and a side letter other than the
    // known ones each give an empty text.
    c.orderNo = 1000000000000ULL; // 13 digits
    EXPECT_EQ(KvOrderWithdrawRecord("TRADER01", c), "");
    c = {};
    c.account = "ACCOUNT-12345";
    EXPECT_EQ(KvOrderWithdrawRecord("TRADER01", c), "");
    c = {};
    c.side = 'X';
    EXPECT_EQ(KvOrderWithdrawRecord("TRADER01", c), "");
    c = {};
    // 999999999999 is the largest number the twelve digits hold. It lands at offset 14, right
    // after the user, "A" and the side letter.
    c.orderNo = 999999999999ULL;
    EXPECT_EQ(KvOrderWithdrawRecord("TRADER01", c).substr(14, 12), "999999999999");
}

TEST(OrderWithdrawRecord, AllOrdersIsTheLongText)
{
    // User, "A", then 2036 blanks: 2049 characters.
    const std::string text = KvWithdrawAllOrdersRecord("TRADER01");
    ASSERT_EQ(text.size(), static_cast<size_t>(kWithdrawAllOrdersLength));
    EXPECT_EQ(text, "TRADER01    A" + Blanks(2036));
}

// ---- the withdraw dialog's rules ----

TEST(OrderWithdrawRules, AnyAllDisablesTheOrderNumber)
{
    // With no All box checked, the order number stays enabled. Any single box disables it.
    bool all[kWithdrawAllCount] = {};
    EXPECT_TRUE(WithdrawOrderNumberEnabled(all));
    for (int i = 0; i < kWithdrawAllCount; ++i) {
        bool one[kWithdrawAllCount] = {};
        one[i] = true;
        EXPECT_FALSE(WithdrawOrderNumberEnabled(one)) << "All box " << i;
    }
}

TEST(OrderWithdrawRules, SidesAndTheFirmAllBox)
{
    struct {
        bool buy, sell;
        char side;
    } const sides[] = { { true, true, ' ' }, { true, false, 'B' }, { false, true, 'S' }, { false, false, '?' } };
    for (const auto& s : sides)
        EXPECT_EQ(WithdrawSide(s.buy, s.sell), s.side) << s.buy << s.sell;
    // The all-firms box is disabled only when the first argument is false and an account is given.
    // A true first argument or an empty account enables it.
    EXPECT_FALSE(WithdrawAllFirmsEnabled(false, "ACC1")) << "a specific account implies its firm";
    EXPECT_TRUE(WithdrawAllFirmsEnabled(true, "ACC1"));
    EXPECT_TRUE(WithdrawAllFirmsEnabled(false, ""));
}

class OrderWithdrawResolve : public OrderDialogFixture {
protected:
    // A fully specified screen that resolves against the fixture's tables. Each test changes a
    // copy.
    static CWithdrawScreen Specific()
    {
        CWithdrawScreen s;
        s.boardName = "Main board";
        s.security = "SEC1";
        s.account = "ACC1";
        s.firmName = "Broker One";
        s.userName = "Trader Two";
        s.orderNo = "4711";
        s.buy = true;
        return s;
    }
};

TEST_F(OrderWithdrawResolve, NamesTurnIntoCodes)
{
    // Main board resolves to BRD1 and SEC1 to INSTR0000001. The chosen user resolves to TRADER02
    // and the chosen firm to BRK1. Buy alone gives side 'B'.
    const CWithdrawResolution r = ResolveWithdraw(Specific());
    ASSERT_EQ(r.error, KvWithdrawError::None);
    EXPECT_EQ(KvOrderWithdrawRecord("TRADER01", r.criteria),
        "TRADER01    AB000000004711=" + Blanks(18) + "ACC1        BRD1INSTR0000001" + Blanks(8)
            + "TRADER02    BRK1        ");

    // By instrument id instead of short name, with every board.
    CWithdrawScreen s = Specific();
    // The board All box blanks the board code and, like any All box, drops the order number. The
    // security may be named by its instrument id. Both sides give ' '.
    s.all[kAllBoard] = true;
    s.security = "INSTR0000002";
    s.sell = true;
    const CWithdrawResolution byCode = ResolveWithdraw(s);
    ASSERT_EQ(byCode.error, KvWithdrawError::None);
    EXPECT_EQ(byCode.criteria.boardCode, "");
    EXPECT_EQ(byCode.criteria.securityCode, "INSTR0000002");
    EXPECT_FALSE(byCode.criteria.orderNo) << "an All box leaves the order number out";
    EXPECT_EQ(byCode.criteria.side, ' ');
}

TEST_F(OrderWithdrawResolve, EveryAllGoesOutBlank)
{
    CWithdrawScreen s = Specific();
    // With every All box and both sides checked, the text matches that of default criteria.
    for (bool& a : s.all)
        a = true;
    s.sell = true;
    const CWithdrawResolution r = ResolveWithdraw(s);
    ASSERT_EQ(r.error, KvWithdrawError::None);
    EXPECT_EQ(KvOrderWithdrawRecord("TRADER01", r.criteria), "TRADER01    A " + Blanks(12) + "=" + Blanks(78));
}

TEST_F(OrderWithdrawResolve, AChoiceThatDoesNotResolveIsRefused)
{
    struct Case {
        const char* name;
        void (*change)(CWithdrawScreen&);
        KvWithdrawError error;
        KvWithdrawField focus;
    };
    // An unknown security, or one on another board, is refused at the security field. An empty
    // board is refused at the board field. A user outside the chosen firm counts as unknown, and
    // so does a name no firm holds. With neither side checked, the focus goes to Buy. Widths match
    // the text: account 12, order number 12 digits.
    const Case cases[] = {
        { "unknown security", [](CWithdrawScreen& s) { s.security = "NOSUCH"; }, KvWithdrawError::InvalidSecurity,
            KvWithdrawField::Security },
        { "security of another board", [](CWithdrawScreen& s) { s.security = "SEC2"; },
            KvWithdrawError::InvalidSecurity, KvWithdrawField::Security },
        { "no board chosen", [](CWithdrawScreen& s) { s.boardName.clear(); }, KvWithdrawError::InvalidSecurity,
            KvWithdrawField::Board },
        { "unknown firm", [](CWithdrawScreen& s) { s.firmName = "Broker Nine"; }, KvWithdrawError::UnknownFirm,
            KvWithdrawField::Firm },
        { "user of another firm", [](CWithdrawScreen& s) { s.userName = "Trader Three"; },
            KvWithdrawError::UnknownUser, KvWithdrawField::User },
        { "unknown user, every firm",
            [](CWithdrawScreen& s) {
                s.all[kAllFirm] = true;
                s.userName = "Nobody";
            },
            KvWithdrawError::UnknownUser, KvWithdrawField::User },
        { "no side", [](CWithdrawScreen& s) { s.buy = s.sell = false; }, KvWithdrawError::NoSide,
            KvWithdrawField::Buy },
        { "account too long", [](CWithdrawScreen& s) { s.account = "ACCOUNT-12345"; },
            KvWithdrawError::InvalidValue, KvWithdrawField::Account },
        { "order number of 13 digits", [](CWithdrawScreen& s) { s.orderNo = "1000000000000"; },
            KvWithdrawError::InvalidValue, KvWithdrawField::OrderNo },
    };
    for (const Case& c : cases) {
        CWithdrawScreen s = Specific();
        c.change(s);
        const CWithdrawResolution r = ResolveWithdraw(s);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.focus, c.focus) << c.name;
    }
}

// ---- the amendment ----

class OrderAmendFormTest : public OrderDialogFixture { };

TEST_F(OrderAmendFormTest, OpensWithTheOrdersValuesAndPermissions)
{
    // The expectations below show DayOrder(4711) as a buy on SEC1 at 12.50 for 100 on ACC1. A
    // minimum fill of 0 leaves the minimum-fill box disabled. All four validities are enabled for
    // this security.
    OrderSpec spec = DayOrder(4711);
    spec.reference = "REF1";
    spec.minimumFill = 0;
    const COrderRec& order = AddOrder(spec);
    const COrderAmendForm form(order, SecurityOf(order));
    EXPECT_EQ(form.OrderNo(), 4711u);
    EXPECT_TRUE(form.IsBuy());
    EXPECT_EQ(form.SecurityName(), "SEC1");
    EXPECT_EQ(form.BoardName(), "Main board");
    const COrderAmendValues& v = form.Opening();
    EXPECT_EQ(v.validity, KvValidity::Day);
    EXPECT_EQ(v.price, "12.50");
    EXPECT_EQ(v.quantity, "100");
    EXPECT_EQ(v.account, "ACC1");
    EXPECT_EQ(v.reference, "REF1");
    EXPECT_EQ(v.expiryDate, "");
    EXPECT_FALSE(form.IsAmountMode());
    EXPECT_FALSE(form.HiddenEnabled());
    EXPECT_FALSE(form.TriggerEnabled());
    EXPECT_FALSE(form.MinFillEnabled());
    for (KvValidity k : { KvValidity::Session, KvValidity::Day, KvValidity::UntilCancelled, KvValidity::UntilDate })
        EXPECT_TRUE(form.ValidityEnabled(k)) << static_cast<int>(k);
    EXPECT_EQ(form.PriceDecimals(), 2);
}

TEST_F(OrderAmendFormTest, ValidityFollowsTheOrderFlagsAndPermissions)
{
    struct Case {
        std::string flags;
        KvValidity validity;
    } const cases[] = {
        { Flags({ 24, 25, 27 }), KvValidity::UntilCancelled },
        { Flags({ 24, 25 }), KvValidity::Day },
        { Flags({ 24 }), KvValidity::Session },
        { Flags({ 26 }), KvValidity::UntilDate },
    };
    // Each order takes a new number, so every AddOrder adds a distinct order.
    long long number = 100;
    for (const Case& c : cases) {
        OrderSpec spec = DayOrder(++number);
        spec.flags = c.flags;
        const COrderRec& order = AddOrder(spec);
        EXPECT_EQ(COrderAmendForm(order, SecurityOf(order)).Opening().validity, c.validity) << c.flags;
    }
    // A security that allows only day orders offers only Day.
    SetMethods(SecurityTable().FindByName("SEC1"), "11000000000000000000000001000000");
    const COrderRec& order = AddOrder(DayOrder(++number));
    const COrderAmendForm form(order, SecurityOf(order));
    EXPECT_TRUE(form.ValidityEnabled(KvValidity::Day));
    EXPECT_FALSE(form.ValidityEnabled(KvValidity::Session));
    EXPECT_FALSE(form.ValidityEnabled(KvValidity::UntilCancelled));
    EXPECT_FALSE(form.ValidityEnabled(KvValidity::UntilDate));
}

TEST_F(OrderAmendFormTest, OnlyWhatChangedIsSent)
{
    const COrderRec& order = AddOrder(DayOrder(4711));
    const COrderAmendForm form(order, SecurityOf(order));
    // The header is user 12, order number 12 and 32 flags, 56 characters. For a day order only
    // position 25 is set.
    const std::string head = "TRADER01    000000004711" + Flags({ 25 });
    struct Case {
        const char* name;
        void (*change)(COrderAmendValues&);
        std::string tail; // from offset 56
    };
    // Tail from offset 56: account 12, price 9, yield 9, quantity 16, 16 blank characters,
    // reference 40, then 47 characters holding the expiry date at 158, the time at 166, the
    // trigger at 172 and the minimum fill at 189. Unchanged fields stay blank. A cleared reference
    // goes out as "*", which differs from the blanks of an unchanged one.
    const Case cases[] = {
        { "quantity", [](COrderAmendValues& v) { v.quantity = "250"; },
            Blanks(30) + "0000000000000250" + Blanks(103) },
        { "price", [](COrderAmendValues& v) { v.price = "12.75"; }, Blanks(12) + "000001275" + Blanks(128) },
        { "cleared reference", [](COrderAmendValues& v) { v.reference.clear(); },
            Blanks(62) + "*" + Blanks(39) + Blanks(47) },
        { "new reference", [](COrderAmendValues& v) { v.reference = "NEWREF"; },
            Blanks(62) + "NEWREF" + Blanks(34) + Blanks(47) },
        { "account", [](COrderAmendValues& v) { v.account = "ACC2"; }, "ACC2" + Blanks(145) },
        { "validity only", [](COrderAmendValues& v) { v.validity = KvValidity::UntilCancelled; }, Blanks(149) },
    };
    for (const Case& c : cases) {
        COrderAmendValues v = form.Opening();
        c.change(v);
        const COrderAmendResult r = form.Build(v, "TRADER01");
        ASSERT_EQ(r.error, KvAmendError::None) << c.name;
        ASSERT_EQ(r.record.size(), static_cast<size_t>(kOrderAmendLength)) << c.name;
        // Changing the validity to UntilCancelled changes only the header, to flag 27. The tail
        // stays blank.
        if (v.validity == KvValidity::UntilCancelled)
            EXPECT_EQ(r.record.substr(0, 56), "TRADER01    000000004711" + Flags({ 27 })) << c.name;
        else
            EXPECT_EQ(r.record.substr(0, 56), head) << c.name;
        EXPECT_EQ(r.record.substr(56), c.tail) << c.name;
    }
}

TEST_F(OrderAmendFormTest, ValuesAreComparedNotTexts)
{
    // Values are compared, not texts. "12.5" equals 12.50, "0100" equals 100 and "acc1" equals
    // ACC1, so nothing counts as changed.
    const COrderRec& order = AddOrder(DayOrder(4711));
    const COrderAmendForm form(order, SecurityOf(order));
    COrderAmendValues v = form.Opening();
    v.price = "12.5";
    v.quantity = "0100";
    v.account = "acc1"; // accounts compare without regard to case
    EXPECT_EQ(form.Build(v, "TRADER01").error, KvAmendError::NothingChanged);
    EXPECT_EQ(form.Build(form.Opening(), "TRADER01").error, KvAmendError::NothingChanged);
}

TEST_F(OrderAmendFormTest, RefusalsNameTheirField)
{
    OrderSpec spec = DayOrder(4711);
    // Flags 16 and 12 enable the minimum-fill and trigger boxes, as the two checks below show.
    spec.flags[16] = '1';
    spec.flags[12] = '1';
    spec.minimumFill = 50;
    spec.trigger = 1200;
    const COrderRec& order = AddOrder(spec);
    const COrderAmendForm form(order, SecurityOf(order));
    EXPECT_TRUE(form.MinFillEnabled());
    EXPECT_TRUE(form.TriggerEnabled());
    struct Case {
        const char* name;
        void (*change)(COrderAmendValues&);
        KvAmendField focus;
    };
    // With a minimum fill of 50, a quantity of 40 is refused at MinFill. 12345678.00 at 2 decimals
    // is 1234567800, ten digits, over the nine of the price and trigger fields. Each refusal
    // leaves the record empty.
    const Case cases[] = {
        { "quantity below the minimum fill", [](COrderAmendValues& v) { v.quantity = "40"; }, KvAmendField::MinFill },
        { "price of ten digits", [](COrderAmendValues& v) { v.price = "12345678.00"; }, KvAmendField::Price },
        { "trigger of ten digits", [](COrderAmendValues& v) { v.trigger = "12345678.00"; }, KvAmendField::Trigger },
        { "reference of 41 characters", [](COrderAmendValues& v) { v.reference = std::string(41, 'R'); },
            KvAmendField::Reference },
        { "account of 13 characters", [](COrderAmendValues& v) { v.account = "ACCOUNT-12345"; },
            KvAmendField::Account },
    };
    for (const Case& c : cases) {
        COrderAmendValues v = form.Opening();
        c.change(v);
        const COrderAmendResult r = form.Build(v, "TRADER01");
        EXPECT_EQ(r.error, KvAmendError::InvalidValue) << c.name;
        EXPECT_EQ(r.focus, c.focus) << c.name;
        EXPECT_EQ(r.record, "") << c.name;
    }
    // The minimum fill goes out as plain digits.
    COrderAmendValues v = form.Opening();
    v.minFill = "75";
    const COrderAmendResult r = form.Build(v, "TRADER01");
    ASSERT_EQ(r.error, KvAmendError::None);
    // A minimum fill of 75 fills the last 16 characters, from offset 189, zero-filled.
    EXPECT_EQ(r.record.substr(189), "0000000000000075");
}

TEST_F(OrderAmendFormTest, YieldAndAmountOrders)
{
    OrderSpec yield = DayOrder(4711);
    // Flag 10 marks a yield order. The yield 5250 opens as "5.250".
    yield.flags[10] = '1';
    yield.yield = 5250; // 5.250
    const COrderRec& y = AddOrder(yield);
    const COrderAmendForm yieldForm(y, SecurityOf(y));
    EXPECT_TRUE(yieldForm.IsYield());
    EXPECT_EQ(yieldForm.Opening().price, "5.250");
    COrderAmendValues v = yieldForm.Opening();
    v.price = "5.5";
    COrderAmendResult r = yieldForm.Build(v, "TRADER01");
    ASSERT_EQ(r.error, KvAmendError::None);
    // In a yield order, the price field at offset 68 stays blank. 5.5 at three decimals is 5500,
    // written at 77.
    EXPECT_EQ(r.record.substr(68, 9), Blanks(9)) << "no price";
    EXPECT_EQ(r.record.substr(77, 9), "000005500");

    // A primary distribution order without quantity shows its amount and never sends a price.
    OrderSpec amount = DayOrder(4712);
    // A primary distribution key with quantity 0 and a value of 500000 puts the form in amount
    // mode. The opening price shows that value as 5000.00.
    amount.code = "0BRD1INSTR0000003";
    amount.quantity = 0;
    amount.value = 500000;
    const COrderRec& a = AddOrder(amount);
    const COrderAmendForm amountForm(a, SecurityOf(a));
    EXPECT_TRUE(amountForm.IsPrimary());
    EXPECT_TRUE(amountForm.IsAmountMode());
    EXPECT_EQ(amountForm.Opening().price, "5000.00");
    // The price takes 12 digits while the quantity is 0 and 9 once it is not.
    EXPECT_EQ(amountForm.PriceDigits("0"), 12);
    EXPECT_EQ(amountForm.PriceDigits("10"), 9);
    v = amountForm.Opening();
    // The price is never sent in amount mode, so changing only the price counts as no change. Once
    // the quantity changes, the record has the standard length, with both price and yield blank.
    v.price = "9999999999.00";
    EXPECT_EQ(amountForm.Build(v, "TRADER01").error, KvAmendError::NothingChanged);
    v.quantity = "10";
    r = amountForm.Build(v, "TRADER01");
    ASSERT_EQ(r.error, KvAmendError::None);
    EXPECT_EQ(r.record.size(), static_cast<size_t>(kOrderAmendLength));
    EXPECT_EQ(r.record.substr(68, 18), Blanks(18));

    // Its trigger goes out whole, as the order entry writes it: 12 digits while the quantity is
    // 0 (the record is 3 longer), 9 once there is a quantity; decimals are refused, not rounded.
    v = amountForm.Opening();
    EXPECT_EQ(amountForm.TriggerDecimals(), 0);
    v.trigger = "123456789012";
    r = amountForm.Build(v, "TRADER01");
    ASSERT_EQ(r.error, KvAmendError::None);
    // 205 + 3 characters, the trigger taking 12 places at offset 172.
    ASSERT_EQ(r.record.size(), static_cast<size_t>(kOrderAmendLength) + 3);
    EXPECT_EQ(r.record.substr(172, 12), "123456789012");
    v.trigger = "12.5";
    EXPECT_EQ(amountForm.Build(v, "TRADER01").focus, KvAmendField::Trigger);
    v.trigger = "4500";
    v.quantity = "10";
    r = amountForm.Build(v, "TRADER01");
    ASSERT_EQ(r.error, KvAmendError::None);
    ASSERT_EQ(r.record.size(), static_cast<size_t>(kOrderAmendLength));
    // With a quantity, the trigger is back to nine digits, "4500" zero-filled.
    EXPECT_EQ(r.record.substr(172, 9), "000004500");
}

TEST_F(OrderAmendFormTest, GoodTillDateCarriesItsDateAndTime)
{
    OrderSpec spec = DayOrder(4711);
    // Of these flags, the amend header carries only 23 and 26.
    spec.flags = Flags({ 1, 17, 26, 23 });
    spec.expiryDate = "20261231";
    spec.expiryTime = "153000";
    const COrderRec& order = AddOrder(spec);
    const COrderAmendForm form(order, SecurityOf(order));
    EXPECT_EQ(form.Opening().validity, KvValidity::UntilDate);
    EXPECT_EQ(form.Opening().expiryDate, "20261231");
    EXPECT_EQ(form.Opening().expiryTime, "153000");
    COrderAmendValues v = form.Opening();
    v.expiryDate = "20270115";
    const COrderAmendResult r = form.Build(v, "TRADER01");
    ASSERT_EQ(r.error, KvAmendError::None);
    EXPECT_EQ(r.record.substr(24, 32), Flags({ 23, 26 }));
    // The changed date goes out at 158. The unchanged time stays blank at 166.
    EXPECT_EQ(r.record.substr(158, 8), "20270115");
    EXPECT_EQ(r.record.substr(166, 6), Blanks(6)) << "the time did not change";
}

TEST(OrderAmendForm, HostErrorNumbersNameFields)
{
    // Numbers 1, 5, 7, 8, 9 and 10 map to fields. Numbers 0 and 6 map to none.
    const std::pair<int, KvAmendField> cases[] = { { 1, KvAmendField::Account }, { 5, KvAmendField::Price },
        { 7, KvAmendField::Quantity }, { 8, KvAmendField::Hidden }, { 9, KvAmendField::ExpiryDate },
        { 10, KvAmendField::ExpiryTime }, { 0, KvAmendField::None }, { 6, KvAmendField::None } };
    for (const auto& [number, field] : cases)
        EXPECT_EQ(COrderAmendForm::FieldOfHostError(number), field) << number;
}

// ---- the order information ----

class OrderInfoFormTest : public OrderDialogFixture {
protected:
    // Feeds one trade record through the trade table's request path and returns the last row, the
    // one just added. The orders it names need not exist.
    static const CTradeRec& AddTrade(long long buyOrder, long long sellOrder, char source = 'E')
    {
        TradeSpec t;
        t.buyOrder = buyOrder;
        t.sellOrder = sellOrder;
        t.source = source;
        Feed(KvTables().trades, CTradeTable::kRequest, TradeRecord(t));
        return *KvTables().trades.GetRec(KvTables().trades.GetCount() - 1);
    }
};

TEST_F(OrderInfoFormTest, ShowsEachSidesOrder)
{
    OrderSpec buy = DayOrder(11, 'B');
    buy.user = "TRADER01";
    buy.reference = "BUYREF";
    OrderSpec sell = DayOrder(12, 'S');
    sell.user = "TRADER03";
    sell.firm = "BRK2";
    sell.account = "ACC9";
    sell.price = 1300;
    sell.quantity = 2500;
    sell.balance = 0;
    sell.reference = "SELLREF";
    AddOrder(buy);
    AddOrder(sell);
    // Trade of buy order 11 against sell order 12. The form opens on the buy side.
    COrderInfoForm form(AddTrade(11, 12));
    EXPECT_FALSE(form.IsDeal());
    EXPECT_TRUE(form.OtherSideEnabled());
    struct Expected {
        const char *number, *user, *firm, *account, *price, *quantity, *balance, *reference;
        bool buy, sell;
    } const sides[] = {
        { "11", "TRADER01", "FIRM1", "ACC1", "12.50", "100", "60", "BUYREF", true, false },
        { "12", "TRADER03", "BRK2", "ACC9", "13.00", "2,500", "0", "SELLREF", false, true },
        { "11", "TRADER01", "FIRM1", "ACC1", "12.50", "100", "60", "BUYREF", true, false },
    };
    // Buy, sell, then buy again: each OtherSide call switches sides, and the third row shows the
    // switch comes back.
    for (const Expected& e : sides) {
        const COrderInfoView v = form.Shown();
        EXPECT_EQ(v.number, e.number);
        // The time is checked only for containing "9:30:00", so the check does not depend on the
        // format around it.
        EXPECT_NE(v.time.find("9:30:00"), std::string::npos) << v.time;
        EXPECT_EQ(v.user, e.user) << e.number;
        EXPECT_EQ(v.firm, e.firm) << e.number;
        EXPECT_EQ(v.board, "Main board") << e.number;
        EXPECT_EQ(v.security, "SEC1") << e.number;
        EXPECT_EQ(v.account, e.account) << e.number;
        EXPECT_EQ(v.price, e.price) << e.number;
        EXPECT_EQ(v.quantity, e.quantity) << e.number;
        EXPECT_EQ(v.balance, e.balance) << e.number;
        EXPECT_EQ(v.reference, e.reference) << e.number;
        EXPECT_EQ(v.buy, e.buy) << e.number;
        EXPECT_EQ(v.sell, e.sell) << e.number;
        ASSERT_NE(form.ShownOrder(), nullptr);
        form.OtherSide();
    }
}

TEST_F(OrderInfoFormTest, SideLettersHoldInHungarianToo)
{
    // Both side flags are read in Hungarian, and the language is set back before any check runs.
    const fw::Language before = fw::language();
    fw::setLanguage(fw::Language::Hungarian);
    AddOrder(DayOrder(11, 'B'));
    AddOrder(DayOrder(12, 'S'));
    COrderInfoForm form(AddTrade(11, 12));
    const bool buy = form.Shown().buy;
    form.OtherSide();
    const bool sell = form.Shown().sell;
    fw::setLanguage(before);
    EXPECT_TRUE(buy);
    EXPECT_TRUE(sell);
}

TEST_F(OrderInfoFormTest, AMissingSideKeepsOtherSideDisabled)
{
    // Only the sell order exists. The form shows it, keeps OtherSide disabled, and OtherSide
    // changes nothing.
    AddOrder(DayOrder(12, 'S'));
    COrderInfoForm form(AddTrade(11, 12));
    EXPECT_TRUE(form.HasOrder());
    EXPECT_FALSE(form.OtherSideEnabled());
    EXPECT_EQ(form.Shown().number, "12");
    form.OtherSide();
    EXPECT_EQ(form.Shown().number, "12");
    // A trade whose two orders are both absent gives no order and an empty number.
    COrderInfoForm none(AddTrade(21, 22));
    EXPECT_FALSE(none.HasOrder());
    EXPECT_EQ(none.Shown().number, "");
}

} // namespace
} // namespace kv32test
