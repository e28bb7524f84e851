// bcbroadcaster: the host's broadcaster process, as a stand-in. It creates the
// broadcast server block of the "BCServer" section, takes the packets that host
// applications write into its ring and sends each as one UDP datagram to a loopback
// address ("Address", default 127.255.255.255, port "Port"), pacing itself so that
// a receiver on the same machine keeps up ("PacePackets" datagrams, then a pause
// of "PaceMicros" microseconds).
//
// usage: bcbroadcaster <config file> [ready file]   (ends on SIGTERM)
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "plinth/event.h"
#include "plinth/reslock.h"
#include "plinth/shmem.h"
#include "standin.h"
#include "vorl/bc.h"
#include "vorl/bc_block.h"
#include "vorl/util.h"

namespace {

using namespace vorl::bc;

struct Ring {
    PlinthShmem* shmem = nullptr;
    uint8_t* block = nullptr;
    PlinthReslock* lock = nullptr;
    PlinthEvent* event = nullptr;
    ~Ring()
    {
        if (block != nullptr)
            Store(block, kServerState, kStateStopped);
        if (event != nullptr)
            EventClose(EventCondemn(event));
        if (lock != nullptr)
            ReslockClose(ReslockCondemn(lock));
        if (shmem != nullptr)
            ShmemClose(ShmemCondemn(shmem));
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bcbroadcaster <config file> [ready file]\n");
        return 2;
    }
    hostsim::installStopHandlers();
    const hostsim::Settings settings(argv[1], "BCServer");
    int key = 0;
    // The key comes from the same config file and section. The lock and event keys default to the
    // next two numbers: key 5000 gives lock 5001 and event 5002.
    if (GetSharedMemoryKey(argv[1], nullptr, "BCServer", &key) != 0) {
        std::fprintf(stderr, "bcbroadcaster: no shared-memory key in %s\n", argv[1]);
        return 1;
    }
    const int ringSize = settings.integer("RingSize", 1 << 20);
    const int lockKey = settings.integer("LockKey", key + 1);
    const int eventKey = settings.integer("EventKey", key + 2);
    const int pacePackets = settings.integer("PacePackets", 4);
    const int paceMicros = settings.integer("PaceMicros", 1000);
    in_addr address {};
    if (!hostsim::loopbackAddress(settings.text("Address", "127.255.255.255"), &address)) {
        std::fprintf(stderr, "bcbroadcaster: Address must be a loopback address\n");
        return 1;
    }
    const int port = settings.integer("Port", 0);
    // Port defaults to 0, so a config without Port is refused here, as is any value outside the
    // 16-bit range.
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "bcbroadcaster: no Port\n");
        return 1;
    }

    Ring ring;
    ring.block = static_cast<uint8_t*>(GetBCSSharedMemory(&ring.shmem, key, 1, 16, ringSize, 1));
    ring.lock = ReslockCreate(lockKey);
    ring.event = EventCreate(eventKey);
    if (ring.block == nullptr || ring.lock == nullptr || ring.event == nullptr) {
        std::fprintf(stderr, "bcbroadcaster: cannot create the block, lock or event\n");
        return 1;
    }
    // The lock key goes into the server header, but the event key goes just past it at
    // kServerHeaderSize. The state becomes inactive only after the keys and interval are stored.
    Store(ring.block, kServerLockKey, lockKey);
    Store(ring.block + kServerHeaderSize, kBroadcasterEventKey, eventKey);
    Store(ring.block, kServerInterval, settings.integer("Interval", 1));
    Store(ring.block, kServerState, kStateInactive);

    // SO_BROADCAST is required because the default Address is a broadcast address, and sendto to
    // one fails without it.
    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    if (sock < 0 || setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        std::perror("bcbroadcaster: socket");
        return 1;
    }
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr = address;
    to.sin_port = htons(static_cast<uint16_t>(port));
    // The ready file is written only once the block, lock, event and socket all exist, so whoever
    // waits on it can start writing packets at once.
    hostsim::markReady(argc > 2 ? argv[2] : nullptr);

    ServerRingReader reader(ring.block, ServerRingAt(1, 16), ringSize);
    long sent = 0;
    int burst = 0;
    // When WaitForNew returns false the loop tests the stop request again, so SIGTERM is noticed
    // between waits.
    while (!hostsim::stopRequested()) {
        if (!reader.WaitForNew(ring.event, 1))
            continue;
        // This inner loop drains every packet already in the ring before waiting again. A null
        // packet without an error means the ring is empty.
        for (;;) {
            int length = 0;
            bool broken = false;
            const uint8_t* packet = nullptr;
            // A lock failure or an inconsistent ring ends the process with 1; Ring's destructor
            // then marks the block stopped.
            if (!reader.Take(ring.lock, &packet, &length, &broken)) {
                std::fprintf(stderr, "bcbroadcaster: cannot take the ring's lock, stopping\n");
                return 1;
            }
            if (broken) {
                std::fprintf(stderr, "bcbroadcaster: inconsistent ring, stopping\n");
                return 1;
            }
            if (packet == nullptr)
                break;
            // The space is still ours until Done: writers never pass the read position.
            if (sendto(sock, packet, static_cast<std::size_t>(length), MSG_NOSIGNAL,
                    reinterpret_cast<const sockaddr*>(&to), sizeof to)
                != length) {
                std::perror("bcbroadcaster: sendto");
            }
            // The packet is released and counted even when sendto failed, so the final count
            // includes unsent datagrams.
            reader.Done();
            ++sent;
            // With the defaults 4 and 1000, every fourth datagram is followed by a 1 ms sleep, a
            // ceiling of about 4000 datagrams a second. burst carries over between waits, and a
            // PacePackets of 0 or less sleeps after every packet.
            if (++burst >= pacePackets) {
                burst = 0;
                std::this_thread::sleep_for(std::chrono::microseconds(paceMicros));
            }
        }
    }
    close(sock);
    std::fprintf(stderr, "bcbroadcaster: %ld packets sent\n", sent);
    return 0;
}
