// Where the files the workstation keeps for its user lie: all in the user's
// settings folder (sSettingsPath), which, with the user's name, is known from
// the moment the logon is accepted, before the first load reads any of them.
// Every local file finds its path here and nowhere else.
#pragma once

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
// read that file (or found none) in this session. A table whose load failed, or never
// ran, keeps its hands off the user's file, so it is never replaced by an empty one.
class CKvDefaultFileGuard {
public:
    // Opens `path`, or `defaultPath` when `path` is null or empty. A default file that does
    // not exist yet counts as read (a user's first session has none); nullopt when nothing
    // opened.
    std::optional<fw::Archive> Open(const char* path, const std::string& defaultPath);
    void Read() { m_bRead = true; }
    void Forget() { m_bRead = false; }
    bool MayWrite() const { return m_bRead; }

private:
    bool m_bRead = false;
};
