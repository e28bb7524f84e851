// A file the program reads for its user (settings, workspaces, alert definitions, the alert
// log, default selections, trading accounts, the private order book, ...) that cannot be read
// whole is moved out of the way before anything writes at its name: its bytes are kept under
// a name that says what became of it, the user is told once, and the session goes on with
// what could be read or with the defaults. From then on the program writes a fresh file as
// usual, so the session's work is kept and nothing the user stored is lost to an overwrite.
//
// Only files the program writes itself are its to move. A file placed for the user that the
// program only reads (board names, local permissions), and a file the user picks in a dialog,
// stay where they are whatever they hold; the user is told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kvcore/kvcore_api.h"

// Message ids of a file set aside or left in place.
enum KvDamagedFileMessage : int {
    IDS_FILE_SET_ASIDE = 30140,
    IDS_FILE_NOT_SET_ASIDE = 30141,
    IDS_LOST_SETTINGS = 30142,
    IDS_LOST_WORKSPACE = 30143,
    IDS_FILE_NOT_READ = 30144,
    IDS_FILE_KEPT_ASIDE = 30145,
    IDS_FILE_NOT_READ_WHOLE = 30146,
    IDS_FILE_NAMED = 30147,
    IDS_WORKSPACE_OTHER_VERSION = 30148,
};

// Moves whatever stands at `path` (a damaged or unreadable file, a folder) to
// "<path>.damaged", or "<path>.damaged2", "<path>.damaged3", ... when that name is taken,
// so an earlier damaged copy is never replaced. The new name; empty when nothing could be
// moved (a read-only folder) or nothing stands there.
KVCORE_API std::string KvSetFileAside(const std::string& path);

// Whether anything (a file, a folder, a link) stands at `path`.
KVCORE_API bool KvSomethingStandsAt(const std::string& path);

// Whether the program writes a fresh file at the name once the old one is set aside (the
// logoff does for the user's settings and the workspace in use; nothing does for a workspace
// slot the user only switched to).
enum class KvAfterAside { Rewritten, NotRewritten };

// The file at `path` could not be used for `reason` (a whole paragraph in the user's
// language): it is set aside (KvSetFileAside) and the user is told once, the reason followed by
// where the bytes are kept and whether a fresh file takes the name, or, when the folder refuses
// the move, that nothing of this session will be written over the file. True when the name is
// free.
KVCORE_API bool KvSetFileAsideAndTell(const std::string& path, const std::string& reason, KvAfterAside after);
// The reason paragraph of a file that could not be read whole: the file's name and what the
// session goes on without (`lost`, a text in the user's language).
KVCORE_API std::string KvNotReadWholeReason(const std::string& path, const std::string& lost);
// The reason paragraph of a file refused for a reason of its own (`message`, the text of a
// refusal that does not name the file): the message, then the file's name.
KVCORE_API std::string KvRefusedFileReason(const std::string& path, const std::string& message);

// KvSetFileAsideAndTell with the "could not be read whole" reason; a fresh file follows.
KVCORE_API bool KvSetDamagedFileAside(const std::string& path, const std::string& lost);
// As above with the lost text given by its string id.
KVCORE_API bool KvSetDamagedFileAside(const std::string& path, std::uint32_t lostId);

// A file the program reads but never writes (it is placed there for the user) stands at
// `path` and cannot be read: the user is told once, naming the file and what the session
// goes on without; the file stays as it is.
KVCORE_API void KvTellFileNotRead(const std::string& path, const std::string& lost);
// Whether `path` names a regular file that opens for reading.
KVCORE_API bool KvFileOpensForReading(const std::string& path);

// Every file of the user's that a session opens, as the readers and writers of those files
// note it: whether the program writes and reads it (so may set it aside), only reads what was
// placed there, or only writes it anew (nothing reads it back); and whether its reader can tell
// damaged bytes from good ones (a plain list of names reads as it comes). Kept for the life of
// the program, one entry a path, in the order first noted; the trace names each file once.
enum class KvUserFileKind { Written, PlacedForReading, WrittenOnly };
struct KvUserFileUse {
    std::string path;
    KvUserFileKind kind = KvUserFileKind::Written;
    bool bytesChecked = true;
};
KVCORE_API void KvNoteUserFile(const std::string& path, KvUserFileKind kind, bool bytesChecked = true);
KVCORE_API std::vector<KvUserFileUse> KvUserFilesUsed();
