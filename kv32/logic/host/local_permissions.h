// The local permission file "KvUsrPrm.ini" (a bare INI name): when it exists
// at logon it stands in for the host's rights table for the whole session.
// Section "MsgTypes" holds one key per permitted message type, its value the
// rights bits of that type; section "OprCodes" one key per permitted operator
// code of the operator transaction. A key that is not a number in 0..999 is
// reported on the trace and ignored.
//
// A file that stands there but is no permission file (empty, cut, garbage: neither
// section, or a line that is no key of them) would take every right away unseen; it is
// not put in force: the host's rights apply and the user is told. A permission file that
// grants no message type is put in force as written, and the user is told once at the logon,
// since it closes every command that sends anything. A UTF-8 byte-order mark before the first
// line is read past. The file is the administrator's and is never moved.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

inline constexpr const char* kKvLocalPermissionFile = "KvUsrPrm.ini";

struct CKvLocalPermissions {
    std::map<int, int> msgTypes; // message type -> rights value
    std::map<int, int> oprCodes; // operator code -> value
};

// Whether the bytes read as a permission file: at least one of the two sections, and every
// line that is not blank or a comment a section header of them or a key line inside one.
bool KvIsLocalPermissionText(std::string_view text);

// Reads the file; nullopt when there is none or it is no permission file.
std::optional<CKvLocalPermissions> KvReadLocalPermissions(const std::filesystem::path& file);

// The permissions in force instead of the rights table, if any.
const std::optional<CKvLocalPermissions>& KvLocalPermissions();
// At logon: the file, when it exists, comes in force; at logoff it goes.
void KvLoadLocalPermissions();
void KvClearLocalPermissions();
