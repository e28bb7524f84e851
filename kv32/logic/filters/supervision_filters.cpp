/*
 * Implements the criteria of the audit trail, alert log and order counting windows. Each class
 * follows the same pattern. The constructor calls Reset. Match passes everything while
 * m_bNoFiltering is nonzero, and otherwise requires each list whose all-flag is 0 to hold the
 * record's value. Exchange stores only the flag when filtering is off. GetDescription adds a short
 * summary to the title. The alert log is the exception: each kind of entry is checked only against
 * the lists that concern it, and date bounds come before the time-of-day window.
 */
#include "kv32/logic/filters/supervision_filters.h"

#include "kv32/logic/res/criteria_strings.h"
#include "kv32/logic/tables/alert_log_port.h"
#include "kv32/logic/tables/all_tables.h"

using namespace criteria;

// ---- audit trail

CAuditsFilter::CAuditsFilter()
{
    Reset();
}

void CAuditsFilter::Reset()
{
    m_bNoFiltering = 1;
    m_bAllBoards = m_bAllSecurities = m_bAllUsers = m_bAllFirms = m_bAllTypes = m_bAllGroups = 1;
    m_aBoards.clear();
    m_aSecurities.clear();
    m_aUsers.clear();
    m_aFirms.clear();
    m_aTypes.clear();
    m_aGroups.clear();
    m_tFromTime = CDateTime();
    m_tToTime = CDateTime();
}

bool CAuditsFilter::Match(const AuditEventRec& rec) const
{
    if (m_bNoFiltering != 0)
        return true;
    // Audit events carry the board inside the security key, so the board and security tests read
    // the same field.
    if (m_bAllBoards == 0 && !BoardListed(m_aBoards, BoardOfKey(rec.szSecurityCode)))
        return false;
    if (m_bAllSecurities == 0 && !SecurityListed(m_aSecurities, rec.szSecurityCode))
        return false;
    if (m_bAllUsers == 0 && !TextListed(m_aUsers, rec.szUser))
        return false;
    if (m_bAllFirms == 0 && !TextListed(m_aFirms, rec.szFirm))
        return false;
    if (m_bAllTypes == 0 && !TextListed(m_aTypes, rec.szTypeText))
        return false;
    if (m_bAllGroups == 0 && !TextListed(m_aGroups, rec.szGroupName))
        return false;
    // Last comes the time-of-day window on the event time.
    return InTimeOfDayWindow(m_tFromTime, m_tToTime, rec.time);
}

void CAuditsFilter::Serialize(fw::Archive& ar)
{
    SerializeCriteria(*this, ar);
}

void CAuditsFilter::Exchange(fw::Archive& ar)
{
    SerializeWord(ar, m_bNoFiltering);
    if (m_bNoFiltering != 0)
        return;
    // Boards are stored before securities here, the reverse of the order window criteria. The
    // order is this archive's layout.
    SerializeBoards(ar, m_bAllBoards, m_aBoards);
    SerializeSecurities(ar, m_bAllSecurities, m_aSecurities);
    SerializeTexts(ar, m_bAllUsers, m_aUsers);
    SerializeTexts(ar, m_bAllFirms, m_aFirms);
    SerializeTexts(ar, m_bAllTypes, m_aTypes);
    SerializeTexts(ar, m_bAllGroups, m_aGroups);
    SerializeDateTime(ar, m_tFromTime);
    SerializeDateTime(ar, m_tToTime);
}

void CAuditsFilter::GetDescription(std::string& title) const
{
    if (m_bNoFiltering != 0)
        return;
    std::string text;
    // Only the time bounds are described. The lists never appear in the title.
    if (m_tFromTime.IsValid())
        text += BoundText(IDS_CRITERIA_FROM, m_tFromTime.FormatTime());
    if (m_tToTime.IsValid())
        text += BoundText(IDS_CRITERIA_TO, m_tToTime.FormatTime());
    AppendDescription(title, text);
}

// ---- alert log

CLogsFilter::CLogsFilter()
{
    Reset();
}

void CLogsFilter::Reset()
{
    m_bNoFiltering = 1;
    m_bShowMessages = m_bShowNews = m_bShowMarketMakerAlerts = m_bShowUserAlerts = m_bShowFirmAlerts = 1;
    m_bShowSecurityAlerts = m_bShowSupervisorOperations = m_bShowOrderCountingAlerts = 1;
    m_bAllBoards = m_bAllSecurities = m_bAllUsers = m_bAllFirms = 1;
    m_aBoards.clear();
    m_aSecurities.clear();
    m_aUsers.clear();
    m_aFirms.clear();
    m_tFromDate = CDateTime();
    m_tToDate = CDateTime();
    m_tFromTime = CDateTime();
    m_tToTime = CDateTime();
}

namespace {

// The board code of an entry: inside the security key when the entry names a
// security, else the board field, where order counting puts its board code.
std::string_view LogBoardCode(const CLogEntry& entry)
{
    // An entry that names a security takes its board from the key, even when szBoardName is
    // filled.
    if (entry.szSecurity[0] != '\0')
        return BoardOfKey(entry.szSecurity);
    // At most 4 characters of szBoardName are read, so the code is bounded even without a
    // terminating null.
    return std::string_view(entry.szBoardName, strnlen(entry.szBoardName, 4));
}

} // namespace

bool CLogsFilter::Match(const CLogEntry& entry) const
{
    if (m_bNoFiltering != 0)
        return true;
    // All four list tests are worked out up front, and each kind below uses only those that apply.
    // Example: a firm alert for an unlisted user still shows, since only the firm list counts for
    // it.
    const bool boards = m_bAllBoards != 0 || BoardListed(m_aBoards, LogBoardCode(entry));
    const bool securities = m_bAllSecurities != 0 || SecurityListed(m_aSecurities, entry.szSecurity);
    const bool users = m_bAllUsers != 0 || TextListed(m_aUsers, entry.szUser);
    const bool firms = m_bAllFirms != 0 || TextListed(m_aFirms, entry.szFirm);
    bool shown = false;
    switch (entry.nKind) {
    case kMarketMakerAlertKind:
        shown = m_bShowMarketMakerAlerts != 0 && boards && securities && users && firms;
        break;
    case LOG_KIND_USER_ALERT:
        shown = m_bShowUserAlerts != 0 && users;
        break;
    case LOG_KIND_FIRM_ALERT:
        shown = m_bShowFirmAlerts != 0 && firms;
        break;
    case LOG_KIND_SECURITY_ALERT:
        shown = m_bShowSecurityAlerts != 0 && boards && securities;
        break;
    case LOG_KIND_NEWS:
        shown = m_bShowNews != 0;
        break;
    case LOG_KIND_MESSAGE:
        shown = m_bShowMessages != 0 && users;
        break;
    case LOG_KIND_TRADING_EVENT:
        shown = m_bShowSupervisorOperations != 0;
        break;
    case LOG_KIND_ORDER_COUNT:
        shown = m_bShowOrderCountingAlerts != 0 && boards && firms;
        break;
    // Any other kind is hidden while filtering is on.
    default:
        break;
    }
    if (!shown)
        return false;
    const CDateTime& when = entry.time;
    // An entry without a valid time passes every date and time bound.
    if (!when.IsValid())
        return true;
    // Inclusive, so that the whole days the dialog sets show every entry of them.
    if (m_tFromDate.IsValid() && m_tFromDate > when)
        return false;
    if (m_tToDate.IsValid() && m_tToDate < when)
        return false;
    // The time-of-day window is checked last, after both date bounds.
    return InTimeOfDayWindow(m_tFromTime, m_tToTime, when);
}

void CLogsFilter::Serialize(fw::Archive& ar)
{
    SerializeCriteria(*this, ar);
}

void CLogsFilter::Exchange(fw::Archive& ar)
{
    SerializeWord(ar, m_bNoFiltering);
    if (m_bNoFiltering != 0)
        return;
    // The eight kind switches come right after the flag, before the lists, in this archive.
    for (int32_t* shown :
        { &m_bShowMessages, &m_bShowNews, &m_bShowMarketMakerAlerts, &m_bShowUserAlerts, &m_bShowFirmAlerts,
            &m_bShowSecurityAlerts, &m_bShowSupervisorOperations, &m_bShowOrderCountingAlerts })
        SerializeWord(ar, *shown);
    SerializeBoards(ar, m_bAllBoards, m_aBoards);
    SerializeSecurities(ar, m_bAllSecurities, m_aSecurities);
    SerializeTexts(ar, m_bAllUsers, m_aUsers);
    SerializeTexts(ar, m_bAllFirms, m_aFirms);
    // Both dates are stored before both times.
    SerializeDateTime(ar, m_tFromDate);
    SerializeDateTime(ar, m_tToDate);
    SerializeDateTime(ar, m_tFromTime);
    SerializeDateTime(ar, m_tToTime);
}

void CLogsFilter::GetDescription(std::string& title) const
{
    if (m_bNoFiltering != 0)
        return;
    std::string text;
    // Dates are formatted with FormatDate and times with FormatTime. The same from/to words serve
    // both, dates first.
    if (m_tFromDate.IsValid())
        text += BoundText(IDS_CRITERIA_FROM, m_tFromDate.FormatDate());
    if (m_tToDate.IsValid())
        text += BoundText(IDS_CRITERIA_TO, m_tToDate.FormatDate());
    if (m_tFromTime.IsValid())
        text += BoundText(IDS_CRITERIA_FROM, m_tFromTime.FormatTime());
    if (m_tToTime.IsValid())
        text += BoundText(IDS_CRITERIA_TO, m_tToTime.FormatTime());
    AppendDescription(title, text);
}

// ---- order counting

COrdCountFilter::COrdCountFilter()
{
    Reset();
}

void COrdCountFilter::Reset()
{
    m_aBoards.clear();
    m_aFirms.clear();
    m_bNoFiltering = 1;
    m_bAllBoards = m_bAllFirms = 1;
}

bool COrdCountFilter::Match(const COrdCountRec& rec) const
{
    if (m_bNoFiltering != 0)
        return true;
    // Order counting records carry their board code directly, with no security key.
    if (m_bAllBoards == 0 && !BoardListed(m_aBoards, rec.szBoard))
        return false;
    // When the firm list is active, it alone decides what is left.
    return m_bAllFirms != 0 || TextListed(m_aFirms, rec.szFirm);
}

void COrdCountFilter::Serialize(fw::Archive& ar)
{
    SerializeCriteria(*this, ar);
}

void COrdCountFilter::Exchange(fw::Archive& ar)
{
    SerializeWord(ar, m_bNoFiltering);
    if (m_bNoFiltering != 0)
        return;
    // Boards come before firms in the archive.
    SerializeBoards(ar, m_bAllBoards, m_aBoards);
    SerializeTexts(ar, m_bAllFirms, m_aFirms);
}

void COrdCountFilter::GetDescription(std::string& title) const
{
    if (m_bNoFiltering != 0)
        return;
    std::string text;
    // Only a single listed board is named, through its row in the board table. Example: boards {3}
    // in a 10-row table adds "/" and row 3's code. A row outside the table adds "/" alone.
    if (m_bAllBoards == 0 && m_aBoards.size() == 1) {
        CBoardTable& boards = BoardTable();
        const int row = m_aBoards[0];
        text += "/";
        if (row >= 0 && row < boards.GetCount())
            text += boards.GetRec(row)->szCode;
    }
    // A firm is named only when exactly one is listed.
    if (m_bAllFirms == 0 && m_aFirms.size() == 1)
        text += " " + m_aFirms[0];
    AppendDescription(title, text);
}
