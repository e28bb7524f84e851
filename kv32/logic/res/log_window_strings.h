// Column titles of the Logs window, English and Hungarian under one id.
#pragma once

#include <span>

#include "fw/core/strings.h"

enum Kv32LogWindowId : unsigned {
    IDS_LOGS_FIRST_COLUMN = 5471, // to 5479
};

void Kv32RegisterLogWindowResources();
// The table itself (the string-id check reads it).
std::span<const fw::StringEntry> Kv32LogWindowStrings();
