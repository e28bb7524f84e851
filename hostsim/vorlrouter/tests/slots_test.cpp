// A router with many client slots under the descriptor limits a host commonly
// gives a user: each slot's event is held by the persist server, which the
// router's first event starts with the router's limits.
#include "router_test_support.h"

namespace routertest {
namespace {

// Common for a user's session: 1024 open at first, up to 4096 when asked.
constexpr rlimit kCommonLimit { 1024, 4096 };

// Small areas: the slots' count is what matters here, not their shared memory.
std::string slots(int clients)
{
    return "Clients=" + std::to_string(clients) + "\nWindowSize=1\nRequestSize=1024\nReplySize=1024";
}

int heldByPersistServer()
{
    int count = -1;
    return SysQueryPersistServer(nullptr, 0, &count) == 1 ? count : -1;
}

TEST_F(RouterTest, AThousandClientSlotsStartUnderAHardLimitOf4096)
{
    writeConfig(slots(1000));
    auto router = startRouter("router.out", kCommonLimit);
    // The block, its wake event and two mutexes, and one event a slot. The persist server may
    // still be taking the last of them when the router is up.
    waitUntil([] { return heldByPersistServer() == 1000 + 4; });
    EXPECT_EQ(heldByPersistServer(), 1000 + 4);
    EXPECT_EQ(router->stop(), 0);
    EXPECT_EQ(heldByPersistServer(), 0) << "a router that stops lets go of its objects";
}

// Past what the persist server holds for one user, the router does not start
// and says which bound stopped it.
TEST_F(RouterTest, ARouterRefusedByThePersistServerNamesTheBound)
{
    writeConfig(slots(4000));
    Child router("vorlrouter", { config_ }, path("router.out"), kCommonLimit);
    ASSERT_TRUE(router.started());
    ASSERT_TRUE(waitUntil([&] { return router.ended(); }));
    EXPECT_EQ(router.stop(), 1);
    const std::string out = readFile(path("router.out"));
    EXPECT_NE(out.find("vorlrouter: cannot create the client slots' events"), std::string::npos) << out;
    EXPECT_NE(out.find("the persist server holds at most "), std::string::npos) << out;
    EXPECT_NE(out.find("objects for this user (it may open 4096 descriptors"), std::string::npos) << out;
    EXPECT_EQ(heldByPersistServer(), 0) << "what it made is let go of";
}

} // namespace
} // namespace routertest
