// Several clients and several host application processes through one router
// at once: every client gets exactly its own replies.
#include <atomic>
#include <string>
#include <thread>

#include "router_test_support.h"
#include "vorl/client.h"

namespace routertest {
namespace {

// Passed to VORLSetLogonMessage as the check of the logon reply; only the reply's type is looked
// at, and it returns 0 for type 193 and -1 for any other type.
int acceptLogon(int type, const void*, int, int)
{
    return type == 193 ? 0 : -1;
}

// Sends `packets` packets of two messages tagged with the client's name and
// counts the replies that match; -1 when the client could not connect.
int runClient(const std::string& config, const std::string& name, int packets)
{
    VORLHANDLE h = nullptr;
    if (VORLCreate(&h, config.c_str(), nullptr, nullptr) != VORL_OK)
        return -1;
    VORLSetLogonMessage(h, 1, name.data(), static_cast<unsigned>(name.size()), 0, acceptLogon);
    if (VORLConnect(h) != VORL_OK) {
        VORLDisconnect(h);
        return -1;
    }
    int matched = 0;
    int sent = 0;
    // Each turn counts one expected reply. It first sends packets until all `packets` are sent or
    // the router has no free slot (VORL_ERR_NOSLOT), so several packets can be in flight at once,
    // and then waits for a single reply.
    for (int answered = 0; answered < packets; ++answered) {
        while (sent < packets) {
            const std::string t = name + " " + std::to_string(sent);
            int rc = VORLStartPacket(h, 7, t.data(), static_cast<int>(t.size()), 1, sent);
            if (rc == VORL_ERR_NOSLOT)
                break;
            if (rc == VORL_OK)
                rc = VORLAddMessage(h, 8, name.data(), static_cast<int>(name.size()), sent);
            // Any failure other than a missing slot ends this client early with the replies
            // counted so far, so the test sees fewer than kPackets for it.
            if (rc != VORL_OK || VORLEndPacket(h) != VORL_OK) {
                VORLDisconnect(h);
                return matched;
            }
            ++sent;
        }
        // A receive that fails or runs out of time ends the loop. The unanswered packets are then
        // simply not counted.
        if (VORLRecv(h, 30) != VORL_OK)
            break;
        int count = 0, type = 0, length = 0, value = -1;
        void* data = nullptr;
        VORLNumMessages(h, &count);
        // A reply counts only when it has exactly two messages: the first must carry the client's
        // name and its own value, and the second the bare name. For example, client2's packet 17
        // must come back as "client2 17" with value 17, then "client2". A reply meant for another
        // client fails the name comparison.
        if (count == 2 && VORLMessage(h, 0, &type, &data, &length, &value) == VORL_OK
            && std::string(static_cast<char*>(data), static_cast<std::size_t>(length))
                == name + " " + std::to_string(value)
            && VORLMessage(h, 1, &type, &data, &length, &value) == VORL_OK
            && std::string(static_cast<char*>(data), static_cast<std::size_t>(length)) == name)
            ++matched;
    }
    VORLDisconnect(h);
    return matched;
}

TEST_F(RouterTest, SeveralClientsAndHostApplicationsAtOnce)
{
    writeConfig("Clients=6\nWindowSize=3\n", "ConnectTime=1\nWindowSize=0\n");
    auto router = startRouter();
    auto first = startAndWait("echohost", { config_ }, "echo1.out", "serving");
    auto second = startAndWait("echohost", { config_ }, "echo2.out", "serving");
    constexpr int kClients = 4;
    constexpr int kPackets = 500;
    // Atomic because each slot is written from its own thread; the slots are read only after every
    // thread has joined.
    std::atomic<int> results[kClients];
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back(
            [&, i] { results[i] = runClient(config_, "client" + std::to_string(i), kPackets); });
    }
    for (auto& t : threads)
        t.join();
    // Four clients each send 500 packets through two echohost processes at once. Every client must
    // match all 500 replies, so a single lost or misrouted reply fails that client.
    for (int i = 0; i < kClients; ++i)
        EXPECT_EQ(results[i].load(), kPackets) << "client " << i;
    // Each process must end with exit status 0. The router is stopped last, after both host
    // applications.
    EXPECT_EQ(first->stop(), 0);
    EXPECT_EQ(second->stop(), 0);
    EXPECT_EQ(router->stop(), 0);
}

} // namespace
} // namespace routertest
