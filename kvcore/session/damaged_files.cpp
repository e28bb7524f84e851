/*
 * Moves a user's file that cannot be used to an unused ".damaged" name, builds the localized
 * paragraphs that explain why, and shows them in one message box together with what became of the
 * file. KvSetFileAsideAndTell ties these together: it calls KvSetFileAside, then picks a text by
 * whether the move worked and by KvAfterAside. Its result tells the caller whether the name is now
 * free to write. A process-wide registry, guarded by a mutex, records each noted path once with
 * its kind, and KvUserFilesUsed hands back a copy.
 */
#include "kvcore/session/damaged_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "fw/core/msgbox.h"
#include "fw/core/paths.h"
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
    // The search resumes after the inserted value, so a "%s" inside a value is never replaced;
    // Fill("%s lost %s", {"a.kvs", "x"}) gives "a.kvs lost x". Extra values are dropped, and extra
    // "%s" stay as written.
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

struct UseRegistry {
    std::mutex lock;
    std::vector<KvUserFileUse> uses;
};

UseRegistry& Registry()
{
    // A function-local static, built on the first call, so every caller shares one registry.
    static UseRegistry registry;
    return registry;
}

} // namespace

bool KvSomethingStandsAt(const std::string& path)
{
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as something standing
    // there.
    return !path.empty() && fs::exists(fs::symlink_status(path, ec));
}

std::string KvSetFileAside(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec)))
        return {};
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        // n = 1 gives "<path>.damaged", n = 2 gives "<path>.damaged2", and so on up to
        // "<path>.damaged100"; a taken name is skipped, so no earlier copy is replaced.
        const std::string aside = path + ".damaged" + (n == 1 ? std::string() : std::to_string(n));
        if (fs::exists(fs::symlink_status(aside, ec)))
            continue;
        fs::rename(path, aside, ec);
        if (ec) {
            KvTrace("could not set " + fw::pathShown(path) + " aside: " + ec.message());
            return {};
        }
        return aside;
    }
    KvTrace("could not set " + fw::pathShown(path) + " aside: every name is taken");
    return {};
}

std::string KvNotReadWholeReason(const std::string& path, const std::string& lost)
{
    return Fill(fw::loadString(IDS_FILE_NOT_READ_WHOLE), { fw::pathShown(path), lost });
}

std::string KvRefusedFileReason(const std::string& path, const std::string& message)
{
    return message + "\n\n" + Fill(fw::loadString(IDS_FILE_NAMED), { fw::pathShown(path) });
}

bool KvSetFileAsideAndTell(const std::string& path, const std::string& reason, KvAfterAside after)
{
    const std::string aside = KvSetFileAside(path);
    KvTrace(fw::pathShown(path) + " could not be used"
        + (aside.empty() ? "; left where it is" : "; kept as " + fw::pathShown(aside)));
    std::string fate;
    // Three texts: the move failed, the bytes are kept and a fresh file takes the name, or the
    // bytes are kept and nothing is rewritten.
    if (aside.empty())
        fate = fw::loadString(IDS_FILE_NOT_SET_ASIDE);
    else if (after == KvAfterAside::Rewritten)
        fate = Fill(fw::loadString(IDS_FILE_SET_ASIDE), { fw::pathShown(aside) });
    else
        fate = Fill(fw::loadString(IDS_FILE_KEPT_ASIDE), { fw::pathShown(aside) });
    KvMessageBox(reason + "\n\n" + fate, fw::MB_ICONEXCLAMATION);
    // True only when the file moved, so the caller may write at the name; ReadSettings keeps the
    // settings file untouched when this is false.
    return !aside.empty();
}

bool KvSetDamagedFileAside(const std::string& path, const std::string& lost)
{
    return KvSetFileAsideAndTell(path, KvNotReadWholeReason(path, lost), KvAfterAside::Rewritten);
}

bool KvSetDamagedFileAside(const std::string& path, std::uint32_t lostId)
{
    return KvSetDamagedFileAside(path, fw::loadString(lostId));
}

void KvTellFileNotRead(const std::string& path, const std::string& lost)
{
    KvTrace(fw::pathShown(path) + " could not be read; left where it is");
    KvMessageBox(Fill(fw::loadString(IDS_FILE_NOT_READ), { fw::pathShown(path), lost }), fw::MB_ICONEXCLAMATION);
}

bool KvFileOpensForReading(const std::string& path)
{
    std::error_code ec;
    // Folders, missing paths and status errors give false without any attempt to open.
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

void KvNoteUserFile(const std::string& path, KvUserFileKind kind, bool bytesChecked)
{
    if (path.empty())
        return;
    UseRegistry& registry = Registry();
    std::lock_guard hold(registry.lock);
    // Only the first note of a path counts; a later note with another kind or check flag is
    // ignored and not traced.
    if (std::any_of(registry.uses.begin(), registry.uses.end(),
            [&path](const KvUserFileUse& use) { return use.path == path; }))
        return;
    registry.uses.push_back({ path, kind, bytesChecked });
    const char* role = kind == KvUserFileKind::Written ? " (kept by the program)"
        : kind == KvUserFileKind::PlacedForReading     ? " (read only)"
                                                       : " (written only)";
    KvTrace("user file " + fw::pathShown(path) + role);
}

std::vector<KvUserFileUse> KvUserFilesUsed()
{
    UseRegistry& registry = Registry();
    std::lock_guard hold(registry.lock);
    return registry.uses;
}
