// Taking requests from the queue and reading their messages.
#include <cstdio>
#include <cstring>
#include <span>

#include "plinth/time.h"
#include "server_handle.h"
#include "vorl/codec.h"

namespace vorl {

namespace blk = vorl::block;

// Nothing in the handle changes until the packet has opened within its area, so a malformed slot
// leaves the previous current request in place. The caller must still decide what to do with that
// request.
int MakeCurrent(VORLServer* s, int client, int window)
{
    const blk::View& v = s->block.view;
    if (!v.validSlot(client, window))
        return VORL_ERR_PROTOCOL;
    const blk::Geometry& g = v.geometry();
    uint8_t* req = v.requestArea(client, window);
    // The request is read only within its area, whatever its header claims.
    PacketView pv;
    if (OpenPacket(std::span<const uint8_t>(req, static_cast<std::size_t>(g.a)), pv) != VORL_OK) {
        std::fprintf(stderr, "VORLServerRecv: malformed request in slot %d/%d\n", client, window);
        return VORL_ERR_PROTOCOL;
    }
    s->client = client;
    s->window = window;
    s->request = req;
    s->reply = v.replyArea(client, window);
    s->view = pv;
    s->cursor.reset();
    // The client's own limit is kept only when it lies in 1..b, and an option 101 limit may only
    // lower it. For example, with b = 4096, a client limit of 0 or 8000 gives 4096; a client limit
    // of 2048 with maxSendBufsize 1024 gives 1024.
    int largest = blk::getI32(v.client(client) + blk::kCliMaxReply);
    if (largest <= 0 || largest > g.b)
        largest = g.b;
    if (s->maxSendBufsize > 0 && s->maxSendBufsize < largest)
        largest = s->maxSendBufsize;
    s->largestReply = largest;
    // A reply left half-built for this request (by SetClient) is taken up again.
    const uint8_t* rs = v.replyState(client, window);
    // The header is read back at fixed offsets in host order, the same fields MirrorReplyHeader
    // keeps while the server serves another request.
    s->building = blk::loadI32(rs + blk::kRsState) == blk::kStateBuilding;
    if (s->building) {
        s->replyHdr = VORLPktHdr {};
        s->replyHdr.kind = rs[0];
        s->replyHdr.reserved = rs[1];
        std::memcpy(&s->replyHdr.pktClass, rs + 2, 2);
        std::memcpy(&s->replyHdr.address, rs + 4, 4);
        std::memcpy(&s->replyHdr.seq, rs + 8, 4);
        std::memcpy(&s->replyHdr.count, rs + 12, 2);
        std::memcpy(&s->replyHdr.length, rs + 14, 2);
        // The next message is written at reply + length, so a stored length below the packet
        // header or above the largest reply cannot be resumed. That build is abandoned instead.
        if (s->replyHdr.length < VORL_PKTHDR_SIZE || s->replyHdr.length > largest)
            s->building = false;
    }
    return VORL_OK;
}

// A message with no address of its own takes the packet's. The address is also written into the
// request area, so the raw bytes handed out by VORLServerPacket and VORLServerGetClient agree with
// the cursor.
int SeekMessage(VORLServer* s, int index)
{
    if (s->request == nullptr)
        return VORL_ERR_PROTOCOL;
    const int rc = PacketMessage(s->view, index, s->cursor);
    if (rc != VORL_OK)
        return rc;
    if (s->cursor.hdr.address == 0 && s->view.hdr.address != 0) {
        s->cursor.hdr.address = s->view.hdr.address;
        wire::putRaw32(s->request + s->cursor.offset + 4, s->view.hdr.address);
    }
    return VORL_OK;
}

namespace {

// The reply header is mirrored before the slot is forgotten, because MirrorReplyHeader writes to
// the reply state of s->client and s->window. Clearing those first would lose the half-built
// reply.
void dropCurrent(VORLServer* s)
{
    if (s->building && s->request != nullptr)
        MirrorReplyHeader(s); // kept for a later SetClient
    s->client = s->window = -1;
    s->request = s->reply = nullptr;
    s->view = PacketView {};
    s->cursor.reset();
    s->building = false;
}

// Looks a message up for the accessors: the handle, a current request, the index.
int lookup(VORLSERVERHANDLE handle, int index, VORLServer*& s)
{
    s = CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (s->request == nullptr)
        return VORL_ERR_PROTOCOL;
    return SeekMessage(s, index);
}
// The same for a handle already checked.
int seekCurrent(VORLServer* s, int index)
{
    if (s->request == nullptr)
        return VORL_ERR_PROTOCOL;
    return SeekMessage(s, index);
}

PluginMsgRecord record(const VORLServer* s, int index, const uint8_t* data)
{
    PluginMsgRecord r {};
    r.index = index;
    r.type = s->cursor.hdr.type;
    r.data = const_cast<uint8_t*>(data);
    r.length = s->cursor.hdr.length;
    r.handle = s->cursor.hdr.handle;
    return r;
}

} // namespace

} // namespace vorl

using vorl::blk::getI32;

// pktClass 0 takes only the entry at the read index. A positive class takes the first entry of
// exactly that class, and a negative one takes the first whose class is at most its magnitude. A
// timeout of 0 tries once; a positive one is multiplied by 1000 before being compared with the
// tick delta; a negative one waits until a request comes or the block stops running.
VORL_API int VORLServerRecv(VORLSERVERHANDLE handle, int timeout, int pktClass)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    const vorl::blk::View& v = s->block.view;
    if (!v.running())
        return VORL_ERR_SEND_TRIES;
    // Dropping first means a receive that times out or fails leaves no current request behind.
    vorl::dropCurrent(s);
    const unsigned start = TimeTickCount();
    for (;;) {
        vorl::QueueEntry e;
        const vorl::Take t = vorl::TakeFromQueue(v, s->queueMutex, s->wake, pktClass, e);
        if (t == vorl::Take::Failed)
            return VORL_ERR_MUTEX_NOT_TAKEN;
        if (t == vorl::Take::Taken) {
            // The entry has already left the queue, so a request that does not open is dropped and
            // the wait goes on.
            if (vorl::MakeCurrent(s, e.client, e.window) != VORL_OK)
                continue; // reported; never answerable
            // A taken request always starts with no reply. This overrides any build that
            // MakeCurrent found in the slot's reply state from an earlier request.
            s->building = false;
            std::memset(s->reply, 0, VORL_PKTHDR_SIZE);
            // The state word stays: the router resets it once it has sent a reply.
            std::memset(v.replyState(e.client, e.window) + vorl::blk::kRsHeader, 0, VORL_PKTHDR_SIZE);
            // With no messages, the cursor stays as reset.
            if (s->view.hdr.count > 0)
                vorl::SeekMessage(s, 0);
            return VORL_OK;
        }
        if (timeout == 0)
            return VORL_ERR_TIMEOUT;
        const unsigned elapsed = TimeTickDelta(TimeTickCount(), start);
        if (timeout > 0 && elapsed >= static_cast<unsigned>(timeout) * 1000u)
            return VORL_ERR_TIMEOUT;
        if (t == vorl::Take::Empty) {
            // Blocks on the event rather than looking at it in a loop: the router
            // and the other host applications need the CPU to bring the request.
            // Waits in slices of a second, so that a router that stops is noticed.
            EventWait(s->wake, 1);
        } else {
            // Entries of other classes keep the event signalled; look again shortly.
            SysSleep(10);
        }
        if (!v.running())
            return VORL_ERR_SEND_TRIES;
    }
}

VORL_API int VORLServerNumMessages(VORLSERVERHANDLE handle, int* count)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (s->request == nullptr)
        return VORL_ERR_PROTOCOL;
    if (count != nullptr)
        *count = s->view.hdr.count;
    return VORL_OK;
}

// Hands out a pointer into the shared request area without copying. It is refused when a plug-in
// transforms data on reading, because the raw bytes would not be what that plug-in delivers.
VORL_API int VORLServerMessage(
    VORLSERVERHANDLE handle, int index, int* type, void** data, int* length, int* value)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    const bool plugins = vorl::HavePlugins(s->plugins);
    if (plugins && PluginsHaveGetMsg(s->plugins))
        return VORL_ERR_MUST_COPY;
    if (const int rc = vorl::seekCurrent(s, index); rc != VORL_OK)
        return rc;
    uint8_t* bytes = const_cast<uint8_t*>(vorl::MessageData(s->view, s->cursor));
    // Plug-ins are told of the message with its raw bytes, and a failure withholds every output.
    if (plugins) {
        PluginMsgRecord rec = vorl::record(s, index, bytes);
        if (PluginsOnGetMsg(s->plugins, &rec) == VORL_PLUGIN_FAIL)
            return VORL_ERR_PLUGIN;
    }
    if (data != nullptr)
        *data = bytes;
    vorl::MessageOutputs(s->cursor.hdr, s->cursor.hdr.length, type, length, value);
    return VORL_OK;
}

// Copies through the plug-ins into the caller's buffer, with a negative size taken as 0. The
// notification afterwards describes the copy that was written, not the shared bytes.
VORL_API int VORLServerGetMessage(
    VORLSERVERHANDLE handle, int index, int* type, void* buffer, int size, int* length, int* value)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (buffer == nullptr)
        return VORL_ERR_NO_BUFFER;
    if (const int rc = vorl::lookup(handle, index, s); rc != VORL_OK)
        return rc;
    const uint8_t* bytes = vorl::MessageData(s->view, s->cursor);
    PluginMsgRecord rec = vorl::record(s, index, bytes);
    int out = 0;
    const int rc
        = PluginsGetMsg(s->plugins, &rec, bytes, s->cursor.hdr.length, buffer, size < 0 ? 0 : size, &out);
    if (rc == VORL_PLUGIN_NOROOM)
        return VORL_ERR_BUFFER_SMALL;
    if (rc != VORL_PLUGIN_OK)
        return VORL_ERR_PLUGIN;
    rec.data = buffer;
    rec.length = out;
    if (PluginsOnGetMsg(s->plugins, &rec) == VORL_PLUGIN_FAIL)
        return VORL_ERR_PLUGIN;
    vorl::MessageOutputs(s->cursor.hdr, out, type, length, value);
    return VORL_OK;
}

VORL_API int VORLServerMessageType(VORLSERVERHANDLE handle, int index, int* type)
{
    VORLServer* s = nullptr;
    if (const int rc = vorl::lookup(handle, index, s); rc != VORL_OK)
        return rc;
    if (type != nullptr)
        *type = s->cursor.hdr.type;
    return VORL_OK;
}

VORL_API int VORLServerMessageAddress(VORLSERVERHANDLE handle, int index, uint32_t* address)
{
    VORLServer* s = nullptr;
    if (const int rc = vorl::lookup(handle, index, s); rc != VORL_OK)
        return rc;
    if (address != nullptr)
        *address = s->cursor.hdr.address;
    return VORL_OK;
}

VORL_API int VORLServerMessageSeqnum(VORLSERVERHANDLE handle, int index, uint32_t* seq)
{
    VORLServer* s = nullptr;
    if (const int rc = vorl::lookup(handle, index, s); rc != VORL_OK)
        return rc;
    if (seq != nullptr)
        *seq = s->cursor.hdr.seq;
    return VORL_OK;
}

// Unlike the message accessors, these two report a missing current request as VORL_ERR_NOSLOT.
VORL_API int VORLServerPacketAddress(VORLSERVERHANDLE handle, uint32_t* address)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (s->request == nullptr)
        return VORL_ERR_NOSLOT;
    if (address != nullptr)
        *address = s->view.hdr.address;
    return VORL_OK;
}

VORL_API int VORLServerPacket(VORLSERVERHANDLE handle, const void** packet)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (s->request == nullptr)
        return VORL_ERR_NOSLOT;
    if (packet != nullptr)
        *packet = s->request;
    return VORL_OK;
}

// Counts the reply room left after the packet header and the plug-ins' packet overhead, with a
// negative overhead counted as 0 and the result floored at 0. For example, a largest reply of 1024
// with an overhead of 24 gives 1000 minus the header size.
VORL_API int VORLServerSendBufsize(VORLSERVERHANDLE handle, int* size)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (s->request == nullptr)
        return VORL_ERR_PROTOCOL;
    PluginPktRecord rec {};
    int overhead = 0;
    if (PluginsGetPktOverhead(s->plugins, &rec, &overhead) != VORL_PLUGIN_OK)
        return VORL_ERR_PLUGIN;
    const int room = s->largestReply - VORL_PKTHDR_SIZE - (overhead > 0 ? overhead : 0);
    if (size != nullptr)
        *size = room > 0 ? room : 0;
    return VORL_OK;
}

// Makes a token of the current request and message that VORLServerSetClient accepts later. The
// slots are narrowed to 16 bits, and the message pointer addresses its header within the request
// area.
VORL_API int VORLServerGetClient(VORLSERVERHANDLE handle, int index, VORLServerClient* client)
{
    VORLServer* s = nullptr;
    if (const int rc = vorl::lookup(handle, index, s); rc != VORL_OK)
        return rc;
    if (client == nullptr)
        return VORL_OK;
    client->clientSlot = static_cast<uint16_t>(s->client);
    client->windowSlot = static_cast<uint16_t>(s->window);
    client->message = s->request + s->cursor.offset;
    return VORL_OK;
}

// Returns to a request saved by VORLServerGetClient. The slots are checked, then the pointer must
// lie inside that slot's request area, and then it must land exactly on a message header. Any
// failure after the switch leaves no current request.
VORL_API int VORLServerSetClient(VORLSERVERHANDLE handle, const VORLServerClient* client)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (client == nullptr)
        return VORL_ERR_MSG_ADDRESS;
    const vorl::blk::View& v = s->block.view;
    if (!v.validSlot(client->clientSlot, client->windowSlot))
        return VORL_ERR_MSG_ADDRESS;
    const uint8_t* req = v.requestArea(client->clientSlot, client->windowSlot);
    const auto* msg = static_cast<const uint8_t*>(client->message);
    // Compared as addresses within the one area before any offset is formed.
    if (msg < req || msg >= req + v.geometry().a)
        return VORL_ERR_MSG_ADDRESS;
    // This must come before MakeCurrent changes client and window; afterwards the mirror would
    // land in the new slot's reply state.
    if (s->building)
        vorl::MirrorReplyHeader(s);
    // MakeCurrent takes up any reply this slot had half built.
    if (const int rc = vorl::MakeCurrent(s, client->clientSlot, client->windowSlot); rc != VORL_OK) {
        vorl::dropCurrent(s);
        return rc;
    }
    const std::size_t offset = static_cast<std::size_t>(msg - req);
    // Message offsets grow with their index, so the walk stops once it passes the wanted offset. A
    // pointer into a message's data, rather than onto its header, matches nothing.
    for (int i = 0; i < s->view.hdr.count; ++i) {
        if (vorl::SeekMessage(s, i) != VORL_OK)
            break;
        if (s->cursor.offset == offset)
            return VORL_OK;
        if (s->cursor.offset > offset)
            break;
    }
    vorl::dropCurrent(s);
    return VORL_ERR_MSG_ADDRESS;
}
