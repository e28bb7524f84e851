#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kv32/logic/tables/code_index.h"

namespace {

// Codes as a large day's securities carry them: one kind and board, instrument ids that differ
// in their last digits, some one byte shorter; all longer than a word.
std::vector<std::string> Codes(int count)
{
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back((i % 7 == 3 ? "0MAIN SH" : "0MAIN SHR") + std::to_string(1000000 + i));
    return codes;
}

TEST(CodeIndex, EveryCodeFindsTheFirstRowThatHeldItAcrossGrowth)
{
    // Each code added twice, the second time under a later row that must not be found.
    const std::vector<std::string> codes = Codes(5000);
    CCodeIndex index;
    EXPECT_EQ(index.Find(codes[0]), -1);
    for (size_t row = 0; row < codes.size(); ++row) {
        index.Add(codes[row], static_cast<int>(row));
        if (row % 3 == 0)
            index.Add(codes[row], static_cast<int>(row + codes.size()));
    }
    EXPECT_EQ(index.Size(), codes.size());
    for (size_t row = 0; row < codes.size(); ++row)
        ASSERT_EQ(index.Find(codes[row]), static_cast<int>(row)) << codes[row];
    for (const std::string& absent : std::vector<std::string> { "", "0MAIN SHR", "0MAIN SHR99999999",
             "1MAIN SHR1000000", "0MAIN SHR1000000 ", std::string(CCodeIndex::kMaxCodeBytes + 1, 'X') })
        EXPECT_EQ(index.Find(absent), -1) << absent;
    // The longest code held, and one longer that is not.
    const std::string longest(CCodeIndex::kMaxCodeBytes, 'L');
    index.Add(longest, 77);
    index.Add(longest + "L", 78);
    EXPECT_EQ(index.Find(longest), 77);
    EXPECT_EQ(index.Find(longest + "L"), -1);
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find(codes[0]), -1);
    index.Add(codes[7], 0);
    EXPECT_EQ(index.Find(codes[7]), 0);
}

TEST(CodeIndex, CodesOfOneBoardSpreadOverTheSlots)
{
    // Neighbouring instrument ids must not pile into neighbouring slots: the low bits of their
    // hashes differ as much as random ones would.
    const std::vector<std::string> codes = Codes(4096);
    std::vector<int> buckets(1024, 0);
    for (const std::string& code : codes)
        ++buckets[CCodeIndex::Hash(code) & 1023];
    EXPECT_LE(*std::max_element(buckets.begin(), buckets.end()), 16);
}

} // namespace
