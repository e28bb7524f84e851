/*
 * Holds the user's order-count limits per board and firm, read from and written to a file under a
 * guard that decides when the default file may be written. Add, Modify and Remove change rows in
 * place, mark them modified, queue the row and refresh the documents at once with a hint of the
 * queued rows. A removed row stays in the table, marked deleted, so row numbers held elsewhere
 * keep pointing at the same definition. The file holds a magic word, a record count word, then for
 * each live row the board (5 bytes), firm (13 bytes) and four limit double words; deleted rows are
 * not written, so rows are renumbered on the next load.
 */
#include "kv32/logic/tables/ord_count_alert_table.h"

#include <cstring>
#include <new>

#include "fw/core/msgbox.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/alert_file_codec.h"
#include "kv32/logic/tables/alert_strings.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/message_box.h"

namespace {

constexpr std::string_view kAllFirms = "*";

// Compares stripped keys of at most 4 and 12 characters, whether the row is deleted or not.
bool Matches(const COrdCountAlertRec& r, std::string_view board, std::string_view firm)
{
    return SameStripped(r.szBoard, board, 4) && SameStripped(r.szFirm, firm, 12);
}

} // namespace

// Only the exact text "*" marks a definition for all firms, which is what AddAlert stores when
// allFirms is set.
bool IsStarMarked(const COrdCountAlertRec& definition)
{
    return std::string_view(definition.szFirm) == kAllFirms;
}

COrdCountAlertTable::COrdCountAlertTable()
    : CHostTable<COrdCountAlertRec>(kTableId, 8)
    , m_fileGuard(IDS_LOST_ORDER_COUNT_LIMITS)
{
}

std::string COrdCountAlertTable::DefaultPath()
{
    return KvUserFile("ordcount", "kva");
}

// When the guard opens no archive, nothing changes and 1 is returned. A path other than the
// default goes through Serialize and its result is returned; the default file is read by
// ReadLimits, and a file it cannot load whole is set aside, with 1 returned all the same.
// Documents are refreshed on both paths.
int COrdCountAlertTable::Load(const char* path)
{
    KvWaitCursor wait;
    auto ar = m_fileGuard.Open(path, DefaultPath());
    if (!ar)
        return 1;
    int result = 1;
    if (!CKvDefaultFileGuard::IsDefault(path))
        result = Serialize(*ar);
    else if (ReadLimits(*ar) != KvFileRead::Loaded)
        m_fileGuard.SetAside(DefaultPath());
    KvUpdateAllDocuments(kTableId);
    return result;
}

int COrdCountAlertTable::Save(const char* path)
{
    KvWaitCursor wait;
    fw::Archive ar;
    if (Serialize(ar) == 0)
        return 0;
    // A null or empty path writes to the default file.
    return ar.saveFile(path == nullptr || *path == '\0' ? DefaultPath() : std::string(path)) ? 1 : 0;
}

int COrdCountAlertTable::Serialize(fw::Archive& ar)
{
    // Live rows are counted first because the count is written as a 16-bit word; above 65535 the
    // user is told and nothing is written, so Save writes no file.
    if (ar.isStoring()) {
        uint32_t live = 0;
        for (int i = 0; i < GetCount(); ++i)
            live += GetRec(i)->bDeleted == 0 ? 1 : 0;
        if (live > 0xFFFF) {
            KvMessageBox(Kv32AlertString(IDS_CANNOT_SAVE_ALERTS), fw::MB_ICONSTOP);
            return 0;
        }
        ar.writeWord(kMagic);
        ar.writeWord(static_cast<uint16_t>(live));
        for (int i = 0; i < GetCount(); ++i) {
            const COrdCountAlertRec& r = *GetRec(i);
            if (r.bDeleted != 0)
                continue;
            PutFixedText(ar, r.szBoard, sizeof r.szBoard);
            PutFixedText(ar, r.szFirm, sizeof r.szFirm);
            ar.writeDWord(r.nNormalLimit);
            ar.writeDWord(r.nMMLimit);
            ar.writeDWord(r.nNormalSpeed);
            ar.writeDWord(r.nMMSpeed);
        }
        return 1;
    }
    // Loading reads through ReadLimits and passes its outcome on with the two message ids.
    return KvShowChosenFileRead(ReadLimits(ar), IDS_INVALID_ALERTS_FILE, IDS_CANNOT_RESTORE_ALERTS);
}

KvFileRead COrdCountAlertTable::ReadLimits(fw::Archive& ar)
{
    // All records go into this local vector first, so a damaged or wrong file leaves the table as
    // it was.
    std::vector<COrdCountAlertRec> read;
    try {
        if (ar.readWord() != kMagic)
            return KvFileRead::BadMagic;
        const uint16_t count = ar.readWord();
        NeedRecords(ar, count, COrdCountAlertRec::kFileBytes);
        read.resize(count);
        for (uint16_t i = 0; i < count; ++i) {
            COrdCountAlertRec& r = read[i];
            // Zeroing clears bModified and bDeleted, so loaded rows are live and unchanged; nIndex
            // is the position in the file.
            std::memset(&r, 0, sizeof r);
            r.nIndex = i;
            GetFixedText(ar, r.szBoard, sizeof r.szBoard);
            GetFixedText(ar, r.szFirm, sizeof r.szFirm);
            r.nNormalLimit = ar.readDWord();
            r.nMMLimit = ar.readDWord();
            r.nNormalSpeed = ar.readDWord();
            r.nMMSpeed = ar.readDWord();
        }
    } catch (const fw::ArchiveError&) {
        return KvFileRead::Damaged;
    }
    // The base Free is called, not this class's, so loading never triggers the save that Free
    // does.
    CHostTable<COrdCountAlertRec>::Free();
    for (const COrdCountAlertRec& r : read)
        AddRec(r);
    m_pendingRows.clear();
    m_bChanged = 0;
    // Marks the file as read this session, which allows the default file to be written later.
    m_fileGuard.Read();
    return KvFileRead::Loaded;
}

void COrdCountAlertTable::Free()
{
    const CSession* session = KvSession();
    // A session must exist with SaveAlerts on, and the guard must allow writing; a failed save
    // warns the user but the table is still emptied.
    if (session != nullptr && session->m_bSaveAlerts != 0 && m_fileGuard.MayWrite() && Save(nullptr) == 0)
        KvMessageBox(Kv32AlertString(IDS_CANNOT_SAVE_ALERTS), fw::MB_ICONSTOP);
    m_fileGuard.Forget();
    CHostTable<COrdCountAlertRec>::Free();
    m_pendingRows.clear();
    m_bChanged = 0;
}

void COrdCountAlertTable::OnPostReceive()
{
    if (!m_pendingRows.empty()) {
        fw::RowHint hint(GetCount());
        for (int row : m_pendingRows)
            hint.AddRow(row);
        KvUpdateAllDocuments(kTableId, &hint);
    }
    m_pendingRows.clear();
    m_bChanged = 0;
}

// Deleted rows are found too, so a removed definition can be revived through ModifyAlert, which
// clears its deleted mark.
int COrdCountAlertTable::Find(std::string_view board, std::string_view firm, bool allFirms)
{
    const std::string_view wanted = allFirms ? kAllFirms : firm;
    return FindFirstRow(*this, [&](const COrdCountAlertRec& r) { return Matches(r, board, wanted); });
}

// Example: board "MAIN", firm "F1", no live F1 row, and live "*" rows for MAIN at rows 2 and 5:
// the backward scan returns 5.
int COrdCountAlertTable::FindByKeys(std::string_view board, std::string_view firm)
{
    const int own = FindFirstRow(
        *this, [&](const COrdCountAlertRec& r) { return r.bDeleted == 0 && Matches(r, board, firm); });
    if (own >= 0)
        return own;
    for (int i = GetCount() - 1; i >= 0; --i) {
        const COrdCountAlertRec& r = *GetRec(i);
        if (r.bDeleted == 0 && IsStarMarked(r) && SameStripped(r.szBoard, board, 4))
            return i;
    }
    return -1;
}

void COrdCountAlertTable::Queue(int row)
{
    m_pendingRows.push_back(row);
    m_bChanged = 1;
}

int COrdCountAlertTable::AddAlert(std::string_view board, std::string_view firm, bool allFirms,
    uint32_t normalLimit, uint32_t mmLimit, uint32_t normalSpeed, uint32_t mmSpeed)
{
    COrdCountAlertRec r;
    std::memset(&r, 0, sizeof r);
    r.nIndex = static_cast<uint32_t>(GetCount());
    CopyText(r.szBoard, StrippedField(board, 4));
    // With allFirms the firm argument is ignored and "*" is stored.
    CopyText(r.szFirm, allFirms ? kAllFirms : StrippedField(firm, 12));
    r.nNormalLimit = normalLimit;
    r.nMMLimit = mmLimit;
    r.nNormalSpeed = normalSpeed;
    r.nMMSpeed = mmSpeed;
    r.bModified = 1;
    int row = -1;
    try {
        row = AddRec(r);
        Queue(row);
    } catch (const std::bad_alloc&) {
        ShowLowMemory();
        return -1;
    }
    OnPostReceive();
    return row;
}

void COrdCountAlertTable::ModifyAlert(
    int i, uint32_t normalLimit, uint32_t mmLimit, uint32_t normalSpeed, uint32_t mmSpeed)
{
    if (i < 0 || i >= GetCount())
        return;
    COrdCountAlertRec& r = *GetRec(i);
    // Unchanged limits on a live row queue nothing and refresh nothing.
    if (r.nNormalLimit == normalLimit && r.nMMLimit == mmLimit && r.nNormalSpeed == normalSpeed
        && r.nMMSpeed == mmSpeed && r.bDeleted == 0)
        return;
    r.nNormalLimit = normalLimit;
    r.nMMLimit = mmLimit;
    r.nNormalSpeed = normalSpeed;
    r.nMMSpeed = mmSpeed;
    r.bDeleted = 0;
    r.bModified = 1;
    Queue(i);
    OnPostReceive();
}

// The row is only marked, and the counting table then treats its speed limit as none.
void COrdCountAlertTable::RemoveAlert(int i)
{
    if (i < 0 || i >= GetCount())
        return;
    COrdCountAlertRec& r = *GetRec(i);
    r.bDeleted = 1;
    r.bModified = 1;
    Queue(i);
    OnPostReceive();
}
