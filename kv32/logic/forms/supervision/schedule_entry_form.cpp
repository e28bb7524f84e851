/*
 * Builds the request for transition names and reads its reply, checks event times against the
 * clock, and lays out the record that adds or removes a trading event. SecondsOfDay underlies both
 * time checks and the record's validation, so a time that is not HHMMSS is never past, never asked
 * about and never sent.
 */
#include "kv32/logic/forms/supervision/schedule_entry_form.h"

#include "kv32/logic/host/request_fields.h"
#include "kvcore/values/digit_text.h"

namespace {

constexpr int kUserWidth = 12;
constexpr int kNameWidth = 12;
constexpr size_t kCountOffset = 10;
constexpr size_t kCountWidth = 3;

} // namespace

std::string TransitionRequestKey(std::string_view user)
{
    KvFieldWriter w;
    // Twelve bytes of user and ten '0' make the 22-byte key.
    w.TextCut(user, kUserWidth).Raw("0000000000");
    return w.Str();
}

std::vector<std::string> DecodeTransitions(std::string_view message)
{
    if (message.size() < kCountOffset + kCountWidth)
        return {};
    const std::string_view countText = message.substr(kCountOffset, kCountWidth);
    if (!AllDigitsNonEmpty(countText))
        return {};
    const int count = (countText[0] - '0') * 100 + (countText[1] - '0') * 10 + (countText[2] - '0');
    // Room counts only whole 12-byte names: a 43-byte message with count "005" holds (43 - 13) /
    // 12 = 2 names, so two are returned.
    const size_t room = (message.size() - kCountOffset - kCountWidth) / kNameWidth;
    std::vector<std::string> names;
    for (size_t i = 0; i < static_cast<size_t>(count) && i < room; ++i) {
        std::string_view name = message.substr(kCountOffset + kCountWidth + i * kNameWidth, kNameWidth);
        const size_t last = name.find_last_not_of(' ');
        // An all-blank name becomes an empty string rather than being skipped, so each slot of the
        // reply still yields one entry.
        names.emplace_back(last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1));
    }
    return names;
}

int SecondsOfDay(std::string_view t)
{
    if (t.size() != 6 || !AllDigitsNonEmpty(t))
        return -1;
    // Example: "093015" gives 9 * 3600 + 30 * 60 + 15 = 34215; hours above 23, or minutes or
    // seconds above 59, give -1.
    const int h = (t[0] - '0') * 10 + (t[1] - '0');
    const int m = (t[2] - '0') * 10 + (t[3] - '0');
    const int s = (t[4] - '0') * 10 + (t[5] - '0');
    if (h > 23 || m > 59 || s > 59)
        return -1;
    return h * 3600 + m * 60 + s;
}

bool ScheduleTimeIsPast(std::string_view eventTime, std::string_view now)
{
    const int event = SecondsOfDay(eventTime);
    const int current = SecondsOfDay(now);
    return event >= 0 && current >= 0 && current > event;
}

bool ScheduleTimeNeedsQuestion(std::string_view eventTime, std::string_view now)
{
    const int event = SecondsOfDay(eventTime);
    const int current = SecondsOfDay(now);
    // Times do not wrap past midnight. An event at 093000 with now at 093010 differs by 10 and
    // asks nothing; at 093011 the question comes.
    return event >= 0 && current >= 0 && current - event > kScheduleNowSeconds;
}

std::string BuildScheduleRecord(std::string_view user, const CScheduleEntry& e, char operatorCode)
{
    if (SecondsOfDay(e.time) < 0 || e.priority < 0 || e.priority > 99)
        return {};
    KvFieldWriter w;
    w.TextCut(user, kUserWidth).Char(operatorCode);
    AppendPaddedField(w, 6, e.time, false);
    w.Number(e.priority, 2);
    AppendPaddedField(w, kNameWidth, e.transition, false);
    AppendPaddedField(w, 4, e.board, false);
    AppendPaddedField(w, 4, e.instrument, false);
    // Widths 12 + 1 + 6 + 2 + 12 + 4 + 4 + 12 give the 53 bytes. A security code longer than 12
    // keeps its last 12 characters, so a 15-character code loses its first three.
    const std::string_view security = e.security.size() > 12
        ? std::string_view(e.security).substr(e.security.size() - 12)
        : std::string_view(e.security);
    AppendPaddedField(w, 12, security, false);
    return w.Str();
}
