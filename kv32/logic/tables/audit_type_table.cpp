/*
 * Loads the audit groups and audit event types as snapshot tables, and gives each type the name of
 * its group from the groups table as it stands at that moment. It also keeps the user's
 * display-mode override per type in a small binary file. ReadAuditOverrides and
 * WriteAuditOverrides convert between the file's bytes and AuditOverride entries. LoadOverrides
 * applies the entries to matching type rows after the type snapshot. Free saves one entry per row
 * through SaveOverrides before the rows are emptied. EffectiveDisplayMode picks the letter that
 * event announcement uses.
 */
#include "kv32/logic/tables/audit_type_table.h"

#include <cstring>
#include <optional>

#include "fw/core/archive.h"
#include "fw/core/msgbox.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/alert_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/table_settings.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/session_core.h"
#include "kvcore/router/kv_trace.h"

namespace {

// A 4-character code plus its terminating zero.
constexpr size_t kCodeField = 5;
// Two code fields, the letter byte and a zero byte: 12 bytes per entry.
constexpr size_t kOverrideEntryBytes = 2 * kCodeField + 2;

// A code field of the file: up to its first zero, never past the field.
std::string CodeFromField(const uint8_t* field)
{
    const char* text = reinterpret_cast<const char*>(field);
    // The length is capped at 4, so the fifth byte never joins the code: "AB\0\0\0" gives "AB" and
    // "ABCDE" gives "ABCD".
    return std::string(text, strnlen(text, kCodeField - 1));
}

} // namespace

bool IsDisplayModeLetter(char letter)
{
    // Any other byte, a space or zero among them, counts as no mode.
    return letter == 'S' || letter == 'P' || letter == 'N';
}

char EffectiveDisplayMode(char eventLetter, const AuditTypeRec* type)
{
    // An event letter of "N" wins over a type override of "P". With a blank event letter, no
    // override and a host letter of "S", the result is "S".
    if (IsDisplayModeLetter(eventLetter))
        return eventLetter;
    if (type == nullptr)
        return 0;
    if (IsDisplayModeLetter(type->szOverride[0]))
        return type->szOverride[0];
    return IsDisplayModeLetter(type->cDisplayMode) ? type->cDisplayMode : 0;
}

CAuditGroupTable::CAuditGroupTable()
    : CSnapshotTable(kTableId, 32, kRequest)
{
}

int CAuditGroupTable::Decode(CRecordReader& reader)
{
    const std::string key = reader.TextNoStrip(kNextKeyWidth);
    AuditGroupRec rec {};
    CopyText(rec.szCode, reader.Text(4));
    CopyText(rec.szName, reader.Text(40));
    const char last = reader.Char();
    if (!reader.Ok())
        return 0;
    // The key is taken only after the whole record was read, so a bad record leaves the next key
    // as it was.
    TakeNextKey(key);
    // A last flag of "1" ends the snapshot loop.
    fLastRec = last == '1' ? 1 : 0;
    rec.nIndex = GetCount();
    AddRec(rec);
    return 1;
}

void CAuditGroupTable::Free()
{
    CSnapshotTable::Free();
    ResetNextKey();
}

int CAuditGroupTable::FindByCode(std::string_view code)
{
    return FindFirstRow(*this, [&](const AuditGroupRec& r) { return SameStripped(r.szCode, code, 4); });
}

std::vector<std::string> CAuditGroupTable::FillList()
{
    std::vector<std::string> names;
    for (int i = 0; i < GetCount(); ++i)
        names.emplace_back(GetRec(i)->szName);
    return names;
}

bool ReadAuditOverrides(std::span<const uint8_t> bytes, std::vector<AuditOverride>& out)
{
    out.clear();
    // Without two bytes there is no count, so out stays empty.
    if (bytes.size() < 2)
        return false;
    // The count is little-endian: bytes 0x03 0x00 give 3.
    const size_t count = static_cast<size_t>(bytes[0]) | static_cast<size_t>(bytes[1]) << 8;
    // The division cannot overflow. 40 bytes hold (40 - 2) / 12 = 3 entries, so a count of 4 is
    // refused. Bytes past the counted entries are ignored.
    if (count > (bytes.size() - 2) / kOverrideEntryBytes)
        return false;
    const uint8_t* entry = bytes.data() + 2;
    for (size_t i = 0; i < count; ++i, entry += kOverrideEntryBytes) {
        AuditOverride o;
        o.group = CodeFromField(entry);
        o.type = CodeFromField(entry + kCodeField);
        // The letter sits at offset 10. The byte at offset 11 is never checked.
        o.letter = static_cast<char>(entry[2 * kCodeField]);
        // A bad entry is skipped, but reading goes on and still returns true.
        if (o.letter != 0 && !IsDisplayModeLetter(o.letter)) {
            KvTrace("audits.kv: entry " + std::to_string(i) + " has no display mode letter; left out");
            continue;
        }
        out.push_back(std::move(o));
    }
    return true;
}

bool WriteAuditOverrides(const std::vector<AuditOverride>& entries, std::vector<uint8_t>& out)
{
    out.clear();
    // The count must fit its 16 bits.
    if (entries.size() > 0xFFFF)
        return false;
    out.reserve(2 + entries.size() * kOverrideEntryBytes);
    out.push_back(static_cast<uint8_t>(entries.size() & 0xFF));
    out.push_back(static_cast<uint8_t>(entries.size() >> 8));
    for (const AuditOverride& e : entries) {
        // A code of 5 bytes or more would leave no room for its terminating zero.
        if (e.group.size() >= kCodeField || e.type.size() >= kCodeField)
            return false;
        for (const std::string* code : { &e.group, &e.type }) {
            // Zero-filled, so a short code is terminated and the padding is fixed.
            uint8_t field[kCodeField] = {};
            std::memcpy(field, code->data(), code->size());
            out.insert(out.end(), field, field + kCodeField);
        }
        out.push_back(static_cast<uint8_t>(e.letter));
        out.push_back(0);
    }
    return true;
}

CAuditEventTypeTable::CAuditEventTypeTable()
    : CSnapshotTable(kTableId, 32, kRequest)
    , m_fileGuard(IDS_LOST_AUDIT_DISPLAY_MODES)
{
}

int CAuditEventTypeTable::Load()
{
    // A failed snapshot returns before any override is read.
    if (CSnapshotTable::Load() == 0)
        return 0;
    // The user's own display modes never stop a logon: a file that cannot be read whole is
    // set aside and the host's modes stand.
    LoadOverrides();
    return 1;
}

int CAuditEventTypeTable::Decode(CRecordReader& reader)
{
    const std::string key = reader.TextNoStrip(kNextKeyWidth);
    AuditTypeRec rec {};
    CopyText(rec.szGroupCode, reader.Text(4));
    CopyText(rec.szTypeCode, reader.Text(4));
    CopyText(rec.szTypeText, reader.Text(40));
    rec.cDisplayMode = reader.Char();
    const char last = reader.Char();
    if (!reader.Ok())
        return 0;
    TakeNextKey(key);
    // A type whose group is not yet in the groups table keeps an empty group name.
    CAuditGroupTable& groups = KvTables().auditGroups;
    const int group = groups.FindByCode(rec.szGroupCode);
    if (group >= 0)
        CopyText(rec.szGroupName, groups.GetRec(group)->szName);
    fLastRec = last == '1' ? 1 : 0;
    rec.nIndex = GetCount();
    AddRec(rec);
    return 1;
}

void CAuditEventTypeTable::OnPostReceive()
{
    KvUpdateAllDocuments(kTableId);
}

void CAuditEventTypeTable::Free()
{
    // Saving comes before the base Free because SaveOverrides takes its entries from the rows.
    // Forget then clears the guard for the next session.
    if (ps != nullptr && m_fileGuard.MayWrite())
        SaveOverrides();
    m_fileGuard.Forget();
    CSnapshotTable::Free();
    ResetNextKey();
}

int CAuditEventTypeTable::FindByKeys(std::string_view group, std::string_view type)
{
    return FindFirstRow(*this, [&](const AuditTypeRec& r) {
        return SameStripped(r.szGroupCode, group, 4) && SameStripped(r.szTypeCode, type, 4);
    });
}

int CAuditEventTypeTable::FindByName(std::string_view text)
{
    return FindFirstRow(*this, [&](const AuditTypeRec& r) { return SameStripped(r.szTypeText, text, 40); });
}

std::vector<std::string> CAuditEventTypeTable::FillList()
{
    std::vector<std::string> texts;
    for (int i = 0; i < GetCount(); ++i)
        texts.emplace_back(GetRec(i)->szTypeText);
    return texts;
}

std::filesystem::path CAuditEventTypeTable::DefaultOverridesPath()
{
    return std::filesystem::path(KvUserFolder()) / kOverridesFile;
}

int CAuditEventTypeTable::LoadOverrides(const std::filesystem::path& path)
{
    KvWaitCursor wait;
    const std::filesystem::path file = path.empty() ? DefaultOverridesPath() : path;
    // The guard gets nullptr for the default file and the explicit path otherwise. A file that
    // does not open returns 1 with nothing changed.
    std::optional<fw::Archive> ar = m_fileGuard.Open(path.empty() ? nullptr : path.c_str(), file.string());
    if (!ar)
        return 1;
    std::vector<AuditOverride> entries;
    // Parsing happens before any row is touched, so a failure changes no override.
    if (!ReadAuditOverrides(ar->bytes(), entries)) {
        KvTrace("audits.kv: " + file.string() + " is damaged");
        // A damaged default file is set aside and returns 1, so logon goes on. A file the user
        // chose gets the error and 0.
        if (path.empty()) {
            m_fileGuard.SetAside(file.string());
            return 1;
        }
        KvMessageBox(Kv32AlertString(IDS_CANNOT_RESTORE_ALERTS), fw::MB_ICONHAND);
        return 0;
    }
    // Entries for unknown types are skipped. For a duplicate entry, the later one wins.
    for (const AuditOverride& e : entries) {
        const int row = FindByKeys(e.group, e.type);
        if (row < 0)
            continue;
        AuditTypeRec* rec = GetRec(row);
        // A zero letter clears the override.
        rec->szOverride[0] = e.letter;
        rec->szOverride[1] = '\0';
    }
    // This is reached only after a successful read, and it marks the file as read so Free may
    // write it back.
    m_fileGuard.Read();
    return 1;
}

int CAuditEventTypeTable::SaveOverrides(const std::filesystem::path& path)
{
    KvWaitCursor wait;
    const std::filesystem::path file = path.empty() ? DefaultOverridesPath() : path;
    std::vector<AuditOverride> entries;
    entries.reserve(static_cast<size_t>(GetCount()));
    // Every row gives an entry, rows without an override too (letter 0), so the file mirrors the
    // whole table.
    for (int i = 0; i < GetCount(); ++i) {
        const AuditTypeRec* rec = GetRec(i);
        entries.push_back({ rec->szGroupCode, rec->szTypeCode, rec->szOverride[0] });
    }
    std::vector<uint8_t> bytes;
    bool saved = WriteAuditOverrides(entries, bytes);
    if (saved) {
        fw::Archive ar;
        ar.writeBytes(bytes);
        saved = ar.saveFile(file);
    }
    // A failure to encode and a failure to save show the same message.
    if (!saved) {
        KvMessageBox(Kv32AlertString(IDS_CANNOT_SAVE_ALERTS), fw::MB_ICONHAND);
        return 0;
    }
    return 1;
}
