/*
 * Loads the ready-made message texts in request loops keyed by the last reply. Each reply record
 * is appended after being read whole.
 */
#include "kv32/logic/tables/message_text_table.h"

#include <utility>

#include "kv32/logic/tables/record_text.h"
#include "kvcore/app/app_core_base.h"

CMessageTextTable::CMessageTextTable()
    : CHostTable<MessageTextRec>(0, 8)
{
}

int CMessageTextTable::Load()
{
    ResetNextKey();
    m_bFirstRequest = true;
    return RunSnapshotLoop(kRequest, this, [this](KvFieldWriter& w) {
        // The flag is reset before each loop, so only the loop's first request sends the start
        // key.
        if (std::exchange(m_bFirstRequest, false))
            w.Text("0000000000", 10);
        else
            AppendNextKey(w);
    });
}

void CMessageTextTable::Free()
{
    CHostTable<MessageTextRec>::Free();
    ResetNextKey();
}

void CMessageTextTable::TakeRecord(int type, CRecordReader& reader)
{
    // Records of other request types are ignored.
    if (type == kRequest)
        Decode(reader);
}

int CMessageTextTable::Decode(CRecordReader& reader)
{
    const std::string key = reader.TextNoStrip(kNextKeyWidth);
    MessageTextRec rec {};
    CopyText(rec.szName, reader.Text(30));
    CopyText(rec.szText, reader.Text(255));
    const char last = reader.Char();
    if (!reader.Ok())
        return 0;
    // The key is kept in the record only after the whole record has been read.
    CopyText(rec.szKey, key);
    TakeNextKey(key);
    fLastRec = last == '1' ? 1 : 0;
    AddRec(rec);
    return 1;
}
