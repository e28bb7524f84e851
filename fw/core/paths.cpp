/*
 * Converts paths to and from Windows-1250 for display and the host, and keeps a process-wide,
 * mutex-guarded list of (template, control) pairs whose edits hold paths.
 */
#include "fw/core/paths.h"

#include <algorithm>
#include <mutex>

namespace fw {

namespace {

std::mutex& fieldsLock()
{
    static std::mutex m;
    return m;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>>& fields()
{
    static std::vector<std::pair<std::uint32_t, std::uint32_t>> f;
    return f;
}

} // namespace

std::string pathShown(std::string_view path)
{
    // Only the converted text is kept; whether the conversion was complete is dropped.
    return utf8ToCp1250(path).text;
}

std::string cp1250ToPath(std::string_view name)
{
    return cp1250ToUtf8(name);
}

void registerPathField(std::uint32_t templateId, std::uint32_t controlId)
{
    const std::lock_guard lock(fieldsLock());
    const std::pair field { templateId, controlId };
    // A pair already registered is not added again, so repeated registration keeps one entry.
    if (std::find(fields().begin(), fields().end(), field) == fields().end())
        fields().push_back(field);
}

bool isPathField(std::uint32_t templateId, std::uint32_t controlId)
{
    const std::lock_guard lock(fieldsLock());
    return std::find(fields().begin(), fields().end(), std::pair { templateId, controlId }) != fields().end();
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> pathFields()
{
    const std::lock_guard lock(fieldsLock());
    // Returns a copy, so callers can iterate without holding the lock.
    return fields();
}

} // namespace fw
