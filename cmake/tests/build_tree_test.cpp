// A test run by ctest is told the build's folders; one started by hand finds
// them from its own place in bin/. Both must name the same folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kv/build_tree.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

using kvtest::ScopedEnv;

// Reads the same link that BinFolder falls back to; this overload throws if the link cannot be
// read, so the test fails instead of comparing against ".".
fs::path ProgramFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

TEST(BuildTree, StartedByHandTheProgramFindsTheTreeFromItsOwnFolder)
{
    // Both variables are given nullptr, so every call below takes the fallback from the program's
    // own folder.
    const ScopedEnv noBin("KV_BIN_DIR", nullptr);
    const ScopedEnv noSource("KV_SOURCE_DIR", nullptr);
    EXPECT_EQ(kv::build_tree::BinDir(), ProgramFolder().string());
    // BuildPath("bin") is <bin>/../bin; it equals the program folder only because lexically_normal
    // folds the ".." away.
    EXPECT_EQ(kv::build_tree::BuildPath("bin"), ProgramFolder().string());
    EXPECT_TRUE(fs::exists(fs::path(kv::build_tree::BuildPath("CMakeCache.txt"))));
    EXPECT_TRUE(fs::exists(kv::build_tree::SourcePath("cmake/include/kv/build_tree.h")));
    // Callers append "/name": no folder ends in a separator.
    EXPECT_NE(kv::build_tree::SourceDir().back(), '/');
    EXPECT_TRUE(fs::equivalent(kv::build_tree::SourceDir() + "/cmake", kv::build_tree::SourcePath("cmake")));
}

TEST(BuildTree, TheFoldersCtestNamesWinAndAnEmptyOneCountsAsUnset)
{
    struct Case {
        const char* bin;
        const char* source;
        std::string wantBin;
        std::string wantBuildFile; // BuildPath("x")
        std::string wantSourceFile; // SourcePath("x")
    };
    const std::string program = ProgramFolder().string();
    // Case two: a trailing separator in KV_BIN_DIR stays in BinDir, but "/b/default/bin/" / ".." /
    // "x" normalises to "/b/default/x". Case three: an empty KV_BIN_DIR falls back to the program
    // folder. Case four: with no source folder named, the source tree lies KV_SOURCE_DIR_FROM_BIN
    // from the bin folder.
    const Case cases[] = {
        { "/b/default/bin", "/s", "/b/default/bin", "/b/default/x", "/s/x" },
        { "/b/default/bin/", "/s/", "/b/default/bin/", "/b/default/x", "/s/x" },
        { "", "/s", program, (ProgramFolder().parent_path() / "x").string(), "/s/x" },
        { "/b/default/bin", nullptr, "/b/default/bin", "/b/default/x",
            (fs::path("/b/default/bin") / KV_SOURCE_DIR_FROM_BIN / "x").lexically_normal().string() },
    };
    for (const Case& c : cases) {
        // Tags each failure with the case's variables, since every case runs the same three
        // checks.
        SCOPED_TRACE(
            std::string("KV_BIN_DIR=") + c.bin + " KV_SOURCE_DIR=" + (c.source ? c.source : "(unset)"));
        const ScopedEnv bin("KV_BIN_DIR", c.bin);
        const ScopedEnv source("KV_SOURCE_DIR", c.source);
        EXPECT_EQ(kv::build_tree::BinDir(), c.wantBin);
        EXPECT_EQ(kv::build_tree::BuildPath("x"), c.wantBuildFile);
        EXPECT_EQ(kv::build_tree::SourcePath("x"), c.wantSourceFile);
    }
}

} // namespace
