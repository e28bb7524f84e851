#include "plinth/reslock.h"

#include <time.h>

#include <cerrno>

#include <memory>
#include <new>

#include "named_object.h"
#include "persist_client.h"
#include "persist_wire.h"
#include "reslock_holders.h"

struct PlinthReslock {
    int condemned;
    int key;
    plinth::named::Segment control;
    plinth::named::Segment resource;
    std::uint32_t tag;
    plinth::reslock::Holders holders;
};

namespace {

constexpr std::uint32_t kReslockTag = 0x52534c4b; // "RSLK"
// A reader holds one unit of the resource semaphore, a writer all of them.
constexpr std::uint32_t kReaderSlots = 20;

using plinth::reslock::kControlUnit;

plinth::sync::SemaphoreCell& control(PlinthReslock* handle)
{
    return *static_cast<plinth::sync::SemaphoreCell*>(handle->control.base());
}

plinth::sync::SemaphoreCell& resource(PlinthReslock* handle)
{
    return *static_cast<plinth::sync::SemaphoreCell*>(handle->resource.base());
}

// The holder records behind the semaphore; null for a segment made without them.
plinth::reslock::ResourceCell* holder_cell(plinth::named::Segment& segment)
{
    auto* cell = static_cast<plinth::reslock::ResourceCell*>(segment.base());
    if (segment.size() < sizeof(plinth::reslock::ResourceCell)
        || cell->records != plinth::reslock::kHolderRecords)
        return nullptr;
    return cell;
}

bool init_control(void* base)
{
    return plinth::sync::init_semaphore(base, 1, 1);
}
bool init_resource(void* base)
{
    if (!plinth::sync::init_semaphore(base, kReaderSlots, kReaderSlots))
        return false;
    auto* cell = static_cast<plinth::reslock::ResourceCell*>(base);
    for (auto& record : cell->holders) {
        new (&record.pid) std::atomic<std::uint32_t>(0);
        new (&record.held) std::atomic<std::uint32_t>(0);
        new (&record.started) std::atomic<std::uint64_t>(0);
        new (&record.pid_namespace) std::atomic<std::uint64_t>(0);
    }
    cell->records = plinth::reslock::kHolderRecords;
    return true;
}

PlinthReslock* make_handle(
    int key, int condemned, plinth::named::Segment control, plinth::named::Segment resource)
{
    auto* cell = holder_cell(resource);
    return new PlinthReslock { condemned, key, std::move(control), std::move(resource), kReslockTag,
        plinth::reslock::Holders(cell) };
}

// How long a taker waits before it looks for holders that have ended.
constexpr long kRecoveryLookNs = 100'000'000;

// Waits for `units` units, giving back those of ended holders now and then.
bool take(PlinthReslock* handle, plinth::sync::SemaphoreCell& cell, std::uint32_t units)
{
    using namespace plinth::sync;
    for (;;) {
        timespec deadline {};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_nsec += kRecoveryLookNs;
        if (deadline.tv_nsec >= 1'000'000'000) {
            deadline.tv_nsec -= 1'000'000'000;
            ++deadline.tv_sec;
        }
        switch (semaphore_take_until(cell, units, &deadline)) {
        case Take::taken:
            return true;
        case Take::failed:
            return false;
        case Take::timed_out:
            handle->holders.recover(control(handle));
            break;
        }
    }
}

// The control semaphore, then `units` of the resource semaphore, then the
// control back; each step noted in this process's record first.
bool take_units(PlinthReslock* handle, std::uint32_t units)
{
    plinth::reslock::HolderRecord* mine = handle->holders.mine();
    if (!take(handle, control(handle), 1))
        return false;
    plinth::reslock::note_taken(mine, kControlUnit);
    const bool taken = take(handle, resource(handle), units);
    // Unsigned arithmetic: the units come and the control unit goes in one step.
    plinth::reslock::note_taken(mine, taken ? units - kControlUnit : 0u - kControlUnit);
    plinth::sync::semaphore_give(control(handle), 1);
    return taken;
}

bool give_units(PlinthReslock* handle, std::uint32_t units)
{
    plinth::reslock::note_released(handle->holders.mine(), units);
    return plinth::sync::semaphore_give(resource(handle), units);
}

} // namespace

PLINTH_API PlinthReslock* ReslockCreate(int key)
{
    using namespace plinth;
    constexpr auto size = sizeof(sync::SemaphoreCell);
    auto control = named::create_segment(persist::kReslockControlType, key, size, init_control);
    if (!control)
        return nullptr;
    auto resource = named::create_segment(
        persist::kReslockResourceType, key, sizeof(reslock::ResourceCell), init_resource);
    if (!resource) {
        named::abandon(control, persist::kReslockControlType, key);
        return nullptr;
    }
    if (key != 0) {
        int held_resource = persist::PersistAccept(persist::kReslockResourceType, key);
        int held_control = held_resource == 1 ? persist::PersistAccept(persist::kReslockControlType, key) : 0;
        if (held_resource != 1 || held_control != 1) {
            const int error = errno;
            if (held_resource == 1)
                persist::PersistRelease(persist::kReslockResourceType, key);
            errno = error;
            named::abandon(control, persist::kReslockControlType, key);
            named::abandon(resource, persist::kReslockResourceType, key);
            return nullptr;
        }
    }
    return make_handle(key, key == 0 ? 1 : 0, std::move(*control), std::move(*resource));
}

PLINTH_API PlinthReslock* ReslockOpen(int key)
{
    using namespace plinth;
    auto control = named::open_object(persist::kReslockControlType, key, sync::CellKind::semaphore);
    if (!control)
        return nullptr;
    auto resource = named::open_object(persist::kReslockResourceType, key, sync::CellKind::semaphore);
    if (!resource)
        return nullptr;
    return make_handle(key, 0, std::move(*control), std::move(*resource));
}

PLINTH_API int ReslockGetRead(PlinthReslock* handle)
{
    if (!plinth::named::live_handle(handle, kReslockTag))
        return 0;
    // Passing through the control semaphore queues a reader behind a writer that
    // is already collecting units.
    return take_units(handle, 1) ? 1 : 0;
}

PLINTH_API int ReslockReleaseRead(PlinthReslock* handle)
{
    if (!plinth::named::live_handle(handle, kReslockTag))
        return 0;
    return give_units(handle, 1) ? 1 : 0;
}

PLINTH_API int ReslockGetWrite(PlinthReslock* handle)
{
    if (!plinth::named::live_handle(handle, kReslockTag))
        return 0;
    // Every reader unit in one step, once the readers inside have left: no
    // unit is held while waiting for the next, and the count, which the readers
    // touch too, changes once.
    return take_units(handle, kReaderSlots) ? 1 : 0;
}

PLINTH_API int ReslockReleaseWrite(PlinthReslock* handle)
{
    if (!plinth::named::live_handle(handle, kReslockTag))
        return 0;
    return give_units(handle, kReaderSlots) ? 1 : 0;
}

PLINTH_API PlinthReslock* ReslockCondemn(PlinthReslock* handle)
{
    return plinth::named::condemn_handle(handle, kReslockTag);
}

PLINTH_API int ReslockClose(PlinthReslock* handle)
{
    using namespace plinth;
    if (!named::live_handle(handle, kReslockTag))
        return 0;
    std::unique_ptr<PlinthReslock> owned(handle);
    owned->tag = 0;
    bool condemned = owned->condemned != 0;
    bool resource_closed
        = named::close_object(owned->resource, condemned, persist::kReslockResourceType, owned->key);
    bool control_closed
        = named::close_object(owned->control, condemned, persist::kReslockControlType, owned->key);
    return resource_closed && control_closed ? 1 : 0;
}
