/*
 * Holds the user table. A snapshot loop fills one row per user, while change reports arrive as
 * whole messages that StoreDataItem splits and hands to DecodeUpdate. An update rewrites the role
 * and status of a known user. Unless the report is marked short, it also rewrites gateway,
 * workstation, flags and party statistics, and runs the alert test on them. Helpers find users by
 * code, name or firm, list codes and names, and pick the rows the logged-on user's rights allow.
 */
#include "kv32/logic/tables/trader_table.h"
#include "kv32/logic/tables/order_common.h"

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
// Rights bits tested by SelectVisible, widest first.
constexpr int kAllRows = 8, kOwnFirm = 4, kOnlySelf = 2;

// Writes the localised yes word or an empty text, cut to the buffer size by snprintf.
void YesWhen(bool yes, char* text, size_t size)
{
    const std::string word = yes ? Kv32TableString(IDS_YES) : std::string();
    std::snprintf(text, size, "%s", word.c_str());
}

} // namespace

void ReadPartyStatistics(CRecordReader& reader, CDouble (&stats)[kPartyStatistics])
{
    // Each statistic is a 16-digit whole-number field, read in order.
    for (CDouble& s : stats)
        s = reader.Decimal(16, 0);
}

void TestPartyStatistics(const std::function<void(int32_t, int, const CDouble&)>& test, int32_t link,
    const CDouble (&stats)[kPartyStatistics])
{
    // A negative link and an empty test both skip the whole call.
    if (link < 0 || !test)
        return;
    for (int i = 0; i < kPartyStatistics; ++i)
        test(link, i, stats[i]);
}

std::string LoggedOnUser()
{
    // The name is cut to 12 characters; without a router object it is empty.
    const std::string user = pvorl != nullptr ? pvorl->User() : std::string();
    return user.substr(0, 12);
}

std::string OwnFirmCode()
{
    // Empty when the logged-on user is not in the table.
    return KvTables().traders.GetFirmCode(LoggedOnUser().c_str());
}

CTraderTable::CTraderTable()
    : CSubscribedTable<CHostPtrTable<TraderRec>>(kTableId, kSnapshotRequest, kChangeRequest)
{
}

void CTraderTable::OnLoad()
{
    // Runs before the first request of every Load, so the colours are reset on each reload.
    m_aColors = { kSystemWindowColor };
    m_aColorNames = { IDS_SUSPENDED_TRADER };
}

int CTraderTable::StoreDataItem(tagTMSG* message)
{
    // Anything but a change message, null included, goes to the base handling. Change messages are
    // split into reports here, so TakeChange is not used.
    if (message == nullptr || message->nType != kChangeRequest)
        return CSubscribedTable<CHostPtrTable<TraderRec>>::StoreDataItem(message);
    DecodeMessageBytes(message, [this](std::string_view report) { return DecodeUpdate(report); });
    return 1;
}

int CTraderTable::Decode(CRecordReader& reader)
{
    const std::string key = reader.TextNoStrip(kNextKeyWidth);
    TraderRec rec;
    // nIndex is the row count at decode time: 0 for the first user.
    rec.nIndex = GetCount();
    CopyText(rec.szCode, reader.Text(12));
    CopyText(rec.szName, reader.Text(30));
    CopyText(rec.szFirm, reader.Text(12));
    CopyText(rec.szRole, reader.Text(12));
    const char status = reader.Char(); // 74
    const char approve = reader.Char(); // 75
    rec.nYFlag = reader.Char() == 'Y' ? 1 : 0; // 76
    CopyText(rec.szPhone, reader.Text(30));
    CopyText(rec.szText, reader.Text(50));
    const char last = reader.Char(); // 157
    if (!reader.Ok())
        return 0;
    TakeStateLetter(status, rec.szStatus, rec.nActive);
    YesWhen(approve == 'Y', rec.szApprove, sizeof rec.szApprove);
    TakeNextKey(key);
    // Only '1' sets the last-record flag.
    fLastRec = last == '1' ? 1 : 0;
    AddRec(rec);
    return 1;
}

int CTraderTable::DecodeUpdate(std::string_view report)
{
    CRecordReader reader(report.data(), report.size());
    const std::string seq = reader.TextNoStrip(kSeqNumWidth);
    const std::string code = reader.Text(12);
    const std::string role = reader.Text(12);
    const char status = reader.Char();
    if (!reader.Ok())
        return 0;
    // The sequence number is taken once the short part reads cleanly, even when the user is
    // unknown.
    TakeSeqNum(seq);
    const int row = FindByCode(code.c_str());
    TraderRec* rec = row >= 0 ? GetRec(row) : nullptr;
    if (rec != nullptr) {
        CopyText(rec->szRole, role);
        TakeStateLetter(status, rec->szStatus, rec->nActive);
    }
    // A '#' at offset 35 marks a short report: only role and status apply, and the call counts as
    // success.
    if (report.size() > 35 && report[35] == '#')
        return 1;
    const std::string gateway = reader.Text(20);
    const std::string workstation = reader.Text(20);
    const char approve = reader.Char();
    const char active = reader.Char();
    const char flag = reader.Char();
    CDouble stats[kPartyStatistics];
    ReadPartyStatistics(reader, stats);
    // A damaged long part returns 0, after role and status may already have been changed.
    if (!reader.Ok())
        return 0;
    // An unknown user's long part is read in full but stored nowhere.
    if (rec == nullptr)
        return 1;
    CopyText(rec->szGateway, gateway);
    CopyText(rec->szWorkstation, workstation);
    YesWhen(approve == 'Y', rec->szApprove, sizeof rec->szApprove);
    YesWhen(active == '1', rec->szActive, sizeof rec->szActive);
    rec->nYFlag = flag == 'Y' ? 1 : 0;
    std::copy(std::begin(stats), std::end(stats), std::begin(rec->aStats));
    TestPartyStatistics(m_alertTest, rec->nAlertLink, rec->aStats);
    return 1;
}

int CTraderTable::FindByCode(const char* userId) const
{
    // const_cast lets the const finder use the row search; the rows are only read.
    return FindFirstRow(*const_cast<CTraderTable*>(this),
        [&](const TraderRec& r) { return SameStripped(r.szCode, userId, 12); });
}

int CTraderTable::FindByName(const char* name) const
{
    return FindFirstRow(*const_cast<CTraderTable*>(this),
        [&](const TraderRec& r) { return SameStripped(r.szName, name, 30); });
}

int CTraderTable::FindByNameAndFirm(const char* name, const char* firmName)
{
    CParticipantTable& participants = KvTables().participants;
    // The firm is looked up by name together with "BROK"; no such firm gives -1.
    const int firm = participants.FindByName(firmName, "BROK");
    if (firm < 0)
        return -1;
    const std::string_view code(participants.GetRec(firm)->szCode);
    return FindFirstRow(
        *this, [&](const TraderRec& r) { return SameStripped(r.szName, name, 30) && code == r.szFirm; });
}

std::string CTraderTable::GetFirmCode(const char* userId) const
{
    const int row = FindByCode(userId);
    return row < 0 ? std::string() : std::string(GetRec(row)->szFirm);
}

std::vector<int> CTraderTable::SelectVisible()
{
    std::vector<int> rows;
    // Only the widest right present decides. For example, rights 6 (own-firm and self bits) shows
    // the whole own firm, not just the user.
    const int rights = KvRightsValue(kSnapshotRequest);
    const std::string self = LoggedOnUser();
    const std::string own = OwnFirmCode();
    for (int i = 0; i < GetCount(); ++i) {
        const TraderRec& r = *GetRec(i);
        bool visible = false;
        if ((rights & kAllRows) != 0)
            visible = true;
        else if ((rights & kOwnFirm) != 0)
            visible = !own.empty() && own == r.szFirm;
        else if ((rights & kOnlySelf) != 0)
            visible = SameStripped(r.szCode, self, 12);
        if (visible)
            rows.push_back(i);
    }
    return rows;
}

std::vector<std::string> CTraderTable::FillSelCodes()
{
    std::vector<std::string> out;
    // Codes of visible rows only, in row order.
    for (int row : SelectVisible())
        out.emplace_back(GetRec(row)->szCode);
    return out;
}

std::vector<std::string> CTraderTable::FillNames()
{
    std::vector<std::string> out;
    for (int i = 0; i < GetCount(); ++i)
        out.emplace_back(GetRec(i)->szName);
    return out;
}

std::vector<std::string> CTraderTable::FillCodes()
{
    std::vector<std::string> out;
    for (int i = 0; i < GetCount(); ++i)
        out.emplace_back(GetRec(i)->szCode);
    return out;
}

std::vector<std::string> CTraderTable::FillNamesOfFirm(const char* firmName)
{
    std::vector<std::string> out;
    CParticipantTable& participants = KvTables().participants;
    const int firm = participants.FindByName(firmName, "BROK");
    if (firm < 0)
        return out;
    const std::string_view code(participants.GetRec(firm)->szCode);
    for (int i = 0; i < GetCount(); ++i) {
        if (code == GetRec(i)->szFirm)
            out.emplace_back(GetRec(i)->szName);
    }
    return out;
}

void CTraderTable::LinkAlerts(const std::function<int(std::string_view code)>& find,
    const std::function<void(int definition, int row)>& link)
{
    LinkRowsToAlerts(*this, 12, find, link);
}

void CTraderTable::SerializeColors(fw::Archive& ar)
{
    SerializeColorArray(ar, m_aColors, m_aColorNames);
}
