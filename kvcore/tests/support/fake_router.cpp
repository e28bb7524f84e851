/*
 * Implements the router's entry points as free functions over one process-wide FakeRouter, which a
 * test scripts (statuses, reply packets, limits, a receive hook) and then reads back (the call
 * log, sent packets, counters). Every created handle is the address of one tag integer, and it is
 * valid only while `handles` is above zero. A packet is opened by Start, grown by Add within
 * `packetLimit` and committed by End, which counts it as outstanding. Receives then take replies
 * in order, and NumMessages and GetMessage read the last one taken. FakeRouterApi hands these
 * functions out as a VorlApi table, and ResetFake puts all state back to its defaults.
 */
#include "support/fake_router.h"

#include <cstring>

namespace kvtest {
namespace {

// ResetFake replaces this object wholesale, which clears the script and the record alike.
FakeRouter g_fake;
int g_handleTag = 0; // the handle points here

VORLHANDLE Handle()
{
    return reinterpret_cast<VORLHANDLE>(&g_handleTag);
}

// Every entry point that takes a handle returns 21 when this fails, including after the last
// Disconnect.
bool Valid(VORLHANDLE h)
{
    return h == Handle() && g_fake.handles > 0;
}

// Null strings are recorded as empty; a nonzero `createStatus` returns without a handle and
// without counting one.
int Create(VORLHANDLE* h, const char* config, const char* service, const char* hostType)
{
    g_fake.calls.push_back("create");
    g_fake.config = config ? config : "";
    g_fake.service = service ? service : "";
    g_fake.hostType = hostType ? hostType : "";
    if (g_fake.createStatus != 0)
        return g_fake.createStatus;
    ++g_fake.handles;
    *h = Handle();
    return 0;
}

int Connect(VORLHANDLE h)
{
    g_fake.calls.push_back("connect");
    if (!Valid(h))
        return 21;
    if (g_fake.connectStatus != 0)
        return g_fake.connectStatus;
    // Only the most recently registered logon's callback runs, with the scripted event and text; a
    // callback result of -1 fails the connect with 25. The text is a local copy, so the callback
    // may write into it.
    if (!g_fake.logons.empty()) {
        FakeLogon& logon = g_fake.logons.back();
        std::string text = g_fake.logonReplyText;
        if (logon.callback(g_fake.logonEvent, text.data(), static_cast<int>(text.size()), logon.value) == -1)
            return 25;
    }
    return 0;
}

int Disconnect(VORLHANDLE h)
{
    g_fake.calls.push_back("disconnect");
    if (!Valid(h))
        return 21;
    --g_fake.handles;
    ++g_fake.disconnects;
    return 0;
}

int SetLogon(VORLHANDLE h, int type, const void* data, unsigned length, int value, VorlLogonFn cb)
{
    g_fake.calls.push_back("logon");
    if (!Valid(h))
        return 21;
    // Copies `length` bytes of the logon data.
    g_fake.logons.push_back({ type, std::string(static_cast<const char*>(data), length), value, cb });
    return 0;
}

// Declared ahead because both receive variants share it.
int TakeReply(VORLHANDLE h, int timeout);

int Recv(VORLHANDLE h, int timeout)
{
    g_fake.recvTimeouts.push_back(timeout);
    return TakeReply(h, timeout);
}

// A wait of a few milliseconds costs no time here: as a poll.
int RecvMs(VORLHANDLE h, int milliseconds)
{
    g_fake.recvWaitsMs.push_back(milliseconds);
    return TakeReply(h, 0);
}

// Checks run in this order: hook, scripted status, nothing owed (3), no reply yet (7 or 9),
// otherwise the next reply is taken.
int TakeReply(VORLHANDLE h, int timeout)
{
    g_fake.calls.push_back("recv");
    if (!Valid(h))
        return 21;
    if (g_fake.onRecv) {
        // Copied first, because the hook may assign `onRecv` while it runs.
        const auto hook = g_fake.onRecv; // the hook may replace itself
        if (const int status = hook(timeout); status != -1)
            return status;
    }
    // A scripted 0 is used up and falls through to the normal checks.
    if (!g_fake.recvStatuses.empty()) {
        const int status = g_fake.recvStatuses.front();
        g_fake.recvStatuses.pop_front();
        if (status != 0)
            return status;
    }
    if (g_fake.outstanding == 0)
        return 3;
    if (g_fake.replies.empty()) {
        // Only waits with a time-out count. With the default of 20, the twentieth empty wait in a
        // row returns 7 and restarts the count; polls keep returning 9.
        if (timeout != 0 && ++g_fake.silentWaits >= g_fake.silentWaitsBeforeGivingUp) {
            g_fake.silentWaits = 0;
            return 7;
        }
        return 9;
    }
    // Taking a reply restarts the silent count, makes it the packet that NumMessages and
    // GetMessage read, and settles one owed request.
    g_fake.silentWaits = 0;
    g_fake.lastReply = g_fake.replies.front();
    g_fake.replies.pop_front();
    g_fake.haveReply = true;
    --g_fake.outstanding;
    return 0;
}

int NumMessages(VORLHANDLE h, int* count)
{
    if (!Valid(h))
        return 21;
    if (!g_fake.haveReply)
        return 10;
    *count = static_cast<int>(g_fake.lastReply.size());
    return 0;
}

// Returns 49 whatever the arguments, so callers get their messages through GetMessage.
int MessageInPlace(VORLHANDLE, int, int*, void**, int*, int*)
{
    return 49;
}

// Checks run in this order: handle, any reply taken (10), index in range (11), buffer large enough
// (50). Each output pointer may be null.
int GetMessage(VORLHANDLE h, int index, int* type, void* buffer, int size, int* length, int* value)
{
    if (!Valid(h))
        return 21;
    if (!g_fake.haveReply)
        return 10;
    if (index < 0 || index >= static_cast<int>(g_fake.lastReply.size()))
        return 11;
    const FakeMessage& m = g_fake.lastReply[static_cast<size_t>(index)];
    if (static_cast<int>(m.data.size()) > size)
        return 50;
    ++g_fake.messagesRead;
    std::memcpy(buffer, m.data.data(), m.data.size());
    if (type)
        *type = m.type;
    if (length)
        *length = static_cast<int>(m.data.size());
    if (value)
        *value = m.value;
    return 0;
}

size_t BuildingBytes()
{
    size_t n = 0;
    for (const FakeMessage& m : g_fake.building)
        n += m.data.size();
    return n;
}

int Add(VORLHANDLE h, int type, const void* data, int length, int value)
{
    g_fake.calls.push_back("add");
    if (!Valid(h))
        return 21;
    if (!g_fake.started)
        return 5;
    // Null data or a negative length adds nothing and still returns 0.
    if (data == nullptr || length < 0)
        return 0;
    // With the default limit of 30000 bytes and 29990 bytes already in the packet, adding 20 bytes
    // returns 6.
    if (BuildingBytes() + static_cast<size_t>(length) > g_fake.packetLimit)
        return 6;
    g_fake.building.push_back(
        { type, std::string(static_cast<const char*>(data), static_cast<size_t>(length)), value });
    return 0;
}

int Start(VORLHANDLE h, int type, const void* data, int length, int, int value)
{
    g_fake.calls.push_back("start");
    if (!Valid(h))
        return 21;
    if (g_fake.started)
        return 4;
    // With the default window of 1, a second packet cannot start until a reply settles the first.
    if (g_fake.outstanding >= g_fake.window)
        return 2;
    g_fake.started = true;
    g_fake.building.clear();
    // Add logs its own "add"; that entry is renamed so one Start shows as a single "start". A
    // failed first message leaves no packet open.
    g_fake.calls.pop_back();
    const int status = Add(h, type, data, length, value);
    g_fake.calls.back() = "start";
    if (status != 0)
        g_fake.started = false;
    return status;
}

int End(VORLHANDLE h)
{
    g_fake.calls.push_back("end");
    if (!Valid(h))
        return 21;
    if (!g_fake.started)
        return 5;
    // A scripted failure returns with the packet still open and its messages kept.
    if (!g_fake.endStatuses.empty()) {
        const int status = g_fake.endStatuses.front();
        g_fake.endStatuses.pop_front();
        if (status != 0)
            return status;
    }
    g_fake.started = false;
    g_fake.sent.push_back(g_fake.building);
    g_fake.building.clear();
    ++g_fake.outstanding;
    return 0;
}

// If Start fails, End is not called.
int Send(VORLHANDLE h, int type, const void* data, int length, int cls, int value)
{
    const int status = Start(h, type, data, length, cls, value);
    return status != 0 ? status : End(h);
}

int Reset(VORLHANDLE h)
{
    g_fake.calls.push_back("reset");
    if (!Valid(h))
        return 21;
    if (!g_fake.started)
        return 5;
    g_fake.started = false;
    g_fake.building.clear();
    return 0;
}

// The returned pointer stays valid only until the next call.
const char* ErrorText(int code)
{
    static std::string text;
    text = "router error " + std::to_string(code);
    return text.c_str();
}

int SetOption(VORLHANDLE, int id, intptr_t value)
{
    g_fake.options.emplace_back(id, value);
    return 0;
}

} // namespace

FakeRouter& Fake()
{
    return g_fake;
}

void ResetFake()
{
    g_fake = FakeRouter {};
}

VorlApi FakeRouterApi()
{
    VorlApi api {};
    api.VORLCreate = &Create;
    api.VORLConnect = &Connect;
    api.VORLDisconnect = &Disconnect;
    api.VORLSetLogonMessage = &SetLogon;
    api.VORLRecv = &Recv;
    api.VORLNumMessages = &NumMessages;
    api.VORLMessage = &MessageInPlace;
    api.VORLGetMessage = &GetMessage;
    api.VORLSend = &Send;
    api.VORLStartPacket = &Start;
    api.VORLAddMessage = &Add;
    api.VORLEndPacket = &End;
    api.VORLResetPacket = &Reset;
    api.VORLGetError = &ErrorText;
    api.VORLSetOption = &SetOption;
    api.VORLRecvMs = &RecvMs;
    return api;
}

} // namespace kvtest
