/*
 * Relays a router client's UDP discovery and TCP connections to the router, and on request cuts
 * one connection once a chosen message has reached the router and the router starts to answer. The
 * constructor binds a UDP socket and a TCP listener on its own address at the router's port, then
 * starts a thread in Run. Run polls the UDP socket, the listener and both sockets of each relay,
 * with a 100 ms timeout. The test thread talks to Run only through the atomics: the armed type and
 * count, the cut and connection counters, and the stop flag.
 */
#include "link_cutter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "vorl/codec.h"

namespace {

// What a client sends first on a new connection, before its packets.
constexpr std::size_t kConnectInfoSize = vorl::wire::kConnectInfoSize;

// Returns a socket of this type bound to address and port, both already in network order, or -1 if
// it cannot be created or bound; SO_REUSEADDR lets a quick rerun bind the same port again.
int BoundSocket(int type, uint32_t address, uint16_t port)
{
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = address;
    sa.sin_port = port;
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// send may write fewer bytes than asked, so this loops until all are out; MSG_NOSIGNAL turns a
// closed peer into an error instead of SIGPIPE, and any error or zero-byte send gives false.
bool SendAll(int fd, const uint8_t* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = send(fd, bytes, length, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the whole packet at p carries a message of the type.
bool Carries(const uint8_t* p, std::size_t length, int type)
{
    // Each message is a kMsgSize header followed by message.length bytes; the scan stops at
    // header.count messages or when the next message header would pass length, so a count of 3 in
    // a packet with room for two headers checks only two.
    VORLPktHdr header {};
    vorl::wire::decode(p, header);
    std::size_t at = vorl::wire::kPktHdrSize;
    for (int i = 0; i < header.count && at + vorl::wire::kMsgSize <= length; ++i) {
        VORLMsg message {};
        vorl::wire::decode(p + at, message);
        if (message.type == type)
            return true;
        at += vorl::wire::kMsgSize + message.length;
    }
    return false;
}

// One client connection paired with its own connection to the router; connectInfoLeft counts
// connect-info bytes still to skip before packets start, and cutOnAnswer means the next bytes from
// the router end both connections.
struct Relay {
    int client = -1;
    int router = -1;
    std::size_t connectInfoLeft = kConnectInfoSize;
    std::vector<uint8_t> unparsed; // the client's bytes not yet split into packets
    bool cutOnAnswer = false;

    // Setting both to -1 makes a second call harmless, and client < 0 marks the relay for removal
    // at the end of Run's round.
    void Close()
    {
        if (client >= 0)
            close(client);
        if (router >= 0)
            close(router);
        client = router = -1;
    }
};

} // namespace

// A bad address, failed bind or failed listen returns early with Ok() false and no thread; any
// socket already opened is closed by the destructor.
LinkCutter::LinkCutter(const std::string& ownAddress, const std::string& routerAddress, uint16_t port)
    : m_port(htons(port))
{
    in_addr own {};
    in_addr router {};
    if (inet_pton(AF_INET, ownAddress.c_str(), &own) != 1
        || inet_pton(AF_INET, routerAddress.c_str(), &router) != 1)
        return;
    m_router = router.s_addr;
    m_udp = BoundSocket(SOCK_DGRAM, own.s_addr, m_port);
    m_listener = BoundSocket(SOCK_STREAM, own.s_addr, m_port);
    if (m_udp < 0 || m_listener < 0 || listen(m_listener, 8) != 0)
        return;
    m_bOk = true;
    m_thread = std::thread([this] { Run(); });
}

// Run checks the stop flag once per round, so the join waits at most about one poll timeout;
// sockets are closed only after the join so the thread never polls a closed descriptor.
LinkCutter::~LinkCutter()
{
    m_bStop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_udp >= 0)
        close(m_udp);
    if (m_listener >= 0)
        close(m_listener);
}

void LinkCutter::Run()
{
    std::vector<Relay> relays;
    // Discovery answers from the router go to whichever other sender spoke last; before any has,
    // the address is all zero.
    sockaddr_in lastClient {};
    sockaddr_in routerAddress {};
    routerAddress.sin_family = AF_INET;
    routerAddress.sin_addr.s_addr = m_router;
    routerAddress.sin_port = m_port;
    while (!m_bStop.load()) {
        // Rebuilt every round because relays come and go: index 0 is UDP, 1 the listener, then the
        // client and router socket of each relay in turn.
        std::vector<pollfd> fds { { m_udp, POLLIN, 0 }, { m_listener, POLLIN, 0 } };
        for (const Relay& r : relays) {
            fds.push_back({ r.client, POLLIN, 0 });
            fds.push_back({ r.router, POLLIN, 0 });
        }
        if (poll(fds.data(), fds.size(), 100) <= 0)
            continue;

        if (fds[0].revents & POLLIN) {
            uint8_t datagram[2048];
            sockaddr_in from {};
            socklen_t fromLength = sizeof from;
            const ssize_t n = recvfrom(
                m_udp, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n > 0) {
                // Only the router's address and port count as the router; any other sender is a
                // client whose datagram goes to the router.
                const bool fromRouter = from.sin_addr.s_addr == m_router && from.sin_port == m_port;
                if (!fromRouter)
                    lastClient = from;
                const sockaddr_in& to = fromRouter ? lastClient : routerAddress;
                sendto(m_udp, datagram, static_cast<std::size_t>(n), MSG_NOSIGNAL,
                    reinterpret_cast<const sockaddr*>(&to), sizeof to);
            }
        }
        if (fds[1].revents & POLLIN) {
            Relay r;
            // The router connection is made synchronously; the relay is kept and counted only if
            // both the accept and the connect succeed, otherwise whatever was opened is closed.
            r.client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            r.router = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (r.client >= 0 && r.router >= 0
                && connect(r.router, reinterpret_cast<const sockaddr*>(&routerAddress), sizeof routerAddress)
                    == 0) {
                relays.push_back(std::move(r));
                ++m_nConnections;
            } else {
                r.Close();
            }
        }
        // The relays polled this round are the first ones of the list.
        const std::size_t polled = (fds.size() - 2) / 2;
        // Relays accepted above were appended after the polled ones and have no pollfd entries
        // yet, so they are read from the next round on.
        for (std::size_t i = 0; i < polled; ++i) {
            Relay& r = relays[i];
            uint8_t bytes[65536];
            if (fds[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = recv(r.client, bytes, sizeof bytes, 0);
                // The bytes go to the router before they are parsed, so the packet that arms a cut
                // always reaches the router.
                if (n <= 0 || !SendAll(r.router, bytes, static_cast<std::size_t>(n))) {
                    r.Close();
                    continue;
                }
                std::size_t from = 0;
                // The stream opens with connect info, not packets; with connectInfoLeft k and a
                // read of n bytes, min(k, n) are skipped, so the skip can span several reads.
                const std::size_t skipped = std::min(r.connectInfoLeft, static_cast<std::size_t>(n));
                r.connectInfoLeft -= skipped;
                from = skipped;
                r.unparsed.insert(r.unparsed.end(), bytes + from, bytes + n);
                // header.length is the whole packet including its header; an incomplete packet
                // stays in unparsed for the next read.
                while (r.unparsed.size() >= vorl::wire::kPktHdrSize) {
                    VORLPktHdr header {};
                    vorl::wire::decode(r.unparsed.data(), header);
                    if (header.length < vorl::wire::kPktHdrSize || r.unparsed.size() < header.length)
                        break;
                    const int armed = m_nArmedType.load();
                    // A packet with the sequence number of the last cut one is the client's resend
                    // after reconnecting and is let through uncut.
                    const bool resent = m_bCutOne && header.seq == m_nLastCutSequence;
                    if (armed >= 0 && !resent && Carries(r.unparsed.data(), header.length, armed)) {
                        r.cutOnAnswer = true;
                        m_bCutOne = true;
                        m_nLastCutSequence = header.seq;
                        // fetch_sub returns the old count: after ArmFor(t, 2) the first match
                        // leaves 1 and stays armed, the second leaves 0 and disarms.
                        if (m_nArmedTimes.fetch_sub(1) <= 1)
                            m_nArmedType.store(-1);
                    }
                    r.unparsed.erase(r.unparsed.begin(), r.unparsed.begin() + header.length);
                }
            }
            // A client side closed just above skips the router side of this relay.
            if (r.client >= 0 && (fds[3 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = recv(r.router, bytes, sizeof bytes, 0);
                if (n > 0 && r.cutOnAnswer) {
                    // The host has answered: the answer goes nowhere, and the link with it.
                    ++m_nCuts;
                    r.Close();
                } else if (n <= 0 || !SendAll(r.client, bytes, static_cast<std::size_t>(n))) {
                    r.Close();
                }
            }
        }
        // Closed relays are removed only after the loop, so fds indexes matched relays throughout
        // the round.
        std::erase_if(relays, [](const Relay& r) { return r.client < 0; });
    }
    for (Relay& r : relays)
        r.Close();
}
