/*
 * Exercises the broadcast server's C calls against a shared block that BCFixture prepares, reading
 * and setting the block's state, sequence, write and read positions and wrap mark directly through
 * bc::Load and bc::Store. A handle is created from an ini file naming the block, then packets are
 * built either by StartPacket, AddMessage and EndPacket or in one VORLBCServerSend, and each ended
 * packet lands in the ring at ringAt, rounded up to a multiple of 4. The tests check the bytes
 * written, the error codes of out-of-order or oversized calls, what a stopped block does to
 * writers, and how the ring wraps at its end.
 */
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bc_fixture.h"
#include "vorl/codec.h"

namespace vorl::test {
namespace {

using BCServerTest = BCFixture;

// Disconnects when the test leaves scope, so a failed ASSERT still releases the handle; a test
// that disconnects by itself must set h back to nullptr first, or the destructor disconnects a
// second time.
struct ServerHandle {
    VORLBCSHANDLE h = nullptr;
    ~ServerHandle()
    {
        if (h != nullptr)
            VORLBCServerDisconnect(h);
    }
};

// Traced layout: a 16-byte header, then each message as a 4-byte type and length plus its data,
// each starting on a multiple of 4. The first message runs from 16 to 25 and is padded to 28, the
// second from 28 to 40, the third ends at 45, which is the total in bytes 14 and 15; the ring
// takes 48.
TEST_F(BCServerTest, PacketBytesWithAlignedMessageHeaders)
{
    const std::string ini = makeServerBlock(4096);
    ServerHandle s;
    ASSERT_EQ(VORLBCServerCreate(&s.h, ini.c_str(), nullptr), 0);
    EXPECT_EQ(bc::Load(server, bc::kServerState), bc::kStateInactive);
    ASSERT_EQ(VORLBCServerConnect(s.h), 0);
    EXPECT_EQ(bc::Load(server, bc::kServerState), bc::kStateActive);
    // A known sequence lets header bytes 4 to 7 be checked; ending the packet writes 77 and leaves
    // 78.
    bc::Store(server, bc::kServerSeq, 77);

    ASSERT_EQ(VORLBCServerStartPacket(s.h, 0x01020304, 0x0A0B, "12345", 5), 0);
    ASSERT_EQ(VORLBCServerAddMessage(s.h, 0x0C, "abcdefgh", 8), 0);
    // The header's count stays 3, although this call returns 0.
    ASSERT_EQ(VORLBCServerAddMessage(s.h, 0x0D, nullptr, 3), 0); // null data adds nothing
    ASSERT_EQ(VORLBCServerAddMessage(s.h, 0x0E, "z", 1), 0);
    ASSERT_EQ(VORLBCServerEndPacket(s.h), 0);

    EXPECT_EQ(bc::Load(server, bc::kServerWritePos), 48);
    EXPECT_EQ(bc::Load(server, bc::kServerSeq), 78);
    const uint8_t* ring = server + ringAt;
    const uint8_t expected[48]
        = { 0x01, 0x02, 0x03, 0x04, 0, 0, 0, 77, 0xEE, 0xEE, 0xEE, 0xEE, 0, 3, 0, 45, // header, time skipped
              0x0A, 0x0B, 0, 5, '1', '2', '3', '4', '5', 0, 0, 0, // 3 bytes of padding
              0, 0x0C, 0, 8, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', // already aligned
              0, 0x0E, 0, 1, 'z', 0, 0, 0 }; // ring rounding
    // Bytes 8 to 11 hold the sending time in seconds, which fixed bytes cannot predict; they are
    // checked below to lie within the last 60 seconds.
    for (int i = 0; i < 48; ++i) {
        if (i >= 8 && i < 12)
            continue;
        EXPECT_EQ(ring[i], expected[i]) << "byte " << i;
    }
    const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_LE(wire::getU32(ring + 8), now);
    EXPECT_GE(wire::getU32(ring + 8) + 60, now);
}

// Message data is copied in pieces whose size depends on the length: every
// length class must arrive whole, with nothing of the caller's bytes after it.
TEST_F(BCServerTest, MessagesOfEveryLengthArriveWhole)
{
    const std::string ini = makeServerBlock(16384);
    ServerHandle s;
    ASSERT_EQ(VORLBCServerCreate(&s.h, ini.c_str(), nullptr), 0);
    const int lengths[]
        = { 0, 1, 3, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 100, 127, 128, 129, 1000 };
    std::vector<uint8_t> source(1100);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 7 + 1); // never 0
    // A first packet leaves the server's buffer full of bytes that are not 0.
    const std::vector<uint8_t> filler(2000, 0xFF);
    // The filler packet takes 16 + 4 + 2000 = 2020 bytes, so the packet under test starts at
    // offset 2020, read back as first.
    ASSERT_EQ(VORLBCServerSend(s.h, 0, 1, filler.data(), 2000), 0);
    const int first = bc::Load(server, bc::kServerWritePos);
    // The first length opens the packet and the others follow with type k + 1; starting each
    // source at offset k varies the alignment of the copied bytes.
    for (std::size_t k = 0; k < std::size(lengths); ++k) {
        const int rc = k == 0
            ? VORLBCServerStartPacket(s.h, 0, 1, source.data() + k, lengths[k])
            : VORLBCServerAddMessage(s.h, static_cast<int>(k + 1), source.data() + k, lengths[k]);
        ASSERT_EQ(rc, 0) << "length " << lengths[k];
    }
    ASSERT_EQ(VORLBCServerEndPacket(s.h), 0);

    const uint8_t* packet = server + ringAt + first;
    const int total = wire::getU16(packet + 14);
    ASSERT_EQ(wire::getU16(packet + 12), std::size(lengths));
    int at = VORL_BCPKTHDR_SIZE;
    for (std::size_t k = 0; k < std::size(lengths); ++k) {
        // Padding up to the next multiple of 4 must read 0 although the filler left 0xFF behind.
        for (; at % 4 != 0; ++at)
            EXPECT_EQ(packet[at], 0) << "padding before message " << k;
        EXPECT_EQ(wire::getU16(packet + at), k + 1);
        ASSERT_EQ(wire::getU16(packet + at + 2), lengths[k]);
        EXPECT_EQ(std::memcmp(
                      packet + at + VORL_BCMSG_SIZE, source.data() + k, static_cast<std::size_t>(lengths[k])),
            0)
            << "length " << lengths[k];
        at += VORL_BCMSG_SIZE + lengths[k];
    }
    // The header's total excludes the rounding after the last message, which must be 0 too.
    EXPECT_EQ(at, total);
    for (; at % 4 != 0; ++at)
        EXPECT_EQ(packet[at], 0) << "ring rounding";
}

// A packet of one message goes from the caller's buffer straight into the ring:
// its bytes must be those of the same packet started and ended, and its failures
// must leave no packet started, as the two calls would.
TEST_F(BCServerTest, SendWritesWhatStartAndEndWould)
{
    const std::string ini = makeServerBlock(65536);
    ServerHandle s;
    ASSERT_EQ(VORLBCServerCreate(&s.h, ini.c_str(), nullptr), 0);
    std::vector<uint8_t> source(29980);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 13 + 5);
    // Leaves bytes that are not 0 where the packets go, so that padding must be written.
    const std::vector<uint8_t> filler(20000, 0xFF);
    // Each send takes 20020 bytes, so the two end at 40040.
    ASSERT_EQ(VORLBCServerSend(s.h, 0, 1, filler.data(), 20000), 0);
    ASSERT_EQ(VORLBCServerSend(s.h, 0, 1, filler.data(), 20000), 0);
    // As if the broadcaster had read both and the writers had gone back to 0.
    bc::Store(server, bc::kServerReadPos, 40040);
    bc::Store(server, bc::kServerWrapMark, 40040);
    bc::Store(server, bc::kServerWritePos, 0);

    const int lengths[] = { 0, 1, 3, 4, 5, 17, 100, 129, 1000 };
    for (int length : lengths) {
        const int sent = bc::Load(server, bc::kServerWritePos);
        ASSERT_EQ(VORLBCServerSend(s.h, 0x01020304, 0x0A0B, source.data(), length), 0) << length;
        const int built = bc::Load(server, bc::kServerWritePos);
        ASSERT_EQ(VORLBCServerStartPacket(s.h, 0x01020304, 0x0A0B, source.data(), length), 0) << length;
        ASSERT_EQ(VORLBCServerEndPacket(s.h), 0) << length;
        const int end = bc::Load(server, bc::kServerWritePos);
        // Send and a start plus end must take the same room; for length 5, 16 + 4 + 5 = 25 rounds
        // to 28.
        ASSERT_EQ(built - sent, end - built) << length;
        EXPECT_EQ(built - sent, bc::Round4(16 + 4 + length));
        const uint8_t* a = server + ringAt + sent;
        const uint8_t* b = server + ringAt + built;
        // Sequence and time, bytes 4 to 11, differ between the two packets; the comparison covers
        // the first 4 bytes and everything from the count on, padding included.
        EXPECT_EQ(wire::getU32(a + 4) + 1, wire::getU32(b + 4)) << "sequence, length " << length;
        EXPECT_EQ(std::memcmp(a, b, 4), 0) << length;
        EXPECT_EQ(std::memcmp(a + 12, b + 12, static_cast<std::size_t>(built - sent - 12)), 0) << length;
    }

    // Too long for a packet or a stopped block: nothing written, nothing left started.
    const int before = bc::Load(server, bc::kServerWritePos);
    // A negative length and 29981, giving 16 + 4 + 29981 = 30001, are both over the 30000-byte
    // limit.
    EXPECT_EQ(VORLBCServerSend(s.h, 0, 1, source.data(), -1), VORL_ERR_NO_ROOM);
    EXPECT_EQ(VORLBCServerSend(s.h, 0, 1, source.data(), 29981), VORL_ERR_NO_ROOM);
    bc::Store(server, bc::kServerState, bc::kStateStopped);
    EXPECT_EQ(VORLBCServerSend(s.h, 0, 1, source.data(), 10), VORL_ERR_BC_STOPPED);
    bc::Store(server, bc::kServerState, bc::kStateActive);
    EXPECT_EQ(VORLBCServerEndPacket(s.h), VORL_ERR_PKT_NOT_STARTED);
    EXPECT_EQ(bc::Load(server, bc::kServerWritePos), before);
    // 16 + 4 + 29980 = 30000 is already a multiple of 4, so the write position moves by exactly
    // that.
    EXPECT_EQ(VORLBCServerSend(s.h, 0, 1, source.data(), 29980), 0); // the largest packet
    EXPECT_EQ(bc::Load(server, bc::kServerWritePos), before + 30000);
}

TEST_F(BCServerTest, PacketStateErrors)
{
    const std::string ini = makeServerBlock(4096);
    ServerHandle s;
    ASSERT_EQ(VORLBCServerCreate(&s.h, ini.c_str(), nullptr), 0);
    const std::vector<char> big(30000, 'x');
    EXPECT_EQ(VORLBCServerAddMessage(s.h, 1, "a", 1), VORL_ERR_PKT_NOT_STARTED);
    EXPECT_EQ(VORLBCServerEndPacket(s.h), VORL_ERR_PKT_NOT_STARTED);
    EXPECT_EQ(VORLBCServerResetPacket(s.h), VORL_ERR_PKT_NOT_STARTED);
    // A start is held to the 30000-byte packet limit, not to this ring of 4096, so 29980 starts
    // and only the end fails.
    EXPECT_EQ(VORLBCServerStartPacket(s.h, 0, 1, big.data(), 29981), VORL_ERR_NO_ROOM);
    EXPECT_EQ(VORLBCServerStartPacket(s.h, 0, 1, big.data(), 29980), 0); // 16 + 4 + 29980 = 30000
    EXPECT_EQ(VORLBCServerStartPacket(s.h, 0, 1, "a", 1), VORL_ERR_PKT_STARTED);
    // Even an empty message adds 4 bytes to a packet already at 30000.
    EXPECT_EQ(VORLBCServerAddMessage(s.h, 1, "", 0), VORL_ERR_NO_ROOM);
    EXPECT_EQ(VORLBCServerEndPacket(s.h), VORL_ERR_NO_ROOM); // more than half the ring
    // Reset drops the started packet, which is why the next Send reports NO_ROOM rather than
    // PKT_STARTED.
    EXPECT_EQ(VORLBCServerResetPacket(s.h), 0);
    EXPECT_EQ(VORLBCServerSend(s.h, 0, 1, big.data(), 29980), VORL_ERR_NO_ROOM); // nothing left started
    EXPECT_EQ(VORLBCServerStartPacket(s.h, 0, 1, "a", -1), VORL_ERR_NO_ROOM);
    EXPECT_EQ(VORLBCServerSend(s.h, 5, 1, "abc", 3), 0);
    EXPECT_EQ(bc::Load(server, bc::kServerWritePos), 24);

    // gone keeps the old value to show a disconnected handle is refused; s.h is cleared so
    // ServerHandle does not disconnect again.
    VORLBCSHANDLE gone = s.h;
    EXPECT_EQ(VORLBCServerDisconnect(s.h), 0);
    s.h = nullptr;
    EXPECT_EQ(VORLBCServerSend(gone, 5, 1, "abc", 3), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLBCServerSetActive(nullptr, 1), VORL_ERR_INVALID_HANDLE);
}

// A stopped block refuses the end of a packet but keeps it started and unwritten; once active
// again the same end writes 16 + 4 + 3 rounded to 24 bytes.
TEST_F(BCServerTest, StoppedBlockKeepsThePacketStarted)
{
    const std::string ini = makeServerBlock(4096);
    ServerHandle s;
    ASSERT_EQ(VORLBCServerCreate(&s.h, ini.c_str(), nullptr), 0);
    bc::Store(server, bc::kServerState, bc::kStateStopped);
    ASSERT_EQ(VORLBCServerStartPacket(s.h, 0, 1, "abc", 3), 0);
    EXPECT_EQ(VORLBCServerEndPacket(s.h), VORL_ERR_BC_STOPPED);
    EXPECT_EQ(VORLBCServerStartPacket(s.h, 0, 1, "abc", 3), VORL_ERR_PKT_STARTED);
    EXPECT_EQ(bc::Load(server, bc::kServerWritePos), 0);
    bc::Store(server, bc::kServerState, bc::kStateActive);
    EXPECT_EQ(VORLBCServerEndPacket(s.h), 0);
    EXPECT_EQ(bc::Load(server, bc::kServerWritePos), 24);
}

TEST_F(BCServerTest, RingWrapsWithItsMarkAndTheWriterWaitsWhenFull)
{
    // 200 bytes: four packets of 48 fill it to 192; the fifth goes back to 0.
    const std::string ini = makeServerBlock(200);
    ServerHandle s;
    ASSERT_EQ(VORLBCServerCreate(&s.h, ini.c_str(), nullptr), 0);
    const char data[29] = "twenty-nine bytes of message";
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(VORLBCServerSend(s.h, i, 1, data, 28), 0);
    EXPECT_EQ(bc::Load(server, bc::kServerWritePos), 192);

    // Nothing read yet: the fifth packet has nowhere to go.
    auto fifth = std::async(std::launch::async, [&] { return VORLBCServerSend(s.h, 4, 1, data, 28); });
    // Whatever happens below, a stopped block lets the waiting writer go.
    struct StopAtEnd {
        uint8_t* block;
        // Declared after fifth, this is destroyed first, so the stop reaches a still-blocked
        // writer before the future's destructor waits for the async call.
        ~StopAtEnd() { bc::Store(block, bc::kServerState, bc::kStateStopped); }
    } stopAtEnd { server };
    EXPECT_EQ(fifth.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);

    // Next gives the oldest packet and its length; Done moves the read position past it.
    bc::ServerRingReader reader(server, ringAt, 200);
    std::vector<uint32_t> values;
    bool broken = false;
    int length = 0;
    const uint8_t* packet = nullptr;
    for (int i = 0; i < 2; ++i) {
        packet = reader.Next(&length, &broken);
        ASSERT_NE(packet, nullptr);
        values.push_back(wire::getU32(packet));
        reader.Done();
        // 48 free bytes are not enough: the write would end where the reader stands,
        // which would read as an empty ring.
        if (i == 0) {
            EXPECT_EQ(fifth.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
        }
    }
    // After the second Done the reader stands at 96, so 48 bytes from 0 end short of it and the
    // fifth packet is written.
    ASSERT_EQ(fifth.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(fifth.get(), 0);
    EXPECT_EQ(bc::Load(server, bc::kServerWrapMark), 192);
    EXPECT_EQ(bc::Load(server, bc::kServerWritePos), 48);

    // The bound of 10 ends the loop should Next never return null; packets 2 and 3 come from 96
    // and 144, then the reader passes the wrap mark back to 0 for packet 4.
    for (int i = 0; i < 10 && (packet = reader.Next(&length, &broken)) != nullptr; ++i) {
        EXPECT_EQ(length, 16 + 4 + 28);
        values.push_back(wire::getU32(packet));
        reader.Done();
    }
    EXPECT_FALSE(broken);
    EXPECT_EQ(values, (std::vector<uint32_t> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(bc::Load(server, bc::kServerReadPos), 48);
    EXPECT_EQ(bc::Load(server, bc::kServerWritePos), 48);
}

TEST_F(BCServerTest, CreateFailures)
{
    VORLBCSHANDLE h = nullptr;
    // With VORLCONFIG unset, a null config path leaves nothing to read.
    EnvVar noConfig("VORLCONFIG", nullptr);
    EXPECT_EQ(VORLBCServerCreate(&h, nullptr, nullptr), VORL_ERR_NO_CONFIG);
    const std::string noBlock = dir.write("none.ini", "[BCServer]\nshmkey=7999\n");
    EXPECT_EQ(VORLBCServerCreate(&h, noBlock.c_str(), nullptr), VORL_ERR_NO_BLOCK);
    const std::string noService = dir.write("nosvc.ini", "[BCServer]\nService=no-such-service-here\n");
    EXPECT_EQ(VORLBCServerCreate(&h, noService.c_str(), nullptr), VORL_ERR_SERVICE);
    EXPECT_EQ(h, nullptr);

    const std::string ini = makeServerBlock(4096);
    // A lock key in the block other than the fixture's fails the create with MUTEX; the event key
    // stored after the server header fails it with EVENT. Each is put back before the next case.
    bc::Store(server, bc::kServerLockKey, 7998);
    EXPECT_EQ(VORLBCServerCreate(&h, ini.c_str(), nullptr), VORL_ERR_MUTEX);
    bc::Store(server, bc::kServerLockKey, kServerLockKey);
    bc::Store(server + bc::kServerHeaderSize, bc::kBroadcasterEventKey, 7997);
    EXPECT_EQ(VORLBCServerCreate(&h, ini.c_str(), nullptr), VORL_ERR_EVENT);
    bc::Store(server + bc::kServerHeaderSize, bc::kBroadcasterEventKey, kBroadcasterEvent);
    EXPECT_EQ(VORLBCServerCreate(&h, (ini + ",Elsewhere").c_str(), "7"), VORL_ERR_NO_BLOCK);
    // With both keys restored the same ini succeeds; h is no ServerHandle, so it is disconnected
    // here.
    EXPECT_EQ(VORLBCServerCreate(&h, ini.c_str(), nullptr), 0);
    EXPECT_EQ(VORLBCServerDisconnect(h), 0);
}

} // namespace
} // namespace vorl::test
