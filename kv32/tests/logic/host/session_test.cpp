// The program's session: its tail of the settings file, the workspace check
// word, the user settings of both profiles, the user's firm, the host-time
// request, the local trading accounts file and the local permission file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fw/core/archive.h"
#include "fw/core/clock.h"
#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "kv32/logic/forms/shell/setup_rules.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/local_permissions.h"
#include "kv32/logic/host/permissions.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/last_trade_table.h"
#include "kv32/logic/tables/table_settings.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/grid/gx_doc.h"
#include "logic/security_test_fixture.h"
#include "support/clock_support.h"
#include "support/earlier_workspace.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "support/test_data.h"

namespace {

using namespace kv32test;

// Reads a whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Cuts `s` to `width` characters, then fills with blanks up to `width`, giving the fixed-width
// fields of a fed trader record; "Anna" at 30 becomes "Anna" plus 26 blanks.
std::string Pad(const std::string& s, size_t width)
{
    std::string out = s.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// Points the settings folder at a fresh scratch directory through the kv3userpath variable, and
// resets the global trader table, table settings, app settings and display type before and after
// each test, so no test sees another's state.
class SessionTest : public Kv32Fixture {
protected:
    // The host's rights table grants message type 132 (Buy and Sell) and nothing else.
    static void HostGrantsBuy()
    {
        RightTable().Free();
        // Feeds a rights record of message type 93 into the rights table, laid out as the fields
        // below, so that only type 132 is granted.
        Feed(RightTable(), 93,
            "132"
            "000"
            "0000000000000001"
            "1");
    }

    SessionTest()
        : userPath("kv3userpath", scratch.Path())
    {
        // The settings folder is found again after `userPath` has pointed the environment at the
        // scratch directory, so settings and account files go there.
        CSessionCore::FindSettingsFolder();
        TraderTable().Free();
        KvTableSettings() = CKvTableSettings();
        KvAppSettings() = CKvAppSettings();
        KvDisplayType() = ' ';
    }
    ~SessionTest() override
    {
        // Clears the global current-session pointer before the globals are reset, because the
        // fixture's sessions are owned by unique_ptrs that do not clear it.
        ps = nullptr;
        TraderTable().Free();
        KvTableSettings() = CKvTableSettings();
        KvAppSettings() = CKvAppSettings();
        KvDisplayType() = ' ';
        KvClearLocalPermissions();
        kvcore::CTGXDoc::m_iColorMethod = 0;
    }
    // Creates a session for `user` and makes it the current one through `ps`. The caller owns it
    // and must clear `ps` itself once the session is destroyed.
    std::unique_ptr<CSession> Open(const std::string& user = "TRADER01")
    {
        auto session = std::make_unique<CSession>(user);
        ps = session.get();
        return session;
    }

    kvtest::ScratchIniDir scratch;
    // Declared after `scratch` so the environment variable is set from a directory that already
    // exists, and restored before that directory goes.
    kvtest::ScopedEnv userPath;
};

TEST(SessionTail, MatchesTheGoldenFileAndReadsBack)
{
    CKvSessionTail tail;
    tail.cDisplayType = 'P';
    tail.nFlashDelay = 2;
    tail.nPriceChange = 1;
    tail.nColorDelay = -1;
    tail.nETNotify = 10;
    tail.nETBeeps = 3;
    tail.nETHour = 17;
    tail.nETMinute = 30;
    tail.bSaveAlerts = 1;
    tail.bSaveLogs = 0;
    fw::Archive out;
    WriteSessionTail(out, tail);
    const auto golden = ReadBytes(TestDataDir() + "/session_tail.bin");
    // The tail is exactly 38 bytes; the writer must match the stored golden file byte for byte.
    ASSERT_EQ(golden.size(), 38u);
    EXPECT_EQ(out.bytes(), golden);
    fw::Archive in(golden);
    // Reading the golden bytes back yields the same tail and consumes all 38 bytes.
    EXPECT_EQ(ReadSessionTail(in), tail);
    EXPECT_EQ(in.remaining(), 0u);
}

// The display letter is stored as a 16-bit word. Only its low byte is read back, and on write a
// high letter is sign-extended into the high byte.
TEST(SessionTail, LetterTravelsSignExtendedAndOnlyItsLowByteIsRead)
{
    struct Case {
        std::uint16_t word;
        char letter;
    };
    // 0xFFD5 reads as '\xD5' and 0x1253 reads as 'S': the high byte is ignored in both cases.
    for (const Case c :
        { Case { 0x0050, 'P' }, Case { 0x0020, ' ' }, Case { 0xFFD5, '\xD5' }, Case { 0x1253, 'S' } }) {
        std::vector<std::uint8_t> bytes { static_cast<std::uint8_t>(c.word & 0xFF),
            static_cast<std::uint8_t>(c.word >> 8) };
        // The remaining 36 bytes are zeros, so only the letter word is under test.
        bytes.resize(38, 0);
        fw::Archive in(bytes);
        EXPECT_EQ(ReadSessionTail(in).cDisplayType, c.letter) << std::hex << c.word;
    }
    CKvSessionTail high;
    high.cDisplayType = '\xD5';
    fw::Archive out;
    WriteSessionTail(out, high);
    // '\xD5' as a signed char is negative, so the word written is 0xFFD5, low byte first.
    EXPECT_EQ(out.bytes()[0], 0xD5);
    EXPECT_EQ(out.bytes()[1], 0xFF);
    // One byte short of a full tail makes the read throw instead of returning a partial tail.
    fw::Archive shortTail(std::vector<std::uint8_t>(37, 0));
    EXPECT_THROW(ReadSessionTail(shortTail), fw::ArchiveError);
}

TEST_F(SessionTest, SettingsFileCarriesTheTailAfterTheCoreRecord)
{
    // The clock is fixed at 16:00 on a known day, so the trading end restored below can be
    // compared with "today".
    fw::ManualClock clock(0, kvtest::LocalMoment(2025, 12, 10, 16, 0, 0));
    fw::ClockScope scope(clock);
    const std::string file = scratch.Path() + "/settings.kvs";
    {
        auto s = Open();
        s->OnNewDocument();
        KvDisplayType() = 'N';
        KvTableSettings().nFlashDelay = 4;
        KvTableSettings().nColorDelay = 7;
        s->m_nETNotify = 15;
        KvSetTradingEnd(KvAppSettings(), 17, 30);
        s->m_bSaveLogs = 0;
        // A non-null path saves to that file; the tail is written after the core record, so it is
        // the file's last 38 bytes.
        ASSERT_EQ(s->SaveSettings(file.c_str()), 1);
        // The tail is the last 38 bytes, in the golden layout.
        const auto bytes = ReadBytes(file);
        ASSERT_GE(bytes.size(), 38u);
        // Decodes only those last 38 bytes, showing that the tail is self-contained at the end of
        // the file.
        fw::Archive tail(std::vector<std::uint8_t>(bytes.end() - 38, bytes.end()));
        const CKvSessionTail read = ReadSessionTail(tail);
        EXPECT_EQ(read.cDisplayType, 'N');
        EXPECT_EQ(read.nETNotify, 15);
        EXPECT_EQ(read.nETHour, 17);
        EXPECT_EQ(read.bSaveLogs, 0);
    }
    // The globals are reset before restoring, so every value checked afterwards can only have come
    // from the file.
    KvDisplayType() = ' ';
    KvTableSettings() = CKvTableSettings();
    KvAppSettings() = CKvAppSettings();
    auto s = Open();
    s->OnNewDocument();
    EXPECT_EQ(s->RestoreSettings(file.c_str()), 1);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(KvDisplayType(), 'N');
    EXPECT_EQ(KvTableSettings().nFlashDelay, 4);
    EXPECT_EQ(KvTableSettings().nColorDelay, 7);
    EXPECT_EQ(s->m_nETNotify, 15);
    EXPECT_EQ(s->m_bSaveLogs, 0);
    // The trading end becomes today's trading date at the stored time.
    const CDateTime end = KvAppSettings().tradingEnd;
    ASSERT_TRUE(end.IsValid());
    const CDateTime today = CDateTime::GetTickCount();
    // Only the hour and minute are stored; the date of the restored trading end is taken from the
    // current day.
    EXPECT_EQ(end.FormatDateVORL(), today.FormatDateVORL());
    EXPECT_EQ(end.FormatTimeVORL(), "173000");
}

// Every choice of Bench Setup comes back at the next logon: from the settings file, and,
// for the ones the profiles keep, from the profiles when the settings file is gone.
TEST_F(SessionTest, BenchSetupChoicesComeBackAtTheNextLogon)
{
    // Saves each Bench Setup choice once, then restores twice: once with the settings file and
    // once with it deleted.
    fw::ManualClock clock(0, kvtest::LocalMoment(2026, 12, 10, 9, 0, 0));
    fw::ClockScope scope(clock);
    {
        auto s = Open();
        s->OnNewDocument();
        KvSetup setup = KvCurrentSetup();
        setup.colorMethod = -1;
        setup.orderColor = 0;
        setup.buy = fw::Color::rgb(1, 2, 3);
        setup.sell = fw::Color::rgb(4, 5, 6);
        setup.orderExit = 0;
        setup.copyWindowPos = 1;
        setup.informBy = 7;
        setup.beeps = 2;
        setup.priceChangeMode = 1;
        setup.priceSlices = 5;
        setup.anySlices = 2;
        setup.displayType = 'S';
        setup.endHour = 16;
        setup.endMinute = 45;
        KvApplySetup(setup);
        // A null path saves to the user's default file, scratch/TRADER01.kvs, which the second
        // pass deletes.
        ASSERT_EQ(s->SaveSettings(nullptr), 1);
    }
    // Each row reads one restored choice; `inProfile` marks the choices that must also come back
    // from the profiles alone.
    struct Row {
        const char* setting;
        std::function<int(const CSession&)> value;
        int expected;
        bool inProfile; // also kept by a profile key
    };
    const Row rows[] = {
        { "colour method None", [](const CSession&) { return kvcore::CTGXDoc::m_iColorMethod; }, -1, true },
        { "buy/sell colouring off", [](const CSession& s) { return s.m_settings.options.orderColor; }, 0,
            true },
        { "buy colour", [](const CSession& s) { return static_cast<int>(s.m_colour1.ref); },
            static_cast<int>(fw::Color::rgb(1, 2, 3).ref), false },
        { "sell colour", [](const CSession& s) { return static_cast<int>(s.m_colour2.ref); },
            static_cast<int>(fw::Color::rgb(4, 5, 6).ref), false },
        { "exit order entry form", [](const CSession& s) { return s.m_bOrderExit; }, 0, true },
        { "copy last window position",
            [](const CSession& s) { return s.m_settings.options.restorePositions; }, 1, true },
        { "inform by", [](const CSession& s) { return s.m_nETNotify; }, 7, true },
        { "beeps", [](const CSession& s) { return s.m_nETBeeps; }, 2, true },
        { "change LTP", [](const CSession&) { return KvTableSettings().nPriceChange; }, 1, true },
        { "price change slices", [](const CSession&) { return KvTableSettings().nColorDelay; }, 5, true },
        { "any change slices", [](const CSession&) { return KvTableSettings().nFlashDelay; }, 2, true },
        { "display type", [](const CSession&) { return static_cast<int>(KvDisplayType()); }, 'S', false },
        { "trading end",
            [](const CSession&) { return KvAppSettings().nETHour * 100 + KvAppSettings().nETMinute; }, 1645,
            false },
    };
    // The globals are reset before each pass, so a value that is not restored shows up as the
    // default and fails the row.
    for (bool withFile : { true, false }) {
        SCOPED_TRACE(withFile ? "settings file" : "profiles only");
        kvcore::CTGXDoc::m_iColorMethod = 0;
        KvTableSettings() = CKvTableSettings();
        KvAppSettings() = CKvAppSettings();
        KvDisplayType() = ' ';
        if (!withFile)
            std::filesystem::remove(scratch.Path() + "/TRADER01.kvs");
        auto s = Open();
        s->OnNewDocument();
        s->RestoreSettings(nullptr);
        for (const Row& row : rows) {
            // Without the file, the colours, display type and trading end are not expected back,
            // because only rows with `inProfile` set are checked then.
            if (withFile || row.inProfile) {
                EXPECT_EQ(row.value(*s), row.expected) << row.setting;
            }
        }
    }
    // Neither restore shows a box, including the one with no settings file.
    EXPECT_TRUE(ui.boxes.empty());
}

// An application whose only window may be a ticker.
class TickerWindows : public CKvAppCoreLogic {
public:
    // Reports only the ticker table as open, and only while `tickerOpen` is set.
    bool IsTableOpen(unsigned tableId) const override
    {
        return tickerOpen && tableId == CTable118::kTickerWindow;
    }
    bool tickerOpen = false;
};

TEST_F(SessionTest, SettingsFileKeepsWhetherATickerWindowWasOpen)
{
    const std::string file = scratch.Path() + "/settings.kvs";
    TickerWindows app;
    // Saving true, then false, then true again shows that the flag is written on every save and
    // not kept from an earlier one.
    for (const bool open : { true, false, true }) {
        SCOPED_TRACE(open);
        app.tickerOpen = open;
        {
            auto s = Open();
            s->OnNewDocument();
            ASSERT_EQ(s->SaveSettings(file.c_str()), 1);
        }
        // The ticker is closed before restoring, so the restored flag can only come from the file.
        app.tickerOpen = false;
        auto s = Open();
        s->OnNewDocument();
        ASSERT_EQ(s->RestoreSettings(file.c_str()), 1);
        EXPECT_EQ(s->m_settings.options.ticker, open ? 1 : 0);
    }
}

TEST_F(SessionTest, SettingsFileWithoutItsTailChangesNothing)
{
    const std::string file = scratch.Path() + "/cut.kvs";
    {
        auto s = Open();
        s->OnNewDocument();
        s->m_nETNotify = 25;
        ASSERT_EQ(s->SaveSettings(file.c_str()), 1);
    }
    auto bytes = ReadBytes(file);
    // Dropping the last 10 bytes cuts into the 38-byte tail.
    bytes.resize(bytes.size() - 10);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto s = Open();
    s->OnNewDocument();
    // Restore returns 0 and shows a single box asking for the settings to be saved again.
    EXPECT_EQ(s->RestoreSettings(file.c_str()), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Can not restore settings.\n\nSave settings again.");
    // 10 is the default value of m_nETNotify, so the 25 saved in the cut file was not applied.
    EXPECT_EQ(s->m_nETNotify, 10) << "nothing of a damaged file is applied";
}

TEST_F(SessionTest, WorkspaceOfAnotherSessionVersionIsRefused)
{
    auto s = Open();
    s->OnNewDocument();
    fw::Archive out;
    // On a storing archive the check writes the session schema as one 16-bit word, low byte first.
    ASSERT_EQ(s->PreSerializeWorkspace(out), 1);
    EXPECT_EQ(out.bytes(), (std::vector<std::uint8_t> { kKvSessionSchema & 0xFF, kKvSessionSchema >> 8 }));
    fw::Archive same(out.bytes());
    EXPECT_EQ(s->PreSerializeWorkspace(same), 1);
    fw::Archive other(std::vector<std::uint8_t> { 0x02, 0x00 });
    // A stored word of 2 that differs from the schema returns 0 here without a box; the box comes
    // from the restore.
    EXPECT_EQ(s->PreSerializeWorkspace(other), 0);
    EXPECT_TRUE(ui.boxes.empty()) << "the restore tells of it, once";
    fw::Archive cut(std::vector<std::uint8_t> { 0x02 });
    // A single byte cannot hold the word, so the read throws.
    EXPECT_THROW(s->PreSerializeWorkspace(cut), fw::ArchiveError);
    // Through the file: a workspace saved by this session restores; one of another version does
    // not, says so by the file's name and its reason, and stays where it is as it was.
    const std::string file = scratch.Path() + "/w.wks";
    ASSERT_EQ(s->SaveWorkspace(file.c_str()), 1);
    EXPECT_EQ(s->RestoreWorkspace(file.c_str()), 1);
    auto bytes = ReadBytes(file);
    // Flipping bit 0x40 of the first byte changes the stored schema word, so the file now claims
    // another version.
    bytes[0] ^= 0x40;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(s->RestoreWorkspace(file.c_str()), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The message names the file by its full path followed by a blank, and gives the version as
    // the reason.
    EXPECT_NE(ui.boxes[0].text.find(file + " "), std::string::npos) << ui.boxes[0].text;
    EXPECT_NE(ui.boxes[0].text.find("another version"), std::string::npos) << ui.boxes[0].text;
    EXPECT_EQ(ReadBytes(file), bytes);
    // Unlike a damaged trading-accounts file, a workspace of another version is neither changed
    // nor renamed to ".damaged".
    EXPECT_FALSE(std::filesystem::exists(file + ".damaged"));
}

TEST_F(SessionTest, AWorkspaceWrittenBeforeBoardsKeptTheirColoursStillRestores)
{
    auto s = Open();
    s->OnNewDocument();
    // Gives every colour of every host table a distinct value, starting at 0x102031, so a colour
    // restored from the wrong place would show.
    std::uint32_t colour = 0x102030;
    for (CVorlPermTarget* target : CVorlPermTarget::apPermTargets)
        if (auto* table = dynamic_cast<CHostTableState*>(target)) {
            // A table with no colours gets two, so that it too takes part in the save.
            if (table->m_aColors.empty()) // a table whose colours this fixture names none of
                table->m_aColors.resize(2);
            for (std::uint32_t& c : table->m_aColors)
                c = ++colour;
        }
    const std::vector<std::uint32_t> boardColours = BoardTable().m_aColors;
    const std::vector<std::uint32_t> orderColours = OrderTable().m_aColors;
    ASSERT_FALSE(boardColours.empty());
    ASSERT_FALSE(orderColours.empty());
    const std::string file = scratch.Path() + "/w.wks";
    ASSERT_EQ(s->SaveWorkspace(file.c_str()), 1);
    // The same workspace as the earlier program wrote it.
    ASSERT_TRUE(kv32test::RewriteAsEarlierWorkspace(file));

    // Before restoring, both tables are set to 7 everywhere, so restored and untouched colours can
    // be told apart.
    std::fill(BoardTable().m_aColors.begin(), BoardTable().m_aColors.end(), 7u);
    std::fill(OrderTable().m_aColors.begin(), OrderTable().m_aColors.end(), 7u);
    EXPECT_EQ(s->RestoreWorkspace(file.c_str()), 1);
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
    // The earlier layout holds the order colours, and they are restored.
    EXPECT_EQ(OrderTable().m_aColors, orderColours) << "the colours the file holds";
    // The earlier layout holds no board colours, so restoring leaves the 7s in place instead of
    // failing.
    EXPECT_EQ(BoardTable().m_aColors, std::vector<std::uint32_t>(boardColours.size(), 7u))
        << "the boards' colours stay as they are";

    // Saved again, the workspace carries the boards' colours too.
    BoardTable().m_aColors = boardColours;
    // A save in the current layout includes the board colours, and restoring brings them back.
    ASSERT_EQ(s->SaveWorkspace(file.c_str()), 1);
    std::fill(BoardTable().m_aColors.begin(), BoardTable().m_aColors.end(), 7u);
    EXPECT_EQ(s->RestoreWorkspace(file.c_str()), 1);
    EXPECT_EQ(BoardTable().m_aColors, boardColours);
}

TEST_F(SessionTest, UserSettingsComeFromTheApplicationAndTheDesktopProfile)
{
    auto s = Open();
    s->OnNewDocument();
    // These are the defaults when neither profile file exists yet.
    EXPECT_EQ(s->m_nETNotify, 10);
    EXPECT_EQ(s->m_nETBeeps, 3);
    EXPECT_EQ(s->m_bSaveAlerts, 1);
    EXPECT_EQ(s->m_bOrderExit, 1);
    EXPECT_EQ(s->m_bCopyWindowPos, 0);
    EXPECT_EQ(KvTableSettings().nFlashDelay, 1);
    EXPECT_EQ(KvTableSettings().nColorDelay, 3);
    EXPECT_EQ(s->GetTableSize(), 42);
    EXPECT_EQ(s->m_settings.layouts.size(), 42u);

    // The application profile sets FlashDelay=9, and so does the desktop profile with a different
    // value, to show which of the two wins.
    scratch.Write("kv32.ini",
        "[general]\nETNotify=5\nETBeeps=2\nSaveWorkspace=0\nSaveAlerts=0\nSaveLogs=0\nColorMethod="
        "1\nOrderColor=0\n"
        "FlashDelay=9\n");
    scratch.Write("kv32desk.ini",
        "[general]\nFlashDelay=2\nPriceChange=1\nColorDelay=-1\nOrderExit=0\nCopyWindowPos=1\n");
    // Reloading the new document rereads both profiles, so the values written above take effect.
    s->OnNewDocument();
    EXPECT_EQ(s->m_nETNotify, 5);
    EXPECT_EQ(s->m_nETBeeps, 2);
    EXPECT_EQ(s->m_settings.options.autosave, 0);
    EXPECT_EQ(s->m_bSaveAlerts, 0);
    EXPECT_EQ(s->m_bSaveLogs, 0);
    EXPECT_EQ(kvcore::CTGXDoc::m_iColorMethod, 1);
    EXPECT_EQ(s->m_settings.options.orderColor, 0);
    // FlashDelay is taken from the desktop profile, which overrides the application profile's 9.
    EXPECT_EQ(KvTableSettings().nFlashDelay, 2) << "the desktop profile's, not the application profile's";
    EXPECT_EQ(KvTableSettings().nPriceChange, 1);
    EXPECT_EQ(KvTableSettings().nColorDelay, -1);
    EXPECT_EQ(s->m_bOrderExit, 0);
    EXPECT_EQ(s->m_bCopyWindowPos, 1);
}

TEST_F(SessionTest, ASessionStartsOnTheFirstMarketAndBoard)
{
    // Leaves a non-zero choice behind, so that the reset done on opening is visible.
    MarketTable().m_nCurrent = 2; // what the last session chose
    BoardTable().m_nCurrent = 3;
    // Opening a session sets the current market and board back to index 0.
    auto s = Open();
    EXPECT_EQ(MarketTable().m_nCurrent, 0);
    EXPECT_EQ(BoardTable().m_nCurrent, 0);
}

TEST_F(SessionTest, UserFirmFromTheTraderTable)
{
    // A type 18 trader record: an eight-digit field, then user 12, name 30 and firm 12 characters,
    // then 96 blanks.
    Feed(TraderTable(), 18,
        "00000001" + Pad("TRADER01", 12) + Pad("Anna", 30) + Pad("FIRM1", 12) + std::string(96, ' '));
    auto s = Open("TRADER01");
    // A user found in the trader table returns 1 and takes the firm's code, trimmed of its
    // padding.
    EXPECT_EQ(s->GetUserFirm(), 1);
    EXPECT_EQ(s->m_sUserFirm, "FIRM1");
    EXPECT_TRUE(ui.boxes.empty());
    auto other = Open("NOBODY");
    other->m_sUserFirm = "OLD";
    // An unknown user returns 0, clears any earlier firm code and shows a box.
    EXPECT_EQ(other->GetUserFirm(), 0);
    EXPECT_EQ(other->m_sUserFirm, "");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Cannot determine firm currently registering user belongs to.");
}

TEST_F(SessionTest, HostTimeRequestCarriesTheUserCode)
{
    // Only an end marker is scripted, because the request is checked and no reply content is used.
    router.Reply({ End() });
    auto s = Open("TRADER01");
    EXPECT_EQ(s->RequestTETime(), 1);
    const std::vector<Msg> sent = router.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 32);
    // The request body is just the user code padded to 12 characters.
    EXPECT_EQ(sent[0].bytes, "TRADER01    ");
}

TEST_F(SessionTest, LocalTradingAccountsFile)
{
    // No file: no accounts, and the path is the folder and the user name glued.
    {
        auto s = Open("TRADER01");
        // The accounts path is the settings folder with the user name and ".tra" appended.
        EXPECT_EQ(KvTrAccFilePath(), sSettingsPath + "TRADER01.tra");
        ASSERT_NE(GetCurrentSessionData(), nullptr);
        EXPECT_EQ(GetCurrentSessionData()->GetSize(), 0);
        GetCurrentSessionData()->m_entries = { { "ACC1", "first" }, { "ACC2", std::string(300, 'x') },
            { "ACC1", "again" }, { "ACCOUNT-THIRTEEN", "long account" } };
        ASSERT_TRUE(GetCurrentSessionData()->SaveFile(KvTrAccFilePath()));
    }
    // Clearing the current session makes the accessor return null, so no accounts are reachable
    // between sessions.
    ps = nullptr;
    EXPECT_EQ(GetCurrentSessionData(), nullptr);
    const auto bytes = ReadBytes(sSettingsPath + "TRADER01.tra");
    // Count 4, then "ACC1" with a one-byte prefix ...
    ASSERT_GE(bytes.size(), 7u);
    // The count is a 16-bit word (4, 0); a short string has a one-byte length, here 4 for "ACC1".
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 7)),
        (std::vector<std::uint8_t> { 4, 0, 4, 'A', 'C', 'C', '1' }));
    // ... and the 300-character text behind the long prefix 0xFF + word.
    const std::vector<std::uint8_t> longPrefix { 0xFF, 0x2C, 0x01, 'x' };
    // 300 is too long for a one-byte length, so it is written as 0xFF followed by the 16-bit
    // length 0x012C.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), longPrefix.begin(), longPrefix.end()), bytes.end());

    // Opening a session loads the file saved above.
    auto s = Open("TRADER01");
    CTrAccLocalArray* accounts = GetCurrentSessionData();
    ASSERT_NE(accounts, nullptr);
    ASSERT_EQ(accounts->GetSize(), 4);
    // Loaded entries hold at most their fields: 12 characters of account, 48 of text.
    EXPECT_EQ(accounts->m_entries[1].text, std::string(48, 'x'));
    EXPECT_EQ(accounts->m_entries[3].account, "ACCOUNT-THIR");
    std::string text;
    EXPECT_TRUE(accounts->FindName("ACC1", text));
    // With duplicate accounts, the lookup returns the later entry's text.
    EXPECT_EQ(text, "again") << "with duplicates the last one's text";
    // The lookup is by whole account only; a prefix does not match.
    EXPECT_FALSE(accounts->FindName("ACC", text));
}

TEST_F(SessionTest, DamagedTradingAccountsFileKeepsWhatWasRead)
{
    fw::Archive ar;
    // The count claims three pairs, but only one full pair and a lone account follow.
    ar.writeCount(3);
    ar.writeString("ACC1");
    ar.writeString("one");
    ar.writeString("ACC2");
    std::vector<std::uint8_t> bytes = ar.bytes();
    // This length byte promises 40 bytes that the file does not hold, so the read fails inside the
    // second pair.
    bytes.push_back(40); // a text that claims 40 bytes where none are left
    std::ofstream(sSettingsPath + "TRADER01.tra", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto s = Open("TRADER01");
    // Only complete pairs are kept; "ACC2", whose text could not be read, is dropped.
    ASSERT_EQ(GetCurrentSessionData()->GetSize(), 1);
    EXPECT_EQ(GetCurrentSessionData()->m_entries[0], (CTrAccLocal { "ACC1", "one" }));
    // Kept aside as it was, so the next OK of the Trading Accounts dialog cannot cut it short.
    const std::string file = sSettingsPath + "TRADER01.tra";
    // The damaged file is moved aside to ".damaged", so it is gone from its own name and a later
    // save cannot overwrite what is still recoverable.
    EXPECT_FALSE(std::filesystem::exists(file));
    std::ifstream kept(file + ".damaged", std::ios::binary);
    EXPECT_EQ(
        std::vector<std::uint8_t>(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
        bytes);
    // A single box names the file by its path followed by a blank.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(file + " "), std::string::npos) << ui.boxes[0].text;
}

// A local permission file that stands there but cannot be read grants nothing: the host's
// rights apply for the session, rather than none at all, and the user hears of it.
TEST_F(SessionTest, ALocalPermissionFileThatCannotBeReadLeavesTheHostsRightsAndSaysSo)
{
    const std::string file = scratch.Path() + "/" + kKvLocalPermissionFile;
    // A directory under the file's name exists but cannot be read as a file.
    std::filesystem::create_directory(file);
    auto s = Open("TRADER01");
    // No local permissions are put in force, so the host's rights table is used.
    EXPECT_FALSE(KvLocalPermissions().has_value());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(file + " "), std::string::npos) << ui.boxes[0].text;
    EXPECT_TRUE(std::filesystem::is_directory(file)) << "the administrator's file stays where it is";
}

// A local permission file that is no permission file (empty, cut inside a line, garbage, a
// section of another name, a line that is no key) would take every right away unseen: it is not
// put in force, the host's rights apply, the user is told by the file's name, and the file stays.
TEST_F(SessionTest, ALocalPermissionFileThatIsNoPermissionFileLeavesTheHostsRightsAndSaysSo)
{
    HostGrantsBuy();
    const std::string file = scratch.Path() + "/" + kKvLocalPermissionFile;
    // Each text must be rejected as a whole: an empty file, a comment only, a line cut off, a cut
    // header, raw bytes, a key outside any section, an unknown section, a line with no '=' and an
    // empty key.
    const char* const texts[] = {
        "",
        "\n\n; only a comment\n",
        "[MsgTypes]\n13",
        "[MsgT",
        "\x8f\x03\xa7=\x11\n\xfe\xfe",
        "132=1\n",
        "[Rights]\n132=1\n",
        "[MsgTypes]\n132=1\nBuy and sell\n",
        "[MsgTypes]\n=1\n",
    };
    // Box records are cleared on each pass, so each text has to produce its own single box.
    for (const char* text : texts) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        ui.boxes.clear();
        scratch.Write(kKvLocalPermissionFile, text);
        auto s = Open("TRADER01");
        EXPECT_FALSE(KvLocalPermissions().has_value());
        // Buy stays allowed because the rejected file leaves the host's grant of type 132 in
        // force.
        EXPECT_TRUE(IsCommandAllowed(32994)) << "Buy stays, as the host grants it";
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_NE(ui.boxes[0].text.find(file + " "), std::string::npos) << ui.boxes[0].text;
        // The rejected file is left exactly as written, byte for byte.
        EXPECT_EQ(ReadBytes(file), std::vector<std::uint8_t>(text, text + std::strlen(text)));
        s.reset();
        // The session was destroyed above, so the current-session pointer is cleared to keep it
        // from pointing at freed memory.
        ps = nullptr;
    }
    // Comments, blank lines, a byte-order mark and either section alone are a permission file.
    struct Good {
        const char* text;
        bool grantsMessages;
    };
    // Accepted as permission files: a comment line, CR LF endings, a lower-case section name,
    // blanks around key and value, a UTF-8 byte-order mark, and an [OprCodes] section alone.
    const Good good[] = {
        { "; local rights\n[OprCodes]\n0=1\n", false },
        { "\r\n[msgtypes]\r\n 132 = 1 \r\n", true },
        { "\xEF\xBB\xBF[MsgTypes]\r\n132=1\r\n[OprCodes]\r\n54=1\r\n", true },
        { "\xEF\xBB\xBF; saved as UTF-8\n[MsgTypes]\n132=1\n", true },
    };
    for (const Good& g : good) {
        SCOPED_TRACE(::testing::PrintToString(std::string(g.text)));
        ui.boxes.clear();
        scratch.Write(kKvLocalPermissionFile, g.text);
        auto s = Open("TRADER01");
        EXPECT_TRUE(KvLocalPermissions().has_value());
        EXPECT_EQ(IsCommandAllowed(32994), g.grantsMessages) << "Buy, as the file says";
        // A file that grants no message type is the next test's.
        EXPECT_EQ(ui.boxes.size(), g.grantsMessages ? 0u : 1u);
        s.reset();
        ps = nullptr;
    }
}

// A permission file in force that grants no message type (cut after its first line, operator
// codes only) takes Buy, Sell, Amend, Withdraw, Deal and Market Maker away: the user is told
// once, by the file's name, in either language, and the file stays as the administrator wrote it.
TEST_F(SessionTest, ALocalPermissionFileThatGrantsNoMessageTypeIsToldOnce)
{
    HostGrantsBuy();
    const std::string file = scratch.Path() + "/" + kKvLocalPermissionFile;
    const char* const texts[] = {
        "[MsgTypes]\n",
        "[MsgTypes]",
        "\xEF\xBB\xBF[MsgTypes]\r\n",
        "[OprCodes]\n54=1\n",
        "[MsgTypes]\nBuy=1\n[OprCodes]\n54=1\n",
    };
    // The code's own comment names these six commands; all of them depend on a granted message
    // type.
    constexpr uint32_t kClosed[] = { 32994, 32995, 32786, 32789, 32970, 33091 }; // Buy Sell Amend Withdraw Deal MM
    for (const bool hungarian : { false, true }) {
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
        // The opening of the localized message up to its "%s" placeholder is used, so the check
        // works in both languages.
        const std::string told = Kv32TableString(IDS_LOCAL_PERMISSIONS_GRANT_NOTHING);
        const std::string lead = told.substr(0, told.find("%s"));
        for (const char* text : texts) {
            SCOPED_TRACE(::testing::PrintToString(std::string(text)) + (hungarian ? " hu" : " en"));
            ui.boxes.clear();
            scratch.Write(kKvLocalPermissionFile, text);
            auto s = Open("TRADER01");
            // These files parse, so they are in force even though none grants a message type;
            // "Buy=1" is not a number and grants nothing.
            ASSERT_TRUE(KvLocalPermissions().has_value()) << "the file is a permission file and in force";
            for (const uint32_t command : kClosed)
                EXPECT_FALSE(IsCommandAllowed(command)) << command;
            // Asked again, as every menu opening does: nothing more is said.
            for (int i = 0; i < 3; ++i)
                EXPECT_FALSE(IsCommandAllowed(32994));
            ASSERT_EQ(ui.boxes.size(), 1u);
            // rfind(lead, 0) == 0 checks that the box text starts with the localized opening.
            EXPECT_EQ(ui.boxes[0].text.rfind(lead, 0), 0u) << ui.boxes[0].text;
            EXPECT_NE(ui.boxes[0].text.find(file + " "), std::string::npos) << ui.boxes[0].text;
            EXPECT_EQ(ReadBytes(file), std::vector<std::uint8_t>(text, text + std::strlen(text)));
            s.reset();
            ps = nullptr;
        }
    }
    // Restores English, so later tests compare English message text.
    fw::setLanguage(fw::Language::English);
}

TEST_F(SessionTest, AnEmptyTradingAccountListSaysWhereAccountsAreDefinedWhenAsked)
{
    CTrAccLocalArray accounts;
    std::vector<std::string> items;
    int selected = -1;
    // Without the fourth argument an empty list returns false and shows no box.
    EXPECT_FALSE(accounts.FillList(items, selected, ""));
    EXPECT_TRUE(ui.boxes.empty());
    // With the fourth argument set, an empty list shows a stop box that names where accounts are
    // defined.
    EXPECT_FALSE(accounts.FillList(items, selected, "", true));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
        "No trading account defined.\n\nUse \"Trading Accounts\" command from \"Session\" menu.");
    EXPECT_EQ(ui.boxes[0].flags & fw::MB_ICONMASK, fw::MB_ICONSTOP);
    // Once the list has any entry the call returns true and adds no box.
    accounts.m_entries = { { "A1", "" } };
    EXPECT_TRUE(accounts.FillList(items, selected, "", true));
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST(TrAccLocal, FillListAddsAMissingPresetAndSelectsIt)
{
    CTrAccLocalArray accounts;
    std::vector<std::string> items { "stale" };
    int selected = 5;
    // Items are cleared before filling; with no entries a preset is not added and the selection
    // becomes -1.
    EXPECT_FALSE(accounts.FillList(items, selected, "X"));
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(selected, -1);
    accounts.m_entries = { { "A1", "" }, { "A2", "" } };
    // An empty preset selects nothing, so the selection stays -1.
    EXPECT_TRUE(accounts.FillList(items, selected, ""));
    EXPECT_EQ(items, (std::vector<std::string> { "A1", "A2" }));
    EXPECT_EQ(selected, -1);
    EXPECT_TRUE(accounts.FillList(items, selected, "A2"));
    EXPECT_EQ(selected, 1);
    // A preset that is not in the list is added at the end and selected: index 2 after "A1" and
    // "A2".
    EXPECT_TRUE(accounts.FillList(items, selected, "B9"));
    EXPECT_EQ(items, (std::vector<std::string> { "A1", "A2", "B9" }));
    EXPECT_EQ(selected, 2);
}

TEST_F(SessionTest, LocalPermissionFileStandsInForTheRightsTable)
{
    // With an empty rights table and no local file, nothing is granted.
    RightTable().Free();
    {
        auto s = Open();
        EXPECT_FALSE(KvLocalPermissions().has_value());
        EXPECT_FALSE(IsCommandAllowed(32994)) << "no rights: Buy needs type 132";
    }
    // "abc=1" has a non-numeric key; the test expects the file to be accepted anyway.
    scratch.Write("KvUsrPrm.ini", "[MsgTypes]\n132=0\n18=8\nabc=1\n[OprCodes]\n54=1\n");
    auto s = Open();
    ASSERT_TRUE(KvLocalPermissions().has_value());
    // Values are kept as numbers per message type, so type 18 maps to 8.
    EXPECT_EQ(KvLocalPermissions()->msgTypes.at(18), 8);
    // With this file in force, the test expects Buy to be allowed.
    EXPECT_TRUE(IsCommandAllowed(32994));
    EXPECT_TRUE(IsOprCodePermitted(54));
    EXPECT_FALSE(IsOprCodePermitted(5));
    EXPECT_FALSE(IsMsgTypePermitted(140));
    // Command 33076 stays refused even with a local file in force.
    EXPECT_FALSE(IsCommandAllowed(33076)) << "never allowed stays never allowed";
    s.reset();
    ps = nullptr;
    // Ending the session takes the local file out of force, so the next session starts from the
    // host's rights.
    EXPECT_FALSE(KvLocalPermissions().has_value()) << "the session's end takes the file out of force";
}

} // namespace
