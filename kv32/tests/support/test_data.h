// The golden files of the program's tests, read whole (empty when missing).
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "kv/build_tree.h"

namespace kv32test {

inline std::string TestDataDir()
{
    return kv::build_tree::SourcePath("kv32/tests/data");
}

inline std::string ReadFixture(const std::string& name)
{
    std::ifstream in(TestDataDir() + "/" + name, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace kv32test
