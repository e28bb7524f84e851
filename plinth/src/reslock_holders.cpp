#include "reslock_holders.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plinth::reslock {
namespace {

// Counts forks, so that a child finds its own record instead of using its
// parent's: getpid() on every take would cost a system call.
std::atomic<unsigned> fork_generation { 0 };
void count_fork()
{
    fork_generation.fetch_add(1);
}
const int fork_counter_registered = pthread_atfork(nullptr, nullptr, count_fork);

// Claims of records by the threads of one process are made one at a time, so
// that two handles of one process share their record.
std::mutex claim_lock;

struct ProcessIdentity {
    std::uint32_t pid = 0;
    std::uint64_t started = 0;
    std::uint64_t pid_namespace = 0;
    // Whether /proc shows the processes of our own pid namespace: only then is
    // /proc/<pid> the process that has that id for us.
    bool proc_is_ours = false;
};

// A process's name under /proc: its id in decimal.
struct ProcName {
    explicit ProcName(std::uint32_t pid) { std::snprintf(text, sizeof text, "%u", pid); }
    char text[16];
};

// The start of /proc/<process>/<entry> as a string; false when it cannot be read.
template <std::size_t Size> bool read_proc(const char* process, const char* entry, char (&text)[Size])
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/%s", process, entry);
    std::FILE* file = std::fopen(path, "re");
    if (file == nullptr)
        return false;
    const std::size_t length = std::fread(text, 1, Size - 1, file);
    std::fclose(file);
    text[length] = '\0';
    return true;
}

// The state letter and start time of a process, from its stat file.
bool read_stat(const char* process, char& state, std::uint64_t& started)
{
    char text[1024];
    if (!read_proc(process, "stat", text))
        return false;
    // The name in parentheses may hold anything: the fields are counted after it.
    const char* at = std::strrchr(text, ')');
    if (at == nullptr)
        return false;
    unsigned long long start = 0;
    // Fields 3 (state) to 22 (start time).
    if (std::sscanf(at + 1,
            " %c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &state,
            &start)
        != 2)
        return false;
    started = start;
    return true;
}

bool read_stat(std::uint32_t pid, char& state, std::uint64_t& started)
{
    return read_stat(ProcName(pid).text, state, started);
}

std::uint64_t own_pid_namespace()
{
    struct stat info { };
    return stat("/proc/self/ns/pid", &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

// A /proc mounted for an outer pid namespace (a process started in a pid
// namespace of its own that kept its parent's /proc) names every process by
// its outer id: /proc/<our id for the holder> is somebody else there. Ours
// when /proc/self carries our own id and the kernel lists us in one namespace
// only, counted from the one that mounted this /proc.
bool proc_is_ours(std::uint32_t pid)
{
    char link[32];
    const ssize_t length = readlink("/proc/self", link, sizeof link - 1);
    if (length <= 0)
        return false;
    link[length] = '\0';
    char* end = nullptr;
    if (std::strtoul(link, &end, 10) != pid || *end != '\0')
        return false;
    char text[4096];
    if (!read_proc("self", "status", text))
        return false;
    const char* line = std::strstr(text, "\nNStgid:");
    // Kernels that do not tell have only the id to go by.
    if (line == nullptr)
        return true;
    int ids = 0;
    for (const char* at = line + 8; *at != '\0' && *at != '\n'; ++at) {
        if (*at >= '0' && *at <= '9' && (at[-1] == '\t' || at[-1] == ' ' || at[-1] == ':'))
            ++ids;
    }
    return ids == 1;
}

ProcessIdentity own_identity()
{
    ProcessIdentity me;
    me.pid = static_cast<std::uint32_t>(getpid());
    // Our own entry is ours whichever pid namespace /proc shows.
    char state = 0;
    if (!read_stat("self", state, me.started))
        me.started = 0;
    me.pid_namespace = own_pid_namespace();
    me.proc_is_ours = proc_is_ours(me.pid);
    return me;
}

// Whether every thread of a zombie's thread group has ended. The group leader
// shows as a zombie as soon as its own thread ends, while the other threads go
// on (and may hold the lock); the thread count keeps the leader until the last
// one ends. False when it cannot be told.
bool whole_group_ended(std::uint32_t pid)
{
    char text[4096];
    if (!read_proc(ProcName(pid).text, "status", text))
        return false;
    const char* line = std::strstr(text, "\nThreads:");
    return line != nullptr && std::strtol(line + 9, nullptr, 10) == 1;
}

// Whether the holder of a record has ended. Breaking the lock of a live holder
// lets a writer in beside a reader, so only the kernel's word counts: no
// process has the id any more, or the one that has it now started at another
// time (or has ended, waiting to be collected). A missing /proc entry proves
// nothing: /proc may hide other users' processes. Anything that cannot be
// checked (another user's process under a /proc that hides it, a /proc of
// another pid namespace, no descriptor left to read it with) leaves the holder
// alive for the next look, until the id is free. Only a process of our own
// pid namespace can be judged; one whose identity is not written yet is alive.
bool holder_gone(const HolderRecord& record, std::uint32_t pid, const ProcessIdentity& me)
{
    const std::uint64_t started = record.started.load();
    const std::uint64_t pid_namespace = record.pid_namespace.load();
    if (started == 0 || pid_namespace == 0 || pid_namespace != me.pid_namespace || pid == me.pid)
        return false;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    if (!me.proc_is_ours)
        return false;
    char state = 0;
    std::uint64_t now_started = 0;
    if (!read_stat(pid, state, now_started))
        return false;
    if (now_started != started)
        return true;
    // A process that has ended but whose parent has not collected it yet holds
    // nothing; a leader whose own thread ended while others run still does.
    return (state == 'Z' || state == 'X') && whole_group_ended(pid);
}

} // namespace

HolderRecord* Holders::mine()
{
    if (cell_ == nullptr)
        return nullptr;
    const unsigned generation = fork_generation.load() + 1;
    if (generation_.load(std::memory_order_acquire) == generation)
        return mine_.load(std::memory_order_relaxed);
    std::lock_guard guard(claim_lock);
    if (generation_.load(std::memory_order_acquire) == generation)
        return mine_.load(std::memory_order_relaxed);
    (void)fork_counter_registered;
    const ProcessIdentity me = own_identity();
    HolderRecord* found = nullptr;
    for (HolderRecord& record : cell_->holders) {
        if (record.pid.load() == me.pid && record.started.load() == me.started
            && record.pid_namespace.load() == me.pid_namespace) {
            found = &record;
            break;
        }
    }
    for (int attempt = 0; found == nullptr && attempt < 2 && me.started != 0; ++attempt) {
        for (HolderRecord& record : cell_->holders) {
            std::uint32_t free = 0;
            if (record.pid.compare_exchange_strong(free, me.pid)) {
                record.held.store(0);
                record.started.store(me.started);
                record.pid_namespace.store(me.pid_namespace);
                found = &record;
                break;
            }
        }
        // Records of processes that have ended are freed for the next attempt.
        if (found == nullptr && attempt == 0) {
            for (HolderRecord& record : cell_->holders) {
                std::uint32_t pid = record.pid.load();
                if (pid != 0 && pid != kRecovering && record.held.load() == 0 && holder_gone(record, pid, me)
                    && record.pid.compare_exchange_strong(pid, kRecovering)) {
                    record.started.store(0);
                    record.pid_namespace.store(0);
                    record.pid.store(0);
                }
            }
        }
    }
    mine_.store(found, std::memory_order_relaxed);
    generation_.store(generation, std::memory_order_release);
    return found;
}

bool Holders::recover(sync::SemaphoreCell& control)
{
    if (cell_ == nullptr)
        return false;
    const ProcessIdentity me = own_identity();
    bool recovered = false;
    for (HolderRecord& record : cell_->holders) {
        std::uint32_t pid = record.pid.load();
        if (pid == 0 || pid == kRecovering || !holder_gone(record, pid, me))
            continue;
        // One taker recovers a record; the others pass it by.
        if (!record.pid.compare_exchange_strong(pid, kRecovering))
            continue;
        const std::uint32_t held = record.held.exchange(0);
        if ((held & kResourceMask) != 0)
            recovered = sync::semaphore_give(cell_->semaphore, held & kResourceMask) || recovered;
        if ((held >> 16) != 0)
            recovered = sync::semaphore_give(control, held >> 16) || recovered;
        record.started.store(0);
        record.pid_namespace.store(0);
        record.pid.store(0);
    }
    return recovered;
}

void note_released(HolderRecord* record, std::uint32_t units)
{
    if (record == nullptr)
        return;
    std::uint32_t held = record->held.load();
    while ((held & kResourceMask) >= units && !record->held.compare_exchange_weak(held, held - units)) { }
}

} // namespace plinth::reslock
