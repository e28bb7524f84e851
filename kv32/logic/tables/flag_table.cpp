/*
 * Decodes snapshot records of request 116 into flag records and answers look-ups by letter and
 * lists for dialogs. Each record carries the resume key, which is taken into the table's state for
 * the next page, and the last-record flag, which ends the snapshot loop. Look-ups scan the rows in
 * order, so the first record of a letter wins.
 */
#include "kv32/logic/tables/flag_table.h"

#include "kv32/logic/tables/record_text.h"
#include "kvcore/app/app_core_base.h"

CFlagTable::CFlagTable()
    : CSnapshotTable<CHostPtrTable<FlagRec>>(0, 8, kRequest)
{
}

int CFlagTable::Decode(CRecordReader& reader)
{
    const std::string key = reader.TextNoStrip(kNextKeyWidth);
    FlagRec rec;
    rec.cLetter = reader.Char();
    rec.cSecond = reader.Char();
    rec.cEnabled = reader.Char();
    CopyText(rec.szName, reader.Text(30));
    const char last = reader.Char();
    // A short record changes neither the resume key nor the last-record flag.
    if (!reader.Ok())
        return 0;
    TakeNextKey(key);
    // Only '1' ends the snapshot; any other character asks for another page.
    fLastRec = last == '1' ? 1 : 0;
    AddRec(rec);
    return 1;
}

int CFlagTable::FindByLetter(char letter) const
{
    return FindFirstRow(*const_cast<CFlagTable*>(this), [&](const FlagRec& r) { return r.cLetter == letter; });
}

std::string CFlagTable::NameOf(char letter) const
{
    const int i = FindByLetter(letter);
    return i < 0 ? std::string() : std::string(GetRec(i)->szName);
}

int CFlagTable::GetNthEnabled(int n) const
{
    for (int i = 0; i < GetCount(); ++i) {
        // n counts down at enabled rows only: with rows Y, N, Y, n = 1 returns 2.
        if (GetRec(i)->cEnabled == 'Y' && n-- == 0)
            return i;
    }
    return -1;
}

int CFlagTable::FillList(std::vector<std::string>& names) const
{
    // Starting at 0 means that no enabled record gives the same result as the first record being
    // the last enabled one.
    int lastEnabled = 0;
    for (int i = 0; i < GetCount(); ++i) {
        // Names are appended without clearing first, so the returned row index matches a list
        // position only when names started out empty.
        names.emplace_back(GetRec(i)->szName);
        if (GetRec(i)->cEnabled == 'Y')
            lastEnabled = i;
    }
    return lastEnabled;
}

int CFlagTable::FillEnabled(std::vector<std::string>& names) const
{
    int lastAdded = 0;
    for (int i = 0; i < GetCount(); ++i) {
        if (GetRec(i)->cEnabled == 'Y') {
            names.emplace_back(GetRec(i)->szName);
            // This is a position in names, counting any entries that were there before the call.
            lastAdded = static_cast<int>(names.size()) - 1;
        }
    }
    return lastAdded;
}
