/*
 * Keeps every alert and broadcast note as a CLogEntry in a host table, and installs itself as the
 * alert-log sink for its whole lifetime. At session start, Load seeds the colour categories and
 * reads the default file silently, setting aside a file that cannot be read. At session end, Free
 * saves the log, but only when the guard allows it, and then empties the table. A file the user
 * chooses goes through Serialize, which shows messages. Holds and Append serve broadcast notes,
 * with m_noteIds running parallel to the entries. EvaluateFigureAlert turns order-count figures
 * into log entries.
 */
#include "kv32/logic/tables/alert_log_table.h"

#include <cstring>
#include <new>
#include <vector>

#include "fw/core/msgbox.h"
#include "kv32/logic/host/app_startup.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/alert_file_codec.h"
#include "kv32/logic/tables/alert_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/ord_count_records.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/router/kv_trace.h"

int nCurrentLog = -1;

namespace {
// The system's window colour: the window layer resolves it when it paints.
constexpr uint32_t kSystemWindowColor = 0x80000005u;
// The magic word and the entry count, two bytes each.
constexpr size_t kHeaderBytes = 4;
constexpr int kMaxFileEntries = 0xFFFF;
} // namespace

CAlertLogTable::CAlertLogTable()
    : CHostTable<CLogEntry>(kTableId, 32)
    , m_fileGuard(IDS_LOST_ALERT_LOG)
{
    KvSetAlertLog(this);
}

CAlertLogTable::~CAlertLogTable()
{
    // The sink is removed only if it is still this table, so a log installed later is not removed
    // by mistake.
    if (KvAlertLog() == this)
        KvSetAlertLog(nullptr);
}

std::string CAlertLogTable::DefaultPath()
{
    return KvUserFile("logs", "kvl");
}

void CAlertLogTable::AddEntry(const CLogEntry& entry, int show)
{
    CLogEntry copy = entry;
    // The index is the position the entry takes, because it is taken before the add.
    copy.nIndex = GetCount();
    try {
        AddRec(copy);
    } catch (const std::bad_alloc&) {
        ShowLowMemory();
        // On a memory shortage, the current entry and the status bar are left unchanged.
        return;
    }
    if (show != 0) {
        nCurrentLog = GetCount() - 1;
        ShowLogEntry(copy);
    }
}

void CAlertLogTable::ShowLogEntry(const CLogEntry& entry)
{
    // The status bar already shows a log text, so this entry replaces it at once, with a beep,
    // rather than posting again.
    if (fLogDisplay != 0) {
        KvBeep(fw::MB_ICONEXCLAMATION);
        KvSetLogStatusText(entry.szText);
        return;
    }
    fLogDisplay = 1;
    KvPostNotify(KvNotifications().logNotify);
}

void CAlertLogTable::UpdateViews()
{
    KvUpdateAllDocuments(kTableId);
}

int CAlertLogTable::Load()
{
    if (m_aColors.empty()) {
        // The categories are seeded only once, so colours loaded earlier by SerializeColors are
        // kept.
        for (int i = 0; i < kCategories; ++i) {
            m_aColors.push_back(kSystemWindowColor);
            m_aColorNames.push_back(static_cast<uint16_t>(IDS_LOG_CATEGORY_FIRST + i));
        }
    }
    // A file that cannot be read whole is set aside; the session starts all the same.
    Load(nullptr);
    return 1;
}

int CAlertLogTable::Load(const char* path)
{
    KvWaitCursor wait;
    auto ar = m_fileGuard.Open(path, DefaultPath());
    // A missing file leaves the log as it is and counts as success.
    if (!ar)
        return 1;
    int result = 1;
    // A chosen file reports its faults to the user. The default file fails silently and is moved
    // aside, so the next save does not overwrite it.
    if (!CKvDefaultFileGuard::IsDefault(path)) {
        result = Serialize(*ar);
    } else if (ReadLog(*ar) != KvFileRead::Loaded) {
        m_fileGuard.SetAside(DefaultPath());
    }
    UpdateViews();
    return result;
}

int CAlertLogTable::Save(const char* path)
{
    const std::string file = path == nullptr || *path == '\0' ? DefaultPath() : std::string(path);
    KvWaitCursor wait;
    fw::Archive ar;
    if (Serialize(ar) == 0)
        return 0;
    // Storing always succeeds, so the result is whether the file was written.
    return ar.saveFile(file) ? 1 : 0;
}

int CAlertLogTable::Serialize(fw::Archive& ar)
{
    if (ar.isStoring()) {
        // The count is 16 bits: a longer log keeps its newest entries.
        const int first = GetCount() > kMaxFileEntries ? GetCount() - kMaxFileEntries : 0;
        if (first > 0)
            KvTrace("alert log: the file keeps the newest " + std::to_string(kMaxFileEntries) + " of "
                + std::to_string(GetCount()) + " entries");
        ar.writeWord(kMagic);
        ar.writeWord(static_cast<uint16_t>(GetCount() - first));
        for (int i = first; i < GetCount(); ++i)
            GetRec(i)->Store(ar);
        return 1;
    }
    return KvShowChosenFileRead(ReadLog(ar), IDS_INVALID_LOGS_FILE, IDS_CANNOT_RESTORE_LOGS);
}

KvFileRead CAlertLogTable::ReadLog(fw::Archive& ar)
{
    // Records are read into a local vector, so the table stays untouched until every record has
    // loaded.
    std::vector<CLogEntry> read;
    try {
        ar.need(kHeaderBytes);
        if (ar.readWord() != kMagic)
            return KvFileRead::BadMagic;
        const uint16_t count = ar.readWord();
        // Checked before the resize, so a large count in a short file is refused without
        // allocating for it.
        NeedRecords(ar, count, CLogEntry::kFileBytes);
        read.resize(count);
        for (uint16_t i = 0; i < count; ++i) {
            read[i].Load(ar);
            read[i].nIndex = i;
        }
    } catch (const fw::ArchiveError&) {
        return KvFileRead::Damaged;
    }
    CHostTable<CLogEntry>::Free();
    // Entries read from a file carry no news ids.
    m_noteIds.clear();
    for (const CLogEntry& e : read)
        AddRec(e);
    // The default file is marked as read this session, which lets Free write it back.
    m_fileGuard.Read();
    return KvFileRead::Loaded;
}

void CAlertLogTable::Free()
{
    // Only over a file this session read: an unreadable log stays as it is.
    if (const CSession* session = KvSession();
        session != nullptr && session->m_bSaveLogs != 0 && m_fileGuard.MayWrite()) {
        // The save happens before the table is emptied; the guard is forgotten only afterwards.
        if (Save(nullptr) == 0)
            KvMessageBox(Kv32AlertString(IDS_CANNOT_SAVE_LOGS), fw::MB_ICONSTOP);
    }
    m_fileGuard.Forget();
    CHostTable<CLogEntry>::Free();
    m_noteIds.clear();
    nCurrentLog = -1;
    // No entry of the ended session stays on the status bar.
    fLogDisplay = 0;
}

void CAlertLogTable::SerializeColors(fw::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeDWordArray(m_aColors);
        return;
    }
    std::vector<uint32_t> colors = ar.readDWordArray();
    // A colour list of the wrong length is ignored. For example, four colours against six category
    // names keep the current colours.
    if (colors.size() == m_aColorNames.size() || m_aColorNames.empty())
        m_aColors = std::move(colors);
}

bool CAlertLogTable::Holds(const KvLogNote& note) const
{
    const CLogEntry wanted = LogEntryOf(note);
    auto* self = const_cast<CAlertLogTable*>(this);
    // The search runs from the newest entry back, and m_noteIds can be shorter than the log, which
    // counts as an unknown id.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (!SameLoggedEntry(*self->GetRec(i), wanted))
            continue;
        // A news heading is also told apart by its id where the entry knows it.
        const int32_t id = static_cast<size_t>(i) < m_noteIds.size() ? m_noteIds[static_cast<size_t>(i)] : -1;
        if (note.nKind == LOG_KIND_NEWS && id >= 0 && id != note.nId)
            continue;
        return true;
    }
    return false;
}

void CAlertLogTable::Append(const KvLogNote& note)
{
    const int before = GetCount();
    AddEntry(LogEntryOf(note), 0);
    // The count check skips the id when AddEntry failed for lack of memory. The resize gives the
    // other new slots -1.
    if (note.nKind == LOG_KIND_NEWS && GetCount() > before) {
        m_noteIds.resize(static_cast<size_t>(GetCount()), -1);
        m_noteIds.back() = note.nId;
    }
    // AddEntry does not refresh the views itself.
    UpdateViews();
}

namespace {

void RaiseOrderCountAlert(COrdCountRec& rec, int side, int mode, double value, uint32_t limit, int show)
{
    // The four texts are ordered by side, then mode: side 0 mode 0 is +0, side 0 mode 1 is +1,
    // side 1 mode 0 is +2 and side 1 mode 1 is +3.
    const std::string text
        = KvFillText(Kv32AlertString(IDS_ORDCOUNT_ALERT_FIRST + static_cast<unsigned>(mode + 2 * side)),
            { rec.szFirm, std::to_string(limit) });
    CLogEntry entry;
    entry.InitKind7000(
        rec.szBoard, rec.szFirm, text, value, std::string_view(rec.szLastTime, strnlen(rec.szLastTime, 6)));
    CAlertLogTable& log = AlertLogTable();
    log.AddEntry(entry, show);
    log.UpdateViews();
}

} // namespace

void EvaluateFigureAlert(const COrdCountAlertRec* definition, COrdCountRec& rec, int side, int mode)
{
    // An out-of-range side changes nothing, not even bAlerting.
    if (side < 0 || side > 1)
        return;
    if (definition == nullptr || definition->bDeleted != 0) {
        // Only the summary flag is cleared; the counters keep their values.
        rec.bAlerting = 0;
        return;
    }
    if (mode == 0) {
        const uint32_t limit = definition->DayLimit(side);
        // The day count alerts once per run. With limit 100, a count of 101 logs and shows; a
        // later 150 logs nothing. The alert re-arms once the count is 100 or less, zero or
        // negative, or the limit is 0.
        if (limit == 0 || rec.anOrders[side] <= 0 || static_cast<uint32_t>(rec.anOrders[side]) <= limit) {
            rec.anCountAlerted[side] = 0;
        } else if (rec.anCountAlerted[side] == 0) {
            rec.anCountAlerted[side] = 1;
            RaiseOrderCountAlert(rec, side, 0, rec.anOrders[side], limit, 1);
        }
    } else {
        const uint32_t limit = definition->SpeedLimit(side);
        const double speed = rec.adAverageSpeed[side];
        if (limit != 0 && speed > static_cast<double>(limit)) {
            // Every update above the limit is logged; only the first of a run is shown.
            const int show = rec.anSpeedAlertRun[side] == 0 ? 1 : 0;
            ++rec.anSpeedAlertRun[side];
            ++rec.anSpeedAlerts[side];
            RaiseOrderCountAlert(rec, side, 1, speed, limit, show);
        } else {
            rec.anSpeedAlertRun[side] = 0;
            // The running total of speed alerts is cleared only when no speed limit is set.
            if (limit == 0)
                rec.anSpeedAlerts[side] = 0;
        }
    }
    // The flag covers both sides and both modes, whichever call set them.
    rec.bAlerting = rec.anCountAlerted[0] != 0 || rec.anCountAlerted[1] != 0 || rec.anSpeedAlertRun[0] != 0
            || rec.anSpeedAlertRun[1] != 0
        ? 1
        : 0;
}
