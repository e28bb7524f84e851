// kvcore's and kv32's string tables share one process-wide table by id, where
// the table registered last wins: two texts under one number would show
// whichever came last (a window title once read "Orders The firm is not known:").
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/program_strings.h"

namespace {

using kv32test::NamedTable;
using kv32test::ProgramTables;

bool SameText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

} // namespace

TEST(StringIds, OneNumberCarriesOneTextAcrossKvcoreAndKv32)
{
    std::map<std::uint32_t, std::pair<const char*, const fw::StringEntry*>> seen;
    std::vector<std::string> clashes;
    for (const NamedTable& table : ProgramTables()) {
        for (const fw::StringEntry& entry : table.entries) {
            const auto [it, added] = seen.emplace(entry.id, std::make_pair(table.name, &entry));
            if (added)
                continue;
            const fw::StringEntry& first = *it->second.second;
            if (!SameText(first.en, entry.en) || !SameText(first.hu, entry.hu))
                clashes.push_back(std::to_string(entry.id) + ": " + it->second.first + " \"" + first.en
                    + "\" / " + table.name + " \"" + entry.en + "\"");
        }
    }
    std::string shown;
    for (const std::string& clash : clashes)
        shown += "\n  " + clash;
    EXPECT_TRUE(clashes.empty()) << clashes.size() << " id(s) with two texts:" << shown;
}
