/*
 * Keeps the trading schedule current from replies to standing request 85. Load and Free switch the
 * table between loaded and not loaded, and UpdateReq sends the request only while it is loaded,
 * with the sequence number Decode last kept. Decode reads one fixed-width record, updates the
 * record with the same event code or appends a new one, and turns the board, instrument and
 * security codes into names through their own tables. After each receive, the documents linked to
 * this table are updated.
 */
#include "kv32/logic/tables/schedule_table.h"
#include "kv32/logic/tables/order_common.h"

#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/app_core_base.h"

CFlagTable2::CFlagTable2()
    : CHostPtrTable<ScheduleRec>(kTableId, 8)
{
}

int CFlagTable2::Load()
{
    CHostPtrTable<ScheduleRec>::Free();
    m_bLoaded = true;
    return 1;
}

int CFlagTable2::UpdateReq()
{
    // Before Load, or after Free, no request goes out and 0 is returned.
    if (!m_bLoaded)
        return 0;
    // The writer appends the sequence number that TakeSeqNum kept from the latest record decoded.
    return SendStandingRequest(kRequest, this, [this](KvFieldWriter& w) { AppendSeqNum(w); });
}

void CFlagTable2::Free()
{
    CHostPtrTable<ScheduleRec>::Free();
    m_bLoaded = false;
}

void CFlagTable2::OnPostReceive()
{
    KvUpdateAllDocuments(GetID());
}

void CFlagTable2::TakeRecord(int type, CRecordReader& reader)
{
    // Types 26 and 91 reach this table too; they carry nothing it keeps.
    if (type == kRequest)
        Decode(reader);
}

int CFlagTable2::Decode(CRecordReader& reader)
{
    const std::string seq = reader.TextNoStrip(kSeqNumWidth);
    const std::string code = reader.Text(12);
    const std::string timeText = reader.TextNoStrip(6);
    const int32_t priority = reader.Int(2);
    const std::string transition = reader.Text(12);
    const std::string board = reader.Text(4);
    const std::string instrument = reader.Text(4);
    const std::string security = reader.TextNoStrip(12);
    const char pending = reader.Char();
    const char second = reader.Char();
    // Every field is read before the check, so a short record changes nothing, keeps no sequence
    // number and returns 0.
    if (!reader.Ok())
        return 0;
    TakeSeqNum(seq);

    // A known code is updated in place and keeps its nIndex and code; a new one gets the count
    // before it is added, so the fourth record added gets 3.
    const int found = FindByCode(code);
    ScheduleRec rec = found >= 0 ? *GetRec(found) : ScheduleRec {};
    if (found < 0) {
        rec.nIndex = GetCount();
        CopyText(rec.szCode, code);
    }
    CopyText(rec.szTime, timeText);
    // Reset first, so a time shorter than 6 characters leaves an empty time and not the one from
    // the record's last update.
    rec.time = CDateTime();
    if (timeText.size() == 6)
        rec.time.SetTimeVORL(timeText.c_str());
    rec.nPriority = priority;
    CopyText(rec.szTransition, transition);
    CopyText(rec.szBoard, board);
    // Names are looked up again on every update; a code missing from its table gives an empty
    // name.
    const int b = BoardTable().FindByCode(board.c_str());
    CopyText(rec.szBoardName, b >= 0 ? BoardTable().GetRec(b)->szName : "");
    CopyText(rec.szInstrument, instrument);
    const int in = InstrumentTable().FindByCode(instrument.c_str());
    CopyText(rec.szInstrumentName, in >= 0 ? InstrumentTable().GetRec(in)->szName : "");
    CopyText(rec.szSecurity, security);
    const int s = SecurityTable().FindByInstrument(security);
    CopyText(rec.szSecurityName, s >= 0 ? SecurityTable().GetRec(s)->szShortName : "");
    CopyText(rec.szPending, Kv32TableString(pending == 'Y' ? IDS_YES : IDS_NO));
    // Only '1' sets the flag; any other byte clears it.
    rec.nSecondFlag = second == '1' ? 1 : 0;
    if (found >= 0)
        *GetRec(found) = rec;
    else
        AddRec(rec);
    return 1;
}

int CFlagTable2::FindByCode(std::string_view code)
{
    return FindFirstRow(*this, [&](const ScheduleRec& r) { return SameStripped(r.szCode, code, 12); });
}

void CFlagTable2::SerializeColors(fw::Archive& ar)
{
    SerializeColorArray(ar, m_aColors, m_aColorNames);
}
