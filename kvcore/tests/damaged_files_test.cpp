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
#include "fw/core/strings.h"
#include "kvcore/app/session_core.h"
#include "kvcore/session/damaged_files.h"
#include "kvcore/session/session_files.h"
#include "support/scratch_dir.h"
#include "support/two_table_session.h"
#include "support/unprivileged_run.h"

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
    // A sound file of another version or another user is named for that, in the words of its
    // refusal; bytes that cannot be read as damage.
    const std::string damage = fw::loadString(IDS_FILE_NOT_READ_WHOLE);
    const std::string damageStart = damage.substr(0, damage.find("%s"));
    struct Case {
        const char* name;
        std::string bytes;
        std::string reasonStart;
        bool folder = false;
    };
    std::string wrongVersion = good;
    wrongVersion[0] = static_cast<char>(wrongVersion[0] ^ 0x5A);
    const Case cases[] = {
        { "zero length", "", damageStart },
        { "cut in a record", good.substr(0, good.size() / 2), damageStart },
        { "random bytes", std::string(good.size(), '\xA7'), fw::loadString(IDS_SETTINGS_RESTORE_FAILED) },
        { "wrong version", wrongVersion, fw::loadString(IDS_SETTINGS_RESTORE_FAILED) },
        { "another user's", otherUser, fw::loadString(IDS_SETTINGS_OTHER_USER) },
        { "a folder in its place", "", damageStart, true },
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
        EXPECT_TRUE(texts[0].starts_with(c.reasonStart)) << texts[0];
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

// A workspace the user picks is not the program's: whatever keeps it from being restored
// (no workspace at all, cut, unreadable), it keeps its name and bytes, nothing is set aside
// beside it, and the box is the one of a workspace that could not be restored.
TEST_F(DamagedFiles, AChosenWorkspaceThatCannotBeRestoredStaysAsItIs)
{
    if (kvtest::RunningAsRoot()) {
        KV_RERUN_UNPRIVILEGED_AND_RETURN();
    }
    TwoTableSession anna("ANNA");
    anna.m_settings.layouts[1].zoom = 130;
    ASSERT_EQ(anna.SaveWorkspace(File("ANNA1.wks").c_str()), 1);
    const std::string good = ReadBytes(File("ANNA1.wks"));
    struct Case {
        const char* name;
        std::string bytes;
        bool unreadable = false;
    };
    const Case cases[] = {
        { "a text file", "code;price\n" },
        { "cut", good.substr(0, good.size() - 1) },
        { "unreadable", good, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        texts.clear();
        const std::string file = File("chosen.any");
        WriteBytes(file, c.bytes);
        if (c.unreadable)
            fs::permissions(file, fs::perms::none);
        EXPECT_EQ(anna.RestoreChosenWorkspace(file.c_str()), 0);
        EXPECT_EQ(texts, std::vector<std::string> { fw::loadString(IDS_WORKSPACE_RESTORE_FAILED) });
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadBytes(file), c.bytes);
        EXPECT_FALSE(KvSomethingStandsAt(file + ".damaged"));
        EXPECT_EQ(anna.m_settings.workspaceFile, File("ANNA1.wks"));
        EXPECT_EQ(anna.m_settings.layouts[1].zoom, 130);
    }
    // A sound one restores and becomes the workspace in use.
    anna.m_settings.layouts[1].zoom = 90;
    WriteBytes(File("chosen.any"), good);
    EXPECT_EQ(anna.RestoreChosenWorkspace(File("chosen.any").c_str()), 1);
    EXPECT_EQ(anna.m_settings.layouts[1].zoom, 130);
    EXPECT_EQ(anna.m_settings.workspaceFile, File("chosen.any"));
}

// The workspace in use that cannot be read and that the folder will not let move aside is
// named, and the logoff, which writes the settings and the workspace in use, leaves it as it was.
TEST_F(DamagedFiles, AWorkspaceInUseThatCannotBeMovedAsideIsNotWrittenOverAtLogoff)
{
    if (kvtest::RunningAsRoot()) {
        KV_RERUN_UNPRIVILEGED_AND_RETURN();
    }
    {
        TwoTableSession anna("ANNA");
        ASSERT_EQ(anna.SaveSettings(nullptr), 1); // autosave on: the settings name ANNA.wks
    }
    const std::string workspace = File("ANNA.wks");
    const std::string cut = ReadBytes(workspace).substr(0, 10);
    WriteBytes(workspace, cut);
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    TwoTableSession anna("ANNA");
    anna.RestoreSettings(nullptr);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(workspace + " "), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(fw::loadString(IDS_FILE_NOT_SET_ASIDE)), std::string::npos) << texts[0];
    fs::permissions(dir.Path(), fs::perms::owner_all);
    anna.SaveSettings(nullptr);
    EXPECT_EQ(ReadBytes(workspace), cut);
    // Saved there on purpose, the file is the session's again.
    ASSERT_EQ(anna.SaveWorkspace(workspace.c_str()), 1);
    EXPECT_NE(ReadBytes(workspace), cut);
}

} // namespace
