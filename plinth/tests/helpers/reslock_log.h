#pragma once
// The shared block through which the reader/writer tests and their child
// processes talk: a count and up to 64 codes in the order things happened, and
// a word the test sets to let a holding child go.
#include <cstddef>

namespace plinth::testing {

inline constexpr std::size_t kLogEntries = 64;
inline constexpr std::size_t kLetGoWord = 1000;

} // namespace plinth::testing
