// The router's ports among other programs on the same machine: its discovery
// addresses are its own, a port taken on the broadcast address is no port for
// a router, and a test whose router lost its port to another program before
// binding it goes on with another port.
#include <cerrno>
#include <cstring>

#include "router_test_support.h"
#include "vorl/client.h"

namespace routertest {
namespace {

int acceptLogon(int type, const void*, int, int)
{
    return type == 193 ? 0 : -1;
}

// A socket bound as a test peer binds its sockets (shared addresses allowed);
// -1 when the address is taken.
int sharedSocket(int type, const char* address, uint16_t port)
{
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    inet_pton(AF_INET, address, &sa.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0
        || (type == SOCK_STREAM && listen(fd, 4) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST_F(RouterTest, NobodyElseBindsTheRoutersDiscoveryAddresses)
{
    writeConfig("Clients=2\n");
    auto router = startRouter();
    // Another program on this port with shared addresses: a peer of another
    // test would hear the clients' discovery there and answer in the router's place.
    for (const char* address : { "127.0.0.1", "127.255.255.255" }) {
        const int fd = sharedSocket(SOCK_DGRAM, address, port_);
        EXPECT_LT(fd, 0) << address << " was shared";
        if (fd >= 0)
            close(fd);
    }
    EXPECT_EQ(router->stop(), 0);
}

TEST_F(RouterTest, ARouterThatCannotHearBroadcastDiscoveryDoesNotStart)
{
    // Another program holds the broadcast address on the router's port, as a
    // peer of another test on 127.0.0.2 does.
    const int other = sharedSocket(SOCK_DGRAM, "127.255.255.255", port_);
    ASSERT_GE(other, 0) << std::strerror(errno);
    writeConfig("Clients=2\n", "ConnectTime=1\n");
    Child router("vorlrouter", { config_ }, path("router.out"));
    ASSERT_TRUE(router.started());
    ASSERT_TRUE(waitUntil([&] { return router.ended(); }, std::chrono::seconds(10)))
        << "the router looks ready but hears no client";
    EXPECT_EQ(router.stop(), 1);
    const std::string out = readFile(path("router.out"));
    EXPECT_NE(out.find("broadcast discovery: 127.255.255.255:" + std::to_string(port_)), std::string::npos)
        << out;
    EXPECT_EQ(out.find("ready on"), std::string::npos) << out;
    close(other);
}

TEST(LoopbackPort, APortTakenOnTheBroadcastAddressIsNoRoutersPort)
{
    const uint16_t port = freePort();
    ASSERT_NE(port, 0);
    EXPECT_TRUE(hostsim::routerPortFree(port));
    const struct {
        int type;
        const char* address;
    } holders[] = {
        { SOCK_DGRAM, "127.255.255.255" }, // a peer's or another router's broadcast discovery
        { SOCK_DGRAM, "127.0.0.1" },
    };
    for (const auto& h : holders) {
        const int fd = sharedSocket(h.type, h.address, port);
        ASSERT_GE(fd, 0) << h.address;
        EXPECT_FALSE(hostsim::routerPortFree(port)) << h.address;
        close(fd);
    }
    EXPECT_TRUE(hostsim::routerPortFree(port));
    EXPECT_FALSE(hostsim::routerPortFree(0));
}

TEST_F(RouterTest, ARouterWhosePortWasTakenMeanwhileStartsOnAnother)
{
    writeConfig("Clients=2\n", "ConnectTime=1\nConnectTries=3\n");
    // Another program took the chosen port before the router could bind it.
    const uint16_t taken = port_;
    const int other = sharedSocket(SOCK_STREAM, "127.0.0.1", taken);
    ASSERT_GE(other, 0) << std::strerror(errno);
    auto router = startRouter();
    EXPECT_NE(port_, taken);
    EXPECT_NE(
        readFile(path("router.out")).find("ready on 127.0.0.1:" + std::to_string(port_)), std::string::npos)
        << readFile(path("router.out"));
    // The configuration follows the new port, for the router and its clients alike.
    auto echo = startAndWait("echohost", { config_ }, "echo.out", "serving");
    VORLHANDLE h = nullptr;
    ASSERT_EQ(VORLCreate(&h, config_.c_str(), nullptr, nullptr), VORL_OK);
    ASSERT_EQ(VORLSetLogonMessage(h, 1, "tester", 6, 0, acceptLogon), VORL_OK);
    EXPECT_EQ(VORLConnect(h), VORL_OK);
    VORLDisconnect(h);
    EXPECT_EQ(echo->stop(), 0);
    EXPECT_EQ(router->stop(), 0);
    close(other);
}

} // namespace
} // namespace routertest
