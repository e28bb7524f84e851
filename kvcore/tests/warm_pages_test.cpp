#include "kvcore/router/warm_pages.h"

#include <gtest/gtest.h>

#include <cstring>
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

} // namespace
