/*
 * Holds the sector snapshot from request 23: Decode appends each record with its arrival position
 * as nIndex, keeps the key for continuing, and sets fLastRec from the record's last byte.
 * FindByCode serves the security table's lookups.
 */
#include "kv32/logic/tables/sector_table.h"

#include "kv32/logic/tables/record_text.h"
#include "kvcore/app/app_core_base.h"

CSectorTable::CSectorTable()
    : CSnapshotTable<CHostTable<SectorRec>>(0, 8, kRequest)
{
}

int CSectorTable::Decode(CRecordReader& reader)
{
    const std::string key = reader.TextNoStrip(kNextKeyWidth);
    SectorRec rec {};
    rec.nIndex = GetCount();
    CopyText(rec.szCode, reader.Text(4));
    CopyText(rec.szName, reader.Text(30));
    const char last = reader.Char();
    if (!reader.Ok())
        return 0;
    // The key is kept only once the whole record has read correctly.
    TakeNextKey(key);
    fLastRec = last == '1' ? 1 : 0;
    AddRec(rec);
    return 1;
}

int CSectorTable::FindByCode(const char* code)
{
    // The key made once: every security of a snapshot looks its code up here.
    const std::string_view key = StrippedKey(code, 4);
    return FindFirstRow(*this, [&](const SectorRec& r) { return std::string_view(r.szCode) == key; });
}
