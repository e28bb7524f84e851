// A file the program reads for its user (settings, workspaces, alert definitions, the alert
// log, default selections, trading accounts, the private order book, ...) that cannot be read
// whole is moved out of the way before anything writes at its name: its bytes are kept under
// a name that says what became of it, the user is told once, and the session goes on with
// what could be read or with the defaults. From then on the program writes a fresh file as
// usual, so the session's work is kept and nothing the user stored is lost to an overwrite.
#pragma once

#include <cstdint>
#include <string>

#include "kvcore/kvcore_api.h"

// Message ids of a file set aside.
enum KvDamagedFileMessage : int {
    IDS_FILE_SET_ASIDE = 30140,
    IDS_FILE_NOT_SET_ASIDE = 30141,
    IDS_LOST_SETTINGS = 30142,
    IDS_LOST_WORKSPACE = 30143,
    IDS_FILE_NOT_READ = 30144,
};

// Moves whatever stands at `path` (a damaged or unreadable file, a folder) to
// "<path>.damaged", or "<path>.damaged2", "<path>.damaged3", ... when that name is taken,
// so an earlier damaged copy is never replaced. The new name; empty when nothing could be
// moved (a read-only folder) or nothing stands there.
KVCORE_API std::string KvSetFileAside(const std::string& path);

// Whether anything (a file, a folder, a link) stands at `path`.
KVCORE_API bool KvSomethingStandsAt(const std::string& path);

// The file at `path` could not be read whole: it is set aside (KvSetFileAside) and the user
// is told once, naming the file, what the session goes on without (`lost`, a text in the
// user's language) and where the bytes are kept, or, when the folder refuses the move, that
// nothing of this session will be written over the file. True when the name is free for a
// fresh file.
KVCORE_API bool KvSetDamagedFileAside(const std::string& path, const std::string& lost);
// As above with the lost text given by its string id.
KVCORE_API bool KvSetDamagedFileAside(const std::string& path, std::uint32_t lostId);

// A file the program reads but never writes (it is placed there for the user) stands at
// `path` and cannot be read: the user is told once, naming the file and what the session
// goes on without; the file stays as it is.
KVCORE_API void KvTellFileNotRead(const std::string& path, const std::string& lost);
// Whether `path` names a regular file that opens for reading.
KVCORE_API bool KvFileOpensForReading(const std::string& path);
