#pragma once
// The handles of one kind that are alive, so that a call with a destroyed or
// made-up handle is refused without reading it. Every call of the router's
// API checks its handle, message by message, from any thread: a lookup takes
// no lock and reads a few neighbouring words of a fixed table, where a handle
// sits near the slot its address picks. Only when that whole neighbourhood is
// taken does a handle go to an overflow set under a lock, which lookups
// consult only while it holds any. (No thread-local cache: the library is also
// loaded at run time, and thread-local data of such a library trips the leak
// checker's thread scan.)
//
// A table is constant-initialised: it works before any constructor of the
// program has run and after the destructors, so a handle may be checked from
// another library's start-up or exit code.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace vorl {

class LiveHandles {
public:
    static constexpr std::size_t kSlots = 1024; // a power of two
    static constexpr std::size_t kNeighbourhood = 16;

    constexpr LiveHandles() = default;
    LiveHandles(const LiveHandles&) = delete;
    LiveHandles& operator=(const LiveHandles&) = delete;

    // May throw std::bad_alloc when the handle goes to the overflow set.
    void add(const void* handle);
    // True when this call took the handle out; false when it was not there
    // (never added, or another caller removed it first).
    bool remove(const void* handle);
    bool contains(const void* handle) const
    {
        const std::size_t first = home(handle);
        for (std::size_t i = 0; i < kNeighbourhood; ++i) {
            if (slots_[(first + i) & (kSlots - 1)].load(std::memory_order_acquire) == handle)
                return true;
        }
        return overflowCount_.load(std::memory_order_acquire) != 0 && inOverflow(handle);
    }
    // Whether the handle sits in the very slot its address picks, as nearly
    // every handle does: the whole check of the calls made for every message.
    // False means only that contains() must look further.
    bool atHome(const void* handle) const
    {
        return slots_[home(handle)].load(std::memory_order_acquire) == handle;
    }
    // How many handles found no slot of their own.
    std::size_t overflowCount() const { return overflowCount_.load(std::memory_order_acquire); }

private:
    static std::size_t home(const void* handle)
    {
        // Handles are heap addresses: the low bits say little, a multiplicative
        // hash spreads the rest over the table.
        const auto bits = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(handle) >> 4);
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 54) & (kSlots - 1);
    }
    bool inOverflow(const void* handle) const;

    std::array<std::atomic<const void*>, kSlots> slots_ {};
    std::atomic<std::size_t> overflowCount_ { 0 };
    mutable std::mutex overflowLock_;
    std::unique_ptr<std::unordered_set<const void*>> overflow_; // made when first needed
};

} // namespace vorl
