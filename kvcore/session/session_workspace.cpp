// The session's workspace files: the arrangement of the table windows. A workspace is
// written whole to a temporary file and renamed over the old one. A workspace is read whole
// before any window of the one in use closes: one that cannot be read leaves the windows as
// they are. The program's own workspace that cannot be read is set aside so that nothing
// writes over it; one of another version stays where it is and is not saved over; a file the
// user picked stays as it is whatever it holds.
#include <algorithm>

#include "fw/core/archive_throw.h"
#include "fw/core/msgbox.h"
#include "fw/core/paths.h"
#include "fw/core/strings.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/session_core.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/router/vorl_target.h"
#include "kvcore/session/damaged_files.h"
#include "kvcore/session/session_files.h"

std::string CSessionCore::DefaultWorkspaceFile() const
{
    return KvDefaultWorkspaceFile(sSettingsPath, m_sUser);
}

std::string CSessionCore::WorkspaceSlotFile(int slot) const
{
    return KvWorkspaceSlotFile(sSettingsPath, m_sUser, slot);
}

bool CSessionCore::IsCurrentWorkspaceSlot(int slot) const
{
    return m_settings.workspaceFile == WorkspaceSlotFile(slot);
}

namespace {

// Workspaces of the earlier kind begin with the first target's colour count; a
// count this large never occurs there, so the mark tells the kinds apart.
constexpr uint32_t kColorsMark = 0x0253574B; // "KWS" 2
constexpr uint32_t kColorsVersion = 2;

// Reads the mark if the workspace carries one; a workspace without it was written
// before every target kept its colours, and stays readable.
bool ReadColorsMark(fw::Archive& ar)
{
    if (ar.peekDWord(0) != kColorsMark || ar.peekDWord(4) != kColorsVersion)
        return false;
    ar.readDWord();
    ar.readDWord();
    return true;
}

// The targets whose colours a workspace holds, in the order it holds them.
std::vector<CVorlPermTarget*> ColoredTargets(bool marked)
{
    std::vector<CVorlPermTarget*> targets;
    for (CVorlPermTarget* target : CVorlPermTarget::apPermTargets)
        if (marked || target->ColorsInUnmarkedWorkspaces())
            targets.push_back(target);
    return targets;
}

// Reads the targets' colours through and puts back those in force before.
void CheckColors(fw::Archive& ar, bool marked)
{
    const std::vector<CVorlPermTarget*> targets = ColoredTargets(marked);
    fw::Archive before;
    for (CVorlPermTarget* target : targets)
        target->SerializeColors(before);
    const auto putBack = [&targets, &before] {
        fw::Archive back(before.bytes());
        for (CVorlPermTarget* target : targets)
            target->SerializeColors(back);
    };
    try {
        for (CVorlPermTarget* target : targets)
            target->SerializeColors(ar);
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
}

} // namespace

void CSessionCore::CheckWorkspace(fw::Archive& ar)
{
    if (!PreSerializeWorkspace(ar))
        fw::throwArchiveError(fw::ArchiveError::Cause::BadSchema, "workspace: header refused");
    CheckColors(ar, ReadColorsMark(ar));
    std::vector<KvLayoutEntry> layouts = m_settings.layouts;
    ReadWorkspaceLayouts(ar, layouts);
    if (CMainFrameCoreLogic* frame = CMainFrameCoreLogic::Current()) {
        frame->CheckAllDocuments(ar);
        frame->CheckWorkspace(ar);
    } else {
        CMainFrameCoreLogic::SerializeNoDocuments(ar);
    }
}

void CSessionCore::SerializeWorkspace(fw::Archive& ar)
{
    CMainFrameCoreLogic* frame = CMainFrameCoreLogic::Current();
    // The windows of the workspace replace those open now.
    if (!ar.isStoring() && frame != nullptr)
        frame->MDIDestroyAll();
    bool marked = true;
    if (ar.isStoring()) {
        ar.writeDWord(kColorsMark);
        ar.writeDWord(kColorsVersion);
    } else {
        marked = ReadColorsMark(ar);
    }
    for (CVorlPermTarget* target : ColoredTargets(marked))
        target->SerializeColors(ar);
    if (ar.isStoring()) {
        if (frame != nullptr)
            frame->StoreAllDocumentsInfo();
        WriteWorkspaceLayouts(ar, m_settings.layouts);
    } else {
        // The entries change only once all of them have been read.
        std::vector<KvLayoutEntry> staged = m_settings.layouts;
        ReadWorkspaceLayouts(ar, staged);
        m_settings.layouts = std::move(staged);
    }
    if (frame != nullptr) {
        frame->SerializeAllDocuments(ar);
        frame->SerializeWorkspace(ar);
    } else {
        CMainFrameCoreLogic::SerializeNoDocuments(ar);
    }
}

void CSessionCore::PostSerializeWorkspace()
{
    if (CMainFrameCoreLogic* frame = CMainFrameCoreLogic::Current()) {
        frame->MDIClientShow();
        frame->UpdateActiveFrameTitle();
    }
}

int CSessionCore::SaveWorkspace(const char* path)
{
    const std::string file = path != nullptr && *path != '\0' ? std::string(path) : DefaultWorkspaceFile();
    bool saved = false;
    try {
        fw::Archive ar;
        if (!PreSerializeWorkspace(ar))
            return 0;
        SerializeWorkspace(ar);
        saved = ar.saveFile(file);
    } catch (const fw::ArchiveError&) {
        saved = false;
    }
    if (!saved) {
        KvMessageBoxId(IDS_WORKSPACE_SAVE_FAILED, fw::MB_ICONSTOP);
        return 0;
    }
    // Saved there on purpose: the file is this session's from now on.
    std::erase(m_keptWorkspaces, file);
    m_settings.workspaceFile = file;
    return 1;
}

std::string CSessionCore::WorkspaceInUseFile() const
{
    return m_settings.workspaceFile.empty() ? DefaultWorkspaceFile() : m_settings.workspaceFile;
}

int CSessionCore::SaveWorkspaceInUse()
{
    const std::string file = WorkspaceInUseFile();
    if (IsWorkspaceKept(file)) {
        KvTrace("workspace " + file + " is left as it was read: not saved over");
        return 0;
    }
    return SaveWorkspace(file.c_str());
}

bool CSessionCore::IsWorkspaceKept(const std::string& file) const
{
    return std::find(m_keptWorkspaces.begin(), m_keptWorkspaces.end(), file) != m_keptWorkspaces.end();
}

CSessionCore::WorkspaceVerdict CSessionCore::JudgeWorkspace(
    const std::optional<fw::Archive>& ar, const std::string& file)
{
    if (!ar)
        return KvSomethingStandsAt(file) ? WorkspaceVerdict::Unreadable : WorkspaceVerdict::Missing;
    // Read whole on a copy first: until then no window closes and nothing changes.
    try {
        fw::Archive header(ar->bytes());
        if (!PreSerializeWorkspace(header))
            return WorkspaceVerdict::OtherVersion;
        fw::Archive whole(ar->bytes());
        CheckWorkspace(whole);
    } catch (const fw::ArchiveError& e) {
        KvTrace("workspace " + file + ": " + e.what());
        return WorkspaceVerdict::Damaged;
    }
    return WorkspaceVerdict::Sound;
}

void CSessionCore::RefuseOwnWorkspace(const std::string& file, WorkspaceVerdict verdict)
{
    // The workspace in use is written again at logoff; a slot only switched to is not.
    const bool inUse = file == WorkspaceInUseFile();
    switch (verdict) {
    case WorkspaceVerdict::Missing:
        // No workspace used yet (a first logon): nothing to say.
        if (!m_settings.workspaceFile.empty())
            KvMessageBoxId(IDS_WORKSPACE_RESTORE_FAILED, fw::MB_ICONSTOP);
        return;
    case WorkspaceVerdict::OtherVersion: {
        // Sound bytes of another version: they stay, and so does everything of this session.
        const std::string pattern = fw::loadString(IDS_WORKSPACE_OTHER_VERSION);
        const std::size_t at = pattern.find("%s");
        KvMessageBox(at == std::string::npos ? pattern : std::string(pattern).replace(at, 2, fw::pathShown(file)),
            fw::MB_ICONEXCLAMATION);
        if (!IsWorkspaceKept(file))
            m_keptWorkspaces.push_back(file);
        return;
    }
    case WorkspaceVerdict::Unreadable:
    case WorkspaceVerdict::Damaged:
        if (!KvSetFileAsideAndTell(file, KvNotReadWholeReason(file, fw::loadString(IDS_LOST_WORKSPACE)),
                inUse ? KvAfterAside::Rewritten : KvAfterAside::NotRewritten)
            && !IsWorkspaceKept(file))
            m_keptWorkspaces.push_back(file);
        return;
    case WorkspaceVerdict::Sound:
        return;
    }
}

int CSessionCore::RestoreWorkspace(const char* path)
{
    const std::string file = path != nullptr && *path != '\0' ? std::string(path) : DefaultWorkspaceFile();
    KvNoteUserFile(file, KvUserFileKind::Written);
    auto ar = fw::Archive::loadFile(file);
    const WorkspaceVerdict verdict = JudgeWorkspace(ar, file);
    if (verdict != WorkspaceVerdict::Sound) {
        RefuseOwnWorkspace(file, verdict);
        return 0;
    }
    return ApplyWorkspace(*ar, file);
}

int CSessionCore::RestoreChosenWorkspace(const char* path)
{
    if (path == nullptr || *path == '\0')
        return 0;
    const std::string file(path);
    auto ar = fw::Archive::loadFile(file);
    // A file the user picked is not the program's to move, whatever it holds.
    if (JudgeWorkspace(ar, file) != WorkspaceVerdict::Sound) {
        KvMessageBoxId(IDS_WORKSPACE_RESTORE_FAILED, fw::MB_ICONSTOP);
        return 0;
    }
    return ApplyWorkspace(*ar, file);
}

int CSessionCore::ApplyWorkspace(fw::Archive& ar, const std::string& file)
{
    CMainFrameCoreLogic* frame = CMainFrameCoreLogic::Current();
    if (frame != nullptr)
        frame->MDIClientHide();
    int restored = 1;
    try {
        if (PreSerializeWorkspace(ar))
            SerializeWorkspace(ar);
        else
            restored = 0;
    } catch (const fw::ArchiveError& e) {
        KvTrace("workspace " + file + ": " + e.what());
        restored = 0;
    }
    // The windows show again whether or not the whole workspace could be read.
    PostSerializeWorkspace();
    if (!restored) {
        KvMessageBoxId(IDS_WORKSPACE_RESTORE_FAILED, fw::MB_ICONSTOP);
        return 0;
    }
    m_settings.workspaceFile = file;
    return 1;
}
