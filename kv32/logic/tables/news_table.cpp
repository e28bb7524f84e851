/*
 * Decodes the news heads sent by the host, fills each head's type, language, issuer and security
 * names from the other tables, then either overwrites the held rows with the same id or appends a
 * new row and writes one log note. Every decoded head is announced by its display mode letter.
 * Free clears the rows, the pop-up flag and the highest id seen, so ids after the next logon start
 * again from 0. Bodies are hung on rows later through AttachBody.
 */
#include "kv32/logic/tables/news_table.h"

#include <algorithm>
#include <cstdlib>

#include "fw/core/msgbox.h"
#include "kv32/logic/res/news_strings.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/tables/alert_log_port.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/table_updates.h"

CNewsTable::CNewsTable()
    : CHostPtrTable<NewsRec>(kTableId, 8)
{
}

// The letter is matched in either case, and anything else, a blank included, gives the IDS_KIND_S
// text.
std::string CNewsTable::GetStatusText(char letter)
{
    switch (letter) {
    case 'P':
    case 'p':
        return Kv32NewsString(IDS_KIND_P);
    case 'F':
    case 'f':
        return Kv32NewsString(IDS_KIND_F);
    case 'R':
    case 'r':
        return Kv32NewsString(IDS_KIND_R);
    default:
        return Kv32NewsString(IDS_KIND_S);
    }
}

// Every field is read before Ok is checked, so a short record returns 0 without touching the rows
// or the highest id seen.
int CNewsTable::Decode(CRecordReader& reader)
{
    const std::string idText = reader.Text(8);
    NewsRec rec;
    CopyText(rec.szUser, reader.Text(12));
    CopyText(rec.szTypeCode, reader.Text(4));
    CopyText(rec.szLanguageCode, reader.Text(2));
    CopyText(rec.szIssuerCode, reader.Text(12));
    CopyText(rec.szSecurityCode, reader.Text(12));
    // Date and time are read unstripped, so joining them always gives 8 + 6 characters at fixed
    // positions.
    const std::string date = reader.TextNoStrip(8);
    const std::string time = reader.TextNoStrip(6);
    CopyText(rec.szTitle, reader.Text(40));
    CopyText(rec.szFileName, reader.Text(80));
    rec.cFlag1 = reader.Char();
    rec.cFlag2 = reader.Char();
    rec.cDisplayMode = reader.Char();
    const char status = reader.Char();
    if (!reader.Ok())
        return 0;
    // atoi gives 0 for id text that is not a number.
    rec.nNewsId = std::atoi(idText.c_str());
    rec.dateTime.SetDateTimeASN((date + time).c_str());

    CKvTables& tables = KvTables();
    // A code that is not found leaves its name field empty, as NewsRec starts zeroed.
    if (const int t = tables.newsTypes.FindByCode(rec.szTypeCode); t >= 0)
        CopyText(rec.szType, tables.newsTypes.GetRec(t)->szName);
    if (const int l = tables.languages.FindByCode(rec.szLanguageCode); l >= 0)
        CopyText(rec.szLanguage, tables.languages.GetRec(l)->szName);
    // Issuer and security are looked up only when their codes are not empty.
    if (rec.szIssuerCode[0] != '\0') {
        if (const int p = tables.participants.FindByCode(rec.szIssuerCode); p >= 0)
            CopyText(rec.szIssuer, tables.participants.GetRec(p)->szName);
    }
    if (rec.szSecurityCode[0] != '\0') {
        if (const int s = tables.securities.FindByInstrument(rec.szSecurityCode); s >= 0)
            CopyText(rec.szSecurity, tables.securities.GetRec(s)->szShortName);
    }
    CopyText(rec.szStatus, GetStatusText(status));

    // After a logon the last id is 0, so a head whose id is not above it but
    // is not held yet (id 0 included) is new rather than dropped.
    // The highest id seen, not the last: an older head changing (removed, amended, published at
    // its time) after a newer one arrived must not lower it, or a head above it changing next
    // would be listed twice.
    const bool repeat = rec.nNewsId <= m_nLastNewsId;
    // With a highest id of 7, a change to head 5 is a repeat and keeps 7, and head 9 arriving next
    // is new and raises it to 9.
    m_nLastNewsId = std::max(m_nLastNewsId, rec.nNewsId);
    Announce(rec);

    bool updated = false;
    // Each held row with the id is overwritten, keeping its own nIndex; the new record has no body
    // and a body length of 0, so an attached body is dropped.
    if (repeat) {
        for (int i = 0; i < GetCount(); ++i) {
            NewsRec* old = GetRec(i);
            if (old->nNewsId != rec.nNewsId)
                continue;
            rec.nIndex = old->nIndex;
            *old = rec;
            updated = true;
        }
    }
    // A repeat id with no held row falls through and is appended.
    if (updated)
        return 1;
    rec.nIndex = GetCount();
    AddRec(rec);
    // Only appended heads get a log note; overwritten rows are not logged again.
    KvLogNote note;
    note.nKind = LOG_KIND_NEWS;
    note.time = rec.dateTime;
    note.user = rec.szUser;
    note.text = rec.szTitle;
    note.nId = rec.nNewsId;
    KvLogOnce(note);
    return 1;
}

void CNewsTable::Announce(const NewsRec& rec)
{
    // Any display letter other than 'P' or 'S' is neither shown nor beeped.
    if (rec.cDisplayMode == 'P') {
        KvBeep(0);
        m_bPopup = true;
    } else if (rec.cDisplayMode == 'S') {
        KvSetLogStatusText(rec.szTitle); // in the highlight colours, like the messages'
        KvBeep(fw::MB_ICONEXCLAMATION);
    }
}

void CNewsTable::OnPostReceive()
{
    KvUpdateAllDocuments(kTableId);
}

void CNewsTable::Free()
{
    CHostPtrTable<NewsRec>::Free();
    m_bPopup = false;
    m_nLastNewsId = 0;
}

void CNewsTable::AttachBody(int i, std::string body)
{
    // A row out of range is ignored.
    if (i < 0 || i >= GetCount())
        return;
    NewsRec* rec = GetRec(i);
    rec->nBodyLength = static_cast<int32_t>(body.size());
    rec->body = std::make_shared<const std::string>(std::move(body));
}
