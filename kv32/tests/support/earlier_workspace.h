// Rewrites a workspace file as the program wrote it before every table kept its colours
// there: no colours' mark, and only the colours of the tables that kept them then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fw/core/archive.h"
#include "kvcore/router/vorl_target.h"

namespace kv32test {

// Call while the tables hold the colours the file was saved with; `head` is the
// number of bytes before the colours (the session's version word). False when the
// file is too short to hold what the tables write.
inline bool RewriteAsEarlierWorkspace(const std::filesystem::path& file, std::size_t head = 2)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> saved { std::istreambuf_iterator<char>(in), {} };
    in.close();
    std::vector<std::uint8_t> earlier;
    std::size_t colourBytes = 8; // the mark
    for (CVorlPermTarget* target : CVorlPermTarget::apPermTargets) {
        fw::Archive one;
        target->SerializeColors(one);
        colourBytes += one.bytes().size();
        if (target->ColorsInUnmarkedWorkspaces())
            earlier.insert(earlier.end(), one.bytes().begin(), one.bytes().end());
    }
    if (saved.size() <= head + colourBytes)
        return false;
    earlier.insert(earlier.begin(), saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(head));
    earlier.insert(
        earlier.end(), saved.begin() + static_cast<std::ptrdiff_t>(head + colourBytes), saved.end());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(earlier.data()), static_cast<std::streamsize>(earlier.size()));
    return true;
}

} // namespace kv32test
