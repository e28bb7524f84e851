// Request packets as the router's reader meets them on the wire: several in
// one segment, one cut anywhere (inside its header too) and sent in pieces, and
// a broken one behind a good one. Each request gets its one reply, and a
// broken packet ends the link.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "router_test_support.h"
#include "vorl/codec.h"
#include "vorl/server.h"

namespace routertest {
namespace {

using Bytes = std::vector<uint8_t>;

// One request packet of one message whose data tells it apart.
Bytes request(uint32_t seq, const std::string& data)
{
    Bytes packet(VORL_PKTHDR_SIZE + VORL_MSG_SIZE + data.size());
    const VORLPktHdr hdr { VORL_PKT_KIND, 0, 1, 0, seq, 1, static_cast<uint16_t>(packet.size()) };
    vorl::wire::encode(hdr, packet.data());
    const VORLMsg msg { 100, static_cast<uint16_t>(data.size()), 0, 0, VORL_CLIENT_SLOT_NONE, seq, seq };
    vorl::wire::encode(msg, packet.data() + VORL_PKTHDR_SIZE);
    std::copy(data.begin(), data.end(), packet.begin() + VORL_PKTHDR_SIZE + VORL_MSG_SIZE);
    return packet;
}

class RawLink {
public:
    explicit RawLink(uint16_t port)
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in sa {};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    }
    ~RawLink() { close(fd_); }
    bool connected() const { return connected_; }

    bool send(const Bytes& bytes, std::size_t from = 0, std::size_t to = SIZE_MAX) const
    {
        to = std::min(to, bytes.size());
        return ::send(fd_, bytes.data() + from, to - from, MSG_NOSIGNAL) == static_cast<ssize_t>(to - from);
    }
    // Exactly n bytes, or fewer when the link closes or stays silent for ten seconds.
    Bytes read(std::size_t n) const
    {
        Bytes out(n);
        std::size_t have = 0;
        while (have < n) {
            pollfd p { fd_, POLLIN, 0 };
            if (poll(&p, 1, 10000) != 1)
                break;
            const ssize_t got = recv(fd_, out.data() + have, n - have, 0);
            if (got <= 0)
                break;
            have += static_cast<std::size_t>(got);
        }
        out.resize(have);
        return out;
    }
    // The next reply packet's sequence and message data; false when none came whole.
    bool reply(uint32_t& seq, std::string& data) const
    {
        const Bytes head = read(VORL_PKTHDR_SIZE);
        if (head.size() != VORL_PKTHDR_SIZE)
            return false;
        VORLPktHdr hdr {};
        vorl::wire::decode(head.data(), hdr);
        if (hdr.length < VORL_PKTHDR_SIZE + VORL_MSG_SIZE)
            return false;
        const std::size_t restLength = std::size_t { hdr.length } - VORL_PKTHDR_SIZE;
        const Bytes rest = read(restLength);
        if (rest.size() != restLength)
            return false;
        seq = hdr.seq;
        data.assign(rest.begin() + VORL_MSG_SIZE, rest.end());
        return true;
    }
    // True once the router has closed the link (a read gives the end, not data).
    bool closedByPeer() const { return read(1).empty(); }
    // The connect information both ways, as a client with this window sends it.
    bool exchangeConnectInfo(uint32_t window) const
    {
        Bytes info(VORL_CONNECTINFO_SIZE);
        vorl::wire::encode(ConnectInfo { "", 0, 30000, 30000, window, 0 }, info.data());
        return send(info) && read(VORL_CONNECTINFO_SIZE).size() == std::size_t { VORL_CONNECTINFO_SIZE };
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

TEST_F(RouterTest, RequestsTogetherInPiecesAndBrokenAreEachReadAsSent)
{
    writeConfig("Clients=2\nWindowSize=8\n");
    auto router = startRouter();
    auto echo = startAndWait("echohost", { config_ }, "echo.out", "serving");
    RawLink link(port_);
    ASSERT_TRUE(link.connected());
    ASSERT_TRUE(link.exchangeConnectInfo(8));

    // Several whole packets and the start of another in one segment.
    Bytes together;
    for (uint32_t seq = 1; seq <= 4; ++seq) {
        const Bytes p = request(seq, "together " + std::to_string(seq));
        together.insert(together.end(), p.begin(), p.end());
    }
    const Bytes fifth = request(5, std::string(3000, 'x'));
    together.insert(together.end(), fifth.begin(), fifth.begin() + 9);
    ASSERT_TRUE(link.send(together));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(link.send(fifth, 9));
    // One packet cut inside its header and inside its body.
    const Bytes sixth = request(6, "in pieces");
    for (std::size_t cut : { std::size_t { 0 }, std::size_t { 5 }, std::size_t { 21 } }) {
        const std::size_t next = cut == 0 ? 5 : cut == 5 ? 21 : sixth.size();
        ASSERT_TRUE(link.send(sixth, cut, next));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Replies leave as the host application makes them, not in request order:
    // each request's one reply, told apart by its sequence number.
    const std::map<uint32_t, std::string> expected { { 1, "together 1" }, { 2, "together 2" },
        { 3, "together 3" }, { 4, "together 4" }, { 5, std::string(3000, 'x') }, { 6, "in pieces" } };
    std::map<uint32_t, std::string> replies;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        uint32_t seq = 0;
        std::string data;
        ASSERT_TRUE(link.reply(seq, data)) << "reply " << i;
        EXPECT_TRUE(replies.emplace(seq, data).second) << "a second reply to " << seq;
    }
    EXPECT_EQ(replies, expected);

    // A good packet, then one of another kind behind it in the same segment: the
    // link ends. The good one's reply may still leave before it does, and
    // nothing else does.
    Bytes last = request(7, "before the broken one");
    Bytes broken = request(8, "broken");
    broken[0] = VORL_PKT_KIND + 1;
    last.insert(last.end(), broken.begin(), broken.end());
    ASSERT_TRUE(link.send(last));
    uint32_t seq = 0;
    std::string data;
    if (link.reply(seq, data)) {
        EXPECT_EQ(seq, 7u);
        EXPECT_EQ(data, "before the broken one");
    }
    EXPECT_TRUE(link.closedByPeer());
    EXPECT_NE(readFile(path("router.out")).find("bad packet"), std::string::npos);
    EXPECT_EQ(echo->stop(), 0);
    EXPECT_EQ(router->stop(), 0);
}

// A client that sends part of a header and then nothing: the router waits
// for the rest without using the processor meanwhile, and serves the request
// once it is whole.
TEST_F(RouterTest, AHalfHeaderLeavesTheRouterIdleUntilTheRestArrives)
{
    writeConfig("Clients=2\nWindowSize=2\n");
    auto router = startRouter();
    auto echo = startAndWait("echohost", { config_ }, "echo.out", "serving");
    RawLink link(port_);
    ASSERT_TRUE(link.connected());
    ASSERT_TRUE(link.exchangeConnectInfo(2));
    const Bytes packet = request(1, "after a pause");
    ASSERT_TRUE(link.send(packet, 0, VORL_PKTHDR_SIZE / 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto before = processorUse(router->pid());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto after = processorUse(router->pid());
    ASSERT_TRUE(before && after);
    // An idle router wakes a few times a second to look for a stop; one that
    // looks again and again for the missing bytes wakes thousands of times.
    EXPECT_LE(after->runs - before->runs, 100) << "wake-ups of the router in one second";
    EXPECT_LE(after->nanoseconds - before->nanoseconds, 50'000'000)
        << "processor time of the router in one second";
    ASSERT_TRUE(link.send(packet, VORL_PKTHDR_SIZE / 2));
    uint32_t seq = 0;
    std::string data;
    ASSERT_TRUE(link.reply(seq, data));
    EXPECT_EQ(seq, 1u);
    EXPECT_EQ(data, "after a pause");
    EXPECT_EQ(echo->stop(), 0);
    EXPECT_EQ(router->stop(), 0);
}

// A host application that takes a whole window of requests before it answers
// any, then answers them all at once: the router finds several replies ready
// together and sends them together. Each still reaches the client whole and
// once, large ones included, and the window's slots serve the next round.
TEST_F(RouterTest, RepliesReadyTogetherLeaveWholeAndEachOnce)
{
    constexpr int kWindow = 8;
    writeConfig("Clients=2\nWindowSize=8\n");
    auto router = startRouter();
    VORLSERVERHANDLE host = nullptr;
    ASSERT_EQ(VORLServerCreate(&host, config_.c_str(), nullptr, nullptr), VORL_OK);
    ASSERT_EQ(VORLServerConnect(host), VORL_OK);
    RawLink link(port_);
    ASSERT_TRUE(link.connected());
    ASSERT_TRUE(link.exchangeConnectInfo(kWindow));

    // Replies of a few bytes and of many, so that some of one send's parts are large.
    auto replyText = [](uint32_t seq) {
        return seq % 3 == 0 ? std::string(20000 + seq, static_cast<char>('a' + seq % 26))
                            : "reply " + std::to_string(seq);
    };
    uint32_t seq = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::map<uint32_t, std::string> expected;
        for (int i = 0; i < kWindow; ++i) {
            ++seq;
            ASSERT_TRUE(link.send(request(seq, "request " + std::to_string(seq))));
            expected[seq] = replyText(seq);
        }
        std::vector<VORLServerClient> taken;
        for (int i = 0; i < kWindow; ++i) {
            ASSERT_EQ(VORLServerRecv(host, 10, 0), VORL_OK) << "request " << i;
            VORLServerClient client {};
            ASSERT_EQ(VORLServerGetClient(host, 0, &client), VORL_OK);
            taken.push_back(client);
        }
        for (const VORLServerClient& client : taken) {
            ASSERT_EQ(VORLServerSetClient(host, &client), VORL_OK);
            uint32_t requestSeq = 0;
            ASSERT_EQ(VORLServerMessageSeqnum(host, 0, &requestSeq), VORL_OK);
            const std::string text = replyText(requestSeq);
            ASSERT_EQ(VORLServerSend(host, 100, text.data(), static_cast<int>(text.size())), VORL_OK);
        }
        std::map<uint32_t, std::string> replies;
        for (int i = 0; i < kWindow; ++i) {
            uint32_t got = 0;
            std::string data;
            ASSERT_TRUE(link.reply(got, data)) << "reply " << i;
            EXPECT_TRUE(replies.emplace(got, data).second) << "a second reply to " << got;
        }
        EXPECT_EQ(replies, expected);
    }
    EXPECT_EQ(VORLServerDisconnect(host), VORL_OK);
    EXPECT_EQ(router->stop(), 0);
}

} // namespace
} // namespace routertest
