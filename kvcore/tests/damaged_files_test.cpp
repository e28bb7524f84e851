// The user's settings and workspace files that cannot be read whole: moved aside under a
// name that says so, the user told once by the file's name, the defaults in force, and the
// next save writes a fresh file; a workspace that cannot be read changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fw/core/msgbox.h"
#include "kvcore/app/session_core.h"
#include "kvcore/session/damaged_files.h"
#include "kvcore/session/session_files.h"
#include "support/scratch_dir.h"
#include "support/two_table_session.h"

namespace {

namespace fs = std::filesystem;

using kvtest::TwoTableSession;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("kv3userpath", dir.Path().c_str(), 1);
        fw::setMessageBoxHook([this](const std::string& text, unsigned) {
            texts.push_back(text);
            return fw::IDOK;
        });
    }
    void TearDown() override
    {
        fw::setMessageBoxHook(nullptr);
        ::unsetenv("kv3userpath");
    }
    std::string File(const char* name) const { return dir.Path() + "/" + name; }

    kvtest::ScratchIniDir dir;
    std::vector<std::string> texts;
};

TEST_F(DamagedFiles, AnEarlierDamagedCopyIsNeverReplaced)
{
    const std::string file = File("ANNA.kvs");
    WriteBytes(file, "first");
    EXPECT_EQ(KvSetFileAside(file), file + ".damaged");
    WriteBytes(file, "second");
    EXPECT_EQ(KvSetFileAside(file), file + ".damaged2");
    EXPECT_EQ(ReadBytes(file + ".damaged"), "first");
    EXPECT_EQ(ReadBytes(file + ".damaged2"), "second");
    EXPECT_EQ(KvSetFileAside(file), "") << "nothing stands there any more";
    EXPECT_TRUE(texts.empty());
}

TEST_F(DamagedFiles, TheUsersSettingsFileDamagedEveryWayIsSetAsideAndWrittenAfresh)
{
    std::string good;
    {
        TwoTableSession anna("ANNA");
        anna.m_bMouse = 0;
        ASSERT_EQ(anna.SaveSettings(nullptr), 1);
        good = ReadBytes(File("ANNA.kvs"));
    }
    std::string otherUser;
    {
        TwoTableSession peter("PETER");
        ASSERT_EQ(peter.SaveSettings(File("PETER.kvs").c_str()), 1);
        otherUser = ReadBytes(File("PETER.kvs"));
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool folder = false;
    };
    std::string wrongVersion = good;
    wrongVersion[0] = static_cast<char>(wrongVersion[0] ^ 0x5A);
    const Case cases[] = {
        { "zero length", "" },
        { "cut in a record", good.substr(0, good.size() / 2) },
        { "random bytes", std::string(good.size(), '\xA7') },
        { "wrong version", wrongVersion },
        { "another user's", otherUser },
        { "a folder in its place", "", true },
    };
    const std::string file = File("ANNA.kvs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texts.clear();
        fs::remove_all(file + ".damaged");
        fs::remove(file);
        if (c.folder)
            fs::create_directory(file);
        else
            WriteBytes(file, c.bytes);
        TwoTableSession anna("ANNA");
        EXPECT_EQ(anna.RestoreSettings(nullptr), 0);
        EXPECT_EQ(anna.m_bMouse, 1) << "the defaults stand";
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(file + " "), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find(file + ".damaged"), std::string::npos) << texts[0];
        if (c.folder)
            EXPECT_TRUE(fs::is_directory(file + ".damaged"));
        else
            EXPECT_EQ(ReadBytes(file + ".damaged"), c.bytes);
        // The logoff writes a fresh file that the next logon reads.
        anna.m_bMouse = 0;
        ASSERT_EQ(anna.SaveSettings(nullptr), 1);
        TwoTableSession again("ANNA");
        EXPECT_EQ(again.RestoreSettings(nullptr), 1);
        EXPECT_EQ(again.m_bMouse, 0);
        EXPECT_EQ(texts.size(), 1u);
    }
}

TEST_F(DamagedFiles, AWorkspaceThatCannotBeReadWholeChangesNothing)
{
    TwoTableSession anna("ANNA");
    anna.m_settings.layouts[1].zoom = 130;
    ASSERT_EQ(anna.SaveWorkspace(File("ANNA1.wks").c_str()), 1);
    const std::string good = ReadBytes(File("ANNA1.wks"));
    anna.m_settings.layouts[1].zoom = 90;
    ASSERT_EQ(anna.SaveWorkspace(File("ANNA2.wks").c_str()), 1);
    const std::string second = ReadBytes(File("ANNA2.wks"));
    ASSERT_EQ(anna.RestoreWorkspace(File("ANNA1.wks").c_str()), 1);

    // Cut just before its last byte: everything but the end reads.
    WriteBytes(File("ANNA2.wks"), second.substr(0, second.size() - 1));
    EXPECT_EQ(anna.RestoreWorkspace(File("ANNA2.wks").c_str()), 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(File("ANNA2.wks") + " "), std::string::npos) << texts[0];
    EXPECT_EQ(anna.m_settings.layouts[1].zoom, 130) << "no entry took the damaged file's value";
    EXPECT_EQ(anna.m_settings.workspaceFile, File("ANNA1.wks"));
    EXPECT_EQ(ReadBytes(File("ANNA2.wks.damaged")), second.substr(0, second.size() - 1));
    ASSERT_EQ(anna.SaveWorkspace(anna.m_settings.workspaceFile.c_str()), 1);
    EXPECT_EQ(ReadBytes(File("ANNA1.wks")), good);
}

} // namespace
