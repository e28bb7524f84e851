/*
 * Tests vorl::LiveHandles, a table of handle addresses with kSlots fixed slots and an overflow set
 * for the rest. The table is only ever given addresses and asked whether each is still held. The
 * first test adds more handles than there are slots, then removes them in two halves and checks
 * membership after each step. The second checks that a freed slot can take a new handle without
 * the old one coming back. The third runs four threads that add and remove their own handles while
 * all of them look up one shared handle.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "live_handles.h"

namespace {

using vorl::LiveHandles;

// Addresses spaced like heap objects; the table only compares them.
std::vector<const void*> handles(const std::vector<char>& storage, std::size_t count, std::size_t step)
{
    // Gives count addresses step bytes apart, all inside storage; the caller sizes storage so the
    // last one is in range.
    std::vector<const void*> out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(storage.data() + i * step);
    return out;
}

TEST(LiveHandles, HeldUntilRemovedWhetherInATableSlotOrInTheOverflow)
{
    // More handles than slots: some must go to the overflow set, and every
    // spacing gives the hash another pattern of collisions.
    for (const std::size_t step : { 16u, 48u, 4096u }) {
        SCOPED_TRACE(step);
        // At least 300 more handles than slots, so the overflow set cannot stay empty.
        const std::size_t count = LiveHandles::kSlots + 300;
        const std::vector<char> storage(count * step + 1);
        const std::vector<const void*> all = handles(storage, count, step);
        LiveHandles live;
        for (const void* h : all)
            live.add(h);
        EXPECT_GT(live.overflowCount(), 0u);
        for (const void* h : all)
            ASSERT_TRUE(live.contains(h));
        // Every step is 16 or more, so data()+1 is never a handle; lookups must match exact
        // addresses.
        EXPECT_FALSE(live.contains(storage.data() + 1)); // between two handles
        // Every other one goes, from the slots and from the overflow alike.
        for (std::size_t i = 0; i < all.size(); i += 2)
            live.remove(all[i]);
        for (std::size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(live.contains(all[i]), i % 2 == 1) << i;
        for (std::size_t i = 1; i < all.size(); i += 2)
            live.remove(all[i]);
        // Once every handle is gone the overflow set must be empty again.
        EXPECT_EQ(live.overflowCount(), 0u);
        for (const void* h : all)
            ASSERT_FALSE(live.contains(h));
    }
}

TEST(LiveHandles, AFreedSlotTakesAnotherHandleAndTheOldOneStaysRefused)
{
    const std::vector<char> storage(64 * 16);
    const std::vector<const void*> all = handles(storage, 64, 16);
    LiveHandles live;
    // all[0] is removed before the other 63 are added, so its freed slot can go to one of them.
    live.add(all[0]);
    live.remove(all[0]);
    for (std::size_t i = 1; i < all.size(); ++i)
        live.add(all[i]);
    EXPECT_FALSE(live.contains(all[0]));
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_TRUE(live.contains(all[i]));
}

TEST(LiveHandles, ThreadsAddingAndRemovingTheirOwnHandlesNeverLoseAnother)
{
    constexpr int kThreads = 4;
    // 4 threads times 400 gives 1600 handles.
    constexpr std::size_t kPerThread = 400; // together more than the table holds
    constexpr int kRounds = 20;
    const std::vector<char> storage(kThreads * kPerThread * 16);
    LiveHandles live;
    // One handle every thread keeps alive all along, looked up by all.
    const void* const shared = storage.data() + storage.size() - 1;
    live.add(shared);
    std::vector<std::thread> threads;
    // Each thread writes only its own entry, and entries are read only after join.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<const void*> mine;
            for (std::size_t i = 0; i < kPerThread; ++i)
                mine.push_back(storage.data() + (i * kThreads + static_cast<std::size_t>(t)) * 16);
            for (int round = 0; round < kRounds; ++round) {
                for (const void* h : mine)
                    live.add(h);
                for (const void* h : mine)
                    failures[t] += live.contains(h) && live.contains(shared) ? 0 : 1;
                for (const void* h : mine)
                    live.remove(h);
                for (const void* h : mine)
                    failures[t] += live.contains(h) ? 1 : 0;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    EXPECT_TRUE(live.contains(shared));
    // Only the shared handle is left, and it does not land in the overflow set.
    EXPECT_EQ(live.overflowCount(), 0u);
}

} // namespace
