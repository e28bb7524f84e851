// The router of one account beside the persist server of another: the server
// ending under the running router, by a stop or killed, leaves nothing that
// keeps the router from starting again once it was stopped.
#include <grp.h>

#include <csignal>
#include <cstring>

#include "router_test_support.h"

namespace routertest {
namespace {

constexpr uid_t kRouterUser = 61011;
constexpr uid_t kServerUser = 61012;

// Runs the persist server of this namespace as user in a child process of
// ours, so that it can be ended by signal; its pid once it answers, else 0.
pid_t startPersistServerAs(uid_t user)
{
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
            _exit(126);
        _exit(SysRunPersistServer());
    }
    if (child < 0)
        return 0;
    int count = 0;
    if (!waitUntil([&] { return SysQueryPersistServer(nullptr, 0, &count) == 1; })) {
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 0;
    }
    return child;
}

TEST_F(RouterTest, ARouterStartsAgainAfterAnotherAccountsPersistServerEndedUnderIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "two accounts need root to change into them";
    // The router's account reads the configuration; its output is opened for it.
    std::filesystem::permissions(dir_,
        std::filesystem::perms::owner_all | std::filesystem::perms::group_read
            | std::filesystem::perms::group_exec | std::filesystem::perms::others_read
            | std::filesystem::perms::others_exec);
    writeConfig("Clients=20\n");
    for (int signal : { SIGTERM, SIGKILL }) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t server = startPersistServerAs(kServerUser);
        ASSERT_GT(server, 0);
        const std::string round = std::to_string(signal);
        auto router = startRouter("router" + round + ".out", std::nullopt, kRouterUser);
        int held = 0;
        ASSERT_EQ(SysQueryPersistServer(nullptr, 0, &held), 1);
        EXPECT_GE(held, 20) << "the router's objects are held by the other account's server";

        ASSERT_EQ(::kill(server, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(server, &status, 0), server);
        EXPECT_FALSE(router->ended()) << "the router runs on without the server";
        EXPECT_EQ(router->stop(), 0);

        const std::string log = "again" + round + ".out";
        auto again = startRouter(log, std::nullopt, kRouterUser);
        EXPECT_NE(readFile(path(log)).find("ready on"), std::string::npos) << readFile(path(log));
        EXPECT_EQ(again->stop(), 0) << readFile(path(log));
        // The router started a server of its own account; the next round starts
        // with the other account's again.
        EXPECT_EQ(SysStopPersistServer(), 1);
    }
}

} // namespace
} // namespace routertest
