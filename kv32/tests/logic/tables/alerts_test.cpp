// Alert conditions on the figures of firms, users and securities, as the host
// tables' change reports run them: one log entry per crossing, armed again
// by one failing test, the log texts, and the security cells' colours.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "kv32/logic/filters/operator_names.h"
#include "kv32/logic/res/news_strings.h"
#include "kv32/logic/res/strings.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/alert_strings.h"
#include "kvcore/app/profile_settings.h"
#include "logic/security_test_fixture.h"

namespace kv32test {
namespace {

// Writes v with leading zeros to width digits; v has to fit in width.
std::string Num(long long v, size_t width)
{
    std::string s = std::to_string(v);
    return std::string(width - s.size(), '0') + s;
}

// Cuts or pads text with blanks to exactly width characters, as the fixed fields of the fed
// records need.
std::string Padded(const std::string& text, size_t width)
{
    std::string s = text;
    s.resize(width, ' ');
    return s;
}

// Sixteen statistics, all `value` except figure `figure`, which is `at`.
std::string Stats(long long value, int figure = -1, long long at = 0)
{
    // Each statistic takes 16 characters, so the block is 256 long; Stats(0, 3, 150) puts 150 in
    // the fourth field and 0 in the others.
    std::string s;
    for (int k = 0; k < 16; ++k)
        s += Num(k == figure ? at : value, 16);
    return s;
}

class Alerts : public SecurityFixture {
protected:
    // Feeds one participant FIRM1, one trader TRADER01 of FIRM1 and one security, so each kind of
    // condition has a host row to link to.
    Alerts()
    {
        KvConnectAlertTables(KvTables());
        FreeOwn();
        fLogDisplay = 0;
        Feed(ParticipantTable(), 19, std::string("00000001FIRM1       First Broker") + std::string(137, ' '));
        Feed(TraderTable(), 18, std::string("00000001TRADER01    Anna") + std::string(26, ' ') + "FIRM1" + std::string(103, ' '));
        SecuritySpec spec;
        Feed(SecurityTable(), 17, SecuritySnapshot(spec));
    }
    ~Alerts() override
    {
        FreeOwn();
        fLogDisplay = 0;
    }
    // Empties the alert definitions, the log and the two host tables the fixture fills, both
    // before and after each test, because these tables are shared globals.
    static void FreeOwn()
    {
        CKvTables& t = KvTables();
        for (CVorlPermTarget* table : std::initializer_list<CVorlPermTarget*> {
                 &t.firmAlerts, &t.userAlerts, &t.secAlerts, &t.alertLog, &t.participants, &t.traders })
            table->Free();
    }
    // A firm definition of FIRM1 with one condition, linked.
    CAlertLimits& FirmCondition(int figure, int op, double limit, unsigned decimals = 0)
    {
        // The other figures keep their default operator.
        CAlertLimits def;
        std::strcpy(def.szCode, "FIRM1");
        def.anOperator[figure] = op;
        def.adLimit[figure] = CDouble(limit, decimals);
        // Each new definition is linked as soon as it is added, so nLink and the host row's
        // nAlertLink are set before any report arrives.
        FirmAlertTable().AddRec(def);
        FirmAlertTable().LinkAlerts();
        // Returns the stored copy, which is the last record, and not the local def; the tests then
        // read its anFired.
        return *FirmAlertTable().GetRec(FirmAlertTable().GetCount() - 1);
    }
    void FirmFigures(const std::string& stats)
    {
        // A firm report of kind 41 for FIRM1. Each call takes a new sequence number, and the 16
        // statistics follow the fixed fields.
        Feed(ParticipantTable(), 41, Num(++seq, 10) + Padded("FIRM1", 12) + "A" + "0001" + "N" + stats);
    }
    CSecAlertLimits& SecurityCondition(int figure, int op, double limit)
    {
        CSecAlertLimits def;
        std::strcpy(def.szCode, "0BRD1INSTR0000001");
        def.anOperator[figure] = op;
        // Security limits always get 2 decimals, which is why the log text reads "100.00".
        def.adLimit[figure] = CDouble(limit, 2);
        SecAlertTable().AddRec(def);
        SecAlertTable().LinkAlerts();
        return *SecAlertTable().GetRec(SecAlertTable().GetCount() - 1);
    }
    void SecurityReport(const std::vector<std::pair<char, std::string>>& items)
    {
        // A change report of kind 33 for the one security; each item pairs a field letter with its
        // new value, and 'C' carries the bid.
        Feed(SecurityTable(), 33, SecurityChange(++seq, 0, "0BRD1INSTR0000001", items));
    }
    SecurityRec& Security() { return *SecurityTable().GetRec(0); }
    int Logged() { return AlertLogTable().GetCount(); }

    // One counter is shared by firm, trader and security reports; it is incremented before use, so
    // the first number is 1.
    long long seq = 0;
};

TEST_F(Alerts, LoadLinksDefinitionsAndHostEntriesBothWays)
{
    // Linking runs both ways: the definition's nLink names the host row, and the row's nAlertLink
    // names the definition. Both are 0 here, as each is the first of its table.
    CAlertLimits& firm = FirmCondition(0, 2, 100);
    EXPECT_EQ(firm.nLink, 0);
    EXPECT_EQ(ParticipantTable().GetRec(0)->nAlertLink, 0);
    CAlertLimits unknown;
    std::strcpy(unknown.szCode, "GONE");
    FirmAlertTable().AddRec(unknown);
    FirmAlertTable().LinkAlerts();
    EXPECT_EQ(FirmAlertTable().GetRec(1)->nLink, -1) << "a code the host no longer has stays unlinked";

    CAlertLimits user;
    std::strcpy(user.szCode, "TRADER01");
    UserAlertTable().AddRec(user);
    UserAlertTable().LinkAlerts();
    EXPECT_EQ(UserAlertTable().GetRec(0)->nLink, 0);
    EXPECT_EQ(TraderTable().GetRec(0)->nAlertLink, 0);

    CSecAlertLimits& sec = SecurityCondition(0, 2, 1);
    EXPECT_EQ(sec.nLink, 0);
    EXPECT_EQ(Security().nAlertLink, 0);
    // Security codes compare whole: trailing blanks are part of the code.
    EXPECT_EQ(SecAlertTable().FindByCode("0BRD1INSTR0000001"), 0);
    // The last character is swapped for a blank, so the codes no longer match.
    EXPECT_EQ(SecAlertTable().FindByCode("0BRD1INSTR000000 "), -1);
}

TEST_F(Alerts, AFirmConditionIsLoggedOncePerCrossing)
{
    // Figure 3 > 100. The first report that makes the condition hold logs it and sets anFired;
    // while anFired is set, reports that still hold log nothing; one failing report clears it.
    // Trace: 50 fails, 150 logs, 200 and 150 are held, 90 clears, 101 logs, 100 fails because it
    // is not above 100, 100 again does nothing, and 300 logs, which makes three entries.
    CAlertLimits& def = FirmCondition(3, 2, 100);
    // Figure 3 over successive reports and whether each one logs.
    const struct {
        long long value;
        bool logs;
    } steps[] = { { 50, false }, { 150, true }, { 200, false }, { 150, false }, { 90, false }, { 101, true },
        { 100, false }, { 100, false }, { 300, true } };
    int expected = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.value);
        FirmFigures(Stats(0, 3, step.value));
        expected += step.logs ? 1 : 0;
        EXPECT_EQ(Logged(), expected);
        // anFired mirrors whether the latest value held.
        EXPECT_EQ(def.anFired[3], step.value > 100 ? 1 : 0);
    }
    const CLogEntry& e = *AlertLogTable().GetRec(0);
    EXPECT_EQ(e.nKind, 0x2000);
    EXPECT_EQ(e.nFigure, 3);
    EXPECT_STREQ(e.szFirm, "FIRM1");
    // The text joins the figure's name, the operator and the limit with its decimals, and value is
    // the figure that crossed, 150.
    EXPECT_STREQ(e.szText, "Total Buy Order Value > 100");
    EXPECT_DOUBLE_EQ(e.value, 150.0);
}

TEST_F(Alerts, OperatorsOnAFigureEqualToItsBound)
{
    // Each operator is tested against a figure equal to its bound: 1, 3 and 5 hold, while 0, 2, 4,
    // 6 and the unknown -1 do not.
    const struct {
        int op;
        bool holds;
    } cases[] = { { 0, false }, { 1, true }, { 2, false }, { 3, true }, { 4, false }, { 5, true }, { 6, false },
        { -1, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        CAlertLimits def;
        def.anOperator[0] = c.op;
        def.adLimit[0] = CDouble(7.0, 0);
        // Starting already fired takes the logged path: TestValue returns 0 and clears anFired
        // only when the condition fails.
        def.anFired[0] = 1;
        EXPECT_EQ(def.TestValue(0, CDouble(7.0, 0), true), 0) << "already logged";
        EXPECT_EQ(def.anFired[0], c.holds ? 1 : 0) << "a condition that fails is armed again";
        def.anFired[0] = 0;
        // Once anFired is cleared, the same value logs and returns 1 wherever the condition holds.
        EXPECT_EQ(def.TestValue(0, CDouble(7.0, 0), true), c.holds ? 1 : 0);
    }
}

TEST_F(Alerts, LogTextsOfFirmAndUserConditions)
{
    // The last argument of TestValue picks the kind: true gives a 0x2000 entry with szFirm, false
    // a 0x1000 entry with szUser. The limit is written with thousands separators and its own
    // decimals.
    const struct {
        bool firm;
        int figure;
        int op;
        double limit;
        unsigned decimals;
        const char* text;
    } cases[] = {
        { true, 0, 3, 1234567.5, 1, "Highest Buy Order Volume >= 1,234,567.5" },
        { true, 15, 4, 0, 0, "Total Sell Trade Value < " }, // a zero bound shows no number
        { false, 8, 1, 12, 2, "Highest Buy Trade Volume = 12.00" },
        { false, 5, 5, 3, 0, "Highest Sell Order Value <= 3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AlertLogTable().Free();
        CAlertLimits def;
        std::strcpy(def.szCode, "CODE1");
        def.anOperator[c.figure] = c.op;
        def.adLimit[c.figure] = CDouble(c.limit, c.decimals);
        // The value given is the limit itself, so the operators that include equality hold; for
        // "<" (4) the value is -1, below the zero bound.
        ASSERT_EQ(def.TestValue(c.figure, CDouble(c.op == 4 ? -1.0 : c.limit, 0), c.firm), 1);
        const CLogEntry& e = *AlertLogTable().GetRec(0);
        EXPECT_STREQ(e.szText, c.text);
        EXPECT_EQ(e.nKind, c.firm ? 0x2000 : 0x1000);
        EXPECT_STREQ(c.firm ? e.szFirm : e.szUser, "CODE1");
    }
}

TEST_F(Alerts, UserConditionsRunFromTheTradersReports)
{
    CAlertLimits def;
    std::strcpy(def.szCode, "TRADER01");
    // Figure 15 < 10, run from the trader reports of kind 40. Trace: 5 logs, 3 is held, 20 fails
    // and arms the condition again, and 1 logs, which makes two entries.
    def.anOperator[15] = 4;
    def.adLimit[15] = CDouble(10.0, 0);
    UserAlertTable().AddRec(def);
    UserAlertTable().LinkAlerts();
    auto report = [&](long long value) {
        Feed(TraderTable(), 40,
            Num(++seq, 10) + Padded("TRADER01", 12) + Padded("DEALER", 12) + "A" + Padded("gw1", 20)
                + Padded("ws7", 20) + "N1Y" + Stats(50, 15, value));
    };
    report(5);
    report(3);
    report(20);
    report(1);
    ASSERT_EQ(Logged(), 2);
    EXPECT_EQ(AlertLogTable().GetRec(0)->nKind, 0x1000);
    EXPECT_STREQ(AlertLogTable().GetRec(0)->szUser, "TRADER01");
    EXPECT_STREQ(AlertLogTable().GetRec(0)->szText, "Total Sell Trade Value < 10");
}

TEST_F(Alerts, ResetClearsAFigure)
{
    // ResetField clears one figure's operator, its limit including the decimals, and both the
    // changed and fired flags.
    CAlertLimits firm;
    firm.anOperator[2] = 3;
    firm.adLimit[2] = CDouble(5.5, 1);
    firm.anChanged[2] = firm.anFired[2] = 1;
    firm.ResetField(2);
    EXPECT_EQ(firm.anOperator[2], 0);
    EXPECT_DOUBLE_EQ(firm.adLimit[2], 0.0);
    EXPECT_EQ(firm.adLimit[2].GetDecimal(), 0u);
    EXPECT_EQ(firm.anChanged[2], 0);
    EXPECT_EQ(firm.anFired[2], 0);

    CMarketFigures sec;
    sec.anOperator[0] = 2;
    sec.anFired[0] = 1;
    // ResetAll clears every figure, but marks as changed only those that had an operator.
    sec.ResetAll();
    EXPECT_EQ(sec.anChanged[0], 1) << "a figure that had a condition is marked changed";
    EXPECT_EQ(sec.anChanged[1], 0);
    EXPECT_EQ(sec.anOperator[0], 0);
    EXPECT_EQ(sec.anFired[0], 0);
}

TEST_F(Alerts, ASecurityConditionColoursItsCellAndLogsOncePerCrossing)
{
    // Bids are nine digits with two implied decimals, so "000015000" is 150.00. The figure 0 cell
    // takes the operator's colour while the condition holds and 0 while it fails. Trace: 150 logs
    // and colours, 160 is held and keeps the colour, 0 fails and clears both, and 120 logs again.
    CSecAlertLimits& def = SecurityCondition(0, 2, 100); // Bid > 100.00
    const struct {
        const char* bid;
        bool logs;
        uint32_t colour;
    } steps[] = {
        { "000009000", false, 0x000000 },
        { "000015000", true, 0x0000FF }, // red: ">"
        { "000016000", false, 0x0000FF }, // holds and logged: the colour stays
        { "000000000", false, 0x000000 }, // exactly 0 never holds
        { "000012000", true, 0x0000FF },
    };
    int expected = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.bid);
        SecurityReport({ { 'C', step.bid } });
        expected += step.logs ? 1 : 0;
        EXPECT_EQ(Logged(), expected);
        // aAlertColors is indexed by column, and FigureColumn maps figure 0 to column 4.
        EXPECT_EQ(Security().aAlertColors[4], step.colour);
    }
    EXPECT_EQ(def.anFired[0], 1);
    const CLogEntry& e = *AlertLogTable().GetRec(0);
    EXPECT_EQ(e.nKind, 0x3000);
    EXPECT_STREQ(e.szSecurity, "0BRD1INSTR0000001");
    EXPECT_STREQ(e.szShortName, "SEC1");
    EXPECT_STREQ(e.szBoardName, "Main board");
    EXPECT_STREQ(e.szText, "Bid > 100.00");
    EXPECT_DOUBLE_EQ(e.value, 150.0);
    // The stored value takes the limit's 2 decimals.
    EXPECT_EQ(e.value.GetDecimal(), 2u);
}

TEST_F(Alerts, ColourFollowsTheOperatorAndOperatorZeroResetsIt)
{
    // TestField returns the operator when it holds. The limits are chosen so that an offer of
    // 50.00 holds: 40 for ">" and ">=", 60 for "<", and 50 for "=" and "<=".
    const struct {
        int op;
        uint32_t colour;
    } cases[] = { { 1, 0x00FFFF }, { 2, 0x0000FF }, { 3, 0xFF00FF }, { 4, 0x00FF00 }, { 5, 0xFFFF00 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        // Offer 50.00 against a limit that makes each operator hold.
        CSecAlertLimits def;
        // Set by hand, because this definition is never added to the table or linked.
        def.nLink = 0;
        def.anOperator[1] = c.op;
        def.adLimit[1] = CDouble(c.op == 2 || c.op == 3 ? 40.0 : (c.op == 4 ? 60.0 : 50.0), 2);
        Security().dOffer = CDouble(50.0, 2);
        // A sentinel colour shows whether TestField wrote the cell.
        Security().aAlertColors[5] = 0x123456;
        EXPECT_EQ(def.TestField(1, Security()), c.op);
        EXPECT_EQ(Security().aAlertColors[5], c.colour);
        // Operator 0 resets the cell on every test, and never logs.
        const int logged = Logged();
        def.anOperator[1] = 0;
        Security().aAlertColors[5] = 0x123456;
        EXPECT_EQ(def.TestField(1, Security()), 0);
        EXPECT_EQ(Security().aAlertColors[5], 0u);
        EXPECT_EQ(Logged(), logged);
    }
    // When the operator has no colour, AlertOperatorColour returns its second argument.
    EXPECT_EQ(AlertOperatorColour(7, 0xABCDEF), 0xABCDEFu) << "an unknown operator leaves the colour";
}

TEST_F(Alerts, SecurityFigureValuesAndTheirColumns)
{
    // FigureValue derives each figure from the security's fields, and FigureColumn gives its cell,
    // or -1 where the figure has none. Worked: figure 2 is (110 - 100) / 100 * 100 = 10, figure 5
    // is |95 - 100| / 100 * 100 = 5, figure 9 is 500 / 250 * 100 = 200, and figure 14 is |3 - 7| /
    // 20 * 100 = 20.
    SecurityRec& s = Security();
    s.dBid = CDouble(10, 2);
    s.dOffer = CDouble(11, 2);
    s.dLast = CDouble(110, 2);
    s.dPrevPrice = CDouble(100, 2);
    s.dHigh = CDouble(120, 2);
    s.dLow = CDouble(90, 2);
    s.dOpen = CDouble(95, 2);
    s.dQuantity = CDouble(7, 0);
    s.dValue = CDouble(770, 2);
    s.dVolumeToday = CDouble(500, 0);
    s.dPlannedIssueSize = CDouble(10000, 0);
    s.dAvgVolumeLastMonth = CDouble(250, 0);
    s.dValueToday = CDouble(55000, 2);
    s.dNumBids = CDouble(3, 0);
    s.dNumOffers = CDouble(7, 0);
    s.dNumOrders = CDouble(20, 0);
    const struct {
        int figure;
        double value;
        int column;
    } cases[] = { { 0, 10, 4 }, { 1, 11, 5 }, { 2, 10, 6 }, { 3, 120, 9 }, { 4, 90, 10 }, { 5, 5, 11 }, { 6, 7, 28 },
        { 7, 770, 29 }, { 8, 5, 14 }, { 9, 200, -1 }, { 10, 55000, 15 }, { 11, 30.0 / 95.0 * 100.0, -1 },
        { 12, 0, -1 }, { 13, 0, -1 }, { 14, 20, 26 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figure);
        EXPECT_NEAR(CSecAlertLimits::FigureValue(c.figure, s), c.value, 1e-9);
        EXPECT_EQ(CSecAlertLimits::FigureColumn(c.figure), c.column);
    }
    // Where a divisor or an operand is 0, the figure is 0 and never fires.
    s.dPrevPrice = CDouble(0, 2);
    s.dOpen = CDouble(0, 2);
    s.dNumOrders = CDouble(0, 0);
    for (int figure : { 2, 5, 11, 14 }) {
        SCOPED_TRACE(figure);
        EXPECT_EQ(CSecAlertLimits::FigureValue(figure, s), 0.0);
        CSecAlertLimits def;
        def.anOperator[figure] = 4; // "<" a positive limit would hold for 0
        def.adLimit[figure] = CDouble(50, 2);
        // The figure is 0, so even "< 50" fails: there is no colour and no log.
        EXPECT_EQ(def.TestField(figure, s), 0);
    }
    EXPECT_EQ(Logged(), 0);
}

TEST_F(Alerts, PercentageFiguresLogTheirOwnSentence)
{
    // Percentage figures get a sentence of their own that carries the limit and its decimals;
    // others, such as figure 7, are written as name, operator and limit.
    const struct {
        int figure;
        const char* text;
    } cases[] = {
        { 2, "Last price is more than 5.00% (+/-) from previous price." },
        { 5, "Open price is more than 5.00% (+/-) from previous price." },
        { 8, "Total volume is more than 5.00% (+/-) of listed quantity." },
        { 9, "Total volume is more than 5.00% (+/-) of last month avg vol." },
        { 11, "Price range is more than 5.00% (+/-) from open price." },
        { 14, "Skew is more than 5.00% (+/-) from total number of orders." },
        { 7, "Single Value >= 5.00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figure);
        EXPECT_EQ(CSecAlertLimits::FigureText(c.figure, 3, CDouble(5.0, 2)), c.text);
    }
    // The language is a global setting, so it is set back to English for the later tests.
    // cp1250ToUtf8 turns the code page 1250 bytes into UTF-8 for the comparison.
    fw::setLanguage(fw::Language::Hungarian);
    EXPECT_EQ(fw::cp1250ToUtf8(CSecAlertLimits::FigureText(2, 3, CDouble(5.0, 2))),
        "Az utolsó ár több mint 5.00%-kal (+/-) eltér az előző ártól.");
    fw::setLanguage(fw::Language::English);
}

TEST_F(Alerts, AlertTextsInBothLanguagesWithIdsApartFromTheOtherTables)
{
    // Every alert string needs both an English and a Hungarian text. All ids of the four tables
    // are sorted, and any two equal neighbours would mean a collision.
    std::vector<std::uint32_t> ids;
    for (const fw::StringEntry& e : Kv32AlertStrings()) {
        EXPECT_TRUE(e.en != nullptr && *e.en != '\0') << e.id;
        EXPECT_TRUE(e.hu != nullptr && *e.hu != '\0') << e.id;
        ids.push_back(e.id);
    }
    for (auto table : { Kv32Strings(), Kv32TableStrings(), Kv32NewsStrings() }) {
        for (const fw::StringEntry& e : table)
            ids.push_back(e.id);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // The filter names write "less or equal" as "=<", while alert texts use "<="; operator 0 has
    // no text.
    EXPECT_EQ(CompareOperatorName(5), "=<");
    EXPECT_EQ(AlertOperatorText(5), "<=");
    EXPECT_EQ(AlertOperatorText(0), "");
}

TEST_F(Alerts, ABoundSetBelowTheCurrentFigureLogsOnceWhenRetested)
{
    // The figures arrive before the condition exists, so no report crosses it.
    // KvRetestChangedAlerts tests each figure marked changed against the current figures, logs the
    // crossing and clears every changed flag, the unlinked definition's included.
    FirmFigures(Stats(0, 3, 150));
    CAlertLimits& def = FirmCondition(3, 2, 100);
    def.anChanged[3] = 1;
    CAlertLimits unlinked;
    std::strcpy(unlinked.szCode, "GONE");
    unlinked.anOperator[0] = 2;
    unlinked.anChanged[0] = 1;
    FirmAlertTable().AddRec(unlinked);
    // Each OK of the dialog in turn: the first logs the crossing, a second
    // without changes logs nothing.
    for (int expected : { 1, 1 }) {
        // On the second pass nothing is marked changed and anFired is still set, so the count
        // stays at 1.
        KvRetestChangedAlerts(FirmAlertTable());
        EXPECT_EQ(Logged(), expected);
        for (int d = 0; d < FirmAlertTable().GetCount(); ++d)
            for (int i = 0; i < CAlertLimits::kFigures; ++i)
                EXPECT_EQ(FirmAlertTable().GetRec(d)->anChanged[i], 0) << d << "/" << i;
    }
    // The entry carries the figure the host last sent.
    EXPECT_DOUBLE_EQ(AlertLogTable().GetRec(0)->value, 150.0);
}

} // namespace
} // namespace kv32test
