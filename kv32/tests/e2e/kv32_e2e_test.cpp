// The program kv32 logs on at start to the simulated exchange behind a real
// vorlrouter on loopback, loads its tables, and answers on its automation
// interface on a private session bus, driven with gdbus as another program
// would; and an order whose answer is lost with the link stands once.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <stdio.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "link_cutter.h"
#include "router_test_support.h"

namespace {

using routertest::Child;
using routertest::readFile;
using routertest::waitUntil;

// The output of a shell command, or "" when it could not run.
std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// A session bus of the test's own: a forked dbus-daemon, ended with the test.
class PrivateBus {
public:
    PrivateBus()
    {
        const std::string printed
            = Output("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null");
        const auto newline = printed.find('\n');
        if (newline == std::string::npos)
            return;
        m_address = printed.substr(0, newline);
        m_pid = std::stoi(printed.substr(newline + 1));
    }
    ~PrivateBus()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGTERM);
    }
    const std::string& Address() const { return m_address; }

private:
    std::string m_address;
    int m_pid = -1;
};

class Kv32EndToEnd : public routertest::RouterTest {
protected:
    std::string Call(const std::string& method, const std::string& args = "")
    {
        return Output(
            "timeout 30 gdbus call --session --dest org.vexa.Kv32 --object-path /Kv32 --method org.vexa.Kv32."
            + method + (args.empty() ? "" : " -- " + args) + " 2>&1");
    }
    // The workstation's settings: its router section and no logo; its user
    // files in the scratch folder. routerLines: how it finds the router; generalLines: more of
    // the general settings.
    void WriteKv32Settings(const std::string& routerLines, const std::string& generalLines = "")
    {
        std::ofstream(path("kv32.ini"))
            << "[general]\nLogoPeriod=0\n"
            << generalLines << "[VORLClient]\nService=" << port_ << "\nHostType=TEST\n"
            << routerLines << "ConnectTime=1\nConnectTries=3\n";
        setenv("VEXA_INI_DIR", dir_.c_str(), 1);
        setenv("kv3userpath", dir_.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("LC_ALL", "C", 1);
    }
    // A session bus of the test's own, the router and the exchange behind it.
    void SetUp() override
    {
        RouterTest::SetUp();
        if (Output("command -v gdbus").empty() || Output("command -v dbus-daemon").empty())
            GTEST_SKIP() << "dbus-daemon or gdbus missing (scripts/install-deps installs them)";
        m_bus = std::make_unique<PrivateBus>();
        ASSERT_FALSE(m_bus->Address().empty());
        setenv("DBUS_SESSION_BUS_ADDRESS", m_bus->Address().c_str(), 1);
        writeConfig("Clients=4\n", "ConnectTime=1\nConnectTries=3\nWindowSize=1\n");
        router = startRouter();
        host = startAndWait(
            "exchange", { config_, "--clock", "100000", "--day", path("day") }, "exchange.out", "serving");
    }
    void TearDown() override
    {
        host.reset();
        router.reset();
        m_bus.reset();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("VEXA_INI_DIR");
        unsetenv("kv3userpath");
        RouterTest::TearDown();
    }

    std::unique_ptr<Child> router, host;

private:
    std::unique_ptr<PrivateBus> m_bus;
};

// The order numbers of the host's acceptances kv32 has shown, in order.
std::vector<long long> AcceptedOrders(const std::string& out)
{
    static const std::string kMark = "kv32: message: Order ";
    std::vector<long long> numbers;
    for (auto at = out.find(kMark); at != std::string::npos; at = out.find(kMark, at + 1))
        numbers.push_back(std::atoll(out.c_str() + at + kMark.size()));
    return numbers;
}

TEST_F(Kv32EndToEnd, LogsOnThroughTheRouterAndAnswersOnTheBus)
{
    WriteKv32Settings("BroadcastAddress=127.255.255.255\n");

    const auto started = std::chrono::steady_clock::now();
    Child kv32("kv32", { "--unattended", "/NOCHECKVERSION", "/uBRK1T1", "/pPass-BRK1T1" }, path("kv32.out"));
    ASSERT_TRUE(kv32.started());
    std::string loggedOn;
    EXPECT_TRUE(waitUntil(
        [&] {
            loggedOn = Call("LoggedOn");
            return loggedOn == "(true,)";
        },
        std::chrono::seconds(60)))
        << loggedOn << "\n"
        << readFile(path("kv32.out"));
    const auto ready = std::chrono::steady_clock::now() - started;
    std::printf("kv32: start to logged on with the seed data in %lld ms\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(ready).count()));
    // The first logon of a fresh settings folder leaves the security table's dump there (written
    // beside the session, so it may come a moment after the logon).
    EXPECT_TRUE(
        waitUntil([&] { return std::filesystem::exists(std::filesystem::path(dir_) / "secsdump.te"); },
            std::chrono::seconds(30)))
        << readFile(path("kv32.out"));
    // An order through the automation interface reaches the exchange, and is withdrawn by its number.
    EXPECT_EQ(Call("SendOrder", "BRK1A1 100 2774.5 0 0 B S000001 'Fő tábla'"), "(true,)")
        << readFile(path("kv32.out"));
    const std::string out = readFile(path("kv32.out"));
    const auto at = out.find("kv32: message: Order ");
    ASSERT_NE(at, std::string::npos) << out;
    const std::string number = std::to_string(std::stoll(out.substr(at + 21)));
    EXPECT_EQ(Call("WithdrawOrder", number), "(true,)");
    EXPECT_NE(readFile(path("kv32.out")).find("kv32: message: 1 order withdrawn."), std::string::npos);
    // Input the workstation refuses sends nothing and answers at once.
    EXPECT_EQ(Call("SendOrder", "BRK1A1 100 2774.5 0 0 B NOSUCH MAIN"), "(false,)");
    EXPECT_EQ(Call("WithdrawOrder", "1000000000000"), "(false,)");

    // The end of the desktop session logs the user off and ends the program cleanly.
    EXPECT_EQ(kv32.stop(), 0) << readFile(path("kv32.out"));
    EXPECT_EQ(host->stop(), 0);
    EXPECT_EQ(router->stop(), 0);
}

// The link is cut after the exchange has carried out an order and before its
// answer reaches kv32. kv32 reconnects, logs on again and sends the packet
// again; the exchange answers it from the reply it kept. Every order stands
// once: the numbers kv32 is told follow one another (an order made twice
// would leave a gap) and each is withdrawn once.
TEST_F(Kv32EndToEnd, AnOrderWhoseAnswerIsCutOffStandsOnce)
{
    // kv32 reaches the router only through the cutter, on an address of its own.
    LinkCutter cutter("127.0.0.2", "127.0.0.1", port_);
    ASSERT_TRUE(cutter.Ok());
    WriteKv32Settings("PossibleHosts=127.0.0.2\nSendTries=3\n");
    Child kv32("kv32", { "--unattended", "/NOCHECKVERSION", "/uBRK1T1", "/pPass-BRK1T1" }, path("kv32.out"));
    ASSERT_TRUE(kv32.started());
    ASSERT_TRUE(waitUntil([&] { return Call("LoggedOn") == "(true,)"; }, std::chrono::seconds(60)))
        << readFile(path("kv32.out"));

    constexpr int kRuns = 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    int runs = 0;
    for (; runs < kRuns && std::chrono::steady_clock::now() < deadline; ++runs) {
        SCOPED_TRACE("order " + std::to_string(runs + 1));
        const int cuts = cutter.Cuts();
        cutter.ArmFor(132);
        ASSERT_EQ(Call("SendOrder", "BRK1A1 100 2774.5 0 0 B S000001 'Fő tábla'"), "(true,)")
            << readFile(path("kv32.out"));
        ASSERT_EQ(cutter.Cuts(), cuts + 1) << "the answer was not cut off";
        ASSERT_EQ(AcceptedOrders(readFile(path("kv32.out"))).size(), static_cast<std::size_t>(runs + 1));
    }
    EXPECT_EQ(runs, kRuns);
    const std::vector<long long> numbers = AcceptedOrders(readFile(path("kv32.out")));
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(runs));
    for (std::size_t i = 1; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], numbers[i - 1] + 1) << "an order was carried out twice";
    for (long long number : numbers)
        EXPECT_EQ(Call("WithdrawOrder", std::to_string(number)), "(true,)") << number;
    EXPECT_GE(cutter.Connections(), runs + 1);
    std::printf("kv32: %d orders cut off from their answers, each carried out once\n", runs);

    EXPECT_EQ(kv32.stop(), 0) << readFile(path("kv32.out"));
    EXPECT_EQ(host->stop(), 0);
    EXPECT_EQ(router->stop(), 0);
}

// A supervisor sees every order of the day, more than one reply holds: the host's replies come
// back full, and kv32 polls again at once rather than at its timer's cadence, until a reply has
// room left. The timer here polls every 8 seconds, so the dozen and more full replies of the
// seed's day taken at that cadence would need well over the limit; back to back they fit.
TEST_F(Kv32EndToEnd, ADayLargerThanOneReplyIsDrainedBackToBack)
{
    WriteKv32Settings("BroadcastAddress=127.255.255.255\n", "TimeSlice=8\n");
    Child kv32("kv32", { "--unattended", "/NOCHECKVERSION", "/uSUP1", "/pPass-SUP1" }, path("kv32.out"));
    ASSERT_TRUE(kv32.started());
    ASSERT_TRUE(waitUntil([&] { return Call("LoggedOn") == "(true,)"; }, std::chrono::seconds(60)))
        << readFile(path("kv32.out"));
    static const std::string kCaughtUp = "caught up with the host after ";
    std::string out;
    // The first timer poll comes 8 ticks after the logon; the rest must not wait for the timer.
    ASSERT_TRUE(waitUntil(
        [&] {
            out = readFile(path("kv32.out"));
            return out.find(kCaughtUp) != std::string::npos;
        },
        std::chrono::seconds(60)))
        << out;
    const auto began = out.find("catching up: the host's replies come back full");
    const auto ended = out.find(kCaughtUp);
    ASSERT_NE(began, std::string::npos) << out;
    EXPECT_LT(began, ended);
    const int fullReplies = std::atoi(out.c_str() + ended + kCaughtUp.size());
    // The seed's thousand orders fill a dozen replies.
    EXPECT_GE(fullReplies, 10) << out;
    std::printf("kv32: the day's orders drained in %d full replies back to back\n", fullReplies);
    // Caught up, it is back at the timer's cadence: nothing more to catch up with.
    EXPECT_EQ(out.find("catching up", ended), std::string::npos) << out;

    EXPECT_EQ(kv32.stop(), 0) << readFile(path("kv32.out"));
    EXPECT_EQ(host->stop(), 0);
    EXPECT_EQ(router->stop(), 0);
}

// Processor time the process has used, in clock ticks; -1 when it cannot be read.
long long CpuTicks(pid_t pid)
{
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = -1, stime = -1;
    // After the name: state is field 3, utime 14 and stime 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14)
            utime = std::atoll(field.c_str());
        if (n == 15)
            stime = std::atoll(field.c_str());
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// A host that sends a broken security record in every reply of the snapshot:
// the user is told once, the securities table is asked for the rest a bounded
// number of times, then subscribes with what it holds, and the program is idle
// afterwards (no poll runs back to back).
TEST_F(Kv32EndToEnd, ASecuritySnapshotBrokenInEveryReplyIsGivenUpAndTheProgramIsIdle)
{
    EXPECT_EQ(host->stop(), 0);
    setenv("EXCHANGE_BREAK_SECURITY_RECORDS", "1", 1);
    host = startAndWait(
        "exchange", { config_, "--clock", "100000", "--day", path("broken-day") }, "exchange2.out", "serving");
    unsetenv("EXCHANGE_BREAK_SECURITY_RECORDS");
    WriteKv32Settings("BroadcastAddress=127.255.255.255\n");
    Child kv32("kv32", { "--unattended", "/NOCHECKVERSION", "/uSUP1", "/pPass-SUP1" }, path("kv32.out"));
    ASSERT_TRUE(kv32.started());
    static const std::string kGivenUp = "table 6: the rest of its snapshot was given up after ";
    std::string out;
    ASSERT_TRUE(waitUntil(
        [&] {
            out = readFile(path("kv32.out"));
            return out.find(kGivenUp) != std::string::npos;
        },
        std::chrono::seconds(60)))
        << out;
    EXPECT_NE(out.find("it subscribes with what it holds"), std::string::npos) << out;
    EXPECT_EQ(Call("LoggedOn"), "(true,)") << out;
    // Idle: over three seconds the program takes a small share of one processor.
    const long long before = CpuTicks(kv32.pid());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long long after = CpuTicks(kv32.pid());
    ASSERT_GE(before, 0);
    const long long perSecond = sysconf(_SC_CLK_TCK);
    EXPECT_LT(after - before, perSecond * 3 / 2) << "a poll loop would take the whole processor";
    out = readFile(path("kv32.out"));
    size_t told = 0;
    for (auto at = out.find("broken record"); at != std::string::npos; at = out.find("broken record", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << out;
    EXPECT_EQ(out.find(kGivenUp), out.rfind(kGivenUp)) << "given up once";

    EXPECT_EQ(kv32.stop(), 0) << readFile(path("kv32.out"));
    EXPECT_EQ(host->stop(), 0);
    EXPECT_EQ(router->stop(), 0);
}

} // namespace
