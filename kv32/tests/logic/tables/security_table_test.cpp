/*
 * Exercises the securities table through the fixture's scripted router. A load asks for a list
 * stamp and then pages of security records, and each test checks what follows: the rows, request
 * keys, lookups, price stepping, selection archiving, the dump file, paged resumption and alert
 * links. Reply queues canned answers in order, AnswerWith answers each request through a callback,
 * and RequestKeys reads back the keys sent for one message type. Dump tests point sSettingsPath at
 * a per-run temp folder and call WaitForDump before reading secsdump.te. PagingHost plays the host
 * in the paging tests and records each request's key and the table's row count at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fw/core/archive.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/session_core.h"
#include "kvcore/router/info_req.h"
#include "logic/security_test_fixture.h"
#include "support/locale_support.h"
#include "support/test_data.h"

namespace {

using namespace kv32test;

// Gives every test direct access to the fixture's securities table, including members such as
// m_szListStamp and m_szNextKey.
class SecurityTableTest : public SecurityFixture {
protected:
    CSecurityTable& table = SecurityTable();
};

// Security a keeps all the spec's defaults, b has a kind other than '0', and c is flagged last so
// that paging ends after its reply.
TEST_F(SecurityTableTest, SnapshotKeepsKindZeroWithNamesResolvedAndMovesTheKeyPastOtherKinds)
{
    SecuritySpec a;
    a.key = 1;
    a.distribution = 'P';
    SecuritySpec b;
    b.key = 2;
    b.kind = '1';
    b.instrument = "INSTR0000002";
    SecuritySpec c;
    c.key = 3;
    c.board = "BRD2";
    c.status = 'S';
    c.sector = "SEC2";
    c.shortName = "SEC3";
    c.last = true;
    // A 130-character stamp record with the stamp text placed at offset 120; Load copies that text
    // into m_szListStamp.
    std::string stamp(130, ' ');
    Place(stamp, 120, "STAMP00042");
    router.Reply({ { 25, stamp }, End() });
    // b is not kept, yet the next request asks after key 00000002, so a dropped record still
    // advances the key.
    router.Reply({ { 17, SecuritySnapshot(a) }, { 17, SecuritySnapshot(b) }, End() });
    router.Reply({ { 17, SecuritySnapshot(c) }, End() });

    EXPECT_EQ(table.Load(), 1);
    EXPECT_EQ(RequestKeys(router, 25), std::vector<std::string> { "TRADER01    " });
    // Each snapshot key is the trader padded to 12, the 8-digit key after which records are
    // wanted, and 8 blanks.
    EXPECT_EQ(RequestKeys(router, 17),
        (std::vector<std::string> { "TRADER01    00000000        ", "TRADER01    00000002        " }));
    EXPECT_STREQ(table.m_szListStamp, "STAMP00042");
    EXPECT_STREQ(table.m_szSeqNum, "0000000000");
    // Only a and c survive, so c is row 1.
    ASSERT_EQ(table.GetCount(), 2);

    const SecurityRec& r = *table.GetRec(0);
    // The code is the kind '0', the board padded to four characters and the 12-character
    // instrument, 17 characters in all.
    EXPECT_EQ(std::string(r.szCode), "0BRD1INSTR0000001");
    EXPECT_STREQ(r.szShortName, "SEC1");
    EXPECT_STREQ(r.szName, "Security One");
    EXPECT_STREQ(r.szStatus, "Active");
    EXPECT_STREQ(r.szBoardName, "Main board");
    EXPECT_STREQ(r.szSectorName, "Banks");
    EXPECT_STREQ(r.szDistribution, "Yes");
    EXPECT_STREQ(r.szMarket, "MKT1");
    EXPECT_STREQ(r.szRemarks, "REM");
    EXPECT_STREQ(r.szSession, "Continuous");
    EXPECT_STREQ(r.szText3, "HUF");
    EXPECT_STREQ(r.szInstrCode, "TICK");
    EXPECT_STREQ(r.szE, "E");
    EXPECT_STREQ(r.szD, "D");
    EXPECT_STREQ(r.szIsin, "HU0000000001");
    EXPECT_STREQ(r.szStrike, "strike");
    EXPECT_STREQ(r.szBarrier, "barrier");
    EXPECT_STREQ(r.szUnderlying, "underlying");
    EXPECT_EQ(r.nPriceDec, 2);
    EXPECT_EQ(r.nYieldDec, 3);
    EXPECT_EQ(r.nValueDec, 2);
    EXPECT_DOUBLE_EQ(r.dIpoPrice, 1500.0);
    EXPECT_DOUBLE_EQ(r.dEarnings, 25.0);
    EXPECT_DOUBLE_EQ(r.dPrevPrice, 1234.56);
    EXPECT_DOUBLE_EQ(r.dVolumeCum, 777.0);
    EXPECT_DOUBLE_EQ(r.dValueCum, 888.0);
    EXPECT_DOUBLE_EQ(r.dYield, 4.25);
    EXPECT_DOUBLE_EQ(r.dAccruedInterest, 0.99);
    EXPECT_DOUBLE_EQ(r.dOpenOrders, 12.0);
    EXPECT_DOUBLE_EQ(r.dPlannedIssueSize, 1000000.0);
    EXPECT_DOUBLE_EQ(r.dAvgVolumeLastMonth, 5000.0);
    EXPECT_DOUBLE_EQ(r.dLot, 100.0);
    EXPECT_DOUBLE_EQ(r.dPrice393, 42.0);
    // Dates are parsed from the record: day 9 for the previous date and year 2030 for maturity.
    // The time field stays invalid.
    EXPECT_EQ(r.dtPrevDate.GetDay(), 9);
    EXPECT_EQ(r.dtMaturity.GetYear(), 2030);
    EXPECT_FALSE(r.dtTime.IsValid());
    EXPECT_EQ(r.nAlertLink, -1);
    EXPECT_EQ(r.nColor, -1);
    EXPECT_EQ(r.nFlashTicks, 32767);
    EXPECT_EQ(r.cOwnFirmFlag, '1');
    EXPECT_EQ(r.cSideFlag, 'E');
    EXPECT_EQ(r.dRefPrice.GetDecimal(), 2u);

    const SecurityRec& s = *table.GetRec(1);
    EXPECT_STREQ(s.szStatus, "Suspended");
    EXPECT_STREQ(s.szBoardName, "Second board");
    EXPECT_STREQ(s.szSectorName, "Energy");
    EXPECT_STREQ(s.szDistribution, "");
    // Status 'S' resolves to "Suspended" and also sets the row's colour to kSuspended, while row 0
    // keeps -1.
    EXPECT_EQ(s.nColor, CSecurityTable::kSuspended);
    EXPECT_TRUE(table.IsSuspended(s));
    EXPECT_TRUE(table.IsActive(r));
}

// A record cut to 1101 bytes is rejected whole: no row is added and the next key stays at eight
// zeros.
TEST_F(SecurityTableTest, ShortSnapshotRecordIsDroppedWithoutMovingTheKey)
{
    table.ResetNextKey();
    SecuritySpec spec;
    spec.key = 5;
    std::string record = SecuritySnapshot(spec);
    record.resize(1101);
    Feed(table, 17, record);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_STREQ(table.m_szNextKey, "00000000");
}

TEST_F(SecurityTableTest, SubscriptionCarriesTheSequenceNumberIn47Characters)
{
    // UpdateReq sends nothing until a snapshot has loaded.
    EXPECT_EQ(table.UpdateReq(), 0) << "no subscription before the snapshot";

    SecuritySpec a;
    a.last = true;
    router.Reply({ { 25, std::string(130, ' ') }, End() });
    router.Reply({ { 17, SecuritySnapshot(a) }, End() });
    ASSERT_EQ(table.Load(), 1);
    // Clearing the record first means RequestKeys later sees only the subscription sent after the
    // change.
    router.ClearRecord();
    app.CollectAllRequests();
    ASSERT_TRUE(VORLInfoReqEnd());
    // Change 77 sets field 'N' to "000012345"; with the row's two price decimals this reads as
    // 123.45.
    router.Reply({ { 33, SecurityChange(77, 0, "0BRD1INSTR0000001", { { 'N', "000012345" } }) }, End() });
    EXPECT_EQ(app.VORLInfoReqRecv(), 1);
    EXPECT_DOUBLE_EQ(table.GetRec(0)->dLast, 123.45);
    router.ClearRecord();
    app.CollectAllRequests();
    ASSERT_TRUE(VORLInfoReqEnd());
    // The subscription key is the 12-character trader, the last sequence number 77 in ten digits
    // and 25 blanks, 47 characters in all.
    EXPECT_EQ(RequestKeys(router, 33),
        std::vector<std::string> { "TRADER01    0000000077" + std::string(25, ' ') });
}

TEST_F(SecurityTableTest, AShortInstrumentIdIsFoundWithOrWithoutItsBlanks)
{
    SecuritySpec shortId;
    shortId.instrument = "SHR1";
    AddSecurity(shortId);
    // Trailing blanks are ignored in the lookup, but a prefix such as "SHR" does not match.
    EXPECT_EQ(table.FindByInstrument("SHR1"), 0);
    EXPECT_EQ(table.FindByInstrument("SHR1        "), 0);
    EXPECT_EQ(table.FindByInstrument("SHR"), -1);
    // The same instrument on a second board: the first row in the table's order is the one found,
    // as a scan of the rows found it; a full-width id is found whole.
    SecuritySpec otherBoard = shortId;
    otherBoard.board = "BRD2";
    otherBoard.key = 2;
    AddSecurity(otherBoard);
    SecuritySpec fullWidth;
    fullWidth.instrument = "INSTR0000009";
    fullWidth.key = 3;
    AddSecurity(fullWidth);
    // Both rows hold SHR1; row 0 wins.
    EXPECT_EQ(table.FindByInstrument("SHR1"), 0);
    EXPECT_EQ(table.FindByInstrument("INSTR0000009"), 2);
    // The id is compared only up to its embedded NUL, so the "junk" after it is ignored.
    EXPECT_EQ(table.FindByInstrument(std::string("INSTR0000009\0junk", 17)), 2);
    table.Free();
    EXPECT_EQ(table.FindByInstrument("SHR1"), -1) << "a freed table holds nothing";
}

TEST_F(SecurityTableTest, LookupsByCodeNameInstrumentAndBoard)
{
    SecuritySpec a;
    SecuritySpec onSecond = a;
    onSecond.board = "BRD2";
    SecuritySpec other;
    other.instrument = "INSTR0000009";
    other.shortName = "OTHER";
    other.board = "BRD2";
    AddSecurity(a);
    AddSecurity(onSecond);
    AddSecurity(other);

    // Codes match on their first 17 characters, so trailing text still finds row 0.
    EXPECT_EQ(table.FindByCode("0BRD1INSTR0000001"), 0);
    EXPECT_EQ(table.FindByCode("0BRD1INSTR0000001 trailing text"), 0);
    EXPECT_EQ(table.FindByCode("0BRD1INSTR000001"), -1); // unstripped: one character short
    EXPECT_EQ(table.FindByName("SEC1   "), 0);
    EXPECT_EQ(table.FindByInstrument("INSTR0000009"), 2);
    // FindOnBoard matches the short name together with the board's display name, not its code.
    EXPECT_EQ(table.FindOnBoard("SEC1", "Second board"), 1);
    EXPECT_EQ(table.FindOnBoard("OTHER", "Main board"), -1); // not listed on that board
    EXPECT_EQ(table.FindOnBoard("SEC1", "No such board"), -1);
    EXPECT_EQ(table.FindOnBoardOrInstrument("INSTR0000001", "Second board"), 1);
    EXPECT_EQ(table.FindOnBoardOrCode("SEC1", "Main board"), 0);
    EXPECT_EQ(table.FindOnBoardOrInstrument("UNKNOWN00000", "Main board"), -1);

    char code[18] = "0BRD1INSTR0000001";
    // Writes the board over the code's four board characters and pads it with blanks: "B2" gives
    // "0B2  INSTR0000001".
    CSecurityTable::SetBoardInCode(code, "B2");
    EXPECT_STREQ(code, "0B2  INSTR0000001");
    EXPECT_TRUE(CSecurityTable::CodeHasBoard(code, "B2"));
    EXPECT_FALSE(CSecurityTable::CodeHasBoard(code, "BRD2"));

    EXPECT_EQ(table.StatusText('S'), "Suspended");
    EXPECT_EQ(table.StatusText('A'), "Active"); // the first status of the letter
    EXPECT_EQ(table.StatusText('X'), "");

    // Rows 0 and 1 share instrument INSTR0000001, so only the first of them is listed, together
    // with row 2.
    EXPECT_EQ(table.GetDistinctList(), (std::vector<int> { 0, 2 }));
}

TEST_F(SecurityTableTest, ListOnCurrentBoardNeedsBothCurrentEntries)
{
    SecuritySpec a;
    SecuritySpec bond = a;
    bond.instrument = "BOND00000001";
    bond.shortName = "BOND";
    bond.market = "MKT2";
    SecuritySpec elsewhere = a;
    elsewhere.board = "BRD2";
    AddSecurity(a);
    AddSecurity(bond);
    AddSecurity(elsewhere);
    std::vector<std::string> names { "stale" };
    std::vector<int> rows { 9 };
    // The outputs are cleared even when nothing qualifies, so the stale entries are gone.
    table.ListOnCurrentBoard(names, rows);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(rows.empty());
    BoardTable().m_nCurrent = 0;
    // A current board alone is not enough; a current market is also needed.
    table.ListOnCurrentBoard(names, rows);
    EXPECT_TRUE(rows.empty());
    MarketTable().m_nCurrent = 1;
    table.ListOnCurrentBoard(names, rows);
    // With market row 1 current only the bond (MKT2) on the current board qualifies; the BRD2 row
    // is excluded.
    EXPECT_EQ(rows, std::vector<int> { 1 });
    EXPECT_EQ(names, std::vector<std::string> { "BOND" });
}

TEST_F(SecurityTableTest, StepPrice)
{
    SecuritySpec three;
    three.priceDec = 3;
    AddSecurity(three);
    struct Case {
        const char* in;
        bool up;
        int result;
        const char* out;
    } cases[] = {
        { "1.000", true, 1, "1.100" },
        { "1.000", false, 1, "0.900" },
        { "0.1", false, 1, "0.000" },
        { "0.050", false, 0, "0.050" },
        { "0", true, 1, "0.100" },
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(table.StepPrice(text, 0, c.up), c.result) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
    std::string text = "5";
    // The overload taking the row first steps the same way: "5" becomes "5.100".
    EXPECT_EQ(table.StepPrice(0, text, true), 1);
    EXPECT_EQ(text, "5.100");
    // Row 7 does not exist (only row 0 was added), so the call returns 0.
    EXPECT_EQ(table.StepPrice(text, 7, true), 0);
}

// The step reads the price as a field shows it and gives it back in the same number form: in a
// Hungarian session "12,50" steps to "12,600", never to a point form the field would misread.
TEST_F(SecurityTableTest, StepPriceKeepsTheUsersNumberFormInBothLanguages)
{
    SecuritySpec three;
    three.priceDec = 3;
    AddSecurity(three);
    struct Case {
        const char* in;
        bool up;
        int result;
        const char* out;
    };
    const struct {
        fw::LocaleInfo locale;
        std::vector<Case> cases;
    } languages[] = {
        { fw::englishLocale(),
            { { "12.50", true, 1, "12.600" }, { "1,234.5", false, 1, "1,234.400" },
                { "999.95", true, 1, "1,000.050" }, { "0.0004", true, 1, "0.100" }, { "0.1004", false, 1, "0.000" },
                { "12,50", true, 0, "12,50" }, { "-0.5", true, 0, "-0.5" }, { "12a", true, 0, "12a" },
                { "123456789012.345", true, 1, "123,456,789,012.445" } } },
        { fw::hungarianLocale(),
            { { "12,50", true, 1, "12,600" }, { "1 234,5", false, 1, "1 234,400" },
                { "999,95", true, 1, "1 000,050" }, { "12.50", true, 0, "12.50" }, { "", true, 1, "0,100" } } },
    };
    for (const auto& language : languages) {
        // The scope sets the locale only for this language's cases.
        kvtest::IntlScope intl(language.locale);
        for (const Case& c : language.cases) {
            std::string text = c.in;
            EXPECT_EQ(table.StepPrice(text, 0, c.up), c.result) << c.in;
            EXPECT_EQ(text, c.out) << c.in;
        }
    }
}

TEST_F(SecurityTableTest, SelectionStoresCodesWithTheirRows)
{
    SecuritySpec a;
    SecuritySpec b = a;
    b.instrument = "INSTR0000002";
    AddSecurity(a);
    AddSecurity(b);
    std::vector<int> selection { 1 };
    fw::Archive out;
    // Writing stores the selected rows' codes; reading maps those codes back to rows, so row 1
    // comes back as 1.
    ASSERT_EQ(table.SerializeSelection(out, selection), 1);
    fw::Archive in(out.bytes());
    std::vector<int> loaded;
    ASSERT_EQ(table.SerializeSelection(in, loaded), 1);
    EXPECT_EQ(loaded, std::vector<int> { 1 });
}

TEST_F(SecurityTableTest, DumpFileHoldsTheStampAndTheRecords)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("kv32_secsdump_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    sSettingsPath = (folder).string() + "/";
    std::string stamp(130, ' ');
    Place(stamp, 120, "STAMP00001");
    const SecuritySpec a;
    const SecuritySpec b { .key = 2,
        .instrument = "INSTR0000002",
        .shortName = "SEC2",
        .name = "Security Two",
        .status = 'S',
        .priceDec = 4,
        .yieldDec = 1,
        .valueDec = 0,
        .lot = "0000000000012500",
        .last = true };
    router.Reply({ { 25, stamp }, End() });
    router.Reply({ { 17, SecuritySnapshot(a) }, { 17, SecuritySnapshot(b) }, End() });
    ASSERT_EQ(table.Load(), 1);
    // The dump is written on its own thread, so it must finish before the file is read.
    table.WaitForDump();
    auto dump = fw::Archive::loadFile(folder / "secsdump.te");
    ASSERT_TRUE(dump.has_value());
    EXPECT_EQ(dump->readString(), "STAMP00001");
    // The layout begins with the stamp string, then the record count, then each record starting
    // with its alert link and its 18 code bytes.
    EXPECT_EQ(dump->readCount(2), 2u);
    EXPECT_EQ(dump->readLong(), -1); // alert link
    std::vector<uint8_t> code(18);
    dump->readBytes(code);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(code.data())), "0BRD1INSTR0000001");
    // Every field of both records in its stored bytes, as the archive writes them.
    std::ifstream written(folder / "secsdump.te", std::ios::binary);
    const std::string bytes { std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>() };
    // Every byte of the file must equal the stored fixture.
    EXPECT_EQ(bytes, ReadFixture("secsdump_two.te"));
    std::filesystem::remove_all(folder);
}

TEST_F(SecurityTableTest, ADumpOfManyRepliesHoldsEveryRecordInOrderAndTheNextSnapshotWritesItAfresh)
{
    // A table of many replies, then a smaller one after a new snapshot (the room of the first
    // dump is not reused), each written whole and in the table's order.
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("kv32_secsdump_many_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    sSettingsPath = folder.string() + "/";
    std::string stamp(130, ' ');
    Place(stamp, 120, "STAMP00002");
    // 700 securities need 28 replies of 25, and 65 need three (25, 25, 15).
    for (const int securities : { 700, 65 }) {
        SCOPED_TRACE(securities);
        // Freeing between rounds makes the second load a fresh snapshot.
        table.Free();
        router.Reply({ { 25, stamp }, End() });
        constexpr int kPerReply = 25;
        for (int first = 0; first < securities; first += kPerReply) {
            std::vector<Msg> reply;
            for (int i = first; i < std::min(first + kPerReply, securities); ++i) {
                SecuritySpec spec;
                spec.key = i + 1;
                spec.instrument = "INSTR" + std::to_string(1000000 + i);
                spec.last = i + 1 == securities;
                reply.push_back({ 17, SecuritySnapshot(spec) });
            }
            reply.push_back(End());
            router.Reply(reply);
        }
        ASSERT_EQ(table.Load(), 1);
        ASSERT_EQ(table.GetCount(), securities);
        table.WaitForDump();
        auto dump = fw::Archive::loadFile(folder / "secsdump.te");
        ASSERT_TRUE(dump.has_value());
        EXPECT_EQ(dump->readString(), "STAMP00002");
        ASSERT_EQ(dump->readCount(1), static_cast<uint32_t>(securities));
        // Every record takes the same number of bytes, so the remainder after the count must
        // divide evenly by the number of securities.
        const size_t recordBytes = dump->remaining() / static_cast<size_t>(securities);
        ASSERT_EQ(dump->remaining(), recordBytes * static_cast<size_t>(securities));
        for (int i = 0; i < securities; ++i) {
            EXPECT_EQ(dump->readLong(), -1) << i;
            std::vector<uint8_t> code(18);
            dump->readBytes(code);
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(code.data())),
                "0BRD1INSTR" + std::to_string(1000000 + i))
                << i;
            // Skips what remains of the record after the 4 link bytes and the 18 code bytes.
            std::vector<uint8_t> rest(recordBytes - 4 - 18);
            dump->readBytes(rest);
        }
    }
    std::filesystem::remove_all(folder);
}

// The dump is laid out on its own thread after the logon: prices that change right after the
// snapshot (before the thread reached their records) leave the dump as the snapshot was.
TEST_F(SecurityTableTest, ChangesRightAfterTheSnapshotLeaveTheDumpAsTheSnapshotWas)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("kv32_secsdump_changed_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    sSettingsPath = folder.string() + "/";
    // With 2000 rows the dump's thread is likely still at work when the changes below arrive.
    constexpr int kSecurities = 2000;
    std::vector<std::string> dumps;
    for (const bool changed : { false, true }) {
        SCOPED_TRACE(changed ? "changed at once" : "unchanged");
        table.Free();
        router.Reply({ { 25, std::string(130, ' ') }, End() });
        std::vector<std::string> codes;
        for (int first = 0; first < kSecurities; first += 25) {
            std::vector<Msg> reply;
            for (int i = first; i < first + 25; ++i) {
                SecuritySpec spec;
                spec.key = i + 1;
                spec.instrument = "INSTR" + std::to_string(1000000 + i);
                spec.last = i + 1 == kSecurities;
                codes.push_back(SecurityCode(spec));
                reply.push_back({ 17, SecuritySnapshot(spec) });
            }
            reply.push_back(End());
            router.Reply(reply);
        }
        ASSERT_EQ(table.Load(), 1);
        if (changed) {
            // From the last record back, where the dump's thread comes last.
            for (int row = kSecurities - 1; row >= 0; row -= 3)
                ASSERT_EQ(table.DecodeUpdate(SecurityChange(row + 1, row, codes[static_cast<size_t>(row)],
                              { { 'N', "000012345" } })),
                    1);
            EXPECT_DOUBLE_EQ(table.GetRec(kSecurities - 1)->dLast, 123.45);
        }
        table.WaitForDump();
        std::ifstream written(folder / "secsdump.te", std::ios::binary);
        dumps.emplace_back(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>());
        // A minimum of 100 bytes a record shows that the whole table was written.
        ASSERT_GT(dumps.back().size(), static_cast<size_t>(kSecurities) * 100);
    }
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the dump holds the snapshot, not the changes after it";
    std::filesystem::remove_all(folder);
}

// A host stand-in for the securities snapshot: the list stamp, then the securities after the
// request's key, at most 25 a reply, the last flagged; `broken` (a 1-based key) is sent cut short
// the first time only. Anything else is answered with the end of the reply alone.
class PagingHost {
public:
    // The default broken key 0 matches no record, because keys start at 1.
    PagingHost(int securities, int broken = 0)
        : m_securities(securities)
        , m_broken(broken)
    {
    }
    std::vector<Msg> Answer(const std::vector<Msg>& request)
    {
        std::vector<Msg> reply;
        if (!request.empty() && request[0].type == CSecurityTable::kListStampRequest) {
            std::string stamp(130, ' ');
            Place(stamp, 120, "STAMP00003");
            reply.push_back({ CSecurityTable::kListStampRequest, stamp });
        }
        if (request.empty() || request[0].type != CSecurityTable::kSnapshotRequest) {
            reply.push_back(End());
            return reply;
        }
        // The 8 digits after the 12-character trader field are the key after which records are
        // wanted.
        const int after = std::stoi(request[0].bytes.substr(12, 8));
        keys.push_back(after);
        // Records the row count at the moment of the request, which shows whether the previous
        // page was already taken in.
        rowsWhenAsked.push_back(SecurityTable().GetCount());
        for (int key = after + 1; key <= std::min(after + 25, m_securities); ++key) {
            SecuritySpec spec;
            spec.key = key;
            spec.instrument = "INSTR" + std::to_string(1000000 + key);
            spec.last = key == m_securities;
            std::string record = SecuritySnapshot(spec);
            if (key == m_broken) {
                // The record is cut to 300 bytes and the broken key is cleared, so the same record
                // is sent whole when it is asked for again.
                record.resize(300);
                m_broken = 0;
            }
            reply.push_back({ CSecurityTable::kSnapshotRequest, record });
        }
        reply.push_back(End());
        return reply;
    }
    std::vector<int> keys; // the key of every snapshot request, in the order they came
    std::vector<int> rowsWhenAsked; // the table's rows when each came

private:
    int m_securities;
    int m_broken;
};

// Code characters from offset 10 are the instrument's digits: "0BRD1INSTR1000007" gives 1000007.
std::vector<int> InstrumentNumbers(CSecurityTable& table)
{
    std::vector<int> numbers;
    for (int i = 0; i < table.GetCount(); ++i)
        numbers.push_back(std::stoi(std::string(table.GetRec(i)->szCode).substr(10)));
    return numbers;
}

// Builds the numbers InstrumentNumbers yields for keys first to last, since key n carries
// instrument 1000000+n.
std::vector<int> Range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(1000000 + n);
    return numbers;
}

// The next page is asked for as soon as a reply has come, before its records are taken in,
// so that the host prepares it meanwhile; each page is asked for once.
TEST_F(SecurityTableTest, EachPageIsAskedForOnceAndBeforeTheReplyBeforeItIsTakenIn)
{
    PagingHost host(60);
    router.AnswerWith([&](const std::vector<Msg>& request) { return host.Answer(request); });
    ASSERT_EQ(table.Load(), 1);
    // Removes the callback so that later requests are not answered by the host.
    router.AnswerWith({});
    EXPECT_EQ(host.keys, (std::vector<int> { 0, 25, 50 }));
    // The request after key 25 came while the table still held 0 rows, before the first page was
    // taken in.
    EXPECT_EQ(host.rowsWhenAsked, (std::vector<int> { 0, 0, 25 }));
    EXPECT_EQ(InstrumentNumbers(table), Range(1, 60));
    EXPECT_TRUE(ui.boxes.empty());
    // Key 60 is flagged last, so no further page is requested after the third.
    EXPECT_EQ(kvtest::Fake().outstanding, 0) << "no page is owed after the last";
}

// A broken record in a reply whose next page already left: the table keeps what came before the
// broken record, the page sent ahead is dropped when it comes, and the next poll asks for the
// rest from the last good key; every security ends up in the table once and in order.
TEST_F(SecurityTableTest, ABrokenRecordDropsThePageAskedForAheadAndThePollResumesFromTheLastGoodKey)
{
    PagingHost host(80, 30);
    router.AnswerWith([&](const std::vector<Msg>& request) { return host.Answer(request); });
    ASSERT_EQ(table.Load(), 1) << "the logon goes on";
    // Key 30 sits in the page after 25; rows 26 to 29 are kept, and the page after 50, already
    // requested, is discarded when it arrives.
    EXPECT_EQ(host.keys, (std::vector<int> { 0, 25, 50 }));
    EXPECT_EQ(InstrumentNumbers(table), Range(1, 29));
    ASSERT_EQ(ui.boxes.size(), 1u);

    // The poll resumes after key 29, then continues after 54 and 79, which ends at the last key,
    // 80.
    app.CollectAllRequests();
    router.AnswerWith({});
    EXPECT_EQ(host.keys, (std::vector<int> { 0, 25, 50, 29, 54, 79 }));
    EXPECT_EQ(InstrumentNumbers(table), Range(1, 80));
    EXPECT_EQ(ui.boxes.size(), 1u) << "told once";
}

// Securities that a resumed snapshot brings after the session began are linked
// to their alert definitions, as those of the load were when it began.
TEST_F(SecurityTableTest, SecuritiesOfAResumedSnapshotAreLinkedToTheirAlerts)
{
    CSecAlertTable& alerts = SecAlertTable();
    alerts.Free();
    CSecAlertLimits early, late;
    std::strcpy(early.szCode, "0BRD1INSTR1000010");
    std::strcpy(late.szCode, "0BRD1INSTR1000060");
    // Key 10 arrives before the broken record; key 60 arrives only after the resumed poll.
    alerts.AddRec(early);
    alerts.AddRec(late);
    PagingHost host(80, 30);
    router.AnswerWith([&](const std::vector<Msg>& request) { return host.Answer(request); });
    ASSERT_EQ(table.Load(), 1);
    alerts.LinkAlerts(); // as the session's start does
    EXPECT_EQ(alerts.GetRec(1)->nLink, -1) << "not loaded yet";
    app.CollectAllRequests();
    router.AnswerWith({});
    const int row = table.FindByCode("0BRD1INSTR1000060");
    ASSERT_GE(row, 0);
    EXPECT_EQ(table.GetRec(row)->nAlertLink, 1);
    // The link runs both ways: the row points at definition 1 and the definition points at the
    // row.
    EXPECT_EQ(alerts.GetRec(1)->nLink, row);
    EXPECT_EQ(alerts.GetRec(0)->nLink, table.FindByCode("0BRD1INSTR1000010"));
    alerts.Free();
}

TEST_F(SecurityTableTest, AlertDefinitionsLinkBothWays)
{
    SecuritySpec a;
    SecuritySpec b = a;
    b.instrument = "INSTR0000002";
    AddSecurity(a);
    AddSecurity(b);
    table.GetRec(0)->nAlertLink = 5; // a stale link goes
    std::vector<std::pair<int, int>> linked;
    // The lookup returns definition 7 only for the second code; the callback hears only the links
    // that were found.
    table.LinkAlerts([](std::string_view code) { return code == "0BRD1INSTR0000002" ? 7 : -1; },
        [&](int definition, int row) { linked.emplace_back(definition, row); });
    // Row 0 had a stale link of 5 but matches no definition, so its link is reset to -1.
    EXPECT_EQ(table.GetRec(0)->nAlertLink, -1);
    EXPECT_EQ(table.GetRec(1)->nAlertLink, 7);
    EXPECT_EQ(linked, (std::vector<std::pair<int, int>> { { 7, 1 } }));
}

} // namespace
