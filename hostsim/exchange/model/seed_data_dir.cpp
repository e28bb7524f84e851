/*
 * Points at the seed data set's folder inside the source tree.
 */
#include "kv/build_tree.h"
#include "model/dataset.h"

namespace exchange {

std::string SeedDataDir()
{
    return kv::build_tree::SourcePath("hostsim/exchange/data");
}

} // namespace exchange
