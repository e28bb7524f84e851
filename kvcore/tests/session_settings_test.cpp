// The session's settings at logoff and logon: what one session saves the next one of the same
// user gets back; another user's file and a missing file leave the defaults and say so only
// where they should.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/session_core.h"
#include "kvcore/session/session_files.h"
#include "kvcore/session/shortcut_table.h"
#include "support/scratch_dir.h"
#include "support/two_table_session.h"

namespace {

using kvtest::TwoTableSession;

// Points `kv3userpath` at a scratch folder so the settings and workspace files land there, and
// catches every message box: its text goes into `texts` and the box answers with `answer`.
class SessionSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("kv3userpath", dir.Path().c_str(), 1);
        // The hook lets tests count the messages shown and choose the user's reply, as the slot
        // test does with IDNO and IDYES.
        fw::setMessageBoxHook([this](const std::string& text, unsigned) {
            texts.push_back(text);
            return answer;
        });
    }
    void TearDown() override
    {
        // The hook captures `this`, so it has to be removed before the fixture is destroyed.
        fw::setMessageBoxHook(nullptr);
        ::unsetenv("kv3userpath");
        // Tests set and restore this global, so it goes back to 1 and the next test does not start
        // from another test's value.
        iTS = 1;
    }
    kvtest::ScratchIniDir dir;
    std::vector<std::string> texts;
    // Tests change this before a call that asks a question.
    int answer = fw::IDOK;
};

TEST_F(SessionSettings, LogoffSavesAndTheNextLogonRestores)
{
    {
        TwoTableSession anna("ANNA");
        EXPECT_EQ(sSettingsPath, dir.Path() + "/");
        // On a first logon there is no file: the restore returns 0 and shows nothing, which the
        // empty `texts` at the end confirms.
        EXPECT_EQ(anna.RestoreSettings(nullptr), 0); // first logon: no file, nothing shown
        EXPECT_FALSE(anna.m_settings.grid.horizontalLines)
            << "a session's grids start without horizontal lines";
        anna.m_settings.grid.horizontalLines = true; // the user's choice on the grid page
        anna.m_bMouse = 0;
        anna.m_bConfirm = 1;
        // Saved with the settings; it is put back to 1 before the next logon, so reading 5
        // afterwards proves it came from the file.
        iTS = 5;
        anna.m_settings.layouts[1].columnSets[8] = { 4, 2 };
        anna.m_settings.options.customColours[3] = fw::Color::rgb(1, 2, 3);
        ASSERT_EQ(anna.SaveSettings(nullptr), 1);
    }
    // The inner scope has ended and ANNA's session is gone; the file is named after the user with
    // `.kvs`.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/ANNA.kvs"));
    iTS = 1;
    TwoTableSession again("ANNA");
    ASSERT_EQ(again.RestoreSettings(nullptr), 1);
    EXPECT_EQ(again.m_bMouse, 0);
    EXPECT_EQ(again.m_bConfirm, 1);
    EXPECT_EQ(iTS, 5);
    EXPECT_EQ(again.m_settings.layouts[1].columnSets[8], (std::vector<std::uint16_t> { 4, 2 }));
    EXPECT_EQ(again.m_settings.options.customColours[3], fw::Color::rgb(1, 2, 3));
    EXPECT_TRUE(again.m_settings.grid.horizontalLines) << "the user's choice wins over the default";
    EXPECT_TRUE(texts.empty());

    // PETER restoring ANNA's file: refused, his defaults stay.
    TwoTableSession peter("PETER");
    // An explicit path to another user's file returns 0 with one message, and PETER keeps his
    // defaults (`m_bMouse` 1, empty column set).
    EXPECT_EQ(peter.RestoreSettings((dir.Path() + "/ANNA.kvs").c_str()), 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], fw::loadString(IDS_SETTINGS_OTHER_USER));
    EXPECT_EQ(peter.m_bMouse, 1);
    EXPECT_TRUE(peter.m_settings.layouts[1].columnSets[8].empty());

    // A named file that is missing is reported; the default one is not.
    EXPECT_EQ(peter.RestoreSettings((dir.Path() + "/none.kvs").c_str()), 0);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], fw::loadString(IDS_SETTINGS_RESTORE_FAILED));
}

} // namespace

namespace {

// Denies command id 7 and grants every other id; the tests that use it only construct it before
// the calls that check rights.
class RefusingApp : public CKvAppCoreLogic {
public:
    int CanAccess(unsigned id, unsigned) override { return id == 7 ? 0 : 1; }
};

TEST(ShortcutPermission, DeniedCommandsLeaveTheOthersInOrder)
{
    RefusingApp app;
    struct Case {
        std::vector<std::uint16_t> commands;
        std::vector<std::uint16_t> left;
    };
    // The cases are an empty table, a table with only denied entries, and denied entries between
    // granted ones, whose survivors keep the order 1, 2, 3.
    const Case cases[] = {
        { {}, {} },
        { { 7, 7 }, {} },
        { { 1, 7, 2, 7, 3 }, { 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        KvShortcutTable table;
        for (std::uint16_t cmd : c.commands)
            table.m_entries.push_back({ fw::AccelVirtKey, static_cast<std::uint16_t>(fw::vk::F1 + cmd), cmd });
        table.Permission();
        std::vector<std::uint16_t> left;
        for (const auto& e : table.m_entries) {
            left.push_back(e.cmd);
            EXPECT_EQ(e.key, fw::vk::F1 + e.cmd);
        }
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(SessionSettings, RestoredShortcutsAreFilteredByRights)
{
    {
        TwoTableSession anna("ANNA");
        // Command 7 is denied and 8 is granted; they are saved while no refusing app exists.
        anna.m_settings.shortcuts = { { fw::AccelVirtKey, fw::vk::F1, 7 }, { fw::AccelVirtKey, fw::vk::F1 + 1, 8 } };
        ASSERT_EQ(anna.SaveSettings(nullptr), 1);
    }
    // Constructed only after the save, so any filtering has to happen during the restore.
    RefusingApp app;
    TwoTableSession again("ANNA");
    ASSERT_EQ(again.RestoreSettings(nullptr), 1);
    ASSERT_EQ(again.m_settings.shortcuts.size(), 1u);
    EXPECT_EQ(again.m_settings.shortcuts[0].cmd, 8);
}

} // namespace

namespace {

TEST_F(SessionSettings, WorkspacesTravelWithTheSettingsAndBySlot)
{
    const std::string folder = dir.Path() + "/";
    {
        TwoTableSession anna("ANNA");
        EXPECT_EQ(anna.RestoreSettings(nullptr), 0); // no files yet, nothing shown
        anna.m_settings.layouts[1].open = 1;
        anna.m_settings.layouts[1].zoom = 150;
        anna.m_settings.layouts[1].placement.normalPosition = { 1, 2, 3, 4 };
        // With autosave the save also writes `ANNA.wks` and records it as the workspace file.
        ASSERT_EQ(anna.SaveSettings(nullptr), 1); // with autosave: ANNA.wks too
        EXPECT_EQ(anna.m_settings.workspaceFile, folder + "ANNA.wks");
        // The slot file for 3 is `ANNA3.wks`, and saving into it makes slot 3 the current one.
        ASSERT_EQ(anna.SaveWorkspace(anna.WorkspaceSlotFile(3).c_str()), 1);
        EXPECT_TRUE(anna.IsCurrentWorkspaceSlot(3));
        EXPECT_FALSE(anna.IsCurrentWorkspaceSlot(2));
        // Saved again so the settings now name `ANNA3.wks`, which the next logon restores.
        ASSERT_EQ(anna.SaveSettings(nullptr), 1);
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "ANNA.wks"));
    EXPECT_TRUE(std::filesystem::exists(folder + "ANNA3.wks"));
    TwoTableSession again("ANNA");
    ASSERT_EQ(again.RestoreSettings(nullptr), 1);
    EXPECT_EQ(again.m_settings.workspaceFile, folder + "ANNA3.wks");
    EXPECT_EQ(again.m_settings.layouts[1].zoom, 150);
    EXPECT_EQ(again.m_settings.layouts[1].placement.normalPosition, (fw::Rect { 1, 2, 3, 4 }));
    EXPECT_TRUE(texts.empty());

    // A damaged workspace says so, by its name, is kept aside and changes nothing.
    {
        // Two bytes that cannot be a workspace.
        std::ofstream(folder + "bad.wks", std::ios::binary) << "xy";
    }
    const auto before = again.m_settings.layouts;
    EXPECT_EQ(again.RestoreWorkspace((folder + "bad.wks").c_str()), 0);
    ASSERT_EQ(texts.size(), 1u);
    // The message names the file by its full path followed by a space.
    EXPECT_NE(texts[0].find(folder + "bad.wks "), std::string::npos) << texts[0];
    // The damaged file is set aside under the same name with `.damaged` added.
    EXPECT_TRUE(std::filesystem::exists(folder + "bad.wks.damaged"));
    EXPECT_EQ(again.m_settings.layouts, before);
    EXPECT_EQ(again.m_settings.workspaceFile, folder + "ANNA3.wks");
}

} // namespace

#include "kvcore/session/workspace_commands.h"

namespace {

TEST(WorkspaceCommands, FileDialogFolder)
{
    // A trailing slash is dropped except on the root, and an empty string stays empty.
    EXPECT_EQ(KvFileDialogFolder("/home/kv/"), "/home/kv");
    EXPECT_EQ(KvFileDialogFolder("/"), "/");
    EXPECT_EQ(KvFileDialogFolder(""), "");
}

TEST_F(SessionSettings, SlotCommandAsksCreatesThenSwitchesSavingFirst)
{
    const std::string folder = dir.Path() + "/";
    TwoTableSession anna("ANNA");
    // Declining the question returns 0 and creates no slot file.
    answer = fw::IDNO;
    EXPECT_EQ(KvWorkspaceSlotCommand(anna, 3), 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Save as workspace 3 ?");
    EXPECT_FALSE(std::filesystem::exists(folder + "ANNA3.wks"));

    answer = fw::IDYES;
    anna.m_settings.layouts[1].zoom = 130;
    EXPECT_EQ(KvWorkspaceSlotCommand(anna, 3), 1);
    EXPECT_TRUE(anna.IsCurrentWorkspaceSlot(3));
    ASSERT_EQ(KvWorkspaceSlotCommand(anna, 2), 1); // slot 2 created from the same windows
    anna.m_settings.layouts[1].zoom = 90; // changed in slot 2, saved when leaving it

    // Cleared so the next switch can be shown to ask nothing for a slot that already exists.
    texts.clear();
    // Leaving slot 2 saves it with zoom 90 before slot 3 loads its zoom of 130; switching back to
    // 2 returns 90, which proves the save.
    EXPECT_EQ(KvWorkspaceSlotCommand(anna, 3), 1);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(anna.IsCurrentWorkspaceSlot(3));
    EXPECT_EQ(anna.m_settings.layouts[1].zoom, 130);
    EXPECT_EQ(KvWorkspaceSlotCommand(anna, 2), 1);
    EXPECT_EQ(anna.m_settings.layouts[1].zoom, 90);
}

} // namespace
