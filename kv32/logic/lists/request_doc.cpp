/*
 * Runs a list window's standing request and takes in its replies. Opening resets the sequence
 * number to ten zeros and marks the document opened; UpdateReq sends that number and the window's
 * key. StoreDataItem passes each real reply to StoreReply, which by default reaches Decode record
 * by record, and flags that a reply came. OnPostReceive then repaints either the marked rows or
 * the whole list. UpdateDocument keeps the selection and records each row's identity for
 * RowIdentity.
 */
#include "kv32/logic/lists/request_doc.h"

#include <algorithm>
#include <new>

#include "fw/core/msgbox.h"
#include "kv32/logic/res/ids.h"
#include "kv32/logic/res/strings.h"
#include "kv32/logic/tables/host_table.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/router/record_reader.h"
#include "kvcore/values/field_writer.h"

CRequestDoc::CRequestDoc(int requestCode)
    : m_nRequestCode(requestCode)
    , m_szSeqNum(kSeqWidth, '0')
{
}

CRequestDoc::~CRequestDoc() = default;

bool CRequestDoc::onNewDocument()
{
    if (!CTDocVorl::onNewDocument())
        return false;
    ApplyFilter(true);
    // A reopened document asks again from the start; m_bOpened later tells onCloseDocument that
    // rows may have been filled.
    m_szSeqNum.assign(kSeqWidth, '0');
    m_bOpened = 1;
    return true;
}

void CRequestDoc::onCloseDocument()
{
    if (m_bOpened)
        ClearRows();
    CTDocVorl::onCloseDocument();
}

void CRequestDoc::SetDocDescription()
{
    KvDescribeColumns(*this, Columns(), GetFirstColumnID(), GetMaxColumns());
}

int CRequestDoc::ApplyFilter(bool retitle)
{
    return CTDocVorl::ApplyFilter(retitle);
}

int CRequestDoc::UpdateReq()
{
    const std::string key = RequestKey();
    if (key.empty())
        return 0;
    return SendStandingRequest(
        m_nRequestCode, this, [&](KvFieldWriter& w) { w.Text(m_szSeqNum, kSeqWidth).Raw(key); });
}

int CRequestDoc::StoreDataItem(tagTMSG* message)
{
    if (message == nullptr || message->pText == nullptr || message->nLength <= 0)
        return 0;
    // Returns 1 without setting m_bReceived, so OnPostReceive does nothing for a message that
    // brought no record.
    if (message->pText[0] == '#')
        return 1;
    m_bReceived = true;
    return StoreReply(message);
}

int CRequestDoc::StoreReply(tagTMSG* message)
{
    return CTDocVorl::StoreDataItem(message);
}

int CRequestDoc::Decode(CRecordReader& reader)
{
    const std::string seq = reader.TextNoStrip(kSeqWidth);
    if (!reader.Ok())
        return 0;
    // Set before DecodeRecord so a window can read RecordSeq() while decoding.
    m_sRecordSeq = seq;
    try {
        DecodeRecord(reader);
    } catch (const std::bad_alloc&) {
        // The sequence number is not advanced, so the next request asks again from the last record
        // taken in.
        KvMessageBox(Kv32LoadString(IDS_LOW_MEMORY), fw::MB_ICONEXCLAMATION);
        return 0;
    }
    if (!reader.Ok())
        return 0;
    // Advanced only after the window's record decoded with the reader still Ok; a cut-off record
    // leaves the next request starting from the same point.
    m_szSeqNum = seq;
    return 1;
}

void CRequestDoc::OnPostReceive()
{
    if (!m_bReceived)
        return;
    m_bReceived = false;
    OnReplyDone();
    // Example: a reply that only updated known keys in rows 3 and 7 through ReplyRow repaints
    // those two rows; one that added a key set m_bAllRowsChanged and redraws every row.
    const bool inPlace = !m_bAllRowsChanged && !m_changedRows.Rows().empty();
    m_bAllRowsChanged = false;
    if (inPlace) {
        // The hint is sized to the rows there are now, after the reply may have added some.
        m_changedRows.SetSize(GetRowCount());
        UpdateDocument(0, &m_changedRows);
    } else {
        UpdateDocument(0, nullptr);
    }
    m_changedRows.Clear();
}

void CRequestDoc::UpdateDocument(intptr_t hint, fw::Hint* object)
{
    // The snapshot below is refreshed only after the base update, so during it RowIdentity still
    // reports the records as the window last showed them.
    SelectionKeeper keep(*this);
    CTDocVorl::UpdateDocument(hint, object);
    const int count = std::max(GetRowCount(), 0);
    m_shownRecords.resize(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row)
        m_shownRecords[static_cast<std::size_t>(row)] = RecordIdentity(row);
}

std::int64_t CRequestDoc::RowIdentity(int docRow) const
{
    if (docRow >= 0 && static_cast<std::size_t>(docRow) < m_shownRecords.size())
        return m_shownRecords[static_cast<std::size_t>(docRow)];
    // Rows past the snapshot fall back to the current identity.
    return RecordIdentity(docRow);
}

int CRequestDoc::RowOfIdentity(std::int64_t identity) const
{
    return identity < 0 ? -1 : RowOfRecord(identity);
}

std::int64_t CRequestDoc::RecordIdentity(int docRow) const
{
    // -1 until a ReplyRow call first records which keyed rows the replies fill.
    return m_pKeyedRows == nullptr ? -1 : m_pKeyedRows->SerialOf(docRow);
}

int CRequestDoc::RowOfRecord(std::int64_t identity) const
{
    return m_pKeyedRows == nullptr ? -1 : m_pKeyedRows->RowOfSerial(identity);
}

void CRequestDoc::Restart()
{
    m_szSeqNum.assign(kSeqWidth, '0');
    ClearRows();
    // The next reply's update then redraws every row instead of a stale set of marked ones.
    MarkAllRowsChanged();
}

void CRequestDoc::StoreDocumentInfo()
{
    // One skipped store only: the flag resets here, and CanBeSerialized reports 0 until then.
    if (m_bSkipStore) {
        m_bSkipStore = 0;
        return;
    }
    CTDocVorl::StoreDocumentInfo();
}
