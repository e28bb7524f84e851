#pragma once
// A file system path is not a program text: it keeps the bytes the system gives (UTF-8 here)
// from where it is taken (a file dialog, a path field, settings, the command line, the
// environment) to where a file is opened, created, renamed, listed or uploaded. Only a name that
// goes to the host or into a Windows-1250 file is converted, and only here.
#include "fw/core/codepage.h"
#include "fw/core/fw_core_api.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

// The Windows-1250 form of a path or a file's name; empty, with the first character it lacks
// (U+FFFD for bytes that are no UTF-8), when it cannot be carried.
FW_CORE_API UserText pathToCp1250(std::string_view path);
// A path put into a message, which is a Windows-1250 text: a character it lacks shows as '?'.
FW_CORE_API std::string pathShown(std::string_view path);
// The file system's form of a Windows-1250 name (one the host sent or a Windows-1250 file held).
FW_CORE_API std::string cp1250ToPath(std::string_view name);

// The edits of dialog templates that hold a path: their text is the file system's, not a
// Windows-1250 text. A module registers them beside its templates.
FW_CORE_API void registerPathField(std::uint32_t templateId, std::uint32_t controlId);
FW_CORE_API bool isPathField(std::uint32_t templateId, std::uint32_t controlId);
// Every path field registered, as (template, control).
FW_CORE_API std::vector<std::pair<std::uint32_t, std::uint32_t>> pathFields();

} // namespace fw
