// Messages per second through the broadcast ring: a host application builds
// packets of 100-byte messages with the library's broadcast server and writes them
// into the ring; a reader thread (standing in for the broadcaster, and waiting as
// the broadcaster does) takes each packet and copies every message out.
// The baseline is one thread copying the same messages into an area as large as
// the ring and out again with nothing but memcpy, on the ring writer's processor:
// the fastest the bytes can move at all, which no hand-over between threads
// flatters. Runs alternate; each run's ratio is the ring's rate over the
// baseline's in the same run, and the goal holds for every run: the worst is what
// counts. A two-thread memcpy (a writer thread copying in on the first processor,
// a reader thread copying out on the second, handing over every 250 messages
// through one published position, each spinning while it has to wait) is shown
// beside it: it costs the hand-over between two processors that the ring pays too.
// Every arm checks that the reader saw every message.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench_figures.h"
#include "plinth/event.h"
#include "plinth/persist.h"
#include "plinth/reslock.h"
#include "plinth/shmem.h"
#include "vorl/bc.h"
#include "vorl/bc_block.h"
#include "vorl/codec.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace vorl::bc;

constexpr int kMessageSize = 100;
constexpr long kMessages = 2000000;
constexpr int kPerPacket = 250;
constexpr int kRingSize = 4 << 20;
constexpr int kRuns = 7;
constexpr double kGoal = 0.25; // the ring's rate at least this share of the baseline's, in every run
constexpr int kBlockKey = 9301, kLockKey = 9302, kEventKey = 9303;

// Keeps the compiler from dropping or merging copies whose results it cannot see used.
inline void opaque(const void* p)
{
    asm volatile("" : : "r"(p) : "memory");
}

// What the reader does with each message in both arms: copies it out and looks at it.
struct Sink {
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kMessageSize);
    unsigned long sum = 0;
    long count = 0;
    void Take(const uint8_t* data, std::size_t n)
    {
        std::memcpy(buffer.data(), data, n);
        opaque(buffer.data());
        sum += buffer[n - 1];
        count += 1;
    }
};

// Every message was read and carried the right last byte.
void checkSink(const Sink& sink, const std::vector<char>& message, const char* arm)
{
    const unsigned long expected
        = static_cast<unsigned char>(message.back()) * static_cast<unsigned long>(kMessages);
    if (sink.count != kMessages || sink.sum != expected) {
        std::fprintf(stderr, "bc_bench: the %s reader saw %ld messages (checksum %lu, expected %lu)\n", arm,
            sink.count, sink.sum, expected);
        std::exit(1);
    }
}

// Copies out every message of a packet in wire form.
void takeMessages(const uint8_t* packet, int length, Sink& sink)
{
    const int count = vorl::wire::getU16(packet + 12);
    int at = VORL_BCPKTHDR_SIZE;
    for (int i = 0; i < count; ++i) {
        at = Round4(at);
        const int n = vorl::wire::getU16(packet + at + 2);
        if (n < 1 || at + VORL_BCMSG_SIZE + n > length)
            std::abort();
        sink.Take(packet + at + VORL_BCMSG_SIZE, static_cast<std::size_t>(n));
        at += VORL_BCMSG_SIZE + n;
    }
}

// Takes packets until `messages` messages were copied out, as the broadcaster
// does. The sink is the reader thread's own, so that what it writes for each
// message shares no cache line with the writer's stack.
Sink readAll(uint8_t* block, PlinthReslock* lock, PlinthEvent* event, long messages)
{
    ServerRingReader reader(block, ServerRingAt(1, 1), kRingSize);
    Sink sink;
    while (sink.count < messages) {
        int length = 0;
        bool broken = false;
        const uint8_t* packet = nullptr;
        if (!reader.Take(lock, &packet, &length, &broken) || broken)
            std::abort();
        if (packet == nullptr) {
            reader.WaitForNew(event, 1);
            continue;
        }
        takeMessages(packet, length, sink);
        reader.Done();
    }
    return sink;
}

double ringRate(uint8_t* block, PlinthReslock* lock, PlinthEvent* event, VORLBCSHANDLE server,
    const std::vector<char>& message, int readerProcessor)
{
    Sink sink;
    const auto start = Clock::now();
    std::thread reader([&] {
        vorlbench::pinTo({ readerProcessor });
        sink = readAll(block, lock, event, kMessages);
    });
    for (long i = 0; i < kMessages; ++i) {
        int rc = i % kPerPacket == 0 ? VORLBCServerStartPacket(server, 0, 1, message.data(), kMessageSize)
                                     : VORLBCServerAddMessage(server, 1, message.data(), kMessageSize);
        if (rc == 0 && i % kPerPacket == kPerPacket - 1)
            rc = VORLBCServerEndPacket(server);
        if (rc != 0) {
            std::fprintf(stderr, "bc_bench: send failed: %d\n", rc);
            std::exit(1);
        }
    }
    reader.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    checkSink(sink, message, "ring");
    return static_cast<double>(kMessages) / seconds;
}

// A position one thread publishes and the other waits for, on a line of its own.
struct alignas(64) Published {
    std::atomic<long> value { 0 };
};

void spinUntilAtLeast(const Published& position, long wanted)
{
    while (position.value.load(std::memory_order_acquire) < wanted)
        SpinPause();
}

// The same messages copied one by one into an area as large as the ring by a
// writer on `writerProcessor` and out again by a reader on `readerProcessor`.
double memcpyRate(const std::vector<char>& message, int writerProcessor, int readerProcessor)
{
    constexpr std::size_t kChunk = static_cast<std::size_t>(kPerPacket) * kMessageSize;
    std::vector<uint8_t> area(kRingSize);
    const long slots = static_cast<long>(area.size() / kChunk);
    constexpr long kChunks = kMessages / kPerPacket;
    static_assert(kMessages % kPerPacket == 0);
    Published written, read;
    Sink sink;
    vorlbench::pinTo({ writerProcessor });
    const auto start = Clock::now();
    std::thread reader([&] {
        vorlbench::pinTo({ readerProcessor });
        for (long chunk = 0; chunk < kChunks; ++chunk) {
            spinUntilAtLeast(written, chunk + 1);
            const uint8_t* from = area.data() + static_cast<std::size_t>(chunk % slots) * kChunk;
            for (int i = 0; i < kPerPacket; ++i)
                sink.Take(from + static_cast<std::size_t>(i) * kMessageSize, kMessageSize);
            read.value.store(chunk + 1, std::memory_order_release);
        }
    });
    for (long chunk = 0; chunk < kChunks; ++chunk) {
        spinUntilAtLeast(read, chunk + 1 - slots);
        uint8_t* to = area.data() + static_cast<std::size_t>(chunk % slots) * kChunk;
        for (int i = 0; i < kPerPacket; ++i) {
            opaque(message.data()); // the message is read anew each time, as the library must
            std::memcpy(to + static_cast<std::size_t>(i) * kMessageSize, message.data(), kMessageSize);
        }
        written.value.store(chunk + 1, std::memory_order_release);
    }
    reader.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    checkSink(sink, message, "memcpy");
    return static_cast<double>(kMessages) / seconds;
}

// The same messages copied into the area and out again by one thread.
double memcpyOneThreadRate(const std::vector<char>& message)
{
    std::vector<uint8_t> target(kRingSize);
    const std::size_t slots = target.size() / kMessageSize;
    Sink sink;
    const auto start = Clock::now();
    for (long i = 0; i < kMessages; ++i) {
        uint8_t* at = target.data() + static_cast<std::size_t>(i) % slots * kMessageSize;
        opaque(message.data());
        std::memcpy(at, message.data(), kMessageSize);
        sink.Take(at, kMessageSize);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    checkSink(sink, message, "one-thread memcpy");
    return static_cast<double>(kMessages) / seconds;
}

} // namespace

int main()
{
    const std::vector<int> processors = vorlbench::firstProcessors(2);
    const int writer = processors.empty() ? 0 : processors.front();
    const int reader = processors.size() > 1 ? processors[1] : writer;
    const std::string processor = vorlbench::pinTo({ writer });
    const std::string ns = "bcbench" + std::to_string(getpid()) + "_";
    setenv("PLINTH_NAMESPACE", ns.c_str(), 1);
    PlinthShmem* shmem = nullptr;
    auto* block = static_cast<uint8_t*>(GetBCSSharedMemory(&shmem, kBlockKey, 1, 1, kRingSize, 1));
    PlinthReslock* lock = ReslockCreate(kLockKey);
    PlinthEvent* event = EventCreate(kEventKey);
    if (block == nullptr || lock == nullptr || event == nullptr) {
        std::fprintf(stderr, "bc_bench: cannot create the block\n");
        return 1;
    }
    Store(block, kServerLockKey, kLockKey);
    Store(block + kServerHeaderSize, kBroadcasterEventKey, kEventKey);
    Store(block, kServerInterval, 1);
    const std::string ini = "/tmp/" + ns + "bc.ini";
    if (FILE* f = std::fopen(ini.c_str(), "w")) {
        std::fprintf(f, "[BCServer]\nshmkey=%d\n", kBlockKey);
        std::fclose(f);
    }
    VORLBCSHANDLE server = nullptr;
    if (VORLBCServerCreate(&server, ini.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "bc_bench: cannot attach the server\n");
        return 1;
    }
    VORLBCServerConnect(server);
    std::vector<char> message(kMessageSize);
    for (int i = 0; i < kMessageSize; ++i)
        message[static_cast<std::size_t>(i)] = static_cast<char>('A' + i % 26);

    // A first pass that is not counted: the ring's pages are mapped at their first
    // touch, while the baseline's area is written before its clock starts.
    ringRate(block, lock, event, server, message, reader);
    std::vector<double> rings, copies, copiesOneThread, ratios, ratiosTwoThreads;
    for (int run = 0; run < kRuns; ++run) {
        rings.push_back(ringRate(block, lock, event, server, message, reader));
        copies.push_back(memcpyRate(message, writer, reader));
        copiesOneThread.push_back(memcpyOneThreadRate(message));
        ratiosTwoThreads.push_back(rings.back() / copies.back());
        ratios.push_back(rings.back() / copiesOneThread.back());
    }
    const vorlbench::Spread ring = vorlbench::spreadOf(rings), copy = vorlbench::spreadOf(copies);
    const vorlbench::Spread oneThread = vorlbench::spreadOf(copiesOneThread);
    const vorlbench::Spread ratio = vorlbench::spreadOf(ratios);
    const vorlbench::Spread ratioTwoThreads = vorlbench::spreadOf(ratiosTwoThreads);
    std::printf("load %s; %d runs of %ld messages of %d bytes, %d per packet\n",
        vorlbench::loadAverage().c_str(), kRuns, kMessages, kMessageSize, kPerPacket);
    std::printf(
        "ring:   the application's thread (start, add, end packet) on processor %s, the broadcaster's\n"
        "        reader thread (lock, next packet, copy out) on processor %d\n",
        processor.c_str(), reader);
    std::printf("memcpy: one thread copying each message in and out again on processor %s\n", processor.c_str());
    std::printf("broadcast ring: %.2f M messages/s (median; %.2f to %.2f)\n", ring.median / 1e6,
        ring.min / 1e6, ring.max / 1e6);
    std::printf("memcpy:         %.2f M messages/s (median; %.2f to %.2f)\n", oneThread.median / 1e6,
        oneThread.min / 1e6, oneThread.max / 1e6);
    std::printf("ratio by run:  ");
    for (double r : ratios)
        std::printf(" %.3f", r);
    std::printf("\n");
    std::printf("ratio:          worst %.3fx, median %.3fx, best %.3fx (goal %.2fx in every run: %s)\n",
        ratio.min, ratio.median, ratio.max, kGoal, ratio.min >= kGoal ? "met" : "NOT met");
    std::printf(
        "two-thread memcpy, writer on processor %s, reader on %d, handing over every %d messages:\n"
        "                  %.2f M messages/s (median); ring at worst %.3fx, median %.3fx of it\n",
        processor.c_str(), reader, kPerPacket, copy.median / 1e6, ratioTwoThreads.min, ratioTwoThreads.median);

    VORLBCServerDisconnect(server);
    EventClose(EventCondemn(event));
    ReslockClose(ReslockCondemn(lock));
    ShmemClose(ShmemCondemn(shmem));
    SysStopPersistServer();
    std::remove(ini.c_str());
    return 0;
}
