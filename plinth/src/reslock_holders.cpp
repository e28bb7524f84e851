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
};

// The start of /proc/<pid>/<entry> as a string; false when it cannot be read.
template <std::size_t Size> bool read_proc(std::uint32_t pid, const char* entry, char (&text)[Size])
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%u/%s", pid, entry);
    std::FILE* file = std::fopen(path, "re");
    if (file == nullptr)
        return false;
    const std::size_t length = std::fread(text, 1, Size - 1, file);
    std::fclose(file);
    text[length] = '\0';
    return true;
}

// The state letter and start time of a process, from its stat file.
bool read_stat(std::uint32_t pid, char& state, std::uint64_t& started)
{
    char text[1024];
    if (!read_proc(pid, "stat", text))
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

std::uint64_t own_pid_namespace()
{
    struct stat info { };
    return stat("/proc/self/ns/pid", &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

ProcessIdentity own_identity()
{
    ProcessIdentity me;
    me.pid = static_cast<std::uint32_t>(getpid());
    char state = 0;
    if (!read_stat(me.pid, state, me.started))
        me.started = 0;
    me.pid_namespace = own_pid_namespace();
    return me;
}

// Whether every thread of a zombie's thread group has ended. The group leader
// shows as a zombie as soon as its own thread ends, while the other threads go
// on (and may hold the lock); the thread count keeps the leader until the last
// one ends. False when it cannot be told.
bool whole_group_ended(std::uint32_t pid)
{
    char text[4096];
    if (!read_proc(pid, "status", text))
        return false;
    const char* line = std::strstr(text, "\nThreads:");
    return line != nullptr && std::strtol(line + 9, nullptr, 10) == 1;
}

// Whether the process has no /proc entry: only trusted while /proc is there at
// all (our own entry is), and only on a clear "no such entry".
bool proc_entry_missing(std::uint32_t pid)
{
    struct stat info { };
    if (stat("/proc/self", &info) != 0)
        return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%u", pid);
    return stat(path, &info) != 0 && errno == ENOENT;
}

// Whether the holder of a record has ended. Breaking the lock of a live holder
// lets a writer in beside a reader, so only the kernel's word counts: the
// process is not there, or the one there now started at another time. Anything
// that cannot be checked (no descriptor left to read /proc with, say) leaves
// the holder alive for the next look. Only a process of our own pid namespace
// can be judged; one whose identity is not written yet is alive.
bool holder_gone(const HolderRecord& record, std::uint32_t pid, const ProcessIdentity& me)
{
    const std::uint64_t started = record.started.load();
    const std::uint64_t pid_namespace = record.pid_namespace.load();
    if (started == 0 || pid_namespace == 0 || pid_namespace != me.pid_namespace || pid == me.pid)
        return false;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    if (proc_entry_missing(pid))
        return true;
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
