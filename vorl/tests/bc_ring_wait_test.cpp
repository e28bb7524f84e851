// Waiting on the server ring: a writer that finds it full sleeps until the
// broadcaster reads on, a broadcaster that finds it empty sleeps until the next
// packet, and a broadcaster that is behind takes what it has seen published
// without the lock. The block's interval is a minute here, so a writer that gets
// going within the tests' bounds was woken, not timed out.
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bc_fixture.h"
#include "vorl/codec.h"
#include "waiting_thread.h"

namespace vorl::test {
namespace {

constexpr int kMinute = 60000;

class BCRingWaitTest : public BCFixture {
protected:
    void TearDown() override
    {
        for (VORLBCSHANDLE h : servers)
            VORLBCServerDisconnect(h);
        BCFixture::TearDown();
    }

    VORLBCSHANDLE attach(const std::string& ini)
    {
        VORLBCSHANDLE h = nullptr;
        EXPECT_EQ(VORLBCServerCreate(&h, ini.c_str(), nullptr), 0);
        servers.push_back(h);
        return h;
    }

    // A writer in a thread of its own that tells which thread it is, so the test
    // can see it asleep.
    std::future<int> sendInThread(VORLBCSHANDLE h, int value, std::atomic<pid_t>* tid)
    {
        return std::async(std::launch::async, [h, value, tid] {
            tid->store(CurrentThreadId());
            return VORLBCServerSend(h, value, 1, "twenty-eight bytes of data..", 28);
        });
    }

    // Every packet still in the ring, by its value, taken as the broadcaster takes them.
    std::vector<uint32_t> drain(bc::ServerRingReader& reader, PlinthReslock* lock)
    {
        std::vector<uint32_t> values;
        for (int i = 0; i < 100; ++i) {
            const uint8_t* packet = nullptr;
            int length = 0;
            bool broken = false;
            EXPECT_TRUE(reader.Take(lock, &packet, &length, &broken));
            EXPECT_FALSE(broken);
            if (packet == nullptr)
                break;
            values.push_back(wire::getU32(packet));
            reader.Done();
        }
        return values;
    }

    std::vector<VORLBCSHANDLE> servers;
};

// Lets writers still asleep go whatever happened in the test.
struct StopAtEnd {
    uint8_t* block;
    ~StopAtEnd()
    {
        bc::Store(block, bc::kServerState, bc::kStateStopped);
        bc::WakeRingWriters(block);
    }
};

TEST_F(BCRingWaitTest, FullRingWritersSleepUntilALateBroadcasterReadsOnAndNothingIsLost)
{
    // 200 bytes: four packets of 48 fill it to 192.
    const std::string ini = makeServerBlock(200, kMinute);
    PlinthReslock* lock = ReslockOpen(kServerLockKey);
    ASSERT_NE(lock, nullptr);
    VORLBCSHANDLE first = attach(ini);
    VORLBCSHANDLE second = attach(ini);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(VORLBCServerSend(i % 2 == 0 ? first : second, i, 1, "twenty-eight bytes of data..", 28), 0);

    std::atomic<pid_t> firstTid { 0 }, secondTid { 0 };
    std::future<int> fifth, sixth;
    StopAtEnd stop { server }; // before the futures wait for their writers
    fifth = sendInThread(first, 4, &firstTid);
    sixth = sendInThread(second, 5, &secondTid);
    // Both past their short look and asleep before the broadcaster comes back.
    ASSERT_TRUE(PollUntil([&] {
        return firstTid != 0 && secondTid != 0 && SleepsInFutexWait(firstTid) && SleepsInFutexWait(secondTid);
    }));
    EXPECT_EQ(fifth.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    bc::ServerRingReader reader(server, ringAt, 200);
    std::vector<uint32_t> values = drain(reader, lock);
    ASSERT_EQ(fifth.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    ASSERT_EQ(sixth.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(fifth.get(), 0);
    EXPECT_EQ(sixth.get(), 0);
    for (uint32_t value : drain(reader, lock))
        values.push_back(value);

    // Every packet once; the two late ones in whichever order their writers got the lock.
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(
        std::vector<uint32_t>(values.begin(), values.begin() + 4), (std::vector<uint32_t> { 0, 1, 2, 3 }));
    EXPECT_EQ(std::min(values[4], values[5]), 4u);
    EXPECT_EQ(std::max(values[4], values[5]), 5u);
    EXPECT_EQ(bc::Load(server, bc::kServerSeq), 6);
    ReslockClose(lock);
}

TEST_F(BCRingWaitTest, BroadcasterWaitingOnAnEmptyRingWakesOnTheNextPacket)
{
    const std::string ini = makeServerBlock(4096, kMinute);
    VORLBCSHANDLE h = attach(ini);
    PlinthEvent* event = EventOpen(kBroadcasterEvent);
    ASSERT_NE(event, nullptr);
    bc::ServerRingReader reader(server, ringAt, 4096);
    EXPECT_FALSE(reader.HasNew());

    std::atomic<pid_t> tid { 0 };
    auto waited = std::async(std::launch::async, [&] {
        tid.store(CurrentThreadId());
        return reader.WaitForNew(event, 30);
    });
    ASSERT_TRUE(PollUntil([&] { return tid != 0 && SleepsInFutexWait(tid); }));
    ASSERT_EQ(VORLBCServerSend(h, 7, 1, "news", 4), 0);
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(waited.get());
    // Something already there is found without sleeping.
    EXPECT_TRUE(reader.WaitForNew(event, 30));
    EventClose(event);
}

TEST_F(BCRingWaitTest, PacketsSeenPublishedAreTakenWhileAWriterHoldsTheLock)
{
    // 200 bytes again: the second batch starts at 0 again, after the wrap mark.
    const std::string ini = makeServerBlock(200, kMinute);
    PlinthReslock* lock = ReslockOpen(kServerLockKey);
    ASSERT_NE(lock, nullptr);
    VORLBCSHANDLE h = attach(ini);
    bc::ServerRingReader reader(server, ringAt, 200);
    std::vector<uint32_t> values;
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(VORLBCServerSend(h, i, 1, "twenty-eight bytes of data..", 28), 0);
    for (uint32_t value : drain(reader, lock))
        values.push_back(value);
    for (int i = 4; i < 7; ++i)
        ASSERT_EQ(VORLBCServerSend(h, i, 1, "twenty-eight bytes of data..", 28), 0);

    const uint8_t* packet = nullptr;
    int length = 0;
    bool broken = false;
    ASSERT_TRUE(reader.Take(lock, &packet, &length, &broken));
    ASSERT_NE(packet, nullptr);
    values.push_back(wire::getU32(packet));
    reader.Done();
    // A writer in the middle of a packet: what was seen published is still taken.
    ASSERT_EQ(ReslockGetWrite(lock), 1);
    for (int i = 0; i < 2; ++i) {
        packet = reader.NextSeen(&length, &broken);
        ASSERT_NE(packet, nullptr) << i;
        EXPECT_EQ(length, 48);
        values.push_back(wire::getU32(packet));
        reader.Done();
    }
    EXPECT_EQ(reader.NextSeen(&length, &broken), nullptr);
    EXPECT_FALSE(broken);
    ReslockReleaseWrite(lock);
    EXPECT_EQ(values, (std::vector<uint32_t> { 0, 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(bc::Load(server, bc::kServerReadPos), bc::Load(server, bc::kServerWritePos));
    ReslockClose(lock);
}

} // namespace
} // namespace vorl::test
