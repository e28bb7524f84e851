// The document of a list window that asks the trading engine for its own
// rows with a standing request: the request carries the user, the sequence
// number of the last reply and the window's key (what it shows); each reply
// record brings the next sequence number and updates the row of its key, and
// once the reply is in the window shows it. The rows are the document's own,
// kept by key beside the order shown, so a key that arrives twice updates one
// row and a lookup never depends on how the rows are sorted; the serial number
// a key got when it came tells its record apart, so that the selection stays
// on the records chosen. A window whose
// reply is one whole text (a security's book) reads that text itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kv32/logic/lists/keyed_rows.h"
#include "kv32/logic/lists/list_columns.h"
#include "kvcore/doc/doc_vorl.h"

class CRecordReader;

class CRequestDoc : public CTDocVorl {
public:
    static constexpr int kSeqWidth = 10;

    explicit CRequestDoc(int requestCode);
    ~CRequestDoc() override;

    // What a window supplies: the text of the request after the user and the
    // sequence number (empty: nothing is asked) ...
    virtual std::string RequestKey() = 0;
    // ... one reply record after its sequence number, read through the reader
    // and kept only when the reader is still Ok after its last field ...
    virtual void DecodeRecord(CRecordReader& reader) = 0;
    // ... emptying its rows, and what it does once a reply is in (a sort).
    virtual void ClearRows() = 0;
    virtual void OnReplyDone() { }
    virtual std::span<const KvListColumn> Columns() const = 0;

    bool onNewDocument() override;
    void onCloseDocument() override;
    void SetDocDescription() override;
    // The rows are the document's own: filtering only retitles.
    int ApplyFilter(bool retitle) override;

    // Nothing while the key is empty or the router session is in error; else
    // user (12), sequence number (10) and key as a standing request. Nonzero
    // when the router took it.
    int UpdateReq() override;
    // A message starting with "#" carries no record; any other is the reply.
    int StoreDataItem(tagTMSG* message) override;
    // The sequence number, then the window's record; a row that cannot be
    // made for lack of memory is reported and the next record still read.
    int Decode(CRecordReader& reader) override;
    // Once per reply that brought records: the window's own step, then an
    // update of the rows the reply marked, or of every row when it marked none
    // or some row came, went or moved.
    void OnPostReceive() override;
    // Rows that sort in, change, leave or are re-sorted do not move the
    // user's selection onto other records.
    void UpdateDocument(intptr_t hint, fw::Hint* object) override;
    // A row's record as the window last showed it: the reply has already
    // re-sorted or cleared the rows when the window takes its selection.
    std::int64_t RowIdentity(int docRow) const final;
    int RowOfIdentity(std::int64_t identity) const final;

    // The key changed (a filter): ask from the start again with no rows.
    void Restart();
    const std::string& SeqNum() const { return m_szSeqNum; }
    int RequestCode() const { return m_nRequestCode; }

    void StoreDocumentInfo() override;
    int CanBeSerialized() override { return m_bSkipStore ? 0 : 1; }

    int m_bOpened = 0;
    // The stored key no longer resolves: the next store is skipped.
    int m_bSkipStore = 0;

protected:
    // The sequence number of the record being decoded.
    const std::string& RecordSeq() const { return m_sRecordSeq; }
    // How a reply is read: by default record by record through Decode; a
    // window whose reply is one whole text reads it here and sets the next
    // sequence number itself.
    virtual int StoreReply(tagTMSG* message);
    void SetSeqNum(std::string_view seq) { m_szSeqNum = std::string(seq); }
    // A record of this reply changed the row in place, so the window need
    // repaint only the rows so marked ...
    void MarkRowChanged(int row) { m_changedRows.AddRow(row); }
    // ... unless the rows came, went or moved.
    void MarkAllRowsChanged() { m_bAllRowsChanged = true; }
    // What tells the rows' records apart now (-1: nothing, and the selection
    // stays on its place): by default the serial numbers of the keyed rows the
    // replies fill.
    virtual std::int64_t RecordIdentity(int docRow) const;
    virtual int RowOfRecord(std::int64_t identity) const;
    // The row of a reply record's key, marked for the repaint: a new row
    // (`added` set) changes the rows, a known one only itself.
    template <class Row> Row& ReplyRow(CKeyedRows<Row>& rows, const std::string& key, bool& added)
    {
        m_pKeyedRows = &rows;
        Row& row = rows.FindOrAdd(key, added);
        if (added)
            MarkAllRowsChanged();
        else
            MarkRowChanged(rows.IndexOf(row));
        return row;
    }

private:
    int m_nRequestCode;
    std::string m_szSeqNum;
    std::string m_sRecordSeq;
    bool m_bReceived = false;
    fw::RowHint m_changedRows;
    bool m_bAllRowsChanged = false;
    // The rows the replies fill (the window's own member).
    const CRowSerials* m_pKeyedRows = nullptr;
    // The record of each row at the last update.
    std::vector<std::int64_t> m_shownRecords;
};
