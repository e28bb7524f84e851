#pragma once
// Message data is copied into packets in pieces whose size depends on the
// length: lengths on both sides of every piece size, and bytes to copy from.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorl::test {

inline constexpr int kDataLengths[]
    = { 0, 1, 3, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 100, 127, 128, 129, 1000 };

// Source bytes for messages of every length above taken at any of the first
// hundred offsets; never 0, so that a copy that falls short shows.
inline std::vector<uint8_t> NumberedBytes()
{
    std::vector<uint8_t> bytes(1100);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    return bytes;
}

} // namespace vorl::test
