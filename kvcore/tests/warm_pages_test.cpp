#include "kvcore/router/warm_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Whether every byte of the block is `value`.
bool AllAre(const unsigned char* data, size_t size, unsigned char value)
{
    for (size_t i = 0; i < size; ++i)
        if (data[i] != value)
            return false;
    return true;
}

TEST(WarmPagesTest, WarmingNeverChangesWhatIsWrittenBeforeOrMeanwhile)
{
    // Blocks below the threshold, at it, unaligned to pages and large; the writer fills the
    // first half before the warming starts and the second half while it runs.
    const size_t sizes[] = { 4096, kKvWarmMinBytes - 1, kKvWarmMinBytes, kKvWarmMinBytes + 123, 24u << 20 };
    for (const size_t size : sizes) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> block(size + 7);
        unsigned char* data = block.data() + 7; // not on a page boundary
        std::memset(data, 0xA5, size / 2);
        KvPageWarming warming(data, size);
        std::memset(data + size / 2, 0x5A, size - size / 2);
        warming.Wait();
        EXPECT_TRUE(AllAre(data, size / 2, 0xA5));
        EXPECT_TRUE(AllAre(data + size / 2, size - size / 2, 0x5A));
        EXPECT_TRUE(AllAre(block.data(), 7, 0));
    }
}

TEST(WarmPagesTest, WarmBlocksHoldTheirBytesWhenMovedAndGoneWithoutWaiting)
{
    std::vector<KvWarmBlock> blocks;
    for (int i = 0; i < 4; ++i) {
        blocks.emplace_back((size_t { 3 } << 20) + static_cast<size_t>(i));
        std::memset(blocks.back().Data(), i + 1, blocks.back().Size());
    }
    // The vector moved its blocks as it grew: each still holds its own memory and bytes.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(blocks[static_cast<size_t>(i)].Size(), (size_t { 3 } << 20) + static_cast<size_t>(i));
        EXPECT_TRUE(AllAre(blocks[static_cast<size_t>(i)].Data(), blocks[static_cast<size_t>(i)].Size(),
            static_cast<unsigned char>(i + 1)));
    }
    // Freed at once, each warming possibly still running: the block waits for it first.
    blocks.clear();
    KvPageWarming none(nullptr, size_t { 8 } << 20);
    none.Wait();
}

TEST(WarmPagesTest, PageBlocksHoldEveryByteAndLargeOnesStartOnALargePage)
{
    // Below the threshold (heap), at it, just above it and not a whole number of pages (mapped).
    const size_t sizes[] = { 1, 4096, kKvLargePageBytes - 1, kKvLargePageBytes, kKvLargePageBytes + 4097,
        (size_t { 9 } << 20) + 3 };
    std::vector<KvPageBlock> blocks;
    for (const size_t size : sizes) {
        SCOPED_TRACE(size);
        KvPageBlock block(size);
        ASSERT_NE(block.Data(), nullptr);
        ASSERT_EQ(block.Size(), size);
        std::memset(block.Data(), static_cast<int>(size % 251), size);
        if (size >= kKvLargePageBytes) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block.Data()) % kKvLargePageBytes, 0u);
        }
        blocks.push_back(std::move(block));
        EXPECT_EQ(block.Data(), nullptr); // NOLINT(bugprone-use-after-move): a moved block holds nothing
        EXPECT_EQ(block.Size(), 0u); // NOLINT(bugprone-use-after-move)
    }
    for (const KvPageBlock& block : blocks)
        EXPECT_TRUE(AllAre(block.Data(), block.Size(), static_cast<unsigned char>(block.Size() % 251)));
    // Assigned over: the old memory goes, the new keeps its bytes.
    blocks.front() = std::move(blocks.back());
    EXPECT_EQ(blocks.front().Size(), sizes[std::size(sizes) - 1]);
    EXPECT_TRUE(AllAre(blocks.front().Data(), blocks.front().Size(),
        static_cast<unsigned char>(blocks.front().Size() % 251)));
}

} // namespace
