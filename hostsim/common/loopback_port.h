#pragma once
// A port number free on 127.0.0.1 for TCP and UDP alike right now, and for UDP
// on the loopback broadcast address, for tests and benchmarks that start a
// router: its service name of digits names every socket. Returns 0 when no
// such port turned up in a bounded number of tries.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace hostsim {

// Where a router's discovery listens besides its own address.
inline constexpr uint32_t kLoopbackBroadcast = 0x7FFFFFFFu; // 127.255.255.255, host order

// Whether a UDP socket of ours could have `port` (network order) on `address`
// (host order): nobody holds it there, nor on every address.
inline bool udpPortFree(uint32_t address, uint16_t port)
{
    const int u = socket(AF_INET, SOCK_DGRAM, 0);
    if (u < 0)
        return false;
    sockaddr_in sa {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = port;
    const bool available = bind(u, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    close(u);
    return available;
}

// Whether a router could take `port` (host order) on 127.0.0.1 with the
// broadcast address 127.255.255.255. The broadcast address counts: a peer or
// router of another test that listens there on the same port (from any 127.x
// address) would hear this router's clients' discovery, and might answer it.
inline bool routerPortFree(uint16_t port)
{
    return port != 0 && udpPortFree(INADDR_LOOPBACK, htons(port))
        && udpPortFree(kLoopbackBroadcast, htons(port));
}

inline uint16_t freeLoopbackPort()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int t = socket(AF_INET, SOCK_STREAM, 0);
        if (t < 0)
            return 0;
        sockaddr_in sa {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof sa;
        const bool bound = bind(t, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0
            && getsockname(t, reinterpret_cast<sockaddr*>(&sa), &len) == 0;
        // Checked while the TCP port is still ours, so that nobody takes it meanwhile.
        const bool available = bound && routerPortFree(ntohs(sa.sin_port));
        close(t);
        if (available)
            return ntohs(sa.sin_port);
    }
    return 0;
}

} // namespace hostsim
