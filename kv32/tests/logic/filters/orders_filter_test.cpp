/*
 * Tests for COrdersFilter: how Reset sets its defaults from the global iMMOverWrite mode, how
 * Match accepts or rejects one order record, how GetDescription extends a title in the current
 * language, and how the filter goes to and from its archive bytes. The OrdersCriteria fixture
 * builds on the CriteriaTables tables, supplying a baseline order and a filter with its criteria
 * switched on. Each table test starts every case from fresh copies of both, applies that case's
 * change and checks a single result. iMMOverWrite and the language set by fw::setLanguage are
 * shared global settings that these tests change as they go. The archive tests compare Stored
 * output and LoadInto results against a byte stream assembled with Bytes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "logic/filters_fixture.h"
#include "fw/core/codepage.h"
#include "kv32/logic/filters/orders_filter.h"

namespace {

using namespace kv32test;

// Fixture giving every case the same starting order and filter, so that each case differs from
// them by only its own change.
class OrdersCriteria : public CriteriaTables {
protected:
    // An open buy limit order of SEC1 on BRD1, entered 2026-12-11 11:00:00.
    static COrderRec Order()
    {
        COrderRec r {};
        // Number 7 is the value the order-number range cases measure against.
        r.nOrderNo = 7;
        Put(r.szSecurityCode, kSec1Key);
        Put(r.szBoardCode, "BRD1");
        Put(r.szUser, "U1");
        Put(r.szTrdAcc, "ACC1");
        Put(r.szBuySell, "B");
        Put(r.szStatus, "Open");
        // The type flags hold only flag 1. The table treats that as the limit kind: clearing
        // m_bShowLimit hides this order, and flags {0} fall under market instead. With no other
        // flag set, the order is neither stop nor any fill or validity kind.
        Put(r.szType, Flags({ 1 }));
        r.dtEntry = CDateTime(2026, 12, 11, 11, 0, 0);
        return r;
    }
    // The criteria on, with nothing else changed.
    static COrdersFilter On()
    {
        COrdersFilter f;
        // The "on, untouched" case shows that the default switches let the baseline order through,
        // so each case can turn off exactly one criterion.
        f.m_bNoFiltering = 0;
        return f;
    }
};

// Modes 0 and 1 leave filtering off with withdrawn and expired orders shown; modes 2 and 3 turn
// the criteria on and hide both. Every other field is reset the same way in all four modes.
TEST_F(OrdersCriteria, ResetFollowsTheMarketMakerOverwriteMode)
{
    struct Case {
        int mode;
        int32_t noFiltering, withdrawn, expired;
    } cases[] = { { 0, 1, 1, 1 }, { 1, 1, 1, 1 }, { 2, 0, 0, 0 }, { 3, 0, 0, 0 } };
    for (const Case& c : cases) {
        iMMOverWrite = c.mode;
        COrdersFilter f;
        // Fields are set away from their defaults first, so the checks prove Reset overwrites them
        // and not just that construction set them.
        f.m_bShowOpen = 0;
        f.m_aUsers = { "X" };
        f.Reset();
        EXPECT_EQ(f.m_bNoFiltering, c.noFiltering) << c.mode;
        EXPECT_EQ(f.m_bShowWithdrawn, c.withdrawn) << c.mode;
        EXPECT_EQ(f.m_bShowExpired, c.expired) << c.mode;
        EXPECT_EQ(f.m_bShowOpen, 1);
        EXPECT_TRUE(f.m_aUsers.empty());
        EXPECT_EQ(f.m_bAllUsers, 1);
        EXPECT_FALSE(f.m_tFromTime.IsValid());
    }
    // Withdrawn orders are hidden at once in overwrite mode.
    iMMOverWrite = 2;
    // A newly constructed filter already behaves like a reset one under mode 2: the withdrawn copy
    // is rejected and the baseline order passes.
    COrdersFilter f;
    COrderRec withdrawn = Order();
    Put(withdrawn.szStatus, "Withdraw");
    EXPECT_FALSE(f.Match(withdrawn));
    EXPECT_TRUE(f.Match(Order()));
}

// Each row gives a setter for the filter, an edit for the order and the expected Match result. In
// the order-number rows a highest number of 0 sets no upper limit (5..0 passes 0xFFFFFFFF), both
// ends are inclusive, and bounds are compared as unsigned, so 0x80000001 falls between 0x80000000
// and 0x80000002.
TEST_F(OrdersCriteria, MatchTable)
{
    using Set = std::function<void(COrdersFilter&)>;
    using Edit = std::function<void(COrderRec&)>;
    // The flag text is built once and captured by value, so the returned edit does not depend on
    // the initializer list after it is gone.
    auto flags = [](std::initializer_list<int> set) {
        return [text = Flags(set)](COrderRec& r) { Put(r.szType, text); };
    };
    auto status = [](const char* text) { return [text](COrderRec& r) { Put(r.szStatus, text); }; };
    // The date stays fixed and only the time of day varies, because the window cases compare time
    // of day only.
    auto at = [](int h, int m, int s) {
        return [=](COrderRec& r) { r.dtEntry = CDateTime(2026, 12, 11, h, m, s); };
    };
    // The row ids are copied into locals so that the [=] setters capture plain ints rather than
    // reaching the fixture through this.
    const int sec1 = m_sec1, sec2 = m_sec2;
    struct Case {
        const char* name;
        Set set;
        Edit edit;
        bool shown;
    } cases[] = {
        { "off shows a withdrawn order with every switch 0",
            [](COrdersFilter& f) { f.m_bNoFiltering = 1, f.m_bShowWithdrawn = 0, f.m_bAllUsers = 0; },
            status("Withdraw"), true },
        { "on, untouched", nullptr, nullptr, true },
        // Empty lists in force reject everything.
        { "empty securities", [](COrdersFilter& f) { f.m_bAllSecurities = 0; }, nullptr, false },
        { "empty boards", [](COrdersFilter& f) { f.m_bAllBoards = 0; }, nullptr, false },
        { "empty users", [](COrdersFilter& f) { f.m_bAllUsers = 0; }, nullptr, false },
        { "empty accounts", [](COrdersFilter& f) { f.m_bAllAccounts = 0; }, nullptr, false },
        { "empty list ignored while its all switch is set", [](COrdersFilter& f) { f.m_aUsers.clear(); },
            nullptr, true },
        // Securities by instrument id; the board is tested on its own.
        { "listed security",
            [=](COrdersFilter& f) {
                // The list is in no particular order: sec1 matches while it sits in second place.
                f.m_bAllSecurities = 0, f.m_aSecurities = { sec2, sec1 };
            },
            nullptr, true },
        { "same instrument on another board",
            [=](COrdersFilter& f) { f.m_bAllSecurities = 0, f.m_aSecurities = { sec1 }; },
            [](COrderRec& r) { Put(r.szSecurityCode, kSec1OnBrd2Key); }, true },
        { "other security", [=](COrdersFilter& f) { f.m_bAllSecurities = 0, f.m_aSecurities = { sec2 }; },
            nullptr, false },
        { "security row the table does not hold",
            [](COrdersFilter& f) {
                // Rows 99 and -1 are not in the table, so they match nothing and Match simply
                // rejects the order.
                f.m_bAllSecurities = 0, f.m_aSecurities = { 99, -1 };
            },
            nullptr, false },
        { "listed board", [](COrdersFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 0 }; }, nullptr, true },
        { "other board", [](COrdersFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 1 }; }, nullptr, false },
        { "board code unknown to the table",
            [](COrdersFilter& f) {
                // An order whose board code the table does not know is rejected even when every
                // board row is listed.
                f.m_bAllBoards = 0, f.m_aBoards = { 0, 1 };
            },
            [](COrderRec& r) { Put(r.szBoardCode, "ZZZZ"); }, false },
        { "listed user",
            [](COrdersFilter& f) {
                // The list order does not matter here either; U1 matches from the second position.
                f.m_bAllUsers = 0, f.m_aUsers = { "U2", "U1" };
            },
            nullptr, true },
        { "user compared case-sensitively",
            [](COrdersFilter& f) { f.m_bAllUsers = 0, f.m_aUsers = { "u1" }; }, nullptr, false },
        { "user compared whole", [](COrdersFilter& f) { f.m_bAllUsers = 0, f.m_aUsers = { "U" }; }, nullptr,
            false },
        { "listed account", [](COrdersFilter& f) { f.m_bAllAccounts = 0, f.m_aAccounts = { "ACC1" }; },
            nullptr, true },
        { "other account", [](COrdersFilter& f) { f.m_bAllAccounts = 0, f.m_aAccounts = { "ACC2" }; },
            nullptr, false },
        // Sides.
        { "buy hidden", [](COrdersFilter& f) { f.m_bShowBuy = 0; }, nullptr, false },
        { "sell shown while buy hidden", [](COrdersFilter& f) { f.m_bShowBuy = 0; },
            [](COrderRec& r) { Put(r.szBuySell, "S"); }, true },
        { "sell hidden", [](COrdersFilter& f) { f.m_bShowSell = 0; },
            [](COrderRec& r) { Put(r.szBuySell, "S"); }, false },
        { "a side that is neither passes", [](COrdersFilter& f) { f.m_bShowBuy = f.m_bShowSell = 0; },
            [](COrderRec& r) { Put(r.szBuySell, "X"); }, true },
        // Statuses.
        { "open hidden", [](COrdersFilter& f) { f.m_bShowOpen = 0; }, nullptr, false },
        { "inactive hidden", [](COrdersFilter& f) { f.m_bShowInactive = 0; }, status("Inactive"), false },
        { "matched hidden", [](COrdersFilter& f) { f.m_bShowMatched = 0; }, status("Matched"), false },
        { "amended hidden", [](COrdersFilter& f) { f.m_bShowAmended = 0; }, status("Amended"), false },
        { "withdrawn hidden", [](COrdersFilter& f) { f.m_bShowWithdrawn = 0; }, status("Withdraw"), false },
        { "unapproved hidden", [](COrdersFilter& f) { f.m_bShowUnapproved = 0; }, status("Unappr."), false },
        { "expired hidden", [](COrdersFilter& f) { f.m_bShowExpired = 0; }, status("Expired"), false },
        { "matched shown while open hidden", [](COrdersFilter& f) { f.m_bShowOpen = 0; }, status("Matched"),
            true },
        { "a status of no name passes",
            [](COrdersFilter& f) {
                // With every status switch cleared, a status outside the recognised names is still
                // accepted, so only known statuses can be hidden.
                f.m_bShowOpen = f.m_bShowInactive = f.m_bShowMatched = f.m_bShowAmended = 0;
                f.m_bShowWithdrawn = f.m_bShowUnapproved = f.m_bShowExpired = 0;
            },
            status("Error"), true },
        // Fill conditions: 28+15 fill or kill, 15 alone all or none, 28+17 fill and cancel, 17 fill any.
        { "fill or kill hidden", [](COrdersFilter& f) { f.m_bShowFillOrKill = 0; }, flags({ 1, 15, 28 }),
            false },
        { "fill or kill is not all or none", [](COrdersFilter& f) { f.m_bShowAllOrNone = 0; },
            flags({ 1, 15, 28 }), true },
        { "all or none hidden", [](COrdersFilter& f) { f.m_bShowAllOrNone = 0; }, flags({ 1, 15 }), false },
        { "all or none is not fill or kill", [](COrdersFilter& f) { f.m_bShowFillOrKill = 0; },
            flags({ 1, 15 }), true },
        { "fill and cancel hidden", [](COrdersFilter& f) { f.m_bShowFillAndCancel = 0; },
            flags({ 1, 17, 28 }), false },
        { "fill and cancel also carries fill any", [](COrdersFilter& f) { f.m_bShowFillAny = 0; },
            flags({ 1, 17, 28 }), false },
        { "fill any is not fill and cancel", [](COrdersFilter& f) { f.m_bShowFillAndCancel = 0; },
            flags({ 1, 17 }), true },
        { "flag 28 alone hides nothing",
            [](COrdersFilter& f) {
                // Flag 28 needs 15 or 17 beside it to form a fill condition, so with only flag 1
                // also set, all four switches cleared hide nothing.
                f.m_bShowFillOrKill = f.m_bShowAllOrNone = f.m_bShowFillAndCancel = f.m_bShowFillAny = 0;
            },
            flags({ 1, 28 }), true },
        // Kinds, stop and validity.
        { "market hidden", [](COrdersFilter& f) { f.m_bShowMarket = 0; }, flags({ 0 }), false },
        { "limit hidden", [](COrdersFilter& f) { f.m_bShowLimit = 0; }, nullptr, false },
        { "stop hidden", [](COrdersFilter& f) { f.m_bShowStop = 0; }, flags({ 1, 12 }), false },
        { "not stop hidden", [](COrdersFilter& f) { f.m_bShowNotStop = 0; }, nullptr, false },
        { "stop shown while not stop hidden", [](COrdersFilter& f) { f.m_bShowNotStop = 0; },
            flags({ 1, 12 }), true },
        { "flag 13 hidden", [](COrdersFilter& f) { f.m_bShowFlag13 = 0; }, flags({ 1, 13 }), false },
        { "market maker hidden", [](COrdersFilter& f) { f.m_bShowMarketMaker = 0; }, flags({ 1, 5 }), false },
        { "session hidden", [](COrdersFilter& f) { f.m_bShowSession = 0; }, flags({ 1, 24 }), false },
        { "day hidden", [](COrdersFilter& f) { f.m_bShowDay = 0; }, flags({ 1, 25 }), false },
        { "good till cancelled hidden", [](COrdersFilter& f) { f.m_bShowGoodTillCancelled = 0; },
            flags({ 1, 27 }), false },
        { "good till date hidden", [](COrdersFilter& f) { f.m_bShowGoodTillDate = 0; }, flags({ 1, 26 }),
            false },
        { "good till time hidden", [](COrdersFilter& f) { f.m_bShowGoodTillTime = 0; }, flags({ 1, 23 }),
            false },
        { "good till date shown while good till time hidden",
            [](COrdersFilter& f) { f.m_bShowGoodTillTime = 0; }, flags({ 1, 26 }), true },
        // Order numbers (the order is number 7).
        { "range 5..0 shows 7", [](COrdersFilter& f) { f.m_nLowestOrderNo = 5; }, nullptr, true },
        { "range 5..0 shows 5", [](COrdersFilter& f) { f.m_nLowestOrderNo = 5; },
            [](COrderRec& r) { r.nOrderNo = 5; }, true },
        { "range 5..0 hides 4", [](COrdersFilter& f) { f.m_nLowestOrderNo = 5; },
            [](COrderRec& r) { r.nOrderNo = 4; }, false },
        { "range 5..0 shows the greatest number", [](COrdersFilter& f) { f.m_nLowestOrderNo = 5; },
            [](COrderRec& r) { r.nOrderNo = 0xFFFFFFFFu; }, true },
        { "range 0..6 hides 7", [](COrdersFilter& f) { f.m_nHighestOrderNo = 6; }, nullptr, false },
        { "range 0..7 shows 7", [](COrdersFilter& f) { f.m_nHighestOrderNo = 7; }, nullptr, true },
        { "range compared unsigned",
            [](COrdersFilter& f) { f.m_nLowestOrderNo = 0x80000000u, f.m_nHighestOrderNo = 0x80000002u; },
            [](COrderRec& r) { r.nOrderNo = 0x80000001u; }, true },
        // The time-of-day window 10:00:00 - 12:00:00, on any day.
        { "12:00:00 shown",
            [](COrdersFilter& f) {
                // The window's date differs from the order's date and is ignored. Both ends are
                // inclusive to the second.
                f.m_tFromTime = CDateTime(2000, 1, 1, 10, 0, 0),
                f.m_tToTime = CDateTime(2000, 1, 1, 12, 0, 0);
            },
            at(12, 0, 0), true },
        { "12:00:01 hidden",
            [](COrdersFilter& f) {
                f.m_tFromTime = CDateTime(2000, 1, 1, 10, 0, 0),
                f.m_tToTime = CDateTime(2000, 1, 1, 12, 0, 0);
            },
            at(12, 0, 1), false },
        { "10:00:00 shown",
            [](COrdersFilter& f) {
                f.m_tFromTime = CDateTime(2000, 1, 1, 10, 0, 0),
                f.m_tToTime = CDateTime(2000, 1, 1, 12, 0, 0);
            },
            at(10, 0, 0), true },
        { "09:59:59 hidden", [](COrdersFilter& f) { f.m_tFromTime = CDateTime(2000, 1, 1, 10, 0, 0); },
            at(9, 59, 59), false },
        { "an invalid order time passes",
            [](COrdersFilter& f) {
                // An order without a valid entry time skips the window even when the window is one
                // second wide.
                f.m_tFromTime = CDateTime(2000, 1, 1, 10, 0, 0),
                f.m_tToTime = CDateTime(2000, 1, 1, 10, 0, 1);
            },
            [](COrderRec& r) { r.dtEntry = CDateTime(); }, true },
    };
    // A null set or edit leaves the baseline as it is; a fresh filter and order per row keep cases
    // from affecting one another.
    for (const Case& c : cases) {
        COrdersFilter f = On();
        if (c.set)
            c.set(f);
        COrderRec r = Order();
        if (c.edit)
            c.edit(r);
        EXPECT_EQ(f.Match(r), c.shown) << c.name;
    }
}

// The switches are compared against side and status names in the current language, not against
// fixed English codes.
TEST_F(OrdersCriteria, SidesAndStatusesAreComparedInTheUsersLanguage)
{
    // The language is global, which is why each description case below sets its own before it
    // runs.
    fw::setLanguage(fw::Language::Hungarian);
    COrdersFilter f = On();
    f.m_bShowBuy = 0;
    f.m_bShowWithdrawn = 0;
    COrderRec r = Order();
    // In this language "V" is the buy side, so hiding buys rejects it.
    Put(r.szBuySell, "V"); // buy
    EXPECT_FALSE(f.Match(r));
    // "B" is no side here, so the hidden buy side does not apply and the order passes.
    Put(r.szBuySell, "B"); // no side in Hungarian
    EXPECT_TRUE(f.Match(r));
    // The test expects this status text to come under the withdrawn switch, which is cleared.
    Put(r.szStatus, "Visszavont");
    EXPECT_FALSE(f.Match(r));
}

// GetDescription appends to the title it is given. With filtering off nothing is added, even when
// other fields are set; with filtering on, a marker or the named criteria follow.
TEST_F(OrdersCriteria, DescriptionTable)
{
    const int sec1 = m_sec1;
    struct Case {
        fw::Language language;
        std::function<void(COrdersFilter&)> set;
        const char* title;
    } cases[] = {
        { fw::Language::English, [](COrdersFilter& f) { f.m_bNoFiltering = 1, f.m_nLowestOrderNo = 5; },
            "Orders" },
        { fw::Language::English, nullptr, "Orders filtered" },
        { fw::Language::Hungarian, nullptr, "Orders szűrt" },
        { fw::Language::English,
            [=](COrdersFilter& f) {
                // A single-item list in force is named. Security, board (row 1) and user appear in
                // that order, followed by the number range.
                f.m_bAllSecurities = 0, f.m_aSecurities = { sec1 };
                f.m_bAllBoards = 0, f.m_aBoards = { 1 };
                f.m_bAllUsers = 0, f.m_aUsers = { "U1" };
                f.m_nLowestOrderNo = 5, f.m_nHighestOrderNo = 4000000000u;
            },
            "Orders SEC1/Second board U1 from 5 to 4000000000" },
        { fw::Language::Hungarian, [](COrdersFilter& f) { f.m_nLowestOrderNo = 5, f.m_nHighestOrderNo = 9; },
            "Orders  ettől: 5 eddig: 9" },
        // Two of a list, or a list not in force, name nothing; accounts and times never show.
        { fw::Language::English,
            [=](COrdersFilter& f) {
                // Two entries name nothing even if they are the same security, and the board list
                // is ignored because its all switch is still set.
                f.m_bAllSecurities = 0, f.m_aSecurities = { sec1, sec1 };
                f.m_aBoards = { 0 };
                f.m_bAllAccounts = 0, f.m_aAccounts = { "ACC1" };
                f.m_tFromTime = CDateTime(2000, 1, 1, 10, 0, 0);
            },
            "Orders filtered" },
    };
    for (const Case& c : cases) {
        fw::setLanguage(c.language);
        COrdersFilter f = On();
        if (c.set)
            c.set(f);
        // The title starts as "Orders" so that the expectations show exactly what GetDescription
        // adds after it.
        std::string title = "Orders";
        f.GetDescription(title);
        // The description is built in code page 1250, so it is converted to UTF-8 before being
        // compared with the literal expectations.
        EXPECT_EQ(fw::cp1250ToUtf8(title), c.title);
    }
}

// The archive form, written out by hand.
std::vector<uint8_t> GoldenOrders()
{
    // Word writes 16 bits and DWord writes 32 bits; all three lists begin with a 16-bit all
    // switch.
    Bytes b;
    b.Word(0); // no filtering
    // Securities store each code along with the row it had when saved; a 32-bit count comes first.
    b.Word(0).DWord(1).Str(kSec1Key).DWord(0); // securities: SEC1, stored at row 0
    b.Word(0).DWord(1).Str("BRD2"); // boards
    // The user count is written as a 16-bit word, unlike the 32-bit counts of the securities and
    // boards lists.
    b.Word(0).Word(2).Str("U1").Str("U22"); // users
    // Only the switch is written when all is set; m_aAccounts is left out no matter what it holds.
    b.Word(1); // all accounts: no list follows
    // Show switches in the archive's order: buy, sell, open, inactive, matched,
    // amended, withdrawn, unapproved, expired, market maker, market, limit,
    // stop, not stop, flag 13, all or none, fill or kill, fill and cancel,
    // fill any, session, day, good till cancelled, good till time, good till date.
    for (uint16_t v = 1; v <= 24; ++v)
        b.Word(v);
    // Lowest, then highest order number, each 32 bits.
    b.DWord(5).DWord(0x01020304); // order numbers
    // Each time is a 32-bit word (0 valid, 1 invalid) followed by eight bytes of value.
    b.DWord(0).Raw({ 0, 0, 0, 0, 0, 0, 0xD0, 0x3F }); // from: valid, day 0.25 (06:00)
    b.DWord(1).Raw({ 0, 0, 0, 0, 0, 0, 0, 0 }); // to: invalid
    // m_nReserved 0x1122334455667788 is written low byte first.
    b.Raw({ 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11 }); // reserved
    return b.Get();
}

TEST_F(OrdersCriteria, ArchiveBytesWrittenByHand)
{
    COrdersFilter f = On();
    f.m_bAllSecurities = 0, f.m_aSecurities = { m_sec1 };
    f.m_bAllBoards = 0, f.m_aBoards = { 1 };
    f.m_bAllUsers = 0, f.m_aUsers = { "U1", "U22" };
    f.m_aAccounts = { "ACC9" }; // not stored: its all switch is set
    int32_t* switches[] = { &f.m_bShowBuy, &f.m_bShowSell, &f.m_bShowOpen, &f.m_bShowInactive,
        &f.m_bShowMatched, &f.m_bShowAmended, &f.m_bShowWithdrawn, &f.m_bShowUnapproved, &f.m_bShowExpired,
        &f.m_bShowMarketMaker, &f.m_bShowMarket, &f.m_bShowLimit, &f.m_bShowStop, &f.m_bShowNotStop,
        &f.m_bShowFlag13, &f.m_bShowAllOrNone, &f.m_bShowFillOrKill, &f.m_bShowFillAndCancel,
        &f.m_bShowFillAny, &f.m_bShowSession, &f.m_bShowDay, &f.m_bShowGoodTillCancelled,
        &f.m_bShowGoodTillTime, &f.m_bShowGoodTillDate };
    for (int i = 0; i < 24; ++i)
        *switches[i] = (i + 1) | 0x30000; // only the low 16 bits are stored
    f.m_nLowestOrderNo = 5, f.m_nHighestOrderNo = 0x01020304;
    // This value is the 06:00 of day zero that the golden stream encodes.
    f.m_tFromTime = CDateTime(1899, 12, 30, 6, 0, 0);
    f.m_nReserved = 0x1122334455667788;
    EXPECT_EQ(Stored(f), GoldenOrders());

    COrdersFilter loaded;
    // Loading resolves the stored security code back to its current row, m_sec1.
    LoadInto(loaded, GoldenOrders());
    EXPECT_EQ(loaded.m_bNoFiltering, 0);
    EXPECT_EQ(loaded.m_aSecurities, std::vector<int>({ m_sec1 }));
    EXPECT_EQ(loaded.m_aBoards, std::vector<int>({ 1 }));
    EXPECT_EQ(loaded.m_aUsers, std::vector<std::string>({ "U1", "U22" }));
    EXPECT_EQ(loaded.m_bAllAccounts, 1);
    // The loaded all switch is set and no account list was stored, so the list comes back empty.
    EXPECT_TRUE(loaded.m_aAccounts.empty());
    EXPECT_EQ(loaded.m_bShowBuy, 1);
    // Spot checks of the switch order: flag 13 is the 15th word and fill any the 19th.
    EXPECT_EQ(loaded.m_bShowGoodTillTime, 23);
    EXPECT_EQ(loaded.m_bShowGoodTillDate, 24);
    EXPECT_EQ(loaded.m_bShowFlag13, 15);
    EXPECT_EQ(loaded.m_bShowFillAny, 19);
    EXPECT_EQ(loaded.m_nHighestOrderNo, 0x01020304u);
    EXPECT_EQ(loaded.m_tFromTime, CDateTime(1899, 12, 30, 6, 0, 0));
    EXPECT_FALSE(loaded.m_tToTime.IsValid());
    EXPECT_EQ(loaded.m_nReserved, 0x1122334455667788);
    // Storing the loaded filter again gives the identical bytes, the reserved field included.
    EXPECT_EQ(Stored(loaded), GoldenOrders());
}

TEST_F(OrdersCriteria, ArchiveStopsAfterANonzeroNoFilteringWord)
{
    iMMOverWrite = 2; // Reset turns the criteria on; the stored word turns them off
    COrdersFilter reset;
    // A nonzero no-filtering word is all that gets written; no field after it is stored.
    reset.m_bNoFiltering = 1;
    EXPECT_EQ(Stored(reset), Bytes().Word(1).Get());

    COrdersFilter f;
    // These fields are changed before loading to show that the load resets them.
    f.m_aUsers = { "U1" };
    f.m_bShowOpen = 0;
    // 0x10002 stores as 2, and whatever follows is not read.
    LoadInto(f, Bytes().Word(2).Raw({ 0xFF, 0xFF, 0xFF }).Get());
    // The nonzero word is kept as read, and the 0xFF bytes after it are never read, so no error
    // occurs.
    EXPECT_EQ(f.m_bNoFiltering, 2);
    // Everything else ends up as Reset leaves it in mode 2, which is why withdrawn is hidden.
    EXPECT_TRUE(f.m_aUsers.empty());
    EXPECT_EQ(f.m_bShowOpen, 1);
    EXPECT_EQ(f.m_bShowWithdrawn, 0); // the rest as Reset leaves it
}

TEST_F(OrdersCriteria, ReloadingFindsRowsByCodeAndDropsVanishedOnes)
{
    // Three securities are stored with their rows. Loading finds each by its code: kSec1Key comes
    // back at its current row despite stored row 7, the unknown code is dropped even though its
    // row exists, and kSec2Key resolves. BRD9 is dropped and BRD1 becomes row 0. Users and
    // accounts both have their all switch set.
    const auto bytes = Bytes()
                           .Word(0)
                           .Word(0)
                           .DWord(3)
                           .Str(kSec1Key)
                           .DWord(7) // stale row: found again by its code
                           .Str("0BRD9INSTR0000099")
                           .DWord(1) // row 1 holds another code: gone
                           .Str(kSec2Key)
                           .DWord(1)
                           .Word(0)
                           .DWord(2)
                           .Str("BRD9") // gone
                           .Str("BRD1")
                           .Word(1)
                           .Word(1);
    // The rest of the archive: 24 switches, order numbers 0 and 0, two invalid times and zero
    // reserved bytes.
    Bytes all = bytes;
    for (int i = 0; i < 24; ++i)
        all.Word(1);
    all.DWord(0).DWord(0).DWord(1).Raw({ 0, 0, 0, 0, 0, 0, 0, 0 }).DWord(1).Raw({ 0, 0, 0, 0, 0, 0, 0, 0 });
    all.Raw({ 0, 0, 0, 0, 0, 0, 0, 0 });
    COrdersFilter f;
    LoadInto(f, all.Get());
    // The surviving rows keep their order from the archive.
    EXPECT_EQ(f.m_aSecurities, std::vector<int>({ m_sec1, m_sec2 }));
    EXPECT_EQ(f.m_aBoards, std::vector<int>({ 0 }));
}

TEST_F(OrdersCriteria, ATruncatedArchiveThrowsAndChangesNothing)
{
    const std::vector<uint8_t> golden = GoldenOrders();
    // The state before loading is recorded as stored bytes, so that any partial change would show
    // up as a difference.
    COrdersFilter f = On();
    f.m_aUsers = { "KEEP" };
    const std::vector<uint8_t> before = Stored(f);
    // Each shorter prefix of the golden stream, the empty one included, must throw
    // fw::ArchiveError and leave the filter exactly as it was before the load.
    for (size_t n = 0; n < golden.size(); ++n) {
        const std::vector<uint8_t> cut(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(LoadInto(f, cut), fw::ArchiveError) << n;
        EXPECT_EQ(Stored(f), before) << n;
    }
}

} // namespace
