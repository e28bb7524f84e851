// Files under Hungarian names on every file dialog road of the program, against the simulated
// exchange, in English and in Hungarian: each option file command, the workspace commands, the
// export of every list window that exports and the import of every one that imports, each
// answered with a file in a folder named "Letöltések" as the file dialog hands it over. Each file
// is created or read as the user named it; a name with a letter that Windows-1250 lacks names a
// file as well, as these files stay on this machine. The commands come from the program's own
// tables (the option file commands, the registered list windows and their commands).
#if KV32_HAVE_EXCHANGE

#include <QCoreApplication>
#include <functional>
#include <optional>

#include "fw/core/strings.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/gridview.h"
#include "kv32/logic/host/option_files.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kvcore/res/app_ids.h"
#include "list_window_walk.h"
#include "support/number_gestures.h"
#include "user_files_runs.h"

namespace {

using namespace kv32test;

constexpr const char* kDownloads = "Let\xc3\xb6lt\xc3\xa9sek"; // as the file system names it
// The names the user gives, without the extension the dialog's filter adds; the second holds
// CYRILLIC CAPITAL LETTER ZHE.
constexpr const char* kNames[] = { "jelent\xc3\xa9s", "\xd0\x96urnal" };

class HungarianPaths : public UserFilesRuns {
protected:
    void SetUp() override
    {
        UserFilesRuns::SetUp();
        folder = settings.Path() / kDownloads;
        fs::create_directories(folder);
        // The name the user picks in the dialog (UTF-8 text); the program takes it the dialog's way.
        fw::setFileDialogHook([this](const fw::FileDialogRequest& request) -> std::optional<std::string> {
            asked.push_back(request);
            if (answers.empty())
                return std::nullopt;
            const std::string answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }
    void TearDown() override
    {
        fw::setFileDialogHook({});
        UserFilesRuns::TearDown();
    }

    // Runs the command with the dialog answered by `answer`; whether it asked for a file.
    bool RunWithFile(const std::function<void()>& run, const std::string& answer)
    {
        const size_t before = asked.size();
        answers = { answer };
        run();
        answers.clear();
        return asked.size() > before;
    }

    // The windows' rows come at a later turn of the event loop.
    static void LetRowsCome(fw::View* view)
    {
        auto* grid = dynamic_cast<fw::GridView*>(view);
        for (int i = 0; i < 20 && grid != nullptr && grid->rowCount() == 0; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    fs::path folder;
    std::vector<std::string> answers;
    std::vector<fw::FileDialogRequest> asked;
};

TEST_F(HungarianPaths, EveryFileDialogRoadCreatesAndReadsTheFileAsNamed)
{
    size_t optionFiles = 0;
    size_t exports = 0;
    size_t imports = 0;
    for (const bool hungarian : { false, true }) {
        // Logged on from the menu as the test's helpers find it, then in the language.
        ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
        std::optional<Language> language(std::in_place, hungarian);
        // An order of the user's own, so that the private order book has a row to export.
        CLocalOrderRec order;
        std::strcpy(order.szReference, "LETOLT");
        std::strcpy(order.szWorkArea, "DAY1");
        ASSERT_GE(LocalOrderTable().Insert(order), 0);
        for (const char* name : kNames) {
            const std::string base = (folder / name).string() + (hungarian ? "-hu" : "-en");
            SCOPED_TRACE(base);
            boxes.clear();

            // The option files: each saved, then restored from the file saved.
            for (const CKvOptionFileCommand& save : KvOptionFileCommands()) {
                if (!save.save)
                    continue;
                const std::string path = base + "-" + std::to_string(save.commandId);
                const std::string extension = KvOptionDialogOf(save.kind, true).defaultExt;
                if (!RunWithFile([&] { fw::App::runCommandIfEnabled(exchange.frame, save.commandId); }, path))
                    continue;
                EXPECT_TRUE(fs::is_regular_file(path + "." + extension)) << save.commandId;
                for (const CKvOptionFileCommand& restore : KvOptionFileCommands())
                    if (!restore.save && restore.kind == save.kind) {
                        EXPECT_TRUE(RunWithFile(
                            [&] { fw::App::runCommandIfEnabled(exchange.frame, restore.commandId); },
                            path + "." + extension))
                            << restore.commandId;
                    }
                ++optionFiles;
            }

            // The workspace, saved and restored.
            const std::string workspace = base + "-munkater\xc3\xbclet";
            ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, kOpenOrders));
            EXPECT_TRUE(RunWithFile(
                [&] { fw::App::runCommandIfEnabled(exchange.frame, ID_KV_WORKSPACE_SAVE); }, workspace));
            EXPECT_TRUE(fs::is_regular_file(workspace + ".wks"));
            exchange.app->CloseAllDocuments();
            EXPECT_TRUE(
                RunWithFile([&] { fw::App::runCommandIfEnabled(exchange.frame, ID_KV_WORKSPACE_RESTORE); },
                    workspace + ".wks"));
            EXPECT_NE(exchange.app->GetFirstDoc(kOrdersWindow), nullptr) << "the workspace came back";
            exchange.app->CloseAllDocuments();

            // Every list window that exports its rows, and every one that imports them back.
            for (const CKvTemplateRow& row : exchange.app->m_templateRows) {
                fw::View* view = ListWindowView(*exchange.app, row.id);
                if (view == nullptr)
                    continue;
                LetRowsCome(view);
                const std::vector<std::uint32_t> own
                    = ListWindowCommands(*view, row.id, exchange.frame, exchange.app.get());
                const auto offers
                    = [&](std::uint32_t id) { return std::find(own.begin(), own.end(), id) != own.end(); };
                const std::string list = base + "-" + std::to_string(row.id);
                if (offers(ID_LIST_EXPORT_ALL)
                    && RunWithFile([&] { view->routeCommand(ID_LIST_EXPORT_ALL); }, list)) {
                    EXPECT_TRUE(fs::is_regular_file(list + ".odl")) << "window " << row.id;
                    ++exports;
                    if (offers(ID_POB_IMPORT)) {
                        auto* grid = dynamic_cast<fw::GridView*>(view);
                        const int rows = grid != nullptr ? grid->rowCount() : 0;
                        EXPECT_TRUE(RunWithFile([&] { view->routeCommand(ID_POB_IMPORT); }, list + ".odl"));
                        LetRowsCome(view);
                        EXPECT_GT(grid != nullptr ? grid->rowCount() : 0, rows) << "window " << row.id;
                        ++imports;
                    }
                }
                exchange.app->CloseAllDocuments();
            }
            EXPECT_EQ(boxes, std::vector<std::string> {}) << "no road failed";
        }
        language.reset();
        ASSERT_NO_FATAL_FAILURE(LogOff());
    }
    EXPECT_GT(optionFiles, 0u);
    EXPECT_GT(exports, 0u);
    EXPECT_GT(imports, 0u);
}

// The user's settings folder as the environment names it (kv3userpath), under a Hungarian name:
// the first run writes every file of the user's there, and the next run has back what was set.
TEST_F(HungarianPaths, TheSettingsFolderTheEnvironmentNamesMayBeHungarian)
{
    const fs::path hungarian = folder / "be\xc3\xa1ll\xc3\xadt\xc3\xa1sok";
    fs::create_directories(hungarian);
    for (const auto& entry : fs::directory_iterator(settings.Path()))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), hungarian / entry.path().filename());
    userPath.reset();
    userPath = std::make_unique<kvtest::ScopedEnv>("kv3userpath", hungarian.string());
    ASSERT_NO_FATAL_FAILURE(FirstRun());
    ASSERT_FALSE(files.empty());
    // The files an administrator places stay beside the program's settings (the INI folder).
    for (const KvUserFileUse& file : files)
        if (file.kind != KvUserFileKind::PlacedForReading) {
            EXPECT_EQ(file.path.rfind(hungarian.string(), 0), 0u) << file.path;
        }
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    ASSERT_NO_FATAL_FAILURE(SetEverything());
    ASSERT_NO_FATAL_FAILURE(LogOff());
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    ExpectEverythingBack();
    EXPECT_EQ(boxes, std::vector<std::string> {});
    ASSERT_NO_FATAL_FAILURE(LogOff());
}

} // namespace

#endif
