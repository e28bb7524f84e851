// The main frame's commands without the window: the option toggles and their check marks,
// the workspace commands through the file dialog, the option programs, the window commands,
// the shortcut table in force across the settings file, and what the workspace record asks
// of the windows, in its order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fw/core/archive.h"
#include "fw/core/command.h"
#include "fw/core/msgbox.h"
#include "fw/core/resources.h"
#include "fw/core/strings.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/session_core.h"
#include "kvcore/router/vorl_target.h"
#include "kvcore/session/option_programs.h"
#include "kvcore/session/session_files.h"
#include "kvcore/session/workspace_commands.h"
#include "support/scratch_dir.h"
#include "support/test_app.h"

namespace {

// These three command ids appear both in the table's menu and in the shortcut tests; SetUp lists
// kRefused as refused, so the session drops it from popups and shortcuts.
constexpr unsigned kAllowed = 41001, kRefused = 41002, kOther = 41003;
// The layout entry at this index is the one that gets the menu below.
constexpr unsigned kMenuTable = 4;

using fw::MenuEntry;
using fw::MenuEntryKind;
// In this menu template the popup has 0 in its first field and its entries have 1, and each entry
// carries two captions; the separator has neither an id nor captions.
constexpr MenuEntry kTableMenu[] = {
    { 0, MenuEntryKind::Popup, 0, "&Orders", "&Megbízások" },
    { 1, MenuEntryKind::Command, kAllowed, "&Amend...", "&Módosítás..." },
    { 1, MenuEntryKind::Command, kRefused, "&Withdraw", "&Visszavonás" },
    { 1, MenuEntryKind::Separator },
    { 1, MenuEntryKind::Command, kOther, "&Print", "&Nyomtatás" },
};
constexpr fw::MenuTemplate kMenus[] = { { kMenuTable, kTableMenu } };
const fw::ResourceSet kResources { "kvcore-test-frame-commands", {}, {}, kMenus };
// The comma expression registers the resources once, when the file's statics are set up, and the
// flag exists only so that it can be written as an initializer.
[[maybe_unused]] const bool kRegistered = (fw::addResources(kResources), true);

// GetTableSize gives five tables, so a session has five layout entries; the constructor runs
// OnNewDocument, which sets the flags on and builds the popup definitions before any test looks.
class Session : public CSessionCore {
public:
    explicit Session(const char* user)
    {
        m_sUser = user;
        OnNewDocument();
    }
    int GetTableSize() override { return 5; }
    // TickerWindowOpen reports tickerOpen, which the settings store and the shortcut test sets to
    // 1 before saving.
    int TickerWindowOpen() override { return tickerOpen; }
    int tickerOpen = 0;
};

// Every hook the commands reach, in one log.
class Frame : public CMainFrameCoreLogic {
public:
    // ChooseFile records each request and hands back chosenPath with whatever choice the test set,
    // so the tests can check both the dialog's arguments and the outcome.
    KvFileChoice ChooseFile(const KvFileRequest& r, std::string& path) override
    {
        requests.push_back(r);
        path = chosenPath;
        return choice;
    }
    void RunPasswordDialog() override { log.push_back("password"); }
    bool HasActiveChild() const override { return activeChild; }
    void SysCommandToActiveChild(fw::SysCommand c) override
    {
        log.push_back("sys " + std::to_string(int(c)));
    }
    void InstallAccelerators(std::span<const fw::AccelRecord> t) override
    {
        installed.assign(t.begin(), t.end());
    }
    void RemoveMenuCommand(unsigned id) override { log.push_back("remove " + std::to_string(id)); }
    bool StartProgram(const std::string& program, const std::string& argument) override
    {
        log.push_back("start " + program + " " + argument);
        return startResult;
    }
    void PostFrameCommand(unsigned id) override { log.push_back("post " + std::to_string(id)); }
    // On store it writes one fixed word; on load it throws ArchiveError with BadSchema if the word
    // read differs, so a workspace whose frame record does not read back as written fails the
    // restore.
    void SerializeWorkspace(fw::Archive& ar) override
    {
        log.push_back(ar.isStoring() ? "frame store" : "frame load");
        if (ar.isStoring())
            ar.writeWord(0x4B56);
        else if (ar.readWord() != 0x4B56)
            throw fw::ArchiveError(fw::ArchiveError::Cause::BadSchema, "frame record");
    }
    void StoreAllDocumentsInfo() override { log.push_back("store documents"); }
    // After logging, the call goes on to the base class so the documents' own records, the colour
    // targets among them, are still written and read.
    void SerializeAllDocuments(fw::Archive& ar) override
    {
        log.push_back(ar.isStoring() ? "documents store" : "documents load");
        CMainFrameCoreLogic::SerializeAllDocuments(ar);
    }
    void MDIClientHide() override { log.push_back("hide"); }
    void MDIClientShow() override { log.push_back("show"); }
    void UpdateActiveFrameTitle() override { log.push_back("title"); }
    void MDIDestroyAll() override { log.push_back("destroy all"); }

    std::vector<std::string> log;
    std::vector<KvFileRequest> requests;
    std::vector<fw::AccelRecord> installed;
    KvFileChoice choice = KvFileChoice::Cancel;
    std::string chosenPath;
    bool activeChild = false;
    bool startResult = true;
};

class App : public kvtest::TestApp {
public:
    CMainFrameCoreLogic* MainFrameLogic() const override { return frame; }
    Frame* frame = nullptr;
};

// SerializeColors writes or reads one long; the workspace tests see that value stored and
// restored, and it shows up in the hand-written bytes at the end.
class Colours : public CVorlPermTarget {
public:
    int Decode(CRecordReader&) override { return 1; }
    void SerializeColors(fw::Archive& ar) override
    {
        if (ar.isStoring())
            ar.writeLong(colour);
        else
            colour = ar.readLong();
    }
    std::int32_t colour = 0;
};

class FrameCommands : public ::testing::Test {
protected:
    // kv3userpath sends every settings and workspace file to the scratch folder; the hook records
    // each box and answers with `answer`, which a test can change, as the workspace-slot test does
    // to IDYES.
    void SetUp() override
    {
        ::setenv("kv3userpath", dir.Path().c_str(), 1);
        fw::setMessageBoxHook([this](const std::string& text, unsigned) {
            boxes.push_back(text);
            return answer;
        });
        app.frame = &frame;
        app.refused = { kRefused };
    }
    void TearDown() override
    {
        // ps is cleared before the test's sessions go away, so the global points at none of them.
        ps = nullptr;
        fw::setMessageBoxHook(nullptr);
        ::unsetenv("kv3userpath");
    }
    // Update builds a CmdUI for the id, from a menu unless told otherwise, and runs the given
    // update handler through its member pointer, so each test can read back enabled, check and
    // removed.
    fw::CmdUI Update(unsigned id, void (CMainFrameCoreLogic::*handler)(fw::CmdUI&),
        fw::CmdUI::Source source = fw::CmdUI::Source::Menu)
    {
        fw::CmdUI ui(id, source);
        (frame.*handler)(ui);
        return ui;
    }
    std::string Folder() const { return dir.Path() + "/"; }

    kvtest::ScratchIniDir dir;
    Frame frame;
    App app;
    std::vector<std::string> boxes;
    int answer = fw::IDOK;
};

TEST_F(FrameCommands, TogglesFollowTheSessionAndShowTheirCheckMarks)
{
    struct Case {
        const char* name;
        void (CMainFrameCoreLogic::*command)();
        void (CMainFrameCoreLogic::*update)(fw::CmdUI&);
        int& (*flag)(CSessionCore&);
    };
    const Case cases[] = {
        { "mouse", &CMainFrameCoreLogic::OnOptionsMouse, &CMainFrameCoreLogic::OnUpdateOptionsMouse,
            [](CSessionCore& s) -> int& { return s.m_bMouse; } },
        { "windows", &CMainFrameCoreLogic::OnOptionsUi, &CMainFrameCoreLogic::OnUpdateOptionsUi,
            [](CSessionCore& s) -> int& { return s.m_bWindowsManipulation; } },
        { "autosave", &CMainFrameCoreLogic::OnWorkspaceAutoSave,
            &CMainFrameCoreLogic::OnUpdateWorkspaceAutoSave,
            [](CSessionCore& s) -> int& { return s.m_settings.options.autosave; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a session the command does nothing, and its update disables the entry and clears
        // the mark.
        ps = nullptr;
        (frame.*c.command)(); // nothing to toggle, nothing fails
        fw::CmdUI off = Update(1, c.update);
        EXPECT_FALSE(off.enabled());
        EXPECT_EQ(off.check(), 0);

        Session anna("ANNA");
        ps = &anna;
        // A fresh session starts each flag at 1, and each command flips it: 1 to 0, then back to
        // 1.
        EXPECT_EQ(c.flag(anna), 1); // on when the session begins
        EXPECT_EQ(Update(1, c.update).check(), 1);
        (frame.*c.command)();
        EXPECT_EQ(c.flag(anna), 0);
        fw::CmdUI ui = Update(1, c.update);
        EXPECT_TRUE(ui.enabled());
        EXPECT_EQ(ui.check(), 0);
        (frame.*c.command)();
        EXPECT_EQ(c.flag(anna), 1);
        ps = nullptr;
    }
}

TEST_F(FrameCommands, WorkspaceSlotsAreEnabledInASessionAndTheCurrentOneIsChecked)
{
    fw::CmdUI none(ID_KV_WORKSPACE_1 + 2);
    frame.OnUpdateWorkspaceN(none);
    EXPECT_FALSE(none.enabled());

    Session anna("ANNA");
    ps = &anna;
    // ANNA3.wks does not exist yet, so choosing slot 3 asks first; the IDYES answer saves the
    // workspace there and makes it the current one.
    answer = fw::IDYES;
    frame.OnWorkspaceN(ID_KV_WORKSPACE_1 + 2); // no ANNA3.wks yet: asked, then created
    EXPECT_EQ(boxes, (std::vector<std::string> { "Save as workspace 3 ?" }));
    EXPECT_TRUE(std::filesystem::exists(Folder() + "ANNA3.wks"));
    for (unsigned id = ID_KV_WORKSPACE_1; id <= ID_KV_WORKSPACE_5; ++id) {
        fw::CmdUI ui(id);
        frame.OnUpdateWorkspaceN(ui);
        EXPECT_TRUE(ui.enabled());
        EXPECT_EQ(ui.check(), id == ID_KV_WORKSPACE_1 + 2 ? 1 : 0) << id;
    }
    // The slot file name is glued to the folder: another folder is another file.
    anna.m_settings.workspaceFile = dir.Path() + "//ANNA3.wks";
    fw::CmdUI other(ID_KV_WORKSPACE_1 + 2);
    frame.OnUpdateWorkspaceN(other);
    EXPECT_EQ(other.check(), 0);
}

TEST_F(FrameCommands, SaveAndRestoreGoThroughTheFileDialogInTheSettingsFolder)
{
    Session anna("ANNA");
    ps = &anna;
    anna.m_settings.layouts[2].zoom = 140;

    // Cancelled: nothing written, nothing said.
    frame.OnWorkspaceSave();
    // A cancelled dialog still leaves its request behind; the save request starts in the settings
    // folder with no default name, because no workspace is current yet.
    ASSERT_EQ(frame.requests.size(), 1u);
    const KvFileRequest& save = frame.requests[0];
    EXPECT_FALSE(save.open);
    EXPECT_EQ(save.folder, dir.Path());
    EXPECT_EQ(save.defaultName, "");
    EXPECT_EQ(save.title, "Save Workspace");
    EXPECT_EQ(save.filter, "Workspace Files (*.wks)|*.wks|All Files (*.*)|*.*||");
    EXPECT_EQ(save.defaultExt, "wks");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    // A failed dialog says so and saves nothing either.
    frame.choice = KvFileChoice::Failed;
    frame.OnWorkspaceSave();
    EXPECT_EQ(boxes, (std::vector<std::string> { "Choose file failed" }));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    frame.choice = KvFileChoice::Ok;
    frame.chosenPath = Folder() + "desk.wks";
    frame.OnWorkspaceSave();
    EXPECT_TRUE(std::filesystem::exists(frame.chosenPath));
    EXPECT_EQ(anna.m_settings.workspaceFile, frame.chosenPath);
    // The next save starts from the current workspace.
    frame.OnWorkspaceSave();
    // After a save, the next save dialog offers the current workspace file as its default name.
    EXPECT_EQ(frame.requests.back().defaultName, frame.chosenPath);

    anna.m_settings.layouts[2].zoom = 100;
    // chosenPath still names desk.wks and the choice is still Ok, so this restore reads zoom 140
    // back over the 100 set just before.
    frame.OnWorkspaceRestore();
    const KvFileRequest& restore = frame.requests.back();
    EXPECT_TRUE(restore.open);
    EXPECT_EQ(restore.defaultName, "*.wks");
    EXPECT_EQ(restore.title, "Restore Workspace");
    EXPECT_EQ(anna.m_settings.layouts[2].zoom, 140);

    // The root folder keeps its separator.
    sSettingsPath = "/";
    frame.choice = KvFileChoice::Cancel;
    frame.OnWorkspaceRestore();
    EXPECT_EQ(frame.requests.back().folder, "/");
}

TEST_F(FrameCommands, OptionProgramsStartOnlyWhenConfigured)
{
    Session anna("ANNA");
    ps = &anna;
    // Nothing configured: both disabled, and the commands do nothing.
    EXPECT_FALSE(Update(ID_KV_OPTIONS_CALCULATOR, &CMainFrameCoreLogic::OnUpdateOptionsCalculator).enabled());
    EXPECT_FALSE(Update(ID_KV_OPTIONS_SAVER_START, &CMainFrameCoreLogic::OnUpdateOptionsSaver).enabled());
    frame.OnOptionsCalculator();
    frame.OnOptionsSaverStart();
    EXPECT_TRUE(frame.log.empty());

    // The program settings are read when the commands and updates run, so writing kv32.ini in the
    // middle of the test takes effect at once.
    dir.Write("kv32.ini", "[programs]\nCalculator=kcalc\nScreenSaver=xsaver --full\n");
    EXPECT_TRUE(Update(ID_KV_OPTIONS_CALCULATOR, &CMainFrameCoreLogic::OnUpdateOptionsCalculator).enabled());
    frame.OnOptionsCalculator();
    frame.OnOptionsSaverSetup();
    EXPECT_FALSE(frame.IsScreenSaverRunning()); // setting up starts no saver
    frame.OnOptionsSaverStart();
    EXPECT_TRUE(frame.IsScreenSaverRunning());
    // A second start while the saver runs does nothing.
    EXPECT_FALSE(Update(ID_KV_OPTIONS_SAVER_START, &CMainFrameCoreLogic::OnUpdateOptionsSaver).enabled());
    frame.OnOptionsSaverStart();
    // The calculator starts with an empty argument, hence the trailing space; the saver command
    // line gets -C for setup and -S for start, and only start sets the running flag.
    EXPECT_EQ(frame.log,
        (std::vector<std::string> { "start kcalc ", "start xsaver --full -C", "start xsaver --full -S" }));
    EXPECT_TRUE(boxes.empty());

    // Programs that cannot start say so; the saver flag stays clear.
    frame.SetScreenSaverRunning(false);
    frame.startResult = false;
    frame.OnOptionsSaverStart();
    frame.OnOptionsCalculator();
    EXPECT_FALSE(frame.IsScreenSaverRunning());
    EXPECT_EQ(boxes,
        (std::vector<std::string> { "Screen saver not installed.", "The calculator could not be started." }));

    // The saver needs a session.
    ps = nullptr;
    frame.startResult = true;
    frame.log.clear();
    frame.OnOptionsSaverStart();
    EXPECT_TRUE(frame.log.empty());
    // With no session, starting the saver does nothing and its entry is disabled.
    EXPECT_FALSE(Update(ID_KV_OPTIONS_SAVER_START, &CMainFrameCoreLogic::OnUpdateOptionsSaver).enabled());
}

TEST_F(FrameCommands, WindowCommandsActOnlyOnAnActiveListWindow)
{
    const std::pair<unsigned, fw::SysCommand> windowCommands[] = {
        { ID_KV_WINDOW_RESTORE, fw::SysCommand::Restore },
        { ID_KV_WINDOW_MOVE, fw::SysCommand::Move },
        { ID_KV_WINDOW_SIZE, fw::SysCommand::Size },
        { ID_KV_WINDOW_MINIMIZE, fw::SysCommand::Minimize },
        { ID_KV_WINDOW_MAXIMIZE, fw::SysCommand::Maximize },
    };
    // The same five commands are run once without an active child and once with one; only the
    // second pass forwards them, so the log holds 0 entries and then 5.
    for (bool active : { false, true }) {
        frame.activeChild = active;
        frame.log.clear();
        for (const auto& [id, command] : windowCommands) {
            EXPECT_EQ(Update(id, &CMainFrameCoreLogic::OnUpdateWindowOptions).enabled(), active) << id;
            frame.DoSysMenu(command);
        }
        EXPECT_EQ(frame.log.size(), active ? 5u : 0u);
    }
    EXPECT_EQ(frame.log.front(), "sys " + std::to_string(int(fw::SysCommand::Restore)));
    frame.OnWindowCloseAll();
    EXPECT_EQ(frame.log.back(), "destroy all");

    // Commands this program does not offer leave menus, never toolbars.
    frame.log.clear();
    // A toolbar button is neither marked removed nor reported, while the menu update both marks
    // the entry removed and calls RemoveMenuCommand once with the command's id.
    fw::CmdUI bar
        = Update(ID_KV_LINK_TO, &CMainFrameCoreLogic::OnUpdateRemoveMenuItem, fw::CmdUI::Source::ToolBar);
    EXPECT_FALSE(bar.removed());
    fw::CmdUI menu = Update(ID_KV_LINK_TO, &CMainFrameCoreLogic::OnUpdateRemoveMenuItem);
    EXPECT_TRUE(menu.removed());
    EXPECT_EQ(frame.log, (std::vector<std::string> { "remove 35993" }));

    // The password dialog needs a session.
    frame.log.clear();
    // With no session the password command opens nothing; only the second call, made with a
    // session, reaches the dialog.
    frame.OnOptionsPassword();
    Session anna("ANNA");
    ps = &anna;
    frame.OnOptionsPassword();
    EXPECT_EQ(frame.log, (std::vector<std::string> { "password" }));
}

TEST_F(FrameCommands, TheShortcutTableInForceTravelsInTheSettingsCutByRights)
{
    const std::vector<fw::AccelRecord> edited {
        { fw::AccelVirtKey | fw::AccelControl, 'A', static_cast<std::uint16_t>(kAllowed) },
        { fw::AccelVirtKey, fw::vk::F1 + 4, static_cast<std::uint16_t>(kRefused) },
        { fw::AccelVirtKey | fw::AccelAlt, 'P', static_cast<std::uint16_t>(kOther) },
    };
    {
        Session anna("ANNA");
        ps = &anna;
        frame.SetShortcutTable(edited);
        EXPECT_EQ(frame.installed, edited);
        anna.tickerOpen = 1;
        ASSERT_EQ(anna.SaveSettings(nullptr), 1);
        ps = nullptr;
    }
    // The file holds the table in force, whole.
    auto ar = fw::Archive::loadFile(Folder() + "ANNA.kvs");
    ASSERT_TRUE(ar);
    // The word and the string of the settings header are skipped so that the shortcut table is
    // read next; it still holds the refused entry.
    ar->readWord();
    ar->readString();
    EXPECT_EQ(fw::readAccelTable(*ar), edited);

    // The next logon puts it in force without what the user may not use, and the ticker
    // window opens again.
    frame.SetShortcutTable({});
    frame.log.clear();
    Session again("ANNA");
    ps = &again;
    ASSERT_EQ(again.RestoreSettings(nullptr), 1);
    // On restore the refused shortcut is dropped, and what is left is both kept as the table and
    // installed.
    const std::vector<fw::AccelRecord> allowed { edited[0], edited[2] };
    EXPECT_EQ(frame.GetShortcutTable(), allowed);
    EXPECT_EQ(frame.installed, allowed);
    // The ticker window was open when the settings were saved, so the restore posts one frame
    // command to open it again.
    EXPECT_EQ(std::count(frame.log.begin(), frame.log.end(), "post 35959"), 1);

    // A stored table of refused commands only leaves the interface's table in force.
    {
        fw::Archive stored;
        WriteSettingsHeader(stored, kSessionClassVersion, "ANNA");
        KvSettingsRecord record;
        record.layouts.resize(5);
        // The record holds five layouts to match GetTableSize and only the refused shortcut, so
        // once that shortcut is cut nothing is left.
        record.shortcuts = { edited[1] };
        WriteSettingsRecord(stored, record);
        ASSERT_TRUE(stored.saveFile(Folder() + "refused.kvs"));
    }
    frame.SetShortcutTable({ edited[2] });
    frame.log.clear();
    ASSERT_EQ(again.RestoreSettings((Folder() + "refused.kvs").c_str()), 1);
    // With nothing left to restore, the table set before the restore stays in force, and no post
    // is made because the record's ticker flag was never set.
    EXPECT_EQ(frame.GetShortcutTable(), (std::vector<fw::AccelRecord> { edited[2] }));
    EXPECT_EQ(std::count(frame.log.begin(), frame.log.end(), "post 35959"), 0);
}

TEST_F(FrameCommands, TheWorkspaceRecordAsksTheWindowsInItsOrder)
{
    Colours colours;
    colours.colour = 0x123456;
    Session anna("ANNA");
    ps = &anna;
    anna.m_settings.layouts[3].zoom = 120;
    ASSERT_EQ(anna.SaveWorkspace(nullptr), 1);
    // Saving asks the documents to store their information, then writes the documents' record,
    // then the frame's record.
    EXPECT_EQ(frame.log, (std::vector<std::string> { "store documents", "documents store", "frame store" }));

    frame.log.clear();
    colours.colour = 0;
    anna.m_settings.layouts[3].zoom = 100;
    ASSERT_EQ(anna.RestoreWorkspace(nullptr), 1);
    // Restoring hides the client area and destroys every window before reading, reads the
    // documents and then the frame in the order they were stored, then shows the windows again and
    // updates the title.
    EXPECT_EQ(frame.log,
        (std::vector<std::string> {
            "hide", "destroy all", "documents load", "frame load", "show", "title" }));
    EXPECT_EQ(colours.colour, 0x123456);
    EXPECT_EQ(anna.m_settings.layouts[3].zoom, 120);

    // A workspace cut short says so, and the windows still show again.
    const std::string path = Folder() + "ANNA.wks";
    std::vector<std::uint8_t> bytes = fw::Archive::loadFile(path)->bytes();
    // Dropping the last byte cuts into the record written last, the frame's word, so the read
    // fails after the documents have been read.
    bytes.resize(bytes.size() - 1);
    {
        fw::Archive cut(bytes);
        ASSERT_TRUE(cut.saveFile(Folder() + "cut.wks"));
    }
    frame.log.clear();
    EXPECT_EQ(anna.RestoreWorkspace((Folder() + "cut.wks").c_str()), 0);
    EXPECT_EQ(boxes, (std::vector<std::string> { fw::loadString(IDS_WORKSPACE_RESTORE_FAILED) }));
    // Even after a failed read the windows are shown again and the title is updated, and the
    // current workspace stays the one last restored.
    EXPECT_EQ(frame.log.back(), "title");
    EXPECT_EQ(anna.m_settings.workspaceFile, path);
}

TEST_F(FrameCommands, PopupDefinitionsStartWithTheItemsTheUserMayUse)
{
    Session anna("ANNA");
    // Table 4 has a menu: three items are left once the refused one goes (the separator
    // counts), shown in menu order; the other tables have none.
    EXPECT_EQ(anna.m_settings.layouts[kMenuTable].popup, (std::vector<std::uint16_t> { 0, 1, 2 }));
    for (unsigned id : { 0u, 1u, 2u, 3u })
        EXPECT_TRUE(anna.m_settings.layouts[id].popup.empty()) << id;
    for (const KvLayoutEntry& entry : anna.m_settings.layouts)
        EXPECT_FALSE(entry.placement.hasPosition());
}

} // namespace

namespace {

// With a single table the workspace holds exactly one layout entry, which keeps the hand-written
// bytes below short.
class OneTableSession : public CSessionCore {
public:
    OneTableSession()
    {
        m_sUser = "ANNA";
        OnNewDocument();
    }
    int GetTableSize() override { return 1; }
};

void Le16(std::vector<std::uint8_t>& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Le32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    Le16(b, static_cast<std::uint16_t>(v));
    Le16(b, static_cast<std::uint16_t>(v >> 16));
}

// Without a main window a workspace holds the colours' mark, the targets' colours, the layout part of each
// entry and a window count of 0; its bytes, written out by hand.
TEST(WorkspaceFile, BytesWithoutWindowsMatchTheHandWrittenFixture)
{
    kvtest::ScratchIniDir dir;
    ::setenv("kv3userpath", dir.Path().c_str(), 1);
    Colours colours;
    colours.colour = 0x00ABCDEF;
    OneTableSession anna;
    KvLayoutEntry& e = anna.m_settings.layouts[0];
    e.open = 1;
    // The sort key 2 | (1 << 16) is the double word 0x00010002 that appears in the expected bytes.
    e.sortKeys = { 2 | (1u << 16) };
    e.selected = { 0, 2 };
    e.widths = { 40 };
    ASSERT_EQ(anna.SaveWorkspace(nullptr), 1);

    std::vector<std::uint8_t> expected;
    Le32(expected, 0x0253574B); // the mark of workspaces whose every target keeps its colours
    Le32(expected, 2);
    Le32(expected, 0x00ABCDEF); // the target's colours
    Le16(expected, 1); // open
    Le16(expected, 0); // fixed columns
    Le16(expected, 1); // sort keys: count, then each double word
    Le32(expected, 0x00010002);
    Le16(expected, 100); // zoom
    Le16(expected, 0); // fit window
    Le16(expected, 2); // selected columns
    Le16(expected, 0);
    Le16(expected, 2);
    Le16(expected, 1); // widths
    Le16(expected, 40);
    // Seven double words plus the four of the missing position make 11 × 4 = 44 bytes, which is
    // the length stored first.
    for (std::uint32_t v : { 44u, 0u, 1u, 0u, 0u, 0u, 0u }) // length, flags, show, min, max
        Le32(expected, v);
    for (int i = 0; i < 4; ++i) // no stored position
        Le32(expected, 0xFFFFFFFFu);
    Le16(expected, 0); // spare
    Le16(expected, 0); // no windows
    auto ar = fw::Archive::loadFile(dir.Path() + "/ANNA.wks");
    ASSERT_TRUE(ar);
    EXPECT_EQ(ar->bytes(), expected);

    // A workspace that lists windows cannot be read without them: refused.
    expected[expected.size() - 2] = 1;
    {
        fw::Archive listed(expected);
        ASSERT_TRUE(listed.saveFile(dir.Path() + "/listed.wks"));
    }
    // The hook answers the refusal's box with OK, so the test does not wait on it; the restore
    // returns 0.
    fw::setMessageBoxHook([](const std::string&, unsigned) { return fw::IDOK; });
    EXPECT_EQ(anna.RestoreWorkspace((dir.Path() + "/listed.wks").c_str()), 0);
    fw::setMessageBoxHook(nullptr);
    ::unsetenv("kv3userpath");
}

} // namespace
