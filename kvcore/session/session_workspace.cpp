// The session's workspace files: the arrangement of the table windows. A workspace is
// written whole to a temporary file and renamed over the old one. A workspace is read whole
// before any window of the one in use closes: one that cannot be read leaves the windows as
// they are, and is set aside so that nothing writes over it.
#include "fw/core/archive_throw.h"
#include "fw/core/msgbox.h"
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
    m_settings.workspaceFile = file;
    return 1;
}

int CSessionCore::RestoreWorkspace(const char* path)
{
    const std::string file = path != nullptr && *path != '\0' ? std::string(path) : DefaultWorkspaceFile();
    auto ar = fw::Archive::loadFile(file);
    if (!ar) {
        // Something that cannot be opened stands there (no read permission, a folder).
        if (KvSomethingStandsAt(file)) {
            KvSetDamagedFileAside(file, IDS_LOST_WORKSPACE);
            return 0;
        }
        // No workspace used yet (a first logon): nothing to say.
        if (!m_settings.workspaceFile.empty())
            KvMessageBoxId(IDS_WORKSPACE_RESTORE_FAILED, fw::MB_ICONSTOP);
        return 0;
    }
    // Read whole on a copy first: until then no window closes and nothing changes.
    try {
        fw::Archive whole(ar->bytes());
        CheckWorkspace(whole);
    } catch (const fw::ArchiveError& e) {
        KvTrace("workspace " + file + ": " + e.what());
        KvSetDamagedFileAside(file, IDS_LOST_WORKSPACE);
        return 0;
    }
    CMainFrameCoreLogic* frame = CMainFrameCoreLogic::Current();
    if (frame != nullptr)
        frame->MDIClientHide();
    int restored = 1;
    try {
        if (PreSerializeWorkspace(*ar))
            SerializeWorkspace(*ar);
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
