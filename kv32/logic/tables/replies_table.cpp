/*
 * AddReply numbers each new record by the current count, and SetMessage writes the host's answer
 * into an existing record, ignoring indexes outside the table.
 */
#include "kv32/logic/tables/replies_table.h"

#include "kv32/logic/tables/record_text.h"

CRepliesTable::CRepliesTable()
    : CHostTable<RepliesRec>(kTableId, 4)
{
}

int CRepliesTable::AddReply(std::string_view identifier)
{
    RepliesRec rec {};
    rec.nIndex = GetCount();
    CopyText(rec.szIdentifier, identifier);
    return AddRec(rec);
}

void CRepliesTable::SetMessage(int i, std::string_view text)
{
    if (i < 0 || i >= GetCount())
        return;
    CopyText(GetRec(i)->szMessage, text);
}
