/*
 * Keeps the firm, user and security alert definitions in files made of a 16-bit magic word, a
 * 16-bit record count and the records. Loading reads the whole file into a temporary vector first.
 * The table is replaced only when every record was read, and it is then relinked to its host rows
 * and its views are refreshed. At teardown, Free saves over the default file only when the file
 * guard allows it and the session keeps alerts. KvConnectAlertTables routes the host tables'
 * figure tests to these tables and attaches the option-file save and restore commands.
 */
#include "kv32/logic/tables/alert_tables.h"

#include <vector>

#include "fw/core/msgbox.h"
#include "kv32/logic/host/option_files.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/alert_file_codec.h"
#include "kv32/logic/tables/alert_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/message_box.h"

namespace {

// The count is written as one 16-bit word, so 0xFFFF = 65535 records is the most a file can hold.
// A count of 65536 would wrap to 0 in the cast.
constexpr size_t kMaxFileRecords = 0xFFFF;

// A null or empty path selects the fallback; for example, Save("") writes the default file.
std::string PathOr(const char* path, const std::string& fallback)
{
    return path == nullptr || *path == '\0' ? fallback : std::string(path);
}

bool SessionSavesAlerts()
{
    // Without a session object nothing is saved at teardown.
    const CSession* session = KvSession();
    return session != nullptr && session->m_bSaveAlerts != 0;
}

void ShowStop(unsigned id)
{
    KvMessageBox(Kv32AlertString(id), fw::MB_ICONSTOP);
}

// Reads the magic, the count and the records of an alert file into `read`;
// the table is replaced by the caller only when this succeeded.
template <class TRecord> KvFileRead ReadAlertFile(fw::Archive& ar, uint16_t magic, std::vector<TRecord>& read)
{
    try {
        // A mismatching magic is reported as BadMagic without throwing; for example, a firms file
        // (0x2222) opened as users (0x1111) fails here.
        if (ar.readWord() != magic)
            return KvFileRead::BadMagic;
        const uint16_t count = ar.readWord();
        // The count comes from the file, so it is checked against the per-record byte size before
        // it is allowed to size the vector.
        NeedRecords(ar, count, TRecord::kFileBytes);
        read.resize(count);
        for (TRecord& rec : read)
            rec.Load(ar);
    } catch (const fw::ArchiveError&) {
        // Any archive error from the count, the check or one record's Load ends here. The partly
        // filled `read` is discarded by the caller because the result is not Loaded.
        return KvFileRead::Damaged;
    }
    return KvFileRead::Loaded;
}

// Writes the magic, the count and each record in row order. It returns 0, with a stop message,
// when the count does not fit in a word.
template <class TTable> int WriteAlertFile(fw::Archive& ar, uint16_t magic, TTable& table)
{
    // The check runs before anything is written, so a refused table leaves the archive empty and
    // SaveTo writes no file.
    if (static_cast<size_t>(table.GetCount()) > kMaxFileRecords) {
        ShowStop(IDS_CANNOT_SAVE_ALERTS);
        return 0;
    }
    ar.writeWord(magic);
    ar.writeWord(static_cast<uint16_t>(table.GetCount()));
    for (int i = 0; i < table.GetCount(); ++i)
        table.GetRec(i)->Store(ar);
    return 1;
}

template <class TTable> int SaveTo(TTable& table, const std::string& file)
{
    KvWaitCursor wait;
    fw::Archive ar;
    // A refusal from Serialize returns before saveFile, so the file already on disk stays
    // untouched.
    if (table.Serialize(ar) == 0)
        return 0;
    return ar.saveFile(file) ? 1 : 0;
}

// The table is replaced only when the whole file was read.
template <class TBase, class TRecord, class TTable>
KvFileRead ReadAlerts(TTable& table, fw::Archive& ar, uint16_t magic)
{
    // Reading into a separate vector is what lets a bad or damaged file leave the current
    // definitions in place.
    std::vector<TRecord> read;
    const KvFileRead result = ReadAlertFile(ar, magic, read);
    if (result != KvFileRead::Loaded)
        return result;
    // The base class's Free is called explicitly, because the table's own Free override would save
    // the old definitions and clear the file guard.
    table.TBase::Free();
    for (const TRecord& rec : read)
        table.AddRec(rec);
    // This marks the file as read, which allows Free to write the default file later.
    table.m_fileGuard.Read();
    return result;
}

// A file the user chose: a bad magic or a damaged file says so and leaves the table as it was.
template <class TBase, class TRecord, class TTable>
int SerializeAlerts(TTable& table, fw::Archive& ar, uint16_t magic)
{
    if (ar.isStoring())
        return WriteAlertFile(ar, magic, table);
    // The two ids are the messages for a wrong magic and for a damaged file; a successful read
    // shows neither.
    return KvShowChosenFileRead(
        ReadAlerts<TBase, TRecord>(table, ar, magic), IDS_INVALID_ALERTS_FILE, IDS_CANNOT_RESTORE_ALERTS);
}

// The default file or one the user chose; the default file that cannot be read whole (a
// wrong magic included) is set aside and the table goes on as it is.
template <class TBase, class TRecord, class TTable>
int LoadAlerts(TTable& table, const char* path, const std::string& defaultPath, uint16_t magic)
{
    KvWaitCursor wait;
    // An empty result means there is no file to read. The table, its links and its views are then
    // left exactly as they were, and 1 is returned.
    auto ar = table.m_fileGuard.Open(path, defaultPath);
    if (!ar)
        return 1;
    int result = 1;
    // A file the user chose goes through Serialize and its messages. The default file is read
    // silently, and on failure it is set aside.
    if (!CKvDefaultFileGuard::IsDefault(path))
        result = SerializeAlerts<TBase, TRecord>(table, *ar, magic);
    else if (ReadAlerts<TBase, TRecord>(table, *ar, magic) != KvFileRead::Loaded)
        table.m_fileGuard.SetAside(defaultPath);
    // Relinking runs after failed reads too, since links are rebuilt from whatever rows the table
    // now holds.
    table.LinkAlerts();
    table.UpdateViews();
    return result;
}

// The definitions are saved at session end when the user keeps alerts, and only over a
// file they were read from: a table whose file could not be read leaves it alone.
template <class TBase, class TTable> void FreeAlerts(TTable& table)
{
    // Short-circuit order means Save(nullptr), which writes the default path, runs only when both
    // conditions hold.
    if (table.m_fileGuard.MayWrite() && SessionSavesAlerts() && table.Save(nullptr) == 0)
        ShowStop(IDS_CANNOT_SAVE_ALERTS);
    // Clearing the guard before the rows are freed means a later Free without a new read writes
    // nothing.
    table.m_fileGuard.Forget();
    table.TBase::Free();
}

} // namespace

// The file name is kept as a pointer, not copied. Both derived classes pass string literals, which
// live for the whole program.
CPartyAlertTable::CPartyAlertTable(uint16_t tableId, uint16_t magic, const char* fileName, bool firms)
    : CHostTable<CAlertLimits>(tableId, 8)
    , m_fileGuard(firms ? IDS_LOST_FIRM_ALERTS : IDS_LOST_USER_ALERTS)
    , m_nMagic(magic)
    , m_pszFileName(fileName)
    , m_bFirms(firms)
{
}

std::string CPartyAlertTable::DefaultPath() const
{
    // For example, "firms" becomes the firms.kva file in the user's settings folder.
    return KvUserFile(m_pszFileName, "kva");
}

int CPartyAlertTable::Load(const char* path)
{
    return LoadAlerts<CHostTable<CAlertLimits>, CAlertLimits>(*this, path, DefaultPath(), m_nMagic);
}

int CPartyAlertTable::Save(const char* path)
{
    return SaveTo(*this, PathOr(path, DefaultPath()));
}

int CPartyAlertTable::Serialize(fw::Archive& ar)
{
    return SerializeAlerts<CHostTable<CAlertLimits>, CAlertLimits>(*this, ar, m_nMagic);
}

void CPartyAlertTable::Free()
{
    FreeAlerts<CHostTable<CAlertLimits>>(*this);
}

int CPartyAlertTable::FindByCode(std::string_view code)
{
    // A linear scan returning the first row whose code matches over at most 12 characters.
    return FindFirstRow(*this, [&](const CAlertLimits& r) { return SameStripped(r.szCode, code, 12); });
}

void CPartyAlertTable::LinkAlerts()
{
    // Every link is reset first, so a definition whose entry has disappeared is left at -1 rather
    // than pointing at a stale row.
    for (int i = 0; i < GetCount(); ++i)
        GetRec(i)->nLink = -1;
    const auto find = [this](std::string_view code) { return FindByCode(code); };
    const auto link = [this](int definition, int row) { GetRec(definition)->nLink = row; };
    // The host table looks up each entry's code with `find` and records the entry's row in the
    // definition through `link`. Firms link to participants, and users link to traders.
    if (m_bFirms)
        ParticipantTable().LinkAlerts(find, link);
    else
        TraderTable().LinkAlerts(find, link);
}

void CPartyAlertTable::TestFigure(int32_t link, int figure, const CDouble& value)
{
    // A link of -1, or one left over from an older load, is ignored.
    if (link >= 0 && link < GetCount())
        GetRec(link)->TestValue(figure, value, m_bFirms);
}

void CPartyAlertTable::UpdateViews()
{
    KvUpdateAllDocuments(m_wID);
}

CSecAlertTable::CSecAlertTable()
    : CHostPtrTable<CSecAlertLimits>(0, 8)
    , m_fileGuard(IDS_LOST_SECURITY_ALERTS)
{
}

std::string CSecAlertTable::DefaultPath()
{
    return KvUserFile("secs", "kva");
}

int CSecAlertTable::Load(const char* path)
{
    // The result is discarded, so unlike the party tables a damaged file the user chose still
    // returns 1.
    LoadAlerts<CHostPtrTable<CSecAlertLimits>, CSecAlertLimits>(*this, path, DefaultPath(), kMagic);
    return 1;
}

int CSecAlertTable::Save(const char* path)
{
    return SaveTo(*this, PathOr(path, DefaultPath()));
}

int CSecAlertTable::Serialize(fw::Archive& ar)
{
    return SerializeAlerts<CHostPtrTable<CSecAlertLimits>, CSecAlertLimits>(*this, ar, kMagic);
}

void CSecAlertTable::Free()
{
    FreeAlerts<CHostPtrTable<CSecAlertLimits>>(*this);
}

int CSecAlertTable::FindByCode(std::string_view code)
{
    // Codes longer than 17 characters are cut before the exact comparison, so an 18-character code
    // matches a definition holding its first 17. Trailing blanks are not stripped.
    if (code.size() > 17)
        code = code.substr(0, 17);
    return FindFirstRow(*this, [&](const CSecAlertLimits& r) { return std::string_view(r.szCode) == code; });
}

void CSecAlertTable::LinkAlerts()
{
    for (int i = 0; i < GetCount(); ++i)
        GetRec(i)->nLink = -1;
    SecurityTable().LinkAlerts([this](std::string_view code) { return FindByCode(code); },
        [this](int definition, int row) { GetRec(definition)->nLink = row; });
}

void CSecAlertTable::TestFigure(int32_t link, int figure)
{
    if (link < 0 || link >= GetCount())
        return;
    // Both the definition index and its security row are bounds-checked. TestField reads the
    // security record itself, which is why no value is passed in.
    const int row = GetRec(link)->nLink;
    if (row >= 0 && row < SecurityTable().GetCount())
        GetRec(link)->TestField(figure, *SecurityTable().GetRec(row));
}

void CSecAlertTable::UpdateViews()
{
    // The window id is used because the table was constructed with id 0.
    KvUpdateAllDocuments(kWindowId);
}

void KvRetestChangedAlerts(CPartyAlertTable& table)
{
    for (int d = 0; d < table.GetCount(); ++d) {
        CAlertLimits& def = *table.GetRec(d);
        const int row = def.nLink;
        const bool linked = table.IsFirms() ? row >= 0 && row < ParticipantTable().GetCount()
                                            : row >= 0 && row < TraderTable().GetCount();
        for (int i = 0; i < CAlertLimits::kFigures; ++i) {
            if (!def.anChanged[i])
                continue;
            // Flags are cleared even for unlinked definitions, so a later link does not replay an
            // old change.
            def.anChanged[i] = 0;
            if (!linked)
                continue;
            // Firms are tested with TestField on the participant row, and users with TestUserField
            // on the trader row.
            if (table.IsFirms())
                def.TestField(i, *ParticipantTable().GetRec(row));
            else
                def.TestUserField(i, *TraderTable().GetRec(row));
        }
    }
}

void KvRetestChangedAlerts(CSecAlertTable& table)
{
    for (int d = 0; d < table.GetCount(); ++d) {
        CSecAlertLimits& def = *table.GetRec(d);
        const int row = def.nLink;
        const bool linked = row >= 0 && row < SecurityTable().GetCount();
        for (int i = 0; i < CSecAlertLimits::kFigures; ++i) {
            if (!def.anChanged[i])
                continue;
            def.anChanged[i] = 0;
            if (linked)
                def.TestField(i, *SecurityTable().GetRec(row));
        }
    }
}

namespace {

void SaveOptionFile(KvOptionKind kind, const std::string& path)
{
    CKvTables& t = KvTables();
    int saved = 1;
    // This defaults to the alerts message; only logs and default selections override it. Since
    // saved starts at 1, a kind not listed shows nothing.
    unsigned failed = IDS_CANNOT_SAVE_ALERTS;
    switch (kind) {
    case KvOptionKind::UserAlerts:
        saved = t.userAlerts.Save(path.c_str());
        break;
    case KvOptionKind::FirmAlerts:
        saved = t.firmAlerts.Save(path.c_str());
        break;
    case KvOptionKind::SecurityAlerts:
        saved = t.secAlerts.Save(path.c_str());
        break;
    case KvOptionKind::OrderCountAlerts:
        saved = t.ordCountAlerts.Save(path.c_str());
        break;
    case KvOptionKind::AlertLogs:
        saved = t.alertLog.Save(path.c_str());
        failed = IDS_CANNOT_SAVE_LOGS;
        break;
    case KvOptionKind::DefaultSelections:
        saved = t.defSel.Save(path.c_str());
        failed = IDS_CANNOT_SAVE_DEFAULTS;
        break;
    }
    // A file that could not be written is said so, not passed over.
    if (saved == 0)
        ShowStop(failed);
}

void RestoreOptionFile(KvOptionKind kind, const std::string& path)
{
    CKvTables& t = KvTables();
    // Return values are ignored, because each table's Load shows its own messages.
    switch (kind) {
    case KvOptionKind::UserAlerts:
        t.userAlerts.Load(path.c_str());
        break;
    case KvOptionKind::FirmAlerts:
        t.firmAlerts.Load(path.c_str());
        break;
    case KvOptionKind::SecurityAlerts:
        t.secAlerts.Load(path.c_str());
        break;
    case KvOptionKind::OrderCountAlerts:
        t.ordCountAlerts.Load(path.c_str());
        break;
    case KvOptionKind::AlertLogs:
        t.alertLog.Load(path.c_str());
        break;
    case KvOptionKind::DefaultSelections:
        t.defSel.Load(path.c_str());
        break;
    }
}

} // namespace

void KvConnectAlertTables(CKvTables& t)
{
    // The lambdas hold `t` by reference, which stays valid because it is the static object built
    // in KvTables.
    t.participants.m_alertTest = [&t](int32_t link, int figure, const CDouble& value) {
        t.firmAlerts.TestFigure(link, figure, value);
    };
    t.traders.m_alertTest = [&t](int32_t link, int figure, const CDouble& value) {
        t.userAlerts.TestFigure(link, figure, value);
    };
    // The security test drops the reported value and re-reads the security row instead.
    t.securities.m_alertTest
        = [&t](int32_t link, int figure, const CDouble&) { t.secAlerts.TestFigure(link, figure); };
    // Rows that a resumed snapshot brought after the session began are tested like the others.
    KvSetSnapshotResumedHook([&t](uint16_t tableId) {
        // Only the definitions watching the resumed table are relinked; other table ids change
        // nothing.
        if (tableId == t.securities.GetID())
            t.secAlerts.LinkAlerts();
        else if (tableId == t.participants.GetID())
            t.firmAlerts.LinkAlerts();
        else if (tableId == t.traders.GetID())
            t.userAlerts.LinkAlerts();
    });
    // The alert log is handed over by address, which stays stable for the life of the static
    // tables.
    KvSetAlertLog(&t.alertLog);
    CKvOptionFilesPort& port = KvOptionFilesPort();
    port.save = SaveOptionFile;
    port.restore = RestoreOptionFile;
}
