#pragma once
// A file of the user's read from its start. Only a regular file the process may read opens: a
// folder, a pipe or a device is refused at once (never waited on), and every read is checked, so
// a failing disk is never taken for the end of the file and a part of a file is never taken for
// the whole of it.
#include "fw/core/fw_core_api.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fw {

class FW_CORE_API FileReader {
public:
    explicit FileReader(const std::string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Up to `size` bytes: how many were read, 0 at the end of the file, -1 when the read failed
    // (and for every read after a failure).
    std::ptrdiff_t read(char* data, std::size_t size);
    // Reads until `size` bytes or the end; false when a read failed.
    bool readUpTo(std::string& bytes, std::size_t size);
    bool failed() const { return failed_; }

private:
    int fd_ = -1;
    bool failed_ = false;
    std::uint64_t offset_ = 0;
    std::int64_t failAt_ = -1;
};

// Whether the path names a regular file the process may open for reading.
FW_CORE_API bool isReadableFile(const std::string& path);

// Tests: reading the file at that path fails (as a failing disk's does) once that many bytes of it
// have been read; a negative count ends it. Files opened before the call are not affected.
FW_CORE_API void failReadsOfFileForTesting(const std::string& path, std::int64_t afterBytes);

} // namespace fw
