/*
 * Decodes market and instrument records: snapshot records are appended in arrival order with their
 * row as index, and change records update the state of a known code. In both, every field is read
 * before anything is taken, so a short record changes no key, sequence number or row.
 */
#include "kv32/logic/tables/market_table.h"

#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/app_core_base.h"

CCodeNameStateTable::CCodeNameStateTable(uint16_t tableId, int snapshotRequest, int changeRequest)
    : CSubscribedTable<CHostTable<MarketRec>>(tableId, snapshotRequest, changeRequest)
{
}

int CCodeNameStateTable::Decode(CRecordReader& reader)
{
    const std::string key = reader.TextNoStrip(kNextKeyWidth);
    MarketRec rec {};
    rec.nIndex = GetCount();
    CopyText(rec.szCode, reader.Text(4));
    CopyText(rec.szName, reader.Text(30));
    const char state = reader.Char();
    const char last = reader.Char();
    // A short record returns 0 without advancing the next key or adding a row.
    if (!reader.Ok())
        return 0;
    TakeStateLetter(state, rec.szState, rec.nState);
    TakeNextKey(key);
    // Only '1' marks the last snapshot record.
    fLastRec = last == '1' ? 1 : 0;
    AddRec(rec);
    return 1;
}

int CCodeNameStateTable::DecodeUpdate(CRecordReader& reader)
{
    const std::string seq = reader.TextNoStrip(kSeqNumWidth);
    const std::string code = reader.Text(4);
    const char state = reader.Char();
    if (!reader.Ok())
        return 0;
    // The sequence number advances even when the code is unknown and nothing is updated.
    TakeSeqNum(seq);
    const int row = FindByCode(code.c_str());
    if (row < 0)
        return 0;
    TakeStateLetter(state, GetRec(row)->szState, GetRec(row)->nState);
    return 1;
}

int CCodeNameStateTable::FindByCode(const char* code)
{
    return FindFirstRow(*this, [&](const MarketRec& r) { return SameStripped(r.szCode, code, 4); });
}

std::vector<std::string> CCodeNameStateTable::FillList()
{
    std::vector<std::string> names;
    for (int i = 0; i < GetCount(); ++i)
        names.emplace_back(GetRec(i)->szName);
    return names;
}
