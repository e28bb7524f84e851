// Arbitrary bytes as a workspace file restored end to end by the program, offscreen: the
// header, the colour mark and each table's colours, the layout entries, the count of window
// entries and each window's record, the toolbar state and the main window's placement. A
// workspace that cannot be read whole leaves the window open before it as it was and opens
// none of its own; one that restores opens no more windows than a workspace holds.
//
// With KV_WORKSPACE_SEED=<file> set, the first run writes a workspace of two windows there:
// the seed of the corpus.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "fw/core/msgbox.h"
#include "kv32/app/kv_app.h"
#include "kv32/logic/host/session.h"
#include "kvcore/app/session_core.h"
#include "kvcore/router/kv_trace.h"

namespace {

constexpr std::uint32_t kOrdersWindow = 8;
constexpr std::uint32_t kTradesWindow = 9;
// What SerializeAllDocuments lets one workspace open.
constexpr int kMostWindows = 256;

struct Program {
    std::unique_ptr<QApplication> qt;
    std::unique_ptr<CKvApp> app;
    std::unique_ptr<CSession> session;
    std::string folder;
    std::string file;

    Program()
    {
        static int argc = 1;
        static char name[] = "kv32_workspace";
        static char* argv[] = { name, nullptr };
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        folder = (std::filesystem::temp_directory_path() / ("kvworkspace." + std::to_string(::getpid())))
                     .string();
        std::filesystem::create_directories(folder);
        ::setenv("VEXA_INI_DIR", folder.c_str(), 1);
        ::setenv("kv3userpath", folder.c_str(), 1);
        std::ofstream(folder + "/kv32.ini") << "[general]\nLogoPeriod=0\n";
        file = folder + "/fuzz.wks";
        KvSetTraceSink([](const std::string&) {});
        fw::setMessageBoxHook([](const std::string&, std::uint32_t) { return fw::IDOK; });
        qt = std::make_unique<QApplication>(argc, argv);
        app = std::make_unique<CKvApp>();
        app->m_aCommandLine = { "kv32", "/NOCHECKVERSION" };
        if (!app->start())
            std::abort();
        // A session of its own, as a logon leaves it, without a host behind it.
        CSessionCore::FindSettingsFolder("ANNA");
        session = std::make_unique<CSession>("ANNA");
        ps = session.get();
        session->OnNewDocument();
        if (const char* seed = std::getenv("KV_WORKSPACE_SEED")) {
            app->OpenTable(kOrdersWindow, true, true, nullptr);
            app->OpenTable(kTradesWindow, true, true, nullptr);
            session->SaveWorkspace(seed);
            CloseAll();
        }
    }

    ~Program()
    {
        CloseAll();
        ps = nullptr;
        session.reset();
        app->finish();
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void CloseAll()
    {
        app->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

Program& TheProgram()
{
    static Program program;
    return program;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Program& p = TheProgram();
    std::ofstream(p.file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CTDoc* before = p.app->OpenTable(kOrdersWindow, true, true, nullptr);
    if (before == nullptr)
        std::abort();
    const int open = p.app->GetNumberOfDocuments();
    if (p.session->RestoreWorkspace(p.file.c_str()) == 0) {
        // Refused whole: the window open before is the same, and no other opened.
        if (p.app->GetFirstDoc(kOrdersWindow) != before || p.app->GetNumberOfDocuments() != open)
            std::abort();
    } else if (p.app->GetNumberOfDocuments() > kMostWindows) {
        std::abort();
    }
    p.CloseAll();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(p.folder, ec))
        if (entry.path().filename().string().starts_with("fuzz.wks"))
            std::filesystem::remove_all(entry.path(), ec);
    return 0;
}
