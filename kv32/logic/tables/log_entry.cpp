/*
 * Builds alert-log entries and moves them to and from the log file. Reset zeroes the whole entry
 * and stamps it with the current trading-system time. Each InitKind call starts from Reset, sets
 * its kind and fills only the fields that kind uses. Store and Load handle the fields in the same
 * fixed order and widths. SameLoggedEntry decides whether a news heading, message or event is a
 * repeat, and LogEntryOf sends a broadcast note to its kind's initialiser.
 */
#include "kv32/logic/tables/log_entry.h"

#include <cmath>
#include <cstring>

#include "kv32/logic/tables/alert_file_codec.h"
#include "kv32/logic/tables/record_text.h"

namespace {

std::string_view StripTrailingBlanks(std::string_view text)
{
    // Only spaces are removed; tabs and other characters stay.
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The stamp's date with the time of day of `timeOfDay`; the stamp stays as it
// is when that time is not valid.
void TakeTimeOfDay(CDateTime& stamp, const CDateTime& timeOfDay)
{
    if (!timeOfDay.IsValid() || !stamp.IsValid())
        return;
    // Example: a stamp of today 09:00:00 and an event at 14:05:30 on another day give today
    // 14:05:30.
    stamp.SetDateTime(stamp.GetYear(), stamp.GetMonth(), stamp.GetDay(), timeOfDay.GetHour(), timeOfDay.GetMinute(),
        timeOfDay.GetSecond());
}

// Two digits of a time text, digit by digit; anything but a digit counts as 0.
int TwoDigits(std::string_view text, size_t at)
{
    int v = 0;
    for (size_t i = at; i < at + 2; ++i) {
        // Positions past the end read as '0': for "1430", TwoDigits at 4 gives 0.
        const char c = i < text.size() ? text[i] : '0';
        v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return v;
}

} // namespace

void CLogEntry::Reset()
{
    // Every byte is zeroed, which leaves every text empty; the time and value are then assigned
    // over the zeroed bytes.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    nIndex = -1;
    nKind = 0;
    nFigure = 0;
    time = CDateTime::GetTickCount();
    value = CDouble();
    nTag = -1;
}

void CLogEntry::InitKind1000(int figure, std::string_view userCode, std::string_view text, const CDouble& v)
{
    Reset();
    nKind = LOG_KIND_USER_ALERT;
    nFigure = figure;
    // Only the user code loses its trailing blanks; the firm and security codes are kept as they
    // come.
    CopyText(szUser, StripTrailingBlanks(userCode));
    CopyText(szText, text);
    value = v;
}

void CLogEntry::InitKind2000(int figure, std::string_view firmCode, std::string_view text, const CDouble& v)
{
    Reset();
    nKind = LOG_KIND_FIRM_ALERT;
    nFigure = figure;
    CopyText(szFirm, firmCode);
    CopyText(szText, text);
    value = v;
}

void CLogEntry::InitKind3000(int figure, std::string_view securityCode, std::string_view boardName,
    std::string_view shortName, std::string_view text, double v)
{
    Reset();
    nKind = LOG_KIND_SECURITY_ALERT;
    nFigure = figure;
    CopyText(szSecurity, securityCode);
    CopyText(szBoardName, boardName);
    CopyText(szShortName, shortName);
    CopyText(szText, text);
    // The value is taken as it comes, whereas kind 7000 replaces a value that is not finite with
    // 0.
    value = CDouble(v, 2);
}

void CLogEntry::InitKind4000(const CDateTime& headTime, std::string_view title)
{
    Reset();
    nKind = LOG_KIND_NEWS;
    // The reset stamp is replaced entirely by the heading's time, even an invalid one.
    time = headTime;
    CopyText(szText, title);
}

void CLogEntry::InitKind5000(const CDateTime& messageTime, std::string_view toUser, std::string_view text)
{
    Reset();
    nKind = LOG_KIND_MESSAGE;
    TakeTimeOfDay(time, messageTime);
    CopyText(szUser, toUser);
    CopyText(szText, text);
}

void CLogEntry::InitKind6000(const CDateTime& eventTime, std::string_view text12, std::string_view text)
{
    Reset();
    nKind = LOG_KIND_TRADING_EVENT;
    TakeTimeOfDay(time, eventTime);
    // The 12-character text goes into the user field, the same field that SameLoggedEntry
    // compares.
    CopyText(szUser, text12);
    CopyText(szText, text);
}

void CLogEntry::InitKind7000(
    std::string_view board, std::string_view firm, std::string_view text, double v, std::string_view hhmmss)
{
    Reset();
    nKind = LOG_KIND_ORDER_COUNT;
    CopyText(szBoardName, board);
    CopyText(szFirm, firm);
    CopyText(szText, text);
    value = CDouble(std::isfinite(v) ? v : 0.0, 0);
    // Example: "143015" gives 14:30:15. "250000" fails the hour check and leaves the stamp as it
    // was. "1430" gives 14:30:00.
    if (!StripTrailingBlanks(hhmmss).empty() && time.IsValid()) {
        const int h = TwoDigits(hhmmss, 0), m = TwoDigits(hhmmss, 2), s = TwoDigits(hhmmss, 4);
        if (h < 24 && m < 60 && s < 60)
            time.SetDateTime(time.GetYear(), time.GetMonth(), time.GetDay(), h, m, s);
    }
}

void CLogEntry::Store(fw::Archive& ar) const
{
    // The fields must stay in the same order as in Load. Kind and figure are cut to 16 bits, and
    // nIndex is not stored.
    ar.writeWord(static_cast<uint16_t>(nKind));
    ar.writeWord(static_cast<uint16_t>(nFigure));
    PutDateTimeImage(ar, time);
    PutFixedText(ar, szUser, sizeof szUser);
    PutFixedText(ar, szFirm, sizeof szFirm);
    PutFixedText(ar, szSecurity, sizeof szSecurity);
    PutFixedText(ar, szBoardName, sizeof szBoardName);
    PutFixedText(ar, szShortName, sizeof szShortName);
    PutFixedText(ar, szText, sizeof szText);
    PutDoubleImage(ar, value);
    // All 128 remark bytes are written raw, including whatever follows the terminator.
    ar.writeBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(szRemarks), sizeof szRemarks));
    ar.writeLong(nTag);
}

void CLogEntry::Load(fw::Archive& ar)
{
    // nIndex is not read and keeps its previous value.
    nKind = ar.readWord();
    nFigure = ar.readWord();
    time = GetDateTimeImage(ar);
    GetFixedText(ar, szUser, sizeof szUser);
    GetFixedText(ar, szFirm, sizeof szFirm);
    GetFixedText(ar, szSecurity, sizeof szSecurity);
    GetFixedText(ar, szBoardName, sizeof szBoardName);
    GetFixedText(ar, szShortName, sizeof szShortName);
    GetFixedText(ar, szText, sizeof szText);
    value = GetDoubleImage(ar);
    // The remarks are shown as a text: they end within their bytes too.
    GetFixedText(ar, szRemarks, sizeof szRemarks);
    nTag = ar.readLong();
}

bool SameLoggedEntry(const CLogEntry& a, const CLogEntry& b)
{
    if (a.nKind != b.nKind)
        return false;
    switch (a.nKind) {
    case LOG_KIND_NEWS:
        // A news heading is a repeat only with the same time and the same title.
        return a.time == b.time && std::strcmp(a.szText, b.szText) == 0;
    case LOG_KIND_MESSAGE:
    case LOG_KIND_TRADING_EVENT:
        // Messages and events ignore the time, so a text sent again to the same user at another
        // moment counts as the same entry.
        return std::strcmp(a.szUser, b.szUser) == 0 && std::strcmp(a.szText, b.szText) == 0;
    default:
        // Alerts and unknown kinds never match, so each one is logged.
        return false;
    }
}

CLogEntry LogEntryOf(const KvLogNote& note)
{
    CLogEntry e;
    switch (note.nKind) {
    case LOG_KIND_NEWS:
        e.InitKind4000(note.time, note.text);
        break;
    case LOG_KIND_MESSAGE:
        e.InitKind5000(note.time, note.user, note.text);
        break;
    case LOG_KIND_TRADING_EVENT:
        e.InitKind6000(note.time, note.user, note.text);
        break;
    default:
        // Other kinds keep the time stamped by the constructor and copy only the kind, user and
        // text.
        e.nKind = note.nKind;
        CopyText(e.szUser, note.user);
        CopyText(e.szText, note.text);
        break;
    }
    return e;
}
