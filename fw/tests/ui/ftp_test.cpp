#include "fw/ui/ftp.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A small FTP server on loopback: enough of the protocol for a client to log in, change folders,
// and retrieve, store and delete files held in memory. Every wait is bounded.
class MiniFtpServer {
public:
    MiniFtpServer()
    {
        listen_ = listenOn(port_);
        thread_ = std::thread([this] { run(); });
    }
    ~MiniFtpServer()
    {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    int port() const { return port_; }
    void put(const std::string& path, const std::string& data)
    {
        std::lock_guard<std::mutex> g(lock_);
        files_[path] = data;
    }
    bool get(const std::string& path, std::string& data)
    {
        std::lock_guard<std::mutex> g(lock_);
        auto it = files_.find(path);
        if (it == files_.end())
            return false;
        data = it->second;
        return true;
    }

private:
    static int listenOn(int& port)
    {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(s, 4);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        return s;
    }
    static int acceptWithin(int s, int ms)
    {
        pollfd p { s, POLLIN, 0 };
        if (::poll(&p, 1, ms) <= 0)
            return -1;
        return ::accept(s, nullptr, nullptr);
    }
    static void send(int c, const std::string& line)
    {
        std::string l = line + "\r\n";
        (void)!::send(c, l.data(), l.size(), MSG_NOSIGNAL);
    }
    bool readLine(int c, std::string& line)
    {
        line.clear();
        for (int guard = 0; guard < 4096; ++guard) {
            pollfd p { c, POLLIN, 0 };
            if (::poll(&p, 1, 5000) <= 0)
                return false;
            char ch;
            if (::recv(c, &ch, 1, 0) != 1)
                return false;
            if (ch == '\n')
                return true;
            if (ch != '\r')
                line.push_back(ch);
        }
        return false;
    }

    void run()
    {
        while (!stop_) {
            int c = acceptWithin(listen_, 100);
            if (c >= 0) {
                session(c);
                ::close(c);
            }
        }
    }

    void session(int c)
    {
        send(c, "220 ready");
        std::string cwd = "", line;
        int pasv = -1;
        for (int n = 0; n < 200 && readLine(c, line); ++n) {
            std::string cmd = line.substr(0, line.find(' '));
            std::string arg = line.size() > cmd.size() + 1 ? line.substr(cmd.size() + 1) : "";
            std::string path = cwd + arg;
            if (cmd == "USER")
                send(c, "331 password");
            else if (cmd == "PASS")
                send(c, "230 logged in");
            else if (cmd == "PWD")
                send(c, "257 \"/\"");
            else if (cmd == "CWD") {
                cwd += arg + "/";
                send(c, "250 ok");
            } else if (cmd == "TYPE")
                send(c, "200 ok");
            else if (cmd == "EPSV") {
                int port = 0;
                pasv = listenOn(port);
                send(c, "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)");
            } else if (cmd == "SIZE") {
                std::string data;
                if (get(path, data))
                    send(c, "213 " + std::to_string(data.size()));
                else
                    send(c, "550 no such file");
            } else if (cmd == "RETR") {
                std::string data;
                if (!get(path, data)) {
                    send(c, "550 no such file");
                    continue;
                }
                send(c, "150 sending");
                int d = acceptWithin(pasv, 5000);
                if (d >= 0) {
                    (void)!::send(d, data.data(), data.size(), MSG_NOSIGNAL);
                    ::close(d);
                }
                ::close(pasv);
                pasv = -1;
                send(c, "226 done");
            } else if (cmd == "STOR") {
                send(c, "150 receiving");
                int d = acceptWithin(pasv, 5000);
                std::string data;
                char buf[4096];
                for (ssize_t got; d >= 0 && (got = ::recv(d, buf, sizeof buf, 0)) > 0;)
                    data.append(buf, static_cast<size_t>(got));
                if (d >= 0)
                    ::close(d);
                ::close(pasv);
                pasv = -1;
                put(path, data);
                send(c, "226 stored");
            } else if (cmd == "DELE") {
                std::lock_guard<std::mutex> g(lock_);
                send(c, files_.erase(path) ? "250 deleted" : "550 no such file");
            } else if (cmd == "QUIT") {
                send(c, "221 bye");
                break;
            } else
                send(c, "502 not implemented");
        }
        if (pasv >= 0)
            ::close(pasv);
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ { false };
    std::mutex lock_;
    std::map<std::string, std::string> files_;
    std::thread thread_;
};

std::string tempDir()
{
    char tmpl[] = "/tmp/fw_ftp_XXXXXX";
    return mkdtemp(tmpl) ? tmpl : "/tmp";
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FtpTransfer, PutGetAndDeleteAgainstALoopbackServer)
{
    MiniFtpServer server;
    std::string dir = tempDir();
    auto ftp = fw::makeCurlFtp();
    ftp->setServer({ "127.0.0.1", server.port(), "news", "secret" });
    ftp->setTimeouts(5000, 20000);

    std::string upload = dir + "/up.bin";
    std::string payload(100000, '\0');
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i * 31);
    std::ofstream(upload, std::ios::binary) << payload;
    ASSERT_TRUE(ftp->put(upload, "news/att 1.bin")) << ftp->lastError();
    std::string stored;
    ASSERT_TRUE(server.get("news/att 1.bin", stored));
    EXPECT_EQ(stored, payload);

    std::string download = dir + "/down.bin";
    ASSERT_TRUE(ftp->get("news/att 1.bin", download)) << ftp->lastError();
    EXPECT_EQ(slurp(download), payload);

    EXPECT_FALSE(ftp->get("news/missing.bin", dir + "/missing.bin"));
    EXPECT_FALSE(ftp->lastError().empty());
    EXPECT_FALSE(std::ifstream(dir + "/missing.bin").good());
    EXPECT_FALSE(std::ifstream(dir + "/missing.bin.part").good()) << "no partial file stays";

    ASSERT_TRUE(ftp->remove("news/att 1.bin")) << ftp->lastError();
    EXPECT_FALSE(server.get("news/att 1.bin", stored)) << "the file is gone from the server";
    EXPECT_FALSE(ftp->remove("news/att 1.bin")) << "a second delete finds nothing";
    EXPECT_FALSE(ftp->lastError().empty());

    std::remove(upload.c_str());
    std::remove(download.c_str());
    ::rmdir(dir.c_str());
}

TEST(FtpTransfer, ParsesLocations)
{
    struct {
        const char* url;
        bool ok;
        const char* host = "";
        int port = 0;
        const char* user = "";
        const char* password = "";
        const char* path = "";
    } cases[] = {
        { "ftp://127.0.0.1/news/a.txt", true, "127.0.0.1", 21, "anonymous", "", "news/a.txt" },
        { "FTP://bob:p%40ss@127.0.0.2:2121/x%20y", true, "127.0.0.2", 2121, "bob", "p@ss", "x y" },
        { "ftp://host", true, "host", 21, "anonymous", "", "" },
        { "http://host/a", false },
        { "ftp:///a", false },
        { "ftp://host:0/a", false },
        { "ftp://host:99999/a", false },
        { "ftp://host:21x/a", false },
        { "ftp://host/%4", false },
        { "ftp:/", false },
    };
    for (const auto& c : cases) {
        auto loc = fw::parseFtpUrl(c.url);
        ASSERT_EQ(loc.has_value(), c.ok) << c.url;
        if (!c.ok)
            continue;
        EXPECT_EQ(loc->server.host, c.host) << c.url;
        EXPECT_EQ(loc->server.port, c.port) << c.url;
        EXPECT_EQ(loc->server.user, c.user) << c.url;
        EXPECT_EQ(loc->server.password, c.password) << c.url;
        EXPECT_EQ(loc->path, c.path) << c.url;
    }
}

TEST(FtpTransfer, RefusesBadNamesAndReportsUnreachableServers)
{
    auto ftp = fw::makeCurlFtp();
    ftp->setTimeouts(2000, 2000);
    EXPECT_FALSE(ftp->put("/nonexistent/file", "x"));
    EXPECT_FALSE(ftp->remove("x"));
    EXPECT_EQ(ftp->lastError(), "no FTP server set");
    ftp->setServer({ "127.0.0.1", 1, "a", "b" });
    EXPECT_FALSE(ftp->remove("a\r\nDELE b"));

    // Every failed download leaves the target folder as it was: no file, no partial file.
    struct {
        const char* why;
        fw::FtpServer server;
        const char* remote;
        const char* error; // exact text, or empty for any
    } const cases[] = {
        { "no server set", {}, "x", "no FTP server set" },
        { "bad host name", { "127.0.0.1/evil", 21, "a", "b" }, "x", "invalid file or host name" },
        { "bad file name", { "127.0.0.1", 1, "a", "b" }, "a\r\nDELE b", "invalid file or host name" },
        // Port 1 on loopback has nobody listening: refused at once.
        { "unreachable server", { "127.0.0.1", 1, "a", "b" }, "x", "" },
    };
    for (const auto& c : cases) {
        std::string dir = tempDir();
        auto transfer = fw::makeCurlFtp();
        transfer->setTimeouts(2000, 2000);
        if (!c.server.host.empty())
            transfer->setServer(c.server);
        EXPECT_FALSE(transfer->get(c.remote, dir + "/x")) << c.why;
        if (*c.error)
            EXPECT_EQ(transfer->lastError(), c.error) << c.why;
        else
            EXPECT_FALSE(transfer->lastError().empty()) << c.why;
        EXPECT_EQ(::rmdir(dir.c_str()), 0) << c.why << ": the folder must still be empty";
        std::remove((dir + "/x.part").c_str());
        ::rmdir(dir.c_str());
    }
}

} // namespace
