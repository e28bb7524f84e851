// Child process for the named-object tests: each command does one thing to a
// named object from another process and reports through its exit code
// (0 done, 1 a wait that was unblocked, 2 could not open or create, 3 wrong data,
// 4 bad arguments, 6 could not set up the situation asked for).
#include <grp.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "plinth/event.h"
#include "plinth/mutex.h"
#include "plinth/reslock.h"
#include "plinth/shmem.h"
#include "reslock_log.h"

namespace {

using plinth::testing::kLetGoWord;
using plinth::testing::kLogEntries;

std::uint8_t pattern_byte(std::size_t index, int seed)
{
    return static_cast<std::uint8_t>(index * 31 + static_cast<std::size_t>(seed));
}

// The reader/writer tests log the order of events in a shared block: a count,
// then one code per entry.
void log_entry(PlinthShmem* log, std::uint32_t code)
{
    auto* words = static_cast<std::uint32_t*>(ShmemGetPointer(log));
    std::uint32_t slot = std::atomic_ref<std::uint32_t>(words[0]).fetch_add(1);
    std::atomic_ref<std::uint32_t>(words[1 + slot % kLogEntries]).store(code);
}

// Polls for at most a minute; the test that started us is long gone by then.
template <typename Pred> bool within_a_minute(Pred pred)
{
    for (int i = 0; i < 60000; ++i) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

int shm_write(int key, std::size_t size, int seed)
{
    PlinthShmem* shm = ShmemCreate(key, size);
    if (shm == nullptr)
        return 2;
    auto* bytes = static_cast<std::uint8_t*>(ShmemGetPointer(shm));
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = pattern_byte(i, seed);
    return ShmemClose(shm) == 1 ? 0 : 2;
}

int shm_read(int key, std::size_t size, int seed)
{
    PlinthShmem* shm = ShmemOpen(key);
    if (shm == nullptr)
        return 2;
    auto* bytes = static_cast<const std::uint8_t*>(ShmemGetPointer(shm));
    int result = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != pattern_byte(i, seed))
            result = 3;
    }
    ShmemClose(shm);
    return result;
}

int shm_create_and_hang(int key, std::size_t size)
{
    if (ShmemCreate(key, size) == nullptr)
        return 2;
    for (int i = 0; i < 600; ++i)
        sleep(1); // killed by the test long before
    return 0;
}

int event_wait(int key, int seconds)
{
    PlinthEvent* event = EventOpen(key);
    if (event == nullptr)
        return 2;
    int result = EventWait(event, seconds);
    EventClose(event);
    return result;
}

int mutex_count(int mutex_key, int shm_key, int iterations)
{
    PlinthMutex* mutex = MutexOpen(mutex_key);
    PlinthShmem* shm = ShmemOpen(shm_key);
    if (mutex == nullptr || shm == nullptr)
        return 2;
    volatile auto* counter = static_cast<std::uint32_t*>(ShmemGetPointer(shm));
    for (int i = 0; i < iterations; ++i) {
        // Taken twice: the second get must not block the owner.
        if (MutexGet(mutex) != 1 || MutexGet(mutex) != 1)
            return 3;
        std::uint32_t value = *counter;
        if (i % 16 == 0)
            std::this_thread::yield();
        *counter = value + 1;
        if (MutexRelease(mutex) != 1 || MutexRelease(mutex) != 1)
            return 3;
    }
    ShmemClose(shm);
    MutexClose(mutex);
    return 0;
}

int mutex_die(int key)
{
    PlinthMutex* mutex = MutexOpen(key);
    if (mutex == nullptr || MutexGet(mutex) != 1)
        return 2;
    _exit(0); // with the mutex still owned
}

// Opens the lock and the log and takes the lock: 0, or the exit code of a failure.
int reslock_take(int lock_key, int log_key, bool write, PlinthReslock*& lock, PlinthShmem*& log)
{
    lock = ReslockOpen(lock_key);
    log = ShmemOpen(log_key);
    if (lock == nullptr || log == nullptr)
        return 2;
    return (write ? ReslockGetWrite(lock) : ReslockGetRead(lock)) == 1 ? 0 : 3;
}

int reslock_use(int lock_key, int log_key, bool write, std::uint32_t code)
{
    PlinthReslock* lock = nullptr;
    PlinthShmem* log = nullptr;
    if (const int rc = reslock_take(lock_key, log_key, write, lock, log); rc != 0)
        return rc;
    log_entry(log, code);
    if (write)
        log_entry(log, code + 1);
    if ((write ? ReslockReleaseWrite(lock) : ReslockReleaseRead(lock)) != 1)
        return 3;
    ShmemClose(log);
    ReslockClose(lock);
    return 0;
}

// Takes the lock, says so in the log and keeps it until killed (a minute at most).
int reslock_hold(int lock_key, int log_key, bool write, std::uint32_t code)
{
    PlinthReslock* lock = nullptr;
    PlinthShmem* log = nullptr;
    if (const int rc = reslock_take(lock_key, log_key, write, lock, log); rc != 0)
        return rc;
    log_entry(log, code);
    sleep(60);
    return 5;
}

// Takes a read, says so in the log, and holds it until the test lets go (the
// word set to 1: then logs code + 1 before it releases) or kills it.
int reslock_read_until_told(int lock_key, int log_key, std::uint32_t code)
{
    PlinthReslock* lock = nullptr;
    PlinthShmem* log = nullptr;
    if (const int rc = reslock_take(lock_key, log_key, false, lock, log); rc != 0)
        return rc;
    log_entry(log, code);
    auto* words = static_cast<std::uint32_t*>(ShmemGetPointer(log));
    if (!within_a_minute([&] { return std::atomic_ref<std::uint32_t>(words[kLetGoWord]).load() == 1; }))
        return 6;
    log_entry(log, code + 1);
    if (ReslockReleaseRead(lock) != 1)
        return 3;
    ShmemClose(log);
    ReslockClose(lock);
    return 0;
}

// A reader and a writer of the lock that see other processes as a service does
// behind a protected /proc, or as processes of a pid namespace of their own
// that kept the outer /proc: the reader (logging code, code + 1) holds until
// the test lets go (the let-go word 1), or is killed and collected here (2);
// the writer (logging code + 100, code + 101) waits for it. 0 when both did
// what they should, 6 when the situation could not be set up.
enum class Sight { hidden_by_proc, outer_proc };

// A child that ends with the process that runs the pair, whatever ends that.
pid_t fork_tied()
{
    const pid_t parent = getpid();
    const pid_t child = fork();
    // A parent outside our pid namespace shows as 0.
    if (child == 0 && (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || (getppid() != parent && getppid() != 0)))
        _exit(6);
    return child;
}

bool become_user(uid_t user)
{
    return setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0;
}

// A /proc of our own that shows other users' processes to nobody but root.
bool mount_hiding_proc()
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, "hidepid=2") == 0;
}

int reslock_pair(int lock_key, int log_key, std::uint32_t code, Sight sight)
{
    constexpr uid_t kReaderUser = 65533;
    constexpr uid_t kWriterUser = 65534;
    PlinthShmem* log = ShmemOpen(log_key);
    if (log == nullptr)
        return 2;
    auto* words = static_cast<std::uint32_t*>(ShmemGetPointer(log));
    const pid_t reader = fork_tied();
    if (reader == 0) {
        if (sight == Sight::hidden_by_proc && !become_user(kReaderUser))
            _exit(6);
        _exit(reslock_read_until_told(lock_key, log_key, code));
    }
    if (reader < 0 || !within_a_minute([&] { return std::atomic_ref<std::uint32_t>(words[0]).load() != 0; }))
        return 6;
    const pid_t writer = fork_tied();
    if (writer == 0) {
        if (sight == Sight::hidden_by_proc) {
            // Another user, that can neither signal the reader nor see it under /proc.
            if (!mount_hiding_proc() || !become_user(kWriterUser))
                _exit(6);
            struct stat info { };
            const std::string entry = "/proc/" + std::to_string(reader);
            if (kill(reader, 0) == 0 || errno != EPERM || stat(entry.c_str(), &info) == 0)
                _exit(6);
        } else {
            // The reader's id names another process, or none, under this /proc.
            char link[32] = {};
            if (readlink("/proc/self", link, sizeof link - 1) <= 0 || std::atoi(link) == getpid())
                _exit(6);
        }
        _exit(reslock_use(lock_key, log_key, true, code + 100));
    }
    if (writer < 0)
        return 6;
    int writer_status = 0;
    bool writer_ended = false;
    // The look is taken once more after it came true: a writer already collected stays ended.
    within_a_minute([&] {
        writer_ended = writer_ended || waitpid(writer, &writer_status, WNOHANG) == writer;
        return writer_ended || std::atomic_ref<std::uint32_t>(words[kLetGoWord]).load() != 0;
    });
    if (std::atomic_ref<std::uint32_t>(words[kLetGoWord]).load() == 2)
        kill(reader, SIGKILL);
    int reader_status = 0;
    waitpid(reader, &reader_status, 0);
    if (!writer_ended && waitpid(writer, &writer_status, 0) != writer)
        return 6;
    const bool reader_done = std::atomic_ref<std::uint32_t>(words[kLetGoWord]).load() == 2
        ? WIFSIGNALED(reader_status)
        : WIFEXITED(reader_status) && WEXITSTATUS(reader_status) == 0;
    ShmemClose(log);
    if (!WIFEXITED(writer_status))
        return 3;
    if (WEXITSTATUS(writer_status) != 0)
        return WEXITSTATUS(writer_status);
    return reader_done ? 0 : 3;
}

// The pair in a pid namespace of its own that keeps this /proc, under a first
// process that collects them as its namespace's init does.
[[noreturn]] void reslock_pair_in_pid_namespace(int lock_key, int log_key, std::uint32_t code)
{
    if (unshare(CLONE_NEWPID) != 0)
        _exit(6);
    const pid_t init = fork_tied();
    if (init == 0)
        _exit(reslock_pair(lock_key, log_key, code, Sight::outer_proc));
    int status = 0;
    const int result
        = init < 0 || waitpid(init, &status, 0) != init || !WIFEXITED(status) ? 6 : WEXITSTATUS(status);
    // With its namespace's init gone this process can start no other, not even
    // the helper that the leak checker starts at exit.
    _exit(result);
}

// The state letter of this process as others see it: that of its main thread.
char main_thread_state()
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(getpid()));
    std::FILE* file = std::fopen(path, "re");
    if (file == nullptr)
        return 0;
    char text[512] = {};
    std::size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = '\0';
    const char* at = std::strrchr(text, ')');
    return at != nullptr && at[1] == ' ' ? at[2] : 0;
}

// The same from a worker thread, after the main thread has ended: the process
// shows as a zombie while its worker holds the lock.
[[noreturn]] void reslock_read_until_told_on_worker(int lock_key, int log_key, std::uint32_t code)
{
    std::thread([=] {
        if (!within_a_minute([] { return main_thread_state() == 'Z'; }))
            _exit(6);
        _exit(reslock_read_until_told(lock_key, log_key, code));
    }).detach();
    pthread_exit(nullptr);
}

// Takes the write with every descriptor in use, as a process that has run out
// of them would: nothing under /proc can be read while it waits.
int reslock_write_without_descriptors(int lock_key, int log_key, std::uint32_t code)
{
    PlinthReslock* lock = ReslockOpen(lock_key);
    PlinthShmem* log = ShmemOpen(log_key);
    if (lock == nullptr || log == nullptr)
        return 2;
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 6;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 256);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 6;
    std::vector<int> taken;
    taken.reserve(limit.rlim_cur);
    for (int fd = dup(0); fd >= 0; fd = dup(0))
        taken.push_back(fd);
    if (errno != EMFILE || std::fopen("/proc/self/stat", "re") != nullptr)
        return 6;
    const bool done = ReslockGetWrite(lock) == 1;
    if (done) {
        log_entry(log, code);
        log_entry(log, code + 1);
    }
    const bool released = done && ReslockReleaseWrite(lock) == 1;
    // Closing the objects and the leak checker run at exit need descriptors.
    for (int fd : taken)
        close(fd);
    ShmemClose(log);
    ReslockClose(lock);
    return released ? 0 : 3;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 4;
    std::string command = argv[1];
    int a = std::atoi(argv[2]);
    int b = argc > 3 ? std::atoi(argv[3]) : 0;
    int c = argc > 4 ? std::atoi(argv[4]) : 0;
    if (command == "shm-write")
        return shm_write(a, static_cast<std::size_t>(b), c);
    if (command == "shm-read")
        return shm_read(a, static_cast<std::size_t>(b), c);
    if (command == "shm-hang")
        return shm_create_and_hang(a, static_cast<std::size_t>(b));
    if (command == "event-wait")
        return event_wait(a, b);
    if (command == "mutex-count")
        return mutex_count(a, b, c);
    if (command == "mutex-die")
        return mutex_die(a);
    if (command == "reslock-read")
        return reslock_use(a, b, false, static_cast<std::uint32_t>(c));
    if (command == "reslock-write")
        return reslock_use(a, b, true, static_cast<std::uint32_t>(c));
    if (command == "reslock-hold-read")
        return reslock_hold(a, b, false, static_cast<std::uint32_t>(c));
    if (command == "reslock-hold-write")
        return reslock_hold(a, b, true, static_cast<std::uint32_t>(c));
    if (command == "reslock-read-until-told")
        return reslock_read_until_told(a, b, static_cast<std::uint32_t>(c));
    if (command == "reslock-read-until-told-on-worker")
        reslock_read_until_told_on_worker(a, b, static_cast<std::uint32_t>(c));
    if (command == "reslock-pair-hidden-by-proc")
        return reslock_pair(a, b, static_cast<std::uint32_t>(c), Sight::hidden_by_proc);
    if (command == "reslock-pair-in-pid-namespace")
        reslock_pair_in_pid_namespace(a, b, static_cast<std::uint32_t>(c));
    if (command == "reslock-write-without-descriptors")
        return reslock_write_without_descriptors(a, b, static_cast<std::uint32_t>(c));
    return 4;
}
