// Server handles: creation, the option, attaching, detaching and the reset of
// the router's state.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "server_handle.h"

namespace vorl {

// Holds every server handle that VORLServerCreate has finished building; constinit lets the table
// be used before any dynamic initialisation has run.
constinit LiveHandles liveServers;

namespace {
// Each resource is closed only when it exists, so this also tears down a server that build left
// half made. The mark is cleared before the memory is freed.
void destroy(VORLServer* s)
{
    if (s == nullptr)
        return;
    s->mark = 0;
    for (auto& [key, ev] : s->replyEvents)
        EventClose(ev);
    if (s->wake != nullptr)
        EventClose(s->wake);
    if (s->queueMutex != nullptr)
        MutexClose(s->queueMutex);
    PluginsCleanup(s->plugins);
    CloseServerBlock(s->block);
    delete s;
}

// The steps depend on each other in order: the config gives the block key, the block's header
// holds the keys of the wake event and the queue mutex, and the plug-ins get the config file and
// the block's client count. Any failure returns at once and leaves the cleanup to the caller.
int build(VORLServer* s, const char* config, const char* service, const char* hostType)
{
    if (const int rc = ReadRoleConfig(config, "VORLServer", service, hostType, s->config); rc != VORL_OK) {
        return rc;
    }
    if (const int rc = OpenServerBlock(s->config.key, s->block); rc != VORL_OK)
        return rc;
    if (const int rc = CheckHostType(s->block.view, s->config.hostType); rc != VORL_OK)
        return rc;
    // A zero or negative configured size becomes 0.
    s->maxSendBufsize = s->config.maxSendBufsize > 0 ? s->config.maxSendBufsize : 0; // as option 101
    const uint8_t* hdr = s->block.view.base();
    s->wake = EventOpen(block::getI32(hdr + block::kHdrWakeEventKey));
    if (s->wake == nullptr)
        return VORL_ERR_EVENT;
    s->queueMutex = MutexOpen(block::getI32(hdr + block::kHdrQueueMutexKey));
    if (s->queueMutex == nullptr)
        return VORL_ERR_MUTEX;
    const PluginHostInfo info { VORL_PLUGIN_INTERFACE_VERSION, s->config.file.c_str(),
        s->config.pluginSection.c_str(), s->block.view.geometry().n, 1, VORL_ROLE_SERVER };
    s->plugins = PluginsInit(&info, nullptr, 0);
    if (s->plugins == nullptr)
        return VORL_ERR_PLUGIN_LOAD;
    return VORL_OK;
}

} // namespace

} // namespace vorl

VORL_API int VORLServerCreate(
    VORLSERVERHANDLE* handle, const char* config, const char* service, const char* hostType)
{
    if (handle == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    VORLServer* s = nullptr;
    int rc = VORL_OK;
    // Any bad_alloc from new or from build becomes VORL_ERR_NOMEM. If new threw, s is still
    // nullptr, which destroy returns on.
    try {
        s = new VORLServer;
        rc = vorl::build(s, config, service, hostType);
    } catch (const std::bad_alloc&) {
        rc = VORL_ERR_NOMEM;
    }
    if (rc != VORL_OK) {
        vorl::destroy(s);
        return rc;
    }
    // The mark is set only after build succeeded, so a half-built server never carries it.
    s->mark = vorl::kServerMark;
    try {
        // Added last, so lookups find only a fully built server; if the overflow set cannot grow,
        // the server is torn down again.
        vorl::liveServers.add(s);
    } catch (const std::bad_alloc&) {
        vorl::destroy(s);
        return VORL_ERR_NOMEM;
    }
    *handle = s;
    return VORL_OK;
}

VORL_API int VORLServerSetOption(VORLSERVERHANDLE handle, int id, intptr_t value)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    if (id != VORL_SERVER_OPT_MAX_SEND_BUFSIZE)
        return VORL_ERR_OPTION;
    // Clamped to the int range, e.g. -5 gives 0 and 2^40 gives INT32_MAX.
    s->maxSendBufsize = value < 0 ? 0 : value > INT32_MAX ? INT32_MAX : static_cast<int>(value);
    return VORL_OK;
}

VORL_API int VORLServerConnect(VORLSERVERHANDLE handle)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    s->block.view.setRunning(true);
    return VORL_OK;
}

VORL_API int VORLServerDisconnect(VORLSERVERHANDLE handle)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    // Taken out of the live table first, so concurrent checks refuse the handle before its state
    // is torn down.
    vorl::liveServers.remove(s);
    PluginsCleanup(s->plugins);
    // Set to nullptr after cleanup, so destroy's own cleanup call receives nullptr rather than the
    // set just cleaned up.
    s->plugins = nullptr;
    s->block.view.setRunning(false);
    vorl::destroy(s);
    return VORL_OK;
}

VORL_API int VORLServerSetHostType(VORLSERVERHANDLE handle, const char* hostType)
{
    VORLServer* s = vorl::CheckServer(handle);
    if (s == nullptr)
        return VORL_ERR_INVALID_HANDLE;
    namespace blk = vorl::block;
    const blk::View& v = s->block.view;
    const blk::Geometry& g = v.geometry();
    // The block stays stopped while its clients and queue are reset, and runs again only at the
    // end.
    v.setRunning(false);
    for (int c = 0; c < g.n; ++c) {
        uint8_t* e = v.client(c);
        // Each connected client is marked disconnected, and its reply event is unblocked.
        if (blk::loadI32(e + blk::kCliConnected) != 0) {
            blk::storeI32(e + blk::kCliConnected, 0);
            // The slot's owner learns of the drop when it wakes.
            if (PlinthEvent* ev = EventOpen(blk::getI32(e + blk::kCliReplyEventKey)); ev != nullptr) {
                EventSetToUnblocked(ev);
                EventClose(ev);
            }
        }
        blk::putI32(e + blk::kCliReset1, -1);
        blk::putI32(e + blk::kCliReset2, -1);
    }
    PlinthMutex* m = MutexOpen(blk::getI32(v.base() + blk::kHdrQueueMutexKey));
    if (m == nullptr)
        return VORL_ERR_MUTEX;
    // A result of 0 means the mutex was not taken, and the queue is then left untouched.
    if (MutexGet(m) == 0) {
        MutexClose(m);
        return VORL_ERR_MUTEX_NOT_TAKEN;
    }
    // The read and write positions and every entry are cleared while the queue mutex is held.
    blk::putI32(v.base() + blk::kHdrQueueRead, 0);
    blk::putI32(v.base() + blk::kHdrQueueWrite, 0);
    for (std::size_t i = 0; i < g.slots(); ++i) {
        uint8_t* e = v.queueEntry(static_cast<int>(i));
        blk::putI32(e + blk::kQueClient, -1);
        blk::putI32(e + blk::kQueWindow, -1);
        blk::putI32(e + blk::kQueClass, -1);
    }
    MutexRelease(m);
    MutexClose(m);
    v.setHostType(hostType);
    // A nullptr host type is stored as empty; otherwise at most kHostTypeMax bytes are kept.
    s->config.hostType.assign(
        hostType != nullptr ? hostType : "", hostType != nullptr ? strnlen(hostType, blk::kHostTypeMax) : 0);
    v.setRunning(true);
    return VORL_OK;
}
