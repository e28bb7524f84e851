#pragma once
// Message data goes into a packet one call at a time, so the copy of a short
// message is done in a few wide moves rather than through a library call.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorl {

[[gnu::noinline]] inline void CopyAnyLength(uint8_t* to, const void* data, std::size_t n)
{
    std::memcpy(to, data, n);
}

inline void CopyMessageData(uint8_t* to, const void* data, std::size_t n)
{
    const auto* from = static_cast<const uint8_t*>(data);
    if (n >= 64 && n <= 128) {
        std::memcpy(to, from, 64);
        std::memcpy(to + n - 64, from + n - 64, 64);
    } else if (n >= 16 && n < 64) {
        std::memcpy(to, from, 16);
        if (n > 32)
            std::memcpy(to + 16, from + 16, 16);
        if (n > 48)
            std::memcpy(to + 32, from + 32, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else {
        CopyAnyLength(to, data, n);
    }
}

} // namespace vorl
