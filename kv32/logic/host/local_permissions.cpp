#include "kv32/logic/host/local_permissions.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/core/profile.h"
#include "kv32/logic/res/table_strings.h"
#include "kvcore/app/message_box.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/session/damaged_files.h"

namespace {

std::optional<CKvLocalPermissions>& InForce()
{
    static std::optional<CKvLocalPermissions> permissions;
    return permissions;
}

constexpr int kMaxCode = 999; // message types and operator codes are three digits
// A list of a thousand codes in each section is far below this; more is not a permission file.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

void ReadSection(const fw::Profile& profile, const char* section, std::map<int, int>& into)
{
    for (const std::string& key : profile.keys(section)) {
        int code = -1;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), code);
        if (ec != std::errc() || end != key.data() + key.size() || code < 0 || code > kMaxCode) {
            KvTrace(
                profile.path().string() + ": [" + section + "] key \"" + key + "\" is not a code; ignored");
            continue;
        }
        into[code] = profile.getInt(section, key, 0);
    }
}

std::string_view Trimmed(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

std::optional<std::string> ReadText(const std::filesystem::path& file)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TellAboutFile(std::uint32_t textId, const std::string& path, const std::string& trace)
{
    std::string text = Kv32TableString(textId);
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, path);
    KvTrace(path + trace);
    KvMessageBox(text, fw::MB_ICONEXCLAMATION);
}

} // namespace

bool KvIsLocalPermissionText(std::string_view text)
{
    // An editor that saves UTF-8 may put a byte-order mark first; the file is read past it.
    text = fw::withoutUtf8Mark(text);
    bool inSection = false;
    bool sectionSeen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                return false;
            const std::string_view name = Trimmed(line.substr(1, line.size() - 2));
            inSection = SameLetters(name, "MsgTypes") || SameLetters(name, "OprCodes");
            if (!inSection)
                return false;
            sectionSeen = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos || Trimmed(line.substr(0, equals)).empty())
            return false;
    }
    return sectionSeen;
}

std::optional<CKvLocalPermissions> KvReadLocalPermissions(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    const std::optional<std::string> text = ReadText(file);
    if (!text || !KvIsLocalPermissionText(*text))
        return std::nullopt;
    const fw::Profile profile(file.string());
    CKvLocalPermissions permissions;
    ReadSection(profile, "MsgTypes", permissions.msgTypes);
    ReadSection(profile, "OprCodes", permissions.oprCodes);
    return permissions;
}

const std::optional<CKvLocalPermissions>& KvLocalPermissions()
{
    return InForce();
}

void KvLoadLocalPermissions()
{
    const std::filesystem::path file = fw::resolveIniPath(kKvLocalPermissionFile);
    KvNoteUserFile(file.string(), KvUserFileKind::PlacedForReading);
    InForce().reset();
    if (!KvSomethingStandsAt(file.string()))
        return;
    // A file that stands there but cannot be read grants nothing: the host's rights apply, and
    // the user is told, rather than left with no command at all.
    if (!KvFileOpensForReading(file.string())) {
        KvTellFileNotRead(file.string(), Kv32TableString(IDS_LOST_LOCAL_PERMISSIONS));
        return;
    }
    InForce() = KvReadLocalPermissions(file);
    if (!InForce())
        TellAboutFile(IDS_LOCAL_PERMISSIONS_NOT_READ, file.string(),
            " is no local permission file; the host's rights apply");
    // In force as the administrator wrote it, but a file cut after its first section line, or one
    // with operator codes only, closes every command that sends a message: the user hears why
    // once, at the logon that puts it in force, instead of finding Buy and Sell greyed out.
    else if (InForce()->msgTypes.empty())
        TellAboutFile(
            IDS_LOCAL_PERMISSIONS_GRANT_NOTHING, file.string(), " is in force and grants no message type");
}

void KvClearLocalPermissions()
{
    InForce().reset();
}
