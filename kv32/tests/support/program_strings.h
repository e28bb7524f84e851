// Every string table of kvcore and kv32: those a module exposes, and the resource sets, which
// kvcore registers as it loads and kv32's windows when first used. Tests that look at every
// text of the program (one number one text, every message fits its box) take them from here.
#pragma once

#include <span>
#include <vector>

#include "fw/core/strings.h"

namespace kv32test {

struct NamedTable {
    const char* name;
    std::span<const fw::StringEntry> entries;
};

// Registers kv32's window resources first, so that the sets hold every table.
std::vector<NamedTable> ProgramTables();

} // namespace kv32test
