/*
 * Decodes broadcast 194 records into message rows. Every field is read first, and nothing is
 * stored or counted unless the whole record was read. The last sequence number seen decides
 * whether a record can be a resend of a stored message, which is then overwritten in its row. A
 * pop-up message beeps and is counted at once; a status-line message only sets the log status text
 * and leaves one beep pending, which OnPostReceive gives once per batch.
 */
#include "kv32/logic/tables/exch_message_table.h"

#include <cstdlib>

#include "kv32/logic/res/news_strings.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/tables/alert_log_port.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/table_updates.h"
#include "fw/core/msgbox.h"

namespace {
constexpr int kNameWidth = 12;

bool IsBlank(std::string_view field)
{
    // An empty field counts as blank too.
    return field.find_first_not_of(' ') == std::string_view::npos;
}
} // namespace

std::string JoinCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a full CR LF pair is joined: "A\r\nB" becomes "A B", while "A\rB" stays as it is.
        // The result is never longer than the input.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out.push_back(' ');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

CExchMessageTable::CExchMessageTable()
    : CHostTable<ExchMessageRec>(kTableId, 8)
{
}

int CExchMessageTable::Decode(CRecordReader& reader)
{
    const std::string key = reader.Text(8);
    ExchMessageRec rec {};
    CopyText(rec.szFromFirm, reader.Text(kNameWidth));
    CopyText(rec.szFromUser, reader.Text(kNameWidth));
    CopyText(rec.szToFirm, reader.Text(kNameWidth));
    CopyText(rec.szToUser, reader.Text(kNameWidth));
    rec.cDataFeed = reader.Char();
    rec.time = reader.Time6();
    rec.cDisplayMode = reader.Char();
    rec.cStatus = reader.Char();
    const std::string received = reader.Text(640);
    const std::string reference = reader.TextNoStrip(4);
    // A short record leaves the rows, the counters and the last sequence number untouched.
    if (!reader.Ok())
        return 0;
    CopyText(rec.szKey, key);
    CopyText(rec.szReceived, received);
    CopyText(rec.szMessage, JoinCrLf(received));
    // A blank reference gives -1; any other text is read with atoi, which gives 0 for text that is
    // not a number.
    rec.nReference = IsBlank(reference) ? -1 : std::atoi(reference.c_str());

    // With a last sequence number of 41, key "00000042" is new, while a resent "00000040" is
    // looked up by its key.
    const int seqNum = std::atoi(key.c_str());
    const bool isNew = seqNum > m_nLastSeqNum;
    if (isNew)
        m_nLastSeqNum = seqNum;

    // The announcement depends only on the status, so a message that is sent again is announced
    // again.
    const bool announce = rec.cStatus == 'S' || rec.cStatus == 's';
    if (announce) {
        if (rec.cDisplayMode == 'P') {
            KvBeep(0);
            ++m_nPopupCount;
        } else if (rec.cDisplayMode == 'S') {
            m_bBeepPending = true;
            // In the highlight colours, as the alert log's and the audit events' lines are.
            KvSetLogStatusText(rec.szMessage);
        }
    }

    // A new sequence number skips the search; an old one whose key is not found is added as a new
    // row.
    int row = isNew ? -1 : FindFirstRow(*this, [&](const ExchMessageRec& r) { return key == r.szKey; });
    if (row >= 0) {
        ExchMessageRec* old = GetRec(row);
        // The overwritten message keeps the arrival position of the one it replaces.
        rec.nIndex = old->nIndex;
        *old = rec;
    } else {
        rec.nIndex = GetCount();
        row = AddRec(rec);
        // Only an added message is logged; a message that overwrites a row is not.
        KvLogNote note;
        note.nKind = LOG_KIND_MESSAGE;
        note.time = rec.time;
        note.user = rec.szToUser;
        note.text = rec.szMessage;
        KvLogOnce(note);
    }
    // The row of the latest pop-up, whether that message was added or updated.
    if (announce && rec.cDisplayMode == 'P')
        m_nLastPopup = row;
    return 1;
}

void CExchMessageTable::OnPostReceive()
{
    // One beep for the whole batch, however many status-line messages arrived.
    if (m_bBeepPending)
        KvBeep(fw::MB_ICONEXCLAMATION);
    m_bBeepPending = false;
    KvUpdateAllDocuments(kTableId);
}

void CExchMessageTable::Free()
{
    CHostTable<ExchMessageRec>::Free();
    m_nPopupCount = 0;
    m_nLastPopup = -1;
    m_nLastSeqNum = 0;
    m_bBeepPending = false;
}

std::string CExchMessageTable::GetMessageText(const char* key)
{
    // The rows are scanned in order and the first key that matches wins.
    const int row = FindFirstRow(*this, [&](const ExchMessageRec& r) { return std::string_view(key) == r.szKey; });
    return row >= 0 ? std::string(GetRec(row)->szReceived) : Kv32NewsString(IDS_NO_MESSAGE_FOUND);
}
