/*
 * Opens a path read-only and keeps the descriptor only when it names a regular file, then serves
 * reads that count the bytes taken and turn any failure into a lasting failed state. A test table
 * keyed by path, shared under a mutex, gives each reader opened afterwards a byte offset at which
 * its reads start failing with EIO.
 */
#include "fw/core/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

// Per-path byte counts set by failReadsOfFileForTesting; a reader copies its entry once, when it
// opens, so later changes do not reach it.
struct InjectedFaults {
    std::mutex lock;
    std::map<std::string, std::int64_t> afterBytes;
};

InjectedFaults& Faults()
{
    static InjectedFaults faults;
    return faults;
}

std::int64_t InjectedFault(const std::string& path)
{
    InjectedFaults& faults = Faults();
    std::lock_guard hold(faults.lock);
    const auto at = faults.afterBytes.find(path);
    return at == faults.afterBytes.end() ? -1 : at->second;
}

} // namespace

FileReader::FileReader(const std::string& path)
{
    // Not blocking: a pipe without a writer would hold the opening for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st { };
    // A folder, pipe or device is closed and refused here, leaving fd_ at -1, so isOpen is false
    // and every read returns -1.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    failAt_ = InjectedFault(path);
}

FileReader::~FileReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::ptrdiff_t FileReader::read(char* data, std::size_t size)
{
    if (fd_ < 0 || failed_) {
        failed_ = true;
        return -1;
    }
    if (failAt_ >= 0) {
        // Example: failAt_ 100 and offset_ 60 let a 64-byte request read only 40 bytes; the next
        // read finds nothing left and fails with EIO.
        const std::uint64_t left = offset_ < static_cast<std::uint64_t>(failAt_) ? failAt_ - offset_ : 0;
        if (left == 0) {
            failed_ = true;
            errno = EIO;
            return -1;
        }
        size = std::min<std::uint64_t>(size, left);
    }
    for (;;) {
        const ssize_t n = ::read(fd_, data, size);
        if (n >= 0) {
            offset_ += static_cast<std::uint64_t>(n);
            return n;
        }
        // An interrupted read is retried; any other error makes this and every later read fail.
        if (errno != EINTR) {
            failed_ = true;
            return -1;
        }
    }
}

bool FileReader::readUpTo(std::string& bytes, std::size_t size)
{
    bytes.assign(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const std::ptrdiff_t n = read(bytes.data() + got, size - got);
        if (n < 0) {
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

bool isReadableFile(const std::string& path)
{
    return FileReader(path).isOpen();
}

void failReadsOfFileForTesting(const std::string& path, std::int64_t afterBytes)
{
    InjectedFaults& faults = Faults();
    std::lock_guard hold(faults.lock);
    if (afterBytes < 0)
        faults.afterBytes.erase(path);
    else
        faults.afterBytes[path] = afterBytes;
}

} // namespace fw
