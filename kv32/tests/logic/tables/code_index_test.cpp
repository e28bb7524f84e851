#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kv32/logic/tables/code_index.h"

namespace {

// Codes as a large day's securities carry them: one kind and board, instrument ids that differ
// in their last digits, some one byte shorter, one longer than a word.
std::vector<std::string> Codes(int count)
{
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i) {
        codes.push_back((i % 7 == 3 ? "0MAIN SH" : "0MAIN SHR") + std::to_string(1000000 + i));
    }
    return codes;
}

TEST(CodeIndex, EveryCodeFindsTheFirstRowThatHeldItAcrossGrowth)
{
    // The rows' codes: each code twice, the second copy at a later row that must not be found.
    std::vector<std::string> rows = Codes(5000);
    const size_t firstHalf = rows.size();
    for (size_t i = 0; i < firstHalf; i += 3)
        rows.push_back(rows[i]);
    const auto codeOf = [&](int row) { return std::string_view(rows[static_cast<size_t>(row)]); };
    CCodeIndex index;
    EXPECT_EQ(index.Find("0MAIN SHR1000000", codeOf), -1);
    for (size_t row = 0; row < rows.size(); ++row)
        index.Add(rows[row], static_cast<int>(row), codeOf);
    EXPECT_EQ(index.Size(), firstHalf);
    for (size_t row = 0; row < firstHalf; ++row)
        ASSERT_EQ(index.Find(rows[row], codeOf), static_cast<int>(row)) << rows[row];
    for (const std::string absent :
        { "", "0MAIN SHR", "0MAIN SHR99999999", "1MAIN SHR1000000", "0MAIN SHR1000000 " })
        EXPECT_EQ(index.Find(absent, codeOf), -1) << absent;
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find(rows[0], codeOf), -1);
    index.Add(rows[7], 0, [&](int) { return std::string_view(rows[7]); });
    EXPECT_EQ(index.Find(rows[7], [&](int) { return std::string_view(rows[7]); }), 0);
}

TEST(CodeIndex, CodesOfOneBoardSpreadOverTheSlots)
{
    // Neighbouring instrument ids must not pile into neighbouring slots: the low bits of their
    // hashes differ as much as random ones would.
    const std::vector<std::string> codes = Codes(4096);
    std::vector<int> buckets(1024, 0);
    for (const std::string& code : codes)
        ++buckets[CCodeIndex::Hash(code) & 1023];
    int fullest = 0;
    for (const int n : buckets)
        fullest = std::max(fullest, n);
    EXPECT_LE(fullest, 16);
}

} // namespace
