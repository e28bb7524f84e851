// Column titles of the Indices window, English and Hungarian.
#pragma once

#include <span>

#include "fw/core/strings.h"

enum Kv32IndicesStringId : unsigned {
    IDS_INDICES_FIRST_COLUMN = 690, // to 697
};

void Kv32RegisterIndicesStrings();
// The table itself (the string-id check reads it).
std::span<const fw::StringEntry> Kv32IndicesStrings();
