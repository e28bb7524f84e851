/*
 * Builds fixed-width participant, trader and rights records and feeds them into the party tables
 * through the shared feed helper, then checks how each snapshot is parsed, how change reports
 * update existing rows, which rows rights bits and local permission files let the windows show,
 * and the lookups and fillers. The PartyTables fixture loads four participant snapshots (id 19)
 * and three trader snapshots (id 18) into emptied tables. It empties the participant, trader and
 * rights tables again on the way out. Each test therefore starts from the same seven rows. Each
 * test adds its own rights records (id 93) where it needs them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kv32/logic/host/local_permissions.h"
#include "logic/security_test_fixture.h"
#include "support/scratch_dir.h"

namespace {

using namespace kv32test;

// Zero-pads the decimal digits of v to width. Callers pass non-negative values that fit; for
// example Num(42, 4) gives "0042".
std::string Num(long long v, int width)
{
    std::string s = std::to_string(v);
    return std::string(static_cast<size_t>(width) - s.size(), '0') + s;
}

// Cuts s to width, then pads it with spaces, so every field lands at its fixed offset whatever the
// text's length.
std::string Pad(const std::string& s, size_t width)
{
    std::string out = s.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// Sixteen figures of sixteen digits each, 256 characters, holding base to base + 15: Stats(100)
// reads back as 100 in aStats[0] and 115 in aStats[15].
std::string Stats(int base)
{
    std::string s;
    for (int k = 0; k < 16; ++k)
        s += Num(base + k, 16);
    return s;
}

// Participant snapshot, 169 characters, field by field at its offsets.
std::string Participant(int key, const std::string& code, const std::string& name, const std::string& type, char status)
{
    // The status is the single character at offset 50. The two 16-digit numbers at 51 and 67 read
    // back as 11 and 22. The "Y" at 83 becomes nYFlag 1.
    std::string r(169, ' ');
    Place(r, 0, Num(key, 8));
    Place(r, 8, Pad(code, 12));
    Place(r, 20, Pad(name, 30));
    Place(r, 50, std::string(1, status));
    Place(r, 51, Num(11, 16));
    Place(r, 67, Num(22, 16));
    Place(r, 83, "Y");
    Place(r, 84, Pad(type, 4));
    Place(r, 88, Pad("+36 1 555 0101", 30));
    Place(r, 118, Pad("free text", 50));
    Place(r, 168, "0");
    return r;
}

// Trader snapshot, 158 characters.
std::string Trader(int key, const std::string& user, const std::string& name, const std::string& firm)
{
    // The 'Y' at 75 reads back as szApprove "Yes" and the 'N' at 76 as nYFlag 0. The key at offset
    // 0 also drives the table's m_szNextKey.
    std::string r(158, ' ');
    Place(r, 0, Num(key, 8));
    Place(r, 8, Pad(user, 12));
    Place(r, 20, Pad(name, 30));
    Place(r, 50, Pad(firm, 12));
    Place(r, 62, Pad("DEALER", 12));
    Place(r, 74, "A");
    Place(r, 75, "Y");
    Place(r, 76, "N");
    Place(r, 77, Pad("+36 1 555 0202", 30));
    Place(r, 107, Pad("desk 4", 50));
    Place(r, 157, "0");
    return r;
}

class PartyTables : public SecurityFixture {
protected:
    // Reset runs first, so rows left from another fixture cannot shift the row numbers the tests
    // expect (0 to 3 participants, 0 to 2 traders).
    PartyTables()
    {
        Reset();
        Feed(ParticipantTable(), 19, Participant(1, "FIRM1", "First Broker", "BROK", 'A'));
        Feed(ParticipantTable(), 19, Participant(2, "EXCH1", "Exchange", "EXCH", 'A'));
        Feed(ParticipantTable(), 19, Participant(3, "FIRM2", "Second Broker", "BROK", 'S'));
        Feed(ParticipantTable(), 19, Participant(4, "FIRM3", "First Broker", "EXCH", 'A'));
        Feed(TraderTable(), 18, Trader(1, "TRADER01", "Anna", "firm1")); // case differs on purpose
        Feed(TraderTable(), 18, Trader(2, "TRADER02", "Bela", "FIRM1"));
        Feed(TraderTable(), 18, Trader(3, "TRADER03", "Csilla", "EXCH1"));
    }
    ~PartyTables() override { Reset(); }
    static void Reset()
    {
        ParticipantTable().Free();
        TraderTable().Free();
        RightTable().Free();
    }
    // Rights record: 3-digit message type, "000", a 16-character value (a '-' and 15 digits when
    // negative) and a trailing "1". Freeing first leaves this as the only right until a caller
    // feeds another.
    static void SetRight(int type, long long value)
    {
        RightTable().Free();
        Feed(RightTable(), 93, Num(type, 3) + "000" + (value < 0 ? "-" + Num(-value, 15) : Num(value, 16)) + "1");
    }
};

TEST_F(PartyTables, SnapshotsByOffset)
{
    // Row 2 is FIRM2, the only participant fed with status 'S'; its nActive reads 0.
    const ParticipantRec& p = *ParticipantTable().GetRec(2);
    EXPECT_STREQ(p.szCode, "FIRM2");
    EXPECT_STREQ(p.szName, "Second Broker");
    EXPECT_STREQ(p.szType, "BROK");
    EXPECT_STREQ(p.szStatus, "S");
    EXPECT_EQ(p.nActive, 0);
    EXPECT_DOUBLE_EQ(p.dNumber51, 11.0);
    EXPECT_DOUBLE_EQ(p.dNumber67, 22.0);
    EXPECT_EQ(p.nYFlag, 1);
    EXPECT_STREQ(p.szPhone, "+36 1 555 0101");
    EXPECT_STREQ(p.szText, "free text");
    EXPECT_EQ(p.nAlertLink, -1);

    const TraderRec& t = *TraderTable().GetRec(1);
    EXPECT_EQ(t.nIndex, 1);
    EXPECT_STREQ(t.szCode, "TRADER02");
    EXPECT_STREQ(t.szName, "Bela");
    EXPECT_STREQ(t.szFirm, "FIRM1");
    EXPECT_STREQ(t.szRole, "DEALER");
    EXPECT_STREQ(t.szStatus, "A");
    EXPECT_STREQ(t.szApprove, "Yes");
    EXPECT_EQ(t.nYFlag, 0);
    EXPECT_STREQ(t.szPhone, "+36 1 555 0202");
    EXPECT_STREQ(t.szText, "desk 4");
    // The next key follows the last trader snapshot's key 3.
    EXPECT_STREQ(TraderTable().m_szNextKey, "00000003");
}

TEST_F(PartyTables, ChangeReportsWithAndWithoutStatistics)
{
    std::vector<std::pair<int, double>> tested;
    // Records each figure the alert test is asked about, so the test can count the calls and check
    // their values.
    ParticipantTable().m_alertTest = [&](int32_t, int figure, const CDouble& v) { tested.emplace_back(figure, double(v)); };
    ParticipantRec& p = *ParticipantTable().GetRec(0);
    // Change report 41: 10-digit sequence, 12-character code, status, then '#' when no figures
    // follow. Only the status changes and the statistics stay 0.
    Feed(ParticipantTable(), 41, "0000000001" + Pad("FIRM1", 12) + "S#");
    EXPECT_STREQ(p.szStatus, "S");
    EXPECT_DOUBLE_EQ(p.aStats[0], 0.0);
    // With nAlertLink set, the full report below sends each of its 16 figures to the alert test.
    p.nAlertLink = 3;
    // The full report carries a 4-digit active count, a Y/N flag and 256 characters of statistics.
    Feed(ParticipantTable(), 41, "0000000002" + Pad("FIRM1", 12) + "A" + "0042" + "N" + Stats(100));
    EXPECT_STREQ(p.szStatus, "A");
    EXPECT_EQ(p.nActiveCount, 42);
    EXPECT_EQ(p.nYFlag, 0);
    EXPECT_DOUBLE_EQ(p.aStats[0], 100.0);
    EXPECT_DOUBLE_EQ(p.aStats[15], 115.0);
    ASSERT_EQ(tested.size(), 16u);
    EXPECT_EQ(tested[15], (std::pair<int, double> { 15, 115.0 }));
    EXPECT_STREQ(ParticipantTable().m_szSeqNum, "0000000002");
    // A report cut inside its figures keeps the status it carried and nothing else.
    Feed(ParticipantTable(), 41, "0000000003" + Pad("FIRM1", 12) + "S" + "0043" + "Y" + Stats(200).substr(0, 40));
    EXPECT_STREQ(p.szStatus, "S");
    EXPECT_EQ(p.nActiveCount, 42);
    // A code with no row adds no row: the count stays at the four snapshots.
    Feed(ParticipantTable(), 41, "0000000004" + Pad("NOBODY", 12) + "S#");
    EXPECT_EQ(ParticipantTable().GetCount(), 4);

    TraderRec& t = *TraderTable().GetRec(0);
    // Trader change report 40 also carries a 12-character role before the status; '#' ends it
    // there.
    Feed(TraderTable(), 40, "0000000001" + Pad("TRADER01", 12) + Pad("ADMIN", 12) + "S#");
    EXPECT_STREQ(t.szRole, "ADMIN");
    EXPECT_STREQ(t.szStatus, "S");
    // After the status come a 20-character gateway, a 20-character workstation, three flag
    // characters and the figures. Stats(7) puts 10 in aStats[3].
    Feed(TraderTable(), 40,
        "0000000002" + Pad("TRADER01", 12) + Pad("ADMIN", 12) + "A" + Pad("gw1", 20) + Pad("ws7", 20) + "N1Y" + Stats(7));
    EXPECT_STREQ(t.szGateway, "gw1");
    EXPECT_STREQ(t.szWorkstation, "ws7");
    EXPECT_STREQ(t.szApprove, "");
    EXPECT_STREQ(t.szActive, "Yes");
    EXPECT_EQ(t.nYFlag, 1);
    EXPECT_DOUBLE_EQ(t.aStats[3], 10.0);
}

TEST_F(PartyTables, VisibilityFollowsTheRightsBits)
{
    // Type 18 rights set the trader rows shown and type 19 rights set the participant rows shown.
    // Both get the same value in each case.
    struct Case {
        long long rights; // -1: no rights record
        std::vector<int> traders;
        std::vector<int> participants;
    } cases[] = {
        { 8, { 0, 1, 2 }, { 0, 1, 2, 3 } },
        { 4, { 0 }, {} }, // the own firm is compared as stored: "firm1" is not "FIRM1"
        { 2, { 0 }, {} },
        { 0, {}, {} },
        { -1, { 0, 1, 2 }, { 0, 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        // With no rights record at all, every row is visible, as with bit 8.
        if (c.rights < 0) {
            RightTable().Free();
        } else {
            SetRight(18, c.rights);
            // SetRight freed the table, so type 19 is fed beside it without freeing.
            Feed(RightTable(), 93, Num(19, 3) + "000" + Num(c.rights, 16) + "1");
        }
        EXPECT_EQ(TraderTable().SelectVisible(), c.traders) << c.rights;
        EXPECT_EQ(ParticipantTable().SelectVisible(), c.participants) << c.rights;
    }
}

// While a local permission file is in force its rights values decide who the Users and Firms
// windows show, whatever the host's table says; at the session's end the host's decide again.
TEST_F(PartyTables, ALocalPermissionFileInForceDecidesTheScope)
{
    // Gives each run its own directory for the permission file written below, so the host's other
    // files are not touched.
    kvtest::ScratchIniDir ini;
    struct Case {
        int host;
        const char* file;
        std::vector<int> traders;
        std::vector<int> participants;
    } cases[] = {
        { 8, "[MsgTypes]\n18=2\n19=2\n", { 0 }, {} },
        { 2, "[MsgTypes]\n18=8\n19=8\n", { 0, 1, 2 }, { 0, 1, 2, 3 } },
        { 8, "[MsgTypes]\n18=0\n19=0\n[OprCodes]\n", {}, {} },
        { 2, "[OprCodes]\n55=1\n", { 0, 1, 2 }, { 0, 1, 2, 3 } }, // a type the file does not name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Sets the host's rights the file is meant to override: host 8 alone would show all three
        // traders, and host 2 alone only trader 0.
        SetRight(18, c.host);
        Feed(RightTable(), 93, Num(19, 3) + "000" + Num(c.host, 16) + "1");
        ini.Write(kKvLocalPermissionFile, c.file);
        // Loading must yield a value even for a file without a [MsgTypes] section, as in the last
        // case.
        KvLoadLocalPermissions();
        ASSERT_TRUE(KvLocalPermissions().has_value());
        EXPECT_EQ(TraderTable().SelectVisible(), c.traders);
        EXPECT_EQ(ParticipantTable().SelectVisible(), c.participants);
        // Clearing hands the decision back to the host's rights, which the next line checks
        // against the host value.
        KvClearLocalPermissions();
        EXPECT_EQ(TraderTable().SelectVisible().size(), c.host == 8 ? 3u : 1u) << "the host's rights again";
    }
}

TEST_F(PartyTables, FillersAndLookups)
{
    // FIRM2 is a broker but has no trader, so only FIRM1 is listed; its trader rows say "firm1"
    // and "FIRM1".
    EXPECT_EQ(ParticipantTable().FillBrokerCodes(), (std::vector<std::string> { "FIRM1" }))
        << "a broker needs a trader; the firm comparison ignores case";
    // The result has two names. The suspended FIRM2 and the second "First Broker" row, FIRM3, are
    // not in it.
    EXPECT_EQ(ParticipantTable().FillMemberNames(), (std::vector<std::string> { "First Broker", "Exchange" }));
    // The type filter picks among rows sharing a name. "EXCH" finds FIRM3 at row 3. With "EXCH"
    // and "BROK" the first match, row 0, wins; with no filter it is row 0 as well.
    EXPECT_EQ(ParticipantTable().FindByName("First Broker", "EXCH"), 3);
    EXPECT_EQ(ParticipantTable().FindByName("First Broker", "EXCH", "BROK"), 0);
    EXPECT_EQ(ParticipantTable().FindByName("First Broker"), 0);
    // The code is given padded to its stored 12 characters.
    EXPECT_EQ(ParticipantTable().FindByCode("FIRM2       "), 2);
    EXPECT_EQ(TraderTable().FindByNameAndFirm("Bela", "First Broker"), 1);
    // Csilla's firm EXCH1 is of type EXCH, so the broker-only search misses it.
    EXPECT_EQ(TraderTable().FindByNameAndFirm("Csilla", "Exchange"), -1) << "only broker firms";
    EXPECT_EQ(TraderTable().FillNamesOfFirm("First Broker"), std::vector<std::string> { "Bela" });
    EXPECT_EQ(TraderTable().GetFirmCode("TRADER03"), "EXCH1");
    EXPECT_EQ(TraderTable().GetFirmCode("NOBODY"), "");
    CUserTable& users = TraderTable();
    EXPECT_EQ(users.FindByName("Anna"), 0);
}

} // namespace

namespace {

// The 16 digits are read and only their low 32 bits kept as a signed value. 2^32 + 2 keeps 2, 2^32
// − 1 becomes −1, and an explicit "-...1" is −1 too.
TEST_F(PartyTables, RightsValueKeepsTheLowBitsOfSixteenDigits)
{
    struct Case {
        const char* digits;
        int32_t value;
    } cases[] = {
        { "0000000000000008", 8 },
        { "0000004294967298", 2 }, // 2^32 + 2: bit 2 survives
        { "0000004294967295", -1 },
        { "-000000000000001", -1 },
    };
    for (const Case& c : cases) {
        RightTable().Free();
        Feed(RightTable(), 93, std::string("018000") + std::string(c.digits).substr(0, 16) + "1");
        EXPECT_EQ(RightTable().GetValue(18), c.value) << c.digits;
    }
}

} // namespace
