// The workstation through faults of the host's side, played by the scenario
// player against the simulated exchange behind a real vorlrouter on loopback:
// the exchange stopped and started again in the middle of a trader's session
// goes on with the same day, and orders whose answers are cut off with the
// link stand exactly once in the orders window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "link_cutter.h"
#include "router_test_support.h"

namespace {

using routertest::Child;
using routertest::readFile;

class HostFaults : public routertest::RouterTest {
protected:
    void SetUp() override
    {
        routertest::RouterTest::SetUp();
        writeConfig("Clients=8\n", "ConnectTime=1\nConnectTries=3\nWindowSize=1\n");
        router = startRouter();
        StartExchange();
        setenv("VEXA_INI_DIR", dir_.c_str(), 1);
        setenv("kv3userpath", dir_.c_str(), 1);
        setenv("TMPDIR", dir_.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("LC_ALL", "C", 1);
        setenv("KV32_SCENARIO_HOST_CONTROL", dir_.c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override
    {
        if (exchange) {
            EXPECT_EQ(exchange->stop(), 0);
        }
        if (router) {
            EXPECT_EQ(router->stop(), 0);
        }
        for (const char* name :
            { "VEXA_INI_DIR", "kv3userpath", "TMPDIR", "KV32_SCENARIO_HOST_CONTROL", "LC_ALL" })
            unsetenv(name);
        routertest::RouterTest::TearDown();
    }
    // The exchange keeps its day in the test's folder, so a start after a stop carries it on.
    void StartExchange()
    {
        exchange = startAndWait(
            "exchange", { config_, "--clock", "100000", "--day", path("day") }, "exchange.out", "serving");
    }
    // kv32's settings; routerLines say how it finds the router.
    void WriteKv32Settings(const std::string& routerLines)
    {
        std::ofstream(path("kv32.ini"))
            << "[general]\nLogoPeriod=0\n[VORLClient]\nService=" << port_ << "\nHostType=TEST\n"
            << routerLines << "ConnectTime=1\nConnectTries=3\n";
    }
    // Plays the scenario text; the exchange is restarted whenever the player asks.
    // The player's exit code (nullopt when it had to be killed) and its log.
    std::pair<std::optional<int>, std::string> Play(const std::string& scenario, std::chrono::seconds limit)
    {
        std::ofstream(path("scenario.txt")) << scenario;
        const std::filesystem::path request = path("restart-host");
        Child player("kv32_scenario",
            { "--shots", path("shots"), "--coverage", path("coverage.txt"), path("scenario.txt") },
            path("player.out"));
        const auto deadline = std::chrono::steady_clock::now() + limit;
        routertest::waitUntil(
            [&] {
                if (std::filesystem::exists(request)) {
                    std::filesystem::remove(request);
                    EXPECT_EQ(exchange->stop(), 0);
                    StartExchange();
                    ++restarts;
                    std::ofstream(path("restart-host.done")) << "started\n";
                }
                return player.ended() || std::chrono::steady_clock::now() > deadline;
            },
            limit + std::chrono::seconds(5));
        const std::optional<int> code = player.ended() ? player.stop() : std::nullopt;
        return { code, readFile(path("player.out")) };
    }

    std::unique_ptr<Child> router, exchange;
    int restarts = 0;
};

// The order entry dialog of a buy of BRK1A1 on the main board with its reference.
std::string BuySteps(const std::string& security, const std::string& price, const std::string& reference)
{
    return "command 32994\ndialog 116\nset 1000 \"F\xC5\x91 t\xC3\xA1"
           "bla\"\nset 121 "
        + security + "\nset 122 BRK1A1\ncheck 1002 1\ncheck 213 1\nset 104 " + price
        + "\nset 106 10\nset 128 " + reference + "\npress ok\nexpect-box \"Order \"\n";
}

const char* const kPopUps = "allow-dialog 195 1\nallow-dialog 130 1\n";

// The exchange stops and starts again while a trader is logged on: the order
// and the trade made before are there after it, in the open window and after
// a new logon, and the next order takes the number after them.
TEST_F(HostFaults, TheExchangeStartedAgainCarriesOnTheTradersDay)
{
    WriteKv32Settings("BroadcastAddress=127.255.255.255\n");
    std::string scenario
        = std::string("accounts BRK1T1 BRK1A1 BRK1A2\n") + kPopUps + "logon BRK1T1\nopen 8\n";
    // A buy that rests (the first order of the day, 1001) and one that trades with a seed offer (1002).
    scenario += BuySteps("S000001", "2700.00", "RST1") + "expect-row RST1 1001 Open|Nyitott\n";
    scenario += BuySteps("S000002", "5976.80", "RST2") + "expect-row RST2 1002 Matched|Teljes\xC3\xBClt\n";
    scenario += "restart-host\n";
    scenario += BuySteps("S000001", "2705.00", "RST3") + "expect-row RST3 1003 Open|Nyitott\n";
    // A new logon loads the day from the exchange started again.
    scenario += "logon BRK1T1\nopen 8\nexpect-rows 1 RST1 1001\nexpect-rows 1 RST2 1002\nexpect-rows 1 RST3 "
                "1003\n";
    scenario += "open 9\nexpect-rows 1 S000002 RST2 10 Matched|Teljes\xC3\xBClt\nlogoff\n";
    const auto [code, log] = Play(scenario, std::chrono::seconds(240));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(code, 0) << log << readFile(path("exchange.out"));
    EXPECT_NE(readFile(path("exchange.out")).find("the day goes on"), std::string::npos)
        << readFile(path("exchange.out"));
}

// Each order's answer is cut off with the link after the exchange carried it
// out: kv32 reconnects, logs on again and sends the packet again, and the
// exchange answers from the reply it kept. The orders window shows each
// order exactly once, numbered one after another (an order carried out twice
// would show twice or leave a gap).
TEST_F(HostFaults, OrdersCutOffFromTheirAnswersStandOnceInTheOrdersWindow)
{
    constexpr int kOrders = 20;
    LinkCutter cutter("127.0.0.2", "127.0.0.1", port_);
    ASSERT_TRUE(cutter.Ok());
    WriteKv32Settings("PossibleHosts=127.0.0.2\nSendTries=3\n");
    std::string scenario
        = std::string("accounts BRK1T1 BRK1A1 BRK1A2\n") + kPopUps + "logon BRK1T1\nopen 8\n";
    char reference[16];
    for (int i = 1; i <= kOrders; ++i) {
        std::snprintf(reference, sizeof reference, "CUT%02d", i);
        scenario += BuySteps("S000001", "2700.00", reference);
    }
    scenario += "expect-rows " + std::to_string(kOrders) + " CUT*\n";
    for (int i = 1; i <= kOrders; ++i) {
        std::snprintf(reference, sizeof reference, "CUT%02d", i);
        scenario += "expect-rows 1 " + std::string(reference) + " " + std::to_string(1000 + i) + "\n";
    }
    scenario += "logoff\n";
    cutter.ArmFor(132, kOrders);
    const auto [code, log] = Play(scenario, std::chrono::seconds(300));
    EXPECT_EQ(code, 0) << log;
    EXPECT_EQ(cutter.Cuts(), kOrders) << "every order's answer was cut off once";
    EXPECT_GE(cutter.Connections(), kOrders + 1);
    std::printf("kv32: %d orders cut off from their answers, %d cuts; the orders window shows each once\n",
        kOrders, cutter.Cuts());
}

// The answer to a password change is cut off with the link after the exchange took the new
// password, with the router's default of one rebuild of a lost link (SendTries = 1): the
// automatic logon with the old password is refused, and the session gets the one more rebuild
// it needs to log on with the new one. The user is told, the session goes on (an order goes
// through it), and the new password opens the next session.
TEST_F(HostFaults, APasswordChangeCutOffFromItsAnswerKeepsTheSessionWithTheNewPassword)
{
    LinkCutter cutter("127.0.0.2", "127.0.0.1", port_);
    ASSERT_TRUE(cutter.Ok());
    WriteKv32Settings("PossibleHosts=127.0.0.2\n");
    std::string scenario = std::string("accounts BRK1T1 BRK1A1 BRK1A2\n") + kPopUps + "logon BRK1T1\n";
    scenario += "command 35949\ndialog 30208\nset 151 Pass-BRK1T1\npress ok\nset 151 Uj-Jelszo-77\npress ok\n"
                "set 151 Uj-Jelszo-77\npress ok\n"
                "expect-box \"had taken the new password|az új jelszót már elfogadta\"\n";
    scenario += "open 8\n" + BuySteps("S000001", "2700.00", "PWD1") + "expect-row PWD1 1001 Open|Nyitott\n";
    scenario += "logoff\nlogon BRK1T1 Uj-Jelszo-77\nopen 8\nexpect-rows 1 PWD1 1001\nlogoff\n";
    cutter.ArmFor(131);
    const auto [code, log] = Play(scenario, std::chrono::seconds(180));
    EXPECT_EQ(code, 0) << log << readFile(path("exchange.out"));
    EXPECT_EQ(cutter.Cuts(), 1);
}

} // namespace
