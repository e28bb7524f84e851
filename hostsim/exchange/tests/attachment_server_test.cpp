// The news attachment server: the workstation's transfer uploads, downloads
// and deletes attachments in its folder; bad logins, names outside the
// folder and non-loopback active addresses are refused; an active-mode
// download over a raw control connection.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <string>
#include <vector>

#include "ftp/attachment_server.h"
#include "fw/core/file_reader.h"
#include "fw/ui/ftp.h"
#include "settled_names.h"

namespace exchange::test {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so NUL, CR and high bytes come back exactly as written.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is flushed and closed at the end of the statement, before the file is read
// back or uploaded.
void WriteFile(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}


// Each test gets its own server on a fresh port, serving root_/served, and a client logged in with
// the credentials the server accepts.
class AttachmentServerTest : public ::testing::Test {
protected:
    // The folder is named by process id, so parallel test processes do not share it. It is removed
    // first to clear anything a previous run with the same id left behind.
    AttachmentServerTest()
        : root_(fs::temp_directory_path() / ("exchange-ftp-" + std::to_string(::getpid())))
    {
        fs::remove_all(root_);
        fs::create_directories(root_ / "served");
        fs::create_directories(root_ / "local");
        // Only root_/served is served. Test 290 shows that the remote name "ftp/x" lands at
        // served/x.
        server_ = std::make_unique<ftp::AttachmentServer>(ftp::ServerOptions { (root_ / "served").string() });
        std::string error;
        // If the server fails to start, the message explains why; the tests then fail on their
        // transfers.
        EXPECT_TRUE(server_->start(error)) << error;
        client_ = fw::makeCurlFtp();
        // The limits make a stalled transfer end as a failure instead of blocking the test run.
        client_->setTimeouts(5000, 10000);
        // The passive/active choice is left at its default here; the upload failure test sets it
        // explicitly.
        client_->setServer({ "127.0.0.1", server_->port(), "molva", "tirqa58" });
    }
    ~AttachmentServerTest() override
    {
        server_->stop();
        fs::remove_all(root_);
    }

    fs::path root_;
    std::unique_ptr<ftp::AttachmentServer> server_;
    std::unique_ptr<fw::FtpTransfer> client_;
    // Bytes a text transfer would damage: NUL, CR LF, high bytes.
    const std::string bytes_ = std::string("%PDF-1.4\r\n\0\xff\xfe line\n", 20) + std::string(100000, 'x');
};

// This is a full round trip in binary: an upload, a download compared byte for byte, and a delete.
// After the delete, a second download must fail.
TEST_F(AttachmentServerTest, UploadDownloadAndDeleteThroughTheWorkstationsTransfer)
{
    WriteFile(root_ / "local" / "jelentes.pdf", bytes_);
    ASSERT_TRUE(client_->put((root_ / "local" / "jelentes.pdf").string(), "ftp/jelentes.pdf"))
        << client_->lastError();
    EXPECT_EQ(ReadFile(root_ / "served" / "jelentes.pdf"), bytes_);
    ASSERT_TRUE(client_->get("ftp/jelentes.pdf", (root_ / "local" / "copy.pdf").string()))
        << client_->lastError();
    EXPECT_EQ(ReadFile(root_ / "local" / "copy.pdf"), bytes_);
    ASSERT_TRUE(client_->remove("ftp/jelentes.pdf")) << client_->lastError();
    EXPECT_FALSE(fs::exists(root_ / "served" / "jelentes.pdf"));
    // Once the attachment is removed, a download of the same name fails.
    EXPECT_FALSE(client_->get("ftp/jelentes.pdf", (root_ / "local" / "gone.pdf").string()));
}

// An upload whose local file fails to be read, at once or after a part of it has gone out, fails
// in either mode and puts nothing on the site: no part of the file is taken for the whole, and an
// attachment of the same name stays as it was.
TEST_F(AttachmentServerTest, AnUploadWhoseFileFailsToBeReadLeavesTheSiteAsItWas)
{
    // bytes_ is 20 + 100000 = 100020 bytes, so big is 500020 bytes. A failure after 300000 bytes
    // therefore comes midway, after part has been sent.
    const std::string big = bytes_ + std::string(400000, 'y');
    WriteFile(root_ / "local" / "jelentes.pdf", big);
    // The site already holds kept.pdf with short contents. An upload of the same name that fails
    // must leave those contents in place.
    WriteFile(root_ / "served" / "kept.pdf", "the earlier attachment");
    WriteFile(root_ / "local" / "kept.pdf", big);
    const struct {
        const char* what;
        std::string local, remote;
        std::int64_t failAfter; // -1: the file is read whole
    } cases[] = {
        { "at once", "jelentes.pdf", "ftp/jelentes.pdf", 0 },
        { "midway", "jelentes.pdf", "ftp/jelentes.pdf", 300000 },
        { "midway over an earlier attachment", "kept.pdf", "ftp/kept.pdf", 300000 },
        { "the kernel's own read error", "/proc/self/mem", "ftp/mem", -1 },
    };
    // Every case runs in passive mode and in active mode, each time with a fresh server setting.
    for (const bool passive : { true, false }) {
        client_->setServer({ "127.0.0.1", server_->port(), "molva", "tirqa58", passive });
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (passive ? " passive" : " active"));
            // Absolute paths such as /proc/self/mem are used as they stand; the others are taken
            // under the local folder.
            const std::string local
                = c.local.starts_with("/") ? c.local : (root_ / "local" / c.local).string();
            // The failure is injected before the put. With -1, no failure is injected and the read
            // error comes from the kernel.
            fw::failReadsOfFileForTesting(local, c.failAfter);
            EXPECT_FALSE(client_->put(local, c.remote));
            // The injection is cleared right after the put, so later cases and the final whole
            // upload read the file normally.
            fw::failReadsOfFileForTesting(local, -1);
            // The client must report the failure as a local file failure, not as a server or
            // network one.
            EXPECT_EQ(client_->lastFailure(), fw::FtpFailure::LocalFile) << client_->lastError();
            // After each case the served folder still lists kept.pdf alone. No partial
            // jelentes.pdf or mem may appear.
            EXPECT_EQ(exchangetest::SettledNames(root_ / "served"), std::vector<std::string> { "kept.pdf" });
            EXPECT_EQ(ReadFile(root_ / "served" / "kept.pdf"), "the earlier attachment");
        }
    }
    // The same files read whole go up whole.
    ASSERT_TRUE(client_->put((root_ / "local" / "jelentes.pdf").string(), "ftp/jelentes.pdf"))
        << client_->lastError();
    EXPECT_EQ(ReadFile(root_ / "served" / "jelentes.pdf"), big);
}

TEST_F(AttachmentServerTest, RefusesWrongLoginsAndNamesOutsideItsFolder)
{
    WriteFile(root_ / "local" / "a.txt", "a");
    // secret.txt sits in root_, one level above the served folder. "ftp/../secret.txt" tries to
    // reach it.
    WriteFile(root_ / "secret.txt", "not served");
    const struct {
        const char* what;
        std::string user, password, remote;
    } cases[] = {
        { "wrong password", "molva", "guess", "ftp/a.txt" },
        { "wrong user", "anonymous", "tirqa58", "ftp/a.txt" },
        { "outside the folder", "molva", "tirqa58", "ftp/../secret.txt" },
        { "another folder", "molva", "tirqa58", "other/a.txt" },
    };
    // Each case sets up the client again. Both the upload and the download must be refused.
    for (const auto& c : cases) {
        client_->setServer({ "127.0.0.1", server_->port(), c.user, c.password });
        EXPECT_FALSE(client_->put((root_ / "local" / "a.txt").string(), c.remote)) << c.what;
        EXPECT_FALSE(client_->get(c.remote, (root_ / "local" / "b.txt").string())) << c.what;
    }
    EXPECT_EQ(ReadFile(root_ / "secret.txt"), "not served");
    // No refused upload may have left a file in the served folder.
    EXPECT_TRUE(fs::is_empty(root_ / "served"));
}

// A raw control connection: sends a line, returns the reply's first line.
class Control {
public:
    // Connects to the server's loopback port. The 5 second receive limit makes line() return
    // instead of waiting forever for a reply.
    explicit Control(int port)
        : fd_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        timeval limit { 5, 0 };
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    ~Control() { ::close(fd_); }
    std::string line()
    {
        std::string l;
        char c = 0;
        // Reads one byte at a time up to the newline, capped at 1024 bytes. It stops on timeout or
        // close, and keeps any '\r' before the newline.
        while (l.size() < 1024 && ::recv(fd_, &c, 1, 0) == 1 && c != '\n')
            l += c;
        return l;
    }
    std::string say(const std::string& command)
    {
        const std::string text = command + "\r\n";
        ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
        return line();
    }

private:
    int fd_;
};

TEST_F(AttachmentServerTest, ActiveModeConnectsBackOnlyToLoopback)
{
    WriteFile(root_ / "served" / "hir.txt", bytes_);
    Control c(server_->port());
    EXPECT_EQ(c.line().substr(0, 3), "220");
    // A command before login must be refused with 530.
    EXPECT_EQ(c.say("STOR x").substr(0, 3), "530") << "nothing before the login";
    EXPECT_EQ(c.say("USER molva").substr(0, 3), "331");
    EXPECT_EQ(c.say("PASS tirqa58").substr(0, 3), "230");
    EXPECT_EQ(c.say("CWD /ftp").substr(0, 3), "250");
    // A directory outside the served one is refused with 550.
    EXPECT_EQ(c.say("CWD /etc").substr(0, 3), "550");
    // The whole reply line is compared. It carries the exact byte count, 100020, and the '\r' that
    // line() leaves in.
    EXPECT_EQ(c.say("SIZE hir.txt"), "213 " + std::to_string(bytes_.size()) + "\r");
    EXPECT_EQ(c.say("PORT 10,0,0,1,4,1").substr(0, 3), "501");
    EXPECT_EQ(c.say("EPRT |1|192.168.1.1|1025|").substr(0, 3), "501");
    // A listener of our own receives the file.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port in a is 0, so bind picks a free port, and getsockname then reads that port back.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    // The data connection is pointed at our own loopback listener, which the server accepts.
    EXPECT_EQ(c.say("EPRT |1|127.0.0.1|" + std::to_string(port) + "|").substr(0, 3), "200");
    EXPECT_EQ(c.say("RETR hir.txt").substr(0, 3), "150");
    // After the 150 reply, the server connects back to the listener to send the file.
    const int data = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(data, 0);
    std::string received;
    char chunk[8192];
    // Reading stops when recv returns 0, which happens when the server closes the data connection
    // after the file.
    for (ssize_t n; (n = ::recv(data, chunk, sizeof chunk, 0)) > 0;)
        received.append(chunk, static_cast<std::size_t>(n));
    ::close(data);
    ::close(listener);
    // The 226 completion reply is read only after the data has been fully received.
    EXPECT_EQ(c.line().substr(0, 3), "226");
    EXPECT_EQ(received, bytes_);
    EXPECT_EQ(c.say("QUIT").substr(0, 3), "221");
}

} // namespace
} // namespace exchange::test
