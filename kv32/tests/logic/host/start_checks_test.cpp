/*
 * Exercises start-up logic against recorded message boxes and process-wide tables. Component
 * version checks get their versions from an injected lookup, so a test decides what each library
 * reports and sees which files were read and which were reported wrong. Access checks and menu
 * pruning read the shared permission table, which each test empties again before it ends.
 * Linked-document updates are watched through a table listener. Settings are read from an ini file
 * in a temporary folder that VEXA_INI_DIR points at while the folder object lives.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fw/core/clock.h"
#include "fw/core/codepage.h"
#include "fw/core/menu.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/component_check.h"
#include "kv32/logic/host/kv_app_logic.h"
#include "kv32/logic/tables/right_table.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/menu_access.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/values/cdatetime.h"
#include "support/clock_support.h"
#include "support/ui_recorder.h"

namespace {

// Returns a lookup that answers from the map, or "Unknown" for a file the map lacks, and appends
// each file it is asked for to asked when that is given; the map is captured by value, so the
// lookup outlives the caller's map.
ComponentVersionFn Versions(
    std::map<std::string, std::string> versions, std::vector<std::string>* asked = nullptr)
{
    return [versions, asked](const std::string& file) {
        if (asked != nullptr)
            asked->push_back(file);
        const auto it = versions.find(file);
        return it == versions.end() ? std::string("Unknown") : it->second;
    };
}

TEST(ComponentCheck, EveryWrongFileIsReported)
{
    // A file may have several rows, one per allowed version, yet its version must still be read
    // only once.
    const ComponentRow rows[] = {
        { "liba.so", "liba.so", "2.3.8.0" },
        { "libb.so", "libbd.so", "4.2.9.0" },
        { "libb.so", "libbd.so", "4.2.9.1" }, // a second allowed version, not read again
        { "libc.so", "libc.so", "1.5.4.0" },
    };
    struct Case {
        std::map<std::string, std::string> found;
        int result;
        std::vector<std::string> wrong;
    };
    const Case cases[] = {
        { { { "liba.so", "2.3.8.0" }, { "libb.so", "4.2.9.0" }, { "libc.so", "1.5.4.0" } }, 1, {} },
        { { { "liba.so", "2.3.8.0" }, { "libb.so", "4.2.9.1" }, { "libc.so", "1.5.4.0" } }, 1, {} },
        { { { "liba.so", "2.3.8" }, { "libb.so", "4.2.9.0" }, { "libc.so", "1.5.4.0" } }, 0, { "liba.so" } },
        { { { "liba.so", "2.3.8.0" }, { "libb.so", "4.2.9.2" } }, 0, { "libb.so", "libc.so" } },
    };
    for (const Case& c : cases) {
        kv32test::UiRecorder ui;
        std::vector<std::string> asked;
        EXPECT_EQ(CheckComponentVersions(Versions(c.found, &asked), rows), c.result);
        // Even when liba.so is wrong the check goes on, asking each file once in table order.
        EXPECT_EQ(asked, (std::vector<std::string> { "liba.so", "libb.so", "libc.so" }));
        ASSERT_EQ(ui.boxes.size(), c.wrong.size());
        for (size_t i = 0; i < c.wrong.size(); ++i) {
            // The box text is held in code page 1250, so it is converted to UTF-8 before the
            // accented Hungarian text is searched.
            const std::string text = fw::cp1250ToUtf8(ui.boxes[i].text);
            EXPECT_NE(text.find("Rossz verziójú a(z) " + c.wrong[i] + " állomány"), std::string::npos)
                << text;
            EXPECT_NE(text.find("Wrong version of the file " + c.wrong[i]), std::string::npos) << text;
        }
    }
}

TEST(ComponentCheck, TheBuiltLibrariesPass)
{
    kv32test::UiRecorder ui;
    ASSERT_EQ(ComponentTable().size(), 3u);
    EXPECT_EQ(CheckComponentVersions(InstalledComponentVersions()), 1);
    EXPECT_TRUE(ui.boxes.empty());
    // Anything else in their place does not.
    EXPECT_EQ(CheckComponentVersions(Versions({})), 0);
    // An empty map makes all three files read "Unknown", so each gets its own box naming that
    // version.
    EXPECT_EQ(ui.boxes.size(), 3u);
    EXPECT_NE(fw::cp1250ToUtf8(ui.boxes[0].text).find("(version Unknown)"), std::string::npos);
}

TEST(ApplicationLogic, AccessFollowsThePermissionTable)
{
    CKvAppLogic app;
    // The permission table is process-wide, so it is emptied first and again at the end.
    RightTable().Free();
    EXPECT_EQ(CanAccess(32994, 0), 0);
    RightTable().AddRec(RightRec { 0, 132, 0, 0 });
    // One record carrying 132 opens 32994, while 33076 stays closed and 54321 is allowed with the
    // same single record.
    EXPECT_EQ(CanAccess(32994, 0), 1);
    EXPECT_EQ(CanAccess(33076, 0), 0);
    EXPECT_EQ(CanAccess(54321, 0), 1);
    RightTable().Free();
}

TEST(ApplicationLogic, MenusKeepWhatTheRightsAllow)
{
    CKvAppLogic app;
    RightTable().Free();
    RightTable().AddRec(RightRec { 0, 132, 0, 0 });
    fw::Menu menu = fw::Menu::popup("Main");
    menu.add(fw::Menu::popup("&Order",
        { fw::Menu::command(32994, "Buy..."), fw::Menu::command(32995, "Sell..."), fw::Menu::separator(),
            fw::Menu::command(33076, "Price Entry...") }));
    menu.add(fw::Menu::popup(
        "&Supervisor", { fw::Menu::command(32912, "Suspend"), fw::Menu::command(32913, "Unsuspend") }));
    menu.add(fw::Menu::command(57607, "Print"));
    // Only 32994, 32995 and 57607 survive: Price Entry and both Supervisor commands go, and the
    // separator is not a command.
    PruneMenu(&menu);
    EXPECT_EQ(menu.commandIds(), (std::vector<uint32_t> { 32994, 32995, 57607 }));
    RightTable().Free();
}

TEST(ApplicationLogic, LinkedDocumentsInTheirOrder)
{
    struct Listener : CTableUpdateListener {
        void OnTableUpdate(uint16_t id, const fw::RowHint* hint) override
        {
            ids.push_back(id);
            hinted.push_back(hint != nullptr && hint->GetRow(4));
        }
        std::vector<uint16_t> ids;
        std::vector<bool> hinted;
    } listener;
    KvAddTableListener(&listener);
    fw::RowHint hint;
    hint.AddRow(4);
    // Each call announces 6, 21 and 23 in that order; the given hint reaches every listener, and
    // the call without one hands them null.
    UpdateLinkedDocuments(&hint);
    UpdateLinkedDocuments();
    KvRemoveTableListener(&listener);
    EXPECT_EQ(listener.ids, (std::vector<uint16_t> { 6, 21, 23, 6, 21, 23 }));
    EXPECT_EQ(listener.hinted, (std::vector<bool> { true, true, true, false, false, false }));
}

} // namespace

namespace {

class ProfileFolder {
public:
    // mkdtemp fills in the X's in place; the path is copied before the buffer goes away. The old
    // VEXA_INI_DIR is kept so the destructor can restore it, or unset it when there was none.
    ProfileFolder()
    {
        char pattern[] = "/tmp/kv32_profile_XXXXXX";
        m_path = mkdtemp(pattern);
        const char* old = std::getenv("VEXA_INI_DIR");
        m_saved = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        setenv("VEXA_INI_DIR", m_path.c_str(), 1);
    }
    ~ProfileFolder()
    {
        if (m_saved)
            setenv("VEXA_INI_DIR", m_saved->c_str(), 1);
        else
            unsetenv("VEXA_INI_DIR");
        std::filesystem::remove_all(m_path);
    }
    // Each call replaces kv32.ini; the temporary stream closes at the end of the statement, so the
    // file is complete before the next load.
    void Write(const std::string& text) const { std::ofstream(m_path + "/kv32.ini") << text; }

private:
    std::string m_path;
    std::optional<std::string> m_saved;
};

TEST(ApplicationLogic, ProgramSettingsAfterTheCores)
{
    ProfileFolder folder;
    // The fixed clock puts the trading end built from ETHour and ETMinute on the clock's own day.
    fw::ManualClock pcClock(0, kvtest::LocalMoment(2026, 12, 10, 9, 15, 0));
    fw::ClockScope pcClockScope(pcClock);
    CDateTime::ResetKvTime();
    CKvAppLogic app;

    folder.Write("[general]\nETHour=16\nETMinute=30\nLastTrades=50\nPrintLog=1\nTimeSlice=3\n");
    app.LoadStdProfileSettings();
    const CKvAppSettings& s = KvAppSettings();
    EXPECT_EQ(iTS, 3) << "the core's keys are read too";
    EXPECT_EQ(s.nLastTrades, 50);
    EXPECT_EQ(s.bPrintLog, 1);
    EXPECT_EQ(s.nLogFontSize, 8);
    EXPECT_EQ(s.nPOBStoreTimeOut, 0);
    EXPECT_EQ(s.tradingEnd, CDateTime(2026, 12, 10, 16, 30, 0));

    // An hour of 25 is out of range, so the trading end stays invalid; LastTrades reads 0 rather
    // than the earlier 50, so every load starts afresh.
    folder.Write("[general]\nETHour=25\n");
    app.LoadStdProfileSettings();
    EXPECT_FALSE(KvAppSettings().tradingEnd.IsValid());
    EXPECT_EQ(KvAppSettings().nLastTrades, 0);
}

} // namespace
