// The server handle against a block made by the test: creation checks, a
// request's round trip, reply limits and the one-reply rule.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data_lengths.h"
#include "server_fixture.h"

namespace vorl::test {
namespace {

// The creation checks run in order: no configuration, then no block, then a bad block, then a
// valid block with bad settings, and finally a good handle that is disconnected and then refused.
TEST_F(ServerTest, CreationChecksBlockHostTypeAndConfiguration)
{
    VORLSERVERHANDLE h = nullptr;
    {
        // Clearing VORLCONFIG for this scope leaves a null configuration path with nowhere to
        // look; the old value comes back when the scope ends.
        EnvVar none("VORLCONFIG", nullptr);
        EXPECT_EQ(VORLServerCreate(&h, nullptr, nullptr, nullptr), VORL_ERR_NO_CONFIG);
    }
    // No router block exists yet because makeRouter has not been called.
    EXPECT_EQ(VORLServerCreate(&h, config().c_str(), nullptr, nullptr), VORL_ERR_NO_BLOCK);
    {
        // A block whose header claims more than it holds, or no sane geometry.
        PlinthShmem* small = ShmemCreate(FakeRouter::kKey, 4096);
        ASSERT_NE(small, nullptr);
        auto* p = static_cast<uint8_t*>(ShmemGetPointer(small));
        // Each row is written as four 32-bit words from kHdrClients, and each must be refused: the
        // first describes far more than the 4096-byte block holds, the second has zero in its
        // first word, the third has small second and third words.
        const int32_t geometries[][4] = { { 4, 4000, 30000, 2 }, { 0, 100, 100, 1 }, { 2, 10, 100, 1 } };
        for (const auto& g : geometries) {
            // The same block is rewritten for every row, so only these header words differ between
            // attempts.
            for (int i = 0; i < 4; ++i)
                blk::putI32(p + blk::kHdrClients + 4 * i, g[i]);
            EXPECT_EQ(VORLServerCreate(&h, config().c_str(), nullptr, nullptr), VORL_ERR_NO_BLOCK);
        }
        // The block is condemned and closed so that makeRouter can create its own block under the
        // same key.
        ShmemClose(ShmemCondemn(small));
    }
    // From here on a valid block exists, so each later failure comes from the configuration or the
    // host type.
    makeRouter();
    // A section too long to keep whole is refused rather than cut to another name.
    const std::string longSection(200, 's');
    EXPECT_EQ(
        VORLServerCreate(&h, config(longSection.c_str()).c_str(), nullptr, nullptr), VORL_ERR_NO_CONFIG);
    // A section other than the default one is refused as a wrong host type, as is the host type
    // string passed as the fourth argument on the next line.
    EXPECT_EQ(VORLServerCreate(&h, config("Other").c_str(), nullptr, nullptr), VORL_ERR_HOST_TYPE);
    EXPECT_EQ(VORLServerCreate(&h, config().c_str(), nullptr, "ELSE"), VORL_ERR_HOST_TYPE);
    ASSERT_EQ(VORLServerCreate(&h, config().c_str(), nullptr, nullptr), VORL_OK);
    EXPECT_EQ(VORLServerSetOption(h, 7, 1), VORL_ERR_OPTION);
    // A negative size is accepted; this line checks only the return code.
    EXPECT_EQ(VORLServerSetOption(h, VORL_SERVER_OPT_MAX_SEND_BUFSIZE, -5), VORL_OK);
    // Disconnect succeeds without an earlier Connect, and afterwards the handle is refused by
    // every call.
    EXPECT_EQ(VORLServerDisconnect(h), VORL_OK);
    int count = 0;
    EXPECT_EQ(VORLServerNumMessages(h, &count), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLServerRecv(h, 0, 0), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLServerDisconnect(nullptr), VORL_ERR_INVALID_HANDLE);
}

TEST_F(ServerTest, RequestRoundTripCopiesSequenceRoutingAndHandles)
{
    FakeRouter& r = makeRouter();
    r.connect(1);
    VORLSERVERHANDLE h = server();
    ASSERT_EQ(VORLServerConnect(h), VORL_OK);
    // With nothing queued, a zero timeout returns at once.
    EXPECT_EQ(VORLServerRecv(h, 0, 0), VORL_ERR_TIMEOUT);
    // The request goes to client 1, window 1, with sequence 42 and class 1; each message carries a
    // type, its text and a handle that later comes back in the reply.
    ASSERT_TRUE(
        r.queue(1, 1, RequestPacket(42, 1, { { 10, "first", 77 }, { 11, "second!", 88 } }, 0x0A0B0C0D)));

    ASSERT_EQ(VORLServerRecv(h, 5, 0), VORL_OK);
    int count = 0;
    ASSERT_EQ(VORLServerNumMessages(h, &count), VORL_OK);
    EXPECT_EQ(count, 2);
    int type = 0, length = 0, value = 0;
    void* data = nullptr;
    ASSERT_EQ(VORLServerMessage(h, 1, &type, &data, &length, &value), VORL_OK);
    EXPECT_EQ(type, 11);
    EXPECT_EQ(std::string(static_cast<char*>(data), static_cast<std::size_t>(length)), "second!");
    EXPECT_EQ(value, 88);
    // Index 2 is one past the last of the two messages.
    EXPECT_EQ(VORLServerMessage(h, 2, &type, &data, &length, &value), VORL_ERR_BAD_INDEX);
    char buf[4];
    // "first" needs 5 bytes, so the 4-byte buffer is too small; these calls on index 0 also leave
    // the cursor on message 0 for the reply below.
    EXPECT_EQ(VORLServerGetMessage(h, 0, &type, buf, sizeof buf, &length, &value), VORL_ERR_BUFFER_SMALL);
    EXPECT_EQ(VORLServerGetMessage(h, 0, &type, nullptr, 0, &length, &value), VORL_ERR_NO_BUFFER);
    uint32_t word = 0;
    // Messages without an address take the packet's.
    ASSERT_EQ(VORLServerMessageAddress(h, 0, &word), VORL_OK);
    EXPECT_EQ(word, 0x0A0B0C0Du);
    ASSERT_EQ(VORLServerMessageSeqnum(h, 0, &word), VORL_OK);
    EXPECT_EQ(word, 42u);
    ASSERT_EQ(VORLServerPacketAddress(h, &word), VORL_OK);
    EXPECT_EQ(word, 0x0A0B0C0Du);

    ASSERT_EQ(VORLServerStartPacket(h, 20, "one", 3), VORL_OK); // answers message 0 (cursor)
    // Reading message 1's type moves the cursor, so the next reply message takes message 1's
    // handle, 88.
    ASSERT_EQ(VORLServerMessageType(h, 1, &type), VORL_OK);
    ASSERT_EQ(VORLServerAddMessage(h, 21, "two", 3), VORL_OK); // answers message 1
    // While the packet is open, the slot stays in the building state and its event is not
    // signalled; EndPacket moves it to ready and signals.
    EXPECT_EQ(r.state(1, 1), blk::kStateBuilding);
    EXPECT_EQ(EventWait(r.slotEvent(1), 0), 0);
    ASSERT_EQ(VORLServerEndPacket(h), VORL_OK);
    EXPECT_EQ(r.state(1, 1), blk::kStateReady);
    EXPECT_EQ(EventWait(r.slotEvent(1), 0), 1);

    const std::vector<uint8_t> reply = r.reply(1, 1);
    VORLPktHdr hdr {};
    wire::decode(reply.data(), hdr);
    EXPECT_EQ(hdr.kind, VORL_PKT_KIND);
    EXPECT_EQ(hdr.pktClass, 1);
    // The reply header's address is zero, while each reply message below carries the request
    // packet's address.
    EXPECT_EQ(hdr.address, 0u);
    EXPECT_EQ(hdr.seq, 42u);
    EXPECT_EQ(hdr.count, 2);
    // The 16-byte header plus two messages, each with a 20-byte header and 3 data bytes: 16 + 2 ×
    // 23 = 62.
    EXPECT_EQ(hdr.length, 16 + 2 * (20 + 3));
    struct Want {
        uint16_t type;
        const char* text;
        uint32_t handle;
    };
    const Want want[] = { { 20, "one", 77 }, { 21, "two", 88 } };
    std::size_t at = VORL_PKTHDR_SIZE;
    for (const Want& w : want) {
        VORLMsg m {};
        wire::decode(reply.data() + at, m);
        EXPECT_EQ(m.type, w.type);
        EXPECT_EQ(m.address, 0x0A0B0C0Du);
        EXPECT_EQ(m.clientSlot, VORL_CLIENT_SLOT_NONE);
        EXPECT_EQ(m.seq, 42u);
        EXPECT_EQ(m.handle, w.handle);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.data() + at + 20), m.length), w.text);
        at += 20 + m.length;
    }
    // The host-order copy of the header in the reply state record.
    uint16_t length16 = 0;
    // Bytes 14 and 15 of the reply state record hold the length in host order, and it must equal
    // the length decoded from the wire header.
    std::memcpy(&length16, r.view().replyState(1, 1) + 14, 2);
    EXPECT_EQ(length16, hdr.length);
    EXPECT_EQ(VORLServerDisconnect(h), VORL_OK);
}

// Reply data is copied in pieces whose size depends on the length: every
// length class must arrive whole, with nothing after it.
TEST_F(ServerTest, ReplyMessagesOfEveryLengthArriveWhole)
{
    FakeRouter& r = makeRouter();
    r.connect(1);
    VORLSERVERHANDLE h = server();
    ASSERT_EQ(VORLServerConnect(h), VORL_OK);
    ASSERT_TRUE(r.queue(1, 1, RequestPacket(7, 1, { { 10, "request", 1 } }, 0)));
    ASSERT_EQ(VORLServerRecv(h, 5, 0), VORL_OK);
    const auto& lengths = kDataLengths;
    // Message k is taken from source offset k, so every message starts at a different offset and
    // carries different bytes.
    const std::vector<uint8_t> source = NumberedBytes();
    for (std::size_t k = 0; k < std::size(lengths); ++k) {
        const int type = static_cast<int>(k + 1);
        // Only the first message opens the packet; all later ones are appended.
        const int rc = k == 0 ? VORLServerStartPacket(h, type, source.data() + k, lengths[k])
                              : VORLServerAddMessage(h, type, source.data() + k, lengths[k]);
        ASSERT_EQ(rc, VORL_OK) << "length " << lengths[k];
    }
    ASSERT_EQ(VORLServerEndPacket(h), VORL_OK);
    const std::vector<uint8_t> reply = r.reply(1, 1);
    VORLPktHdr hdr {};
    wire::decode(reply.data(), hdr);
    ASSERT_EQ(hdr.count, std::size(lengths));
    std::size_t at = VORL_PKTHDR_SIZE;
    for (std::size_t k = 0; k < std::size(lengths); ++k) {
        SCOPED_TRACE(lengths[k]);
        VORLMsg m {};
        wire::decode(reply.data() + at, m);
        EXPECT_EQ(m.type, k + 1);
        ASSERT_EQ(m.length, lengths[k]);
        // The data must equal the source bytes from offset k, so any piece copied to the wrong
        // place or cut short fails here.
        EXPECT_TRUE(std::equal(reply.begin() + static_cast<std::ptrdiff_t>(at + VORL_MSG_SIZE),
            reply.begin() + static_cast<std::ptrdiff_t>(at + VORL_MSG_SIZE + m.length),
            source.begin() + static_cast<std::ptrdiff_t>(k)));
        at += VORL_MSG_SIZE + m.length;
    }
    // The final offset equals the header's length, so the length counts the header and nothing
    // follows the last message.
    EXPECT_EQ(at, hdr.length);
    EXPECT_EQ(VORLServerDisconnect(h), VORL_OK);
}

// A reply message carries the words +4 to +19 of the request message last read
// (the packet's address where the message had none); a request without
// messages is answered with the packet's address and sequence.
TEST_F(ServerTest, ReplyMessagesCarryTheWordsOfTheRequestMessageLastRead)
{
    FakeRouter& r = makeRouter();
    r.connect(1);
    VORLSERVERHANDLE h = server();
    ASSERT_EQ(VORLServerConnect(h), VORL_OK);
    constexpr uint32_t kPacketAddress = 0x0A0B0C0D;
    // The message headers are chosen by the test and cover unusual values, including a zero
    // address in the second message.
    const VORLMsg own[] = {
        { 1, 1, 0x44332211, 3, 0x0102, 0xA1B2C3D4, 0xDEADBEEF },
        { 2, 2, 0, 0xFFFE, 7, 9, 1 },
        { 3, 3, 0x01000080, 0, VORL_CLIENT_SLOT_NONE, 0xFFFFFFFE, 0x80000000 },
    };
    std::vector<uint8_t> request
        = RequestPacket(5, 1, { { 1, "a" }, { 2, "bb" }, { 3, "ccc" } }, kPacketAddress);
    std::size_t at = VORL_PKTHDR_SIZE;
    for (const VORLMsg& m : own) {
        // Each generated message header is overwritten in place; the lengths 1, 2 and 3 match the
        // data "a", "bb" and "ccc", so the packet stays consistent.
        wire::encode(m, request.data() + at);
        at += VORL_MSG_SIZE + m.length;
    }
    ASSERT_TRUE(r.queue(1, 1, request));
    ASSERT_EQ(VORLServerRecv(h, 5, 0), VORL_OK);
    // Two replies to each message: one right after it was read, one more after.
    for (int i = 0; i < 3; ++i) {
        // Null outputs are accepted, and the read alone moves the cursor to message i.
        ASSERT_EQ(VORLServerMessage(h, i, nullptr, nullptr, nullptr, nullptr), VORL_OK);
        const int rc
            = i == 0 ? VORLServerStartPacket(h, 10 + i, "x", 1) : VORLServerAddMessage(h, 10 + i, "x", 1);
        ASSERT_EQ(rc, VORL_OK);
        // A zero-length message with empty data is accepted and takes the same routing words as
        // the one before it.
        ASSERT_EQ(VORLServerAddMessage(h, 20 + i, "", 0), VORL_OK);
    }
    ASSERT_EQ(VORLServerEndPacket(h), VORL_OK);
    const std::vector<uint8_t> reply = r.reply(1, 1);
    at = VORL_PKTHDR_SIZE;
    // Six reply messages, two for each request message: k / 2 picks the request message and k % 2
    // picks the reply. For example, k = 3 gives message 1, type 21, length 0.
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        VORLMsg want = own[k / 2];
        want.type = static_cast<uint16_t>((k % 2 == 0 ? 10 : 20) + k / 2);
        want.length = k % 2 == 0 ? 1 : 0;
        // The second request message had address 0, so its replies are expected to carry the
        // packet's address.
        if (want.address == 0)
            want.address = kPacketAddress;
        uint8_t wantBytes[VORL_MSG_SIZE];
        wire::encode(want, wantBytes);
        ASSERT_LE(at + VORL_MSG_SIZE, reply.size());
        // The whole 20-byte header is compared byte for byte, so every word from +4 to +19 is
        // checked, not only type and length.
        EXPECT_TRUE(std::equal(
            wantBytes, wantBytes + VORL_MSG_SIZE, reply.begin() + static_cast<std::ptrdiff_t>(at)));
        at += VORL_MSG_SIZE + want.length;
    }

    r.connect(2);
    // A request with no messages, from client 2 window 1, with sequence 6.
    ASSERT_TRUE(r.queue(2, 1, RequestPacket(6, 1, {}, kPacketAddress)));
    ASSERT_EQ(VORLServerRecv(h, 5, 0), VORL_OK);
    // Send opens and ends a reply in one call, so the reply can be read straight away.
    ASSERT_EQ(VORLServerSend(h, 30, "y", 1), VORL_OK);
    const std::vector<uint8_t> empty = r.reply(2, 1);
    VORLMsg got {};
    ASSERT_GE(empty.size(), std::size_t { VORL_PKTHDR_SIZE + VORL_MSG_SIZE });
    wire::decode(empty.data() + VORL_PKTHDR_SIZE, got);
    EXPECT_EQ(got.type, 30);
    EXPECT_EQ(got.address, kPacketAddress);
    EXPECT_EQ(got.windowSlot, 0);
    EXPECT_EQ(got.clientSlot, VORL_CLIENT_SLOT_NONE);
    EXPECT_EQ(got.seq, 6u);
    EXPECT_EQ(got.handle, 0u);
    EXPECT_EQ(VORLServerDisconnect(h), VORL_OK);
}

TEST_F(ServerTest, OneReplyPerRequest)
{
    FakeRouter& r = makeRouter();
    r.connect(0);
    VORLSERVERHANDLE h = server();
    // With no request taken, there is no slot to reply into, and nothing can be added to a packet
    // that was never started.
    EXPECT_EQ(VORLServerStartPacket(h, 1, "x", 1), VORL_ERR_NOSLOT);
    EXPECT_EQ(VORLServerAddMessage(h, 1, "x", 1), VORL_ERR_PKT_NOT_STARTED);
    ASSERT_TRUE(r.queue(0, 0, RequestPacket(5, 1, { { 1, "a", 0 } })));
    ASSERT_EQ(VORLServerRecv(h, 5, 0), VORL_OK);
    // Types travel in 16 bits: a wider one is refused, not sent as another type.
    EXPECT_EQ(VORLServerStartPacket(h, 0x10001, "x", 1), VORL_ERR_PROTOCOL);
    ASSERT_EQ(VORLServerStartPacket(h, 1, "x", 1), VORL_OK);
    // A negative type is refused in the same way as one wider than 16 bits.
    EXPECT_EQ(VORLServerAddMessage(h, -1, "x", 1), VORL_ERR_PROTOCOL);
    EXPECT_EQ(VORLServerStartPacket(h, 1, "x", 1), VORL_ERR_PKT_STARTED);
    ASSERT_EQ(VORLServerEndPacket(h), VORL_OK);
    EXPECT_EQ(VORLServerEndPacket(h), VORL_ERR_PKT_NOT_STARTED);
    // The reply has been handed over: a second one would answer nothing.
    EXPECT_EQ(VORLServerSend(h, 1, "y", 1), VORL_ERR_PKT_STARTED);
    VORLServerDisconnect(h);
}

// The largest reply: the client's limit, the option and the reply area.
TEST_F(ServerTest, LargestReplyIsCappedByOptionClientAndArea)
{
    struct Case {
        const char* section;
        int clientMax;
        int area;
        int expected;
    };
    // The expected size is the smallest of the option, the client's limit and the area. For
    // example, "Capped" with area 6000 gives min(8000, 30000, 6000) = 6000.
    const Case cases[] = {
        { "Capped", 30000, 30000, 8000 }, // MaxSendBufsize 8000
        { nullptr, 30000, 30000, 30000 },
        { nullptr, 5000, 30000, 5000 },
        { nullptr, 30000, 12000, 12000 }, // the reply area bounds what is written
        { "Capped", 30000, 6000, 6000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.expected));
        FakeRouter& r = makeRouter({ 2, 4000, c.area, 1 });
        r.connect(0, c.clientMax);
        VORLSERVERHANDLE h = server(c.section);
        ASSERT_TRUE(r.queue(0, 0, RequestPacket(9, 1, { { 1, "q", 5 } })));
        ASSERT_EQ(VORLServerRecv(h, 5, 0), VORL_OK);
        int size = 0;
        ASSERT_EQ(VORLServerSendBufsize(h, &size), VORL_OK);
        // The reported size excludes the 16-byte packet header: a cap of 8000 gives 7984.
        EXPECT_EQ(size, c.expected - 16);
        const std::string chunk(1000, 'z');
        ASSERT_EQ(VORLServerStartPacket(h, 1, chunk.data(), static_cast<int>(chunk.size())), VORL_OK);
        int rc = VORL_OK;
        // 100 chunks of 1000 bytes exceed every cap here, so the loop always ends on a refusal.
        for (int i = 0; i < 100 && rc == VORL_OK; ++i) {
            rc = VORLServerAddMessage(h, 1, chunk.data(), static_cast<int>(chunk.size()));
        }
        EXPECT_EQ(rc, VORL_ERR_NO_ROOM);
        int room = -1;
        ASSERT_EQ(VORLServerSpaceLeft(h, &room), VORL_OK);
        // A 1000-byte message was just refused, so the space left must be under 1000.
        EXPECT_LT(room, 1000);
        if (room > 0) {
            // A message of exactly the space left must still fit.
            EXPECT_EQ(VORLServerAddMessage(h, 2, chunk.data(), room), VORL_OK);
        }
        ASSERT_EQ(VORLServerEndPacket(h), VORL_OK);
        VORLPktHdr hdr {};
        wire::decode(r.view().replyArea(0, 0), hdr);
        EXPECT_LE(hdr.length, c.expected);
        // At most one 1000-byte chunk and its 20-byte header may go unused, so the reply is filled
        // close to the cap and not cut early.
        EXPECT_GT(hdr.length, c.expected - 1020);
        VORLServerDisconnect(h);
        // Dropping the router lets the next case build a fresh block with its own geometry.
        router_.reset();
    }
}

TEST_F(ServerTest, MalformedRequestsAreNeverReadPastTheirArea)
{
    FakeRouter& r = makeRouter({ 2, 100, 1000, 1 });
    r.connect(0);
    r.connect(1);
    VORLSERVERHANDLE h = server();
    // A header that claims more than the request area holds is refused when taken.
    std::vector<uint8_t> big = RequestPacket(1, 1, { { 1, std::string(50, 'a'), 0 } });
    // The length word at offset 14 of the packet header is set to 60000, more than the request
    // area holds.
    wire::putU16(big.data() + 14, 60000);
    ASSERT_TRUE(r.queue(0, 0, big));
    // The refused request is not handed out, so the call times out.
    EXPECT_EQ(VORLServerRecv(h, 0, 0), VORL_ERR_TIMEOUT);
    // A message whose length runs past its packet is refused when read.
    std::vector<uint8_t> bad = RequestPacket(2, 1, { { 1, "abc", 0 }, { 2, "de", 0 } });
    // 16 header bytes + 20 + 3 for message 0 + 2 lands on message 1's length field, set to 70,
    // past the end of the packet.
    wire::putU16(bad.data() + VORL_PKTHDR_SIZE + 20 + 3 + 2, 70);
    ASSERT_TRUE(r.queue(1, 0, bad));
    ASSERT_EQ(VORLServerRecv(h, 5, 0), VORL_OK);
    int type = 0;
    // Message 0 still reads normally; only the message that runs past its packet is refused.
    EXPECT_EQ(VORLServerMessageType(h, 0, &type), VORL_OK);
    EXPECT_EQ(VORLServerMessageType(h, 1, &type), VORL_ERR_PROTOCOL);
    // Read in order, as a host application reads, the same message is refused.
    EXPECT_EQ(VORLServerMessage(h, 0, &type, nullptr, nullptr, nullptr), VORL_OK);
    EXPECT_EQ(VORLServerMessage(h, 1, &type, nullptr, nullptr, nullptr), VORL_ERR_PROTOCOL);
    VORLServerDisconnect(h);
}

TEST_F(ServerTest, MessagesReadInOrderGiveTheirOwnFieldsAndThePacketsAddress)
{
    FakeRouter& r = makeRouter();
    r.connect(1);
    VORLSERVERHANDLE h = server();
    ASSERT_EQ(VORLServerConnect(h), VORL_OK);
    ASSERT_TRUE(r.queue(
        1, 1, RequestPacket(5, 1, { { 1, "a", 11 }, { 2, "bb", 12 }, { 3, "ccc", 13 } }, 0x0A0B0C0D)));
    ASSERT_EQ(VORLServerRecv(h, 5, 0), VORL_OK);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int type = 0, length = 0, value = 0;
        void* data = nullptr;
        ASSERT_EQ(VORLServerMessage(h, i, &type, &data, &length, &value), VORL_OK);
        EXPECT_EQ(type, i + 1);
        EXPECT_EQ(std::string(static_cast<char*>(data), static_cast<std::size_t>(length)),
            std::string(static_cast<std::size_t>(i + 1), static_cast<char>('a' + i)));
        EXPECT_EQ(value, 11 + i);
        // The message's own header in the request carries the packet's address.
        EXPECT_EQ(wire::getRaw32(static_cast<const uint8_t*>(data) - VORL_MSG_SIZE + 4), 0x0A0B0C0Du);
    }
    int type = 0;
    // Index 3 is past the last of the three messages.
    EXPECT_EQ(VORLServerMessage(h, 3, &type, nullptr, nullptr, nullptr), VORL_ERR_BAD_INDEX);
    EXPECT_EQ(VORLServerDisconnect(h), VORL_OK);
}

TEST_F(ServerTest, ClientRecordsReturnToEarlierRequestsAndForwardChecksOrigin)
{
    FakeRouter& r = makeRouter();
    r.connect(0);
    r.connect(2);
    VORLSERVERHANDLE h = server();
    // Client 0, window 1 sends sequence 7; client 2, window 0 sends sequence 8; the first Recv
    // takes the sequence 7 request.
    ASSERT_TRUE(r.queue(0, 1, RequestPacket(7, 1, { { 1, "a", 11 }, { 2, "bb", 12 } })));
    ASSERT_TRUE(r.queue(2, 0, RequestPacket(8, 1, { { 3, "c", 13 } })));
    ASSERT_EQ(VORLServerRecv(h, 5, 0), VORL_OK);
    VORLServerClient first {};
    // The record is taken with message 1 current, which later sets the forwarded message's handle.
    ASSERT_EQ(VORLServerGetClient(h, 1, &first), VORL_OK);
    EXPECT_EQ(first.clientSlot, 0);
    EXPECT_EQ(first.windowSlot, 1);
    ASSERT_EQ(VORLServerRecv(h, 5, 0), VORL_OK);
    // The second request is answered in full, so the server is now on the sequence 8 request.
    ASSERT_EQ(VORLServerSend(h, 30, "r8", 2), VORL_OK);

    VORLServerClient wrong = first;
    wrong.message = static_cast<const uint8_t*>(first.message) + 1;
    // A record whose message pointer is moved by one byte, or whose window slot is also changed,
    // is refused.
    EXPECT_EQ(VORLServerSetClient(h, &wrong), VORL_ERR_MSG_ADDRESS);
    wrong.windowSlot = 5;
    EXPECT_EQ(VORLServerSetClient(h, &wrong), VORL_ERR_MSG_ADDRESS);
    // The unchanged record returns the server to the sequence 7 request, so the next packet is
    // built in client 0's window 1.
    ASSERT_EQ(VORLServerSetClient(h, &first), VORL_OK);
    ASSERT_EQ(VORLServerStartPacket(h, 31, "r7", 2), VORL_OK);
    EXPECT_EQ(r.state(0, 1), blk::kStateBuilding);

    // A message that names this request is taken with the current routing words.
    std::vector<uint8_t> fwd(VORL_MSG_SIZE + 3);
    VORLMsg m {};
    m.type = 40;
    m.length = 3;
    // Sequence 7, client 0 and window 1 name the current request; the handle 999 is not kept.
    m.address = 0x0100007F;
    m.seq = 7;
    m.clientSlot = 0;
    m.windowSlot = 1;
    m.handle = 999;
    wire::encode(m, fwd.data());
    std::memcpy(fwd.data() + VORL_MSG_SIZE, "fwd", 3);
    ASSERT_EQ(VORLServerForwardMessage(h, fwd.data()), VORL_OK);
    m.seq = 8;
    wire::encode(m, fwd.data());
    // The same message with sequence 8 names another request and is refused.
    EXPECT_EQ(VORLServerForwardMessage(h, fwd.data()), VORL_ERR_OTHER_REQUEST);
    ASSERT_EQ(VORLServerEndPacket(h), VORL_OK);

    const std::vector<uint8_t> reply = r.reply(0, 1);
    VORLPktHdr hdr {};
    wire::decode(reply.data(), hdr);
    ASSERT_EQ(hdr.count, 2);
    EXPECT_EQ(hdr.seq, 7u);
    VORLMsg second {};
    // 16 packet-header bytes plus 20 + 2 for the first reply message "r7" skip to the forwarded
    // one.
    wire::decode(reply.data() + VORL_PKTHDR_SIZE + 22, second);
    EXPECT_EQ(second.type, 40);
    EXPECT_EQ(second.handle, 12u); // the handle of message 1, where the cursor stands
    EXPECT_EQ(second.clientSlot, VORL_CLIENT_SLOT_NONE);
    VORLServerDisconnect(h);
}

} // namespace
} // namespace vorl::test
