/*
 * Keeps the day's figures of one market and board as its own rows, one per sector with a total row
 * always last. UpdateReq sends the request at most once per SummaryInfoCycle seconds, and each
 * reply message reaches TakeRecord through StoreDataItem. TakeRecord checks the record's market
 * and board codes, reads its eight figures and either updates the sector's row or puts a new
 * sector in place of the total row. It then rebuilds the total after that sector. CRowSerials
 * gives each row a serial that stays with it as the grid sorts, and SelectionKeeper holds the
 * user's selection across each repaint.
 */
#include "kv32/logic/lists/summary_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "fw/core/archive.h"
#include "fw/core/clock.h"
#include "kv32/logic/lists/security_request_doc.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/host/request_fields.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/host_table.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/profile_settings.h"

using kvcore::kGXDouble;
using kvcore::kGXText;

namespace {

// Byte offset of the i-th figure inside a SummaryRow, so the grid reads it straight from
// GetRowData; for example, i = 2 gives offsetof(aValues) + 2 * sizeof(CDouble).
#define KV_VALUE(i) static_cast<std::uint16_t>(offsetof(SummaryRow, aValues) + (i) * sizeof(CDouble))

// Column ids 480 to 488 match kFirstColumn and kColumns (9): the sector name as text, then the
// eight figures in the order of aValues.
constexpr KvListColumn kColumnTable[] = {
    { 480, static_cast<std::uint16_t>(offsetof(SummaryRow, szName)), kJustLeft, kGXText },
    { 481, KV_VALUE(0), kJustRight, kGXDouble },
    { 482, KV_VALUE(1), kJustRight, kGXDouble },
    { 483, KV_VALUE(2), kJustRight, kGXDouble },
    { 484, KV_VALUE(3), kJustRight, kGXDouble },
    { 485, KV_VALUE(4), kJustRight, kGXDouble },
    { 486, KV_VALUE(5), kJustRight, kGXDouble },
    { 487, KV_VALUE(6), kJustRight, kGXDouble },
    { 488, KV_VALUE(7), kJustRight, kGXDouble },
};

#undef KV_VALUE

// Position and width of each figure of a reply record.
constexpr std::size_t kFigureAt[SummaryRow::kValues][2] = {
    { 20, 6 }, { 26, 6 }, { 32, 16 }, { 48, 16 }, { 64, 6 }, { 70, 6 }, { 76, 6 }, { 82, 6 },
};

// Only trailing blanks and NULs are cut, so "AB  " becomes "AB" while " AB" keeps its leading
// blank.
std::string Stripped(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0'))
        --n;
    return std::string(text.substr(0, n));
}

// Copies at most N - 1 characters and always terminates the field, so a longer name is truncated:
// szName keeps 30 characters.
template <std::size_t N> void SetText(char (&field)[N], std::string_view text)
{
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Only the figures are compared; the name and nSeq are not.
bool SameValues(const SummaryRow& a, const SummaryRow& b)
{
    for (int i = 0; i < SummaryRow::kValues; ++i)
        if (static_cast<double>(a.aValues[i]) != static_cast<double>(b.aValues[i]))
            return false;
    return true;
}

} // namespace

CSumDoc::CSumDoc()
{
    Kv32RegisterMarketWindowResources();
}

// Takes the market and board that are current when the window opens; m_bOpened tells
// onCloseDocument that there are rows and serials to drop.
bool CSumDoc::onNewDocument()
{
    if (!CTDocVorl::onNewDocument())
        return false;
    m_nMarket = MarketTable().m_nCurrent;
    m_nBoard = BoardTable().m_nCurrent;
    ApplyFilter(true);
    m_bOpened = 1;
    return true;
}

void CSumDoc::onCloseDocument()
{
    if (m_bOpened) {
        m_records.clear();
        ClearSerials();
    }
    CTDocVorl::onCloseDocument();
}

void CSumDoc::UpdateDocument(intptr_t hint, fw::Hint* object)
{
    SelectionKeeper keep(*this);
    CTDocVorl::UpdateDocument(hint, object);
}

// Market and board are stored as 16-bit words after the base layout, and are read back in that
// same order.
void CSumDoc::Serialize(fw::Archive& ar)
{
    CTDocVorl::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeWord(static_cast<std::uint16_t>(m_nMarket));
        ar.writeWord(static_cast<std::uint16_t>(m_nBoard));
        return;
    }
    m_nMarket = ar.readWord();
    m_nBoard = ar.readWord();
    // If either index lies beyond its table, both fall back to 0, so a restored window never
    // points past a table.
    if (m_nBoard >= BoardTable().GetCount() || m_nMarket >= MarketTable().GetCount())
        m_nMarket = m_nBoard = 0;
}

const SummaryRow* CSumDoc::GetSummaryRow(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_records.size())
        return nullptr;
    return &m_records[static_cast<std::size_t>(row)];
}

const std::uint8_t* CSumDoc::GetRowData(int row) const
{
    return reinterpret_cast<const std::uint8_t*>(GetSummaryRow(row));
}

void CSumDoc::SetDocDescription()
{
    KvDescribeColumns(*this, Columns(), kFirstColumn, kColumns);
}

std::span<const KvListColumn> CSumDoc::Columns()
{
    return kColumnTable;
}

// An index outside its table leaves that name empty but keeps the separators; with both unknown,
// the title ends in " /".
void CSumDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(GetDocID());
    const bool market = m_nMarket >= 0 && m_nMarket < MarketTable().GetCount();
    const bool board = m_nBoard >= 0 && m_nBoard < BoardTable().GetCount();
    title += " ";
    title += market ? MarketTable().GetRec(m_nMarket)->szName : "";
    title += "/";
    title += board ? BoardTable().GetRec(m_nBoard)->szName : "";
}

// The rows have no filter here; only the title is refreshed when asked.
int CSumDoc::ApplyFilter(bool retitle)
{
    if (retitle)
        Retitle();
    return 1;
}

int CSumDoc::CheckTable(void*)
{
    return m_nMarket == MarketTable().m_nCurrent && m_nBoard == BoardTable().m_nCurrent ? 1 : 0;
}

std::string CSumDoc::RequestKey() const
{
    KvFieldWriter w;
    AppendUserField(w);
    AppendPaddedField(w, 8, m_szNextKey, true);
    w.Char('\0');
    return w.Str();
}

// The first call always sends, because no time is stored yet. After that it returns 0 until
// iSumInfoCycle * 1000 ms of steady time have passed; a cycle of 30 means 30000 ms. The time and
// row count are stored before the send, even when it fails.
int CSumDoc::UpdateReq()
{
    const std::int64_t now = fw::clock().steadyMs();
    if (m_nLastRequestMs && now - *m_nLastRequestMs < static_cast<std::int64_t>(iSumInfoCycle) * 1000)
        return 0;
    m_nLastRequestMs = now;
    // Stored so that TakeRecord repaints when the row count differs from the count at the time of
    // the request, even if no figure changed.
    m_nRowsAtRequest = GetRowCount();
    const std::string key = RequestKey();
    if (key.empty())
        return 0;
    return VORLInfoReqAdd(kRequestCode, key.data(), static_cast<int>(key.size()), this) ? 1 : 0;
}

// Always returns 1; a null or too-short message is ignored rather than reported.
int CSumDoc::StoreDataItem(tagTMSG* message)
{
    if (message == nullptr || message->pText == nullptr || message->nLength < 2)
        return 1;
    TakeRecord(std::string_view(reinterpret_cast<const char*>(message->pText), static_cast<std::size_t>(message->nLength)));
    return 1;
}

// Searches only the sector rows: it stops at the total row, which is always last.
int CSumDoc::FindRow(const char* name) const
{
    const std::string total = KvMarketWindowString(IDS_SUMMARY_TOTAL);
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (total == m_records[i].szName)
            break;
        if (std::strcmp(m_records[i].szName, name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Sums the sector rows before the total row. With overwrite set, the old total in the last slot is
// replaced; otherwise a new total is appended behind the sector that just took the old total's
// slot.
void CSumDoc::MakeTotal(bool overwrite)
{
    const std::string totalName = KvMarketWindowString(IDS_SUMMARY_TOTAL);
    SummaryRow total;
    total.nSeq = GetRowCount();
    SetText(total.szName, totalName);
    double sums[SummaryRow::kValues] = {};
    for (const SummaryRow& row : m_records) {
        if (totalName == row.szName)
            break;
        for (int i = 0; i < SummaryRow::kValues; ++i)
            sums[i] += static_cast<double>(row.aValues[i]);
    }
    for (int i = 0; i < SummaryRow::kValues; ++i)
        total.aValues[i] = CDouble(sums[i], 0);
    if (overwrite && !m_records.empty())
        m_records.back() = total;
    else
        m_records.push_back(total);
}

// With rows [A, Total] and a new sector B, the rows become [A, B, Total] and InsertSerial(1) gives
// B a serial at B's position.
void CSumDoc::NumberNewSector()
{
    // The first sector comes with the total; a later one takes the total's row, and the total,
    // the same record, moves down to the new last row.
    if (m_records.size() == 2) {
        AddSerial();
        AddSerial();
    } else {
        InsertSerial(m_records.size() - 2);
    }
}

// Record layout as read here: 8..11 sector code, 12..15 market code, 16..19 board code, 20..87 the
// figures of kFigureAt, and 88 the last-record flag.
void CSumDoc::TakeRecord(std::string_view record)
{
    if (record.size() < kRecordLength)
        return;
    // The last-record flag and the reset of the next key happen before the market and board check,
    // so they hold even for records that are dropped.
    fLastRec = record[88] == '1' ? 1 : 0;
    m_szNextKey = "00000000";
    // A stale market or board index drops every record instead of reading beyond the tables.
    if (m_nMarket < 0 || m_nMarket >= MarketTable().GetCount() || m_nBoard < 0 || m_nBoard >= BoardTable().GetCount())
        return;
    if (Stripped(record.substr(16, 4)) != BoardTable().GetRec(m_nBoard)->szCode
        || Stripped(record.substr(12, 4)) != MarketTable().GetRec(m_nMarket)->szCode)
        return;
    SummaryRow row;
    row.nSeq = GetRowCount();
    for (int i = 0; i < SummaryRow::kValues; ++i) {
        long long value = 0;
        // Any figure that fails to read drops the whole record, so no row is stored half-filled.
        if (!KvReadNumber(record, kFigureAt[i][0], kFigureAt[i][1], value))
            return;
        row.aValues[i] = CDouble(static_cast<double>(value), 0);
    }
    // An unknown sector is named by its code, so two of them never merge.
    const std::string code = Stripped(record.substr(8, 4));
    const int sector = SectorTable().FindByCode(code.c_str());
    SetText(row.szName, sector >= 0 ? std::string(SectorTable().GetRec(sector)->szName) : code);

    // Taken before the rows change: what the grid shows is still the rows as they were.
    SelectionKeeper keep(*this);
    const int found = FindRow(row.szName);
    // A changed sector keeps its old nSeq, so its serial and the selection stay with it.
    if (found >= 0) {
        SummaryRow& old = m_records[static_cast<std::size_t>(found)];
        if (!SameValues(old, row)) {
            row.nSeq = old.nSeq;
            old = row;
            m_bChanged = true;
        }
    } else {
        // The new sector takes the total's slot, or the first slot when there are no rows.
        // MakeTotal(false) then appends the total after it.
        if (m_records.empty())
            m_records.push_back(row);
        else
            m_records.back() = row;
        m_bChanged = true;
    }
    if (!m_records.empty() && m_bChanged)
        MakeTotal(found >= 0);
    if (found < 0 && m_bChanged)
        NumberNewSector();
    // m_bChanged is cleared only when a repaint happens, so a change stays pending until then.
    if (m_bChanged || GetRowCount() != m_nRowsAtRequest) {
        m_bChanged = false;
        UpdateDocument(0, nullptr);
    }
}
