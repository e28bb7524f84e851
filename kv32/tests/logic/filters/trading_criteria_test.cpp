/*
 * Tests the four trading criteria classes: negotiated deals, trades, last trades and private
 * orders. Each match table starts from a record built by the fixture that every default criterion
 * lets through. It switches filtering on, applies one setter and at most one record edit, then
 * compares Match with the expected visibility, so each row tests one rule. The archive tests write
 * the expected bytes by hand with Bytes and compare them with Stored. They then load those bytes
 * with LoadInto and store again to prove the round trip. Truncated archives must throw and leave
 * the loaded criteria unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "logic/filters_fixture.h"
#include "fw/core/codepage.h"
#include "kv32/logic/filters/private_order_filter.h"
#include "kv32/logic/filters/trading_filters.h"

namespace {

using namespace kv32test;

// A from time of 06:00 (day 0.25) and an invalid to time, as stored.
Bytes& Times(Bytes& b)
{
    // The from time comes first, each time after its own DWord, and the bytes must sit exactly
    // where the deals archive expects them, because DealsArchiveBytesWrittenByHand compares whole
    // byte vectors.
    b.DWord(0).Raw({ 0, 0, 0, 0, 0, 0, 0xD0, 0x3F });
    // Returns the builder, so Times can be called after a chain of Word and DWord calls.
    return b.DWord(1).Raw({ 0, 0, 0, 0, 0, 0, 0, 0 });
}

// The records built here use board "BRD1". The archive tests show that board index 0 is stored as
// "BRD1" and index 1 as "BRD2", so a board list of { 0 } matches these records.
class TradingCriteria : public CriteriaTables {
protected:
    // Deal number 7, buy side, status "Open" and 11:00:00 are the values the deals table measures
    // against; for example, a lowest deal number of 5 passes it and 8 hides it.
    static CNegDealRec Deal()
    {
        CNegDealRec r {};
        r.nDealNo = 7;
        Put(r.szSecurityCode, kSec1Key);
        Put(r.szBoardCode, "BRD1");
        Put(r.szUser, "U1");
        Put(r.szTrdAcc, "ACC1");
        Put(r.szBuySell, "B");
        Put(r.szStatus, "Open");
        // The window rows use a date in 2000, yet a 10:00 to 11:00 window still shows this deal,
        // so only the time of day is compared and the end of the window is inclusive.
        r.dtDeal = CDateTime(2026, 12, 11, 11, 0, 0);
        return r;
    }
    // The buy order is 5 and the sell order is 15, so an order range of 10..20 catches only the
    // sell order, 1..6 only the buy order, and 6..14 neither.
    static CTradeRec Trade()
    {
        CTradeRec r {};
        r.nTradeNo = 70;
        r.nBuyOrderNo = 5;
        r.nSellOrderNo = 15;
        Put(r.szSecurityCode, kSec1Key);
        Put(r.szBoardCode, "BRD1");
        Put(r.szBuyUser, "BU");
        Put(r.szSellUser, "SU");
        Put(r.szBuyTrdAcc, "BACC");
        Put(r.szSellTrdAcc, "SACC");
        Put(r.szStatus, "Matched");
        r.dtTrade = CDateTime(2026, 12, 11, 11, 0, 0);
        return r;
    }
    // The source name is what m_strType is compared with; the table shows that the comparison is
    // case-sensitive.
    static LastTradeRec Last()
    {
        LastTradeRec r;
        Put(r.szCode, kSec1Key);
        Put(r.szSourceName, "Auction");
        return r;
    }
    // Flags({ 1 }) is the baseline type: the "limit hidden" and "not stop hidden" rows hide this
    // record unedited, so it counts as both limit and not-stop.
    static CLocalOrderRec Private()
    {
        CLocalOrderRec r;
        Put(r.szWorkArea, "DESK A");
        Put(r.szSecurityCode, kSec1Key);
        Put(r.szTrdAcc, "ACC1");
        Put(r.szBuySell, "B");
        Put(r.szStatus, "New");
        Put(r.szType, Flags({ 1 }));
        return r;
    }
};

// Each block moves fields away from their reset values, calls Reset, and checks that the switches
// are back on, the lists are empty and the ranges are zero.
TEST_F(TradingCriteria, ResetLeavesEveryCriteriaOffWithListsIgnored)
{
    CNDealsFilter deals;
    // The comma operator chains the assignments in one statement; each field gets a value Reset
    // must undo.
    deals.m_bNoFiltering = 0, deals.m_bShowBuy = 0, deals.m_aUsers = { "U" }, deals.m_nLowestDealNo = 3;
    deals.Reset();
    EXPECT_EQ(deals.m_bNoFiltering, 1);
    EXPECT_EQ(deals.m_bShowBuy, 1);
    EXPECT_TRUE(deals.m_aUsers.empty());
    EXPECT_EQ(deals.m_nLowestDealNo, 0u);

    CTradesFilter trades;
    trades.m_strFromTime = "100000";
    trades.m_bAllBoards = 0;
    // Reset turns all-boards back on but does not touch the time texts, which are also absent from
    // the archive.
    trades.Reset();
    EXPECT_EQ(trades.m_bAllBoards, 1);
    EXPECT_EQ(trades.m_strFromTime, "100000"); // the window's, not the criteria's

    CPrivateOrderFilter priv;
    priv.m_bShowFillOrKill = 0, priv.m_aWAI = { "X" };
    priv.Reset();
    EXPECT_EQ(priv.m_bShowFillOrKill, 1);
    EXPECT_TRUE(priv.m_aWAI.empty());

    CLastNFilter last;
    last.m_strType = "Auction";
    // Reset clears the type text and also switches filtering off again, as m_bNoFiltering becomes
    // 1.
    last.Reset();
    EXPECT_TRUE(last.m_strType.empty());
    EXPECT_EQ(last.m_bNoFiltering, 1);
}

// An all flag set to 0 with an empty list hides every deal. A highest deal number of 0 sets no
// upper bound, because 7 passes with range 5..0. A status the switches don't name passes whatever
// they say, and an invalid deal time passes any window.
TEST_F(TradingCriteria, DealsMatchTable)
{
    using Set = std::function<void(CNDealsFilter&)>;
    // Builds a record edit that overwrites the status text, so several rows can share one shape.
    auto status = [](const char* text) { return [text](CNegDealRec& r) { Put(r.szStatus, text); }; };
    // Copied into a local so the [=] lambdas capture the number itself rather than the fixture.
    const int sec2 = m_sec2;
    // A null set leaves the criteria at their defaults with filtering on. A null edit keeps the
    // baseline record. shown is the expected result of Match.
    struct Case {
        const char* name;
        Set set;
        std::function<void(CNegDealRec&)> edit;
        bool shown;
    } cases[] = {
        { "on, untouched", nullptr, nullptr, true },
        { "empty securities", [](CNDealsFilter& f) { f.m_bAllSecurities = 0; }, nullptr, false },
        { "empty boards", [](CNDealsFilter& f) { f.m_bAllBoards = 0; }, nullptr, false },
        { "empty users", [](CNDealsFilter& f) { f.m_bAllUsers = 0; }, nullptr, false },
        { "empty accounts", [](CNDealsFilter& f) { f.m_bAllAccounts = 0; }, nullptr, false },
        { "other security", [=](CNDealsFilter& f) { f.m_bAllSecurities = 0, f.m_aSecurities = { sec2 }; },
            nullptr, false },
        { "listed board", [](CNDealsFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 0 }; }, nullptr, true },
        { "listed account", [](CNDealsFilter& f) { f.m_bAllAccounts = 0, f.m_aAccounts = { "ACC1" }; },
            nullptr, true },
        { "buy hidden", [](CNDealsFilter& f) { f.m_bShowBuy = 0; }, nullptr, false },
        { "sell hidden", [](CNDealsFilter& f) { f.m_bShowSell = 0; },
            [](CNegDealRec& r) { Put(r.szBuySell, "S"); }, false },
        { "open hidden", [](CNDealsFilter& f) { f.m_bShowOpen = 0; }, nullptr, false },
        { "amended hidden", [](CNDealsFilter& f) { f.m_bShowAmended = 0; }, status("Amended"), false },
        { "unapproved hidden", [](CNDealsFilter& f) { f.m_bShowUnapproved = 0; }, status("Unappr."), false },
        { "unconfirmed hidden", [](CNDealsFilter& f) { f.m_bShowUnconfirmed = 0; }, status("Unconf."),
            false },
        { "matched hidden", [](CNDealsFilter& f) { f.m_bShowMatched = 0; }, status("Matched"), false },
        { "withdrawn hidden", [](CNDealsFilter& f) { f.m_bShowWithdrawn = 0; }, status("Withdraw"), false },
        { "a status of no name passes", [](CNDealsFilter& f) { f.m_bShowOpen = f.m_bShowMatched = 0; },
            status("Inactive"), true },
        { "range 5..0", [](CNDealsFilter& f) { f.m_nLowestDealNo = 5; }, nullptr, true },
        { "range 8..0", [](CNDealsFilter& f) { f.m_nLowestDealNo = 8; }, nullptr, false },
        { "window ends at the deal's time",
            [](CNDealsFilter& f) {
                f.m_tFromTime = CDateTime(2000, 1, 1, 10, 0, 0),
                f.m_tToTime = CDateTime(2000, 1, 1, 11, 0, 0);
            },
            nullptr, true },
        { "window ends a second before",
            [](CNDealsFilter& f) { f.m_tToTime = CDateTime(2000, 1, 1, 10, 59, 59); }, nullptr, false },
        { "invalid deal time passes",
            [](CNDealsFilter& f) { f.m_tToTime = CDateTime(2000, 1, 1, 10, 59, 59); },
            [](CNegDealRec& r) { r.dtDeal = CDateTime(); }, true },
    };
    // Each row gets a fresh criteria object and record, so no row's setter or edit leaks into the
    // next.
    for (const Case& c : cases) {
        CNDealsFilter f;
        // A set m_bNoFiltering makes Match show every record, as the trades "off" row shows, so it
        // is cleared before each row's setter runs.
        f.m_bNoFiltering = 0;
        if (c.set)
            c.set(f);
        CNegDealRec r = Deal();
        if (c.edit)
            c.edit(r);
        // The row name is streamed into the failure so a failing row identifies itself.
        EXPECT_EQ(f.Match(r), c.shown) << c.name;
    }
}

// A trade passes the user or account lists if either its buyer's or its seller's entry is listed.
// It passes the order range if either order number falls inside. Time texts are HHMMSS bounds,
// inclusive at both ends. A text of the wrong length, with letters or with an impossible hour
// bounds nothing, and an invalid trade time passes any bound.
TEST_F(TradingCriteria, TradesMatchTable)
{
    using Set = std::function<void(CTradesFilter&)>;
    // Returns an edit that moves the trade to the given time on the baseline date, so only the
    // time of day differs between rows.
    auto at = [](int h, int m, int s) {
        return [=](CTradeRec& r) { r.dtTrade = CDateTime(2026, 12, 11, h, m, s); };
    };
    // Copied into a local so the [=] lambda captures the value rather than the fixture.
    const int sec1 = m_sec1;
    struct Case {
        const char* name;
        Set set;
        std::function<void(CTradeRec&)> edit;
        bool shown;
    } cases[] = {
        { "off", [](CTradesFilter& f) { f.m_bNoFiltering = 1, f.m_bShowMatched = 0; }, nullptr, true },
        { "on, untouched", nullptr, nullptr, true },
        { "listed security", [=](CTradesFilter& f) { f.m_bAllSecurities = 0, f.m_aSecurities = { sec1 }; },
            nullptr, true },
        { "other board", [](CTradesFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 1 }; }, nullptr, false },
        { "the buyer listed", [](CTradesFilter& f) { f.m_bAllUsers = 0, f.m_aUsers = { "BU" }; }, nullptr,
            true },
        { "the seller listed", [](CTradesFilter& f) { f.m_bAllUsers = 0, f.m_aUsers = { "SU" }; }, nullptr,
            true },
        { "neither user listed", [](CTradesFilter& f) { f.m_bAllUsers = 0, f.m_aUsers = { "XU" }; }, nullptr,
            false },
        { "the seller's account listed",
            [](CTradesFilter& f) { f.m_bAllAccounts = 0, f.m_aAccounts = { "SACC" }; }, nullptr, true },
        { "neither account listed", [](CTradesFilter& f) { f.m_bAllAccounts = 0; }, nullptr, false },
        { "matched hidden", [](CTradesFilter& f) { f.m_bShowMatched = 0; }, nullptr, false },
        { "cancelled hidden", [](CTradesFilter& f) { f.m_bShowCancelled = 0; },
            [](CTradeRec& r) { Put(r.szStatus, "Cancel"); }, false },
        { "pending shown with both hidden",
            [](CTradesFilter& f) { f.m_bShowMatched = f.m_bShowCancelled = 0; },
            [](CTradeRec& r) { Put(r.szStatus, "Pending"); }, true },
        { "12:00:00 shown", [](CTradesFilter& f) { f.m_strFromTime = "100000", f.m_strToTime = "120000"; },
            at(12, 0, 0), true },
        { "12:00:01 hidden", [](CTradesFilter& f) { f.m_strFromTime = "100000", f.m_strToTime = "120000"; },
            at(12, 0, 1), false },
        { "09:59:59 hidden", [](CTradesFilter& f) { f.m_strFromTime = "100000"; }, at(9, 59, 59), false },
        { "a short time text bounds nothing", [](CTradesFilter& f) { f.m_strFromTime = "1200"; }, at(9, 0, 0),
            true },
        { "a time text of letters bounds nothing", [](CTradesFilter& f) { f.m_strToTime = "08aa00"; },
            at(9, 0, 0), true },
        { "an impossible time bounds nothing", [](CTradesFilter& f) { f.m_strToTime = "250000"; },
            at(9, 0, 0), true },
        { "an invalid trade time passes", [](CTradesFilter& f) { f.m_strToTime = "080000"; },
            [](CTradeRec& r) { r.dtTrade = CDateTime(); }, true },
        { "trade number in range",
            [](CTradesFilter& f) { f.m_nLowestTradeNo = 70, f.m_nHighestTradeNo = 70; }, nullptr, true },
        { "trade number out of range", [](CTradesFilter& f) { f.m_nLowestTradeNo = 71; }, nullptr, false },
        { "only the sell order in range",
            [](CTradesFilter& f) { f.m_nLowestOrderNo = 10, f.m_nHighestOrderNo = 20; }, nullptr, true },
        { "only the buy order in range",
            [](CTradesFilter& f) { f.m_nLowestOrderNo = 1, f.m_nHighestOrderNo = 6; }, nullptr, true },
        { "neither order in range",
            [](CTradesFilter& f) { f.m_nLowestOrderNo = 6, f.m_nHighestOrderNo = 14; }, nullptr, false },
    };
    for (const Case& c : cases) {
        CTradesFilter f;
        // Cleared before the setter, so the "off" row can switch it back on and show that it
        // overrides a hidden matched status.
        f.m_bNoFiltering = 0;
        if (c.set)
            c.set(f);
        CTradeRec r = Trade();
        if (c.edit)
            c.edit(r);
        // Names the failing row in the message.
        EXPECT_EQ(f.Match(r), c.shown) << c.name;
    }
}

// A last-trade record carries only a code, so its board is taken from the key. kSec1OnBrd2Key
// passes a board list of { 1 } and still counts as security sec1, while kSec1Key fails that list.
TEST_F(TradingCriteria, LastTradesMatchTable)
{
    // Locals so the [=] lambdas capture the numbers rather than the fixture.
    const int sec1 = m_sec1, sec2 = m_sec2;
    struct Case {
        const char* name;
        std::function<void(CLastNFilter&)> set;
        const char* code;
        bool shown;
    } cases[] = {
        { "on, untouched", nullptr, kSec1Key, true },
        { "empty securities", [](CLastNFilter& f) { f.m_bAllSecurities = 0; }, kSec1Key, false },
        { "listed security", [=](CLastNFilter& f) { f.m_bAllSecurities = 0, f.m_aSecurities = { sec1 }; },
            kSec1OnBrd2Key, true },
        { "other security", [=](CLastNFilter& f) { f.m_bAllSecurities = 0, f.m_aSecurities = { sec2 }; },
            kSec1Key, false },
        { "board of the key listed", [](CLastNFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 1 }; },
            kSec1OnBrd2Key, true },
        { "board of the key not listed", [](CLastNFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 1 }; },
            kSec1Key, false },
        { "type equal", [](CLastNFilter& f) { f.m_strType = "Auction"; }, kSec1Key, true },
        { "type compared exactly", [](CLastNFilter& f) { f.m_strType = "auction"; }, kSec1Key, false },
    };
    for (const Case& c : cases) {
        CLastNFilter f;
        f.m_bNoFiltering = 0;
        if (c.set)
            c.set(f);
        LastTradeRec r = Last();
        // Each row replaces the baseline code with its own key before matching.
        Put(r.szCode, c.code);
        EXPECT_EQ(f.Match(r), c.shown) << c.name;
    }
}

// An all-WAI flag of 0 with an empty list hides every order, and the board is read from the
// security key. Rows with the same fill flag, 15 or 17, are told apart by whether flag 28 is also
// set: with 28, 15 answers only to fill-or-kill and 17 to fill-and-cancel; without it, 15 answers
// to all-or-none and 17 to no switch.
TEST_F(TradingCriteria, PrivateOrdersMatchTable)
{
    using Set = std::function<void(CPrivateOrderFilter&)>;
    // Flags(set) is computed once, when the edit is built, and kept in the closure by value.
    auto flags = [](std::initializer_list<int> set) {
        return [text = Flags(set)](CLocalOrderRec& r) { Put(r.szType, text); };
    };
    // Builds an edit that replaces the status text.
    auto state = [](const char* text) { return [text](CLocalOrderRec& r) { Put(r.szStatus, text); }; };
    struct Case {
        const char* name;
        Set set;
        std::function<void(CLocalOrderRec&)> edit;
        bool shown;
    } cases[] = {
        { "on, untouched", nullptr, nullptr, true },
        { "empty WAI list", [](CPrivateOrderFilter& f) { f.m_bAllWAI = 0; }, nullptr, false },
        { "listed WAI", [](CPrivateOrderFilter& f) { f.m_bAllWAI = 0, f.m_aWAI = { "DESK A" }; }, nullptr,
            true },
        { "board of the key", [](CPrivateOrderFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 0 }; },
            nullptr, true },
        { "board of the key not listed",
            [](CPrivateOrderFilter& f) { f.m_bAllBoards = 0, f.m_aBoards = { 1 }; }, nullptr, false },
        { "empty accounts", [](CPrivateOrderFilter& f) { f.m_bAllAccounts = 0; }, nullptr, false },
        { "buy hidden", [](CPrivateOrderFilter& f) { f.m_bShowBuy = 0; }, nullptr, false },
        { "new hidden", [](CPrivateOrderFilter& f) { f.m_bShowNew = 0; }, nullptr, false },
        { "copy hidden", [](CPrivateOrderFilter& f) { f.m_bShowCopy = 0; }, state("Copy"), false },
        { "accepted hidden", [](CPrivateOrderFilter& f) { f.m_bShowAccepted = 0; }, state("Accepted"),
            false },
        { "amended hidden", [](CPrivateOrderFilter& f) { f.m_bShowAmended = 0; }, state("Amended"), false },
        { "rejected hidden", [](CPrivateOrderFilter& f) { f.m_bShowRejected = 0; }, state("Rejected"),
            false },
        { "market hidden", [](CPrivateOrderFilter& f) { f.m_bShowMarket = 0; }, flags({ 0 }), false },
        { "limit hidden", [](CPrivateOrderFilter& f) { f.m_bShowLimit = 0; }, nullptr, false },
        { "stop hidden", [](CPrivateOrderFilter& f) { f.m_bShowStop = 0; }, flags({ 1, 12 }), false },
        { "not stop hidden", [](CPrivateOrderFilter& f) { f.m_bShowNotStop = 0; }, nullptr, false },
        { "market maker hidden", [](CPrivateOrderFilter& f) { f.m_bShowMarketMaker = 0; }, flags({ 1, 5 }),
            false },
        { "flag 13 hidden", [](CPrivateOrderFilter& f) { f.m_bShowFlag13 = 0; }, flags({ 1, 13 }), false },
        { "good till time hidden", [](CPrivateOrderFilter& f) { f.m_bShowGoodTillTime = 0; },
            flags({ 1, 23 }), false },
        { "session hidden", [](CPrivateOrderFilter& f) { f.m_bShowSession = 0; }, flags({ 1, 24 }), false },
        // The fill conditions are told apart as on the orders window.
        { "fill or kill hidden", [](CPrivateOrderFilter& f) { f.m_bShowFillOrKill = 0; },
            flags({ 1, 15, 28 }), false },
        { "fill or kill is not all or none", [](CPrivateOrderFilter& f) { f.m_bShowAllOrNone = 0; },
            flags({ 1, 15, 28 }), true },
        { "all or none hidden", [](CPrivateOrderFilter& f) { f.m_bShowAllOrNone = 0; }, flags({ 1, 15 }),
            false },
        { "fill and cancel hidden", [](CPrivateOrderFilter& f) { f.m_bShowFillAndCancel = 0; },
            flags({ 1, 17, 28 }), false },
        { "fill any has no switch here", [](CPrivateOrderFilter& f) { f.m_bShowFillAndCancel = 0; },
            flags({ 1, 17 }), true },
    };
    for (const Case& c : cases) {
        CPrivateOrderFilter f;
        f.m_bNoFiltering = 0;
        if (c.set)
            c.set(f);
        CLocalOrderRec r = Private();
        if (c.edit)
            c.edit(r);
        EXPECT_EQ(f.Match(r), c.shown) << c.name;
    }
    // Statuses are matched in the current language: with Hungarian set, the Hungarian status text
    // below counts as new, so hiding new orders hides the record.
    fw::setLanguage(fw::Language::Hungarian);
    CPrivateOrderFilter f;
    f.m_bNoFiltering = 0, f.m_bShowNew = 0;
    CLocalOrderRec r = Private();
    // Record fields hold Windows-1250 text, so the UTF-8 literal is converted before Put.
    Put(r.szStatus, fw::utf8ToCp1250("Új").text);
    EXPECT_FALSE(f.Match(r));
}

// Filtering off leaves the title untouched. Filtering on with nothing to name appends "filtered".
// Listed securities and users, listed boards, ranges and the type text are appended in their own
// words, in the current language. A from-time text alone yields only "filtered", and a WAI list
// with all-WAI still set is not named.
TEST_F(TradingCriteria, DescriptionTable)
{
    const int sec1 = m_sec1;
    // Each helper returns a closure that owns the setter, builds a fresh criteria object with
    // filtering on, applies the setter and appends the description to the title it is given.
    auto deals = [](std::function<void(CNDealsFilter&)> set) {
        return [set](std::string& title) {
            CNDealsFilter f;
            f.m_bNoFiltering = 0;
            set(f);
            // The title already holds "T", and the expected texts begin with it, so GetDescription
            // appends rather than replaces.
            f.GetDescription(title);
        };
    };
    auto trades = [](std::function<void(CTradesFilter&)> set) {
        return [set](std::string& title) {
            CTradesFilter f;
            f.m_bNoFiltering = 0;
            set(f);
            f.GetDescription(title);
        };
    };
    auto last = [](std::function<void(CLastNFilter&)> set) {
        return [set](std::string& title) {
            CLastNFilter f;
            f.m_bNoFiltering = 0;
            set(f);
            f.GetDescription(title);
        };
    };
    auto priv = [](std::function<void(CPrivateOrderFilter&)> set) {
        return [set](std::string& title) {
            CPrivateOrderFilter f;
            f.m_bNoFiltering = 0;
            set(f);
            f.GetDescription(title);
        };
    };
    struct Case {
        fw::Language language;
        std::function<void(std::string&)> describe;
        const char* title;
    } cases[] = {
        { fw::Language::English, deals([](CNDealsFilter& f) { f.m_bNoFiltering = 1; }), "T" },
        { fw::Language::English, deals([](CNDealsFilter&) {}), "T filtered" },
        { fw::Language::English, deals([=](CNDealsFilter& f) {
             f.m_bAllSecurities = 0, f.m_aSecurities = { sec1 }, f.m_bAllUsers = 0, f.m_aUsers = { "U1" };
             f.m_nHighestDealNo = 9;
         }),
            "T SEC1 U1 to 9" },
        { fw::Language::English, trades([](CTradesFilter& f) { f.m_bNoFiltering = 1; }), "T" },
        { fw::Language::English, trades([](CTradesFilter& f) {
             f.m_bAllBoards = 0, f.m_aBoards = { 0 };
             f.m_nLowestTradeNo = 3;
             f.m_nLowestOrderNo = 4, f.m_nHighestOrderNo = 5;
         }),
            "T /Main board trades from 3 orders from 4 to 5" },
        { fw::Language::Hungarian, trades([](CTradesFilter& f) { f.m_nHighestTradeNo = 3; }),
            "T  kötések eddig: 3" },
        { fw::Language::English, trades([](CTradesFilter& f) { f.m_strFromTime = "100000"; }), "T filtered" },
        { fw::Language::English, last([](CLastNFilter& f) { f.m_strType = "Auction"; }), "T  by Auction" },
        { fw::Language::Hungarian, last([=](CLastNFilter& f) {
             f.m_bAllSecurities = 0, f.m_aSecurities = { sec1 },
             f.m_strType = fw::utf8ToCp1250("Aukció").text;
         }),
            "T SEC1 típus: Aukció" },
        { fw::Language::Hungarian, last([](CLastNFilter&) {}), "T szűrt" },
        { fw::Language::English,
            priv([](CPrivateOrderFilter& f) { f.m_bAllWAI = 0, f.m_aWAI = { "DESK A" }; }), "T  DESK A" },
        { fw::Language::English, priv([](CPrivateOrderFilter& f) { f.m_aWAI = { "DESK A" }; }),
            "T filtered" },
    };
    // The language is set per row because descriptions are built in whichever language is current
    // when GetDescription runs.
    for (const Case& c : cases) {
        fw::setLanguage(c.language);
        // Titles are built in Windows-1250 and converted to UTF-8 only for the comparison, so the
        // Hungarian expectations can be written as UTF-8 literals.
        std::string title = "T";
        c.describe(title);
        EXPECT_EQ(fw::cp1250ToUtf8(title), c.title);
    }
}

// The layout is a Word for no-filtering, then for each list a Word all flag. The list follows only
// when that flag is 0: securities with a DWord count, users and accounts with a Word count. After
// that come eight switch Words, the deal range as two DWords, and the times.
TEST_F(TradingCriteria, DealsArchiveBytesWrittenByHand)
{
    Bytes b;
    b.Word(0); // no filtering
    b.Word(0).DWord(1).Str(kSec2Key).DWord(1); // securities
    b.Word(1); // all boards
    b.Word(0).Word(1).Str("U1"); // users
    b.Word(0).Word(0); // accounts: an empty list
    // Distinct values 1 to 8 make a swapped pair of switches show up as a byte mismatch.
    for (uint16_t v = 1; v <= 8; ++v) // buy, sell, open, amended, unapproved, unconfirmed, matched, withdrawn
        b.Word(v);
    b.DWord(3).DWord(0xFFFFFFFF);
    Times(b);
    CNDealsFilter f;
    f.m_bNoFiltering = 0;
    f.m_bAllSecurities = 0, f.m_aSecurities = { m_sec2 };
    // All boards is still on, so this list is neither written nor kept: the loaded boards come
    // back empty.
    f.m_aBoards = { 0 };
    f.m_bAllUsers = 0, f.m_aUsers = { "U1" };
    f.m_bAllAccounts = 0;
    // The pointers are in archive order and get the same 1 to 8 values as the hand-written bytes.
    int32_t* switches[] = { &f.m_bShowBuy, &f.m_bShowSell, &f.m_bShowOpen, &f.m_bShowAmended,
        &f.m_bShowUnapproved, &f.m_bShowUnconfirmed, &f.m_bShowMatched, &f.m_bShowWithdrawn };
    for (int i = 0; i < 8; ++i)
        *switches[i] = i + 1;
    f.m_nLowestDealNo = 3, f.m_nHighestDealNo = 0xFFFFFFFF;
    // Must equal the from time that Times writes, date included, or the byte comparison fails.
    f.m_tFromTime = CDateTime(1899, 12, 30, 6, 0, 0);
    EXPECT_EQ(Stored(f), b.Get());

    CNDealsFilter loaded;
    // Loading into a default object must rebuild the lists, switches and times that were written.
    LoadInto(loaded, b.Get());
    EXPECT_EQ(loaded.m_aSecurities, std::vector<int>({ m_sec2 }));
    EXPECT_TRUE(loaded.m_aBoards.empty());
    EXPECT_EQ(loaded.m_bAllAccounts, 0);
    EXPECT_EQ(loaded.m_bShowUnconfirmed, 6);
    EXPECT_EQ(loaded.m_bShowWithdrawn, 8);
    EXPECT_EQ(loaded.m_tFromTime, CDateTime(1899, 12, 30, 6, 0, 0));
    // Storing what was loaded gives the same bytes, so nothing is lost or reordered in a round
    // trip.
    EXPECT_EQ(Stored(loaded), b.Get());
}

// Lists are skipped because every all flag is 1. Then come the two switches and the trade and
// order ranges as DWord pairs. Neither time text is written.
TEST_F(TradingCriteria, TradesArchiveCarriesTheRangesButNotTheTimeTexts)
{
    Bytes b;
    b.Word(0).Word(1).Word(1).Word(1).Word(1); // on, every list ignored
    b.Word(0).Word(2); // show matched, show cancelled
    b.DWord(10).DWord(20); // trade numbers
    b.DWord(30).DWord(40); // order numbers
    CTradesFilter f;
    f.m_bNoFiltering = 0;
    f.m_bShowMatched = 0, f.m_bShowCancelled = 2;
    f.m_nLowestTradeNo = 10, f.m_nHighestTradeNo = 20;
    f.m_nLowestOrderNo = 30, f.m_nHighestOrderNo = 40;
    f.m_strFromTime = "100000", f.m_strToTime = "120000";
    EXPECT_EQ(Stored(f), b.Get());

    CTradesFilter loaded;
    // Preset so the load can be seen to leave the from-time text alone rather than clear it.
    loaded.m_strFromTime = "090000";
    LoadInto(loaded, b.Get());
    EXPECT_EQ(loaded.m_nLowestTradeNo, 10u);
    EXPECT_EQ(loaded.m_nHighestOrderNo, 40u);
    EXPECT_EQ(loaded.m_bShowMatched, 0);
    EXPECT_EQ(loaded.m_strFromTime, "090000");
    EXPECT_TRUE(loaded.m_strToTime.empty());
}

// A board list is stored as a DWord count and board codes, so index 0 becomes "BRD1". The WAI list
// uses a Word count and its texts. Then 21 switch Words follow in the order listed below.
TEST_F(TradingCriteria, PrivateOrdersArchiveBytesWrittenByHand)
{
    Bytes b;
    b.Word(0); // no filtering
    b.Word(1); // all securities
    b.Word(0).DWord(1).Str("BRD1"); // boards
    b.Word(0).Word(1).Str("DESK A"); // WAI
    b.Word(1); // all accounts
    // buy, sell, new, copy, accepted, amended, rejected, market maker, market,
    // limit, stop, not stop, flag 13, all or none, fill or kill, fill and
    // cancel, session, day, good till cancelled, good till time, good till date.
    for (uint16_t v = 1; v <= 21; ++v)
        b.Word(v);
    CPrivateOrderFilter f;
    f.m_bNoFiltering = 0;
    f.m_bAllBoards = 0, f.m_aBoards = { 0 };
    f.m_bAllWAI = 0, f.m_aWAI = { "DESK A" };
    // Pointers in the same order as the hand-written Words; each gets its 1-based position.
    int32_t* switches[] = { &f.m_bShowBuy, &f.m_bShowSell, &f.m_bShowNew, &f.m_bShowCopy, &f.m_bShowAccepted,
        &f.m_bShowAmended, &f.m_bShowRejected, &f.m_bShowMarketMaker, &f.m_bShowMarket, &f.m_bShowLimit,
        &f.m_bShowStop, &f.m_bShowNotStop, &f.m_bShowFlag13, &f.m_bShowAllOrNone, &f.m_bShowFillOrKill,
        &f.m_bShowFillAndCancel, &f.m_bShowSession, &f.m_bShowDay, &f.m_bShowGoodTillCancelled,
        &f.m_bShowGoodTillTime, &f.m_bShowGoodTillDate };
    for (int i = 0; i < 21; ++i)
        *switches[i] = i + 1;
    EXPECT_EQ(Stored(f), b.Get());
    CPrivateOrderFilter loaded;
    LoadInto(loaded, b.Get());
    EXPECT_EQ(loaded.m_aWAI, std::vector<std::string>({ "DESK A" }));
    EXPECT_EQ(loaded.m_bShowGoodTillTime, 20);
    EXPECT_EQ(loaded.m_bShowGoodTillDate, 21);
    EXPECT_EQ(Stored(loaded), b.Get());
}

TEST_F(TradingCriteria, LastTradesArchiveBytesWrittenByHand)
{
    // No-filtering Word 0, all-securities Word 1, all-boards Word 0 with a DWord count and one
    // board code, then the type text.
    const auto golden = Bytes().Word(0).Word(1).Word(0).DWord(1).Str("BRD2").Str("Auction").Get();
    CLastNFilter f;
    f.m_bNoFiltering = 0;
    f.m_bAllBoards = 0, f.m_aBoards = { 1 };
    f.m_strType = "Auction";
    EXPECT_EQ(Stored(f), golden);
    CLastNFilter loaded;
    LoadInto(loaded, golden);
    EXPECT_EQ(loaded.m_aBoards, std::vector<int>({ 1 }));
    EXPECT_EQ(loaded.m_strType, "Auction");
    // A board that left the table is dropped.
    LoadInto(loaded, Bytes().Word(0).Word(1).Word(0).DWord(1).Str("GONE").Str("").Get());
    EXPECT_TRUE(loaded.m_aBoards.empty());
    // The all-boards flag is read as written and is not turned back on when its list loses its
    // last board.
    EXPECT_EQ(loaded.m_bAllBoards, 0);
}

// Every prefix of a whole record throws and leaves the criteria as they were.
template <class T> void ExpectEveryCutThrows(const std::vector<uint8_t>& whole, T& criteria)
{
    // The criteria's own stored bytes are the reference for unchanged state, taken before any cut
    // load.
    fw::Archive before;
    criteria.Serialize(before);
    // Every length from 0 to one byte short of the whole record is tried, so a cut can land in a
    // flag, a count or a string.
    for (size_t n = 0; n < whole.size(); ++n) {
        fw::Archive cut(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        // The byte count is streamed into a failure to show where the cut fell.
        EXPECT_THROW(criteria.Serialize(cut), fw::ArchiveError) << n;
        fw::Archive after;
        // Storing again after the failed load must give the same bytes, so a partial read never
        // leaves half-loaded fields behind.
        criteria.Serialize(after);
        EXPECT_EQ(after.bytes(), before.bytes()) << n;
    }
}

// Each whole record comes from criteria with a list or a text switched on, so the cuts also land
// inside counts and strings; each one is loaded into a fresh default object.
TEST_F(TradingCriteria, TruncatedArchivesThrow)
{
    {
        CNDealsFilter f;
        f.m_bNoFiltering = 0, f.m_bAllSecurities = 0, f.m_aSecurities = { m_sec1 }, f.m_bAllUsers = 0;
        const auto whole = Stored(f);
        CNDealsFilter g;
        ExpectEveryCutThrows(whole, g);
    }
    {
        CTradesFilter f;
        f.m_bNoFiltering = 0, f.m_bAllBoards = 0, f.m_aBoards = { 0, 1 };
        const auto whole = Stored(f);
        CTradesFilter g;
        ExpectEveryCutThrows(whole, g);
    }
    {
        CPrivateOrderFilter f;
        f.m_bNoFiltering = 0, f.m_bAllWAI = 0, f.m_aWAI = { "A", "B" };
        const auto whole = Stored(f);
        CPrivateOrderFilter g;
        ExpectEveryCutThrows(whole, g);
    }
    {
        CLastNFilter f;
        f.m_bNoFiltering = 0, f.m_strType = "Auction";
        const auto whole = Stored(f);
        CLastNFilter g;
        ExpectEveryCutThrows(whole, g);
    }
}

} // namespace
