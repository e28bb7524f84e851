// Creating and destroying client handles, and the logon message.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "client.h"
#include "netutil.h"
#include "plinth/config.h"
#include "plinth/sockwait.h"
#include "plinth/time.h"
#include "service.h"
#include "vorl/util.h"

namespace vorl {

// Constant-initialised, so it is ready before any dynamic initialiser of another file can create
// or check a handle.
constinit LiveHandles liveClients;

namespace {
// The largest logon message that fits a packet of the largest buffer.
constexpr unsigned kLogonMax = 30000 - VORL_PKTHDR_SIZE - VORL_MSG_SIZE;
} // namespace

// Refuses an address with any of the top 16 bits set or any of the low 6 bits set, since the
// generation could not be told apart from it there.
bool RegisterClient(VORLClient* c)
{
    static std::atomic<std::uintptr_t> generation { 0 };
    const auto address = reinterpret_cast<std::uintptr_t>(c);
    if ((address & ~kAddressMask) != 0 || (address & kLowGenerationMask) != 0)
        return false;
    // The counter gives each creation its own value across threads, and the mask keeps 22 bits (64
    // - 48 + 6). Example: a tag of 65 is binary 1000001; its low 6 bits (1) stay low and the rest
    // (1) moves to bit 48, so the spread is 1 | 1 << 48.
    const std::uintptr_t tag = (generation.fetch_add(1, std::memory_order_relaxed) + 1)
        & ((std::uintptr_t { 1 } << kGenerationBits) - 1);
    const std::uintptr_t spread
        = (tag & kLowGenerationMask) | ((tag >> kLowGenerationBits) << kGenerationShift);
    c->self = reinterpret_cast<VORLHANDLE>(address | spread);
    // self is set before the insertion; if the insertion throws, VORLCreate destroys the client
    // and no handle has been handed out.
    liveClients.add(c->self);
    return true;
}

bool UnregisterClient(VORLHANDLE h)
{
    // A null handle is refused without touching the set.
    return h != nullptr && liveClients.remove(h);
}

} // namespace vorl

namespace {

// Releases what a handle holds; the handle must already be out of the registry.
void destroy(VORLClient* c)
{
    // Null when the allocation in VORLCreate threw before the client existed.
    if (c == nullptr)
        return;
    // Cleared first, so the memory no longer passes the mark test in CheckClient and ClientAtHome.
    c->mark = 0;
    if (c->tcpSocket >= 0)
        close(c->tcpSocket);
    if (c->udpSocket >= 0)
        close(c->udpSocket);
    PluginsCleanup(c->plugins);
    delete c;
}

// Reads the sixteen options in their set order; numbers convert as atoi does,
// but without wrapping, so that an oversized value is refused rather than
// turned negative.
int readOptions(VORLClient* c, Config config)
{
    struct Key {
        int id;
        const char* name;
        const char* fallback;
    };
    // WindowSize (13) is handed to SetClientOption before SendBufferSize (12) and RecvBufferSize
    // (11), not in numeric order.
    static const Key order[] = {
        { 1, "PreferredIPAddress", "" },
        { 2, "BroadcastAddress", "" },
        { 3, "PossibleHosts", "" },
        { 4, "PacketTimeout", "10" },
        { 5, "CharacterTimeout", "2" },
        { 6, "ReceiveTimeout", "5" },
        { 7, "ConnectTime", "10" },
        { 8, "ConnectTries", "1" },
        { 9, "SendTries", "1" },
        { 10, "MaxHosts", "1" },
        { 13, "WindowSize", "1" },
        { 12, "SendBufferSize", "30000" },
        { 11, "RecvBufferSize", "30000" },
        { 14, "LoadBalanceTime", "0" },
        { 15, "LoadBalanceThreshold", "0" },
        { 16, "LoadBalanceSpread", "30" },
    };
    char text[16384]; // a list of 32 host names fits
    for (const Key& k : order) {
        ConfigReadString(config, k.name, text, sizeof text, k.fallback);
        int rc;
        // Options 1 to 3 are address lists and get the raw text.
        if (k.id <= 3) {
            rc = vorl::SetClientOption(c, k.id, reinterpret_cast<intptr_t>(text));
        } else {
            // Only leading blanks, one sign and the digits after them count, so "12abc" gives 12
            // and an empty value gives 0.
            const char* p = text;
            while (*p == ' ' || *p == '\t')
                ++p;
            const bool negative = *p == '-';
            if (*p == '-' || *p == '+')
                ++p;
            int64_t v = 0;
            for (; *p >= '0' && *p <= '9'; ++p) {
                v = v * 10 + (*p - '0');
                // Past 2^40 the value is kept as it is, still well inside int64_t; e.g.
                // "99999999999999" stops after 13 digits and stays far above any int32_t, so
                // SetClientOption can refuse it.
                if (v > (int64_t { 1 } << 40))
                    break; // far out of range already
            }
            rc = vorl::SetClientOption(c, k.id, static_cast<intptr_t>(negative ? -v : v));
        }
        if (rc != VORL_OK)
            return rc;
    }
    return VORL_OK;
}

int build(VORLClient* c, Config config, const char* service, const char* hostType)
{
    // Shared by service, host type and plug-in section: each value read into it is used or copied
    // before the next read overwrites it.
    char text[256];
    if (service == nullptr || *service == '\0') {
        ConfigReadString(config, "Service", text, sizeof text, "");
        service = text;
    }
    if (!vorl::LookupServicePort(service, "tcp", &c->tcpPort)
        || !vorl::LookupServicePort(service, "udp", &c->udpPort)) {
        return VORL_ERR_SERVICE;
    }
    if (hostType == nullptr || *hostType == '\0') {
        ConfigReadString(config, "HostType", text, sizeof text, "");
        hostType = text;
    }
    // At most kHostTypeMax (30) bytes are kept; a longer host type is cut.
    c->hostType.assign(hostType, strnlen(hostType, vorl::kHostTypeMax));

    if (const int rc = readOptions(c, config); rc != VORL_OK)
        return rc;

    ConfigReadString(config, "PluginSection", text, sizeof text, "");
    // With no PluginSection key, section "VORLClient" gives "VORLClient_plugins".
    c->pluginSection = *text != '\0' ? std::string(text) : c->section + "_plugins";

    if (const int rc = CreateSocket(&c->udpSocket, VORL_SOCKET_DGRAM, 0, 0, 0, 0, 0, 0); rc != VORL_OK) {
        return rc;
    }
    // After readOptions, because the candidates come from the possible hosts and broadcast
    // addresses it sets.
    vorl::RebuildCandidates(c);

    const PluginHostInfo info { VORL_PLUGIN_INTERFACE_VERSION, c->configFile.c_str(),
        c->pluginSection.c_str(), 1, 1, VORL_ROLE_CLIENT };
    c->plugins = PluginsInit(&info, nullptr, 0);
    if (c->plugins == nullptr)
        return VORL_ERR_PLUGIN_LOAD;
    // Seeds the generator that ScheduleBalance draws its jitter from.
    c->random.seed(TimeTickCount());
    return VORL_OK;
}

} // namespace

VORL_API int VORLCreate(VORLHANDLE* handle, const char* config, const char* service, const char* hostType)
{
    static std::once_flag socketsStarted;
    // The platform's socket start-up runs once per process, whichever thread creates first.
    std::call_once(socketsStarted, [] { SYSSocketStartup(); });

    if (handle == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (config == nullptr)
        config = std::getenv("VORLCONFIG");
    if (config == nullptr)
        return VORL_ERR_NO_CONFIG;
    char file[260];
    char section[128];
    SplitVORLConfigString(config, file, sizeof file, section, sizeof section);
    // A path or section cut to size would name another file or section.
    if (!vorl::SplitWhole(config, file, section))
        return VORL_ERR_NO_CONFIG;
    if (*section == '\0')
        std::strcpy(section, "VORLClient");

    Config cfg = ConfigOpen(section, file);
    if (cfg == nullptr)
        return VORL_ERR_NO_CONFIG;
    VORLClient* c = nullptr;
    int rc = VORL_OK;
    try {
        c = new VORLClient;
        c->configFile = file;
        c->section = section;
        // Both receive buffers get kRecvRawSize bytes, so the raw buffer and the reply buffer can
        // change roles.
        c->recvRaw.resize(vorl::kRecvRawSize);
        c->recvReply.resize(vorl::kRecvRawSize);
        // One slot with a 30000-byte buffer, the defaults of WindowSize and SendBufferSize; the
        // options read in build resize them.
        c->slots.resize(1); // WindowSize's default; the option sets the final count
        c->slots[0].buffer.resize(30000);
        rc = build(c, cfg, service, hostType);
    } catch (const std::bad_alloc&) {
        rc = VORL_ERR_NOMEM;
    }
    // Closed on both paths, before any return below.
    ConfigClose(cfg);
    if (rc != VORL_OK) {
        destroy(c);
        return rc;
    }
    // Marked valid before the handle becomes live, so a lookup never finds a live handle with a
    // zero mark.
    c->mark = vorl::kClientMark;
    try {
        if (!vorl::RegisterClient(c)) {
            destroy(c);
            return VORL_ERR_NOMEM;
        }
    } catch (const std::bad_alloc&) {
        destroy(c);
        return VORL_ERR_NOMEM;
    }
    *handle = c->self;
    return VORL_OK;
}

VORL_API int VORLSetLogonMessage(
    VORLHANDLE handle, int type, const void* data, unsigned length, int value, VORLLogonFn callback)
{
    VORLClient* c = vorl::CheckClient(handle);
    if (c == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    // A null data pointer or callback clears the logon, so OpenSession no longer calls Logon.
    if (data == nullptr || callback == nullptr) {
        c->logon = vorl::LogonMessage {};
        return VORL_OK;
    }
    // A logon that no packet can carry is refused now rather than cut short.
    if (length > vorl::kLogonMax)
        return VORL_ERR_NO_ROOM;
    try {
        const auto* bytes = static_cast<const uint8_t*>(data);
        c->logon.data.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        return VORL_ERR_NOMEM;
    }
    c->logon.set = true;
    c->logon.type = type;
    c->logon.value = value;
    c->logon.callback = callback;
    return VORL_OK;
}

VORL_API int VORLDisconnect(VORLHANDLE handle)
{
    // The handle leaves the live set before its memory is read: of two
    // threads ending one handle, the one whose removal failed touches nothing.
    if (!vorl::UnregisterClient(handle))
        return VORL_ERR_INVALID_HANDLE;
    // The handle is already out of the live set; ClientAddress strips its generation bits to get
    // the allocation that destroy frees.
    destroy(vorl::ClientAddress(handle));
    return VORL_OK;
}
