// The order index's look-up over the ways numbers fall in a day: every held
// number found at its entry and every other number not found, however evenly
// or unevenly the numbers are spread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kv32/logic/tables/order_index.h"

namespace {

struct KeySet {
    const char* what;
    std::vector<uint32_t> keys; // ascending
};

std::vector<KeySet> KeySets()
{
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    std::vector<KeySet> sets;
    sets.push_back({ "one number", { 7 } });
    sets.push_back({ "two numbers far apart", { 0, kMax } });
    KeySet dense { "every number of a range", {} };
    for (uint32_t k = 1000; k < 21000; ++k)
        dense.keys.push_back(k);
    sets.push_back(dense);
    KeySet firm { "a firm's share of the day's numbers", {} };
    std::mt19937 random(52);
    for (uint32_t k = 1; k < 400000; k += 1 + random() % 40)
        firm.keys.push_back(k);
    sets.push_back(firm);
    KeySet clusters { "two busy stretches and the ends of the range", { 0 } };
    for (uint32_t k = 100; k < 5100; ++k)
        clusters.keys.push_back(k);
    for (uint32_t k = kMax - 6000; k < kMax - 1000; k += 2)
        clusters.keys.push_back(k);
    clusters.keys.push_back(kMax);
    sets.push_back(clusters);
    KeySet growing { "gaps that double", {} };
    for (uint64_t k = 1; k < kMax; k *= 2)
        growing.keys.push_back(static_cast<uint32_t>(k));
    sets.push_back(growing);
    return sets;
}

TEST(OrderIndex, FindsEveryHeldNumberAtItsEntryAndNoOther)
{
    for (const KeySet& set : KeySets()) {
        COrderIndex index;
        for (size_t i = 0; i < set.keys.size(); ++i)
            index.Insert(set.keys[i], static_cast<int32_t>(i));
        ASSERT_EQ(index.GetCount(), static_cast<int>(set.keys.size())) << set.what;
        const std::set<uint32_t> held(set.keys.begin(), set.keys.end());
        std::vector<uint32_t> absent;
        for (const uint32_t k : set.keys) {
            for (const uint32_t near : { k - 1, k + 1, k / 2, k + (k >> 1) }) {
                if (held.count(near) == 0)
                    absent.push_back(near);
            }
        }
        for (size_t i = 0; i < set.keys.size(); ++i) {
            const int entry = index.Find(set.keys[i]);
            ASSERT_EQ(entry, static_cast<int>(i)) << set.what << ": " << set.keys[i];
            EXPECT_EQ(index.At(entry).row, static_cast<int32_t>(i)) << set.what;
        }
        for (const uint32_t k : absent)
            ASSERT_EQ(index.Find(k), -1) << set.what << ": " << k;
    }
}

TEST(OrderIndex, LowerNumbersPutInPlaceAreFound)
{
    // Numbers that arrive out of order go to their sorted place; the look-up's
    // guesses rely on that order.
    COrderIndex index(4, 4); // small blocks: the index grows while numbers arrive
    const uint32_t arrivals[] = { 500, 100, 900, 300, 700, 200, 800, 400, 600, 1, 1000000 };
    for (size_t i = 0; i < std::size(arrivals); ++i)
        index.Insert(arrivals[i], static_cast<int32_t>(i));
    for (int e = 1; e < index.GetCount(); ++e)
        ASSERT_LT(index.At(e - 1).key, index.At(e).key);
    for (size_t i = 0; i < std::size(arrivals); ++i) {
        const int entry = index.Find(arrivals[i]);
        ASSERT_GE(entry, 0) << arrivals[i];
        EXPECT_EQ(index.At(entry).row, static_cast<int32_t>(i)) << arrivals[i];
    }
    EXPECT_EQ(index.Find(0), -1);
    EXPECT_EQ(index.Find(250), -1);
    EXPECT_EQ(index.Find(2000000), -1);
    index.Clear();
    EXPECT_EQ(index.Find(500), -1) << "an empty index holds nothing";
}

TEST(OrderIndex, BlocksLargeEnoughToBeWarmedAheadKeepEveryEntryAndTheFreeList)
{
    // Blocks of 100,000 entries (over a megabyte): each next block is taken and warmed before the
    // last one fills, and the entries move over whole, out-of-order arrivals and the free list
    // with them; a block taken for a growth that a Reserve made larger goes unused.
    COrderIndex index(100000, 100000);
    constexpr uint32_t kOrders = 350000;
    for (uint32_t k = 0; k < kOrders; ++k) {
        index.Insert(2 * k + 10, static_cast<int32_t>(k));
        if (k % 1000 == 999)
            index.Insert(2 * (k - 500) + 11, static_cast<int32_t>(kOrders + k)); // a late odd number
        if (k == 1000 || k == 150000 || k == 299999) {
            ASSERT_TRUE(index.PushFree(index.Find(2 * k + 10)));
        }
        if (k == 180000)
            index.Reserve(index.GetCapacity() + 250000);
    }
    EXPECT_GE(index.GetCapacity(), index.GetCount());
    for (int e = 1; e < index.GetCount(); ++e)
        ASSERT_LT(index.At(e - 1).key, index.At(e).key);
    for (uint32_t k = 0; k < kOrders; ++k) {
        const int entry = index.Find(2 * k + 10);
        ASSERT_GE(entry, 0) << k;
        ASSERT_EQ(index.At(entry).row, static_cast<int32_t>(k)) << k;
    }
    const int late = index.Find(2 * (1999 - 500) + 11);
    ASSERT_GE(late, 0);
    EXPECT_EQ(index.At(late).row, static_cast<int32_t>(kOrders + 1999));
    // The free list kept its order through every move.
    EXPECT_EQ(index.TakeFree(), 1000);
    EXPECT_EQ(index.TakeFree(), 150000);
    EXPECT_EQ(index.TakeFree(), 299999);
    EXPECT_EQ(index.TakeFree(), -1);
}

} // namespace
