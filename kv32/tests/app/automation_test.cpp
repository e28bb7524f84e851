// The automation interface on a private session bus started by the test,
// driven from outside with gdbus: the records it sends over the scripted
// router, input it refuses, and the session it reports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/core/msgbox.h"
#include "fw/test/fwtest.h"
#include "kv32/app/automation.h"
#include "kv32/app/kv_app.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/router/kv_trace.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "support/scripted_router.h"
#include "support/security_records.h"

namespace {

using kv32test::Msg;

constexpr int kProcessLimitMs = 20000;

// A session bus of the test's own, ended with the test.
class PrivateBus {
public:
    PrivateBus()
    {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            return;
        m_daemon.start("dbus-daemon", { "--session", "--nofork", "--print-address=1" });
        if (!m_daemon.waitForStarted(kProcessLimitMs) || !m_daemon.waitForReadyRead(kProcessLimitMs))
            return;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed().toStdString();
    }
    ~PrivateBus()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(kProcessLimitMs))
                m_daemon.kill();
        }
    }
    const std::string& Address() const { return m_address; }

private:
    QProcess m_daemon;
    std::string m_address;
};

// "gdbus call" to the workstation, left running while the test goes on; the event loop runs
// while it waits for the answer, so the program answers.
class PendingCall {
public:
    PendingCall(const QString& method, const QStringList& args)
    {
        QStringList all { "call", "--session", "--dest", "org.vexa.Kv32", "--object-path", "/Kv32",
            "--method", "org.vexa.Kv32." + method };
        all << "--" << args;
        m_gdbus.start("gdbus", all);
    }
    ~PendingCall()
    {
        if (m_gdbus.state() != QProcess::NotRunning) {
            m_gdbus.kill();
            m_gdbus.waitForFinished(kProcessLimitMs);
        }
    }
    // Runs the event loop until the call has its answer (bounded); true when it has.
    bool WaitForAnswer()
    {
        QElapsedTimer waited;
        waited.start();
        while (m_gdbus.state() != QProcess::NotRunning && waited.elapsed() < kProcessLimitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_gdbus.waitForFinished(10);
        }
        return m_gdbus.state() == QProcess::NotRunning;
    }
    // What the call printed, or its error text (ok false); "no answer" when it had none in time.
    std::string Answer(bool* ok = nullptr)
    {
        // The wait runs the event loop, where a box may ask for the answer first.
        if (!m_answer && WaitForAnswer() && !m_answer) {
            m_bOk = m_gdbus.exitCode() == 0;
            m_answer
                = QString::fromUtf8(m_bOk ? m_gdbus.readAllStandardOutput() : m_gdbus.readAllStandardError())
                      .trimmed()
                      .toStdString();
        }
        if (ok != nullptr)
            *ok = m_answer && m_bOk;
        return m_answer.value_or("no answer");
    }

private:
    QProcess m_gdbus;
    std::optional<std::string> m_answer;
    bool m_bOk = false;
};

// A call that waits for its answer: the printed result, or "" when it failed (its error text
// in *error, when given).
std::string Call(const QString& method, const QStringList& args, std::string* error = nullptr)
{
    PendingCall call(method, args);
    bool ok = false;
    const std::string text = call.Answer(&ok);
    if (ok)
        return text;
    if (error != nullptr)
        *error = text;
    return {};
}

// The process keeps its first session bus connection: the tests of one
// process share one bus, and a process that had one cannot test having none.
bool g_busUsed = false;

class Automation : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bus = new PrivateBus(); }
    static void TearDownTestSuite()
    {
        delete bus;
        bus = nullptr;
    }
    void SetUp() override
    {
        g_busUsed = true;
        if (bus->Address().empty() || QStandardPaths::findExecutable("gdbus").isEmpty())
            GTEST_SKIP() << "dbus-daemon or gdbus missing (scripts/install-deps installs them)";
        busEnv = std::make_unique<kvtest::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", bus->Address());
        userPath = std::make_unique<kvtest::ScopedEnv>("kv3userpath", dir.Path());
        fw::setMessageBoxHook([](const std::string&, uint32_t) { return fw::IDOK; });
        dir.Write("kv32.ini", "[general]\nLogoPeriod=0\n");
        app = std::make_unique<CKvApp>();
        app->m_aCommandLine = { "kv32", "/NOCHECKVERSION" };
        ASSERT_TRUE(app->start());
        appRouter = pvorl;
        router = std::make_unique<kv32test::ScriptedRouter>("TRADER01");
        SecurityTable().Free();
        BoardTable().Free();
        std::string board = kv32test::BoardRecord(1, "BRD1", "Main board", 'A', true);
        tagTMSG m;
        m.nType = 22;
        m.nLength = static_cast<int32_t>(board.size());
        m.pText = reinterpret_cast<unsigned char*>(board.data());
        BoardTable().StoreDataItem(&m);
        kv32test::SecuritySpec spec;
        SecurityTable().DecodeSnapshot(kv32test::SecuritySnapshot(spec));
    }
    void TearDown() override
    {
        ps = nullptr;
        session.reset();
        SecurityTable().Free();
        BoardTable().Free();
        router.reset();
        pvorl = appRouter;
        if (app) {
            app->finish();
            app.reset();
        }
        fw::setMessageBoxHook({});
        KvAppSettings() = CKvAppSettings();
    }
    void LogOn()
    {
        session = std::make_unique<CSession>("TRADER01");
        ps = session.get();
    }
    std::vector<Msg> Sent() const { return router->Requests(); }

    static PrivateBus* bus;
    kvtest::ScratchIniDir dir;
    fw::test::ManualClock clock;
    std::unique_ptr<kvtest::ScopedEnv> busEnv, userPath;
    std::unique_ptr<CKvApp> app;
    CVorl* appRouter = nullptr;
    std::unique_ptr<kv32test::ScriptedRouter> router;
    std::unique_ptr<CSession> session;
};

PrivateBus* Automation::bus = nullptr;

TEST_F(Automation, LoggedOnFollowsTheSession)
{
    EXPECT_EQ(Call("LoggedOn", {}), "(false,)");
    LogOn();
    EXPECT_EQ(Call("LoggedOn", {}), "(true,)");
    ps = nullptr;
    EXPECT_EQ(Call("LoggedOn", {}), "(false,)");
}

TEST_F(Automation, WithdrawOrderSendsTheWithdrawalRecord)
{
    LogOn();
    kv32test::ScriptedRouter::Reply({ { 193, std::string("Withdrawn") + '\0' } });
    EXPECT_EQ(Call("WithdrawOrder", { "42" }), "(true,)");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 138);
    EXPECT_EQ(sent[0].bytes, "TRADER01    A 000000000042=" + std::string(78, ' '));
    EXPECT_EQ(Call("WithdrawOrder", { "1000000000000" }), "(false,)") << "13 digits do not fit";
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(Automation, SendOrderSendsTheOrderRecordAndRefusesBadInput)
{
    LogOn();
    kv32test::ScriptedRouter::Reply({ { 193, std::string("Order accepted") + '\0' } });
    EXPECT_EQ(Call("SendOrder", { "ACC1", "100", "123.45", "0", "0", "B", "SEC1", "Main board" }), "(true,)");
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 132);
    EXPECT_EQ(sent[0].bytes.size(), 211u);
    EXPECT_EQ(sent[0].bytes.substr(0, 25), "TRADER01    ACC1        B");
    EXPECT_EQ(sent[0].bytes.substr(57, 26), "0BRD1INSTR0000001000012345");

    EXPECT_EQ(Call("SendOrder", { "ACC1", "100", "1", "0", "0", "B", "NOSUCH", "Main board" }), "(false,)");
    EXPECT_EQ(Call("SendOrder", { "ACCOUNT-TOO-LONG", "100", "1", "0", "0", "B", "SEC1", "Main board" }), "(false,)");
    EXPECT_EQ(Call("SendOrder", { "ACC1", "100", "1", "0", "0", "B", "SEC1", QString(5000, 'x') }), "(false,)");
    EXPECT_EQ(Call("SendOrder", { "\u4e2d", "100", "1", "0", "0", "B", "SEC1", "Main board" }), "(false,)")
        << "a character the program cannot hold";
    EXPECT_EQ(Sent().size(), 1u) << "refused input sends nothing";
}

// A refusal answers false; an order that left while the host stayed silent until
// the router gave up answers with the documented error instead, so that a program
// that sends again on false does not enter the order twice.
TEST_F(Automation, SendOrderTellsARefusalFromAnUnknownOutcome)
{
    LogOn();
    const QStringList order { "ACC1", "100", "123.45", "0", "0", "B", "SEC1", "Main board" };
    kv32test::ScriptedRouter::Reply({ { 192, std::string("Refused") + '\0' } });
    EXPECT_EQ(Call("SendOrder", order), "(false,)");
    ASSERT_EQ(Sent().size(), 1u);

    // No reply comes: the host is frozen until the router gives up.
    std::string error;
    EXPECT_EQ(Call("SendOrder", order, &error), "");
    EXPECT_NE(error.find(CKvAutomation::kOutcomeUnknownError), std::string::npos) << error;
    EXPECT_EQ(Sent().size(), 2u) << "it left once";
    EXPECT_TRUE(pvorl->IsCriticalError());
}

// The person at the desk leaves the box about the call open: the caller has its answer
// meanwhile (true, false or the unknown outcome), and the transaction left once.
TEST_F(Automation, CallsAnswerWhileTheBoxAboutThemIsStillOpen)
{
    LogOn();
    const QStringList order { "ACC1", "100", "123.45", "0", "0", "B", "SEC1", "Main board" };
    struct Case {
        const char* name;
        QString method;
        QStringList args;
        std::optional<std::vector<Msg>> reply; // none: the host stays silent until the router gives up
        const char* answer; // what the caller gets (a part of it, for an error)
    };
    const Case cases[] = {
        { "order accepted", "SendOrder", order,
            std::vector<Msg> { { 193, std::string("Order 1001 accepted.") + '\0' } }, "(true,)" },
        { "order refused", "SendOrder", order, std::vector<Msg> { { 192, std::string("Refused") + '\0' } },
            "(false,)" },
        { "withdrawal accepted", "WithdrawOrder", { "1001" },
            std::vector<Msg> { { 193, std::string("Withdrawn") + '\0' } }, "(true,)" },
        { "withdrawal refused", "WithdrawOrder", { "1001" },
            std::vector<Msg> { { 192, std::string("No such order") + '\0' } }, "(false,)" },
        { "order without an answer", "SendOrder", order, std::nullopt, CKvAutomation::kOutcomeUnknownError },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A lost link ends the session: each case starts on a live one.
        router.reset();
        router = std::make_unique<kv32test::ScriptedRouter>("TRADER01");
        if (c.reply)
            kv32test::ScriptedRouter::Reply(*c.reply);
        PendingCall call(c.method, c.args);
        std::vector<std::string> boxes;
        std::string answerWhileOpen;
        fw::setMessageBoxHook([&](const std::string& text, uint32_t) {
            boxes.push_back(text);
            // The first box stays open until the caller has its answer, or for the limit.
            if (boxes.size() == 1)
                answerWhileOpen = call.Answer();
            return fw::IDOK;
        });
        const std::string answer = call.Answer();
        fw::setMessageBoxHook([](const std::string&, uint32_t) { return fw::IDOK; });
        ASSERT_FALSE(boxes.empty()) << "the person at the desk is told";
        EXPECT_NE(answerWhileOpen.find(c.answer), std::string::npos) << answerWhileOpen;
        EXPECT_EQ(answer, answerWhileOpen);
        EXPECT_EQ(Sent().size(), 1u) << "it left once";
    }
}

// A lost link ends the session once no dialog is open; meanwhile the program reports no
// session already, and an order sent then is refused without a word to the person.
TEST_F(Automation, LoggedOnIsFalseOnceTheLinkIsLostWhileADialogIsOpen)
{
    LogOn();
    EXPECT_EQ(Call("LoggedOn", {}), "(true,)");
    router->FailNextRecv(VORLST_SEND_TRIES);
    pvorl->Recv(0);
    ASSERT_TRUE(pvorl->IsCriticalError());
    std::string loggedOn, sent;
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        loggedOn = Call("LoggedOn", {});
        sent = Call("SendOrder", { "ACC1", "100", "123.45", "0", "0", "B", "SEC1", "Main board" });
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(loggedOn, "(false,)");
    EXPECT_EQ(sent, "(false,)");
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(ps, nullptr) << "the session itself ends at the next poll without a dialog";
}

TEST(AutomationWithoutBus, RunsWithoutItAndSaysSoOnce)
{
    if (g_busUsed)
        GTEST_SKIP() << "this process already has its session bus";
    kvtest::ScratchIniDir dir;
    kvtest::ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", (dir.Path() + "/no-bus-here").c_str());
    std::vector<std::string> trace;
    KvSetTraceSink([&](const std::string& line) { trace.push_back(line); });
    fw::setMessageBoxHook([](const std::string&, uint32_t) { return fw::IDOK; });
    fw::test::ManualClock clock;
    dir.Write("kv32.ini", "[general]\nLogoPeriod=0\n");
    {
        CKvApp app;
        app.m_aCommandLine = { "kv32", "/NOCHECKVERSION" };
        EXPECT_TRUE(app.start());
        app.finish();
    }
    KvSetTraceSink({});
    fw::setMessageBoxHook({});
    KvAppSettings() = CKvAppSettings();
    int busLines = 0;
    for (const std::string& line : trace)
        busLines += line.rfind("automation: no session bus", 0) == 0 ? 1 : 0;
    EXPECT_EQ(busLines, 1);
}

} // namespace
