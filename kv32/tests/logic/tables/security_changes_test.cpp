/*
 * Tests how the security table applies change reports (message type 33). Each report carries
 * tagged items ending in '#' and is addressed by a row and a security code. The tests check which
 * record field each tag reaches, how price limits are marked as sent, the status and distribution
 * rules, how broken reports are shown, and how the colour indication of pending rows moves over
 * ticks of ApplyPendingChanges. The Hints listener records every table update id and, for the
 * security table, the rows each hint marks. The SecurityChanges fixture adds two securities, the
 * second of distribution 'P', and Report sends each report with a rising sequence number.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "kv32/logic/tables/table_updates.h"
#include "logic/security_test_fixture.h"

namespace {

using namespace kv32test;

// Code of the fixture's first security; the second differs only in its instrument.
const char* const kCode = "0BRD1INSTR0000001";

class Hints : public CTableUpdateListener {
public:
    // Registration follows the object's life, so a test's listener is removed when the test ends.
    Hints() { KvAddTableListener(this); }
    ~Hints() override { KvRemoveTableListener(this); }
    void OnTableUpdate(uint16_t id, const fw::RowHint* hint) override
    {
        if (id == CSecurityTable::kTableId) {
            std::vector<int> rows;
            // Rows whose hint entry is nonzero are collected in row order.
            for (int i = 0; hint != nullptr && i < hint->GetSize(); ++i) {
                if (hint->GetRow(i) != 0)
                    rows.push_back(i);
            }
            // A null hint is kept as {-1}, so it can be told apart from a hint that marks no row.
            last.push_back(hint != nullptr ? rows : std::vector<int> { -1 });
        }
        // Every table's id is kept in call order, not only the security table's.
        ids.push_back(id);
    }
    std::vector<std::vector<int>> last;
    std::vector<uint16_t> ids;
};

class SecurityChanges : public SecurityFixture {
protected:
    SecurityChanges()
    {
        SecuritySpec spec;
        AddSecurity(spec);
        // The second security keeps every other value of the spec.
        spec.instrument = "INSTR0000002";
        spec.distribution = 'P';
        AddSecurity(spec);
    }
    void Report(const std::vector<std::pair<char, std::string>>& items, int row = 0, const char* code = kCode)
    {
        // seq is pre-incremented, so the first report carries 1; by default the report addresses
        // row 0 under kCode.
        Feed(table, 33, SecurityChange(++seq, row, code, items));
    }
    CSecurityTable& table = SecurityTable();
    const SecurityRec& Rec() { return *table.GetRec(0); }
    long long seq = 0;
};

TEST_F(SecurityChanges, EveryTagReachesItsField)
{
    struct Case {
        char tag;
        std::string value;
        std::function<double(const SecurityRec&)> field;
        double expected;
    };
    // Each value is fixed-width digits with an implied number of decimals that depends on the tag:
    // 'C' "000010100" reads 101.00 with two decimals, 'c' "000004125" reads 4.125 with three, 'Q'
    // reads whole units, and 'j' starts with a minus sign.
    const std::vector<Case> cases = {
        { 'c', "000004125", [](auto& r) { return double(r.dYield); }, 4.125 },
        { 'm', "000000150", [](auto& r) { return double(r.dEps); }, 1.5 },
        { 'Y', "000010050", [](auto& r) { return double(r.dPrevPrice); }, 100.5 },
        { 'C', "000010100", [](auto& r) { return double(r.dBid); }, 101.0 },
        { 'G', "000010200", [](auto& r) { return double(r.dOffer); }, 102.0 },
        { 'K', "000009900", [](auto& r) { return double(r.dOpen); }, 99.0 },
        { 'L', "000010300", [](auto& r) { return double(r.dHigh); }, 103.0 },
        { 'M', "000009800", [](auto& r) { return double(r.dLow); }, 98.0 },
        { 'N', "000010150", [](auto& r) { return double(r.dLast); }, 101.5 },
        { 'Q', "0000000000000250", [](auto& r) { return double(r.dQuantity); }, 250.0 },
        { 'b', "0000000000025375", [](auto& r) { return double(r.dValue); }, 253.75 },
        { 'l', "000010125", [](auto& r) { return double(r.dWap); }, 101.25 },
        { 'j', "-00150", [](auto& r) { return double(r.dPctChangeToday); }, -1.5 },
        { 'D', "0000000000001000", [](auto& r) { return double(r.dBidDepth); }, 1000.0 },
        { 'F', "017", [](auto& r) { return double(r.dNumBids); }, 17.0 },
        { 'J', "003", [](auto& r) { return double(r.dNumOffers); }, 3.0 },
        { 'S', "0000000000123456", [](auto& r) { return double(r.dVolumeToday); }, 123456.0 },
        { 'h', "0000042", [](auto& r) { return double(r.dNumTrades); }, 42.0 },
        { 'k', "0000009", [](auto& r) { return double(r.dOpenOrders); }, 9.0 },
        { 'e', "000010000", [](auto& r) { return double(r.dRefPrice); }, 100.0 },
        { 't', "0000000000011000", [](auto& r) { return double(r.dUpperLimit); }, 110.0 },
        { 'z', "000010075", [](auto& r) { return double(r.dClose); }, 100.75 },
        { '1', "0000000000000505", [](auto& r) { return double(r.dValOffToday); }, 5.05 },
        { '4', "000001500", [](auto& r) { return double(r.dOpenYield); }, 1.5 },
        { '!', "000002250", [](auto& r) { return double(r.dWaYield); }, 2.25 },
        { '%', "000009999", [](auto& r) { return double(r.dIndicative); }, 99.99 },
    };
    // One report per case, so a tag cannot pass on a value set by another tag in the same report.
    for (const Case& c : cases) {
        Report({ { c.tag, c.value } });
        EXPECT_DOUBLE_EQ(c.field(Rec()), c.expected) << "tag " << c.tag;
    }

    // Text, date, time and method tags travel in one report; 'o' and 'p' together form the
    // suspension date and time.
    Report({ { 'A', "NOTE" }, { 'a', "Closing auction" }, { 's', "Y" }, { 'n', "Q" }, { 'X', "20261208" },
        { 'R', "101530" }, { 'o', "20261210" }, { 'p', "093000" },
        { 'U', "00010000001101100000000011000000" } });
    EXPECT_STREQ(Rec().szRemarks, "NOTE");
    EXPECT_STREQ(Rec().szSession, "Closing auction");
    EXPECT_STREQ(Rec().szAnnouncement, "Y");
    EXPECT_EQ(Rec().cOneChar, 'Q');
    EXPECT_EQ(Rec().dtPrevDate.GetDay(), 8);
    ASSERT_TRUE(Rec().dtTime.IsValid());
    // 'R' is read as hours, minutes and seconds, so "101530" gives minute 15.
    EXPECT_EQ(Rec().dtTime.GetMinute(), 15);
    EXPECT_EQ(Rec().dtSuspension.GetDay(), 10);
    EXPECT_EQ(Rec().dtSuspension.GetHour(), 9);
    EXPECT_STREQ(Rec().szMethods, "00010000001101100000000011000000");
    // The seven flags checked below all come from the method string 'U'.
    EXPECT_EQ(Rec().cNegDealFlag, '1');
    EXPECT_EQ(Rec().cYieldFlag, '1');
    EXPECT_EQ(Rec().cTopUpFlag, '1');
    EXPECT_EQ(Rec().cSettleDateFlag, '1');
    EXPECT_EQ(Rec().cTrdAccFlag, '1');
    EXPECT_EQ(Rec().cSessionOrderFlag, '1');
    EXPECT_EQ(Rec().cDayOrderFlag, '1');

    // A tag the table does not know is skipped to its '#'; what follows still applies.
    Report({ { '?', "whatever it carries" }, { 'N', "000020000" } });
    EXPECT_DOUBLE_EQ(Rec().dLast, 200.0);
    // 26 single-tag reports, the report above and the one with '?' make sequence 28.
    EXPECT_STREQ(table.m_szSeqNum, "0000000028");
}

// The snapshot carries no price limits, and zero is a limit the host may send: the record tells
// a limit sent from one not sent yet, each on its own, whatever its value.
TEST_F(SecurityChanges, ALimitSentIsToldFromOneNotSentEvenAtZero)
{
    EXPECT_EQ(Rec().nLimitsSent, 0) << "none after the snapshot";
    const struct {
        char tag;
        const char* value;
        uint8_t sent; // after this report
    } steps[] = {
        { 'N', "000010000", 0 }, // another figure says nothing of the limits
        { 't', "0000000000000000", kUpperLimitSent },
        { 'u', "0000000000000000", kUpperLimitSent | kLowerLimitSent },
        { 't', "0000000000011000", kUpperLimitSent | kLowerLimitSent },
    };
    for (const auto& step : steps) {
        Report({ { step.tag, step.value } });
        EXPECT_EQ(Rec().nLimitsSent, step.sent) << step.tag << step.value;
    }
    EXPECT_DOUBLE_EQ(Rec().dLowerLimit, 0.0);
    // The flags are kept per record, so limits sent for row 0 leave row 1 unmarked.
    EXPECT_EQ(table.GetRec(1)->nLimitsSent, 0) << "the other security's are still awaited";
}

TEST_F(SecurityChanges, StatusBidOfADistributionAndRowChecks)
{
    Report({ { 'B', "S" } });
    // The letter 'S' is turned into the status name, which fills both the shown status and the
    // key.
    EXPECT_STREQ(Rec().szStatus, "Suspended");
    EXPECT_STREQ(Rec().szStateKey, "Suspended");
    EXPECT_TRUE(table.IsSuspended(Rec()));

    // A status name longer than the record's 32 characters: cut there, still recognised.
    const std::string longName = "Suspended for the auction call period";
    Feed(StatusTable(), 115, StatusRecord(9, "009", 'S', longName, ""));
    // Two statuses of kinds 'S' and 'H' share the long name, and the 'S' one is fed first.
    Feed(StatusTable(), 115, StatusRecord(10, "010", 'H', longName, ""));
    Report({ { 'B', "H" } });
    EXPECT_EQ(std::string(Rec().szStatus), longName.substr(0, 32));
    EXPECT_EQ(std::string(Rec().szStateKey), longName);
    // IsSuspended goes by the name, which leads to the first status of kind 'S', although the
    // report carried 'H'.
    EXPECT_TRUE(table.IsSuspended(Rec())) << "the first status of that name is of kind 'S'";

    const SecurityRec& distribution = *table.GetRec(1);
    // Row 1 is of distribution 'P': the offer "000006000" reads 60.00 while the bid stays at zero.
    Report({ { 'C', "000005000" }, { 'G', "000006000" } }, 1, "0BRD1INSTR0000002");
    EXPECT_DOUBLE_EQ(distribution.dBid, 0.0) << "a primary distribution keeps its bid";
    EXPECT_DOUBLE_EQ(distribution.dOffer, 60.0);

    // A row index that does not hold the code: found by code; an unknown code: ignored.
    Report({ { 'N', "000001000" } }, 1, kCode);
    EXPECT_DOUBLE_EQ(Rec().dLast, 10.0);
    EXPECT_DOUBLE_EQ(distribution.dLast, 0.0);
    // An unknown code at an unknown row changes nothing; a known code at that row is found and
    // applied.
    Report({ { 'N', "000002000" } }, 999999, "0BRD9NOSUCHSECUR");
    Report({ { 'N', "000003000" } }, 999999, kCode);
    EXPECT_DOUBLE_EQ(Rec().dLast, 30.0);
    EXPECT_EQ(table.GetCount(), 2);
}

TEST_F(SecurityChanges, ReportWithoutItsTerminatorShowsTheErrorAndStops)
{
    std::string report = SecurityChange(1, 0, kCode, { { 'N', "000001000" } });
    // Dropping the final '#' leaves the last item without its terminator.
    report.pop_back();
    Feed(table, 33, report);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Invalid data in the message MSGTYPE_SEC_BOARD_CHANGE_REP");
    EXPECT_DOUBLE_EQ(Rec().dLast, 0.0);
    // A broken report leaves no row pending.
    EXPECT_TRUE(table.PendingRows().empty()) << "no indication for a broken report";

    // An item count past the items carried: the missing '#' is the same error.
    ui.boxes.clear();
    report = SecurityChange(2, 0, kCode, { { 'N', "000001000" } });
    // The two characters at offset 33 are the item count; "05" claims five items while one is
    // carried.
    report.replace(33, 2, "05");
    Feed(table, 33, report);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(Rec().dLast, 10.0) << "items before the break are kept";

    // A header cut short, a report that starts with '#', and reports into an empty table do nothing.
    ui.boxes.clear();
    // A 20-byte header is too short for a report and is ignored without a message box.
    Feed(table, 33, report.substr(0, 20));
    fLastRec = 0;
    Feed(table, 33, "#");
    // Feeding a bare "#" is expected to set fLastRec to 1.
    EXPECT_EQ(fLastRec, 1);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SecurityChanges, PriceColourFollowsTheChosenChangeField)
{
    struct Case {
        int priceChange;
        char tag;
        const char* value;
        int32_t colour;
    } cases[] = {
        { 0, 'P', "000000050", CSecurityTable::kPositive },
        { 0, 'P', "-00000050", CSecurityTable::kNegative },
        { 0, 'P', "000000000", -1 },
        { 0, 'V', "000000050", -1 },
        { 1, 'V', "-00000050", CSecurityTable::kNegative },
        { 1, 'P', "000000050", -1 },
    };
    // With no flash delay the colour is judged straight away, so each case shows its own result.
    KvTableSettings().nFlashDelay = 0;
    for (const Case& c : cases) {
        SecurityRec& r = *table.GetRec(0);
        // Each case starts idle, so no colour or pending row carries over from the case before.
        r.nColor = r.nChangeColor = -1;
        r.nColorTicks = CSecurityTable::kIdleTicks;
        r.nPending = 0;
        KvTableSettings().nPriceChange = c.priceChange;
        Report({ { c.tag, c.value } });
        // nPriceChange chooses the field: 0 follows 'P' and 1 follows 'V'. A change to the other
        // field, or a zero change, gives -1.
        EXPECT_EQ(r.nChangeColor, c.colour) << c.priceChange << " " << c.tag << " " << c.value;
        // A row turns pending only when a colour was chosen.
        EXPECT_EQ(r.nPending, c.colour == -1 ? 0 : 1) << c.priceChange << " " << c.tag << " " << c.value;
    }
}

TEST_F(SecurityChanges, IndicationTicksFlashThenHoldThePriceColour)
{
    Hints hints;
    // FlashDelay 1, ColorDelay 3: two reports in one tick list the row once.
    Report({ { 'P', "000000050" } });
    Report({ { 'N', "000010000" } });
    // The row is listed once although two reports came within the tick.
    EXPECT_EQ(table.PendingRows(), std::vector<int> { 0 });
    EXPECT_EQ(Rec().nColor, CSecurityTable::kAnyChange);

    struct Tick {
        int32_t colour;
        std::vector<int> hint;
        bool pending;
    } ticks[] = {
        { CSecurityTable::kAnyChange, { 0 }, true },
        { CSecurityTable::kPositive, { 0 }, true },
        { CSecurityTable::kPositive, {}, true },
        { -1, { 0 }, false },
    };
    for (const Tick& t : ticks) {
        hints.last.clear();
        table.ApplyPendingChanges();
        EXPECT_EQ(Rec().nColor, t.colour);
        ASSERT_EQ(hints.last.size(), 1u);
        EXPECT_EQ(hints.last[0], t.hint);
        EXPECT_EQ(table.PendingRows().empty(), !t.pending);
    }
    EXPECT_EQ(Rec().nPending, 0);
    hints.ids.clear();
    // With no pending row the tick tells no listener at all.
    table.ApplyPendingChanges();
    EXPECT_TRUE(hints.ids.empty()) << "an idle tick tells no window";

    // ColorDelay -1: the price colour stays until the next change.
    KvTableSettings().nColorDelay = -1;
    Report({ { 'P', "-00000050" } });
    // The first tick still flashes; the second sets the price colour and leaves nothing pending,
    // so later ticks keep it.
    table.ApplyPendingChanges();
    EXPECT_EQ(Rec().nColor, CSecurityTable::kAnyChange);
    table.ApplyPendingChanges();
    EXPECT_EQ(Rec().nColor, CSecurityTable::kNegative);
    EXPECT_TRUE(table.PendingRows().empty());
    for (int i = 0; i < 5; ++i)
        table.ApplyPendingChanges();
    EXPECT_EQ(Rec().nColor, CSecurityTable::kNegative);
}

TEST_F(SecurityChanges, StatusChangeFlashesEvenWithoutFlashDelayAndSuspendedRowsStaySuspendedColour)
{
    Hints hints;
    KvTableSettings().nFlashDelay = 0;
    Report({ { 'N', "000010000" } });
    // With no flash delay a price report alone leaves nothing pending.
    EXPECT_TRUE(table.PendingRows().empty());
    Report({ { 'B', "A" } });
    // A status change flashes regardless and is cleared after one tick.
    EXPECT_EQ(Rec().nColor, CSecurityTable::kAnyChange);
    table.ApplyPendingChanges();
    EXPECT_EQ(Rec().nColor, -1);
    EXPECT_TRUE(table.PendingRows().empty());
    // That tick tells tables 6, 21 and 23, in this order.
    EXPECT_EQ(hints.ids, (std::vector<uint16_t> { 6, 21, 23 }));

    Report({ { 'B', "S" } });
    table.ApplyPendingChanges();
    // A suspended row takes the suspended colour at once and holds it without staying pending.
    EXPECT_EQ(Rec().nColor, CSecurityTable::kSuspended);
    EXPECT_TRUE(table.PendingRows().empty());
}

TEST_F(SecurityChanges, AlertTestsSeeTheirFigures)
{
    std::vector<std::pair<int, double>> tested;
    // The replacement test captures each figure sent for the alert link.
    table.m_alertTest = [&](int32_t link, int figure, const CDouble& value) {
        EXPECT_EQ(link, 4);
        tested.emplace_back(figure, double(value));
    };
    Report({ { 'N', "000001000" } });
    EXPECT_TRUE(tested.empty()) << "a security without an alert is not tested";
    // The link is set straight on the record, so the next report is tested.
    table.GetRec(0)->nAlertLink = 4;
    Report({ { 'N', "000002000" }, { 'i', "0000005" }, { 'S', "0000000000000007" } });
    // The figures arrive in the order the items were carried, and one item may give two figures,
    // as 'S' gives figures 8 and 9.
    EXPECT_EQ(tested, (std::vector<std::pair<int, double>> { { 2, 20.0 }, { 13, 10.0 }, { 14, 5.0 }, { 8, 7.0 }, { 9, 7.0 } }));
}

TEST_F(SecurityChanges, FiguresReadTheSameUnderAHungarianLocale)
{
    // The current locale's name is copied, because the string setlocale returns may be overwritten
    // by the next call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "hu_HU.UTF-8") == nullptr)
        GTEST_SKIP() << "hu_HU.UTF-8 is not installed";
    // Under this locale the decimal separator is a comma, yet both reports and the snapshot
    // decoded below must still read the same figures.
    Report({ { 'N', "000012345" }, { 'j', "-00150" }, { 'c', "000004125" } });
    SecuritySpec spec;
    spec.instrument = "INSTR0000003";
    AddSecurity(spec);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_DOUBLE_EQ(Rec().dLast, 123.45);
    EXPECT_DOUBLE_EQ(Rec().dPctChangeToday, -1.5);
    EXPECT_DOUBLE_EQ(Rec().dYield, 4.125);
    // The security added under the Hungarian locale sits at row 2; its previous price comes from
    // its snapshot.
    EXPECT_DOUBLE_EQ(table.GetRec(2)->dPrevPrice, 1234.56);
}

} // namespace
