// The folders the scenario tests and the coverage check share.
#pragma once

#include <string>

#include "kv/build_tree.h"

namespace kv32e2e {

inline std::string ScenarioDir()
{
    return kv::build_tree::SourcePath("kv32/tests/e2e/scenarios");
}

// The scenario runs leave their coverage logs here; the coverage check reads them.
inline std::string CoverageDir()
{
    return kv::build_tree::BuildPath("e2e-coverage");
}

} // namespace kv32e2e
