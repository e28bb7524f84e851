// Request packets, the sending window, acknowledgement by sequence number and
// reading the messages of a reply, against the protocol peer.
#if VORL_TEST_HAVE_PEER
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "client_net.h"
#include "data_lengths.h"
#include "peer_client.h"
#include "plugin_fixture.h"

namespace {

using namespace std::chrono_literals;
using hostsim::Malformation;
using hostsim::PeerPacket;
using hostsim::ProtocolPeer;
using hostsim::ReplyMessage;
using vorl::test::clientKeys;
using vorl::test::kDataLengths;
using vorl::test::NumberedBytes;
using vorl::test::PeerClient;

class ClientPackets : public ::testing::Test {
protected:
    explicit ClientPackets(const char* window = "3")
        : client_(keys(window))
    {
    }
    std::map<std::string, std::string> keys(const char* window)
    {
        auto k = clientKeys(peer_);
        k["WindowSize"] = window;
        return k;
    }
    void SetUp() override
    {
        ASSERT_EQ(client_.createResult(), 0);
        ASSERT_EQ(VORLConnect(h()), 0);
    }
    VORLHANDLE h() const { return client_.handle(); }
    void holdReplies()
    {
        peer_.setRequestHandler(
            [](const PeerPacket&) { return std::optional<std::vector<ReplyMessage>> {}; });
    }
    uint32_t lastSeq() const { return client_.client()->lastReply.seq; }

    ProtocolPeer peer_;
    PeerClient client_;
};

class ClientPacketsWindowOne : public ClientPackets {
protected:
    ClientPacketsWindowOne()
        : ClientPackets("1")
    {
    }
};

TEST_F(ClientPacketsWindowOne, SlotsAreTakenBySentPacketsAndGivenBack)
{
    EXPECT_EQ(VORLRecv(h(), 0), VORL_ERR_NOTHING_PENDING);
    EXPECT_EQ(VORLEndPacket(h()), VORL_ERR_PKT_NOT_STARTED);
    EXPECT_EQ(VORLResetPacket(h()), VORL_ERR_PKT_NOT_STARTED);
    EXPECT_EQ(VORLAddMessage(h(), 1, "x", 1, 0), VORL_ERR_PKT_NOT_STARTED);

    // A dropped packet and a failed first message give their slot back.
    ASSERT_EQ(VORLStartPacket(h(), 1, "a", 1, 0, 0), 0);
    EXPECT_EQ(VORLStartPacket(h(), 1, "b", 1, 0, 0), VORL_ERR_PKT_STARTED);
    ASSERT_EQ(VORLResetPacket(h()), 0);
    const std::string huge(30000, 'h');
    EXPECT_EQ(VORLStartPacket(h(), 1, huge.data(), static_cast<int>(huge.size()), 0, 0), VORL_ERR_NO_ROOM);
    EXPECT_EQ(VORLStartPacket(h(), 70000, "t", 1, 0, 0), VORL_ERR_PROTOCOL);

    ASSERT_EQ(VORLStartPacket(h(), 1, "one", 3, 0, 0), 0);
    const uint16_t before = client_.client()->slots[0].hdr.length;
    EXPECT_EQ(VORLAddMessage(h(), 2, nullptr, 5, 0), 0);
    EXPECT_EQ(VORLAddMessage(h(), 2, "x", -1, 0), 0);
    EXPECT_EQ(client_.client()->slots[0].hdr.length, before);
    int room = -1;
    ASSERT_EQ(VORLSpaceLeft(h(), &room), 0);
    EXPECT_EQ(room, 30000 - before - 20);
    ASSERT_EQ(VORLEndPacket(h()), 0);

    EXPECT_EQ(VORLStartPacket(h(), 1, "two", 3, 0, 0), VORL_ERR_NOSLOT);
    ASSERT_EQ(VORLRecv(h(), -1), 0);
    EXPECT_EQ(VORLRecv(h(), 0), VORL_ERR_NOTHING_PENDING);
    EXPECT_EQ(VORLStartPacket(h(), 1, "two", 3, 0, 0), 0);
}

TEST_F(ClientPackets, PollingWithoutAReplyIsATimeOut)
{
    holdReplies();
    ASSERT_EQ(client_.send("unanswered"), 0);
    EXPECT_EQ(VORLRecv(h(), 0), VORL_ERR_TIMEOUT);
    EXPECT_EQ(VORLRecv(h(), 1), VORL_ERR_TIMEOUT);
    EXPECT_GE(client_.client()->tcpSocket, 0);
}

TEST_F(ClientPackets, RepliesAreMatchedBySequenceAlsoOutOfOrder)
{
    holdReplies();
    for (int value : { 101, 102, 103 })
        ASSERT_EQ(client_.send("request " + std::to_string(value), 7, value), 0);
    ASSERT_TRUE(peer_.waitForRequests(3, 5s));
    const hostsim::PeerRecord rec = peer_.record();
    const auto requests = rec.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (int i : { 2, 0, 1 }) {
        const PeerPacket& p = *requests[static_cast<std::size_t>(i)];
        ASSERT_EQ(
            peer_.sendRaw(ProtocolPeer::encodePacket(p.header.seq, { ReplyMessage::echo(p.messages[0]) })),
            1);
    }
    std::vector<int> values;
    std::vector<uint32_t> seqs;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(VORLRecv(h(), -1), 0);
        int value = 0;
        ASSERT_EQ(VORLMessage(h(), 0, nullptr, nullptr, nullptr, &value), 0);
        values.push_back(value);
        seqs.push_back(lastSeq());
    }
    EXPECT_EQ(values, (std::vector<int> { 103, 101, 102 }));
    EXPECT_EQ(seqs, (std::vector<uint32_t> { 3, 1, 2 }));
    EXPECT_EQ(VORLRecv(h(), 0), VORL_ERR_NOTHING_PENDING);
}

TEST_F(ClientPackets, TwoCoalescedRepliesAreTwoResults)
{
    peer_.coalesceNextReplies();
    ASSERT_EQ(client_.send("first"), 0);
    ASSERT_EQ(client_.send("second"), 0);
    ASSERT_EQ(VORLRecv(h(), -1), 0);
    EXPECT_EQ(client_.firstText(), "first");
    ASSERT_EQ(VORLRecv(h(), 0), 0); // already read: no wait
    EXPECT_EQ(client_.firstText(), "second");
}

// Replies read from the link in one piece are taken one by one: each is kept
// either by copying it out or, when less follows it than it holds, where it was
// read while what follows moves. Every message must come out as sent, and the
// last reply must stay readable through a receive that finds nothing.
class ClientPacketsWindowFive : public ClientPackets {
protected:
    ClientPacketsWindowFive()
        : ClientPackets("5")
    {
    }
};

TEST_F(ClientPacketsWindowFive, RepliesReadTogetherKeepEveryByteWhereverTheyAreKept)
{
    struct Shape {
        int messages;
        int bytes;
    };
    const struct {
        const char* name;
        std::vector<Shape> replies;
    } cases[] = {
        { "three small", { { 3, 10 }, { 1, 0 }, { 2, 50 } } },
        { "large then small", { { 10, 2000 }, { 2, 30 } } },
        { "small then large", { { 2, 30 }, { 10, 2000 } } },
        { "large, small, large", { { 5, 2500 }, { 1, 1 }, { 6, 2400 } } },
    };
    auto byteOf
        = [](int reply, int message, int i) { return static_cast<uint8_t>(reply * 31 + message * 7 + i); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holdReplies();
        const std::size_t answered = c.replies.size();
        const std::size_t before = peer_.record().requests().size();
        for (std::size_t r = 0; r <= answered; ++r) // the last one stays unanswered
            ASSERT_EQ(client_.send("request"), 0);
        ASSERT_TRUE(peer_.waitForRequests(before + answered + 1, 5s));
        const hostsim::PeerRecord rec = peer_.record();
        const auto requests = rec.requests();
        std::vector<uint8_t> together;
        for (std::size_t r = 0; r < answered; ++r) {
            std::vector<ReplyMessage> messages;
            for (int m = 0; m < c.replies[r].messages; ++m) {
                ReplyMessage msg;
                msg.type = static_cast<uint16_t>(100 + m);
                for (int i = 0; i < c.replies[r].bytes; ++i)
                    msg.data.push_back(byteOf(static_cast<int>(r), m, i));
                msg.handle = static_cast<uint32_t>(1000 * r + static_cast<std::size_t>(m));
                messages.push_back(msg);
            }
            const auto packet = ProtocolPeer::encodePacket(requests[before + r]->header.seq, messages);
            together.insert(together.end(), packet.begin(), packet.end());
        }
        ASSERT_EQ(peer_.sendRaw(together), 1);
        auto expectReply = [&](std::size_t r) {
            SCOPED_TRACE(r);
            int count = 0;
            ASSERT_EQ(VORLNumMessages(h(), &count), 0);
            ASSERT_EQ(count, c.replies[r].messages);
            for (int m = 0; m < count; ++m) {
                int type = 0, length = 0, value = 0;
                void* data = nullptr;
                ASSERT_EQ(VORLMessage(h(), m, &type, &data, &length, &value), 0);
                EXPECT_EQ(type, 100 + m);
                EXPECT_EQ(value, static_cast<int>(1000 * r) + m);
                ASSERT_EQ(length, c.replies[r].bytes);
                const auto* bytes = static_cast<const uint8_t*>(data);
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ(bytes[i], byteOf(static_cast<int>(r), m, i))
                        << "message " << m << " byte " << i;
            }
        };
        for (std::size_t r = 0; r < answered; ++r) {
            ASSERT_EQ(VORLRecv(h(), 5), 0);
            expectReply(r);
        }
        EXPECT_EQ(VORLRecv(h(), 0), VORL_ERR_TIMEOUT);
        expectReply(answered - 1);
        // The unanswered request is answered now, so the next case starts clean.
        ASSERT_EQ(peer_.sendRaw(ProtocolPeer::encodePacket(requests[before + answered]->header.seq,
                      { ReplyMessage::echo(requests[before + answered]->messages[0]) })),
            1);
        ASSERT_EQ(VORLRecv(h(), 5), 0);
        EXPECT_EQ(client_.firstText(), "request");
    }
}

class ClientPacketsWindowEight : public ClientPackets {
protected:
    ClientPacketsWindowEight()
        : ClientPackets("8")
    {
    }
};

// A reply kept where it was read while more bytes follow it: the read buffer
// fills and the part of a packet at its end moves to the start of a buffer,
// never over the reply. It stays readable through a receive that finds only
// part of the next packet, and that packet arrives whole once the rest comes.
TEST_F(ClientPacketsWindowEight, AReplyKeptWhereItWasReadSurvivesTheReadBufferBeingReused)
{
    // Message sizes of the replies, read together; the last one comes in two
    // parts. Packets are 36 bytes longer.
    const struct {
        const char* name;
        std::vector<int> sizes;
        std::size_t lastPartBytes;
    } cases[] = {
        // The part at the buffer's end moves to its start, clear of the reply.
        { "part moves clear of the reply", { 9980, 9980, 9980, 9980, 4964, 14980 }, 6000 },
        // The part's new place is where the reply lies in the read buffer.
        { "part moves over the reply", { 16964, 14964, 28964 }, 9000 },
    };
    auto textOf = [](std::size_t r, int bytes) {
        std::string text(static_cast<std::size_t>(bytes), ' ');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + (r * 7 + i) % 26);
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holdReplies();
        const std::size_t before = peer_.record().requests().size();
        for (std::size_t r = 0; r < c.sizes.size(); ++r)
            ASSERT_EQ(client_.send("request"), 0);
        ASSERT_TRUE(peer_.waitForRequests(before + c.sizes.size(), 5s));
        const hostsim::PeerRecord rec = peer_.record();
        const auto requests = rec.requests();
        std::vector<uint8_t> bytes;
        for (std::size_t r = 0; r < c.sizes.size(); ++r) {
            const std::string text = textOf(r, c.sizes[r]);
            ReplyMessage msg;
            msg.type = 9;
            msg.data.assign(text.begin(), text.end());
            const auto packet = ProtocolPeer::encodePacket(requests[before + r]->header.seq, { msg });
            bytes.insert(bytes.end(), packet.begin(), packet.end());
        }
        const auto cut = static_cast<long>(bytes.size() - c.lastPartBytes);
        ASSERT_EQ(peer_.sendRaw(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut)), 1);
        for (std::size_t r = 0; r + 1 < c.sizes.size(); ++r) {
            ASSERT_EQ(VORLRecv(h(), 5), 0) << r;
            EXPECT_EQ(client_.firstText(), textOf(r, c.sizes[r])) << r;
        }
        EXPECT_EQ(VORLRecv(h(), 0), VORL_ERR_TIMEOUT);
        const std::size_t last = c.sizes.size() - 1;
        EXPECT_EQ(client_.firstText(), textOf(last - 1, c.sizes[last - 1]));
        ASSERT_EQ(peer_.sendRaw(std::vector<uint8_t>(bytes.begin() + cut, bytes.end())), 1);
        ASSERT_EQ(VORLRecv(h(), 5), 0);
        EXPECT_EQ(client_.firstText(), textOf(last, c.sizes[last]));
    }
}

TEST_F(ClientPackets, MessagesOfAReplyWithTheirHandles)
{
    EXPECT_EQ(VORLNumMessages(h(), nullptr), VORL_ERR_PROTOCOL);
    EXPECT_EQ(VORLMessage(h(), 0, nullptr, nullptr, nullptr, nullptr), VORL_ERR_PROTOCOL);
    const struct {
        int type;
        std::string data;
        int value;
    } sent[] = { { 11, "0123456789", 1001 }, { 12, "", 1002 }, { 13, "abcdefg", -5 } };
    ASSERT_EQ(VORLStartPacket(h(), sent[0].type, sent[0].data.data(), 10, 3, sent[0].value), 0);
    ASSERT_EQ(VORLAddMessage(h(), sent[1].type, "", 0, sent[1].value), 0);
    ASSERT_EQ(VORLAddMessage(h(), sent[2].type, sent[2].data.data(), 7, sent[2].value), 0);
    ASSERT_EQ(VORLEndPacket(h()), 0);
    ASSERT_EQ(VORLRecv(h(), -1), 0);
    const hostsim::PeerRecord rec = peer_.record();
    const auto request = rec.requests().at(0);
    EXPECT_EQ(request->header.length, 16 + 3 * 20 + 17);
    EXPECT_EQ(request->header.pktClass, 3);

    int count = 0;
    ASSERT_EQ(VORLNumMessages(h(), &count), 0);
    ASSERT_EQ(count, 3);
    for (int i : { 2, 0, 1, 2 }) { // backwards restarts the cursor
        SCOPED_TRACE(i);
        int type = 0, length = -1, value = 0;
        void* data = nullptr;
        ASSERT_EQ(VORLMessage(h(), i, &type, &data, &length, &value), 0);
        EXPECT_EQ(type, sent[i].type);
        EXPECT_EQ(
            std::string(static_cast<const char*>(data), static_cast<std::size_t>(length)), sent[i].data);
        EXPECT_EQ(value, sent[i].value);
    }
    char small[4];
    int length = 0;
    EXPECT_EQ(VORLGetMessage(h(), 0, nullptr, small, sizeof small, &length, nullptr), VORL_ERR_BUFFER_SMALL);
    EXPECT_EQ(VORLGetMessage(h(), 0, nullptr, nullptr, 10, &length, nullptr), VORL_ERR_NO_BUFFER);
    EXPECT_EQ(VORLGetMessage(h(), 1, nullptr, small, sizeof small, &length, nullptr), 0);
    EXPECT_EQ(length, 0);
    for (int bad : { 3, -1 })
        EXPECT_EQ(VORLMessage(h(), bad, nullptr, nullptr, nullptr, nullptr), VORL_ERR_BAD_INDEX);
}

// Message data is copied into the packet in pieces whose size depends on the
// length: every length class must arrive whole, with nothing after it.
TEST_F(ClientPackets, RequestMessagesOfEveryLengthArriveWhole)
{
    const auto& lengths = kDataLengths;
    const std::vector<uint8_t> source = NumberedBytes();
    for (std::size_t k = 0; k < std::size(lengths); ++k) {
        const int type = static_cast<int>(k + 1);
        const int rc = k == 0 ? VORLStartPacket(h(), type, source.data() + k, lengths[k], 1, type)
                              : VORLAddMessage(h(), type, source.data() + k, lengths[k], type);
        ASSERT_EQ(rc, 0) << "length " << lengths[k];
    }
    ASSERT_EQ(VORLEndPacket(h()), 0);
    ASSERT_EQ(VORLRecv(h(), -1), 0);
    const hostsim::PeerRecord rec = peer_.record();
    const auto request = rec.requests().at(0);
    ASSERT_EQ(request->messages.size(), std::size(lengths));
    for (std::size_t k = 0; k < std::size(lengths); ++k) {
        SCOPED_TRACE(lengths[k]);
        const auto& message = request->messages[k];
        EXPECT_EQ(message.header.type, k + 1);
        EXPECT_EQ(message.data,
            std::vector<uint8_t>(source.begin() + static_cast<std::ptrdiff_t>(k),
                source.begin() + static_cast<std::ptrdiff_t>(k) + lengths[k]));
    }
}

TEST_F(ClientPackets, BrokenRepliesGiveTenDropTheLinkAndTheResendIsAnswered)
{
    struct Fault {
        const char* name;
        std::function<void(ProtocolPeer&)> arm;
    };
    const Fault faults[] = {
        { "unknown sequence", [](ProtocolPeer& p) { p.overrideNextSequence(99); } },
        { "bad kind", [](ProtocolPeer& p) { p.malformNextReply(Malformation::BadKind); } },
        { "length below header",
            [](ProtocolPeer& p) { p.malformNextReply(Malformation::LengthBelowHeader); } },
        { "length above limit", [](ProtocolPeer& p) { p.malformNextReply(Malformation::LengthAboveLimit); } },
        { "count beyond packet",
            [](ProtocolPeer& p) { p.malformNextReply(Malformation::CountBeyondPacket); } },
        { "message beyond packet",
            [](ProtocolPeer& p) { p.malformNextReply(Malformation::MessageBeyondPacket); } },
    };
    int links = 1;
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        f.arm(peer_);
        ASSERT_EQ(client_.send(f.name), 0);
        EXPECT_EQ(VORLRecv(h(), -1), VORL_ERR_PROTOCOL);
        EXPECT_LT(client_.client()->tcpSocket, 0);
        ASSERT_EQ(VORLRecv(h(), -1), 0); // a new link, the packet sent again
        EXPECT_EQ(client_.firstText(), f.name);
        EXPECT_EQ(peer_.record().connectionsAccepted, ++links);
    }
}

TEST(ClientPacketsLimits, AReplyLongerThanTheReceiveBufferIsRefused)
{
    ProtocolPeer peer;
    auto keys = clientKeys(peer);
    keys["RecvBufferSize"] = "1000";
    keys["SendTries"] = "0";
    PeerClient client(keys);
    ASSERT_EQ(VORLConnect(client.handle()), 0);
    ASSERT_EQ(client.send(std::string(1200, 'r')), 0);
    EXPECT_EQ(VORLRecv(client.handle(), -1), VORL_ERR_PROTOCOL);
    EXPECT_EQ(VORLRecv(client.handle(), -1), VORL_ERR_SEND_TRIES); // no tries left to rebuild
}

// A client with the recording plug-in, connected to a peer that holds its replies back.
class ClientPacketsRecorded : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(VORLConnect(client.handle()), 0);
        peer.setRequestHandler([](const PeerPacket&) { return std::optional<std::vector<ReplyMessage>> {}; });
    }
    vorl::test::Recorder recorder;
    ProtocolPeer peer;
    PeerClient client { clientKeys(peer), vorl::test::entry("rec", "recorder.vpx", "RecorderInit") };
};

TEST_F(ClientPacketsRecorded, APluginPacketAmongRepliesGoesToThePlugins)
{
    ASSERT_EQ(client.send("request", 7, 5), 0);
    ASSERT_TRUE(peer.waitForRequests(1, 5s));
    recorder.reset();
    ReplyMessage key;
    key.type = 300;
    key.data = { 'k', 'e', 'y' };
    ASSERT_EQ(peer.sendRaw(ProtocolPeer::encodePacket(VORL_PLUGIN_SEQ, { key })), 1);
    const hostsim::PeerRecord rec = peer.record();
    const PeerPacket& request = *rec.requests().at(0);
    ASSERT_EQ(peer.sendRaw(ProtocolPeer::encodePacket(
                  request.header.seq, { ReplyMessage::echo(request.messages[0]) })),
        1);
    ASSERT_EQ(VORLRecv(client.handle(), -1), 0);
    EXPECT_EQ(client.firstText(), "request");
    const std::string log = recorder.log();
    EXPECT_NE(log.find("rec:OnRecvPluginPkt round 3 300=key"), std::string::npos) << log;
    EXPECT_NE(log.find("rec:OnRecvFromNet"), std::string::npos) << log;
    EXPECT_NE(log.find("rec:OnGetMsg 7"), std::string::npos) << log;

    // A plug-in that fails on a plug-in packet among replies fails the receive.
    recorder.setResult("rec:OnRecvPluginPkt", 1);
    ASSERT_EQ(client.send("again"), 0);
    ASSERT_TRUE(peer.waitForRequests(2, 5s));
    ASSERT_EQ(peer.sendRaw(ProtocolPeer::encodePacket(VORL_PLUGIN_SEQ, { key })), 1);
    EXPECT_EQ(VORLRecv(client.handle(), -1), VORL_ERR_PLUGIN);
}

// A receive in milliseconds tells the plug-ins of its wait in whole seconds, a
// started second counting as one, up to the largest wait a caller may ask for.
TEST_F(ClientPacketsRecorded, AWaitInMillisecondsReachesThePluginsInWholeSecondsRoundedUp)
{
    const struct {
        int milliseconds;
        int seconds;
    } cases[] = {
        { 1, 1 },
        { 999, 1 },
        { 1000, 1 },
        { 1001, 2 },
        { INT_MAX - 647, 2147483 },
        { INT_MAX - 646, 2147484 },
        { INT_MAX, 2147484 },
    };
    std::size_t answered = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        ASSERT_EQ(client.send("waited"), 0);
        ASSERT_TRUE(peer.waitForRequests(answered + 1, 5s));
        const hostsim::PeerRecord rec = peer.record();
        const PeerPacket& request = *rec.requests().at(answered++);
        recorder.reset();
        ASSERT_EQ(peer.sendRaw(ProtocolPeer::encodePacket(
                      request.header.seq, { ReplyMessage::echo(request.messages[0]) })),
            1);
        ASSERT_EQ(VORLRecvMs(client.handle(), c.milliseconds), 0);
        const std::string log = recorder.log();
        EXPECT_NE(log.find("rec:OnRecvFromNet wait " + std::to_string(c.seconds) + "\n"), std::string::npos)
            << log;
    }
}

// A reply kept where it was read, with a plug-in packet behind it: once that
// packet is taken the read buffer is empty and the next read starts at its
// beginning, where the reply lies. The reply is copied out first and stays
// readable through a receive that finds only part of the next reply.
TEST_F(ClientPacketsRecorded, AReplyOutlivesTheReadThatFollowsAPluginPacket)
{
    ASSERT_EQ(client.send("first"), 0);
    ASSERT_EQ(client.send("second"), 0);
    ASSERT_TRUE(peer.waitForRequests(2, 5s));
    const hostsim::PeerRecord rec = peer.record();
    const PeerPacket& first = *rec.requests().at(0);
    const PeerPacket& second = *rec.requests().at(1);
    ReplyMessage key;
    key.type = 300;
    key.data.assign(40, 'k'); // longer than the reply, which then stays where it was read
    auto bytes = ProtocolPeer::encodePacket(first.header.seq, { ReplyMessage::echo(first.messages[0]) });
    const auto plugin = ProtocolPeer::encodePacket(VORL_PLUGIN_SEQ, { key });
    bytes.insert(bytes.end(), plugin.begin(), plugin.end());
    ASSERT_EQ(peer.sendRaw(bytes), 1);
    ASSERT_EQ(VORLRecv(client.handle(), 5), 0);
    EXPECT_EQ(client.firstText(), "first");

    const auto next
        = ProtocolPeer::encodePacket(second.header.seq, { ReplyMessage::echo(second.messages[0]) });
    // All but the last byte: over the reply's place, its data included.
    const auto part = static_cast<long>(next.size() - 1);
    ASSERT_EQ(peer.sendRaw(std::vector<uint8_t>(next.begin(), next.begin() + part)), 1);
    pollfd arrived { client.client()->tcpSocket, POLLIN, 0 };
    ASSERT_EQ(poll(&arrived, 1, 5000), 1);
    EXPECT_EQ(VORLRecv(client.handle(), 0), VORL_ERR_TIMEOUT);
    EXPECT_EQ(client.firstText(), "first");
    ASSERT_EQ(peer.sendRaw(std::vector<uint8_t>(next.begin() + part, next.end())), 1);
    ASSERT_EQ(VORLRecv(client.handle(), 5), 0);
    EXPECT_EQ(client.firstText(), "second");
}

// A new link's logon reply passes through the transforming plug-in too; the
// reply the caller is still reading must survive it.
TEST(ClientPacketsPlugins, TheLastReplySurvivesATransformedLogonOnANewLink)
{
    hostsim::PeerConfig config;
    config.payloadKey = 0x5A; // the test plug-in's key
    ProtocolPeer peer(config);
    PeerClient client(clientKeys(peer), vorl::test::entry("xor", "xor.vpx", "XorInit"));
    peer.setLogonAnswer(hostsim::LogonAnswer::accept("welcome"));
    ASSERT_EQ(client.setLogon("user"), 0);
    ASSERT_EQ(VORLConnect(client.handle()), 0);
    ASSERT_EQ(client.send("kept"), 0);
    ASSERT_EQ(VORLRecv(client.handle(), -1), 0);
    ASSERT_EQ(client.firstText(), "kept");

    vorl::CloseLink(client.client());
    ASSERT_EQ(client.send("next"), 0); // connects again and logs on first
    EXPECT_EQ(peer.record().logonTexts.size(), 2u);
    EXPECT_EQ(client.firstText(), "kept");
    ASSERT_EQ(VORLRecv(client.handle(), -1), 0);
    EXPECT_EQ(client.firstText(), "next");
}

} // namespace
#endif
