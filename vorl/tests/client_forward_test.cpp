// Passing a server's received messages and packets on through a client, and
// reading a reply's messages by type and header address.
#if VORL_TEST_HAVE_PEER
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client_net.h"
#include "peer_client.h"
#include "plugin_fixture.h"
#include "vorl/codec.h"
#include "vorl/server.h"

namespace {

using namespace std::chrono_literals;
using hostsim::PeerPacket;
using hostsim::ProtocolPeer;
using hostsim::ReplyMessage;
using vorl::test::clientKeys;
using vorl::test::PeerClient;
using Bytes = std::vector<uint8_t>;

// A message as a server holds it in a request, in wire form.
Bytes wireMessage(const VORLMsg& hdr, const std::string& data)
{
    // Builds a message as a server holds it in a request: the header followed by the data, with
    // the header's length taken from data.size() whatever hdr says.
    Bytes out(VORL_MSG_SIZE + data.size());
    VORLMsg m = hdr;
    m.length = static_cast<uint16_t>(data.size());
    VORLMsgOut(&m, out.data());
    std::copy(data.begin(), data.end(), out.begin() + VORL_MSG_SIZE);
    return out;
}

// A packet in wire form from messages already in wire form.
Bytes wirePacket(VORLPktHdr hdr, const std::vector<Bytes>& messages)
{
    // The header space is reserved first and written last, once count and length are known; the
    // length counts the header and every message, with no padding between them.
    Bytes out(VORL_PKTHDR_SIZE);
    for (const Bytes& m : messages)
        out.insert(out.end(), m.begin(), m.end());
    hdr.count = static_cast<uint16_t>(messages.size());
    hdr.length = static_cast<uint16_t>(out.size());
    VORLPktHdrOut(&hdr, out.data());
    return out;
}

// peer_ is declared before client_, so it exists when client_'s initializer calls
// clientKeys(peer_); SetUp fails the test unless the client was created and connected.
class ClientForward : public ::testing::Test {
protected:
    // Keys given in extra replace those clientKeys returns.
    explicit ClientForward(std::map<std::string, std::string> extra = {})
        : client_(withExtra(std::move(extra)))
    {
    }
    std::map<std::string, std::string> withExtra(std::map<std::string, std::string> extra)
    {
        auto k = clientKeys(peer_);
        for (auto& [key, v] : extra)
            k[key] = v;
        return k;
    }
    void SetUp() override
    {
        ASSERT_EQ(client_.createResult(), 0);
        ASSERT_EQ(VORLConnect(h()), 0);
    }
    VORLHANDLE h() const { return client_.handle(); }
    // A handler that returns no reply leaves requests unanswered, so they keep their window slots.
    void holdReplies()
    {
        peer_.setRequestHandler(
            [](const PeerPacket&) { return std::optional<std::vector<ReplyMessage>> {}; });
    }
    // The raw bytes of the request the peer received last.
    Bytes lastRequestBytes(std::size_t count)
    {
        // A failed wait is only an EXPECT, so an empty vector comes back when no request was
        // recorded.
        EXPECT_TRUE(peer_.waitForRequests(count, 5s));
        const hostsim::PeerRecord rec = peer_.record();
        const auto requests = rec.requests();
        return requests.empty() ? Bytes {} : requests.back()->bytes;
    }

    ProtocolPeer peer_;
    PeerClient client_;
};

// A 1000-byte send buffer and a window of one: one unanswered packet takes the only slot.
class ClientForwardSmallBuffer : public ClientForward {
protected:
    ClientForwardSmallBuffer()
        : ClientForward({ { "SendBufferSize", "1000" }, { "WindowSize", "1" } })
    {
    }
};

TEST_F(ClientForward, AForwardedMessageCarriesTheOriginsRoutingWordsAndTheNewHandle)
{
    const Bytes origin = wireMessage(
        VORLMsg { 0x1234, 0, htonl(0x7F000001), 0x0A0B, 0x0C0D, 0x01020304, 0x05060708 }, "xyz");
    // The first word of from lands at +10 of the forwarded header, replacing the origin's 0x0C0D,
    // the second at +8, replacing 0x0A0B; the value passed to VORLForwardMessage replaces
    // 0x05060708.
    const VORLServerClient from { 0x0203, 0x0405, origin.data() };
    ASSERT_EQ(VORLStartPacket(h(), 5, "ab", 2, 3, 9), 0);
    ASSERT_EQ(VORLForwardMessage(h(), &from, static_cast<int>(0x91223344u)), 0);
    ASSERT_EQ(VORLEndPacket(h()), 0);

    // The started message is 20 + 2 = 22 bytes and the forwarded one 20 + 3 = 23, so the length is
    // 16 + 22 + 23 = 61; class 3 and value 9 come from StartPacket, sequence 1 from this being the
    // first packet.
    const Bytes golden { 2, 0, 0x00, 0x03, 0, 0, 0, 0, 0, 0, 0, 1, 0x00, 0x02, 0x00, 16 + 22 + 23, // header
        0x00, 0x05, 0x00, 0x02, 0, 0, 0, 0, 0x00, 0x00, 0xFF, 0xFF, 0, 0, 0, 1, 0, 0, 0, 9, 'a', 'b',
        // type, length and address word and sequence number unchanged; +8
        // window slot, +10 client slot, +16 the value
        0x12, 0x34, 0x00, 0x03, 0x7F, 0x00, 0x00, 0x01, 0x04, 0x05, 0x02, 0x03, 0x01, 0x02, 0x03, 0x04, 0x91,
        0x22, 0x33, 0x44, 'x', 'y', 'z' };
    EXPECT_EQ(lastRequestBytes(1), golden);

    // The answer brings the value back.
    ASSERT_EQ(VORLRecv(h(), -1), 0);
    int value = 0;
    // Message 1 is the forwarded one; its handle word comes back as a signed int and is compared
    // unsigned.
    ASSERT_EQ(VORLMessage(h(), 1, nullptr, nullptr, nullptr, &value), 0);
    EXPECT_EQ(static_cast<uint32_t>(value), 0x91223344u);
}

TEST_F(ClientForward, AForwardedMessageMustFitTheSendBuffer)
{
    // Without a started packet the call fails before the null from is looked at.
    EXPECT_EQ(VORLForwardMessage(h(), nullptr, 0), VORL_ERR_PKT_NOT_STARTED);
    ASSERT_EQ(VORLStartPacket(h(), 5, "ab", 2, 0, 0), 0); // 38 bytes of 30000
    const VORLMsg hdr { 7, 0, 0, 0, 0, 1, 0 };
    // fits carries 30000 - 38 - 20 = 29942 data bytes, so with its header it fills the buffer to
    // exactly 30000; tooLong is one byte over.
    const Bytes fits = wireMessage(hdr, std::string(30000 - 38 - 20, 'f'));
    const Bytes tooLong = wireMessage(hdr, std::string(30000 - 38 - 20 + 1, 'l'));
    const struct {
        const char* name;
        const void* message;
        int expected;
    } cases[] = {
        { "no message", nullptr, VORL_ERR_MSG_ADDRESS },
        { "one byte too long", tooLong.data(), VORL_ERR_NO_ROOM },
        { "filling the buffer", fits.data(), VORL_OK },
        { "nothing left", fits.data(), VORL_ERR_NO_ROOM },
    };
    // The cases run in order on one packet: the fitting message fills it, so its repeat finds no
    // room.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VORLServerClient from { 1, 2, c.message };
        EXPECT_EQ(VORLForwardMessage(h(), &from, 0), c.expected);
    }
    // With a packet started, a null from gives MSG_ADDRESS where it gave PKT_NOT_STARTED before.
    EXPECT_EQ(VORLForwardMessage(h(), nullptr, 0), VORL_ERR_MSG_ADDRESS);
    int room = -1;
    ASSERT_EQ(VORLSpaceLeft(h(), &room), 0);
    EXPECT_EQ(room, 0);
    ASSERT_EQ(VORLEndPacket(h()), 0);
    const Bytes sent = lastRequestBytes(1);
    ASSERT_EQ(sent.size(), 30000u);
    // Two messages: the started one and the one forward that fitted.
    EXPECT_EQ(vorl::wire::getU16(sent.data() + 12), 2);
}

TEST_F(ClientForward, AForwardedPacketTravelsWholeUnderTheClientsNextSequence)
{
    ASSERT_EQ(client_.send("first"), 0);
    ASSERT_EQ(VORLRecv(h(), -1), 0);
    const Bytes packet = wirePacket(VORLPktHdr { 2, 0x55, 7, htonl(0x7F000001), 0xDEAD, 0, 0 },
        { wireMessage(VORLMsg { 21, 0, htonl(0x7F000001), 3, 4, 0xDEAD, 77 }, "one"),
            wireMessage(VORLMsg { 22, 0, 0, 5, 6, 0xDEAD, 78 }, "") });
    ASSERT_EQ(VORLForwardPacket(h(), packet.data()), 0);

    // Only the sequence changes: the client's first packet took 1, so the forwarded one goes out
    // as 2 whatever its header held.
    Bytes expected = packet;
    vorl::wire::putU32(expected.data() + 8, 2); // the first packet carried 1
    EXPECT_EQ(lastRequestBytes(2), expected);
    ASSERT_EQ(VORLRecv(h(), -1), 0);
    // The reply is matched by sequence 2 and carries both forwarded messages back.
    EXPECT_EQ(client_.client()->lastReply.seq, 2u);
    int count = 0;
    ASSERT_EQ(VORLNumMessages(h(), &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(client_.firstText(), "one");
}

TEST_F(ClientForwardSmallBuffer, AForwardedPacketIsCheckedBeforeItTakesASlot)
{
    const VORLMsg hdr { 1, 0, 0, 0, 0, 1, 0 };
    const VORLPktHdr pkt { 2, 0, 1, 0, 1, 0, 0 };
    // exact is 16 + 20 + 964 = 1000 bytes, the whole send buffer; tooLong is one more.
    const Bytes exact = wirePacket(pkt, { wireMessage(hdr, std::string(1000 - 16 - 20, 'e')) });
    const Bytes tooLong = wirePacket(pkt, { wireMessage(hdr, std::string(1000 - 16 - 20 + 1, 'l')) });
    Bytes badKind = wirePacket(pkt, { wireMessage(hdr, "k") });
    // Byte 0 is the packet kind; wirePacket here builds requests with 2.
    badKind[0] = 1;
    Bytes shortLength = wirePacket(pkt, {});
    // 15 is below the 16-byte packet header.
    vorl::wire::putU16(shortLength.data() + 14, 15);
    Bytes countBeyond = wirePacket(pkt, { wireMessage(hdr, "c") });
    // The header claims two messages where one is present.
    vorl::wire::putU16(countBeyond.data() + 12, 2);
    Bytes dataBeyond = wirePacket(pkt, { wireMessage(hdr, "d") });
    // The message's length field claims 2 data bytes where only 1 follows.
    vorl::wire::putU16(dataBeyond.data() + VORL_PKTHDR_SIZE + 2, 2);
    const struct {
        const char* name;
        const void* packet;
        int expected;
    } cases[] = {
        { "no packet", nullptr, VORL_ERR_PROTOCOL },
        { "longer than the send buffer", tooLong.data(), VORL_ERR_NO_ROOM },
        { "not a request's kind", badKind.data(), VORL_ERR_PROTOCOL },
        { "length below a header", shortLength.data(), VORL_ERR_PROTOCOL },
        { "more messages than bytes", countBeyond.data(), VORL_ERR_PROTOCOL },
        { "data beyond the length", dataBeyond.data(), VORL_ERR_PROTOCOL },
    };
    // Each refused packet returns before taking the window's single slot, as the later successful
    // forward shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VORLForwardPacket(h(), c.packet), c.expected);
    }

    ASSERT_EQ(VORLStartPacket(h(), 1, "s", 1, 0, 0), 0);
    // A forward is refused while a packet started by StartPacket is open.
    EXPECT_EQ(VORLForwardPacket(h(), exact.data()), VORL_ERR_PKT_STARTED);
    ASSERT_EQ(VORLResetPacket(h()), 0);

    holdReplies();
    ASSERT_EQ(VORLForwardPacket(h(), exact.data()), 0); // the refused ones kept no slot
    // With replies held, the first forward keeps the only slot, so the second finds none.
    EXPECT_EQ(VORLForwardPacket(h(), exact.data()), VORL_ERR_NOSLOT);
    EXPECT_EQ(lastRequestBytes(1).size(), 1000u);
}

// A plug-in may add bytes to every packet on its way out: a full packet would
// fail in the plug-in rather than here.
TEST(ClientForwardPlugins, TheRoomLeavesThePluginsPacketOverheadFree)
{
    hostsim::PeerConfig config;
    config.payloadKey = 0x5A; // the test plug-in's key
    ProtocolPeer peer(config);
    auto keys = clientKeys(peer);
    keys["SendBufferSize"] = "1000";
    // 8 bytes a packet, 3 a message
    PeerClient client(keys, vorl::test::entry("xor", "xor.vpx", "XorOverheadInit"));
    ASSERT_EQ(client.createResult(), 0);
    ASSERT_EQ(VORLConnect(client.handle()), 0);
    const VORLMsg hdr { 1, 0, 0, 0, 0, 1, 0 };
    const VORLPktHdr pkt { 2, 0, 1, 0, 1, 0, 0 };
    // The plug-in's 8 bytes a packet count against the 1000-byte buffer: 992 + 8 fits exactly, 993
    // + 8 does not.
    for (const int length : { 993, 992 }) {
        SCOPED_TRACE(length);
        const Bytes packet = wirePacket(pkt, { wireMessage(hdr, std::string(length - 16 - 20, 'p')) });
        EXPECT_EQ(VORLForwardPacket(client.handle(), packet.data()), length == 993 ? VORL_ERR_NO_ROOM : 0);
    }
    ASSERT_EQ(VORLStartPacket(client.handle(), 5, "ab", 2, 0, 0), 0); // 38 bytes
    // With 38 bytes started, a forwarded message of 20 + 934 brings the packet to 992, leaving the
    // plug-in's 8; 935 data bytes is one too many.
    for (const int length : { 1000 - 8 - 38 - 20 + 1, 1000 - 8 - 38 - 20 }) {
        SCOPED_TRACE(length);
        const Bytes message = wireMessage(hdr, std::string(static_cast<std::size_t>(length), 'm'));
        const VORLServerClient from { 1, 2, message.data() };
        EXPECT_EQ(VORLForwardMessage(client.handle(), &from, 0), length == 935 ? VORL_ERR_NO_ROOM : 0);
    }
    EXPECT_EQ(VORLEndPacket(client.handle()), 0);
    ASSERT_TRUE(peer.waitForRequests(2, 5s));
    // The second request is the started packet: 38 + 20 + 934 = 992 bytes.
    EXPECT_EQ(peer.record().requests().back()->bytes.size(), 992u);
}

TEST_F(ClientForward, AReplysMessagesByTypeAndHeaderAddress)
{
    int type = 0;
    const void* message = nullptr;
    // Before any reply is received, both calls fail with PROTOCOL.
    EXPECT_EQ(VORLMessageType(h(), 0, &type), VORL_ERR_PROTOCOL);
    EXPECT_EQ(VORLMessageHandle(h(), 0, &message), VORL_ERR_PROTOCOL);
    const struct {
        int type;
        std::string data;
        int value;
    } sent[] = { { 11, "0123456789", 1001 }, { 12, "", 1002 }, { 13, "abcdefg", -5 } };
    ASSERT_EQ(VORLStartPacket(h(), sent[0].type, sent[0].data.data(), 10, 0, sent[0].value), 0);
    ASSERT_EQ(VORLAddMessage(h(), sent[1].type, "", 0, sent[1].value), 0);
    ASSERT_EQ(VORLAddMessage(h(), sent[2].type, sent[2].data.data(), 7, sent[2].value), 0);
    ASSERT_EQ(VORLEndPacket(h()), 0);
    ASSERT_EQ(VORLRecv(h(), -1), 0);

    const uint8_t* headers[3] = {};
    for (int i : { 2, 0, 1 }) { // backwards restarts the cursor
        SCOPED_TRACE(i);
        const auto& m = sent[i];
        ASSERT_EQ(VORLMessageType(h(), i, &type), 0);
        EXPECT_EQ(type, m.type);
        ASSERT_EQ(VORLMessageHandle(h(), i, &message), 0);
        // The handle points at the message header inside the received reply, so the positions of
        // messages can be compared below.
        headers[i] = static_cast<const uint8_t*>(message);
        VORLMsg hdr {};
        VORLMsgIn(&hdr, message);
        EXPECT_EQ(hdr.type, m.type);
        EXPECT_EQ(hdr.length, m.data.size());
        EXPECT_EQ(static_cast<int>(hdr.handle), m.value);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(headers[i]) + VORL_MSG_SIZE, hdr.length), m.data);
    }
    // Messages follow one another without padding: 20 + 10 bytes after message 0, and 20 after the
    // empty message 1.
    EXPECT_EQ(headers[1], headers[0] + 20 + 10);
    EXPECT_EQ(headers[2], headers[1] + 20);
    // A null out pointer is accepted.
    EXPECT_EQ(VORLMessageType(h(), 0, nullptr), 0);
    for (int bad : { 3, -1 }) {
        EXPECT_EQ(VORLMessageType(h(), bad, &type), VORL_ERR_BAD_INDEX);
        EXPECT_EQ(VORLMessageHandle(h(), bad, &message), VORL_ERR_BAD_INDEX);
    }
}

} // namespace
#endif
