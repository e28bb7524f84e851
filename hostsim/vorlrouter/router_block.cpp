// The server side's shared block as the router process owns it.
#include <cerrno>
#include <cstring>

#include "plinth/persist.h"
#include "router.h"
#include "vorl/server.h"

namespace vorlrouter {

namespace blk = vorl::block;

namespace {

// Slot event keys start at objectKey plus this offset, above the three keys taken by the wake
// event and the two mutexes; with objectKey 100, client 2's reply event is key 118.
constexpr int kSlotEventOffset = 16;

// `error` keeps why the create failed: when the open fails too, that is the
// cause worth telling (an open fails merely because nothing was there).
PlinthEvent* createOrOpenEvent(int key, int& error)
{
    PlinthEvent* e = EventCreate(key);
    if (e != nullptr)
        return e;
    // errno is saved before the open runs, because the open can overwrite it.
    error = errno;
    return EventOpen(key);
}

PlinthMutex* createOrOpenMutex(int key, int& error)
{
    PlinthMutex* m = MutexCreate(key);
    if (m != nullptr)
        return m;
    error = errno;
    return MutexOpen(key);
}

// Why an object could not be made: the persist server's bound names itself,
// as the user must raise the server's descriptor limit or free objects.
std::string whyNotCreated(int error)
{
    int most = 0;
    int descriptors = 0;
    // Only an EDQUOT failure, and only when the persist query returns 1, gets the bound message;
    // everything else falls back to the errno text.
    if (error == EDQUOT && SysPersistHoldRefusal(&most, &descriptors) == 1) {
        return "the persist server holds at most " + std::to_string(most)
            + " objects for this user (it may open " + std::to_string(descriptors)
            + " descriptors and keeps a share of them for other users)";
    }
    return std::strerror(error);
}

bool sameGeometry(const blk::Geometry& a, const blk::Geometry& b)
{
    // All four sizes must match, since the view's offsets for queue entries, client records and
    // reply areas come from them.
    return a.n == b.n && a.a == b.a && a.b == b.b && a.w == b.w;
}

} // namespace

SharedBlock::~SharedBlock()
{
    // The Router's destructor calls close() and then this runs it again; because close() clears
    // every handle, the second call does nothing.
    close();
}

std::string SharedBlock::open(const RouterConfig& config)
{
    const blk::Geometry g { config.clients, config.requestSize, config.replySize, config.window };
    // The first call passes our geometry and 1. The fallback passes zeros and 0, and then reads
    // the geometry stored in the block it found.
    void* base = GetVORLSharedMemory(&shm_, config.key, g.n, g.a, g.b, g.w, 1);
    if (base == nullptr) {
        // Left by a router that ended without condemning it, or still held by
        // host applications: taken over when it has our geometry.
        base = GetVORLSharedMemory(&shm_, config.key, 0, 0, 0, 0, 0);
        if (base != nullptr && !sameGeometry(blk::View::ReadGeometry(static_cast<uint8_t*>(base)), g)) {
            // A block with other sizes is condemned and dropped, and shm_ is cleared, before
            // creating afresh.
            ShmemClose(ShmemCondemn(shm_));
            shm_ = nullptr;
            base = GetVORLSharedMemory(&shm_, config.key, g.n, g.a, g.b, g.w, 1);
        }
        if (base == nullptr)
            return "cannot create the shared block of key " + std::to_string(config.key);
    }
    view_ = blk::View(static_cast<uint8_t*>(base), g);
    int error = 0;
    // Each create runs only if the one before it succeeded, so `error` holds the errno of the
    // first failure.
    wake_ = createOrOpenEvent(config.objectKey, error);
    if (wake_ != nullptr)
        queueMutex_ = createOrOpenMutex(config.objectKey + 1, error);
    if (queueMutex_ != nullptr)
        clientMutex_ = createOrOpenMutex(config.objectKey + 2, error);
    if (clientMutex_ == nullptr)
        return "cannot create the block's events and mutexes: " + whyNotCreated(error);
    for (int c = 0; c < g.n; ++c) {
        // If this fails partway, the events made so far stay in slotEvents_ for close() to
        // release. With n 8 and a failure at c 3, the message says "3 of 8 made".
        PlinthEvent* e = createOrOpenEvent(config.objectKey + kSlotEventOffset + c, error);
        if (e == nullptr) {
            return "cannot create the client slots' events (" + std::to_string(c) + " of "
                + std::to_string(g.n) + " made): " + whyNotCreated(error);
        }
        // Each slot event starts blocked, so a replier's wait returns only once a host application
        // signals it.
        EventSetToBlocked(e);
        slotEvents_.push_back(e);
    }
    initialise(config);
    return {};
}

void SharedBlock::initialise(const RouterConfig& config)
{
    uint8_t* hdr = view_.base();
    const blk::Geometry& g = view_.geometry();
    // The block reads as not running while it is rewritten. Both mutexes are held, client mutex
    // first, and they are released in reverse order.
    view_.setRunning(false);
    MutexGet(clientMutex_);
    MutexGet(queueMutex_);
    blk::putI32(hdr + blk::kHdrWakeEventKey, config.objectKey);
    blk::putI32(hdr + blk::kHdrQueueMutexKey, config.objectKey + 1);
    blk::putI32(hdr + blk::kHdrClientMutexKey, config.objectKey + 2);
    // The operator event key is the same key as client 0's reply event.
    blk::putI32(hdr + blk::kHdrOperatorEventKey, config.objectKey + kSlotEventOffset);
    view_.setHostType(config.hostType.c_str());
    blk::putI32(hdr + blk::kHdrOperatorCount, 0);
    blk::putI32(hdr + blk::kHdrQueueRead, 0);
    blk::putI32(hdr + blk::kHdrQueueWrite, 0);
    for (std::size_t i = 0; i < g.slots(); ++i) {
        uint8_t* e = view_.queueEntry(static_cast<int>(i));
        // A client of -1 marks a queue entry as empty.
        blk::putI32(e + blk::kQueClient, -1);
        blk::putI32(e + blk::kQueWindow, -1);
        blk::putI32(e + blk::kQueClass, -1);
    }
    for (int c = 0; c < g.n; ++c) {
        uint8_t* e = view_.client(c);
        // Connected and state are written with storeI32 because the links read them with loadI32
        // from their own threads.
        blk::storeI32(e + blk::kCliConnected, 0);
        blk::putI32(e + blk::kCliOperator, -1);
        blk::putI32(e + blk::kCliMaxReply, 0);
        blk::putI32(e + blk::kCliMaxRequest, 0);
        blk::putI32(e + blk::kCliReplyEventKey, config.objectKey + kSlotEventOffset + c);
        // -1 means no owner; a connecting link writes its address and connection id here.
        blk::putI32(e + blk::kCliReset1, -1);
        blk::putI32(e + blk::kCliReset2, -1);
        for (int s = 0; s < g.w; ++s) {
            uint8_t* rs = view_.replyState(c, s);
            std::memset(rs, 0, blk::kReplyStateSize);
            blk::putI32(rs + blk::kRsSpare1, -1);
            blk::putI32(rs + blk::kRsSpare2, -1);
            blk::storeI32(rs + blk::kRsState, blk::kStateNone);
        }
    }
    MutexRelease(queueMutex_);
    MutexRelease(clientMutex_);
    view_.setRunning(true);
    // Host applications that waited on a previous router look again.
    EventSetToUnblocked(wake_);
}

void SharedBlock::close()
{
    if (view_.base() != nullptr) {
        // Host applications blocked on the wake event are released so they can see the router has
        // stopped.
        view_.setRunning(false);
        if (wake_ != nullptr)
            EventSetToUnblocked(wake_);
    }
    for (PlinthEvent* e : slotEvents_)
        EventClose(EventCondemn(e));
    slotEvents_.clear();
    if (wake_ != nullptr)
        EventClose(EventCondemn(wake_));
    if (queueMutex_ != nullptr)
        MutexClose(MutexCondemn(queueMutex_));
    if (clientMutex_ != nullptr)
        MutexClose(MutexCondemn(clientMutex_));
    if (shm_ != nullptr)
        ShmemClose(ShmemCondemn(shm_));
    // Handles are cleared so that a later close() skips every release step.
    wake_ = nullptr;
    queueMutex_ = clientMutex_ = nullptr;
    shm_ = nullptr;
    view_ = blk::View();
}

} // namespace vorlrouter
