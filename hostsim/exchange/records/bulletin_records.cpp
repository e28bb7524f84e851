/*
 * Builds the fixed-layout records for exchange messages, news, trading events, schedule entries,
 * audit events and board, code-state, participant and trader changes. Each function writes one
 * record's fields with a KvFieldWriter, in a fixed order and at the widths given, and returns the
 * string. Text of varying length goes in raw, right after a count field that holds its length. No
 * function reads exchange state: callers pass the sequence or key numbers and, where needed, the
 * sender firm, date, active-user flag or count, and statistics.
 */
#include "records/bulletin_records.h"

#include <algorithm>

#include "kvcore/values/field_writer.h"

namespace exchange {

std::string ExchangeMessageRecord(const ExchangeMessage& m, const std::string& senderFirm)
{
    KvFieldWriter w;
    // The sender's firm comes from the caller rather than the message, and the record ends with
    // four blank characters.
    w.Number(m.key, 8)
        .Text(senderFirm, 12)
        .Text(m.sender, 12)
        .Text(m.toFirm, 12)
        .Text(m.toUser, 12)
        .Char(m.infoFeed)
        .Text(m.sendTime, 6)
        .Char(m.display)
        .Char(m.status)
        .Text(m.text, 640)
        .Text("", 4);
    return w.Str();
}

std::string NewsHeadRecord(const NewsItem& n, const std::string& date)
{
    KvFieldWriter w;
    w.Number(n.id, 8)
        .Text(n.user, 12)
        .Text(n.type, 4)
        .Text(n.language, 2)
        .Text(n.issuer, 12)
        .Text(n.instrumentId, 12)
        .Text(date, 8)
        .Text(n.time, 6)
        .Text(n.title, 40)
        .Text(n.file, 80)
        .Char(n.infoFeed)
        .Char(n.flash)
        .Char(n.display)
        .Char(n.status);
    return w.Str();
}

std::string NewsTextRecord(const NewsItem& n)
{
    KvFieldWriter w;
    // The 4-digit length field tells the reader where the raw text ends.
    w.Number(static_cast<int64_t>(n.text.size()), 4).Raw(n.text);
    return w.Str();
}

std::string TradingEventRecord(int64_t seq, const TradingEvent& e)
{
    KvFieldWriter w;
    w.Number(seq, 10)
        .Number(e.id, 4)
        .Text(e.time, 6)
        .Char(e.type)
        .Text(e.user, 12)
        .Number(e.messageKey, 8)
        .Text(e.object, 20)
        .Char(e.kind);
    // The last 18 characters depend on the type: 'G' carries a price and then 9 blanks, 'H' an
    // upper and a lower limit, and any other type 18 blanks, so each case fills the same width.
    if (e.type == 'G')
        w.Number(e.price, 9).Text("", 9);
    else if (e.type == 'H')
        w.Number(e.upper, 9).Number(e.lower, 9);
    else
        w.Text("", 18);
    return w.Str();
}

std::string ScheduleRecord(int64_t seq, const ScheduleEntry& s)
{
    KvFieldWriter w;
    // After the pending flag, the record always ends with a constant '1'.
    w.Number(seq, 10)
        .Text(s.code, 12)
        .Text(s.time, 6)
        .Number(s.priority, 2)
        .Text(s.transition, 12)
        .Text(s.board, 4)
        .Text(s.instrument, 4)
        .Text(s.instrumentId, 12)
        .Char(s.pending)
        .Char('1');
    return w.Str();
}

std::string AuditEventRecord(int64_t key, const AuditEvent& a)
{
    KvFieldWriter w;
    // The text's length goes in 3 digits just ahead of the raw text.
    w.Number(key, 8)
        .Char(a.stream)
        .Text(a.group, 4)
        .Text(a.type, 4)
        .Text(a.time, 6)
        .Char(a.display)
        .Text(a.toUser, 12)
        .Text(a.toFirm, 12)
        .Text(a.fromUser, 12)
        .Text(a.board, 4)
        .Text(a.instrumentId, 12)
        .Text(a.user, 12)
        .Text(a.firm, 12)
        .Number(static_cast<int64_t>(a.text.size()), 3)
        .Raw(a.text);
    return w.Str();
}

std::string BoardChangeRecord(int64_t seq, const Board& b)
{
    KvFieldWriter w;
    // The board's methods string follows raw, at whatever length it has.
    w.Number(seq, 10).Text(b.code, 4).Char(b.status).Raw(b.methods);
    return w.Str();
}

std::string CodeStateChangeRecord(int64_t seq, const CodeState& c)
{
    KvFieldWriter w;
    w.Number(seq, 10).Text(c.code, 4).Char(c.state);
    return w.Str();
}

std::string ParticipantChangeRecord(int64_t seq, const Firm& f, int activeUsers, const Statistics& stats)
{
    KvFieldWriter w;
    // The active-user count is capped at 9999 so that it fits the 4-digit field.
    w.Number(seq, 10)
        .Text(f.code, 12)
        .Char(f.status)
        .Number(std::min(activeUsers, 9999), 4)
        .Char(f.logonVerify);
    // Each statistic is written in 16 digits, one field per entry of stats.
    for (const int64_t v : stats)
        w.Number(v, 16);
    return w.Str();
}

std::string TraderChangeRecord(int64_t seq, const Trader& t, bool active, const Statistics& stats)
{
    KvFieldWriter w;
    // The two 20-character fields are always blank, and the active flag is written as '1' or '0'.
    w.Number(seq, 10)
        .Text(t.user, 12)
        .Text(t.role, 12)
        .Char(t.status)
        .Text("", 20)
        .Text("", 20)
        .Char(t.approve)
        .Char(active ? '1' : '0')
        .Char(t.logonVerify);
    for (const int64_t v : stats)
        w.Number(v, 16);
    return w.Str();
}

} // namespace exchange
