// A scratch folder for the life of a test that is both the INI folder and the
// user's own folder ("kv3userpath"): the alerts, logs and audit display modes
// a session saves when its tables are freed land there and go with it, never
// in the folder the test runs in. The folders the program had are restored.
#pragma once

#include <filesystem>
#include <string>

#include "kvcore/app/session_core.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

namespace kv32test {

class ScratchSettingsDir : public kvtest::ScratchIniDir {
public:
    ScratchSettingsDir()
        : m_userFolder("kv3userpath", Path())
        , m_savedSettingsPath(sSettingsPath)
    {
        sSettingsPath = Path() + "/";
    }
    ~ScratchSettingsDir() { sSettingsPath = m_savedSettingsPath; }

private:
    kvtest::ScopedEnv m_userFolder;
    std::string m_savedSettingsPath;
};

} // namespace kv32test
