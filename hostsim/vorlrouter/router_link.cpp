// One client connection of the router: the connect information, the plug-in
// handshake, request packets into the shared block and replies back out.
#include <arpa/inet.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

#include "plinth/time.h"
#include "router.h"
#include "vorl/codec.h"
#include "vorl/server.h"
#include "vorl/util.h"

namespace vorlrouter {

namespace blk = vorl::block;
namespace wire = vorl::wire;

namespace {

std::atomic<int32_t> nextConnectionId { 1 };
// How much one look at the socket may find (at least one whole request).
constexpr std::size_t kLookAheadBytes = 64 * 1024;
// How often a blocked reader looks whether its link or the router stops.
constexpr int kStopCheckMs = 200;

// The link's reader and reply sender only move bytes between the client's
// socket and the shared block. Woken by a client's send or a host
// application's reply, they need not take the processor from the one that
// woke them, which goes on to send or answer more: where processors are few,
// a window of requests is then read, and the replies ready together are sent,
// in one call each instead of the processor changing hands at every packet.
// Their share of the processor is unchanged; where the policy cannot be set
// the thread runs as before.
void letWakersRunOn()
{
    const sched_param none {};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
}

enum class Wait { Ready, Stopped, Closed };

// Waits in short slices until `fd` has data, the link stops, or `limitMs` passes.
Wait waitReadable(int fd, const std::atomic<bool>& stopping, const Router& router, int limitMs)
{
    const unsigned start = TimeTickCount();
    for (;;) {
        if (stopping.load() || router.stopping())
            return Wait::Stopped;
        pollfd p { fd, POLLIN, 0 };
        const int rc = poll(&p, 1, 200);
        if (rc > 0)
            return Wait::Ready;
        if (rc < 0 && errno != EINTR)
            return Wait::Closed;
        if (limitMs >= 0 && TimeTickDelta(TimeTickCount(), start) >= static_cast<unsigned>(limitMs))
            return Wait::Closed;
    }
}

} // namespace

Link::Link(Router& router, int fd, uint32_t address)
    : router_(router)
    , fd_(fd)
    , address_(address)
{
    const int w = router.config().window;
    inUse_.assign(static_cast<std::size_t>(w), false);
    seqOf_.assign(static_cast<std::size_t>(w), 0);
    batch_.reserve(static_cast<std::size_t>(w));
    batchSlots_.reserve(static_cast<std::size_t>(w));
}

Link::~Link()
{
    stop();
    if (reader_.joinable())
        reader_.join();
}

void Link::start()
{
    reader_ = std::thread([this] { readerMain(); });
}

void Link::stop()
{
    stopping_.store(true);
    windowFree_.notify_all();
}

bool Link::sendBytes(const uint8_t* data, std::size_t length)
{
    std::lock_guard<std::mutex> guard(sendLock_);
    while (length > 0) {
        const ssize_t n = send(fd_, data, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads exactly `length` bytes.
static bool readExact(int fd, uint8_t* out, std::size_t length, const std::atomic<bool>& stopping,
    const Router& router, int limitMs)
{
    std::size_t have = 0;
    while (have < length) {
        if (waitReadable(fd, stopping, router, limitMs) != Wait::Ready)
            return false;
        const ssize_t n = recv(fd, out + have, length - have, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // closed by the peer, or an error
        have += static_cast<std::size_t>(n);
    }
    return true;
}

void Link::readerMain()
{
    letWakersRunOn();
    if (handshake())
        serve();
    wakeHosts(); // requests queued before the link ended are still answered
    stopping_.store(true);
    shutdown(fd_, SHUT_RDWR);
    windowFree_.notify_all();
    if (replier_.joinable()) {
        EventSetToUnblocked(router_.block().slotEvent(slot_));
        replier_.join();
    }
    release();
    finished_.store(true);
}

// The largest reply a host application may build for this client: what the
// client accepts and the block holds, less what the plug-ins add on the way
// out, so that a full reply still fits both once transformed.
int32_t Link::largestReply(uint32_t clientAccepts)
{
    const int32_t b = router_.block().view().geometry().b;
    const bool clientSmaller = clientAccepts > 0 && clientAccepts < static_cast<uint32_t>(b);
    const int32_t room = clientSmaller ? static_cast<int32_t>(clientAccepts) : b;
    std::lock_guard<std::mutex> guard(router_.pluginLock());
    PluginPktRecord rec {};
    rec.word1 = slot_;
    int overhead = 0;
    if (PluginsGetPktOverhead(router_.plugins(), &rec, &overhead) != VORL_PLUGIN_OK)
        return 0;
    return overhead > 0 ? room - overhead : room;
}

bool Link::handshake()
{
    uint8_t bytes[VORL_CONNECTINFO_SIZE];
    if (!readExact(fd_, bytes, sizeof bytes, stopping_, router_, 10000))
        return false;
    ConnectInfo theirs {};
    wire::decode(bytes, theirs);
    const RouterConfig& cfg = router_.config();
    const blk::View& v = router_.block().view();
    id_ = nextConnectionId.fetch_add(1);
    const int32_t maxReply = largestReply(theirs.recvBufferSize);
    if (maxReply <= VORL_PKTHDR_SIZE) {
        std::fprintf(stderr, "vorlrouter: the plug-ins leave no room for a reply; connection refused\n");
        return false;
    }
    MutexGet(router_.block().clientMutex());
    for (int c = 0; c < cfg.clients; ++c) {
        uint8_t* e = v.client(c);
        if (blk::loadI32(e + blk::kCliConnected) == 0 && blk::getI32(e + blk::kCliOperator) == -1) {
            blk::putI32(e + blk::kCliMaxReply, maxReply);
            blk::putI32(e + blk::kCliMaxRequest, static_cast<int32_t>(theirs.sendBufferSize));
            blk::putI32(e + blk::kCliReset1, static_cast<int32_t>(address_));
            blk::putI32(e + blk::kCliReset2, id_);
            blk::storeI32(e + blk::kCliConnected, 1);
            slot_ = c;
            break;
        }
    }
    MutexRelease(router_.block().clientMutex());
    if (slot_ < 0) {
        std::fprintf(stderr, "vorlrouter: no free client slot; connection refused\n");
        return false;
    }
    router_.countClient(1);
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &address_, text, sizeof text);
    std::printf("vorlrouter: client slot %d connected from %s\n", slot_, text);
    std::fflush(stdout);
    ConnectInfo ours {};
    std::strncpy(ours.hostType, cfg.hostType.c_str(), sizeof ours.hostType - 1);
    ours.version = VORL_PROTOCOL_VERSION;
    ours.sendBufferSize = static_cast<uint32_t>(cfg.replySize);
    ours.recvBufferSize = static_cast<uint32_t>(cfg.requestSize);
    ours.windowSize = static_cast<uint32_t>(cfg.window);
    ours.load = static_cast<uint32_t>(cfg.load + router_.connectedClients());
    wire::encode(ours, bytes);
    if (!sendBytes(bytes, sizeof bytes))
        return false;
    EventSetToBlocked(router_.block().slotEvent(slot_));
    replier_ = std::thread([this] { replierMain(); });
    std::lock_guard<std::mutex> guard(router_.pluginLock());
    PluginClientRecord rec { slot_, nullptr };
    return PluginsOnClientConnect(router_.plugins(), &rec) != VORL_PLUGIN_FAIL;
}

// Request packets are taken in batches: one look at what the socket holds
// finds every whole packet in it, which are queued from there and then dropped
// from the socket in one read that copies nothing. A plug-in packet is left in
// the socket for the plug-ins, which read it themselves; a packet only partly
// there is read whole.
bool Link::serve()
{
    const RouterConfig& cfg = router_.config();
    std::vector<uint8_t> packet(static_cast<std::size_t>(cfg.requestSize));
    std::vector<uint8_t> seen(std::max<std::size_t>(packet.size(), kLookAheadBytes));
    bool handshaking = true;
    int round = VORL_PLUGIN_ROUND_FIRST;
    // Blocking looks that end now and then, so that a stop is noticed as
    // with the slices of waitReadable.
    const timeval slice { 0, kStopCheckMs * 1000 };
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
    for (;;) {
        wakeHosts();
        if (stopping_.load() || router_.stopping())
            return false;
        const ssize_t n = recv(fd_, seen.data(), seen.size(), MSG_PEEK);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return false; // closed by the peer, or an error
        const std::size_t have = static_cast<std::size_t>(n);
        if (have < VORL_PKTHDR_SIZE) {
            if (!awaitHeader())
                return false;
            continue;
        }
        std::size_t taken = 0;
        VORLPktHdr hdr {};
        for (;;) {
            wire::decode(seen.data() + taken, hdr);
            if (hdr.seq == VORL_PLUGIN_SEQ)
                break;
            handshaking = false;
            if (hdr.kind != VORL_PKT_KIND || hdr.length < VORL_PKTHDR_SIZE || hdr.length > packet.size()) {
                std::fprintf(stderr, "vorlrouter: bad packet (kind %d, length %d) from client slot %d\n",
                    hdr.kind, hdr.length, slot_);
                return false;
            }
            if (taken + hdr.length > have)
                break;
            if (!queueRequest(seen.data() + taken, hdr.length))
                return false;
            taken += hdr.length;
            if (taken + VORL_PKTHDR_SIZE > have)
                break;
        }
        if (taken > 0) {
            if (!discard(seen.data(), taken))
                return false;
            continue;
        }
        if (hdr.seq == VORL_PLUGIN_SEQ) {
            if (!takePluginPacket(handshaking, round))
                return false;
            continue;
        }
        // A request larger than what has arrived so far.
        if (!readExact(fd_, packet.data(), hdr.length, stopping_, router_, 10000))
            return false;
        if (!queueRequest(packet.data(), hdr.length))
            return false;
    }
}

// Sleeps until a whole packet header is there, or a slice has passed: a
// header cut short by the network is waited for, never looked at over and
// over. False when the client has closed its side mid-header, so that no
// more bytes can come.
bool Link::awaitHeader()
{
    uint8_t head[VORL_PKTHDR_SIZE];
    const ssize_t n = recv(fd_, head, sizeof head, MSG_PEEK | MSG_WAITALL);
    if (n == static_cast<ssize_t>(sizeof head))
        return true;
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
        return false;
    // A short look ends at the slice or at the peer's end of sending.
    pollfd p { fd_, POLLRDHUP, 0 };
    return poll(&p, 1, 0) == 0 || (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0;
}

// Drops bytes already looked at from the socket. `seen` holds them and is as
// long as them: MSG_TRUNC makes the kernel write nothing into it, but tools
// that check memory take every byte the call reports for written there.
bool Link::discard(uint8_t* seen, std::size_t length)
{
    while (length > 0) {
        // MSG_TRUNC on a stream socket drops the bytes without copying them.
        const ssize_t n = recv(fd_, seen, length, MSG_TRUNC);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return false;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool Link::takePluginPacket(bool handshaking, int& round)
{
    std::lock_guard<std::mutex> guard(router_.pluginLock());
    int more = 0;
    const int r = handshaking ? round : VORL_PLUGIN_ROUND_AMONG_REPLIES;
    // The server half keeps its keys per connection: the slot tells them apart.
    if (PluginsRecvPluginPktOnConnection(
            router_.plugins(), fd_, 5, 2, 10, static_cast<int>(address_), slot_, r, &more)
        != 0)
        return false;
    round = VORL_PLUGIN_ROUND_LATER;
    // Every plug-in packet of the client's handshake is answered by one of ours.
    if (handshaking) {
        if (!PluginsHasPluginPktStarted(router_.plugins()))
            PluginsStartPluginPkt(router_.plugins());
        std::lock_guard<std::mutex> sending(sendLock_);
        if (PluginsSendPluginPkt(router_.plugins(), fd_) != 0)
            return false;
    }
    return true;
}

int Link::takeWindowSlot()
{
    std::unique_lock<std::mutex> lock(windowLock_);
    for (;;) {
        for (std::size_t s = 0; s < inUse_.size(); ++s) {
            if (!inUse_[s]) {
                inUse_[s] = true;
                return static_cast<int>(s);
            }
        }
        if (stopping_.load() || router_.stopping())
            return -1;
        // The replies that free a slot come from requests already queued.
        wakeHosts();
        windowFree_.wait_for(lock, std::chrono::milliseconds(200));
    }
}

bool Link::queueRequest(const uint8_t* packet, std::size_t length)
{
    const int s = takeWindowSlot();
    if (s < 0)
        return false;
    SharedBlock& b = router_.block();
    const blk::View& v = b.view();
    uint8_t* req = v.requestArea(slot_, s);
    VORLPktHdr hdr {};
    wire::decode(packet, hdr);
    {
        std::lock_guard<std::mutex> guard(router_.pluginLock());
        PluginPktRecord rec {};
        rec.seq = hdr.seq;
        rec.word1 = slot_;
        rec.word2 = s;
        rec.packet = const_cast<uint8_t*>(packet);
        rec.pktClass = hdr.pktClass;
        rec.count = hdr.count;
        rec.length = static_cast<int32_t>(length);
        rec.recvTimeout = -1;
        int out = 0;
        const int rc = PluginsRecvFromNet(router_.plugins(), &rec, packet + VORL_PKTHDR_SIZE,
            static_cast<int>(length - VORL_PKTHDR_SIZE), req + VORL_PKTHDR_SIZE,
            v.geometry().a - VORL_PKTHDR_SIZE, &out);
        if (rc != VORL_PLUGIN_OK || PluginsOnRecvFromNet(router_.plugins(), &rec) != VORL_PLUGIN_OK)
            return false;
        hdr.length = static_cast<uint16_t>(VORL_PKTHDR_SIZE + out);
    }
    hdr.address = address_; // the host applications learn who asked
    wire::encode(hdr, req);
    {
        std::lock_guard<std::mutex> guard(windowLock_);
        seqOf_[static_cast<std::size_t>(s)] = hdr.seq;
    }
    uint8_t* rs = v.replyState(slot_, s);
    std::memset(rs + blk::kRsHeader, 0, VORL_PKTHDR_SIZE);
    blk::storeI32(rs + blk::kRsState, blk::kStateNone);
    const int pktClass = hdr.pktClass > 0 ? hdr.pktClass : 1;
    // The ring holds n entries; a request waits here until one is free.
    for (;;) {
        MutexGet(b.queueMutex());
        const int32_t wi = blk::getI32(v.base() + blk::kHdrQueueWrite);
        const uint8_t* e = v.queueEntry(wi >= 0 && wi < v.geometry().n ? wi : 0);
        const bool room = blk::getI32(e + blk::kQueClient) == -1 || blk::getI32(e + blk::kQueClass) == 0
            || blk::getI32(e + blk::kQueWindow) == -1;
        const bool added
            = room && AddToMessageQueue(v.base(), v.queueEntry(0), b.queueMutex(), slot_, s, pktClass) != 0;
        MutexRelease(b.queueMutex());
        if (added)
            break;
        if (stopping_.load() || router_.stopping())
            return false;
        // Host applications free entries as fast as they take them, once woken.
        wakeHosts();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    wakePending_ = true;
    return true;
}

// The host applications are woken once for all requests queued since they
// were last woken, and always before the reader waits for anything: a batch
// read from the socket reaches them in one wake-up instead of one each.
void Link::wakeHosts()
{
    if (!wakePending_)
        return;
    wakePending_ = false;
    EventSetToUnblocked(router_.block().wake());
}

void Link::replierMain()
{
    letWakersRunOn();
    PlinthEvent* ev = router_.block().slotEvent(slot_);
    const uint8_t* connected = router_.block().view().client(slot_) + blk::kCliConnected;
    while (!stopping_.load() && !router_.stopping()) {
        // Blocks until a host application signals a reply (or a second passes,
        // so that a stop is noticed): a spinning look would take the CPU the
        // host applications and the other links need to make replies.
        EventWait(ev, 1);
        // Blocked before the scan: a reply made ready after it signals again.
        EventSetToBlocked(ev);
        if (blk::loadI32(connected) == 0) {
            // A host application reset the router: this client is dropped.
            stopping_.store(true);
            shutdown(fd_, SHUT_RDWR);
            windowFree_.notify_all();
            return;
        }
        sendReadyReplies();
    }
}

// Every ready reply of this client's window goes out. Replies that travel as
// they lie in the block are sent together, in one call for all that are ready,
// instead of one call each; a reply's window slot is given back only once its
// bytes are out, so that no new reply is written over one still waiting.
void Link::sendReadyReplies()
{
    const blk::View& v = router_.block().view();
    for (int s = 0; s < v.geometry().w; ++s) {
        uint8_t* state = v.replyState(slot_, s) + blk::kRsState;
        if (blk::loadI32(state) != blk::kStateReady)
            continue;
        const uint8_t* area = v.replyArea(slot_, s);
        VORLPktHdr hdr {};
        wire::decode(area, hdr);
        bool inUse = false;
        uint32_t seq = 0;
        {
            std::lock_guard<std::mutex> guard(windowLock_);
            inUse = inUse_[static_cast<std::size_t>(s)];
            seq = seqOf_[static_cast<std::size_t>(s)];
        }
        const bool valid
            = hdr.kind == VORL_PKT_KIND && hdr.length >= VORL_PKTHDR_SIZE && hdr.length <= v.geometry().b;
        if (inUse && valid && hdr.seq == seq) {
            if (!sendReply(s, area, hdr))
                stopping_.store(true);
            continue; // finished when it has gone out
        }
        if (inUse) {
            std::fprintf(
                stderr, "vorlrouter: dropped a reply that answers no request of client slot %d\n", slot_);
        }
        blk::storeI32(state, blk::kStateNone);
        if (inUse && !valid) {
            std::lock_guard<std::mutex> guard(windowLock_);
            inUse_[static_cast<std::size_t>(s)] = false;
            windowFree_.notify_all();
        }
    }
    if (!flushBatch())
        stopping_.store(true);
}

// Sends one reply, or adds it to the batch when the plug-ins leave its bytes as
// they are. Whatever the plug-ins send of their own goes out in its place in
// the order: the batch before it is sent first.
bool Link::sendReply(int window, const uint8_t* area, const VORLPktHdr& hdr)
{
    std::lock_guard<std::mutex> guard(router_.pluginLock());
    PluginSet* set = router_.plugins();
    const bool transforms = PluginsHaveSendToNet(set) != 0;
    if (PluginsHasPluginPktStarted(set) || transforms) {
        bool sent = flushBatch();
        if (sent && PluginsHasPluginPktStarted(set)) {
            std::lock_guard<std::mutex> sending(sendLock_);
            sent = PluginsSendPluginPkt(set, fd_) == 0;
        }
        if (!sent) {
            finishReply(window);
            return false;
        }
    }
    if (transforms) {
        int rc = 0;
        {
            std::lock_guard<std::mutex> sending(sendLock_);
            rc = PluginsSendPacket(set, fd_, slot_, window, area, router_.block().view().geometry().b, 0);
        }
        finishReply(window);
        return rc == 0;
    }
    // As the library's own send does for a packet that goes out unchanged.
    PluginPktRecord rec { hdr.seq, slot_, window, const_cast<uint8_t*>(area), hdr.pktClass, hdr.count, 0, 0,
        hdr.length, -1, 0, 0, PluginsDefaultContext(set) };
    if (PluginsOnSendToNet(set, &rec) != VORL_PLUGIN_OK) {
        finishReply(window);
        return false;
    }
    batch_.push_back(iovec { const_cast<uint8_t*>(area), hdr.length });
    batchSlots_.push_back(window);
    return true;
}

// Sends the batched replies in one call (more only when the socket takes
// part of them) and gives their window slots back.
bool Link::flushBatch()
{
    if (batch_.empty())
        return true;
    bool sent = true;
    {
        std::lock_guard<std::mutex> sending(sendLock_);
        std::size_t first = 0;
        while (first < batch_.size()) {
            msghdr msg {};
            msg.msg_iov = batch_.data() + first;
            msg.msg_iovlen = std::min<std::size_t>(batch_.size() - first, IOV_MAX);
            const ssize_t n = sendmsg(fd_, &msg, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                sent = false;
                break;
            }
            // Steps over what went out; a reply sent in part is resumed where it stopped.
            std::size_t left = static_cast<std::size_t>(n);
            while (first < batch_.size() && left >= batch_[first].iov_len)
                left -= batch_[first++].iov_len;
            if (left > 0) {
                batch_[first].iov_base = static_cast<uint8_t*>(batch_[first].iov_base) + left;
                batch_[first].iov_len -= left;
            }
        }
    }
    for (int window : batchSlots_)
        finishReply(window);
    batch_.clear();
    batchSlots_.clear();
    return sent;
}

// The reply of `window` has gone out, or could not (the caller then stops the
// link): its state is cleared and the slot is free for the client's next request.
void Link::finishReply(int window)
{
    blk::storeI32(router_.block().view().replyState(slot_, window) + blk::kRsState, blk::kStateNone);
    std::lock_guard<std::mutex> guard(windowLock_);
    inUse_[static_cast<std::size_t>(window)] = false;
    windowFree_.notify_all();
}

void Link::release()
{
    if (slot_ < 0) {
        close(fd_);
        return;
    }
    // Requests still with the host applications are waited for a little, so
    // that their replies cannot reach the next client of this slot.
    const blk::View& v = router_.block().view();
    for (int tries = 0; tries < 300 && v.running(); ++tries) {
        bool busy = false;
        for (int s = 0; s < v.geometry().w; ++s) {
            uint8_t* state = v.replyState(slot_, s) + blk::kRsState;
            std::lock_guard<std::mutex> guard(windowLock_);
            if (inUse_[static_cast<std::size_t>(s)] && blk::loadI32(state) == blk::kStateReady) {
                blk::storeI32(state, blk::kStateNone);
                inUse_[static_cast<std::size_t>(s)] = false;
            }
            busy = busy || inUse_[static_cast<std::size_t>(s)];
        }
        if (!busy)
            break;
        SysSleep(10);
    }
    {
        std::lock_guard<std::mutex> guard(router_.pluginLock());
        PluginClientRecord rec { slot_, nullptr };
        PluginsOnClientDisconnect(router_.plugins(), &rec);
    }
    uint8_t* e = v.client(slot_);
    MutexGet(router_.block().clientMutex());
    // A reset has already given the slot back (and it may be another link's now).
    const int32_t ours = blk::getI32(e + blk::kCliReset2);
    if (ours == id_) {
        blk::putI32(e + blk::kCliReset1, -1);
        blk::putI32(e + blk::kCliReset2, -1);
        blk::storeI32(e + blk::kCliConnected, 0);
    }
    MutexRelease(router_.block().clientMutex());
    router_.countClient(-1);
    close(fd_);
}

} // namespace vorlrouter
