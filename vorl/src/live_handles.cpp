/*
 * Adds and removes handles in the lock-free table. Each call probes up to kNeighbourhood slots
 * from the handle's home slot, wrapping at the table's end, and claims or clears a slot by
 * compare-exchange, so two concurrent callers never take the same slot. A handle that finds no
 * empty slot goes to the overflow set under its mutex. overflowCount_ is republished after every
 * change there, so contains() can skip the lock while the set is empty.
 */
#include "live_handles.h"

namespace vorl {

void LiveHandles::add(const void* handle)
{
    const std::size_t first = home(handle);
    for (std::size_t i = 0; i < kNeighbourhood; ++i) {
        const void* empty = nullptr;
        // Release: whoever finds the handle also sees it built.
        if (slots_[(first + i) & (kSlots - 1)].compare_exchange_strong(
                empty, handle, std::memory_order_release, std::memory_order_relaxed)) {
            return;
        }
    }
    std::lock_guard guard(overflowLock_);
    if (!overflow_)
        overflow_ = std::make_unique<std::unordered_set<const void*>>();
    overflow_->insert(handle);
    overflowCount_.store(overflow_->size(), std::memory_order_release);
}

bool LiveHandles::remove(const void* handle)
{
    const std::size_t first = home(handle);
    for (std::size_t i = 0; i < kNeighbourhood; ++i) {
        std::atomic<const void*>& slot = slots_[(first + i) & (kSlots - 1)];
        const void* expected = handle;
        // Clearing only when the slot still holds this handle means that, of two callers removing
        // the same handle, just one gets true.
        if (slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel))
            return true;
    }
    std::lock_guard guard(overflowLock_);
    if (!overflow_)
        return false;
    const bool removed = overflow_->erase(handle) != 0;
    overflowCount_.store(overflow_->size(), std::memory_order_release);
    return removed;
}

bool LiveHandles::inOverflow(const void* handle) const
{
    std::lock_guard guard(overflowLock_);
    return overflow_ && overflow_->count(handle) != 0;
}

} // namespace vorl
