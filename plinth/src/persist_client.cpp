/*
 * Client side of the persist server. Each call opens a new Unix stream connection, sends one
 * encoded request, and reads a fixed reply header (a result and a record count) followed by that
 * many fixed-size records. Only PersistAccept launches the plinth_o program when nothing is
 * listening. Release, remove-stale, query and quit only talk to a server that is already running.
 * Two pieces of state are shared: a mutex-guarded program override, and a thread-local refusal
 * record that PersistAccept resets on each call and SysPersistHoldRefusal reads.
 */
#include "persist_client.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "persist_wire.h"
#include "plinth/persist.h"

// Passed to posix_spawn so the server starts with this process's environment.
extern char** environ;

namespace plinth::persist {
namespace {

// How long a client waits for a server to come up or to answer.
constexpr auto kServerWait = std::chrono::seconds(10);

// Guards program_override, which set_server_program_for_testing may write while another thread is
// resolving the program.
std::mutex program_mutex;
// Empty means the program is searched for beside this code, then on PATH.
std::string program_override;

// The bound that refused this thread's last hold, for the caller to name it.
struct Refusal {
    bool refused = false;
    std::int32_t most_for_user = 0;
    std::int32_t descriptors = 0;
};
// Thread-local, so concurrent callers each read back only the refusal from their own last
// PersistAccept.
thread_local Refusal last_refusal;

// Owns one descriptor and closes it when destroyed; reset closes the old one before taking the new
// one, and release gives up ownership without closing.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : fd_(fd)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int fd() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// no_server only when connect found nothing listening (refused, or no socket file); every later
// error is failed.
enum class Outcome { answered, no_server, failed };

struct Reply {
    std::int32_t result = 0;
    std::vector<PersistHeldObject> records;
    // Peer process ID from SO_PEERCRED; stays 0 when the kernel does not report it.
    pid_t server = 0;
};

// recv may return fewer bytes than asked, so this loops until length bytes have arrived; EINTR is
// retried, while end of stream or any other error, including a timeout, returns false.
bool receive_all(int fd, std::uint8_t* data, std::size_t length)
{
    while (length > 0) {
        ssize_t got = ::recv(fd, data, length, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

// One request per connection; the Descriptor closes the socket on every return path.
Outcome exchange(const Request& request, Reply& reply)
{
    sockaddr_un address {};
    socklen_t length = 0;
    if (!server_address(address, length))
        return Outcome::failed;
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0)
        return Outcome::failed;
    if (::connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), length) != 0) {
        return errno == ECONNREFUSED || errno == ENOENT ? Outcome::no_server : Outcome::failed;
    }
    // The timeouts bound each single send and receive call, so a server that stops answering
    // cannot block the client indefinitely.
    timeval limit { static_cast<time_t>(kServerWait.count()), 0 };
    setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ucred peer {};
    socklen_t peer_length = sizeof peer;
    if (getsockopt(socket.fd(), SOL_SOCKET, SO_PEERCRED, &peer, &peer_length) == 0)
        reply.server = peer.pid;

    auto frame = encode_request(request);
    std::uint8_t header[kReplyHeaderSize];
    if (!send_all(socket.fd(), frame.data(), frame.size())
        || !receive_all(socket.fd(), header, sizeof header)) {
        return Outcome::failed;
    }
    reply.result = get_i32(header);
    auto count = static_cast<std::uint32_t>(get_i32(header + 4));
    // The count is checked before allocating, so a corrupt header cannot request an oversized
    // body.
    if (count > kMaxRecords)
        return Outcome::failed;
    // A count of 0 gives an empty body, and nothing more is read.
    std::vector<std::uint8_t> body(static_cast<std::size_t>(count) * kRecordSize);
    if (!body.empty() && !receive_all(socket.fd(), body.data(), body.size()))
        return Outcome::failed;
    reply.records.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Record i starts at i * kRecordSize; key is read at offset 0 and kind at offset 4.
        reply.records[i].key = get_i32(&body[i * kRecordSize]);
        reply.records[i].kind = get_i32(&body[i * kRecordSize + 4]);
    }
    return Outcome::answered;
}

bool executable(const std::string& path)
{
    return !path.empty() && access(path.c_str(), X_OK) == 0;
}

// plinth_o beside the library (or program) that holds this code, else on PATH.
std::string server_program()
{
    {
        std::lock_guard lock(program_mutex);
        if (!program_override.empty())
            return program_override;
    }
    Dl_info info {};
    // dladdr on one of this code's own functions yields the path of the library or program that
    // contains it.
    if (dladdr(reinterpret_cast<void*>(&PersistAccept), &info) != 0 && info.dli_fname != nullptr) {
        std::string self(info.dli_fname);
        auto slash = self.rfind('/');
        if (slash != std::string::npos) {
            std::string beside = self.substr(0, slash + 1) + "plinth_o";
            if (executable(beside))
                return beside;
        }
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    std::size_t start = 0;
    // Using <= also visits the entry after a trailing colon. Empty entries are skipped rather than
    // read as the current folder: "/a::/b" tries /a and /b only.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/plinth_o";
            if (executable(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

// A query round trip serves as the liveness check.
bool server_answers()
{
    Reply reply;
    return exchange(Request { Operation::query, 0, 0 }, reply) == Outcome::answered;
}

// plinth_o puts the server in the background and exits once it answers (0), or
// with 183 when another one won the race; either way a server is then there.
bool start_server()
{
    std::string program = server_program();
    if (program.empty())
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Detached: no terminal, and no pipes of ours kept open by a long-lived server.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The empty mask keeps the server from inheriting signals blocked in the caller, and SETSID
    // puts it in a session of its own.
    sigset_t no_signals;
    sigemptyset(&no_signals);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    char name[] = "plinth_o";
    char* argv[] = { name, nullptr };
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return false;

    // Polls every millisecond, without blocking, for the launcher to exit, until kServerWait has
    // passed.
    auto deadline = std::chrono::steady_clock::now() + kServerWait;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            // Even an accepted exit code is confirmed by a query, because a server counts as
            // present only once it answers.
            return (code == 0 || code == kAlreadyRunning) && server_answers();
        }
        // Without the child to wait for (SIGCHLD ignored), watch the server itself.
        if (done < 0 && errno != EINTR && server_answers())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // On timeout the launcher is killed and reaped so it is not left as a zombie.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

// 1 when a running server answered that it did what was asked.
int done_by_running_server(const Request& request)
{
    Reply reply;
    return exchange(request, reply) == Outcome::answered && reply.result == 1 ? 1 : 0;
}

// exchange with the server of this namespace, started first when none runs.
Outcome exchange_starting(const Request& request, Reply& reply)
{
    Outcome outcome = exchange(request, reply);
    // Only one new attempt follows a successful start; a second no_server or failure is returned
    // as is.
    if (outcome == Outcome::no_server) {
        if (!start_server())
            return Outcome::no_server;
        outcome = exchange(request, reply);
    }
    return outcome;
}

} // namespace

int PersistAccept(int type, int key)
{
    last_refusal = Refusal {};
    Reply reply;
    Request request { Operation::accept, type, key };
    Outcome outcome = exchange_starting(request, reply);
    // When no server could be started, the call returns 0 without recording a refusal.
    if (outcome == Outcome::no_server)
        return 0;
    // On kHoldsExhausted, the first record carries the bound instead of an object: its key field
    // is the per-user maximum and its kind field is the server's descriptor count.
    if (outcome == Outcome::answered && reply.result == kHoldsExhausted) {
        last_refusal.refused = true;
        if (!reply.records.empty()) {
            last_refusal.most_for_user = reply.records[0].key;
            last_refusal.descriptors = reply.records[0].kind;
        }
        errno = EDQUOT;
        return 0;
    }
    return outcome == Outcome::answered && reply.result == 1 ? 1 : 0;
}

// Never starts a server, so with none running this returns 0.
int PersistRelease(int type, int key)
{
    return done_by_running_server(Request { Operation::release, type, key });
}

int PersistRemoveStale(int type, int key)
{
    return done_by_running_server(Request { Operation::remove_stale, type, key });
}

void set_server_program_for_testing(const std::string& path)
{
    std::lock_guard lock(program_mutex);
    program_override = path;
}

// Returns 0 when no server answered or its peer ID was unavailable.
pid_t server_pid()
{
    Reply reply;
    return exchange(Request { Operation::query, 0, 0 }, reply) == Outcome::answered ? reply.server : 0;
}

} // namespace plinth::persist

PLINTH_API int SysQueryPersistServer(PersistHeldObject* objects, int capacity, int* count)
{
    using namespace plinth::persist;
    // A capacity of 0 with null objects is allowed, for asking only the count.
    if (capacity < 0 || (capacity > 0 && objects == nullptr))
        return 0;
    Reply reply;
    if (exchange(Request { Operation::query, 0, 0 }, reply) != Outcome::answered)
        return 0;
    // The full count is reported even when fewer records fit. With 5 held objects and capacity 3,
    // three are copied and *count is 5, so the caller can retry with a larger buffer.
    std::size_t n = reply.records.size();
    for (std::size_t i = 0; i < n && i < static_cast<std::size_t>(capacity); ++i)
        objects[i] = reply.records[i];
    if (count != nullptr)
        *count = static_cast<int>(n);
    return 1;
}

PLINTH_API int SysPersistHoldRefusal(int* most_for_user, int* server_descriptors)
{
    using plinth::persist::last_refusal;
    if (!last_refusal.refused)
        return 0;
    if (most_for_user != nullptr)
        *most_for_user = last_refusal.most_for_user;
    if (server_descriptors != nullptr)
        *server_descriptors = last_refusal.descriptors;
    return 1;
}

PLINTH_API int SysStopPersistServer(void)
{
    using namespace plinth::persist;
    Reply reply;
    if (exchange(Request { Operation::quit, 0, 0 }, reply) != Outcome::answered)
        return 0;
    // A refused quit returns -1 with errno EPERM, which is distinct from 0 when no server answered
    // or the result was anything else.
    if (reply.result == kRefused) {
        errno = EPERM;
        return -1;
    }
    return reply.result == 1 ? 1 : 0;
}
