// Where a program run from the build folder finds the build's outputs and the
// source tree it was built from. ctest names both folders (KV_BIN_DIR,
// KV_SOURCE_DIR); a program started by hand finds them from its own place in
// the build's bin folder. No absolute path is compiled in: an object file is
// then the same in every clone of the tree, and the compiler cache serves one
// clone's objects to the next.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#ifndef KV_SOURCE_DIR_FROM_BIN
#error "link kv_build_tree: it says where the source tree lies from the bin folder"
#endif

namespace kv::build_tree {

inline const char* FolderFromEnvironment(const char* name)
{
    const char* dir = std::getenv(name);
    return dir != nullptr && *dir != '\0' ? dir : nullptr;
}

// "/a/b/bin/../.." normalises to "/a/"; callers append "/name" themselves.
inline std::string WithoutTrailingSeparator(std::filesystem::path path)
{
    path = path.lexically_normal();
    if (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    return path.string();
}

// The folder of the build's programs and shared libraries (<build>/bin).
inline std::filesystem::path BinFolder()
{
    if (const char* dir = FolderFromEnvironment("KV_BIN_DIR"))
        return dir;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : self.parent_path();
}

inline std::string BinDir()
{
    return BinFolder().string();
}

// A path inside the build folder, the one that holds bin/.
inline std::string BuildPath(std::string_view relative)
{
    return WithoutTrailingSeparator(BinFolder() / ".." / relative);
}

inline std::string SourceDir()
{
    if (const char* dir = FolderFromEnvironment("KV_SOURCE_DIR"))
        return dir;
    return WithoutTrailingSeparator(BinFolder() / KV_SOURCE_DIR_FROM_BIN);
}

// A path inside the source tree, e.g. SourcePath("kv32/tests/data").
inline std::string SourcePath(std::string_view relative)
{
    return WithoutTrailingSeparator(std::filesystem::path(SourceDir()) / relative);
}

} // namespace kv::build_tree
