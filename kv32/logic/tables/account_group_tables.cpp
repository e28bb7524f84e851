/*
 * Fetches, in pages, the groups of the user's firm and one group's accounts or active users.
 * RunRequest builds the request key and runs the snapshot loop. TakeRecord passes only the table's
 * own reply type to Decode, which reads the header through ReadHeader and then adds the rows.
 */
#include "kv32/logic/tables/account_group_tables.h"

#include <algorithm>
#include <optional>
#include <string>

#include "kv32/logic/host/request_fields.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/trader_table.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"

template <class TRecord> int CCodeTableBase<TRecord>::RunRequest(const std::string* group)
{
    // Cleared before the loop; ReadHeader sets it once a page ends the snapshot.
    fLastRec = 0;
    const std::string firm = OwnFirmCode();
    if (firm.empty())
        KvMessageBox(Kv32TableString(IDS_NO_USER_FIRM), fw::MB_ICONSTOP);
    // The key's builder may outlive this call (a cut snapshot keeps it for the poll that asks
    // for the rest): it holds copies, never the caller's locals.
    const std::optional<std::string> groupCode
        = group != nullptr ? std::optional<std::string>(*group) : std::nullopt;
    RunSnapshotLoop(m_nRequest, this, [this, firm, groupCode](KvFieldWriter& w) {
        // Key layout: an 8-byte resume key, the 12-byte firm, then for 61 and 62 a 12-byte group,
        // so the echoed key ends at byte 20 or 32, each table's m_nEndByte.
        AppendPaddedField(w, 8, this->m_szNextKey, true);
        AppendPaddedField(w, 12, firm.c_str(), false);
        if (groupCode)
            AppendPaddedField(w, 12, groupCode->c_str(), false);
    });
    return 1;
}

template <class TRecord> int CCodeTableBase<TRecord>::ReadHeader(CRecordReader& reader, size_t entryWidth)
{
    // Reads the resume key, skips the rest of the echoed key, then reads the end byte and an
    // 8-digit entry count.
    const std::string key = reader.TextNoStrip(8);
    reader.Skip(m_nEndByte - 8);
    const char end = reader.Char();
    const int32_t count = reader.Int(8);
    if (!reader.Ok())
        return -1;
    this->TakeNextKey(key);
    const int32_t held = static_cast<int32_t>(reader.Remaining() / entryWidth);
    // For example, a count of 50 with 420 bytes left and 42-byte entries gives held 10, so 10 rows
    // are read; a negative count gives 0.
    const int32_t rows = std::clamp(count, 0, held);
    // Any non-zero end byte ends the loop; so does a page without rows, which
    // could only be followed by more of the same.
    fLastRec = end != '\0' || rows == 0 ? 1 : 0;
    return rows;
}

// The members are defined only in this file, so each record type used has to be instantiated here.
template class CCodeTableBase<GroupRec>;
template class CCodeTableBase<GroupAccountRec>;
template class CCodeTableBase<GroupUserRec>;

CCodeTable60::CCodeTable60()
    : CCodeTableBase<GroupRec>(60, 20)
{
}

int CCodeTable60::Decode(CRecordReader& reader)
{
    // A copy reads the owner from bytes 8 to 19, the echoed firm, while the main reader stays at
    // the header.
    CRecordReader owner = reader;
    owner.Skip(8);
    const std::string ownerCode = owner.Text(12);
    const int count = ReadHeader(reader, 42);
    if (count < 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        GroupRec rec {};
        CopyText(rec.szCode, reader.Text(12));
        CopyText(rec.szName, reader.Text(30));
        CopyText(rec.szOwner, ownerCode);
        DecodeGuarded([&] { AddRec(rec); });
    }
    return 1;
}

CCodeTable61::CCodeTable61()
    : CCodeTableBase<GroupAccountRec>(61, 32)
{
}

int CCodeTable61::Decode(CRecordReader& reader)
{
    const int count = ReadHeader(reader, 42);
    if (count < 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        GroupAccountRec rec {};
        CopyText(rec.szCode, reader.Text(12));
        CopyText(rec.szName, reader.Text(30));
        DecodeGuarded([&] { AddRec(rec); });
    }
    return 1;
}

CCodeTable62::CCodeTable62()
    : CCodeTableBase<GroupUserRec>(62, 32)
{
}

int CCodeTable62::Decode(CRecordReader& reader)
{
    const int count = ReadHeader(reader, 13);
    if (count < 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        GroupUserRec rec {};
        CopyText(rec.szCode, reader.Text(12));
        // The state byte is read for every entry, kept or not, so the next entry starts 13 bytes
        // on.
        if (reader.Char() == 'A')
            DecodeGuarded([&] { AddRec(rec); });
    }
    return 1;
}
