// Receiving replies: reading packets off the link with the protocol's and the
// caller's time-outs, matching each reply to its request by sequence number,
// and reading the messages of the last reply.
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "client_net.h"
#include "packet.h"
#include "plinth/sockwait.h"
#include "plinth/time.h"
#include "plugin_set.h"
#include "vorl/codec.h"

namespace {

using vorl::kRecvRawSize;
using vorl::kRecvTransformSize;

constexpr int kGoOn = -1; // a packet was consumed that was not a reply

uint8_t* rawArea(VORLClient* c)
{
    return c->recvRaw.data();
}
uint8_t* replyArea(VORLClient* c)
{
    return c->recvReply.data();
}

void consume(VORLClient* c, std::size_t length)
{
    c->readPos += length;
    c->unread -= length;
    if (c->unread == 0)
        c->readPos = 0;
}

// Makes the whole packet at the read position the last reply and consumes it;
// returns where the reply now lies. The packet stays where it was read: when
// more bytes follow it in the read buffer, it stays there until something is
// written over it (then it is copied out); otherwise the two buffers change
// roles and only the part of a next packet that follows it moves.
const uint8_t* keepReply(VORLClient* c, std::size_t length)
{
    const uint8_t* packet = rawArea(c) + c->readPos;
    const std::size_t following = c->unread - length;
    if (following >= length) {
        consume(c, length);
        c->replyInRaw = true;
        return packet;
    }
    std::memcpy(replyArea(c), packet + length, following);
    c->recvRaw.swap(c->recvReply); // the heap blocks change owner, `packet` stays valid
    c->readPos = 0;
    c->unread = following;
    return packet;
}

// A packet that breaks the protocol leaves the stream unreadable: the link
// goes, and the next call rebuilds it.
int violation(VORLClient* c)
{
    vorl::CloseLink(c);
    return VORL_ERR_PROTOCOL;
}

int findSent(const VORLClient* c, uint32_t seq)
{
    for (int i = c->sentFirst; i >= 0; i = c->slots[static_cast<std::size_t>(i)].next) {
        const vorl::PacketSlot& s = c->slots[static_cast<std::size_t>(i)];
        if (s.hdr.seq == seq && s.sendTime != 0)
            return i;
    }
    return -1;
}

int notifyTimeout(VORLClient* c, int timeout, uint32_t start)
{
    int expected = -1;
    if (c->unread >= VORL_PKTHDR_SIZE)
        expected = vorl::wire::getU16(rawArea(c) + c->readPos + 14);
    uint32_t oldest = 0;
    const uint32_t now = TimeTickCount();
    const uint32_t sinceSent = vorl::OldestSendTick(c, oldest) ? TimeTickDelta(now, oldest) : 0;
    PluginTimeoutRecord rec { 0, 0, expected, static_cast<int32_t>(c->unread), timeout, sinceSent,
        TimeTickDelta(now, start), nullptr };
    return PluginsOnRecvTimeout(c->plugins, &rec) != VORL_PLUGIN_OK ? VORL_ERR_PLUGIN : VORL_OK;
}

// A whole packet lies at the read position: a plug-in packet is handed on
// (kGoOn); a reply is checked, copied (or transformed) into the reply area and
// becomes the last reply (0); else an error code. `now` is a tick read after
// the packet's last bytes arrived.
int takePacket(VORLClient* c, const VORLPktHdr& hdr, int timeout, uint32_t start, uint32_t now)
{
    uint8_t* raw = rawArea(c) + c->readPos;
    const std::size_t length = hdr.length;
    if (hdr.seq == VORL_PLUGIN_SEQ) {
        int more = 0;
        const int rc = vorl::DeliverPluginPacket(
            c->plugins, raw, static_cast<int>(length), 0, VORL_PLUGIN_ROUND_AMONG_REPLIES, &more);
        if (rc == VORL_ERR_PROTOCOL)
            return violation(c);
        consume(c, length);
        return rc != VORL_OK || more != VORL_PLUGIN_OK ? VORL_ERR_PLUGIN : kGoOn;
    }
    const int slot = findSent(c, hdr.seq);
    if (slot < 0)
        return violation(c);

    uint32_t oldest = 0;
    const uint32_t roundTrip = vorl::OldestSendTick(c, oldest) ? TimeTickDelta(now, oldest) : 0;
    PluginPktRecord rec { hdr.seq, 0, 0, raw, hdr.pktClass, hdr.count, 0, 0, static_cast<int32_t>(length),
        timeout, roundTrip, TimeTickDelta(now, start), nullptr };
    uint8_t* area = replyArea(c);
    const uint8_t* reply = area;
    std::size_t total = length;
    const bool plugins = vorl::HavePlugins(c);
    const bool transform = plugins && PluginsHaveRecvFromNet(c->plugins) != 0;
    vorl::PacketView view;
    vorl::MsgCursor cursor;
    // Checked where it lies, so that a bad packet leaves the last reply intact.
    if (!transform
        && (vorl::OpenPacket({ raw, length }, view) != VORL_OK
            || (view.hdr.count > 0 && vorl::PacketMessage(view, view.hdr.count - 1, cursor) != VORL_OK))) {
        return violation(c);
    }
    // The previous reply's bytes are overwritten from here on.
    c->haveReply = false;
    c->replyInRaw = false;
    if (transform) {
        int out = 0;
        if (PluginsRecvFromNet(c->plugins, &rec, raw + VORL_PKTHDR_SIZE,
                static_cast<int>(length) - VORL_PKTHDR_SIZE, area + VORL_PKTHDR_SIZE,
                static_cast<int>(kRecvTransformSize) - VORL_PKTHDR_SIZE, &out)
            != VORL_PLUGIN_OK) {
            vorl::CloseLink(c);
            return VORL_ERR_PLUGIN;
        }
        VORLPktHdr transformed = hdr;
        transformed.length = static_cast<uint16_t>(out + VORL_PKTHDR_SIZE);
        vorl::wire::encode(transformed, area);
        total = transformed.length;
        consume(c, length);
    } else {
        reply = keepReply(c, length);
    }
    cursor.reset();
    if (transform) {
        // What the plug-ins made is checked as it came out of them.
        if (vorl::OpenPacket({ area, total }, view) != VORL_OK)
            return violation(c);
        if (view.hdr.count > 0 && vorl::PacketMessage(view, view.hdr.count - 1, cursor) != VORL_OK)
            return violation(c);
    } else {
        view.base = reply; // the very bytes checked where they lay
    }

    vorl::UnlinkSent(c, slot);
    c->slots[static_cast<std::size_t>(slot)].free = true;
    c->sendTryCount = 0;
    c->roundTrip = roundTrip;
    c->haveReply = true;
    c->lastReply = view.hdr;
    c->lastPacket = reply;
    c->replyView = view;
    c->replyCursor.reset();
    if (view.hdr.count > 0)
        vorl::PacketMessage(c->replyView, 0, c->replyCursor);

    rec.packet = const_cast<uint8_t*>(reply);
    rec.length = static_cast<int32_t>(total);
    if (plugins && PluginsOnRecvFromNet(c->plugins, &rec) != VORL_PLUGIN_OK)
        return VORL_ERR_PLUGIN;
    vorl::CheckLoadBalance(c);
    vorl::SwitchIfDue(c);
    return VORL_OK;
}

// The link broke or the server stayed silent beyond the protocol's time-outs.
int lostLink(VORLClient* c, int timeout, uint32_t start)
{
    if (const int rc = notifyTimeout(c, timeout, start); rc != VORL_OK)
        return rc;
    return vorl::RecoverLink(c);
}

int64_t msLeft(int64_t limitMs, uint32_t since, uint32_t now)
{
    const int64_t left = limitMs - static_cast<int64_t>(TimeTickDelta(now, since));
    return left < 0 ? 0 : left;
}

// The longest single blocking read. A longer wait is made of several, so the
// socket's time-out is set once and the common read is one system call, as a
// plain blocking read would be.
constexpr int64_t kRecvSliceMs = 250;

bool setRecvSlice(VORLClient* c, int64_t ms)
{
    if (c->recvSliceMs == ms)
        return true;
    const timeval tv { static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000) };
    if (setsockopt(c->tcpSocket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0)
        return false;
    c->recvSliceMs = ms;
    return true;
}

// Bytes already there are taken at once; otherwise waits up to `waitMs` from
// `start` (the caller's tick, just read) for some. As PlinthRecvWait: the byte
// count, or PLINTH_RECV_TIMEOUT, _CLOSED or _ERROR.
int readSome(VORLClient* c, uint8_t* into, std::size_t space, int64_t waitMs, uint32_t start)
{
    // The clock is read again only when a slice ran out: the common read is
    // one system call and no look at the clock.
    for (bool first = true;; first = false) {
        const int64_t left = first ? waitMs : msLeft(waitMs, start, TimeTickCount());
        int flags = 0;
        if (left == 0)
            flags = MSG_DONTWAIT;
        else if (!setRecvSlice(c, left < kRecvSliceMs ? left : kRecvSliceMs))
            return PLINTH_RECV_ERROR;
        const ssize_t n = recv(c->tcpSocket, into, space, flags);
        if (n > 0)
            return static_cast<int>(n);
        if (n == 0)
            return PLINTH_RECV_CLOSED;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return PLINTH_RECV_ERROR;
        if (left == 0)
            return PLINTH_RECV_TIMEOUT;
    }
}

// Moves the last reply's cursor to message `index`. The cursor is moved where
// it lies in the handle: copying it out and back for every message cost more
// than the step itself. The reply was checked whole when it was taken, and
// stays untouched while haveReply holds.
[[gnu::always_inline]] inline int lastReplyMessage(VORLClient* c, int index)
{
    if (!c->haveReply || c->lastPacket == nullptr)
        return VORL_ERR_PROTOCOL;
    return vorl::CheckedPacketMessage(c->replyView, index, c->replyCursor);
}

PluginMsgRecord messageRecord(
    const VORLClient* c, int index, const vorl::PacketView& view, const vorl::MsgCursor& cursor)
{
    return PluginMsgRecord { index, cursor.hdr.type, const_cast<uint8_t*>(vorl::MessageData(view, cursor)),
        cursor.hdr.length, cursor.hdr.handle, 0, 0, c->roundTrip, 0, nullptr };
}

} // namespace

void vorl::EvictReply(VORLClient* c)
{
    if (!c->replyInRaw)
        return;
    c->replyInRaw = false;
    if (!c->haveReply || c->lastPacket == nullptr)
        return;
    std::memcpy(replyArea(c), c->lastPacket, c->lastReply.length);
    c->lastPacket = replyArea(c);
    c->replyView.base = replyArea(c);
}

namespace {

// VORLRecv with the caller's limit in milliseconds (-1: the protocol's time-outs alone);
// `timeout` is what the plug-ins are told of the caller's wait.
int recvWithin(VORLClient* c, int64_t limitMs, int timeout)
{
    if (c->sentFirst < 0)
        return VORL_ERR_NOTHING_PENDING;
    vorl::SwitchIfDue(c);
    const vorl::ClientOptions& o = c->options;
    const uint32_t start = TimeTickCount();
    // `start` stands for the present until something that may take time (a
    // read, a plug-in, a new link) has happened: a reply that was already there
    // when the call began is taken without another look at the clock.
    bool startIsNow = true;
    // Every round reads bytes, takes a packet or ends a wait; the waits are
    // bounded by the time-outs and lost links by SendTries.
    for (;;) {
        std::size_t need = VORL_PKTHDR_SIZE;
        if (c->unread >= VORL_PKTHDR_SIZE) {
            VORLPktHdr hdr;
            vorl::wire::decode(rawArea(c) + c->readPos, hdr);
            if (hdr.length < VORL_PKTHDR_SIZE || hdr.length > o.recvBufferSize || hdr.kind != VORL_PKT_KIND) {
                return violation(c);
            }
            if (c->unread >= hdr.length) {
                const uint32_t now = startIsNow ? start : TimeTickCount();
                const int rc = takePacket(c, hdr, timeout, start, now);
                if (rc == kGoOn) {
                    startIsNow = false;
                    continue;
                }
                return rc;
            }
            need = hdr.length;
        }
        if (c->sentFirst < 0)
            return VORL_ERR_NOTHING_PENDING;
        if (c->tcpSocket < 0) {
            if (const int rc = lostLink(c, timeout, start); rc != VORL_OK)
                return rc;
            startIsNow = false;
            continue;
        }
        if (c->readPos + need > kRecvRawSize) {
            if (c->replyInRaw) {
                // The last reply lies in the read buffer, and the reply area
                // is free: the unread bytes go to its start and the two change
                // roles, so the reply stays where it is instead of being copied.
                std::memcpy(replyArea(c), rawArea(c) + c->readPos, c->unread);
                c->recvRaw.swap(c->recvReply);
                c->replyInRaw = false;
            } else {
                std::memmove(rawArea(c), rawArea(c) + c->readPos, c->unread);
            }
            c->readPos = 0;
        }
        // A read goes after the unread bytes; the last reply may lie there
        // once the buffer was emptied and reading starts from its beginning.
        if (c->replyInRaw && c->lastPacket + c->lastReply.length > rawArea(c) + c->readPos + c->unread)
            vorl::EvictReply(c);

        const uint32_t now = startIsNow ? start : TimeTickCount();
        startIsNow = false; // the read below may wait
        int64_t protocolMs = int64_t { c->unread > 0 ? o.characterTimeout : o.receiveTimeout } * 1000;
        uint32_t oldest = 0;
        if (vorl::OldestSendTick(c, oldest)) {
            const int64_t packetLeft = msLeft(int64_t { o.packetTimeout } * 1000, oldest, now);
            if (packetLeft < protocolMs)
                protocolMs = packetLeft;
        }
        const int64_t callerMs = limitMs >= 0 ? msLeft(limitMs, start, now) : INT64_MAX;
        const bool callerBinds = callerMs < protocolMs;
        const int64_t waitMs = callerBinds ? callerMs : protocolMs;
        const std::size_t space = kRecvRawSize - c->readPos - c->unread;
        const int n = readSome(c, rawArea(c) + c->readPos + c->unread, space, waitMs, now);
        if (n > 0) {
            c->unread += static_cast<std::size_t>(n);
            continue;
        }
        if (n == PLINTH_RECV_TIMEOUT && callerBinds) {
            if (limitMs == 0 || msLeft(limitMs, start, TimeTickCount()) == 0) {
                if (const int rc = notifyTimeout(c, timeout, start); rc != VORL_OK)
                    return rc;
                return VORL_ERR_TIMEOUT;
            }
            continue;
        }
        // A read error, a close by the server, or silence beyond the protocol's time-outs.
        if (const int rc = lostLink(c, timeout, start); rc != VORL_OK)
            return rc;
    }
}

} // namespace

VORL_API int VORLRecv(VORLHANDLE handle, int timeout)
{
    VORLClient* c = vorl::CheckClient(handle);
    if (c == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    return recvWithin(c, timeout >= 0 ? int64_t { timeout } * 1000 : -1, timeout);
}

VORL_API int VORLRecvMs(VORLHANDLE handle, int milliseconds)
{
    VORLClient* c = vorl::CheckClient(handle);
    if (c == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    // The plug-ins hear of the wait in whole seconds, as VORLRecv tells them: a part of one is
    // still a wait, not a poll. Rounded up without adding first, which would overflow near INT_MAX.
    const int seconds
        = milliseconds <= 0 ? milliseconds : milliseconds / 1000 + (milliseconds % 1000 != 0 ? 1 : 0);
    return recvWithin(c, milliseconds >= 0 ? int64_t { milliseconds } : -1, seconds);
}

VORL_API int VORLNumMessages(VORLHANDLE handle, int* count)
{
    VORLClient* c = vorl::CheckClient(handle);
    if (c == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (!c->haveReply)
        return VORL_ERR_PROTOCOL;
    if (count != nullptr)
        *count = c->lastReply.count;
    return VORL_OK;
}

namespace {

// VORLMessage's outputs for the message at the last reply's cursor.
inline int giveMessage(const VORLClient* c, int* type, void** data, int* length, int* value)
{
    const vorl::MsgCursor& cursor = c->replyCursor;
    if (data != nullptr)
        *data = const_cast<uint8_t*>(vorl::MessageData(c->replyView, cursor));
    vorl::MessageOutputs(cursor.hdr, cursor.hdr.length, type, length, value);
    return VORL_OK;
}

// VORLMessage with plug-ins loaded: they may refuse to hand out data in place
// and are told of every message read.
[[gnu::noinline]] int pluginMessage(VORLClient* c, int index, int* type, void** data, int* length, int* value)
{
    if (PluginsHaveGetMsg(c->plugins))
        return VORL_ERR_MUST_COPY;
    if (const int rc = lastReplyMessage(c, index); rc != VORL_OK)
        return rc;
    const vorl::PacketView& view = c->replyView;
    const vorl::MsgCursor& cursor = c->replyCursor;
    PluginMsgRecord rec = messageRecord(c, index, view, cursor);
    if (PluginsOnGetMsg(c->plugins, &rec) == VORL_PLUGIN_FAIL)
        return VORL_ERR_PLUGIN;
    return giveMessage(c, type, data, length, value);
}

// VORLMessage for any handle, message and plug-in set.
[[gnu::noinline]] int messageAnyWay(
    VORLHANDLE handle, int index, int* type, void** data, int* length, int* value)
{
    VORLClient* c = vorl::CheckClient(handle);
    if (c == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (vorl::HavePlugins(c))
        return pluginMessage(c, index, type, data, length, value);
    if (const int rc = lastReplyMessage(c, index); rc != VORL_OK)
        return rc;
    return giveMessage(c, type, data, length, value);
}

} // namespace

VORL_API int VORLMessage(VORLHANDLE handle, int index, int* type, void** data, int* length, int* value)
{
    // The next message of the last reply with no plug-in loaded, the call an
    // application makes for every message, is read here without any call;
    // everything else goes the general way.
    if (vorl::ClientAtHome(handle)) {
        VORLClient* c = vorl::ClientAddress(handle);
        if (!vorl::HavePlugins(c) && c->haveReply && c->lastPacket != nullptr
            && vorl::CheckedStepToNext(c->replyView, index, c->replyCursor)) {
            return giveMessage(c, type, data, length, value);
        }
    }
    return messageAnyWay(handle, index, type, data, length, value);
}

VORL_API int VORLGetMessage(
    VORLHANDLE handle, int index, int* type, void* buffer, int size, int* length, int* value)
{
    VORLClient* c = vorl::CheckClient(handle);
    if (c == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (buffer == nullptr)
        return VORL_ERR_NO_BUFFER;
    if (const int rc = lastReplyMessage(c, index); rc != VORL_OK)
        return rc;
    const vorl::PacketView& view = c->replyView;
    const vorl::MsgCursor& cursor = c->replyCursor;
    PluginMsgRecord rec = messageRecord(c, index, view, cursor);
    int copied = 0;
    const int r = PluginsGetMsg(c->plugins, &rec, vorl::MessageData(view, cursor), cursor.hdr.length, buffer,
        size < 0 ? 0 : size, &copied);
    if (r == VORL_PLUGIN_NOROOM)
        return VORL_ERR_BUFFER_SMALL;
    if (r != VORL_PLUGIN_OK)
        return VORL_ERR_PLUGIN;
    if (PluginsOnGetMsg(c->plugins, &rec) == VORL_PLUGIN_FAIL)
        return VORL_ERR_PLUGIN;
    vorl::MessageOutputs(cursor.hdr, copied, type, length, value);
    return VORL_OK;
}

VORL_API int VORLMessageType(VORLHANDLE handle, int index, int* type)
{
    VORLClient* c = vorl::CheckClient(handle);
    if (c == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (const int rc = lastReplyMessage(c, index); rc != VORL_OK)
        return rc;
    if (type != nullptr)
        *type = c->replyCursor.hdr.type;
    return VORL_OK;
}

VORL_API int VORLMessageHandle(VORLHANDLE handle, int index, const void** message)
{
    VORLClient* c = vorl::CheckClient(handle);
    if (c == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (const int rc = lastReplyMessage(c, index); rc != VORL_OK)
        return rc;
    const vorl::PacketView& view = c->replyView;
    const vorl::MsgCursor& cursor = c->replyCursor;
    if (message != nullptr)
        *message = view.base + cursor.offset;
    return VORL_OK;
}
