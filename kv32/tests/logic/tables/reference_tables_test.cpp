/*
 * Tests the reference tables that the security fixture loads (statuses, sectors, markets and
 * boards) by reading records at row offsets, feeding more host messages through Feed with their
 * message type, and checking the lookups and the fields each message updates. The ReferenceTables
 * fixture writes a per-test English board names file into a temporary folder, points sSettingsPath
 * at it and makes the board table forget the names it read, so the next lookup reads the new file.
 * Its destructor restores English and removes the folder. Two further tests round-trip the tables'
 * colours through an archive across every permanent target, and check that the table strings have
 * unique ids in both languages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fw/core/archive.h"
#include "fw/core/strings.h"
#include "kvcore/app/session_core.h"
#include "logic/security_test_fixture.h"

namespace {

using namespace kv32test;

class ReferenceTables : public SecurityFixture {
protected:
    // Several tests switch to Hungarian, and the language is global, so it is reset here before
    // later tests run; the folder is removed only if WriteNames ran.
    ~ReferenceTables() override
    {
        fw::setLanguage(fw::Language::English);
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    void WriteNames(const std::string& bytes)
    {
        // The folder name joins the run's random seed and the test's name, so each test of a run
        // writes its own file.
        folder = std::filesystem::temp_directory_path()
            / ("kv32_boards_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // Binary mode lets the bytes, with their \r\n endings and byte-order marks, reach the file
        // unchanged.
        std::ofstream(folder / "EnBoardNames.txt", std::ios::binary) << bytes;
        sSettingsPath = (folder).string() + "/";
        // Without this the table would keep the names, or the missing file, from its previous
        // read, as the last test shows.
        BoardTable().ForgetEnglishNames();
    }
    // Stays empty until WriteNames runs; the destructor uses that to skip removal.
    std::filesystem::path folder;
};

TEST_F(ReferenceTables, StatusRecordsByOffset)
{
    const StatusRec& active = *StatusTable().GetRec(0);
    EXPECT_STREQ(active.szCode, "001");
    EXPECT_EQ(active.cKind, 'A');
    EXPECT_STREQ(active.szName, "Active");
    EXPECT_EQ(active.nTextLen, 4);
    EXPECT_EQ(std::string(active.szText, 4), "0110");
    EXPECT_EQ(StatusTable().GetRec(1)->nTextLen, 0);
    // FindByKind returns the first row of a kind, not every match.
    EXPECT_EQ(StatusTable().FindByKind('A'), 0) << "the first status of a kind names it";
    // The name is passed with trailing blanks and still matches row 2.
    EXPECT_EQ(StatusTable().FindByName("Also active   "), 2);
    EXPECT_STREQ(StatusTable().m_szNextKey, "00000003");

    // A stated length above 32 keeps 32; a length past the record keeps what is there.
    Feed(StatusTable(), 115, StatusRecord(4, "004", 'X', "Long", std::string(40, 'L')));
    // The 40-character text is kept at 32 characters, and the record is still added as row 3.
    ASSERT_EQ(StatusTable().GetCount(), 4);
    EXPECT_EQ(StatusTable().GetRec(3)->nTextLen, 32);
    std::string cut = StatusRecord(5, "005", 'X', "Cut", "0101");
    // Dropping the last two bytes cuts the four-character text to two, so the record ends before
    // its stated length.
    cut.resize(cut.size() - 2);
    Feed(StatusTable(), 115, cut);
    ASSERT_EQ(StatusTable().GetCount(), 5);
    EXPECT_EQ(StatusTable().GetRec(4)->nTextLen, 2);
    // A record shorter than its fixed part is dropped.
    Feed(StatusTable(), 115, StatusRecord(6, "006", 'X', "Short", "").substr(0, 50));
    // The 50-byte prefix is shorter than the fixed part, so the count stays at 5.
    EXPECT_EQ(StatusTable().GetCount(), 5);
}

TEST_F(ReferenceTables, SectorsAndMarketsByOffset)
{
    EXPECT_STREQ(SectorTable().GetRec(1)->szCode, "SEC2");
    EXPECT_STREQ(SectorTable().GetRec(1)->szName, "Energy");
    EXPECT_EQ(SectorTable().GetRec(1)->nIndex, 1);
    EXPECT_EQ(SectorTable().FindByCode("SEC2"), 1);

    const MarketRec& m = *MarketTable().GetRec(1);
    EXPECT_STREQ(m.szCode, "MKT2");
    EXPECT_STREQ(m.szName, "Bonds");
    EXPECT_STREQ(m.szState, "A");
    EXPECT_EQ(m.nState, -1);
    // m refers to the stored record, so each check after a Feed sees the change made in place: 'S'
    // gives state "S" and nState 0, where the loaded 'A' gave -1.
    Feed(MarketTable(), 42, MarketChange(5, "MKT2", 'S'));
    EXPECT_STREQ(m.szState, "S");
    EXPECT_EQ(m.nState, 0);
    Feed(MarketTable(), 42, MarketChange(6, "MKT2", 'x'));
    EXPECT_STREQ(m.szState, "S") << "another letter changes nothing";
    // An unknown code adds no record, yet its sequence number 7 still reaches m_szSeqNum, padded
    // to ten digits.
    Feed(MarketTable(), 42, MarketChange(7, "NONE", 'S'));
    EXPECT_EQ(MarketTable().GetCount(), 2);
    EXPECT_STREQ(MarketTable().m_szSeqNum, "0000000007");
    // FillList gives the market names in row order.
    EXPECT_EQ(MarketTable().FillList(), (std::vector<std::string> { "Equities", "Bonds" }));
}

TEST_F(ReferenceTables, BoardsByOffsetAndTheirChanges)
{
    const BoardRec& second = *BoardTable().GetRec(1);
    EXPECT_EQ(second.nIndex, 1);
    EXPECT_STREQ(second.szCode, "BRD2");
    EXPECT_STREQ(second.szName, "Second board");
    EXPECT_STREQ(second.szStatus, "S");
    EXPECT_EQ(second.nActive, 0);
    EXPECT_EQ(BoardTable().FindByName("Second board"), 1);

    // A change with 'A' sets status "A", nActive -1 and the text; with '?' only the text is
    // replaced.
    Feed(BoardTable(), 44, BoardChange(3, "BRD2", 'A', "1100"));
    EXPECT_STREQ(second.szStatus, "A");
    EXPECT_EQ(second.nActive, -1);
    EXPECT_STREQ(second.szText, "1100");
    Feed(BoardTable(), 44, BoardChange(4, "BRD2", '?', "0011"));
    EXPECT_STREQ(second.szStatus, "A");
    EXPECT_STREQ(second.szText, "0011");
    Feed(BoardTable(), 44, BoardChange(5, "NONE", 'S', ""));
    EXPECT_EQ(BoardTable().GetCount(), 2);

    fw::setLanguage(fw::Language::Hungarian);
    // Under Hungarian the letter 'S' of a new board record is stored as "F", the Hungarian text
    // that the last test reads for IDS_STATE_SUSPENDED; an unknown letter 'q' gives an empty
    // status.
    Feed(BoardTable(), 22, BoardRecord(3, "BRD3", "Harmadik", 'S'));
    EXPECT_STREQ(BoardTable().GetRec(2)->szStatus, "F");
    Feed(BoardTable(), 22, BoardRecord(4, "BRD4", "Negyedik", 'q'));
    EXPECT_STREQ(BoardTable().GetRec(3)->szStatus, "");
}

TEST_F(ReferenceTables, EnglishBoardNamesFromTheUsersFile)
{
    std::string file
        = "BRD1 Main board in English\r\nAB   Short code\nBRD1 Second match\nBRD2 Second board EN";
    // Lines may end in \r\n or \n, the name starts after the four-character code and a blank, and
    // a later line with the same code is ignored, so BRD1 keeps its first name.
    WriteNames(file);
    CBoardTable& boards = BoardTable();
    EXPECT_EQ(boards.EnglishBoardName("BRD1"), "Main board in English");
    EXPECT_EQ(boards.EnglishBoardName("AB"), "Short code") << "a short code matches its padded line";
    EXPECT_EQ(boards.EnglishBoardName("BRD2"), "Second board EN");
    EXPECT_EQ(boards.EnglishBoardName("NONE"), std::nullopt);
    // An empty code matches no line.
    EXPECT_EQ(boards.EnglishBoardName(""), std::nullopt);

    // Saved by another program: as UTF-8 after a byte-order mark, as Windows-1250 after one, and
    // as UTF-8 with a letter Windows-1250 lacks, whose bytes then stand as they are.
    const struct {
        std::string file;
        std::optional<std::string> name;
    } saved[] = {
        { "\xEF\xBB\xBF"
          "BRD1 F\xc5\x91 t\xc3\xa1"
          "bla\r\n",
            "F\xf5 t\xe1"
            "bla" },
        { "\xEF\xBB\xBF"
          "BRD1 F\xf5 t\xe1"
          "bla\r\n",
            "F\xf5 t\xe1"
            "bla" },
        { "BRD1 \xd0\x96 board\n", "\xd0\x96 board" },
        // The 30th character of the name is two bytes in UTF-8: it is kept whole.
        { "BRD1 " + std::string(29, 'a') + "\xc5\x91xyz\n", std::string(29, 'a') + "\xf5" },
    };
    for (const auto& s : saved) {
        // Each WriteNames makes the table forget, so every case reads its own file.
        WriteNames(s.file);
        EXPECT_EQ(boards.EnglishBoardName("BRD1"), s.name) << s.file;
    }

    // Names past the first 2,048 bytes are never seen.
    WriteNames(std::string(2040, 'x') + "\nBRD7 Too far\n");
    // The newline is byte 2040, so the BRD7 line runs from byte 2041 to 2053, past the 2,048 bytes
    // read.
    EXPECT_EQ(boards.EnglishBoardName("BRD7"), std::nullopt);

    // Decoding: English names replace the host's; a Hungarian workstation keeps the host's.
    WriteNames("BRD9 Ninth board\n");
    Feed(boards, 22, BoardRecord(9, "BRD9", "Kilencedik", 'A'));
    // On an English workstation the decoded record takes the file's name over the host's.
    EXPECT_STREQ(boards.GetRec(boards.GetCount() - 1)->szName, "Ninth board");
    fw::setLanguage(fw::Language::Hungarian);
    std::filesystem::remove(folder / "EnBoardNames.txt");
    boards.ForgetEnglishNames();
    WriteNames("BRD8 Eighth\n");
    fw::setLanguage(fw::Language::Hungarian);
    Feed(boards, 22, BoardRecord(10, "BRD8", "Nyolcadik", 'A'));
    // On a Hungarian workstation the host's name is kept even though the file holds BRD8.
    EXPECT_STREQ(boards.GetRec(boards.GetCount() - 1)->szName, "Nyolcadik");

    // A missing file gives none and is not looked for again.
    fw::setLanguage(fw::Language::English);
    std::filesystem::remove_all(folder);
    boards.ForgetEnglishNames();
    // The folder is gone, so the lookup finds no file and the table remembers that.
    EXPECT_EQ(boards.EnglishBoardName("BRD8"), std::nullopt);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "EnBoardNames.txt") << "BRD8 Eighth\n";
    // The file written now is not read, because no ForgetEnglishNames followed it.
    EXPECT_EQ(boards.EnglishBoardName("BRD8"), std::nullopt);
}

} // namespace

#include "kv32/logic/res/strings.h"
#include "kv32/logic/res/table_strings.h"

namespace {

TEST_F(ReferenceTables, BoardsPartiesAndTheScheduleKeepTheirColoursWithTheWorkspace)
{
    // Each table's colours as the workspace carries them: every permanent
    // target in its order, so one table that kept none would shift the rest.
    CHostTableState* tables[] = { &BoardTable(), &ParticipantTable(), &TraderTable(), &ScheduleTable() };
    // Each colour gets its own increasing value, so a shift between tables shows up as a mismatch.
    std::uint32_t colour = 0x102030;
    for (CHostTableState* table : tables) {
        if (table->m_aColors.empty()) // the schedule names no colour of its own
            table->m_aColors.push_back(0);
        for (std::uint32_t& c : table->m_aColors)
            c = ++colour;
    }
    std::vector<std::vector<std::uint32_t>> chosen;
    for (CHostTableState* table : tables)
        chosen.push_back(table->m_aColors);
    fw::Archive out;
    // Every permanent target writes, not just these four, because the archive carries all of them
    // in order.
    for (CVorlPermTarget* target : CVorlPermTarget::apPermTargets)
        target->SerializeColors(out);
    for (CHostTableState* table : tables)
        std::fill(table->m_aColors.begin(), table->m_aColors.end(), 0u);

    fw::Archive in(out.bytes());
    for (CVorlPermTarget* target : CVorlPermTarget::apPermTargets)
        target->SerializeColors(in);
    // Nothing left over shows that each target read exactly the bytes it wrote.
    EXPECT_EQ(in.remaining(), 0u) << "every table read what it wrote";
    for (std::size_t i = 0; i < std::size(tables); ++i)
        EXPECT_EQ(tables[i]->m_aColors, chosen[i]) << "table " << i;
}

TEST(TableStrings, UniqueIdsInBothLanguagesApartFromTheProgramsOtherTexts)
{
    std::vector<std::uint32_t> ids;
    for (const fw::StringEntry& e : Kv32TableStrings()) {
        EXPECT_NE(e.en, nullptr) << e.id;
        EXPECT_NE(e.hu, nullptr) << e.id;
        ids.push_back(e.id);
    }
    for (const fw::StringEntry& e : Kv32Strings())
        ids.push_back(e.id);
    std::sort(ids.begin(), ids.end());
    // On the sorted ids, adjacent_find finds any duplicate across both string tables.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    fw::setLanguage(fw::Language::Hungarian);
    // Kv32TableString follows the current language.
    EXPECT_EQ(Kv32TableString(IDS_STATE_SUSPENDED), "F");
    fw::setLanguage(fw::Language::English);
    EXPECT_EQ(Kv32TableString(IDS_STATE_SUSPENDED), "S");
}

} // namespace
