#pragma once
// Shared by the named-object tests: a namespace of their own per test (so tests
// run in parallel never meet), the stop of that namespace's persist server, and
// child processes running the plinth_named_child helper.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../src/named_segment.h"
#include "../src/persist_client.h"
#include "../src/persist_wire.h"
#include "../src/sync_cells.h"
#include "plinth/persist.h"

extern char** environ;

namespace plinth::testing {

// The helper programs live beside the test binary; KV_BIN_DIR says where when set.
inline std::string bin_dir()
{
    const char* dir = std::getenv("KV_BIN_DIR");
    if (dir != nullptr && *dir != '\0')
        return dir;
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

// Polls pred for at most limit; the tests never depend on how fast anything is.
template <typename Pred>
bool wait_until(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline std::string unique_namespace()
{
    static std::atomic<int> counter { 0 };
    return "t" + std::to_string(getpid()) + "_" + std::to_string(counter.fetch_add(1)) + "_";
}

// Removes whatever a failed test left in /dev/shm under the namespace.
inline void remove_segments(const std::string& ns)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
        if (entry.path().filename().string().rfind(ns, 0) == 0)
            std::filesystem::remove(entry.path(), error);
    }
}

inline bool segment_exists(const std::string& ns, const std::string& name)
{
    return std::filesystem::exists("/dev/shm/" + ns + name);
}

// Runs body in a child process that has become another user (uid and gid
// both `user`); its result is the child's exit code, 100 when it could not
// change user. Needs root.
template <typename Body> int as_user(uid_t user, Body body)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (setgid(user) != 0 || setuid(user) != 0)
            _exit(100);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A raw connection to the server, for what no well-behaved client sends; -1
// when none answers.
inline int connect_raw()
{
    sockaddr_un address {};
    socklen_t length = 0;
    if (!persist::server_address(address, length))
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    timeval limit { 20, 0 };
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return fd;
}

// How many objects the persist server holds; -1 when none answers.
inline int held_count()
{
    int count = -1;
    return SysQueryPersistServer(nullptr, 0, &count) == 1 ? count : -1;
}

// Starts the server as plinth_o does for a user who may open `descriptors`
// files (as `user` when given, which needs root); true once it answers. With
// may_remove_any the server keeps CAP_FOWNER as that user, as when plinth_o is
// given the capability on a host with several users (see the README): it may
// then remove the names of every user that nobody holds.
inline bool start_server_with_descriptors(
    rlim_t descriptors, std::optional<uid_t> user = std::nullopt, bool may_remove_any = false)
{
    const std::string program = bin_dir() + "/plinth_o";
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit { descriptors, descriptors };
        if (may_remove_any && prctl(PR_SET_KEEPCAPS, 1) != 0)
            _exit(125);
        if (user && (setgid(*user) != 0 || setuid(*user) != 0))
            _exit(126);
        if (may_remove_any) {
            __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
            __user_cap_data_struct data[2] {};
            data[0].effective = data[0].permitted = data[0].inheritable = 1u << CAP_FOWNER;
            if (syscall(SYS_capset, &header, data) != 0
                || prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_FOWNER, 0, 0) != 0)
                _exit(125);
        }
        if (setrlimit(RLIMIT_NOFILE, &limit) == 0)
            execl(program.c_str(), "plinth_o", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline uid_t owner_of_process(pid_t pid)
{
    struct stat info { };
    return stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 ? info.st_uid : ~uid_t { 0 };
}

// A child process of another user that lives until told to end; it says when
// it has done what it was started for.
class Bystander {
public:
    template <typename Body> Bystander(uid_t user, Body body)
    {
        int ready[2];
        int go[2];
        if (pipe(ready) != 0 || pipe(go) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            if (setgid(user) != 0 || setuid(user) != 0)
                _exit(100);
            const char done = body() ? 1 : 0;
            if (write(ready[1], &done, 1) != 1)
                _exit(101);
            char end = 0;
            // Blocks until the parent closes its end (or dies).
            _exit(read(go[0], &end, 1) >= 0 ? 0 : 102);
        }
        ::close(ready[1]);
        ::close(go[0]);
        ready_ = ready[0];
        go_ = go[1];
    }
    Bystander(const Bystander&) = delete;
    Bystander& operator=(const Bystander&) = delete;
    ~Bystander() { end(); }

    // True once the body has run and succeeded.
    bool ready()
    {
        pollfd readable { ready_, POLLIN, 0 };
        char done = 0;
        return poll(&readable, 1, 20000) == 1 && read(ready_, &done, 1) == 1 && done == 1;
    }

    void end()
    {
        if (go_ >= 0)
            ::close(go_);
        if (ready_ >= 0)
            ::close(ready_);
        go_ = ready_ = -1;
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int ready_ = -1;
    int go_ = -1;
};

class ChildProcess {
public:
    // Runs plinth_named_child with args; extra_env entries ("NAME=value") replace
    // or add to the inherited environment.
    explicit ChildProcess(
        const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {})
    {
        std::string program = bin_dir() + "/plinth_named_child";
        std::vector<std::string> argv_text { "plinth_named_child" };
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<std::string> env_text;
        for (char** e = environ; *e != nullptr; ++e) {
            std::string entry(*e);
            bool replaced = false;
            for (const auto& extra : extra_env) {
                if (entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0)
                    replaced = true;
            }
            if (!replaced)
                env_text.push_back(entry);
        }
        env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());
        std::vector<char*> argv;
        for (auto& a : argv_text)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env_text)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The exit code, or nullopt when it did not end within limit (it is then killed).
    std::optional<int> wait(std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        if (pid_ <= 0)
            return std::nullopt;
        int status = 0;
        bool ended = wait_until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return std::nullopt;
        }
        pid_ = -1;
        return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status))
                                 : std::optional<int>(128 + WTERMSIG(status));
    }

    void kill_hard()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

// Every test gets its own PLINTH_NAMESPACE and stops its own persist server.
class NamedObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ns_ = unique_namespace();
        setenv("PLINTH_NAMESPACE", ns_.c_str(), 1);
    }
    void TearDown() override
    {
        SysStopPersistServer();
        persist::set_server_program_for_testing("");
        remove_segments(ns_);
        unsetenv("PLINTH_NAMESPACE");
    }

    // Looks into a live synchronisation cell by name, as a third process would.
    std::optional<named::Segment> peek(const char* pattern, int key)
    {
        auto name = named::segment_name(pattern, key);
        if (!name)
            return std::nullopt;
        return named::Segment::open(*name, true);
    }

    std::vector<PersistHeldObject> held()
    {
        std::vector<PersistHeldObject> objects(64);
        int count = 0;
        if (SysQueryPersistServer(objects.data(), static_cast<int>(objects.size()), &count) != 1)
            return {};
        objects.resize(static_cast<std::size_t>(std::min(count, 64)));
        return objects;
    }

    std::string ns_;
};

} // namespace plinth::testing
