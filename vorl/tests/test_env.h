/*
 * Gives the router tests a private temporary folder that is deleted with everything in it when it
 * goes out of scope, functions that find the plugin folder and message file from environment
 * variables or else from the build tree, and a guard that sets or clears one environment variable
 * and puts it back as it was when the guard is destroyed.
 */
#pragma once
// Scratch folders and configuration files for the router tests.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kv/build_tree.h"

namespace vorl::test {

class ScratchDir {
public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorltest.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the buffer holds the real folder name only on
    // success; on failure path_ stays empty, the destructor removes nothing and write would build
    // "/name" at the root.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string write(const std::string& name, const std::string& text) const {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

private:
  std::string path_;
};

inline std::string env(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable and an empty one both give "", so both fall back to the defaults below.
  return v != nullptr ? v : "";
}

// The build's folders, unless the test environment names others.
inline std::string pluginDir() {
  const std::string dir = env("VORL_TEST_PLUGIN_DIR");
  return dir.empty() ? kv::build_tree::BuildPath("vorl/testplugins") : dir;
}
inline std::string messageFile() {
  const std::string file = env("VORL_TEST_MSGFILE");
  return file.empty() ? kv::build_tree::BinDir() + "/vorl.msg" : file;
}
inline std::string pluginPath(const std::string& name) { return pluginDir() + "/" + name; }

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string before setenv or unsetenv, because those calls may
    // invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

private:
  // Only the pointer is kept, so the name passed in must outlive the guard.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

} // namespace vorl::test
