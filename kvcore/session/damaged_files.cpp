#include "kvcore/session/damaged_files.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "kvcore/app/message_box.h"
#include "kvcore/router/kv_trace.h"

namespace {

namespace fs = std::filesystem;

// Enough names for every damaged copy a user could leave; past them the file stays where it is.
constexpr int kMaxAsideNames = 100;

// The pattern's "%s" in turn replaced by the values.
std::string Fill(std::string pattern, std::initializer_list<std::string> values)
{
    std::size_t from = 0;
    for (const std::string& value : values) {
        const std::size_t at = pattern.find("%s", from);
        if (at == std::string::npos)
            break;
        pattern.replace(at, 2, value);
        from = at + value.size();
    }
    return pattern;
}

} // namespace

bool KvSomethingStandsAt(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(fs::symlink_status(path, ec));
}

std::string KvSetFileAside(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec)))
        return {};
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::string aside = path + ".damaged" + (n == 1 ? std::string() : std::to_string(n));
        if (fs::exists(fs::symlink_status(aside, ec)))
            continue;
        fs::rename(path, aside, ec);
        if (ec) {
            KvTrace("could not set " + path + " aside: " + ec.message());
            return {};
        }
        return aside;
    }
    KvTrace("could not set " + path + " aside: every name is taken");
    return {};
}

bool KvSetDamagedFileAside(const std::string& path, const std::string& lost)
{
    const std::string aside = KvSetFileAside(path);
    KvTrace(
        path + " could not be read whole" + (aside.empty() ? "; left where it is" : "; kept as " + aside));
    if (aside.empty()) {
        KvMessageBox(Fill(fw::loadString(IDS_FILE_NOT_SET_ASIDE), { path, lost }), fw::MB_ICONEXCLAMATION);
        return false;
    }
    KvMessageBox(Fill(fw::loadString(IDS_FILE_SET_ASIDE), { path, lost, aside }), fw::MB_ICONEXCLAMATION);
    return true;
}

bool KvSetDamagedFileAside(const std::string& path, std::uint32_t lostId)
{
    return KvSetDamagedFileAside(path, fw::loadString(lostId));
}

void KvTellFileNotRead(const std::string& path, const std::string& lost)
{
    KvTrace(path + " could not be read");
    KvMessageBox(Fill(fw::loadString(IDS_FILE_NOT_READ), { path, lost }), fw::MB_ICONEXCLAMATION);
}

bool KvFileOpensForReading(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}
