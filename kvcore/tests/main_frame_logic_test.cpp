// The main window's session life without the window: logon and logoff order,
// the clean-up of a failed logon, the timers' poll and high-speed polling, the
// clock panes, checked through one call log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fw/core/clock.h"
#include "fw/core/strings.h"
#include "kvcore/app/logon_checks.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/session_core.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/res/ids.h"
#include "kvcore/router/info_req.h"
#include "kvcore/router/vorl_target.h"
#include "kvcore/values/cdatetime.h"
#include "support/clock_support.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "support/session_fixture.h"
#include "support/test_app.h"

namespace {

using kvtest::Fake;
using kvtest::kAccepted;
using kvtest::kRefused;

// The fakes below have no access to the fixture, so they log through this global; while it is
// null, outside a test, entries are dropped.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& entry)
{
    if (g_log != nullptr)
        g_log->push_back(entry);
}

// Table stands in for a permanent router target: it logs load, save and free, records the settings
// folder and user current during Load, and queues request 77 only when request is set.
class Table : public CVorlPermTarget {
public:
    int Load() override
    {
        Log("load");
        // sSettingsPath and sSettingsUser are globals filled before the first load; copying them
        // shows what a table reading its file would see.
        folderAtLoad = sSettingsPath;
        userAtLoad = sSettingsUser;
        return loadResult;
    }
    int Save() override
    {
        Log("save");
        return 1;
    }
    void Free() override { Log("free"); }
    // The && skips VORLInfoReqAdd when request is false, so the poll queues nothing and UpdateReq
    // returns 0.
    int UpdateReq() override { return request && VORLInfoReqAdd(77, "Q", 1, this); }
    int Decode(CRecordReader&) override
    {
        ++decoded;
        return 1;
    }
    // loadResult 0 makes the first load fail, as one FailedLogonsCleanUp case uses.
    int loadResult = 1;
    int decoded = 0;
    bool request = false;
    std::string folderAtLoad, userAtLoad; // what a table reading its local file would find
};

// FakeSession logs each session step the frame calls, so logon and logoff order compare as one
// list; the destructor's entry shows where the frame deletes the session.
class FakeSession : public CSessionCore {
public:
    ~FakeSession() override { Log("delete session"); }
    int RequestTETime() override
    {
        Log("RequestTETime");
        return 1;
    }
    int GetUserFirm() override
    {
        Log("GetUserFirm");
        return firmResult;
    }
    int OnNewDocument() override
    {
        Log("OnNewDocument");
        return 1;
    }
    int BCMessagesSwitch() override
    {
        Log("BCMessagesSwitch");
        return 1;
    }
    int RestoreSettings(const char*) override
    {
        Log("RestoreSettings");
        return 1;
    }
    int SaveSettings(const char*) override
    {
        Log("SaveSettings");
        return 1;
    }
    // Static so a test can set it before the frame creates the session; SetUp resets it to 1.
    static inline int firmResult = 1;
};

// Distinct resource ids returned by the fake frame, so the log shows which interface was applied.
constexpr unsigned kLoggedOn = 128, kLoggedOff = 129;

// FakeFrame replaces every window call of CMainFrameCoreLogic with a log entry or a recorded
// value, and holds the window state (iconic, enabled, menu, posted commands, pane texts) that the
// tests set and read.
class FakeFrame : public CMainFrameCoreLogic {
public:
    std::unique_ptr<CSessionCore> CreateSession() override
    {
        Log("CreateSession");
        return std::make_unique<FakeSession>();
    }
    void ResetTables() override { Log("ResetTables"); }
    void OnPollEvent() override { Log("OnPollEvent"); }
    unsigned GetLoggedOnIDR() const override { return kLoggedOn; }
    unsigned GetLoggedOffIDR() const override { return kLoggedOff; }

    bool IsFrameIconic() const override { return iconic; }
    bool IsFrameEnabled() const override { return enabled; }
    bool IsMenuOpen() const override { return menuOpen; }
    // A disabled frame counts as a modal state, which is how the tests stand for an open dialog.
    bool InModalState() const override { return !enabled; }
    void SetPaneText(int pane, const std::string& text) override { panes[pane].push_back(text); }
    // On OK the stub connects the router with a 64-character digest of 'D's and succeeds only when
    // Connect returns 0; the session document later copies that digest.
    bool RunLogonDialog(int& resetLogPrinting) override
    {
        Log("logon dialog");
        resetLogPrinting = resetLog;
        if (!dialogOk)
            return false;
        return pvorl->Connect("kvsvc", "VEXA", "trader01", std::string(64, 'D').c_str()) == 0;
    }
    void PostFrameCommand(unsigned id) override { posted.push_back(id); }
    // As the framework runs a command: its update handler first ("Log off" is enabled only
    // during a session).
    void SendFrameCommand(unsigned id) override
    {
        Log("send " + std::to_string(id));
        // Checking ps lets a logoff that arrives after the session has ended do nothing.
        if (id == ID_KV_LOGOFF && ps != nullptr)
            OnSessionEnd();
    }
    void ApplyInterface(unsigned idr, bool loggedOn) override
    {
        Log(std::string("interface ") + (loggedOn ? "on " : "off ") + std::to_string(idr));
    }
    void ClosePrintPreview() override { Log("ClosePrintPreview"); }
    void MDIDestroyAll() override { Log("MDIDestroyAll"); }
    std::string GetPaneText(int pane) const override
    {
        const auto it = panes.find(pane);
        // Returns the last text written to the pane, or empty when none was.
        return it == panes.end() || it->second.empty() ? std::string() : it->second.back();
    }
    // catchUpArmed holds the latest state asked for and catchUpArms counts every call, so a test
    // can also see a call that kept the timer stopped.
    void ArmCatchUpTimer(bool on) override
    {
        catchUpArmed = on;
        ++catchUpArms;
    }
    void UpdateAllDocuments() override { ++documentUpdates; }

    // Runs what was posted, as the event loop would.
    void RunPosted()
    {
        // Swapping the queue out first means commands posted while these run wait for the next
        // call.
        std::vector<unsigned> queue;
        queue.swap(posted);
        for (unsigned id : queue) {
            Log("posted " + std::to_string(id));
            SendFrameCommand(id);
        }
    }

    bool iconic = false, enabled = true, menuOpen = false, dialogOk = true;
    bool catchUpArmed = false;
    int catchUpArms = 0, documentUpdates = 0;
    int resetLog = 0;
    std::map<int, std::vector<std::string>> panes;
    std::vector<unsigned> posted;
};

// LoggingApp logs each transaction reply ("tr" and its code), each info-request receive and each
// poll request before passing them on, and routes the application's posts and modal state to the
// frame.
class LoggingApp : public kvtest::TestApp {
public:
    int VORLTransactionRecv(int code, char* text, int len, int flag) override
    {
        Log("tr" + std::to_string(code));
        return TestApp::VORLTransactionRecv(code, text, len, flag);
    }
    int VORLInfoReqRecv() override
    {
        Log("recv");
        return TestApp::VORLInfoReqRecv();
    }
    void DoRequest() override
    {
        Log("request");
        TestApp::DoRequest();
    }
    // The main window is the application's: its posts and modal state are the frame's.
    void PostMainCommand(unsigned id) override { frame->posted.push_back(id); }
    bool IsModalState() const override { return !frame->enabled; }
    CMainFrameCoreLogic* MainFrameLogic() const override { return frame; }

    // Points at the fixture's frame during a test and is cleared before the frame is destroyed.
    FakeFrame* frame = nullptr;
};

// Links the app to the frame, points g_log at log and installs dialog stubs: the password change
// is declined every time and the security code "42" is typed.
class MainFrameSession : public kvtest::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        g_log = &log;
        app.frame = frame.get();
        fPacket = fTrPacket = 0;
        fHighSpeed = 0;
        aInfoReq.RemoveAll();
        FakeSession::firmResult = 1;
        KvLogonDialogs dialogs;
        dialogs.passwordChange = [](bool) {
            Log("password dialog");
            return false;
        };
        dialogs.securityCode = [](std::string& code) {
            Log("code dialog");
            code = "42";
            return true;
        };
        KvSetLogonDialogs(dialogs);
    }
    // Every global the tests change (timer step, high-speed settings, order mode, host time
    // offset) is restored, and the frame is destroyed before the base tear-down.
    void TearDown() override
    {
        app.frame = nullptr;
        frame.reset();
        KvSetLogonDialogs({});
        aInfoReq.RemoveAll();
        fPacket = fTrPacket = 0;
        iTS = 1;
        fHighSpeedMode = 0;
        iHighSpeedDelay = 10;
        fHighSpeed = 0;
        iMMOverWrite = 0;
        g_log = nullptr;
        CDateTime::ResetKvTime();
        SessionFixture::TearDown();
    }
    // Logs on with the host answering "no code needed".
    void LogOn()
    {
        // "NO" lets the security check start the session without a code; the log and the router's
        // calls are then cleared so a test sees only its own steps.
        Fake().replies.push_back({ { kAccepted, "NO" } });
        frame->OnSessionBegin();
        ASSERT_NE(ps, nullptr);
        log.clear();
        Fake().calls.clear();
    }
    std::vector<std::string> FrameLog() const { return log; }

public:
    std::vector<std::string> log;
    LoggingApp app;
    Table table;
    std::unique_ptr<FakeFrame> frame = std::make_unique<FakeFrame>();
};

// The scripted replies follow the logon: the security query, the code, the reset of log printing
// (resetLog is 1) and the first load's two-part reply.
TEST_F(MainFrameSession, LogonRunsInItsOrder)
{
    EXPECT_TRUE(frame->IsLocked());
    table.request = true;
    frame->resetLog = 1;
    Fake().replies.push_back({ { kAccepted, "YES" } }); // 152: code needed
    Fake().replies.push_back({ { kAccepted, "" } }); // 153
    Fake().replies.push_back({ { 5, "" } }); // 68
    Fake().replies.push_back({ { 5, "ROW" }, { 0, "" } }); // first load
    frame->OnSessionBegin();
    ASSERT_NE(ps, nullptr);
    // The tables are reset and loaded before the session object exists; the session is created
    // only after the first load's reply is received.
    EXPECT_EQ(log,
        (std::vector<std::string> { "logon dialog", "ResetTables", "tr152", "code dialog", "tr153", "load",
            "recv", "CreateSession", "RequestTETime", "GetUserFirm", "OnNewDocument", "interface on 128",
            "BCMessagesSwitch", "RestoreSettings" }));
    // Packets sent: 152, 153, 68 and then the table's request 77.
    EXPECT_EQ(Fake().sent.size(), 4u);
    EXPECT_EQ(Fake().sent[2][0].type, 68);
    EXPECT_EQ(Fake().sent[3][0].type, 77);
    EXPECT_FALSE(frame->IsLocked());
    EXPECT_EQ(frame->GetCurrentIDR(), kLoggedOn);
    EXPECT_EQ(ps->m_sUser, "trader01");
    // The session document takes user and digest from the connected router.
    EXPECT_EQ(ps->m_sPassword, std::string(64, 'D'));
    // A second "Log on" during the session does nothing.
    log.clear();
    frame->OnSessionBegin();
    EXPECT_TRUE(log.empty());
}

// The tables read the user's own files in the first load, before the session exists: the
// folder and the user are known by then, and forgotten when the session ends or fails.
TEST_F(MainFrameSession, TheFirstLoadFindsTheUsersSettingsFolder)
{
    // Each case checks which folder the first load sees: kv3userpath first, then the user's
    // SettingsPath in kv32.ini, then sDefaultPath; a trailing slash is added in each case.
    kvtest::ScratchIniDir ini;
    ini.Write(
        "kv32.ini", "[trader01]\nSettingsPath=/profile/trader01\n[other]\nSettingsPath=/profile/other\n");
    const std::string savedDefault = sDefaultPath;
    sDefaultPath = "/start";
    struct Case {
        const char* name;
        const char* env; // kv3userpath; null: unset
        const char* profile; // the kv32.ini written, or null for the one above
        std::string folder;
    } const cases[] = {
        { "kv3userpath first", "/env/folder", nullptr, "/env/folder/" },
        { "the user's SettingsPath", nullptr, nullptr, "/profile/trader01/" },
        { "the start folder", nullptr, "[other]\nSettingsPath=/profile/other\n", "/start/" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ScopedEnv sets kv3userpath, or unsets it for null, for this case only.
        kvtest::ScopedEnv env("kv3userpath", c.env);
        if (c.profile != nullptr)
            ini.Write("kv32.ini", c.profile);
        sSettingsPath.clear();
        sSettingsUser.clear();
        // A fresh scripted router per case, attached to the session, so replies and counts start
        // from zero.
        kvtest::ResetFake();
        session->Attach(kvtest::FakeRouterApi());
        Fake().replies.push_back({ { kAccepted, "NO" } });
        frame->OnSessionBegin();
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(table.folderAtLoad, c.folder);
        EXPECT_EQ(table.userAtLoad, "trader01");
        EXPECT_EQ(sSettingsPath, c.folder) << "the session keeps the folder of the first load";
        Fake().replies.push_back({ { kAccepted, "" } });
        // The accepted reply answers the logoff transaction.
        frame->OnSessionEnd();
        EXPECT_EQ(ps, nullptr);
        EXPECT_EQ(sSettingsUser, "") << "nobody's files after the logoff";
    }
    // A logon that fails after the first load forgets the user too.
    kvtest::ResetFake();
    session->Attach(kvtest::FakeRouterApi());
    // firmResult 0 makes the logon fail after the first load, at the GetUserFirm step.
    FakeSession::firmResult = 0;
    Fake().replies.push_back({ { kAccepted, "NO" } });
    Fake().replies.push_back({ { kAccepted, "" } });
    frame->OnSessionBegin();
    EXPECT_EQ(ps, nullptr);
    EXPECT_EQ(table.userAtLoad, "trader01");
    EXPECT_EQ(sSettingsUser, "");
    // sDefaultPath is global, so it is put back for later tests.
    sDefaultPath = savedDefault;
}

// Each case makes the logon fail at a different step; in each the session document is gone, the
// router disconnected once and the tables freed. The logoff transaction 130 goes out in every case
// but the lost link.
TEST_F(MainFrameSession, FailedLogonsCleanUp)
{
    struct Case {
        const char* name;
        std::function<void(MainFrameSession&)> arrange;
        std::vector<std::string> tail; // the log after "ResetTables"
    } const cases[] = {
        { "refused code",
            [](MainFrameSession&) {
                Fake().replies.push_back({ { kAccepted, "YES" } });
                Fake().replies.push_back({ { kRefused, "" } });
                Fake().replies.push_back({ { kAccepted, "" } }); // 130
            },
            { "tr152", "code dialog", "tr153", "tr130", "free" } },
        { "expired password not changed",
            [](MainFrameSession&) {
                Fake().replies.push_back({ { kAccepted, "PW" } });
                Fake().replies.push_back({ { kAccepted, "" } });
            },
            { "tr152", "password dialog", "tr130", "free" } },
        { "first load fails",
            [](MainFrameSession& t) {
                t.table.loadResult = 0;
                Fake().replies.push_back({ { kAccepted, "NO" } });
                Fake().replies.push_back({ { kAccepted, "" } });
            },
            { "tr152", "load", "tr130", "free" } },
        { "link lost during the first load: no logoff transaction",
            [](MainFrameSession& t) {
                t.table.request = true;
                Fake().replies.push_back({ { kAccepted, "NO" } });
                // The second receive reports status 7, the broken-link status also used in
                // ACriticalRouterStateEndsTheSessionOnce.
                Fake().recvStatuses = { 0, 7 };
            },
            { "tr152", "load", "recv", "free" } },
        { "no firm",
            [](MainFrameSession&) {
                // The session is created and then deleted again before the logoff, as the expected
                // tail shows.
                FakeSession::firmResult = 0;
                Fake().replies.push_back({ { kAccepted, "NO" } });
                Fake().replies.push_back({ { kAccepted, "" } });
            },
            { "tr152", "load", "CreateSession", "RequestTETime", "GetUserFirm", "delete session", "tr130",
                "free" } },
    };
    for (const Case& c : cases) {
        kvtest::ResetFake();
        session->Attach(kvtest::FakeRouterApi());
        log.clear();
        table.loadResult = 1;
        table.request = false;
        FakeSession::firmResult = 1;
        c.arrange(*this);
        frame->OnSessionBegin();
        EXPECT_EQ(ps, nullptr) << c.name;
        std::vector<std::string> expected { "logon dialog", "ResetTables" };
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(log, expected) << c.name;
        EXPECT_FALSE(session->IsConnect()) << c.name;
        EXPECT_EQ(Fake().disconnects, 1) << c.name;
        EXPECT_EQ(frame->GetCurrentIDR(), 0u) << c.name; // the logged-off interface stays
    }
}

TEST_F(MainFrameSession, ACancelledLogonDialogLeavesUpdatesLocked)
{
    frame->dialogOk = false;
    // Unlocked first, so the locked state after the cancel comes from OnSessionBegin itself.
    frame->LockUpdates(false);
    frame->OnSessionBegin();
    EXPECT_EQ(log, (std::vector<std::string> { "logon dialog" }));
    EXPECT_TRUE(frame->IsLocked());
    EXPECT_EQ(ps, nullptr);
    EXPECT_TRUE(Fake().sent.empty());
}

TEST_F(MainFrameSession, EndSessionRunsInItsOrder)
{
    LogOn();
    // A host offset of one hour is set so the test can check that ending the session resets it to
    // zero.
    CDateTime::AdjustKvTime(CDateTime::GetPcTime() + 3600);
    frame->PreviewOpen(true);
    Fake().replies.push_back({ { kAccepted, "" } });
    frame->OnSessionEnd();
    // Settings are saved before the logoff transaction; the windows are destroyed after it, before
    // the tables are freed and the session deleted.
    EXPECT_EQ(log,
        (std::vector<std::string> { "ClosePrintPreview", "SaveSettings", "save", "tr130", "MDIDestroyAll",
            "free", "delete session", "interface off 129" }));
    EXPECT_EQ(Fake().sent.back()[0].data, "trader01    ");
    EXPECT_EQ(Fake().disconnects, 1);
    EXPECT_EQ(ps, nullptr);
    EXPECT_FALSE(frame->IsLocked());
    EXPECT_EQ(CDateTime::GetDiffTime(), 0);
    // Without a session it returns at once.
    log.clear();
    frame->EndSession(1);
    frame->OnClose();
    EXPECT_TRUE(log.empty());
}

TEST_F(MainFrameSession, EndingWithoutLogoffOrWithALostLinkSendsNo130)
{
    LogOn();
    // OnSessionEndNoLogoff tears the session down as OnSessionEnd does but skips the logoff
    // transaction.
    frame->OnSessionEndNoLogoff();
    EXPECT_EQ(std::count(log.begin(), log.end(), "tr130"), 0);
    EXPECT_EQ(ps, nullptr);
}

TEST_F(MainFrameSession, ClosingTheWindowLogsOffFirst)
{
    LogOn();
    Fake().replies.push_back({ { kAccepted, "" } });
    // OnClose during a session runs the logoff, so a reply for 130 is queued.
    frame->OnClose();
    EXPECT_EQ(std::count(log.begin(), log.end(), "tr130"), 1);
    EXPECT_EQ(ps, nullptr);
}

TEST_F(MainFrameSession, ForcedLogoffTellsTheUserAndLogsOff)
{
    LogOn();
    Fake().replies.push_back({ { kAccepted, "" } });
    // OnForceLogoff shows a stop-icon box and sends the logoff command, whose id is the first log
    // entry.
    frame->OnForceLogoff();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "You have been logged out.");
    EXPECT_EQ(boxFlags[0], 0x10u);
    EXPECT_EQ(log.front(), "send 35941");
    EXPECT_EQ(ps, nullptr);
    // With the session ended the window agrees to the system's end of session.
    EXPECT_TRUE(frame->OnQueryEndSession());
}

// Both timers advance one shared tick count, and a poll runs each time it reaches iTS.
TEST_F(MainFrameSession, PollRunsOnEveryITSthTickOfEitherTimer)
{
    LogOn();
    iTS = 3;
    // With iTS 3 the third and sixth ticks poll, whichever timer fired them.
    const unsigned ticks[] = { 1, 1, 2, 1, 2, 2, 1 };
    std::vector<int> pollAt;
    for (size_t i = 0; i < std::size(ticks); ++i) {
        log.clear();
        frame->OnTimer(ticks[i]);
        if (std::count(log.begin(), log.end(), "request") != 0)
            pollAt.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(pollAt, (std::vector<int> { 3, 6 }));
    // Timer 2 also asks the host for its time.
    log.clear();
    frame->OnTimer(2);
    EXPECT_EQ(log.front(), "RequestTETime");

    // iTS 0 turns off polling from the timers; OnTableRefresh still polls at once and raises
    // OnPollEvent.
    iTS = 0;
    log.clear();
    for (int i = 0; i < 10; ++i)
        frame->OnTimer(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "request"), 0);
    frame->OnTableRefresh();
    EXPECT_EQ(log, (std::vector<std::string> { "request", "OnPollEvent" }));
}

TEST_F(MainFrameSession, PollingPausesWhileIconicScreenSaverOrLocked)
{
    LogOn();
    iTS = 1;
    // Guard 0 minimises the frame, 1 runs the screen saver, 2 locks updates; each alone stops the
    // poll from both the timer and a table refresh.
    for (int guard = 0; guard < 3; ++guard) {
        frame->iconic = guard == 0;
        frame->SetScreenSaverRunning(guard == 1);
        frame->LockUpdates(guard == 2);
        log.clear();
        frame->panes.clear();
        frame->OnTimer(1);
        frame->OnTableRefresh();
        EXPECT_TRUE(log.empty()) << guard;
        EXPECT_EQ(frame->panes[CMainFrameCoreLogic::PaneTime].size(), 1u) << guard; // the clock runs on
    }
}

// While polling waits (minimised, screen saver, locked updates) the catch-up
// timer, which fires at every turn of the event loop, is stopped: it would only
// spin. The clock's tick arms it again once polling may go on.
TEST_F(MainFrameSession, TheCatchUpTimerStopsWhilePollingWaits)
{
    LogOn();
    // Catching up arms the catch-up timer while polling may run.
    frame->SetCatchingUp(true);
    ASSERT_TRUE(frame->catchUpArmed);
    for (int guard = 0; guard < 3; ++guard) {
        SCOPED_TRACE(guard);
        frame->iconic = guard == 0;
        frame->SetScreenSaverRunning(guard == 1);
        frame->LockUpdates(guard == 2);
        log.clear();
        // A catch-up tick that finds polling held stops its own timer without polling.
        frame->OnTimer(CMainFrameCoreLogic::kCatchUpTimer); // the tick that was due
        EXPECT_FALSE(frame->catchUpArmed);
        EXPECT_TRUE(log.empty()) << "no poll";
        frame->OnTimer(CMainFrameCoreLogic::kClockTimer);
        EXPECT_FALSE(frame->catchUpArmed) << "still waiting";
        frame->iconic = false;
        frame->SetScreenSaverRunning(false);
        frame->LockUpdates(false);
        // Only a clock tick that finds polling allowed again re-arms the timer.
        frame->OnTimer(CMainFrameCoreLogic::kClockTimer);
        EXPECT_TRUE(frame->catchUpArmed) << "armed again with the next tick";
    }
    // Catching up that starts while polling waits does not arm it at all.
    frame->SetCatchingUp(false);
    frame->iconic = true;
    const int arms = frame->catchUpArms;
    frame->SetCatchingUp(true);
    EXPECT_FALSE(frame->catchUpArmed);
    EXPECT_EQ(frame->catchUpArms, arms + 1) << "told once to stay stopped";
    frame->iconic = false;
    frame->SetCatchingUp(false);
}

// A catch-up tick whose receive finds no reply yet waits for it in the router (a few
// milliseconds, taking it when it comes) instead of coming back at once to ask again; the
// clock's poll and the receives outside a catch-up tick only look, as before.
TEST_F(MainFrameSession, ACatchUpTickWaitsForTheReplyWhereOtherPollsOnlyLook)
{
    LogOn();
    iTS = 1;
    table.request = true;
    frame->SetCatchingUp(true);
    // The first tick collects the table's request and sends it, leaving the queue waiting on a
    // reply.
    frame->OnTimer(CMainFrameCoreLogic::kCatchUpTimer); // collects and sends
    ASSERT_FALSE(IsInfoReqQueueEmpty());
    Fake().recvTimeouts.clear();
    for (int tick = 0; tick < 3; ++tick)
        frame->OnTimer(CMainFrameCoreLogic::kCatchUpTimer); // no reply yet
    // Each catch-up receive waits kCatchUpWaitMs in the router; recvWaitsMs logs the waiting
    // receives and recvTimeouts the ones that only look.
    EXPECT_EQ(Fake().recvWaitsMs, (std::vector<int>(3, CMainFrameCoreLogic::kCatchUpWaitMs)));
    EXPECT_TRUE(Fake().recvTimeouts.empty());
    EXPECT_EQ(pvorl->PollWait(), 0) << "only for the tick";

    // The two-part reply arrives on the fourth waiting receive and the table decodes it once.
    Fake().replies.push_back({ { 5, "A" }, { 0, "" } });
    frame->OnTimer(CMainFrameCoreLogic::kCatchUpTimer);
    EXPECT_EQ(Fake().recvWaitsMs.size(), 4u);
    EXPECT_EQ(table.decoded, 1);

    Fake().recvWaitsMs.clear();
    frame->OnTimer(CMainFrameCoreLogic::kClockTimer); // the clock's poll: no reply yet
    frame->SetCatchingUp(false);
    frame->OnTimer(CMainFrameCoreLogic::kClockTimer);
    EXPECT_TRUE(Fake().recvWaitsMs.empty());
    // The two clock-tick receives, one during catch-up and one after, each use a zero timeout.
    EXPECT_EQ(Fake().recvTimeouts, (std::vector<int> { 0, 0 }));
}

// Catch-up's word takes the message pane only while nothing else stands there,
// and leaves an alert written meanwhile where it is.
TEST_F(MainFrameSession, CatchingUpLeavesAnotherMessageInThePane)
{
    LogOn();
    // SetCatchingUp writes IDS_LOADING_DAY to the message pane on start only when the pane is
    // empty, and clears it on end only while it still shows that text.
    const std::string loading = fw::loadString(IDS_LOADING_DAY);
    auto& pane = frame->panes[CMainFrameCoreLogic::PaneMessage];
    frame->SetCatchingUp(true);
    ASSERT_EQ(pane.back(), loading);
    pane.push_back("Alert: SEC1 last price above 100");
    frame->SetCatchingUp(false);
    EXPECT_EQ(pane.back(), "Alert: SEC1 last price above 100");
    frame->SetCatchingUp(true);
    EXPECT_EQ(pane.back(), "Alert: SEC1 last price above 100") << "not over the alert";
    pane.push_back("");
    frame->SetCatchingUp(false);
    EXPECT_EQ(pane.back(), "");
}

// Updates are held back while a print preview is shown; its end refreshes every window.
TEST_F(MainFrameSession, TheEndOfAPrintPreviewRefreshesEveryWindow)
{
    // A second open while one is shown changes nothing; the first close refreshes every document
    // once, and a close with no preview open does not.
    frame->PreviewOpen(true);
    frame->PreviewOpen(true);
    EXPECT_EQ(frame->documentUpdates, 0);
    frame->PreviewOpen(false);
    EXPECT_EQ(frame->documentUpdates, 1);
    frame->PreviewOpen(false);
    EXPECT_EQ(frame->documentUpdates, 1) << "no preview ended";
}

TEST_F(MainFrameSession, AQueueAwaitingRepliesIsReceivedBeforeRequesting)
{
    LogOn();
    table.request = true;
    // The reply is queued now but read only on the next call, since the first call finds the queue
    // empty and collects instead.
    Fake().replies.push_back({ { 5, "A" }, { 0, "" } });
    frame->DoReceiveRequest(); // collects and sends
    EXPECT_EQ(log, (std::vector<std::string> { "request", "OnPollEvent" }));
    ASSERT_FALSE(IsInfoReqQueueEmpty());
    log.clear();
    frame->DoReceiveRequest(); // receives; the queue empties, so it collects again
    EXPECT_EQ(log, (std::vector<std::string> { "recv", "request", "OnPollEvent" }));
}

TEST_F(MainFrameSession, ACriticalRouterStateEndsTheSessionOnce)
{
    LogOn();
    table.request = true;
    Fake().replies.push_back({ { 5, "A" }, { 0, "" } });
    frame->DoReceiveRequest();
    // The next receive returns 7, which posts a logoff once the frame is no longer modal.
    Fake().recvStatuses = { 7 }; // the link breaks
    frame->enabled = false; // a modal dialog is up: nothing is posted yet
    frame->DoReceiveRequest();
    EXPECT_TRUE(frame->posted.empty());
    frame->enabled = true;
    frame->DoReceiveRequest();
    ASSERT_FALSE(frame->posted.empty());
    log.clear();
    // Running the queue twice checks that the session ends once: settings are saved a single time
    // and no 130 goes over the broken link.
    frame->RunPosted();
    frame->RunPosted();
    EXPECT_EQ(std::count(log.begin(), log.end(), "SaveSettings"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "tr130"), 0); // the link is gone
    EXPECT_EQ(ps, nullptr);
}

TEST_F(MainFrameSession, HighSpeedStartsAfterTheDelayAndStopsOnAMenuOrDialog)
{
    LogOn();
    fHighSpeedMode = 1;
    iHighSpeedDelay = 10;
    iTS = 1;
    // With a delay of 10, the first nine ticks leave high speed off and the tenth turns it on.
    for (int i = 1; i < 10; ++i) {
        frame->OnTimer(1);
        EXPECT_EQ(fHighSpeed, 0) << i;
    }
    frame->OnTimer(1);
    EXPECT_EQ(fHighSpeed, 1);
    // While it runs, the idle handler polls: the timer does not.
    log.clear();
    frame->OnTimer(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "request"), 0);

    // An open menu stops high speed on the next tick; a modal state, the disabled frame below,
    // does the same.
    frame->menuOpen = true;
    frame->OnTimer(1);
    EXPECT_EQ(fHighSpeed, 0);
    frame->menuOpen = false;

    fHighSpeed = 1;
    frame->enabled = false;
    frame->OnTimer(1);
    EXPECT_EQ(fHighSpeed, 0);
    frame->enabled = true;

    // Any key or mouse use starts the count again.
    fHighSpeed = 1;
    // WatchInput on a key returns false, so the key is passed on, and resets the idle count, high
    // speed and the screen saver flag.
    frame->SetScreenSaverRunning(true);
    ps->m_nIdleTicks = 7;
    EXPECT_FALSE(app.WatchInput(KvInputKind::Key));
    EXPECT_EQ(fHighSpeed, 0);
    EXPECT_EQ(ps->m_nIdleTicks, 0);
    EXPECT_FALSE(frame->IsScreenSaverRunning());
}

TEST_F(MainFrameSession, MouseOptionOffSwallowsMouseMessages)
{
    LogOn();
    ps->m_nIdleTicks = 4;
    EXPECT_FALSE(app.WatchInput(KvInputKind::Mouse));
    EXPECT_EQ(ps->m_nIdleTicks, 0);
    // With m_bMouse 0 mouse messages are swallowed (true): plain mouse use still resets the idle
    // count, while other mouse messages leave it and high speed as they were.
    ps->m_bMouse = 0;
    ps->m_nIdleTicks = 4;
    fHighSpeed = 1;
    EXPECT_TRUE(app.WatchInput(KvInputKind::MouseOther));
    EXPECT_EQ(ps->m_nIdleTicks, 4); // double clicks and frame messages do not count as use
    EXPECT_EQ(fHighSpeed, 1);
    EXPECT_TRUE(app.WatchInput(KvInputKind::Mouse));
    EXPECT_EQ(ps->m_nIdleTicks, 0);
    // Keys and other messages pass through whatever the mouse option.
    EXPECT_FALSE(app.WatchInput(KvInputKind::Key));
    EXPECT_FALSE(app.WatchInput(KvInputKind::Other));
}

TEST_F(MainFrameSession, DatePaneFollowsTheDate)
{
    // The manual clock starts two seconds before midnight at a year's end, so three one-second
    // ticks cross midnight once.
    fw::ManualClock clock(0, kvtest::LocalMoment(2026, 12, 31, 23, 59, 58));
    fw::ClockScope clockScope(clock);
    for (int i = 0; i < 3; ++i) {
        frame->OnTimer(1);
        clock.advance(1000);
    }
    const auto& dates = frame->panes[CMainFrameCoreLogic::PaneDate];
    ASSERT_EQ(dates.size(), 2u); // once at the start, once when the date turned
    EXPECT_EQ(dates[0], CDateTime(2026, 12, 31, 0, 0, 0).FormatDate());
    EXPECT_EQ(dates[1], CDateTime(2027, 1, 1, 0, 0, 0).FormatDate());
    EXPECT_EQ(
        frame->panes[CMainFrameCoreLogic::PaneTime].back(), CDateTime(2027, 1, 1, 0, 0, 0).FormatTime());
    // A new offset to the host that moves the date shows at once.
    CDateTime::AdjustKvTime(CDateTime::GetPcTime() + 86400);
    frame->OnTimer(1);
    EXPECT_EQ(dates.size(), 3u);
}

TEST_F(MainFrameSession, OrderCountPaneFollowsMMOverWriteMode)
{
    // Modes 1 and 3 show the order pane at width 60 and write each count, 0 as empty text; modes
    // 0, 2 and -1 hide it and write nothing.
    const struct {
        int mode;
        bool shown;
    } cases[] = { { 0, false }, { 1, true }, { 2, false }, { 3, true }, { -1, false } };
    for (const auto& c : cases) {
        iMMOverWrite = c.mode;
        frame->panes.clear();
        frame->SetOrderNumOnStatusBar(5);
        frame->SetOrderNumOnStatusBar(0);
        EXPECT_EQ(CMainFrameCoreLogic::OrderPaneWidth(), c.shown ? 60 : 0) << c.mode;
        const auto& texts = frame->panes[CMainFrameCoreLogic::PaneOrders];
        const std::vector<std::string> expected
            = c.shown ? std::vector<std::string> { "5", "" } : std::vector<std::string> {};
        EXPECT_EQ(texts, expected) << c.mode;
    }
}

} // namespace
