/*
 * Builds the settings and workspace file names from a folder and a user, and writes and reads a
 * settings file as header, record and optional tail, in that order both ways. Loading reads
 * everything into a staged record and copies only the settings fields into the caller's record
 * once nothing has failed, so damaged bytes leave it unchanged.
 */
#include "kvcore/session/session_files.h"

#include "fw/core/archive.h"

std::string KvSettingsFolder(const std::string& folder)
{
    // "" and "/" come back unchanged; "home/ann" becomes "home/ann/".
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + '/';
}

std::string KvDefaultSettingsFile(const std::string& folder, const std::string& user)
{
    return folder + user + ".kvs";
}

std::string KvDefaultWorkspaceFile(const std::string& folder, const std::string& user)
{
    return folder + user + ".wks";
}

std::string KvWorkspaceSlotFile(const std::string& folder, const std::string& user, int slot)
{
    // The slot number sits right after the user: user "ann" with slot 3 gives folder + "ann3.wks".
    return folder + user + std::to_string(slot) + ".wks";
}

namespace {

// Whether the version word and the user name can be read at all.
bool HeaderIsWhole(const std::vector<std::uint8_t>& bytes, std::size_t from)
{
    try {
        // Reads from a copy that starts at the header, so the caller's archive position is left
        // alone.
        fw::Archive header(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(from), bytes.end()));
        (void)header.readWord();
        (void)header.readString();
        return true;
    } catch (const fw::ArchiveError&) {
        return false;
    }
}

} // namespace

int KvSaveSettingsFile(const std::string& path, std::uint16_t classVersion, const std::string& user,
    const KvSettingsRecord& record, const KvSettingsTail& tail)
{
    try {
        fw::Archive ar;
        WriteSettingsHeader(ar, classVersion, user);
        WriteSettingsRecord(ar, record);
        if (tail)
            tail(ar);
        return ar.saveFile(path) ? 0 : IDS_SETTINGS_SAVE_FAILED;
    } catch (const fw::ArchiveError&) {
        return IDS_SETTINGS_SAVE_FAILED;
    }
}

int KvLoadSettingsFile(const std::string& path, std::uint16_t classVersion, const std::string& user,
    KvSettingsRecord& record, const KvSettingsTail& tail, bool* headerRefused)
{
    if (headerRefused != nullptr)
        *headerRefused = false;
    auto ar = fw::Archive::loadFile(path);
    if (!ar)
        return kSettingsFileMissing;
    const std::size_t headerStart = ar->position();
    if (int refused = ReadSettingsHeader(*ar, classVersion, user)) {
        if (headerRefused != nullptr)
            *headerRefused = HeaderIsWhole(ar->bytes(), headerStart);
        return refused;
    }
    KvSettingsRecord staged;
    // The staged table is sized like the caller's, which fixes how many entries are read.
    staged.layouts.resize(record.layouts.size());
    try {
        ReadSettingsRecord(*ar, staged);
        if (tail)
            tail(*ar);
    } catch (const fw::ArchiveError&) {
        return IDS_SETTINGS_RESTORE_FAILED;
    }
    // Only the settings fields came from the file; the workspace fields stay the session's.
    for (std::size_t i = 0; i < staged.layouts.size(); ++i) {
        KvLayoutEntry& mine = record.layouts[i];
        KvLayoutEntry& read = staged.layouts[i];
        mine.popup = std::move(read.popup);
        mine.colours = std::move(read.colours);
        mine.defaultBack = read.defaultBack;
        mine.defaultText = read.defaultText;
        mine.columnSets = std::move(read.columnSets);
    }
    record.shortcuts = std::move(staged.shortcuts);
    record.grid = staged.grid;
    record.options = staged.options;
    // options was just taken from the file, so the file's own autosave flag decides whether its
    // workspace name replaces the session's.
    if (record.options.autosave)
        record.workspaceFile = std::move(staged.workspaceFile);
    return 0;
}
