/*
 * Holds the News dialog's logic and the fetch of a news item's text. Open fills the issuer, type,
 * language and security lists from the tables. In mode 3 it also prefills the form from one news
 * head, fetching that head's text first when it has none. Check refuses in a fixed order.
 * BuildRecord runs Check again and then writes the fixed-width record, choosing the amend code
 * only in mode 3. A reply to the fetch is decoded by DecodeNewsTextReply. It is then attached to
 * whichever row holds the requested news id once the reply is in. KvMatchListEntry maps a head's
 * stored names back to list positions.
 */
#include "kv32/logic/forms/messages/news_form.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <strings.h>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "kv32/logic/forms/messages/message_send_form.h"
#include "kv32/logic/host/msgtypes.h"
#include "kv32/logic/host/request_fields.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/router/vorl_target.h"

namespace {

// Indexed by the display value (urgent, regular, non-display). These are the same letters that
// Open reads back from cDisplayMode.
constexpr char kDisplayLetters[] = { 'P', 'S', 'N' };

// Searches the table afresh on each call instead of keeping a row. This finds the head wherever it
// stands now, and gives -1 when the id is gone.
int RowOfNewsId(int32_t newsId)
{
    CNewsTable& news = NewsTable();
    for (int i = 0; i < news.GetCount(); ++i)
        if (news.GetRec(i)->nNewsId == newsId)
            return i;
    return -1;
}

// The reply of one fetch; it names the head by the id it asked for, so a
// list window that moved on meanwhile cannot receive another item's text.
class CNewsTextTarget : public CVorlTarget {
public:
    explicit CNewsTextTarget(int32_t newsId)
        : m_nNewsId(newsId)
    {
    }
    // Does nothing; the reply's text arrives through StoreDataItem.
    int Decode(CRecordReader&) override { return 0; }
    // Returns 1 for every message, including ones it ignores or cannot decode. A negative length
    // is read as empty, which DecodeNewsTextReply then rejects as shorter than 4 bytes.
    int StoreDataItem(tagTMSG* message) override
    {
        if (message == nullptr || message->pText == nullptr || message->nType != MSGTYPE_NEWS_REQ)
            return 1;
        const std::string_view bytes(reinterpret_cast<const char*>(message->pText),
            message->nLength < 0 ? 0 : static_cast<size_t>(message->nLength));
        std::string text;
        if (!DecodeNewsTextReply(bytes, text)) {
            KvTrace("news text of item " + std::to_string(m_nNewsId)
                + " dropped: its length does not match the " + std::to_string(bytes.size())
                + "-byte message");
            return 1;
        }
        // The row is looked up only after decoding. A reply whose head has left the table is
        // dropped.
        const int row = RowOfNewsId(m_nNewsId);
        if (row >= 0)
            NewsTable().AttachBody(row, std::move(text));
        return 1;
    }

private:
    int32_t m_nNewsId;
};

// Each part is taken modulo 100, so %02d always gives two digits. For example, 9:05:03 gives
// "090503".
std::string SixDigitTime(const CDateTime& t)
{
    char buf[16];
    std::snprintf(
        buf, sizeof buf, "%02d%02d%02d", t.GetHour() % 100, t.GetMinute() % 100, t.GetSecond() % 100);
    return buf;
}

} // namespace

// Returns an empty string when the writer reports a field that did not fit. KvFetchNewsText treats
// that as nothing to fetch.
std::string NewsTextRequestKey(int32_t newsId)
{
    KvFieldWriter w;
    AppendUserField(w);
    AppendPaddedField(w, 8, std::to_string(newsId), true);
    return w.Ok() ? w.Str() : std::string();
}

// Example: "5   Hello!" has the length "5   ", trimmed to "5", so the body is "Hello" and the "!"
// is ignored. Blanks are trimmed only from the end of the length, so "   5" fails the digit test.
bool DecodeNewsTextReply(std::string_view message, std::string& text)
{
    if (message.size() < 4)
        return false;
    std::string_view length = message.substr(0, 4);
    while (!length.empty() && length.back() == ' ')
        length.remove_suffix(1);
    size_t n = 0;
    for (const char c : length) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    // The size was checked to be at least 4 above, so message.size() - 4 cannot wrap. A length of
    // four blanks trims to empty and is refused.
    if (length.empty() || n > message.size() - 4)
        return false;
    std::string_view body = message.substr(4, n);
    // A text is carried without the end of the C string that some senders add.
    while (!body.empty() && (body.back() == ' ' || body.back() == '\0'))
        body.remove_suffix(1);
    text.assign(body);
    return true;
}

// Returns 0 for a row out of range or a key that cannot be built. After the request the head is
// looked up again by id, because the row it stood at may no longer hold it.
int KvFetchNewsText(int row)
{
    CNewsTable& news = NewsTable();
    if (row < 0 || row >= news.GetCount())
        return 0;
    const int32_t id = news.GetRec(row)->nNewsId;
    const std::string key = NewsTextRequestKey(id);
    if (key.empty())
        return 0;
    CNewsTextTarget target(id);
    VORLInfoReq(MSGTYPE_NEWS_REQ, key.data(), static_cast<int>(key.size()), &target);
    const int now = RowOfNewsId(id);
    return now >= 0 && news.GetRec(now)->body ? 1 : 0;
}

// Example with {"Alpha", "Alphabet", "Beta"}: "alpha" matches position 0 exactly; "Alp" is a
// prefix of two entries and gives -1; "bet" gives 2. The exact pass runs first, so a name that is
// also a prefix of others still wins.
int KvMatchListEntry(const std::vector<std::string>& names, const std::string& name)
{
    if (name.empty())
        return -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (fw::cp1250EqualNoCase(names[i], name))
            return static_cast<int>(i);
    int found = -1;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].size() >= name.size()
            && fw::cp1250EqualNoCase(std::string_view(names[i]).substr(0, name.size()), name)) {
            if (found >= 0)
                return -1;
            found = static_cast<int>(i);
        }
    }
    return found;
}

// The mode is reset to 1 first, so any return other than a completed mode-3 prefill leaves the
// form building a new item. The lists are refilled in turn. An empty list returns at once and
// leaves the lists after it as they were. An empty security list is not refused.
CNewsForm::OpenResult CNewsForm::Open(int mode, int row, const CDateTime& now)
{
    m_nMode = 1;
    m_nRow = row;
    m_time = now;
    m_issuers = {};
    CParticipantTable& firms = ParticipantTable();
    for (int i = 0; i < firms.GetCount(); ++i)
        if (std::string_view(firms.GetRec(i)->szType) == "ISSR") {
            m_issuers.names.emplace_back(firms.GetRec(i)->szName);
            m_issuers.rows.push_back(i);
        }
    if (m_issuers.rows.empty())
        return kNoIssuers;
    m_types = {};
    CSubTable73& types = NewsTypeTable();
    for (int i = 0; i < types.GetCount(); ++i) {
        m_types.names.emplace_back(types.GetRec(i)->szName);
        m_types.rows.push_back(i);
    }
    if (m_types.rows.empty())
        return kNoTypes;
    m_languages = {};
    CTable65& languages = LanguageTable();
    for (int i = 0; i < languages.GetCount(); ++i) {
        m_languages.names.emplace_back(languages.GetRec(i)->szName);
        m_languages.rows.push_back(i);
    }
    if (m_languages.rows.empty())
        return kNoLanguages;
    m_securities = {};
    CSecurityTable& securities = SecurityTable();
    for (const int r : securities.GetDistinctList()) {
        m_securities.names.emplace_back(securities.GetRec(r)->szShortName);
        m_securities.rows.push_back(r);
    }

    CNewsTable& news = NewsTable();
    // Any other mode, or a row outside the table, leaves a new item with only the lists filled.
    if (mode != 3 || row < 0 || row >= news.GetCount())
        return kOpened;
    m_nMode = 3;
    // The record is read only after the fetch, so the prefill sees a text the fetch may have
    // attached.
    if (!news.GetRec(row)->body)
        KvFetchNewsText(row);
    const NewsRec& rec = *news.GetRec(row);
    m_nNewsId = rec.nNewsId;
    m_sTitle = rec.szTitle;
    m_sText = rec.body ? MsgTextLf(*rec.body) : std::string();
    // A stored name that no longer matches, or matches several entries, leaves its list unselected
    // (-1). Check then refuses an issuer, type or language in that state.
    m_nType = KvMatchListEntry(m_types.names, rec.szType);
    m_nLanguage = KvMatchListEntry(m_languages.names, rec.szLanguage);
    m_nIssuer = KvMatchListEntry(m_issuers.names, rec.szIssuer);
    m_nSecurity = KvMatchListEntry(m_securities.names, rec.szSecurity);
    m_bInfoFeed = rec.cFlag1 == 'Y' || rec.cFlag1 == 'y';
    m_bFlash = rec.cFlag2 == 'Y' || rec.cFlag2 == 'y';
    // Any display letter other than P or N, blank included, opens as regular.
    m_nDisplay = rec.cDisplayMode == 'P' ? kNewsUrgent
        : rec.cDisplayMode == 'N'        ? kNewsNonDisplay
                                         : kNewsRegular;
    // The head's own time replaces the current time only when it is valid.
    if (rec.dateTime.IsValid())
        m_time = rec.dateTime;
    return kOpened;
}

// Returns the first failing check in this order: issuer, type, language, title, text length. The
// security is never checked. When every check passes, the Refusal's field is kNoField.
CNewsForm::Refusal CNewsForm::Check() const
{
    const unsigned exclamation = fw::MB_ICONEXCLAMATION;
    if (m_nIssuer < 0)
        return { kIssuerField, Kv32MessageDialogString(IDS_NEWS_ISSUER_MANDATORY), exclamation };
    if (m_nType < 0)
        return { kTypeField, Kv32MessageDialogString(IDS_NEWS_TYPE_MANDATORY), exclamation };
    if (m_nLanguage < 0)
        return { kLanguageField, Kv32MessageDialogString(IDS_NEWS_LANGUAGE_MANDATORY), exclamation };
    if (m_sTitle.empty())
        return { kTitleField, Kv32MessageDialogString(IDS_NEWS_TITLE_MANDATORY), exclamation };
    // The length is measured after conversion to CR LF, so each LF-only break costs one more byte.
    // Example: 4996 typed characters with 6 LF breaks become 5002 bytes and are refused.
    if (MsgTextCrLf(m_sText).size() > static_cast<size_t>(kNewsTextBytes)) {
        char text[200];
        // The dialog string is the format and the byte limit is its argument. snprintf keeps at
        // most 199 characters of the result.
        std::snprintf(text, sizeof text, Kv32MessageDialogString(IDS_MSG_TOO_LONG).c_str(), kNewsTextBytes);
        return { kTextField, text, fw::MB_ICONSTOP };
    }
    return {};
}

// The code stays 0 whenever the result is empty. That covers both a failed check and a field that
// overflowed.
std::string CNewsForm::BuildRecord(const std::string& fileName, int& code) const
{
    code = 0;
    if (Check().field != kNoField)
        return {};
    const std::string text = MsgTextCrLf(m_sText);
    // An unselected security, or an index outside its list, gives a blank security field.
    const SecurityRec* security = m_nSecurity >= 0 && m_nSecurity < static_cast<int>(m_securities.rows.size())
        ? SecurityTable().GetRec(m_securities.rows[static_cast<size_t>(m_nSecurity)])
        : nullptr;
    KvFieldWriter w;
    AppendUserField(w);
    // The news id goes only into the amend record, which makes the 171 record 8 characters longer
    // than the 154.
    if (m_nMode == 3)
        AppendPaddedField(w, 8, std::to_string(m_nNewsId), true);
    AppendPaddedField(
        w, 4, NewsTypeTable().GetRec(m_types.rows[static_cast<size_t>(m_nType)])->szCode, false);
    AppendPaddedField(
        w, 2, LanguageTable().GetRec(m_languages.rows[static_cast<size_t>(m_nLanguage)])->szCode, false);
    AppendPaddedField(
        w, 12, ParticipantTable().GetRec(m_issuers.rows[static_cast<size_t>(m_nIssuer)])->szCode, false);
    // Writes the 12 characters that follow the first 5 of the security's code.
    AppendPaddedField(
        w, 12, security != nullptr ? std::string_view(security->szCode + 5, 12) : std::string_view(), false);
    AppendPaddedField(w, 6, SixDigitTime(m_time), false);
    AppendPaddedField(w, 40, m_sTitle, false);
    AppendPaddedField(w, 80, fileName, false);
    w.Char(m_bInfoFeed ? 'Y' : 'N');
    w.Char(m_bFlash ? 'Y' : 'N');
    // A display value outside 0 to 2 is written as regular ('S').
    w.Char(kDisplayLetters[m_nDisplay >= 0 && m_nDisplay <= 2 ? m_nDisplay : kNewsRegular]);
    // The length is in bytes of the CR LF text. The text itself then goes into a field of
    // kNewsTextBytes.
    AppendPaddedField(w, 4, std::to_string(text.size()), true);
    AppendPaddedField(w, kNewsTextBytes, text, false);
    if (!w.Ok())
        return {};
    code = m_nMode == 3 ? MSGTYPE_NEWS_AMEND : MSGTYPE_NEWS_SEND;
    return w.Str();
}
