// Workspaces that cannot be restored, reached as a user does: Restore > Workspace... of a file
// that is no workspace, of another version's workspace or of one this user cannot read leaves
// the file as it was and the windows open, with the box that says the workspace could not be
// restored; the program's own workspace of another version is named for that and left in
// place, never saved over; a failed switch to a slot costs nothing of the workspace in use; and
// a workspace whose toolbar placement claims millions of lines is set aside before the
// toolkit reads it, the logon going on.
#if KV32_HAVE_EXCHANGE

#include "fw/core/strings.h"
#include "fw/ui/commondlg.h"
#include "kvcore/session/session_record.h"
#include "support/unprivileged_run.h"
#include "user_files_runs.h"

namespace {

using namespace kv32test;

std::string UserFileName(const char* ending)
{
    return std::string(kFilesUser) + ending;
}

// A workspace that holds the Orders window, written by the program as slot 1.
class WorkspaceFiles : public UserFilesRuns {
protected:
    void SaveSlot1WithOrders()
    {
        ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
        ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, kOpenOrders));
        ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, ID_KV_WORKSPACE_1));
        ASSERT_NO_FATAL_FAILURE(LogOff());
        boxes.clear();
        slot1 = settings.Path() / UserFileName("1.wks");
        slot1Bytes = ReadBytes(slot1);
        ASSERT_GT(slot1Bytes.size(), 100u);
    }
    // The same workspace as another version of the program writes it: its first word differs.
    std::string OtherVersion() const
    {
        std::string bytes = slot1Bytes;
        bytes[0] = static_cast<char>(bytes[0] ^ 0x01);
        return bytes;
    }

    fs::path slot1;
    std::string slot1Bytes;
};

// Whatever the chosen file holds, it keeps its name and bytes, nothing is set aside beside it,
// the windows stay, and the box is the one of a workspace that could not be restored.
TEST_F(WorkspaceFiles, RestoreWorkspaceOfAFileThatIsNoWorkspaceChangesNothingOnDisk)
{
    if (kvtest::RunningAsRoot()) {
        KV_RERUN_UNPRIVILEGED_AND_RETURN();
    }
    ASSERT_NO_FATAL_FAILURE(SaveSlot1WithOrders());
    ScratchFolder elsewhere { "kvelsewhere" };
    struct Chosen {
        const char* what;
        std::string name;
        std::string bytes;
        bool unreadable = false;
    };
    const Chosen chosen[] = {
        { "a CSV file in another folder", "prices.csv", "code;price\nABC;12.5\n" },
        { "a firm's template that is no workspace", "template.wks", std::string(300, '\x11') },
        { "another version's workspace", "older.wks", OtherVersion() },
        { "a workspace cut short", "cut.wks", slot1Bytes.substr(0, slot1Bytes.size() / 2) },
        { "a workspace this user cannot read", "locked.wks", slot1Bytes, true },
    };
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    EXPECT_EQ(boxes, std::vector<std::string> {});
    CTDoc* orders = exchange.app->GetFirstDoc(kOrdersWindow);
    ASSERT_NE(orders, nullptr);
    const int windows = exchange.app->GetNumberOfDocuments();
    const std::string inUse = ps->m_settings.workspaceFile;
    for (const Chosen& c : chosen) {
        SCOPED_TRACE(c.what);
        const fs::path path = elsewhere.Path() / c.name;
        WriteBytes(path, c.bytes);
        if (c.unreadable) {
            ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        }
        std::vector<std::string> offered;
        fw::setFileDialogHook([&](const fw::FileDialogRequest& request) -> std::optional<std::string> {
            offered.push_back(request.filter);
            return path.string();
        });
        ASSERT_NO_FATAL_FAILURE(ChooseFromSubmenu(*exchange.frame, "Restore", "Workspace..."));
        fw::setFileDialogHook({});
        ASSERT_EQ(offered.size(), 1u) << "the file dialog was shown";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], fw::loadString(IDS_WORKSPACE_RESTORE_FAILED));
        boxes.clear();
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(ReadBytes(path), c.bytes);
        EXPECT_FALSE(KvSomethingStandsAt(path.string() + ".damaged"));
        EXPECT_EQ(exchange.app->GetFirstDoc(kOrdersWindow), orders) << "the window never closed";
        EXPECT_EQ(exchange.app->GetNumberOfDocuments(), windows);
        EXPECT_EQ(ps->m_settings.workspaceFile, inUse);
    }
    std::size_t inFolder = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(elsewhere.Path()))
        ++inFolder;
    EXPECT_EQ(inFolder, std::size(chosen)) << "nothing new beside the chosen files";
}

// A workspace of another version in the settings folder is sound, only not this version's: at
// logon and on a switch to its slot it is named with that reason, stays where it is with its
// bytes, and no logoff writes over it.
TEST_F(WorkspaceFiles, AnotherVersionsWorkspaceIsNamedForThatAndLeftInPlace)
{
    ASSERT_NO_FATAL_FAILURE(SaveSlot1WithOrders());
    const std::string other = OtherVersion();
    const std::string reason = fw::loadString(IDS_WORKSPACE_OTHER_VERSION);
    const std::string reasonStart = reason.substr(0, reason.find("%s"));
    const auto namesTheVersion = [&](const fs::path& file) {
        return boxes.size() == 1 && boxes[0].starts_with(reasonStart)
            && BoxesNaming(boxes, file.string()) == 1;
    };

    // Switched to from the menu: the windows stay, the slot in use stays.
    const fs::path slot2 = settings.Path() / UserFileName("2.wks");
    WriteBytes(slot2, other);
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    CTDoc* orders = exchange.app->GetFirstDoc(kOrdersWindow);
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, ID_KV_WORKSPACE_1 + 1));
    EXPECT_TRUE(namesTheVersion(slot2)) << ::testing::PrintToString(boxes);
    boxes.clear();
    EXPECT_EQ(exchange.app->GetFirstDoc(kOrdersWindow), orders);
    EXPECT_TRUE(ps->IsCurrentWorkspaceSlot(1));
    ASSERT_NO_FATAL_FAILURE(LogOff());
    EXPECT_EQ(ReadBytes(slot2), other);
    EXPECT_FALSE(KvSomethingStandsAt(slot2.string() + ".damaged"));
    EXPECT_EQ(ReadBytes(slot1), slot1Bytes);

    // The workspace in use at logon: the logon goes on, the logoff leaves the file alone.
    WriteBytes(slot1, other);
    boxes.clear();
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    EXPECT_TRUE(namesTheVersion(slot1)) << ::testing::PrintToString(boxes);
    boxes.clear();
    ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, kOpenTrades));
    ASSERT_NO_FATAL_FAILURE(LogOff());
    EXPECT_EQ(boxes, std::vector<std::string> {});
    EXPECT_EQ(ReadBytes(slot1), other) << "not saved over";
    EXPECT_FALSE(KvSomethingStandsAt(slot1.string() + ".damaged"));
}

// Switching to a workspace that cannot be read whole leaves the windows as they are and
// the workspace in use where it was: its file reads the same after the switch and the logoff,
// and the next run brings its windows back. The slot's file is kept aside, and nothing claims a
// new one takes its place: nothing writes one.
TEST_F(WorkspaceFiles, AFailedSwitchToADamagedWorkspaceCostsNothingOfTheWorkspaceInUse)
{
    ASSERT_NO_FATAL_FAILURE(SaveSlot1WithOrders());
    const fs::path slot2 = settings.Path() / UserFileName("2.wks");
    const std::string& good = slot1Bytes;
    const std::string rewritten = fw::loadString(IDS_FILE_SET_ASIDE);
    const std::string rewrittenEnd = rewritten.substr(rewritten.find("%s") + 2);

    struct Damage {
        const char* name;
        std::string bytes;
    };
    const Damage damages[] = {
        { "cut in the middle", good.substr(0, good.size() / 2) },
        { "a forged window count",
            [&good] {
                // The window count sits before the frame's record; count the Orders window's id back.
                std::string bytes = good;
                const std::string orders("\x08\x00", 2);
                const size_t at = bytes.rfind(std::string("\x01\x00", 2) + orders);
                if (at != std::string::npos)
                    bytes[at] = bytes[at + 1] = static_cast<char>(0xFF);
                return bytes;
            }() },
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        WriteBytes(slot2, damage.bytes);
        ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        CTDoc* orders = exchange.app->GetFirstDoc(kOrdersWindow);
        ASSERT_NE(orders, nullptr);
        const int windows = exchange.app->GetNumberOfDocuments();
        ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, ID_KV_WORKSPACE_1 + 1));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(BoxesNaming(boxes, slot2.string()), 1) << boxes[0];
        EXPECT_EQ(boxes[0].find(rewrittenEnd), std::string::npos) << boxes[0];
        boxes.clear();
        EXPECT_EQ(exchange.app->GetFirstDoc(kOrdersWindow), orders) << "the window never closed";
        EXPECT_EQ(exchange.app->GetNumberOfDocuments(), windows);
        EXPECT_TRUE(ps->IsCurrentWorkspaceSlot(1));
        EXPECT_EQ(ReadBytes(slot2.string() + ".damaged"), damage.bytes);
        fs::remove(slot2.string() + ".damaged");
        ASSERT_NO_FATAL_FAILURE(LogOff());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        EXPECT_FALSE(KvSomethingStandsAt(slot2.string()));
        EXPECT_EQ(ReadBytes(slot1), good) << "the workspace in use is written as it was read";
    }
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    EXPECT_NE(exchange.app->GetFirstDoc(kOrdersWindow), nullptr);
    EXPECT_TRUE(ps->IsCurrentWorkspaceSlot(1));
}

// The toolkit's placement record inside a workspace: its version mark and record version, the
// dock section of a window without dock widgets, then the toolbar section's mark. The offset of
// the toolbar section's line count.
std::size_t ToolBarLineCountAt(const std::string& workspace)
{
    const std::string start("\x00\x00\x00\xff\x00\x00\x00\x00\xfd\x00\x00\x00\x00", 13);
    const std::size_t at = workspace.find(start);
    if (at == std::string::npos)
        return std::string::npos;
    // Central widget size and four corners after the dock count, then the toolbar mark.
    const std::size_t mark = at + start.size() + 2 * 4 + 4 * 4;
    if (mark + 5 > workspace.size() || (workspace[mark] != '\xfc' && workspace[mark] != '\xfe'))
        return std::string::npos;
    return mark + 1;
}

// A workspace whose toolbar placement claims 335 million lines (the toolkit would read them
// one by one, for minutes) is refused before the toolkit sees it: at logon it is set aside as a
// damaged workspace, the logon goes on with the bars where they are, and the next logoff
// writes a fresh workspace.
TEST_F(WorkspaceFiles, AToolbarPlacementClaimingMillionsOfLinesIsSetAsideAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, kOpenOrders));
    ASSERT_NO_FATAL_FAILURE(LogOff());
    const fs::path workspace = settings.Path() / UserFileName(".wks");
    const std::string good = ReadBytes(workspace);
    const std::size_t lines = ToolBarLineCountAt(good);
    ASSERT_NE(lines, std::string::npos) << "the toolkit's placement record is in the workspace";
    for (const std::string& claim :
        { std::string("\x14\x00\x00\x01", 4), std::string("\x7f\xff\xff\xff", 4) }) {
        SCOPED_TRACE(::testing::PrintToString(claim));
        std::string forged = good;
        forged.replace(lines, 4, claim);
        WriteBytes(workspace, forged);
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(BoxesNaming(boxes, workspace.string()), 1) << boxes[0];
        EXPECT_EQ(ReadBytes(workspace.string() + ".damaged"), forged);
        EXPECT_EQ(exchange.app->GetFirstDoc(kOrdersWindow), nullptr) << "nothing of it restored";
        boxes.clear();
        ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, kOpenTrades));
        ASSERT_NO_FATAL_FAILURE(LogOff());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        EXPECT_NE(exchange.app->GetFirstDoc(kTradesWindow), nullptr) << "the fresh workspace restores";
        ASSERT_NO_FATAL_FAILURE(LogOff());
        fs::remove(workspace.string() + ".damaged");
    }
}

} // namespace

#endif
