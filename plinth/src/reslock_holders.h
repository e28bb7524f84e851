#pragma once
// Who holds the units of a reader/writer lock, kept beside its resource
// semaphore, so that the units of a process that ended while holding them
// (killed inside a read, or while collecting units for a write) go back to
// the lock instead of keeping every later taker out for ever.
//
// Each process that takes the lock has a record: its process id, its start
// time and its pid namespace (together they tell it from a later process that
// got the same id), and the units it holds. A taker that has waited a while
// looks for records of processes that are gone and gives their units back.
// The record is written after a take and before a release, so a process
// killed in between can only leave units unrecovered, never have them given
// back twice.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "sync_cells.h"

namespace plinth::reslock {

struct HolderRecord {
    // 0 free; kRecovering while a dead holder's units go back.
    std::atomic<std::uint32_t> pid;
    // Resource units in the low 16 bits, control units from kControlUnit up.
    std::atomic<std::uint32_t> held;
    std::atomic<std::uint64_t> started; // clock ticks after boot; 0 until known
    std::atomic<std::uint64_t> pid_namespace; // inode of the pid namespace; 0 until known
};

inline constexpr std::size_t kHolderRecords = 64;
inline constexpr std::uint32_t kRecovering = 0xFFFFFFFFu;
inline constexpr std::uint32_t kControlUnit = 1u << 16;
inline constexpr std::uint32_t kResourceMask = kControlUnit - 1;

// The resource segment: the semaphore, then the holder records.
struct ResourceCell {
    sync::SemaphoreCell semaphore;
    std::uint32_t records;
    std::uint32_t reserved;
    HolderRecord holders[kHolderRecords];
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
static_assert(sizeof(HolderRecord) == 24 && offsetof(ResourceCell, holders) == 32
    && sizeof(ResourceCell) == 32 + 24 * kHolderRecords);

// One handle's view of the records: its own record is found once per process
// (again after a fork).
class Holders {
public:
    // `cell` is null for a segment too short to hold records (the lock then
    // works as before, without recovery).
    explicit Holders(ResourceCell* cell)
        : cell_(cell)
    {
    }

    // This process's record, null when the table is full or absent.
    HolderRecord* mine();
    // Gives back the units of every holder that is gone; true when any came back.
    bool recover(sync::SemaphoreCell& control);

private:
    ResourceCell* cell_;
    std::atomic<HolderRecord*> mine_ { nullptr };
    std::atomic<unsigned> generation_ { 0 }; // fork generation mine_ belongs to, + 1
};

// Adds to a record (null: nothing), in the order that keeps a killed
// process's units from being given back twice.
inline void note_taken(HolderRecord* record, std::uint32_t units)
{
    if (record != nullptr)
        record->held.fetch_add(units);
}
// Takes `units` off the record's resource units when it has that many (a
// lock released through another process than took it has none).
void note_released(HolderRecord* record, std::uint32_t units);

} // namespace plinth::reslock
