// Where the files the workstation keeps for its user lie: all in the user's
// settings folder (sSettingsPath), which, with the user's name, is known from
// the moment the logon is accepted, before the first load reads any of them.
// Every local file finds its path here and nowhere else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fw/core/archive.h"

// The folder; empty before any folder was resolved.
const std::string& KvUserFolder();
// A file of the folder by its own name: "<folder><name>.<extension>".
std::string KvUserFile(std::string_view name, std::string_view extension);
// The logged-on user's name: the accepted logon's, else the session's; empty while
// nobody is logged on.
std::string KvUserName();
// A file named after the user: "<folder><user>.<extension>"; empty without a user.
std::string KvUserOwnFile(std::string_view extension);

// Whether a table may write its default file when the session ends: only once it has
// read that file (or found none) in this session, or has set a damaged one aside. A table
// whose file could not be moved out of the way keeps its hands off it (the user was told so),
// so what the user stored is never replaced by what one session holds.
class CKvDefaultFileGuard {
public:
    // `lostId`: the text of what the session goes on without when the file cannot be read.
    explicit CKvDefaultFileGuard(std::uint32_t lostId)
        : m_nLostId(lostId)
    {
    }
    // Whether a load names no file of its own, so reads the default one.
    static bool IsDefault(const char* path) { return path == nullptr || *path == '\0'; }
    // Opens `path`, or `defaultPath` when `path` is null or empty. A default file that does
    // not exist yet counts as read (a user's first session has none); one that stands there
    // but cannot be opened (no read permission, a folder in its place) is set aside as a
    // damaged one is. nullopt when nothing opened.
    std::optional<fw::Archive> Open(const char* path, const std::string& defaultPath);
    // The default file opened but could not be read whole: it is set aside and the user told
    // once; the table goes on with what it holds, and writes a fresh file at session end.
    void SetAside(const std::string& defaultPath);
    void Read() { m_bRead = true; }
    void Forget() { m_bRead = false; }
    bool MayWrite() const { return m_bRead; }

private:
    std::uint32_t m_nLostId;
    bool m_bRead = false;
};
