/*
 * Decodes the participant snapshot and its change reports into the table's records, and answers
 * lookups and pick lists over them. Snapshot records go through Decode, which appends each whole
 * record and hands its key to TakeNextKey. Messages of the change type are split by StoreDataItem
 * into reports for DecodeUpdate, which finds the row by code and overwrites its state, count, flag
 * and statistics. The selection helpers build lists of row indexes (all rows, the rows the user
 * may see, or the trading rows), and Collect turns a list into codes or names.
 */
#include "kv32/logic/tables/participant_table.h"
#include "kv32/logic/tables/order_common.h"

#include <strings.h>

#include "kv32/logic/host/permissions.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/message_bytes.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/router/cvorl.h"

namespace {

// The system's window colour: the window layer resolves it when it paints.
constexpr uint32_t kSystemWindowColor = 0x80000005u;
// The bit of the rights for the snapshot request that lets SelectVisible return every row instead
// of only the user's own firm.
constexpr int kAllRows = 8;

} // namespace

CParticipantTable::CParticipantTable()
    : CSubscribedTable<CHostPtrTable<ParticipantRec>>(kTableId, kSnapshotRequest, kChangeRequest)
{
}

void CParticipantTable::OnLoad()
{
    // Adds the default entry only while the array is empty, so colours already present stay as
    // they are and a repeated load adds no second default.
    if (m_aColors.empty()) {
        m_aColors.push_back(kSystemWindowColor);
        m_aColorNames.push_back(0);
    }
}

int CParticipantTable::Decode(CRecordReader& reader)
{
    // Fields are read in wire order; the offsets in the line comments follow from the widths, e.g.
    // the phone and text end at 84 + 4 + 30 + 50 = 168.
    const std::string key = reader.TextNoStrip(kNextKeyWidth);
    ParticipantRec rec;
    CopyText(rec.szCode, reader.Text(12));
    CopyText(rec.szName, reader.Text(30));
    const char status = reader.Char(); // 50
    rec.dNumber51 = reader.Decimal(16, 0);
    rec.dNumber67 = reader.Decimal(16, 0);
    rec.nYFlag = reader.Char() == 'Y' ? 1 : 0; // 83
    CopyText(rec.szType, reader.Text(4));
    CopyText(rec.szPhone, reader.Text(30));
    CopyText(rec.szText, reader.Text(50));
    const char last = reader.Char(); // 168
    // Ok is checked once after every read, so a record cut short stores nothing, takes no key and
    // leaves fLastRec as it was.
    if (!reader.Ok())
        return 0;
    // Only 'S' or 'A' set the state text and nActive; any other letter leaves the record's
    // defaults of empty text and 0.
    TakeStateLetter(status, rec.szStatus, rec.nActive);
    TakeNextKey(key);
    // '1' in the final field marks the last record; any other character clears the flag.
    fLastRec = last == '1' ? 1 : 0;
    AddRec(rec);
    return 1;
}

int CParticipantTable::DecodeUpdate(std::string_view report)
{
    CRecordReader reader(report.data(), report.size());
    const std::string seq = reader.TextNoStrip(kSeqNumWidth);
    const std::string code = reader.Text(12);
    const char status = reader.Char();
    if (!reader.Ok())
        return 0;
    // The sequence number is kept even when the code names no row.
    TakeSeqNum(seq);
    const int row = FindByCode(code.c_str());
    ParticipantRec* rec = row >= 0 ? GetRec(row) : nullptr;
    if (rec != nullptr)
        TakeStateLetter(status, rec->szStatus, rec->nActive);
    // Byte 23 is the one right after the status letter, so a '#' there makes a status-only report:
    // count, flag and statistics stay untouched.
    if (report.size() > 23 && report[23] == '#')
        return 1;
    const int32_t count = reader.Int(4);
    const char flag = reader.Char();
    CDouble stats[kPartyStatistics];
    ReadPartyStatistics(reader, stats);
    // A cut statistics part returns 0, but the sequence number and state change above are already
    // kept.
    if (!reader.Ok())
        return 0;
    // An unknown code still counts as a report read whole.
    if (rec == nullptr)
        return 1;
    rec->nActiveCount = count;
    rec->nYFlag = flag == 'Y' ? 1 : 0;
    std::copy(std::begin(stats), std::end(stats), std::begin(rec->aStats));
    // The alert test sees the new statistics with the row's alert link, which stays -1 until
    // LinkAlerts sets it.
    TestPartyStatistics(m_alertTest, rec->nAlertLink, rec->aStats);
    return 1;
}

int CParticipantTable::StoreDataItem(tagTMSG* message)
{
    // Null messages and every other type, the snapshot included, go to the base class; change
    // messages always return 1 whatever their reports decode to.
    if (message == nullptr || message->nType != kChangeRequest)
        return CSubscribedTable<CHostPtrTable<ParticipantRec>>::StoreDataItem(message);
    DecodeMessageBytes(message, [this](std::string_view report) { return DecodeUpdate(report); });
    return 1;
}

int CParticipantTable::FindByCode(const char* code)
{
    // The first match wins, so a duplicate code always resolves to its lowest row.
    return FindFirstRow(*this, [&](const ParticipantRec& r) { return SameStripped(r.szCode, code, 12); });
}

int CParticipantTable::FindByName(const char* name, const char* type1, const char* type2)
{
    return FindFirstRow(*this, [&](const ParticipantRec& r) {
        if (!SameStripped(r.szName, name, 30))
            return false;
        // Without type1 any type matches; type2 only counts when type1 is given.
        if (type1 == nullptr)
            return true;
        return std::string_view(r.szType) == type1 || (type2 != nullptr && std::string_view(r.szType) == type2);
    });
}

std::vector<int> CParticipantTable::SelectVisible()
{
    std::vector<int> rows;
    const bool all = (KvRightsValue(kSnapshotRequest) & kAllRows) != 0;
    // Without the rights bit an empty own firm code yields no rows at all.
    const std::string own = all ? std::string() : OwnFirmCode();
    for (int i = 0; i < GetCount(); ++i) {
        if (all || (!own.empty() && own == GetRec(i)->szCode))
            rows.push_back(i);
    }
    return rows;
}

std::vector<std::string> CParticipantTable::Collect(const std::vector<int>& rows, bool names)
{
    std::vector<std::string> out;
    for (int row : rows)
        out.emplace_back(names ? GetRec(row)->szName : GetRec(row)->szCode);
    return out;
}

namespace {
std::vector<int> AllRows(int count)
{
    std::vector<int> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[static_cast<size_t>(i)] = i;
    return rows;
}
} // namespace

std::vector<std::string> CParticipantTable::FillSelCodes() { return Collect(SelectVisible(), false); }
std::vector<std::string> CParticipantTable::FillSelNames() { return Collect(SelectVisible(), true); }
std::vector<std::string> CParticipantTable::FillCodes() { return Collect(AllRows(GetCount()), false); }
std::vector<std::string> CParticipantTable::FillNames() { return Collect(AllRows(GetCount()), true); }

bool CParticipantTable::HasTrader(const char* code) const
{
    CTraderTable& traders = KvTables().traders;
    // Firm codes are compared without regard to case; each call walks the whole trader table, so
    // TradingRows costs rows times traders.
    return FindFirstRow(traders, [&](const TraderRec& t) { return strcasecmp(t.szFirm, code) == 0; }) >= 0;
}

std::vector<int> CParticipantTable::TradingRows(bool withExchange)
{
    std::vector<int> rows;
    for (int i = 0; i < GetCount(); ++i) {
        const std::string_view type(GetRec(i)->szType);
        if ((type == "BROK" || (withExchange && type == "EXCH")) && HasTrader(GetRec(i)->szCode))
            rows.push_back(i);
    }
    return rows;
}

std::vector<std::string> CParticipantTable::FillBrokerCodes() { return Collect(TradingRows(false), false); }
std::vector<std::string> CParticipantTable::FillBrokerNames() { return Collect(TradingRows(false), true); }
std::vector<std::string> CParticipantTable::FillMemberNames() { return Collect(TradingRows(true), true); }

void CParticipantTable::LinkAlerts(
    const std::function<int(std::string_view code)>& find, const std::function<void(int definition, int row)>& link)
{
    // 12 is the width of the participant code.
    LinkRowsToAlerts(*this, 12, find, link);
}

void CParticipantTable::SerializeColors(fw::Archive& ar)
{
    SerializeColorArray(ar, m_aColors, m_aColorNames);
}
