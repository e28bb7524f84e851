// The news dialog's attachment when it names no file that can be read, against the simulated
// exchange in process and its attachment FTP site on loopback, in English and Hungarian: a folder,
// a named pipe, a file without read rights, a file the kernel fails to read and a file whose reading fails
// midway. "Get Header" and OK each tell the user in the program's own box that the file cannot be
// opened (or, once the upload has begun, that the upload failed); the typed news text stays,
// nothing lands on the FTP site and nothing reaches the exchange. A readable file then publishes.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/exchange.h"
#include "ftp/attachment_server.h"
#include "fw/core/codepage.h"
#include "fw/core/file_reader.h"
#include "fw/core/paths.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/host/msgtypes.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/ui/dialogs/messages/news_dlgs.h"
#include "news_exchange_fixture.h"
#include "support/scoped_env.h"
#include "support/unprivileged_run.h"
#include "tests/settled_names.h"

namespace {

namespace fs = std::filesystem;

enum class Fault { Folder, Pipe, NoReadRights, KernelReadError, FailsMidway };

struct FaultCase {
    const char* name;
    Fault fault;
    // Refused before anything is asked or sent; otherwise the upload begins and fails.
    bool refusedAtOnce;
};

constexpr FaultCase kFaults[] = {
    { "a folder", Fault::Folder, true },
    // Nobody writes into it: taken as a file, it would hold the dialog for ever.
    { "a named pipe", Fault::Pipe, true },
    { "a file without read rights", Fault::NoReadRights, true },
    { "a file the kernel fails to read", Fault::KernelReadError, false },
    { "a file whose reading fails midway", Fault::FailsMidway, false },
};

void Spill(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}


class NewsAttachmentFaults : public kv32test::NewsAgainstExchange {
protected:
    NewsAttachmentFaults()
    {
        std::string folder = (fs::temp_directory_path() / "newsfaults.XXXXXX").string();
        if (::mkdtemp(folder.data()) != nullptr)
            root = folder;
        fs::create_directories(root / "site");
        fs::create_directories(root / "local");
    }
    ~NewsAttachmentFaults() override
    {
        if (server)
            server->stop();
        fw::setLanguage(fw::Language::English);
        std::error_code ec;
        fs::permissions(root / "local" / "unreadable.pdf", fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }

    // The attachment site of the exchange, named by the workstation's settings.
    void StartSite()
    {
        exchange::ftp::ServerOptions options;
        options.folder = (root / "site").string();
        server = std::make_unique<exchange::ftp::AttachmentServer>(options);
        std::string error;
        ASSERT_TRUE(server->start(error)) << error;
        Spill(
            root / "kv32.ini", "[NEWS]\nFtpUrl=ftp://127.0.0.1:" + std::to_string(server->port()) + "/ftp\n");
    }

    // The path of the fault's attachment, made as the fault needs it.
    std::string Attachment(Fault fault)
    {
        const std::string body(256 * 1024, 'x');
        switch (fault) {
        case Fault::Folder: {
            const fs::path folder = root / "local" / "Let\xc3\xb6lt\xc3\xa9sek";
            fs::create_directories(folder);
            Spill(folder / "inside.txt", "a file of the folder");
            return folder.string();
        }
        case Fault::Pipe: {
            const fs::path pipe = root / "local" / "report.fifo";
            if (!fs::exists(pipe))
                ::mkfifo(pipe.c_str(), 0600);
            return pipe.string();
        }
        case Fault::NoReadRights: {
            const fs::path file = root / "local" / "unreadable.pdf";
            Spill(file, "Quarterly report\n" + body);
            fs::permissions(file, fs::perms::none);
            return file.string();
        }
        // A regular file that opens, and whose first read fails (address 0 is mapped by nobody).
        case Fault::KernelReadError:
            return "/proc/self/mem";
        case Fault::FailsMidway: {
            const fs::path file = root / "local" / "jelentes.pdf";
            Spill(file, "Quarterly report\n" + body);
            // Past what the upload reads at once, within what Get Header reads.
            fw::failReadsOfFileForTesting(file.string(), 4000);
            return file.string();
        }
        }
        return {};
    }

    static void FillIn(fw::Dialog& d, const std::string& path)
    {
        d.userSelect(IDC_NEWS_ISSUER, 0);
        d.userSelect(IDC_NEWS_TYPE, 0);
        d.userSelect(IDC_NEWS_LANGUAGE, 0);
        d.userType(IDC_NEWS_TITLE, "Quarterly report");
        d.userType(IDC_NEWS_TEXT, "Typed by hand.\nSecond line.");
        d.userType(IDC_NEWS_PATH, path);
    }

    size_t NewsSent() const
    {
        size_t sent = 0;
        for (const kv32test::Msg& m : router.Requests())
            sent += m.type == MSGTYPE_NEWS_SEND ? 1 : 0;
        return sent;
    }

    fs::path root;
    std::unique_ptr<exchange::ftp::AttachmentServer> server;
};

TEST_F(NewsAttachmentFaults, AnAttachmentThatCannotBeReadIsNeitherTakenNorPublished)
{
    // Root reads a file without read rights: the case runs as a user who cannot.
    if (kvtest::RunningAsRoot())
        KV_RERUN_UNPRIVILEGED_AND_RETURN();
    ASSERT_FALSE(root.empty());
    ASSERT_NO_FATAL_FAILURE(StartSite());
    kvtest::ScopedEnv ini("VEXA_INI_DIR", root.string());
    const size_t newsBefore = link.host->data().news.size();
    const std::string typed = "Typed by hand.\nSecond line.";
    for (const bool hungarian : { false, true }) {
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
        const std::string cannotOpen
            = fw::utf8ToCp1250(hungarian ? "A f\xc3\xa1jl nem nyithat\xc3\xb3 meg:  " : "Cannot open file:  ")
                  .text;
        const std::string uploadFailed = fw::utf8ToCp1250(hungarian ? "Nem lehet kapcsol\xc3\xb3"
                                                                      "dni az FTP-helyhez: "
                                                                    : "Cannot connect to FTP site: ")
                                             .text;
        for (const FaultCase& c : kFaults) {
            SCOPED_TRACE(std::string(c.name) + (hungarian ? " (hu)" : " (en)"));
            const std::string path = Attachment(c.fault);
            fw::test::Script boxes;
            boxes.answerMessageBox(fw::IDOK); // Get Header's
            boxes.answerMessageBox(fw::IDOK); // OK's
            CNewsDlg dlg;
            const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                FillIn(d, path);
                d.userClick(IDC_NEWS_GET_HEADER);
                EXPECT_EQ(d.itemText(IDC_NEWS_TEXT), typed) << "the typed text stays";
                d.userClick(fw::kIdOk);
                EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
                EXPECT_EQ(d.itemText(IDC_NEWS_TEXT), typed);
                if (c.refusedAtOnce) {
                    EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_NEWS_PATH));
                }
                d.userClick(fw::kIdCancel);
            });
            fw::failReadsOfFileForTesting(path, -1);
            EXPECT_EQ(result, fw::IDCANCEL);
            const std::string shown = fw::pathShown(path);
            EXPECT_EQ(boxes.messageBoxes(),
                (std::vector<std::string> {
                    cannotOpen + shown, (c.refusedAtOnce ? cannotOpen : uploadFailed) + shown }));
            EXPECT_EQ(exchangetest::SettledNames(root / "site"), std::vector<std::string> {})
                << "nothing on the FTP site";
            EXPECT_EQ(NewsSent(), 0u) << "nothing sent";
            EXPECT_EQ(link.host->data().news.size(), newsBefore);
        }
    }

    // A file that reads goes up whole and the news names it.
    fw::setLanguage(fw::Language::English);
    const fs::path good = root / "local" / "report.txt";
    Spill(good, "Quarterly report\nRevenue grew.\n");
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    CNewsDlg dlg;
    const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
        FillIn(d, good.string());
        d.userClick(IDC_NEWS_GET_HEADER);
        EXPECT_EQ(d.itemText(IDC_NEWS_TEXT), "Quarterly report\nRevenue grew.");
        d.userClick(fw::kIdOk);
        if (d.isVisible())
            d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(result, fw::IDOK);
    ASSERT_EQ(boxes.messageBoxes().size(), 1u);
    EXPECT_EQ(boxes.messageBoxes()[0].rfind("News ", 0), 0u) << boxes.messageBoxes()[0];
    EXPECT_EQ(exchangetest::SettledNames(root / "site"), std::vector<std::string> { "report.txt" });
    EXPECT_EQ(NewsSent(), 1u);
    ASSERT_EQ(link.host->data().news.size(), newsBefore + 1);
}

} // namespace

#endif
