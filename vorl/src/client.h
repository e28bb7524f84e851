#pragma once
// The client handle. Creation, options and destruction live in
// client_create.cpp and client_options.cpp; discovery, connection, packets and
// receiving work on the connection state below.
#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "live_handles.h"
#include "packet.h"
#include "vorl/client.h"
#include "vorl/plugins.h"
#include "vorl/wire.h"

namespace vorl {

inline constexpr uint16_t kClientMark = 19018;
inline constexpr int kMaxCandidates = 32;
inline constexpr int kMaxReplies = 32;
inline constexpr int kHostTypeMax = 30;
inline constexpr std::size_t kRecvRawSize = 60000;
inline constexpr std::size_t kRecvTransformSize = 30000;

struct ClientOptions {
    uint32_t preferredAddress = 0; // 1, network order, 0 for none
    std::vector<uint32_t> broadcastAddresses; // 2, network order
    std::vector<uint32_t> possibleHosts; // 3, network order
    int32_t packetTimeout = 10; // 4 to 7 in seconds
    int32_t characterTimeout = 2;
    int32_t receiveTimeout = 5;
    int32_t connectTime = 10;
    int32_t connectTries = 1; // 8
    int32_t sendTries = 1; // 9
    int32_t maxHosts = 1; // 10
    int32_t recvBufferSize = 30000; // 11
    int32_t sendBufferSize = 30000; // 12
    int32_t windowSize = 1; // 13
    int32_t loadBalanceTime = 0; // 14
    int32_t loadBalanceThreshold = 0; // 15
    int32_t loadBalanceSpread = 30; // 16
};

struct ServerReply {
    uint32_t address = 0; // network order
    uint32_t load = 0;
};

struct LogonMessage {
    bool set = false;
    int type = 0;
    std::vector<uint8_t> data;
    int value = 0;
    VORLLogonFn callback = nullptr;
};

// One packet of the sending window.
struct PacketSlot {
    VORLPktHdr hdr {};
    uint32_t sendTime = 0; // seconds; 0 while held back
    uint32_t sendTick = 0;
    int next = -1; // sent-packet list
    int prev = -1;
    std::vector<uint8_t> buffer; // SendBufferSize bytes, the packet in wire form
    bool free = true;
};

} // namespace vorl

// Aligned so that the low bits of its address carry part of the handle's
// generation (see kLowGenerationBits).
struct alignas(64) VORLClient {
    uint16_t mark = 0; // vorl::kClientMark while valid
    VORLHANDLE self = nullptr; // the handle its caller holds
    int tcpSocket = -1;
    int udpSocket = -1;
    uint16_t tcpPort = 0; // network order
    uint16_t udpPort = 0;
    std::string hostType;
    std::string configFile;
    std::string section;
    std::string pluginSection;
    vorl::ClientOptions options;

    // Discovery and server choice.
    std::vector<sockaddr_in> candidates; // at most kMaxCandidates
    std::array<vorl::ServerReply, vorl::kMaxReplies> replies {};
    int replyCount = 0;
    uint32_t currentServer = 0;
    uint32_t nextBalanceTime = 0;
    uint32_t collectTime = 0;
    bool switchPending = false;
    uint32_t switchTarget = 0; // the server that load balancing chose

    vorl::LogonMessage logon;

    // Sending window.
    std::vector<vorl::PacketSlot> slots; // WindowSize of them
    int sentFirst = -1;
    int sentLast = -1;
    uint32_t sequence = 0;
    int building = -1; // slot of the packet being built
    int packetOverhead = 0; // the plug-ins' overheads, fetched when it was started
    int messageOverhead = 0;
    int sendTryCount = 0;

    // Receiving.
    // Bytes as read from the link, and the last reply. Both kRecvRawSize long:
    // a reply that fills most of what was read stays where it was read and
    // the two change roles, instead of the reply being copied out.
    std::vector<uint8_t> recvRaw;
    std::vector<uint8_t> recvReply;
    std::size_t readPos = 0;
    std::size_t unread = 0;
    int64_t recvSliceMs = -1; // the TCP socket's receive time-out as last set; -1 before any
    bool haveReply = false;
    VORLPktHdr lastReply {};
    const uint8_t* lastPacket = nullptr;
    // The last reply still lies in recvRaw, where it was read: it is copied
    // out (EvictReply) before anything is written there again.
    bool replyInRaw = false;
    vorl::PacketView replyView; // over the last reply while haveReply holds
    vorl::MsgCursor replyCursor;
    uint32_t roundTrip = 0;

    PluginSet* plugins = nullptr;
    std::minstd_rand random;
};

namespace vorl {

// Live client handles, so that a destroyed handle is refused by lookup and
// never read.
extern constinit LiveHandles liveClients;

// A handle is the client's address with a generation in the bits that the
// address leaves clear: the top 16, which user-space addresses never use, and
// the low ones that the client's alignment keeps at zero. Memory freed by one
// client and taken by the next gives the new one another handle, so the old
// one stays refused until the generation has come round to the same value at
// the same address (4,194,304 creations later).
inline constexpr unsigned kGenerationShift = 48;
inline constexpr std::uintptr_t kAddressMask = (std::uintptr_t { 1 } << kGenerationShift) - 1;
inline constexpr unsigned kLowGenerationBits = 6;
inline constexpr std::uintptr_t kLowGenerationMask = (std::uintptr_t { 1 } << kLowGenerationBits) - 1;
inline constexpr unsigned kGenerationBits = 64 - kGenerationShift + kLowGenerationBits;
static_assert(sizeof(std::uintptr_t) == 8, "handles carry their generation in the top bits of a 64-bit word");
static_assert(alignof(VORLClient) == std::size_t { 1 } << kLowGenerationBits,
    "the client's alignment clears the handle's low generation bits");

inline VORLClient* ClientAddress(VORLHANDLE h)
{
    return reinterpret_cast<VORLClient*>(
        reinterpret_cast<std::uintptr_t>(h) & kAddressMask & ~kLowGenerationMask);
}

// Gives the client its handle and makes it live; false when its address does
// not leave room for the generation. May throw std::bad_alloc.
bool RegisterClient(VORLClient* c);
// Takes the handle out of the live set; true for the one caller that did, who
// then alone may destroy the client.
bool UnregisterClient(VORLHANDLE h);
// The client when the handle is live and marked valid, else null. Inline:
// every call of the API makes it, message by message.
inline VORLClient* CheckClient(VORLHANDLE h)
{
    if (h == nullptr || !liveClients.contains(h))
        return nullptr;
    VORLClient* c = ClientAddress(h);
    return c->mark == kClientMark ? c : nullptr;
}

// The same check for a live handle in its home slot, without a call: the
// calls made for every message take this way first and the general one
// (CheckClient) when it says no.
inline bool ClientAtHome(VORLHANDLE h)
{
    return h != nullptr && liveClients.atHome(h) && ClientAddress(h)->mark == kClientMark;
}

bool Connected(const VORLClient* c);
// Copies the last reply out of the read buffer when it still lies there, so
// that the buffer can be written from its start.
void EvictReply(VORLClient* c);
// 0, or the failing option's code. Used by VORLSetOption and at creation.
int SetClientOption(VORLClient* c, int id, intptr_t value);
// Candidates for discovery: the possible hosts, then the broadcast addresses,
// with the service's UDP port, at most kMaxCandidates.
void RebuildCandidates(VORLClient* c);

} // namespace vorl
