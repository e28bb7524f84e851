// The main frame's work without the window: the post-logon check over the
// scripted router, the poll work on a manual clock, the reset of the
// subscription tables and the default button groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/core/clock.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/frame_work.h"
#include "kv32/logic/host/local_orders_port.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/text_format.h"
#include "kvcore/app/logon_checks.h"
#include "logic/security_test_fixture.h"
#include "support/clock_support.h"
#include "support/kv32_fixture.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

namespace {

using namespace kv32test;

// Builds a reply body made of the text followed by one zero byte.
std::string Accepted(const std::string& text)
{
    return text + std::string(1, '\0');
}

// Both logon dialogs are scripted. The code dialog counts its runs, writes securityCode and
// returns codeOk. The password dialog records its expired flag and returns passwordOk. The
// destructor removes both, since they capture the fixture.
class LogonCheck : public Kv32Fixture {
protected:
    LogonCheck()
    {
        KvSetLogonDialogs({ [this](std::string& code) {
                               ++codeDialogs;
                               code = securityCode;
                               return codeOk;
                           },
            [this](bool expired) {
                passwordDialogs.push_back(expired);
                return passwordOk;
            } });
    }
    ~LogonCheck() override { KvSetLogonDialogs({}); }

    // Request types in the order the router recorded them.
    std::vector<int> SentTypes() const
    {
        std::vector<int> types;
        for (const Msg& m : router.Requests())
            types.push_back(m.type);
        return types;
    }

    bool passwordOk = true;
    bool codeOk = true;
    std::string securityCode = "S3CR3T";
    int codeDialogs = 0;
    std::vector<bool> passwordDialogs;
};

// Each case queues its replies, one packet per request, and runs KvDoCheck. A "PW" reply opens the
// forced password dialog and sends 152 again. "YES" opens the security-code dialog and sends 153.
// A 192 reply, or a cancelled dialog, ends with 0. Example: PW, YES, then an empty reply gives 1,
// sent types {152, 152, 153}, one password dialog and one code dialog.
TEST_F(LogonCheck, PasswordStateDecidesTheSession)
{
    struct Case {
        const char* name;
        std::vector<std::vector<Msg>> replies;
        bool passwordOk, codeOk;
        int expected;
        std::vector<int> sent;
        int passwordDialogs, codeDialogs;
    };
    const Case cases[] = {
        { "plain start", { { { 193, Accepted("OK") } } }, true, true, 1, { 152 }, 0, 0 },
        { "forced change, then start", { { { 193, Accepted("PW") } }, { { 193, Accepted("NO") } } }, true,
            true, 1, { 152, 152 }, 1, 0 },
        { "forced change cancelled", { { { 193, Accepted("PW") } } }, false, true, 0, { 152 }, 1, 0 },
        { "forced change, then the security code",
            { { { 193, Accepted("PW") } }, { { 193, Accepted("YES") } }, { { 193, Accepted("") } } }, true,
            true, 1, { 152, 152, 153 }, 1, 1 },
        { "security code refused by the host",
            { { { 193, Accepted("YES") } }, { { 192, Accepted("Bad code") } } }, true, true, 0, { 152, 153 },
            0, 1 },
        { "security code cancelled", { { { 193, Accepted("YES") } } }, true, false, 0, { 152 }, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by every case, so the record and counters are reset each time.
        router.ClearRecord();
        passwordDialogs.clear();
        codeDialogs = 0;
        passwordOk = c.passwordOk;
        codeOk = c.codeOk;
        for (const auto& packet : c.replies)
            ScriptedRouter::Reply(packet);
        EXPECT_EQ(KvDoCheck(), c.expected);
        EXPECT_EQ(SentTypes(), c.sent);
        EXPECT_EQ(static_cast<int>(passwordDialogs.size()), c.passwordDialogs);
        EXPECT_EQ(codeDialogs, c.codeDialogs);
    }
    // Every password dialog opened across all cases ran with expired set to true.
    for (bool expired : passwordDialogs)
        EXPECT_TRUE(expired) << "the password dialog runs in its forced mode";
}

// The check request is the user name padded to 12 bytes. The code request adds the code padded to
// 20 bytes: 12 + 20 = 32.
TEST_F(LogonCheck, SecurityCodeRecordIsUserAndCodeIn32Bytes)
{
    router.Reply({ { 193, Accepted("YES") } });
    router.Reply({ { 193, Accepted("") } });
    ASSERT_EQ(KvDoCheck(), 1);
    const std::vector<Msg> sent = router.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes, "TRADER01    ");
    EXPECT_EQ(sent[1].bytes, "TRADER01    S3CR3T              ");
    EXPECT_EQ(sent[1].bytes.size(), 32u);
}

TEST_F(LogonCheck, NetworkFailureRefusesWithItsMessage)
{
    // The next receive fails with 7. The router reports its own error box, and the check then adds
    // its refusal box.
    router.FailNextRecv(7);
    EXPECT_EQ(KvDoCheck(), 0);
    // The router's own error first, then the refusal of the logon.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes.back().text, "A network error occured, you could not be logged in.");
    EXPECT_EQ(codeDialogs, 0) << "a failed check never asks for the security code";
}

TEST_F(LogonCheck, HostThatKeepsAskingForANewPasswordIsRefusedInTheEnd)
{
    // Twenty "PW" replies are queued, yet the check gives up after eight password dialogs and
    // refuses the logon.
    for (int i = 0; i < 20; ++i)
        ScriptedRouter::Reply({ { 193, Accepted("PW") } });
    EXPECT_EQ(KvDoCheck(), 0);
    EXPECT_EQ(passwordDialogs.size(), 8u);
}

// The manual clock starts at 16:49:57 local time and the scope installs it for the test. Settings
// are reset and trading end is set to 17:00. A TRADER01 session becomes ps, and each store of the
// local order book is counted.
class PollWork : public SecurityFixture {
protected:
    PollWork()
        : clock(0, kvtest::LocalMoment(2026, 12, 10, 16, 49, 57))
        , scope(clock)
        , userPath("kv3userpath", scratch.Path())
    {
        CSessionCore::FindSettingsFolder();
        KvAppSettings() = CKvAppSettings();
        KvSetTradingEnd(KvAppSettings(), 17, 0);
        session = std::make_unique<CSession>("TRADER01");
        ps = session.get();
        KvLocalOrdersPort().store = [this] { ++stores; };
    }
    // ps is cleared before the session is destroyed, so it never points at a freed session.
    ~PollWork() override
    {
        KvLocalOrdersPort() = CKvLocalOrdersPort();
        ps = nullptr;
        session.reset();
        KvAppSettings() = CKvAppSettings();
    }
    // One poll every `seconds`.
    void PollEvery(int seconds, int polls)
    {
        // The clock moves before each Run, so every poll sees a time later than the previous one.
        for (int i = 0; i < polls; ++i) {
            clock.advance(static_cast<int64_t>(seconds) * 1000);
            work.Run(*session);
        }
    }

    fw::ManualClock clock;
    fw::ClockScope scope;
    kvtest::ScratchIniDir scratch;
    kvtest::ScopedEnv userPath;
    std::unique_ptr<CSession> session;
    CKvPollWork work;
    int stores = 0;
};

// 16:50:00 is ten minutes before 17:00, so the poll that reaches it warns and beeps once. Each
// later poll beeps once more until three beeps in all, and the warning itself is shown only once.
TEST_F(PollWork, WarnsWhenAPollCrossesTheMomentAndBeepsOnePollAtATime)
{
    PollEvery(1, 2); // 16:49:58, 16:49:59
    EXPECT_TRUE(ui.statusTexts.empty());
    PollEvery(1, 1); // 16:50:00
    EXPECT_EQ(ui.statusTexts, std::vector<std::string> { "You have only 10 minutes before trading end." });
    EXPECT_EQ(ui.beeps.size(), 1u);
    PollEvery(1, 5);
    EXPECT_EQ(ui.beeps.size(), 3u) << "ETBeeps beeps on successive polls";
    EXPECT_EQ(ui.statusTexts.size(), 1u) << "once";
    // The clock moved back over the moment: not again the same day.
    clock.setWallTime(kvtest::LocalMoment(2026, 12, 10, 16, 40, 0));
    work.Run(*session);
    PollEvery(600, 2);
    EXPECT_EQ(ui.statusTexts.size(), 1u);
    // The next day warns again.
    clock.setWallTime(kvtest::LocalMoment(2026, 12, 11, 16, 49, 0));
    work.Run(*session);
    PollEvery(60, 1);
    EXPECT_EQ(ui.statusTexts.size(), 2u);
}

// High-speed and catch-up polls come back to back: the warning's beeps still
// come a second apart.
TEST_F(PollWork, BeepsComeAtMostOnceASecondWhateverThePollRate)
{
    // Three beeps, the first with the warning at 16:50:00. Later beeps need a full second since
    // the previous one: 99 polls of 10 ms reach 990 ms and stay silent, the 100th reaches 1000 ms
    // and beeps.
    session->m_nETBeeps = 3;
    work.Run(*session); // 16:49:57
    PollEvery(3, 1); // 16:50:00: the warning
    ASSERT_EQ(ui.statusTexts.size(), 1u);
    EXPECT_EQ(ui.beeps.size(), 1u);
    const auto pollFor = [this](int64_t everyMs, int polls) {
        for (int i = 0; i < polls; ++i) {
            clock.advance(everyMs);
            work.Run(*session);
        }
    };
    pollFor(10, 99); // a second less 10 ms of polls
    EXPECT_EQ(ui.beeps.size(), 1u);
    pollFor(10, 1);
    EXPECT_EQ(ui.beeps.size(), 2u);
    pollFor(10, 100);
    EXPECT_EQ(ui.beeps.size(), 3u);
    pollFor(10, 500);
    EXPECT_EQ(ui.beeps.size(), 3u) << "ETBeeps beeps in all";
}

// A changed price flashes, then shows its direction, for delays counted in seconds: polls that
// come back to back step the indication once a second, as the one-second poll does.
TEST_F(PollWork, TheChangeIndicationStepsOnceASecondWhateverThePollRate)
{
    // A change to field 'P' marks the row kAnyChange. The expected times place each colour change
    // within one 10 ms poll: still flashing at 1890 ms, kPositive from 1900 ms to 3790 ms, and no
    // colour at 3800 ms. At the end no row is still waiting for a step.
    SecuritySpec spec;
    const int row = AddSecurity(spec);
    ASSERT_GE(row, 0);
    const SecurityRec& rec = *SecurityTable().GetRec(row);
    work.Run(*session); // a step, with nothing to show
    Feed(SecurityTable(), 33, SecurityChange(1, row, SecurityCode(spec), { { 'P', "000000050" } }));
    ASSERT_EQ(rec.nColor, CSecurityTable::kAnyChange);
    // FlashDelay 1 and ColorDelay 3 steps; a poll every 10 ms.
    const struct {
        int64_t atMs;
        int32_t colour;
    } steps[] = { { 940, CSecurityTable::kAnyChange }, { 1890, CSecurityTable::kAnyChange },
        { 1900, CSecurityTable::kPositive }, { 3790, CSecurityTable::kPositive },
        { 3800, CSecurityTable::kNoColor } };
    int64_t atMs = 0;
    for (const auto& step : steps) {
        for (; atMs < step.atMs; atMs += 10) {
            clock.advance(10);
            work.Run(*session);
        }
        EXPECT_EQ(rec.nColor, step.colour) << step.atMs << " ms";
    }
    EXPECT_TRUE(SecurityTable().PendingRows().empty());
}

// A late timer tick jumps from 16:49:57 to 16:50:04 and still warns, because that poll crosses the
// moment. A fresh CKvPollWork whose first poll is already past the moment stays silent: a warning
// needs an earlier poll before the moment.
TEST_F(PollWork, LatePollStillWarnsAndALogonAfterTheMomentDoesNot)
{
    // The timer came late: 16:49:57 then 16:50:04.
    work.Run(*session);
    PollEvery(7, 1);
    EXPECT_EQ(ui.statusTexts.size(), 1u);
    EXPECT_EQ(ui.beeps.size(), 1u);

    CKvPollWork fresh;
    ui.statusTexts.clear();
    fresh.Run(*session); // first poll, already past the moment
    EXPECT_TRUE(ui.statusTexts.empty());
}

// Notify set to 1 minute and beeps to 0: the poll crossing 16:59:00 warns with "1 minutes" and
// does not beep. With trading end hour 24, out of range, crossing 23:59:00 gives no warning. A new
// CKvPollWork is used so its first Run sets the starting point.
TEST_F(PollWork, WarningFollowsTheSessionSettings)
{
    session->m_nETNotify = 1;
    session->m_nETBeeps = 0;
    clock.setWallTime(kvtest::LocalMoment(2026, 12, 10, 16, 58, 59));
    PollEvery(1, 1);
    EXPECT_EQ(ui.statusTexts, std::vector<std::string> { "You have only 1 minutes before trading end." });
    EXPECT_TRUE(ui.beeps.empty());
    // No trading end (an hour out of range): no warning.
    KvSetTradingEnd(KvAppSettings(), 24, 0);
    CKvPollWork other;
    clock.setWallTime(kvtest::LocalMoment(2026, 12, 10, 23, 58, 59));
    other.Run(*session);
    PollEvery(120, 1);
    EXPECT_EQ(ui.statusTexts.size(), 1u);
}

// Timeout 5 means 300 seconds, counted from the first poll. With polls 1 s apart, the first is at
// 1 s and the 301st at 301 s is the first one 300 s later, so it stores. At 100 ms, 2999 polls add
// 299.9 s and the next one stores. Polls 400 s apart store on each poll. Timeout 0 never stores.
TEST_F(PollWork, LocalOrderBookIsStoredEveryTimeOutMinutesWhateverThePollRate)
{
    KvAppSettings().nPOBStoreTimeOut = 5;
    const auto pollFor = [this](int64_t everyMs, int polls) {
        for (int i = 0; i < polls; ++i) {
            clock.advance(everyMs);
            work.Run(*session);
        }
    };
    // Polls a second apart: the first poll starts the count, 300 seconds later it stores.
    pollFor(1000, 300);
    EXPECT_EQ(stores, 0);
    pollFor(1000, 1);
    EXPECT_EQ(stores, 1);
    // High speed: ten polls a second store no more often.
    pollFor(100, 2999);
    EXPECT_EQ(stores, 1);
    pollFor(100, 1);
    EXPECT_EQ(stores, 2);
    // Slow polls: each poll past five minutes stores once.
    pollFor(400000, 2);
    EXPECT_EQ(stores, 4);
    KvAppSettings().nPOBStoreTimeOut = 0;
    pollFor(60000, 20);
    EXPECT_EQ(stores, 4) << "0: never";
}

// Five default groups with English and Hungarian names and their command counts. Session shows in
// both states, View only when logged on, Workspace in neither.
TEST(ButtonGroups, FiveGroupsInOrder)
{
    const auto groups = KvDefaultButtonGroups();
    ASSERT_EQ(groups.size(), 5u);
    const char* names[] = { "Session", "Trading", "View", "Grid", "Workspace" };
    const char* hungarian[] = { "Munkamenet", "Kereskedés", "Nézet", "Táblázat", "Munkaterület" };
    const size_t sizes[] = { 2, 4, 24, 11, 5 };
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_STREQ(groups[i].name, names[i]);
        EXPECT_STREQ(groups[i].nameHu, hungarian[i]);
        EXPECT_EQ(groups[i].commands.size(), sizes[i]);
    }
    EXPECT_TRUE(groups[0].showLoggedOff && groups[0].showLoggedOn);
    EXPECT_TRUE(!groups[2].showLoggedOff && groups[2].showLoggedOn);
    EXPECT_TRUE(!groups[4].showLoggedOff && !groups[4].showLoggedOn);
}

} // namespace

#include "kv32/logic/host/print_log.h"
#include "kv32/logic/tables/all_tables.h"
#include "support/recording_printer.h"

namespace {

// The clock is fixed at 9:30. The destructor unhooks the printer, resets the settings and frees
// both tables whose sequence numbers the test sets.
class TableReset : public Kv32Fixture {
protected:
    ~TableReset() override
    {
        KvPrintLog() = nullptr;
        KvAppSettings() = CKvAppSettings();
        LastTradeTable().Free();
        SecurityTable().Free();
    }
    fw::ManualClock clock { 0, kvtest::LocalMoment(2026, 12, 10, 9, 30, 0) };
    fw::ClockScope scope { clock };
};

// KvResetTables returns 1 and zeroes the last-trade sequence number but keeps the securities one.
// With the print log off it prints nothing. With it on, it prints the logon line. KvPrintLogoff
// adds the log-off line and ends the document once.
TEST_F(TableReset, TradingTablesSubscribeFromTheStartAndThePrintLogNotesTheLogon)
{
    LastTradeTable().TakeSeqNum("0000000077");
    SecurityTable().TakeSeqNum("0000000055");
    RecordingPrinter printer;
    KvPrintLog() = &printer;
    EXPECT_EQ(KvResetTables(), 1);
    EXPECT_TRUE(printer.lines.empty()) << "the print log is off";
    EXPECT_STREQ(LastTradeTable().m_szSeqNum, "0000000000");
    EXPECT_STREQ(SecurityTable().m_szSeqNum, "0000000055") << "only orders, trades, deals and last trades";

    KvAppSettings().bPrintLog = 1;
    KvResetTables();
    ASSERT_EQ(printer.lines.size(), 1u);
    EXPECT_EQ(printer.lines[0].rfind("User TRADER01 logged in on ", 0), 0u) << printer.lines[0];
    KvPrintLogoff("TRADER01");
    ASSERT_EQ(printer.lines.size(), 2u);
    EXPECT_EQ(printer.lines[1].rfind("User TRADER01 logged off on ", 0), 0u) << printer.lines[1];
    EXPECT_EQ(printer.ends, 1) << "the log-off line ends the print-log document";
}

// %s, %d and %lu take the values in order, and %% becomes %. A placeholder with no value left
// becomes empty, while %x and a lone % stay as written.
TEST(TextFill, PlaceholdersTakeTheirValuesInOrder)
{
    EXPECT_EQ(KvFillText("User %s logged in on %s.", { "A", "B" }), "User A logged in on B.");
    EXPECT_EQ(KvFillText("%d%% of %lu", { "5", "7" }), "5% of 7");
    EXPECT_EQ(KvFillText("%s and %s", { "only" }), "only and ") << "a missing value stays empty";
    EXPECT_EQ(KvFillText("%x %", { "1" }), "%x %") << "other conversions stay as they are";
}

} // namespace
