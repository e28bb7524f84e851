#include "named_segment.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace plinth::named {
namespace {

constexpr const char* kShmDir = "/dev/shm";
// Long enough for any sane prefix, short enough that the prefixed socket name of
// the persist server still fits a Unix socket address.
constexpr std::size_t kMaxNamespace = 64;
// A holder that finds the name half-removed by another process retries; these
// windows last microseconds, so a bounded number of short pauses is plenty.
constexpr int kRetries = 2000;

void short_pause()
{
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Byte 0 carries the holds: shared by every holder, exclusive only for the last
// one on its way out. Byte 1 lets one process at a time decide whether a name is
// stale, so two processes opening a dead object together cannot both keep it.
constexpr off_t kHoldByte = 0;
constexpr off_t kProbeByte = 1;

bool set_lock(int fd, short type, off_t byte = kHoldByte)
{
    struct flock fl { };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool lock_busy()
{
    return errno == EAGAIN || errno == EACCES;
}

// True when path still names the file open as fd; a name can only be removed by
// a process holding the exclusive lock, so while we hold any lock this stays true.
bool names_same_file(int fd, const std::string& path)
{
    struct stat by_fd { };
    struct stat by_path { };
    if (fstat(fd, &by_fd) != 0 || by_fd.st_nlink == 0)
        return false;
    if (stat(path.c_str(), &by_path) != 0)
        return false;
    return by_fd.st_dev == by_path.st_dev && by_fd.st_ino == by_path.st_ino;
}

// unremovable: nobody holds the object, but the name is another user's in the
// sticky shm folder; or the name is no object anybody could share.
enum class Probe { live, absent, retry, unremovable, failed };

// A key's object is published under the first of these names that is free: the
// key's own name, then the same with "~1", "~2"... A name nobody holds that we
// may not remove (another user's, in the sticky shm folder, left by a holder or
// a server that died) is stepped over, so it never keeps a key from being
// created again, whichever user created it and whatever became of the server.
constexpr int kGenerations = 16;

std::string generation_path(const std::string& path, int generation)
{
    return generation == 0 ? path : path + "~" + std::to_string(generation);
}

// Opens path and takes a shared hold. A name that nobody else holds is stale
// (its holders died or closed without removing it): it is removed and reported absent.
Probe probe(const std::string& path, int& fd_out)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return Probe::absent;
        // Not an object anybody could share (a file closed to us, a link, a
        // folder): it is in the way like another user's stale name.
        return errno == EACCES || errno == EPERM || errno == ELOOP || errno == EISDIR ? Probe::unremovable
                                                                                      : Probe::failed;
    }
    if (!set_lock(fd, F_WRLCK, kProbeByte) || !set_lock(fd, F_RDLCK)) {
        bool busy = lock_busy();
        ::close(fd);
        return busy ? Probe::retry : Probe::failed;
    }
    if (!names_same_file(fd, path)) {
        ::close(fd);
        return Probe::retry;
    }
    if (set_lock(fd, F_WRLCK)) {
        // A stale name another user left in the sticky shm folder cannot be
        // removed by us; it is reported rather than retried for ever.
        bool removed = ::unlink(path.c_str()) == 0 || errno == ENOENT;
        const int error = errno;
        ::close(fd);
        if (removed)
            return Probe::absent;
        errno = error;
        return error == EPERM || error == EACCES ? Probe::unremovable : Probe::failed;
    }
    if (!lock_busy()) {
        ::close(fd);
        return Probe::failed;
    }
    set_lock(fd, F_UNLCK, kProbeByte);
    fd_out = fd;
    return Probe::live;
}

// What became of a name looked at from outside; never retry.
Probe remove_if_unheld(const std::string& path)
{
    for (int attempt = 0; attempt < kRetries; ++attempt) {
        int fd = -1;
        Probe found = probe(path, fd);
        if (found == Probe::live)
            ::close(fd);
        if (found != Probe::retry)
            return found;
        short_pause();
    }
    return Probe::failed;
}

// One look from outside at a name we no longer hold; a stale one is removed.
Segment::Attempt look_once(const std::string& path)
{
    int fd = -1;
    const Probe found = probe(path, fd);
    if (found == Probe::live)
        ::close(fd);
    switch (found) {
    case Probe::absent:
        return Segment::Attempt::done;
    case Probe::retry:
        return Segment::Attempt::busy;
    default:
        return Segment::Attempt::not_done;
    }
}

// The creates of one name take turns, so that two users who each step over a
// different stale name cannot both publish the key. The turn is an abstract
// socket name: it has one owner at a time, goes with its process however that
// ends, and leaves nothing in any folder, so no user owns what another needs.
class NameClaim {
public:
    explicit NameClaim(const std::string& path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const std::string name = "plinth-create:" + path.substr(std::strlen(kShmDir) + 1);
        if (name.size() + 1 > sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        const auto deadline = std::chrono::steady_clock::now() + kClaimWait;
        while (true) {
            fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd_ < 0)
                return;
            if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0)
                return;
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            if (error != EADDRINUSE || std::chrono::steady_clock::now() >= deadline) {
                errno = error == EADDRINUSE ? EBUSY : error;
                return;
            }
            short_pause();
        }
    }
    NameClaim(const NameClaim&) = delete;
    NameClaim& operator=(const NameClaim&) = delete;
    ~NameClaim()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool held() const { return fd_ >= 0; }

private:
    // Another create of the name takes microseconds, or a round trip to the
    // persist server; past this somebody keeps the turn on purpose.
    static constexpr auto kClaimWait = std::chrono::seconds(10);
    int fd_ = -1;
};

// What a look at every name of a key found: the first live one (its hold in
// fd), else the first free name, or that some name was being decided about.
struct Scan {
    Probe found = Probe::absent;
    int fd = -1;
    std::string live_path;
    int first_free = -1;
    bool stepped_over = false;
};

// Looks at the key's names in order; stale names we may remove are removed on
// the way. Stops at the first live name, a busy one (retry) or a failure.
Scan scan_generations(const std::string& path)
{
    Scan scan;
    for (int generation = 0; generation < kGenerations; ++generation) {
        const std::string candidate = generation_path(path, generation);
        int fd = -1;
        const Probe found = probe(candidate, fd);
        switch (found) {
        case Probe::live:
            scan.found = Probe::live;
            scan.fd = fd;
            scan.live_path = candidate;
            return scan;
        case Probe::absent:
            if (scan.first_free < 0)
                scan.first_free = generation;
            break;
        case Probe::unremovable:
            scan.stepped_over = true;
            break;
        case Probe::retry:
        case Probe::failed:
            scan.found = found;
            return scan;
        }
    }
    scan.found = scan.first_free >= 0 ? Probe::absent : Probe::unremovable;
    return scan;
}

void* map_fd(int fd, std::size_t size)
{
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return base == MAP_FAILED ? nullptr : base;
}

std::atomic<unsigned> temp_counter { 0 };

// An unnamed file in the shm folder, so a creator killed half-way leaves nothing.
// Falls back to a unique temporary name where O_TMPFILE is missing.
int make_unpublished(std::string& temp_path)
{
    int fd = ::open(kShmDir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    char name[96];
    std::snprintf(name, sizeof name, "%s/.plinth-new-%d-%u", kShmDir, static_cast<int>(getpid()),
        temp_counter.fetch_add(1));
    fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        temp_path = name;
    return fd;
}

bool publish(int fd, const std::string& temp_path, const std::string& path)
{
    if (!temp_path.empty())
        return ::link(temp_path.c_str(), path.c_str()) == 0;
    char proc_path[64];
    std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, proc_path, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

} // namespace

std::optional<std::string> object_namespace()
{
    const char* ns = std::getenv("PLINTH_NAMESPACE");
    if (ns == nullptr)
        return std::string();
    std::string value(ns);
    if (value.size() > kMaxNamespace)
        return std::nullopt;
    for (char c : value) {
        if (c <= ' ' || c == '/' || c >= 127)
            return std::nullopt;
    }
    if (value == "." || value == "..")
        return std::nullopt;
    return value;
}

std::optional<std::string> segment_name(const char* pattern, int key)
{
    auto ns = object_namespace();
    if (!ns)
        return std::nullopt;
    char name[64];
    std::snprintf(name, sizeof name, pattern, key);
    return *ns + name;
}

Segment::Segment(Segment&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , base_(std::exchange(other.base_, nullptr))
    , size_(std::exchange(other.size_, 0))
    , path_(std::move(other.path_))
{
}

Segment& Segment::operator=(Segment&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        base_ = std::exchange(other.base_, nullptr);
        size_ = std::exchange(other.size_, 0);
        path_ = std::move(other.path_);
    }
    return *this;
}

Segment::~Segment()
{
    close();
}

Segment::CreateResult Segment::create(const std::string& name, std::size_t size, const Initialiser& init,
    Segment& out, const std::function<void()>& remove_stale_elsewhere)
{
    if (size == 0)
        return CreateResult::failed;
    const std::string path = std::string(kShmDir) + "/" + name;
    std::string temp_path;
    int fd = make_unpublished(temp_path);
    if (fd < 0)
        return CreateResult::failed;
    // The file is ours and open to every user of the machine (the umask must not
    // keep them out). The set-user-ID bit means nothing on a file nobody may run,
    // but the kernel's hard-link protection goes by it: no other user may link
    // our object under a name of its choosing. It is set after the size, as a
    // write or truncation by the file's system calls would clear it; the objects
    // are only ever written through their mappings.
    void* base = nullptr;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0 || fchmod(fd, S_ISUID | 0666) != 0
        || (base = map_fd(fd, size)) == nullptr || !set_lock(fd, F_RDLCK)) {
        if (base != nullptr)
            munmap(base, size);
        if (!temp_path.empty())
            ::unlink(temp_path.c_str());
        ::close(fd);
        return CreateResult::failed;
    }
    Segment made(fd, base, size, std::string());
    if (!init(base)) {
        if (!temp_path.empty())
            ::unlink(temp_path.c_str());
        return CreateResult::failed;
    }
    CreateResult result = CreateResult::failed;
    const NameClaim claim(path);
    bool asked_elsewhere = false;
    for (int attempt = 0; claim.held() && attempt < kRetries; ++attempt) {
        Scan scan = scan_generations(path);
        if (scan.found == Probe::live) {
            ::close(scan.fd);
            errno = EEXIST;
            result = CreateResult::exists;
            break;
        }
        if (scan.found == Probe::retry) {
            short_pause();
            continue;
        }
        if (scan.found == Probe::failed)
            break;
        // Stale names we may not remove are in front: one who may (the persist
        // server, as their owner or root) is asked once, so the key keeps its
        // own name where it can.
        if (scan.first_free != 0 && scan.stepped_over && remove_stale_elsewhere && !asked_elsewhere) {
            asked_elsewhere = true;
            remove_stale_elsewhere();
            continue;
        }
        if (scan.first_free < 0) {
            errno = EEXIST;
            result = CreateResult::blocked;
            break;
        }
        const std::string published = generation_path(path, scan.first_free);
        if (publish(fd, temp_path, published)) {
            made.path_ = published;
            result = CreateResult::created;
            break;
        }
        // Published by a process that did not take its turn: look again.
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    if (!temp_path.empty())
        ::unlink(temp_path.c_str());
    errno = error;
    if (result == CreateResult::created)
        out = std::move(made);
    return result;
}

std::optional<Segment> Segment::open(const std::string& name, bool map)
{
    const std::string path = std::string(kShmDir) + "/" + name;
    for (int attempt = 0; attempt < kRetries; ++attempt) {
        Scan scan = scan_generations(path);
        if (scan.found == Probe::retry) {
            short_pause();
            continue;
        }
        if (scan.found != Probe::live)
            return std::nullopt;
        struct stat st { };
        if (fstat(scan.fd, &st) != 0 || st.st_size <= 0) {
            ::close(scan.fd);
            return std::nullopt;
        }
        auto size = static_cast<std::size_t>(st.st_size);
        void* base = nullptr;
        if (map && (base = map_fd(scan.fd, size)) == nullptr) {
            ::close(scan.fd);
            return std::nullopt;
        }
        return Segment(scan.fd, base, size, scan.live_path);
    }
    return std::nullopt;
}

Segment::Attempt Segment::try_open(const std::string& name, std::optional<Segment>& out)
{
    Scan scan = scan_generations(std::string(kShmDir) + "/" + name);
    if (scan.found != Probe::live)
        return scan.found == Probe::retry ? Attempt::busy : Attempt::not_done;
    struct stat st { };
    if (fstat(scan.fd, &st) != 0 || st.st_size <= 0) {
        ::close(scan.fd);
        return Attempt::not_done;
    }
    out = Segment(scan.fd, nullptr, static_cast<std::size_t>(st.st_size), scan.live_path);
    return Attempt::done;
}

std::optional<Segment> Segment::create_private(std::size_t size, const Initialiser& init)
{
    if (size == 0)
        return std::nullopt;
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return std::nullopt;
    Segment made(-1, base, size, std::string());
    if (!init(base))
        return std::nullopt;
    return made;
}

Segment::Attempt Segment::try_remove_if_stale(const std::string& name)
{
    const std::string path = std::string(kShmDir) + "/" + name;
    Attempt result = Attempt::done;
    for (int generation = 0; generation < kGenerations; ++generation) {
        int fd = -1;
        switch (probe(generation_path(path, generation), fd)) {
        case Probe::live:
            ::close(fd);
            break;
        case Probe::absent:
            break;
        case Probe::retry:
            return Attempt::busy;
        default:
            result = Attempt::not_done;
            break;
        }
    }
    return result;
}

Segment::Attempt Segment::try_remove_path_if_stale(const std::string& path)
{
    return look_once(path);
}

bool Segment::read_header(void* buffer, std::size_t length) const
{
    if (base_ != nullptr) {
        if (length > size_)
            return false;
        std::memcpy(buffer, base_, length);
        return true;
    }
    return fd_ >= 0 && pread(fd_, buffer, length, 0) == static_cast<ssize_t>(length);
}

bool Segment::same_file(const Segment& other) const
{
    struct stat mine { };
    struct stat theirs { };
    return fd_ >= 0 && other.fd_ >= 0 && fstat(fd_, &mine) == 0 && fstat(other.fd_, &theirs) == 0
        && mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

bool Segment::protect(bool writable)
{
    if (base_ == nullptr)
        return false;
    return mprotect(base_, size_, writable ? PROT_READ | PROT_WRITE : PROT_READ) == 0;
}

bool Segment::close(bool* name_left)
{
    bool ok = true;
    if (base_ != nullptr) {
        ok = munmap(base_, size_) == 0;
        base_ = nullptr;
    }
    if (fd_ >= 0) {
        ok = ::close(fd_) == 0 && ok;
        fd_ = -1;
        // Our hold goes with the descriptor, unless a child forked since shares it
        // (it then still holds for us). Whoever holds nothing any more looks from
        // outside: a name nobody holds is removed.
        if (!path_.empty() && remove_if_unheld(path_) == Probe::unremovable && name_left != nullptr)
            *name_left = true;
    }
    size_ = 0;
    path_.clear();
    return ok;
}

Segment::Attempt Segment::close_once()
{
    std::string path = std::move(path_);
    path_.clear();
    close();
    return path.empty() ? Attempt::not_done : look_once(path);
}

} // namespace plinth::named
