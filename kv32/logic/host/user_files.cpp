#include "kv32/logic/host/user_files.h"

#include "kvcore/app/session_core.h"
#include "kvcore/session/damaged_files.h"

const std::string& KvUserFolder()
{
    return sSettingsPath;
}

std::string KvUserFile(std::string_view name, std::string_view extension)
{
    // The folder ends with its separator; the name is glued to it as it stands.
    std::string path = sSettingsPath;
    path.append(name).append(".").append(extension);
    return path;
}

std::string KvUserName()
{
    if (!sSettingsUser.empty())
        return sSettingsUser;
    return ps != nullptr ? ps->m_sUser : std::string();
}

std::string KvUserOwnFile(std::string_view extension)
{
    const std::string user = KvUserName();
    return user.empty() ? std::string() : KvUserFile(user, extension);
}

std::optional<fw::Archive> CKvDefaultFileGuard::Open(const char* path, const std::string& defaultPath)
{
    const bool isDefault = IsDefault(path);
    const std::string file = isDefault ? defaultPath : std::string(path);
    if (file.empty())
        return std::nullopt;
    if (isDefault && !KvUserFolder().empty())
        KvNoteUserFile(file, KvUserFileKind::Written);
    std::optional<fw::Archive> ar = fw::Archive::loadFile(file);
    if (ar || !isDefault || KvUserFolder().empty())
        return ar;
    // Something stands there that could not be read (no read permission, a folder): it is
    // moved out of the way like a damaged file, so the session's work can be written.
    if (KvSomethingStandsAt(file))
        SetAside(file);
    else
        Read();
    return ar;
}

void CKvDefaultFileGuard::SetAside(const std::string& defaultPath)
{
    if (KvSetDamagedFileAside(defaultPath, m_nLostId))
        Read();
}
