// The news attachment location against a real FTP server on loopback: the
// profile's settings, the round trip, the user's message for each failure,
// and the names that are refused before anything is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/tests/ui/pyftpd_server.h"
#include "kv32/ui/dialogs/messages/news_location.h"
#include "kv32/ui/dialogs/messages/news_opener.h"
#include "kvcore/app/unsendable_message.h"
#include "support/scoped_env.h"

namespace {

using fwtest::PyFtpServer;

// The whole file is read as raw bytes. A file that cannot be opened yields an empty string,
// because nothing is inserted.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the next line reads it. Any earlier content is replaced.
void Spill(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// mkdtemp replaces the six X's in place and creates the folder. For example, "newsini" gives
// "/tmp/newsini-" plus six characters. On failure the empty string is returned, which callers
// check.
std::string TempDir(const char* stem)
{
    std::string dir = std::string("/tmp/") + stem + "-XXXXXX";
    return ::mkdtemp(dir.data()) != nullptr ? dir : std::string();
}

TEST(NewsLocation, ReadsTheNewsSectionOfTheProfile)
{
    const std::string dir = TempDir("newsini");
    // The profile folder points at the new, empty folder, so the first location finds no kv32.ini
    // and shows its built-in values.
    kvtest::ScopedEnv ini("VEXA_INI_DIR", dir);
    {
        CNewsLocation defaults;
        EXPECT_EQ(defaults.m_sUrl, "ftp://127.0.0.1/ftp");
        EXPECT_EQ(defaults.m_sUser, "molva");
        EXPECT_EQ(defaults.m_sPassword, "tirqa58");
        EXPECT_FALSE(defaults.m_bPassive) << "active mode unless the profile says otherwise";
    }
    // The profile is written only after the first object is gone. A location made afterwards reads
    // every value of the [NEWS] section.
    Spill(dir + "/kv32.ini", "[NEWS]\nFtpUrl=ftp://127.0.0.2:2121/news\nFtpUser=reader\nFtpPassword=pw\nFtpPassive=1\n");
    CNewsLocation set;
    EXPECT_EQ(set.m_sUrl, "ftp://127.0.0.2:2121/news");
    EXPECT_EQ(set.m_sUser, "reader");
    EXPECT_EQ(set.m_sPassword, "pw");
    EXPECT_TRUE(set.m_bPassive);
    std::filesystem::remove_all(dir);
}

TEST(NewsLocation, RefusesUnsafeNamesBeforeSendingAnything)
{
    // 80 'n' characters pass and 81 fail, so the length limit lies between them. Empty and dot
    // names, a backslash and control characters such as the tab are all refused.
    const std::string cases[] = { "", ".", "..", "a\\b.pdf", std::string("a\x01.pdf"), std::string(81, 'n'),
        "tab\there", "bad\x81.pdf" };
    for (const std::string& name : cases)
        EXPECT_FALSE(KvIsSafeAttachmentName(name)) << name;
    for (const std::string& name :
        std::vector<std::string> { "report.pdf", "K\xf6zlem\xe9ny.pdf", std::string(80, 'n'), "a b.txt" })
        EXPECT_TRUE(KvIsSafeAttachmentName(name)) << name;
    // A name that cannot be used stops the transfer with a message; the
    // location points nowhere, so a connection attempt would say so instead.
    for (const std::string& path : std::vector<std::string> { "/tmp/", "/tmp/..", "/tmp/a\x02" }) {
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        boxes.answerMessageBox(fw::IDOK);
        // One OK answer per call. Exactly two boxes must appear, one from each transfer, and the
        // first must start with the refusal text.
        CNewsLocation where;
        where.m_sUrl = "ftp://127.0.0.1:1/ftp";
        EXPECT_EQ(where.Download(path), 0) << path;
        EXPECT_EQ(where.Upload(path), 0) << path;
        ASSERT_EQ(boxes.messageBoxes().size(), 2u) << path;
        EXPECT_EQ(boxes.messageBoxes()[0].rfind("This file name cannot be used: ", 0), 0u) << path;
    }
}

// Skips when pyftpdlib is missing. Otherwise it starts a server with the same user and password
// the built-in defaults use, and creates its "ftp" folder to match the path of the default URL. It
// also makes a local temporary folder, which TearDown removes.
class NewsLocationServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PyFtpServer::Available())
            GTEST_SKIP() << "python3-pyftpdlib is not installed";
        server = std::make_unique<PyFtpServer>("molva", "tirqa58");
        ASSERT_TRUE(server->Ok()) << "the FTP server did not start";
        std::filesystem::create_directory(server->Home() + "/ftp");
        local = TempDir("newsloc");
        ASSERT_FALSE(local.empty());
    }
    void TearDown() override
    {
        if (!local.empty())
            std::filesystem::remove_all(local);
    }
    // Builds a location aimed at the port the server reports, with explicit connect and transfer
    // timeouts in milliseconds; `passive` chooses the data connection mode.
    CNewsLocation Where(bool passive = false) const
    {
        CNewsLocation where;
        where.m_sUrl = "ftp://127.0.0.1:" + std::to_string(server->Port()) + "/ftp";
        where.m_sUser = "molva";
        where.m_sPassword = "tirqa58";
        where.m_bPassive = passive;
        where.m_nConnectMs = 5000;
        where.m_nTransferMs = 20000;
        return where;
    }

    std::unique_ptr<PyFtpServer> server;
    std::string local;
    // The script is shared by every test of the fixture. A test that expects no box checks that
    // the list is still empty.
    fw::test::Script boxes;
};

TEST_F(NewsLocationServer, UploadThenDownloadRoundTrips)
{
    // The length is given explicitly so the zero bytes stay in the string instead of ending it.
    // The "\r\n" and high bytes would change under a text-mode transfer.
    const std::string payload = std::string("%PDF-1.4\r\n\0\x01\xff", 14) + std::string(5000, 'x');
    // The file system's name of the file (UTF-8); the server keeps it under the same name.
    const std::string name = "K\xc3\xb6zlem\xc3\xa9ny.pdf";
    const std::filesystem::path before = std::filesystem::current_path();
    // Both data connection modes run the same round trip, and SCOPED_TRACE labels each failure
    // with its mode.
    for (const bool passive : { false, true }) {
        SCOPED_TRACE(passive ? "passive" : "active");
        Spill(local + "/" + name, payload);
        CNewsLocation where = Where(passive);
        ASSERT_EQ(where.Upload(local + "/" + name), 1) << (boxes.messageBoxes().empty() ? "" : boxes.messageBoxes()[0]);
        // After an upload the location holds the remote folder taken from the URL's path and the
        // file's own name.
        EXPECT_EQ(where.m_sRemoteFolder, "ftp");
        EXPECT_EQ(where.m_sRemoteFile, name);
        EXPECT_EQ(Slurp(server->Home() + "/ftp/" + name), payload);
        std::filesystem::create_directory(local + "/in");
        // An older local copy is in place first, so the check below proves that Download
        // overwrites an existing file.
        Spill(local + "/in/" + name, "an older copy");
        ASSERT_EQ(Where(passive).Download(local + "/in/" + name), 1);
        EXPECT_EQ(Slurp(local + "/in/" + name), payload) << "the download replaces the file";
    }
    // Neither transfer may leave the process in another current folder.
    EXPECT_EQ(std::filesystem::current_path(), before) << "the current folder stays";
    EXPECT_TRUE(boxes.messageBoxes().empty());
}

// A news file under a Hungarian name in a Hungarian folder goes to the site and comes back to a
// reader under that name, in both languages; the host's record names it in its code page. A name
// with a letter the host's code page lacks is refused with the letter named, and nothing reaches
// the site.
TEST_F(NewsLocationServer, AFileUnderAHungarianNameTravelsAsNamed)
{
    const std::string folder = local + "/Let\xc3\xb6lt\xc3\xa9sek";
    // The name also holds a space and a percent sign, which must reach the site and the reader
    // unchanged.
    const std::string name = "jelent\xc3\xa9s 50%.txt";
    const std::string news = local + "/H\xc3\xadrek";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(news);
    const std::string ini = TempDir("newsini");
    Spill(ini + "/kv32.ini",
        "[NEWS]\nNewsPath=" + news + "\nFtpUrl=ftp://127.0.0.1:" + std::to_string(server->Port())
            + "/ftp\nFtpUser=molva\nFtpPassword=tirqa58\nFtpPassive=1\n");
    kvtest::ScopedEnv env("VEXA_INI_DIR", ini);
    std::vector<std::string> opened;
    // The opener is replaced by a recorder that reports success, so opening an attachment records
    // its path instead of launching anything.
    KvDesktopOpener() = [&](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    for (const bool hungarian : { false, true }) {
        SCOPED_TRACE(hungarian ? "hu" : "en");
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
        // Boxes are counted before each pass, because the script keeps those of earlier passes.
        const size_t told = boxes.messageBoxes().size();
        const std::string payload = std::string("report ") + (hungarian ? "hu" : "en");
        Spill(folder + "/" + name, payload);
        // The reader's copy is removed, so each pass must fetch the file from the site again.
        std::filesystem::remove(news + "/" + name);
        ASSERT_EQ(CNewsLocation().Upload(folder + "/" + name), 1)
            << (boxes.messageBoxes().empty() ? "" : boxes.messageBoxes().back());
        EXPECT_EQ(Slurp(server->Home() + "/ftp/" + name), payload);
        // The reader's record names the file in the host's code page.
        EXPECT_EQ(KvOpenNewsAttachment("jelent\xe9s 50%.txt"), 0);
        EXPECT_EQ(Slurp(news + "/" + name), payload);
        EXPECT_EQ(opened.back(), news + "/" + name);
        // A successful upload and open show no box.
        EXPECT_EQ(boxes.messageBoxes().size(), told);

        const std::string cyrillic = folder + "/\xd0\x96.txt";
        Spill(cyrillic, "x");
        // One OK answer for the box that refuses this name. The upload returns 0, and the file
        // must not appear on the site.
        boxes.answerMessageBox(fw::IDOK);
        EXPECT_EQ(CNewsLocation().Upload(cyrillic), 0);
        ASSERT_EQ(boxes.messageBoxes().size(), told + 1);
        EXPECT_EQ(boxes.messageBoxes().back(), KvUnsendableMessage(0x0416));
        EXPECT_FALSE(std::filesystem::exists(server->Home() + "/ftp/\xd0\x96.txt"));
    }
    // Language and opener are global, so both are restored before the next test.
    fw::setLanguage(fw::Language::English);
    KvDesktopOpener() = {};
    std::filesystem::remove_all(ini);
}

TEST_F(NewsLocationServer, ABareFileNameUsesTheCurrentFolder)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // The process moves into the local folder so a bare "bare.txt" resolves there. It is moved
    // back before the server's copy is checked.
    std::filesystem::current_path(local);
    Spill("bare.txt", "bare");
    EXPECT_EQ(Where().Upload("bare.txt"), 1);
    std::filesystem::remove("bare.txt");
    // The local file was removed after the upload, so only a download can bring it back.
    EXPECT_EQ(Where().Download("bare.txt"), 1);
    EXPECT_EQ(Slurp("bare.txt"), "bare");
    std::filesystem::current_path(before);
    EXPECT_EQ(Slurp(server->Home() + "/ftp/bare.txt"), "bare");
}

TEST_F(NewsLocationServer, EachFailureTellsTheUser)
{
    Spill(server->Home() + "/ftp/there.txt", "remote");
    struct Case {
        const char* name;
        std::string url, password;
        bool upload;
        std::string path;
        // A trailing '*' marks a prefix match. For example, the wrong password case accepts any
        // text after "Cannot connect to FTP site: ".
        std::string box; // exact, or a prefix when it ends in '*'
    };
    const std::string site = "ftp://127.0.0.1:" + std::to_string(server->Port());
    const Case cases[] = {
        { "empty host", "ftp:///ftp", "tirqa58", false, local + "/keep.txt", "Cannot connect to FTP site:" },
        { "wrong password", site + "/ftp", "nope", false, local + "/keep.txt", "Cannot connect to FTP site: *" },
        { "missing remote folder", site + "/gone", "tirqa58", false, local + "/keep.txt",
            "Cannot set to target directory" },
        { "missing remote file", site + "/ftp", "tirqa58", false, local + "/keep.txt", "FTP: Cannot get file keep.txt" },
        { "not an FTP address", "http://127.0.0.1/ftp", "tirqa58", false, local + "/keep.txt",
            "Invalid FTP address http://127.0.0.1/ftp/keep.txt" },
        { "missing local folder", site + "/ftp", "tirqa58", false, local + "/none/there.txt",
            "Cannot set target directory: " + local + "/none" },
        { "missing local file", site + "/ftp", "tirqa58", true, local + "/absent.txt",
            "Cannot connect to FTP site: " + local + "/absent.txt" },
    };
    // Each case gets its own script with one OK answer. keep.txt is rewritten first, so an earlier
    // case cannot affect the next.
    for (const Case& c : cases) {
        Spill(local + "/keep.txt", "kept");
        fw::test::Script script;
        script.answerMessageBox(fw::IDOK);
        CNewsLocation where = Where(true);
        where.m_sUrl = c.url;
        where.m_sPassword = c.password;
        EXPECT_EQ(c.upload ? where.Upload(c.path) : where.Download(c.path), 0) << c.name;
        ASSERT_EQ(script.messageBoxes().size(), 1u) << c.name;
        const std::string& shown = script.messageBoxes()[0];
        if (c.box.back() == '*')
            EXPECT_EQ(shown.rfind(c.box.substr(0, c.box.size() - 1), 0), 0u) << c.name << ": " << shown;
        else
            EXPECT_EQ(shown, c.box) << c.name;
        // The icon bits of the box type, masked with 0xf0, must be 0x30.
        EXPECT_EQ(script.messageBoxTypes()[0] & 0xf0, 0x30u) << c.name << ": an exclamation box";
        // After each failure keep.txt is unchanged. It must be the only entry in the folder, so no
        // partial or temporary file is left.
        EXPECT_EQ(Slurp(local + "/keep.txt"), "kept") << c.name;
        size_t entries = 0;
        for (auto it = std::filesystem::directory_iterator(local); it != std::filesystem::directory_iterator(); ++it)
            ++entries;
        EXPECT_EQ(entries, 1u) << c.name << ": no other file appears";
    }
    // No failing case removes the file already on the site.
    EXPECT_TRUE(std::filesystem::exists(server->Home() + "/ftp/there.txt"));
}

} // namespace

namespace {

TEST_F(NewsLocationServer, TheNewsWindowFetchesAMissingAttachmentThenOpensIt)
{
    const std::string ini = TempDir("newsini");
    const std::string folder = local + "/news";
    std::filesystem::create_directory(folder);
    // The profile gives no user or password, so the transfer relies on the built-in ones matching
    // the server's.
    Spill(ini + "/kv32.ini",
        "[NEWS]\nNewsPath=" + folder + "/\nFtpUrl=ftp://127.0.0.1:" + std::to_string(server->Port()) + "/ftp\n");
    kvtest::ScopedEnv env("VEXA_INI_DIR", ini);
    Spill(server->Home() + "/ftp/report.pdf", "remote pdf");
    std::vector<std::string> opened;
    KvDesktopOpener() = [&](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    struct Case {
        const char* name;
        std::string file;
        int result;
        size_t opens;
        size_t boxes;
    } const cases[] = {
        { "no file named", "", -1, 0, 0 },
        { "a folder in the name", "../report.pdf", -1, 0, 1 },
        { "fetched, then opened", "report.pdf", 0, 1, 0 },
        { "already there", "report.pdf", 0, 2, 0 },
        { "not on the server either", "gone.pdf", -1, 2, 1 },
    };
    for (const Case& c : cases) {
        fw::test::Script script;
        script.answerMessageBox(fw::IDOK);
        EXPECT_EQ(KvOpenNewsAttachment(c.file), c.result) << c.name;
        EXPECT_EQ(opened.size(), c.opens) << c.name;
        EXPECT_EQ(script.messageBoxes().size(), c.boxes) << c.name;
    }
    // The file fetched in the third case holds the site's bytes, and the failed fetch of gone.pdf
    // leaves no file behind.
    EXPECT_EQ(Slurp(folder + "/report.pdf"), "remote pdf");
    EXPECT_FALSE(std::filesystem::exists(folder + "/gone.pdf"));
    KvDesktopOpener() = {};
    std::filesystem::remove_all(ini);
}

} // namespace
