#pragma once
// The toolkit's own record of where the main window's bars stand (QMainWindow::saveState), as a
// workspace file brings it back. The toolkit believes the counts in it: a line count of a few
// hundred million keeps it reading lines for minutes. Before the record is handed over, its
// whole structure is walked here and its counts held against the bars that exist.
#include "fw/ui/fw_ui_api.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace fw {

// Whether `state` is a whole placement record of a window without dock widgets and with
// `barCount` bars, written under record version `version`: every section known, every count
// within the bars there are, every string and field inside the bytes, nothing left over.
FW_UI_API bool toolBarPlacementFits(
    std::span<const std::uint8_t> state, std::size_t barCount, int version = 0);

} // namespace fw
