// The application's commands without list windows and the records of the
// automation interface, over the scripted router.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fw/core/command.h"
#include "fw/core/msgbox.h"
#include "kv32/logic/host/app_commands.h"
#include "kv32/logic/host/command_bindings.h"
#include "kv32/logic/host/print_log.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/res/ids.h"
#include "logic/security_test_fixture.h"
#include "support/recording_printer.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "support/test_data.h"

namespace {

using namespace kv32test;

std::string Golden(const char* name)
{
    std::ifstream in(TestDataDir() + "/" + name, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class AppCommands : public SecurityFixture {
protected:
    AppCommands()
        : userPath("kv3userpath", scratch.Path())
    {
        // Runs after userPath is built, so the settings folder is looked up with kv3userpath
        // already set to the scratch directory. SampleOrder's SEC1 on "Main board" has to match
        // this default spec, because the refused cases only change the security or board to get a
        // refusal.
        CSessionCore::FindSettingsFolder();
        AddSecurity(SecuritySpec {});
    }
    // Resets the globals that tests touch (the session pointer, the print log printer and the app
    // settings) so one test's state cannot reach the next. ps is cleared here, before the session
    // member it points into is destroyed.
    ~AppCommands() override
    {
        ps = nullptr;
        KvPrintLog() = nullptr;
        KvAppSettings() = CKvAppSettings();
    }
    // Tests call this only after checking the no-session path. Until then ps is null and the
    // commands under test send nothing and show nothing.
    void LogOn()
    {
        session = std::make_unique<CSession>("TRADER01");
        ps = session.get();
    }
    // An order that every check accepts. The account fits its field, the price has two decimals
    // and a nonzero price makes it a limit order. Each refused case below changes exactly one of
    // these fields.
    CKvAutomationOrder SampleOrder() const
    {
        CKvAutomationOrder o;
        o.account = "ACC1";
        o.quantity = 100;
        o.price = 123.45;
        o.side = "Buy";
        o.security = "SEC1";
        o.board = "Main board";
        return o;
    }

    // scratch is declared before userPath, so scratch.Path() is valid when the constructor
    // initialises userPath. Reordering these members would pass a path from an unbuilt object.
    kvtest::ScratchIniDir scratch;
    kvtest::ScopedEnv userPath;
    std::unique_ptr<CSession> session;
};

TEST_F(AppCommands, WithdrawOrderSendsTheGoldenRecord)
{
    // The session check comes first. Without a session the call fails before any record is built.
    EXPECT_FALSE(KvAutomationWithdrawOrder(42)) << "no session: nothing is sent";
    EXPECT_TRUE(router.Requests().empty());
    LogOn();
    // Queues one reply of type 193 with NUL-terminated text. The withdraw call consumes it and
    // reports success.
    router.Reply({ { 193, std::string("Withdrawn") + '\0' } });
    EXPECT_TRUE(KvAutomationWithdrawOrder(42));
    const auto sent = router.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 138);
    const std::string golden = Golden("order_withdraw_42.txt");
    ASSERT_EQ(golden.size(), 105u);
    EXPECT_EQ(sent[0].bytes, golden);
    // The order number sits at offset 14, right-aligned in 12 zero-padded digits: 42 becomes
    // "000000000042".
    EXPECT_EQ(sent[0].bytes.substr(14, 12), "000000000042");
    // An order number that does not fit its field sends nothing.
    router.ClearRecord();
    EXPECT_FALSE(KvAutomationWithdrawOrder(-1));
    // 1000000000000 has 13 digits, one more than the 12-digit field holds, so it is refused like
    // the negative -1.
    EXPECT_FALSE(KvAutomationWithdrawOrder(1000000000000LL));
    EXPECT_TRUE(router.Requests().empty());
}

TEST_F(AppCommands, SendOrderBuildsTheOrderEntryRecord)
{
    LogOn();
    router.Reply({ { 193, std::string("Order accepted") + '\0' } });
    // Type 132, a 211-character record compared byte for byte with the golden file, and one
    // message box showing the host's reply text.
    EXPECT_TRUE(KvAutomationSendOrder(SampleOrder()));
    const auto sent = router.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 132);
    const std::string golden = Golden("order_entry_sec1.txt");
    ASSERT_EQ(golden.size(), 211u);
    EXPECT_EQ(sent[0].bytes, golden);
    EXPECT_EQ(ui.boxes.size(), 1u) << "the host's acceptance shows";
}

TEST_F(AppCommands, SendOrderFlagsAndRefusedInput)
{
    LogOn();
    CKvAutomationOrder market = SampleOrder();
    market.price = 0;
    market.hiddenQuantity = 40;
    market.side = "s";
    // Builds the record without sending it, so the field layout can be checked even for an order
    // that might otherwise be refused.
    const std::string record = KvAutomationOrderRecord(market);
    ASSERT_EQ(record.size(), 211u);
    // Offset 24 holds the side as one upper-case letter, so "s" is written as 'S'.
    EXPECT_EQ(record[24], 'S');
    // The 32 flag characters start right after the side, at offsets 25 through 56.
    const std::string flags = record.substr(25, 32);
    EXPECT_EQ(flags[0], '1') << "a zero price is a market order";
    EXPECT_EQ(flags[1], '0');
    EXPECT_EQ(flags[11], '1') << "a hidden quantity";
    EXPECT_EQ(flags[24], '1');
    // The hidden quantity is 16 zero-padded digits at offset 108: 40 becomes "0000000000000040".
    EXPECT_EQ(record.substr(108, 16), "0000000000000040");

    struct Case {
        const char* name;
        void (*change)(CKvAutomationOrder&);
    };
    // Each entry names a refusal and mutates one field. 1e16 is the first quantity with 17 digits,
    // and 12.555 carries one decimal too many.
    const Case refused[] = {
        { "unknown security", [](CKvAutomationOrder& o) { o.security = "NOSUCH"; } },
        { "security on another board", [](CKvAutomationOrder& o) { o.board = "Second board"; } },
        { "account too long", [](CKvAutomationOrder& o) { o.account = "ACCOUNT-OF-13"; } },
        { "board name too long", [](CKvAutomationOrder& o) { o.board = std::string(300, 'B'); } },
        { "side", [](CKvAutomationOrder& o) { o.side = "X"; } },
        { "no side", [](CKvAutomationOrder& o) { o.side.clear(); } },
        { "price too large", [](CKvAutomationOrder& o) { o.price = 12345678.9; } },
        { "price not a number", [](CKvAutomationOrder& o) { o.price = std::nan(""); } },
        { "negative price", [](CKvAutomationOrder& o) { o.price = -12.5; } },
        { "price with more decimals than the security's", [](CKvAutomationOrder& o) { o.price = 12.555; } },
        { "negative trigger price", [](CKvAutomationOrder& o) { o.triggerPrice = -1; } },
        { "trigger price with more decimals", [](CKvAutomationOrder& o) { o.triggerPrice = 0.001; } },
        { "negative quantity", [](CKvAutomationOrder& o) { o.quantity = -100; } },
        { "fractional quantity", [](CKvAutomationOrder& o) { o.quantity = 1.5; } },
        { "zero quantity", [](CKvAutomationOrder& o) { o.quantity = 0; } },
        { "negative hidden quantity", [](CKvAutomationOrder& o) { o.hiddenQuantity = -1; } },
        { "quantity of 17 digits", [](CKvAutomationOrder& o) { o.quantity = 1e16; } },
    };
    // Each case starts from a fresh SampleOrder, so a refusal can only come from that case's
    // single change.
    for (const Case& c : refused) {
        CKvAutomationOrder o = SampleOrder();
        c.change(o);
        EXPECT_FALSE(KvAutomationSendOrder(o)) << c.name;
    }
    // One check after the loop covers all the cases: no refused order reached the router.
    EXPECT_TRUE(router.Requests().empty()) << "refused input sends nothing";

    // A call that arrives while a request of the program is under way sends nothing.
    fTrPacket = 1;
    EXPECT_FALSE(KvAutomationSendOrder(SampleOrder()));
    EXPECT_FALSE(KvAutomationWithdrawOrder(42));
    // Cleared before the next assertion so that fTrPacket does not block later requests or tests.
    fTrPacket = 0;
    EXPECT_TRUE(router.Requests().empty());
}

TEST_F(AppCommands, LogonVerificationSwitchAsksAndSendsTheOperatorRecord)
{
    // Binds the commands with empty open and list callbacks, since this test only runs the
    // operator logon switch.
    fw::CommandMap map;
    KvBindAppCommands(map, {}, {});
    (*map.findCommand(ID_OPR_LOGON_VERIFY_ON))(ID_OPR_LOGON_VERIFY_ON);
    EXPECT_TRUE(router.Requests().empty()) << "no session";
    LogOn();
    // With confirmation on, the command asks first. The IDNO answer makes it stop before sending.
    ps->m_bConfirm = 1;
    ui.boxAnswer = fw::IDNO;
    (*map.findCommand(ID_OPR_LOGON_VERIFY_ON))(ID_OPR_LOGON_VERIFY_ON);
    EXPECT_TRUE(router.Requests().empty()) << "declined";
    ui.boxAnswer = fw::IDYES;
    // Two replies are queued, one for the ON command and one for the OFF command that follow.
    router.Reply({ { 193, std::string("ok") + '\0' } });
    router.Reply({ { 193, std::string("ok") + '\0' } });
    (*map.findCommand(ID_OPR_LOGON_VERIFY_ON))(ID_OPR_LOGON_VERIFY_ON);
    (*map.findCommand(ID_OPR_LOGON_VERIFY_OFF))(ID_OPR_LOGON_VERIFY_OFF);
    const auto sent = router.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 142);
    // A 27-character record: the user code padded to 12, then '6', Y for on or N for off, 'S', and
    // 12 spaces.
    EXPECT_EQ(sent[0].bytes, "TRADER01    6YS            ");
    EXPECT_EQ(sent[1].bytes, "TRADER01    6NS            ");
    EXPECT_EQ(sent[0].bytes.size(), 27u);
}

TEST_F(AppCommands, TrafficAverageDividesByAtLeastOneSecond)
{
    struct Case {
        std::uint64_t bytes;
        std::int64_t seconds;
        std::uint64_t expected;
    };
    // A divisor of zero or below counts as one second, so 1000 bytes over 0 or -3 seconds gives
    // 1000. Division truncates: 1000/3 gives 333.
    for (const Case c : { Case { 1000, 0, 1000 }, Case { 1000, -3, 1000 }, Case { 1000, 1, 1000 },
             Case { 1000, 3, 333 }, Case { 0, 10, 0 } })
        EXPECT_EQ(KvTrafficAverage(c.bytes, c.seconds), c.expected) << c.bytes << "/" << c.seconds;
    KvShowTrafficAverage();
    EXPECT_TRUE(ui.statusTexts.empty()) << "only while a session exists";
    LogOn();
    KvShowTrafficAverage();
    ASSERT_EQ(ui.statusTexts.size(), 1u);
    // rfind with position 0 only matches at the start, so this checks the status text's prefix.
    EXPECT_EQ(ui.statusTexts[0].rfind("Average session network traffic is ", 0), 0u) << ui.statusTexts[0];
}

TEST_F(AppCommands, PrintLogEndsOnlyWithASessionAndThePrintLogOn)
{
    RecordingPrinter printer;
    // KvPrintLog() yields an assignable pointer. The fixture's destructor sets it back to null.
    KvPrintLog() = &printer;
    KvAppSettings().bPrintLog = 1;
    // The print log is on but there is no session yet, so the printer's end is not called.
    KvEndPrintLog();
    EXPECT_EQ(printer.ends, 0);
    LogOn();
    KvEndPrintLog();
    EXPECT_EQ(printer.ends, 1);
    KvAppSettings().bPrintLog = 0;
    KvEndPrintLog();
    EXPECT_EQ(printer.ends, 1);
}

TEST_F(AppCommands, DiagnosticFileListsTheFramesAndBeeps)
{
    LogOn();
    // Each frame entry writes "Frame #n" and its Locked value on CRLF lines. The given text
    // follows verbatim.
    ASSERT_TRUE(KvWriteDiagnosticFile({ { false }, { true } }, "documents\r\n"));
    std::ifstream in(KvDiagnosticFile(), std::ios::binary);
    const std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    EXPECT_EQ(text, "Frame #0\r\n   Locked = 0\r\nFrame #1\r\n   Locked = 1\r\ndocuments\r\n");
    // The file sits in the settings folder and is named after the session's user code with ".LOG".
    EXPECT_EQ(KvDiagnosticFile(), std::filesystem::path(sSettingsPath + "TRADER01.LOG"));
    EXPECT_EQ(ui.beeps.size(), 1u);
}

// The application's and the main frame's commands bound as the program binds them.
class AppMenuCommands : public AppCommands {
protected:
    AppMenuCommands()
    {
        // The open callback records the table id of each window a command asks to open, ignoring
        // the two flags.
        KvBindAppCommands(app, [this](std::uint32_t id, bool, bool) { opened.push_back(id); }, {});
        KvBindFrameCommands(frame);
        // Rights are cleared so commands start with no grants. The destructor clears them again
        // for later tests.
        RightTable().Free();
    }
    ~AppMenuCommands() override { RightTable().Free(); }
    // Returns a fresh CmdUI for the id and source, passed through the map's update handler when
    // one exists. An id without a handler keeps the CmdUI defaults.
    static fw::CmdUI Update(
        fw::CommandMap& map, unsigned id, fw::CmdUI::Source source = fw::CmdUI::Source::Menu)
    {
        fw::CmdUI ui(id, source);
        if (const auto* update = map.findUpdate(id))
            (*update)(ui);
        return ui;
    }
    static void Run(fw::CommandMap& map, unsigned id)
    {
        const auto* command = map.findCommand(id);
        // ASSERT_NE inside a void helper returns only from this helper. The calling test carries
        // on after recording the failure.
        ASSERT_NE(command, nullptr) << id;
        (*command)(id);
    }
    // A rights record of the host: the message type and the operator code it grants.
    static void Grant(int type, int code)
    {
        char head[7];
        // Packs type and code as three digits each: type 142 and code 55 give "142055". head holds
        // six digits and the NUL.
        std::snprintf(head, sizeof head, "%03d%03d", type, code);
        // The rights record fed as type 93 is the six digits, fifteen '0' characters, then "1" and
        // "1": 23 characters.
        Feed(RightTable(), 93, std::string(head) + std::string(15, '0') + "1" + "1");
    }

    fw::CommandMap app, frame;
    std::vector<std::uint32_t> opened;
};

TEST_F(AppMenuCommands, EachWindowCommandOpensItsOwnWindow)
{
    const std::pair<unsigned, std::uint32_t> known[] = {
        { 32797, 8 },
        { 32798, 9 },
        { 32946, 10 },
        { 32780, 40 },
        { 32841, 17 },
        { 33148, 32 },
        { 33179, 38 },
    };
    for (const auto& [command, table] : known) {
        opened.clear();
        Run(app, command);
        EXPECT_EQ(opened, std::vector<std::uint32_t> { table }) << command;
    }
    std::set<std::uint32_t> tables;
    // Each listed command must open exactly one window, its own table id. The set catches two
    // commands that share a table.
    for (const CKvOpenCommand& c : KvOpenCommands()) {
        opened.clear();
        Run(app, c.commandId);
        EXPECT_EQ(opened, std::vector<std::uint32_t> { c.tableId }) << c.commandId;
        EXPECT_TRUE(tables.insert(c.tableId).second) << "two commands open window " << c.tableId;
    }
}

TEST_F(AppMenuCommands, SessionTogglesFlipTheirFlagAndShowItChecked)
{
    struct Case {
        const char* name;
        bool frameCommand; // else the application's
        unsigned command;
        // A pointer to member selects which session flag a case reads, so one loop covers all four
        // toggles.
        int CSession::*flag;
    };
    const Case cases[] = {
        { "save alerts at logoff", true, ID_SAVE_ALERTS_AT_LOGOFF, &CSession::m_bSaveAlerts },
        { "save alert logs at logoff", true, ID_SAVE_LOGS_AT_LOGOFF, &CSession::m_bSaveLogs },
        { "suspend notification", false, ID_SUSPEND_NOTIFY, &CSession::m_bSuspendNotify },
        { "confirm operations", false, ID_CONFIRM_OPERATIONS, &CSession::m_bConfirm },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fw::CommandMap& map = c.frameCommand ? frame : app;
        EXPECT_FALSE(Update(map, c.command).enabled()) << "no session";
        LogOn();
        // The flag's value before the first Run. The check mark must show it, one Run must flip it
        // to 0 or 1, and a second Run must restore it.
        const int before = session.get()->*c.flag;
        EXPECT_TRUE(Update(map, c.command).enabled());
        EXPECT_EQ(Update(map, c.command).check(), before);
        Run(map, c.command);
        EXPECT_EQ(session.get()->*c.flag, before ? 0 : 1);
        EXPECT_EQ(Update(map, c.command).check(), before ? 0 : 1);
        Run(map, c.command);
        EXPECT_EQ(session.get()->*c.flag, before);
        // Drops the session and ps so the next case again sees no session first, then logs on with
        // a fresh one.
        session.reset();
        ps = nullptr;
    }
}

// What the user may run follows the rights record the host sent, and a command whose
// dialog or window has not joined the program stays off whatever the rights.
TEST_F(AppMenuCommands, RightsDecideWhatIsOffered)
{
    struct Case {
        const char* name;
        unsigned command;
        int rightType; // 0: no rights record
        int rightCode;
        bool bound;
        bool enabled;
    };
    // 32780 needs operator code 0 under type 142. 32994 needs type 132 and a bound handler. 33187
    // needs code 55 under type 142, and a bare type 55 does not grant it.
    const Case cases[] = {
        { "order counting without operator code 0", 32780, 0, 0, true, false },
        { "order counting with operator code 0", 32780, 142, 0, true, true },
        { "order counting with another operator code", 32780, 142, 1, true, false },
        { "buy without type 132", 32994, 0, 0, true, false },
        { "buy with type 132, no dialog yet", 32994, 132, 0, false, false },
        { "buy with type 132", 32994, 132, 0, true, true },
        { "sell with type 133 only", 32995, 133, 0, true, false },
        { "reference price with operator code 55", 33187, 142, 55, true, true },
        { "reference price with type 55", 33187, 55, 0, true, false },
    };
    LogOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh map per case, so a handler added for one case never leaves a command bound in
        // another.
        fw::CommandMap map;
        KvBindAppCommands(map, [](std::uint32_t, bool, bool) {}, {});
        // Binds an empty handler when the case wants the command handled and binding left it
        // without one.
        if (c.bound && map.findCommand(c.command) == nullptr)
            map.onCommand(c.command, [] {});
        RightTable().Free();
        if (c.rightType != 0)
            Grant(c.rightType, c.rightCode);
        EXPECT_EQ(Update(map, c.command).enabled(), c.enabled);
    }
}

// The commands of particular list windows: the menu drops them where no window handles
// them, a toolbar keeps its button. Adding a trading event and suspending or unsuspending
// an issuer are not among them: the main menu offers those itself.
TEST_F(AppMenuCommands, WindowCommandsLeaveTheMenuNotAToolbar)
{
    const std::set<unsigned> expected { 32912, 32913, 32959, 32883, 32884, 32948, 32949, 32950, 32951, 32862,
        32863, 32866, 33006, 33028, 32871, 32872, 32893, 32973, 33005, 33027, 33190, 33191, 32874, 32875,
        32876, 32877, 32878, 32974, 33004, 33026, 32968, 33151, 33150, 33152, 33153, 33155, 33178, 33176,
        33177, 32847, 32933, 32971, 35962, 32958, 57607, 57608,
        32787, 32788 }; // Edit > Withdraw > Today Orders, All Orders: the orders window's
    const std::span<const unsigned> windowOnly = KvWindowOnlyCommands();
    EXPECT_EQ(std::set<unsigned>(windowOnly.begin(), windowOnly.end()), expected);
    LogOn();
    for (unsigned id : expected) {
        // From the menu each listed command is removed. From a toolbar the same update leaves it
        // in place.
        EXPECT_TRUE(Update(frame, id).removed()) << id;
        EXPECT_FALSE(Update(frame, id, fw::CmdUI::Source::ToolBar).removed()) << id;
    }
    // A command of the main frame's own stays.
    EXPECT_FALSE(Update(frame, ID_SAVE_ALERTS_AT_LOGOFF).removed());
}

TEST_F(AppMenuCommands, AFailedPrintLogTellsTheUser)
{
    // Needs no session: the frame's handler reports the failure in one box with the exclamation
    // icon flag set.
    Run(frame, ID_PRINT_LOG_FAILED);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text.rfind("Error during Orders and Trades log printing.", 0), 0u);
    EXPECT_NE(ui.boxes[0].flags & fw::MB_ICONEXCLAMATION, 0u);
}

} // namespace
