// The operator against a host application process through the router's block.
#include <string>

#include "plinth/event.h"
#include "router_test_support.h"
#include "vorl/server.h"

namespace routertest {
namespace {

TEST_F(RouterTest, OperatorRoundTripThroughAServerProcess)
{
    writeConfig("Clients=2\nWindowSize=2\n");
    auto router = startRouter();
    auto echo = startAndWait("echohost", { config_ }, "echo.out", "serving");
    struct Case {
        int type;
        std::string text;
        int pktClass;
    };
    // The cases cover a short text, a 2000-byte text and an empty one, each with its own type and
    // packet class. The empty case checks that a length of 0 comes back.
    const Case cases[] = { { 77, "ping", 0 }, { 78, std::string(2000, 'x'), 3 }, { 79, "", 1 } };
    for (const Case& c : cases) {
        std::string reply(VORL_OPERATOR_BUFSIZE, '\0');
        // Length starts at -1, so a call that leaves it untouched fails the length check.
        int type = 0, length = -1;
        ASSERT_EQ(VORLOperator(config_.c_str(), nullptr, nullptr, c.type, c.text.data(),
                      static_cast<int>(c.text.size()), c.pktClass, &type, reply.data(), &length),
            VORL_OK);
        EXPECT_EQ(type, c.type);
        ASSERT_EQ(length, static_cast<int>(c.text.size()));
        EXPECT_EQ(reply.substr(0, c.text.size()), c.text);
    }
    EXPECT_EQ(echo->stop(), 0);
    EXPECT_EQ(router->stop(), 0);
}

// "vorlrouter --stop-persist" ends 0 only when it stopped a server, and says
// why when it did not.
TEST_F(RouterTest, StopPersistSaysWhyNothingWasStopped)
{
    // Each run reopens stop.out with truncation, so every readFile sees only that run's output.
    // The exit code comes from Child::stop.
    auto runStop = [&] {
        Child stop("vorlrouter", { "--stop-persist" }, path("stop.out"));
        EXPECT_TRUE(waitUntil([&] { return stop.ended(); }));
        return stop.stop();
    };
    // No persist server runs yet in this test's own namespace, so the command must end 1 and say
    // why.
    EXPECT_EQ(runStop(), 1);
    EXPECT_NE(readFile(path("stop.out")).find("no persist server is running"), std::string::npos);

    // Going by the checks that follow, creating and closing this event leaves a persist server
    // running for the command to stop.
    PlinthEvent* held = EventCreate(70);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(EventClose(held), 1);
    EXPECT_EQ(runStop(), 0);
    EXPECT_EQ(readFile(path("stop.out")), "");
    // After the command's stop, nothing is left to stop here.
    EXPECT_EQ(SysStopPersistServer(), 0);
}

} // namespace
} // namespace routertest
