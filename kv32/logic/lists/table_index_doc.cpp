/*
 * Lists the host records that pass the window's filter. m_aRows holds only their host indices, and
 * GetRowData reads each record from the host table. A row's identity joins its index with a stamp
 * of the record held at that place, so a selection is dropped rather than moved when the table
 * gives that place to another record. m_shownStamps remembers the stamps as last shown, and
 * NoteStamps renews them after each update. UpdateDocument turns a host RowHint into insert and
 * remove edits in m_rowHint, so the grid redraws only the rows that changed.
 */
#include "kv32/logic/lists/table_index_doc.h"

#include <algorithm>
#include <cstdio>

#include "kv32/logic/lists/row_hint_relay.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/grid/ct_hint.h"

// A null filter becomes CListAllCriteria, here and in SetFilter, so m_filter is never null in the
// shown code.
CTableIndexDoc::CTableIndexDoc(std::unique_ptr<CListCriteria> filter)
    : m_filter(filter ? std::move(filter) : std::make_unique<CListAllCriteria>())
{
}

CTableIndexDoc::~CTableIndexDoc() = default;

void CTableIndexDoc::SetFilter(std::unique_ptr<CListCriteria> filter)
{
    m_filter = filter ? std::move(filter) : std::make_unique<CListAllCriteria>();
}

// The colour array is taken before ApplyFilter builds the rows, and the stamps are recorded from
// the whole table before the window is marked open.
bool CTableIndexDoc::onNewDocument()
{
    if (!CTDoc::onNewDocument())
        return false;
    m_rowColors = &HostColors();
    ApplyFilter(true);
    NoteStamps(nullptr);
    m_bOpened = 1;
    return true;
}

// The table's own colour only replaces the default when the record has no colour-index field.
// m_iColorMethod 0 colours the background and 1 the text; any other value, or an index outside the
// colours, keeps the defaults.
void CTableIndexDoc::GetColorCell(
    const std::uint8_t* record, int col, kvcore::COLORREF& back, kvcore::COLORREF& text) const
{
    CTGXDoc::GetColorCell(record, col, back, text);
    if (record == nullptr || m_rowColors == nullptr || ColorIndexOffset() >= 0)
        return;
    const int index = RowColorIndex(record);
    if (index < 0 || static_cast<std::size_t>(index) >= m_rowColors->size())
        return;
    const kvcore::COLORREF colour = (*m_rowColors)[static_cast<std::size_t>(index)];
    if (m_iColorMethod == 0)
        back = colour;
    else if (m_iColorMethod == 1)
        text = colour;
}

void CTableIndexDoc::onCloseDocument()
{
    if (m_bOpened)
        m_aRows.Clear();
    CTDoc::onCloseDocument();
}

// The filter follows the base layout, so loading reads them in the same order.
void CTableIndexDoc::Serialize(fw::Archive& ar)
{
    CTDoc::Serialize(ar);
    m_filter->Serialize(ar);
}

const std::uint8_t* CTableIndexDoc::GetRowData(int row) const
{
    const int index = HostIndexOfRow(row);
    return index < 0 ? nullptr : HostRecord(index);
}

// A stored index at or beyond HostCount yields -1, which GetRowData turns into null.
int CTableIndexDoc::HostIndexOfRow(int row) const
{
    if (row < 0 || row >= m_aRows.Count())
        return -1;
    const auto index = static_cast<int>(m_aRows.At(row));
    // A table emptied at the end of a session leaves no record behind a row.
    return index < HostCount() ? index : -1;
}

int CTableIndexDoc::RowOfHostIndex(int hostIndex) const
{
    return hostIndex < 0 ? -1 : m_aRows.RowOf(static_cast<std::uint32_t>(hostIndex));
}

namespace {

// Clearing the top bit keeps the stamp, and thus the identity, non-negative, so -1 never stands
// for a real row.
constexpr std::uint32_t kStampMask = 0x7FFFFFFF; // the identity stays positive
constexpr std::int64_t kPlaceMask = 0xFFFFFFFF;

} // namespace

// The identity is the stamp times 2^32 plus the index; index 5 with stamp 3 gives 12884901893. The
// stamp is the one last shown where known, or else the current record's stamp.
std::int64_t CTableIndexDoc::RowIdentity(int row) const
{
    const int index = HostIndexOfRow(row);
    if (index < 0)
        return -1;
    // The record the window showed at that place, which the table may have given to another.
    const std::uint32_t stamp = (static_cast<std::size_t>(index) < m_shownStamps.size()
                                        ? m_shownStamps[static_cast<std::size_t>(index)]
                                        : RecordStamp(HostRecord(index)))
        & kStampMask;
    return static_cast<std::int64_t>(stamp) << 32 | index;
}

// The row is found only if the place is still in the table and still holds a record with the same
// stamp. Without StampsRecords every stamp is 0, so the index alone decides.
int CTableIndexDoc::RowOfIdentity(std::int64_t identity) const
{
    if (identity < 0 || (identity & kPlaceMask) >= HostCount())
        return -1;
    const auto index = static_cast<int>(identity & kPlaceMask);
    if ((RecordStamp(HostRecord(index)) & kStampMask) != static_cast<std::uint32_t>(identity >> 32))
        return -1;
    return RowOfHostIndex(index);
}

// Without a hint, every place is stamped again. With a hint, only places beyond the old size are
// filled in the loop, and the hinted places below them are renewed through KvForEachHintedRow. A
// shrunken table loses the stamps beyond its count.
void CTableIndexDoc::NoteStamps(const fw::RowHint* hint)
{
    if (!StampsRecords())
        return;
    const auto count = static_cast<std::size_t>(std::max(HostCount(), 0));
    const std::size_t from = hint == nullptr ? 0 : std::min(m_shownStamps.size(), count);
    m_shownStamps.resize(count);
    for (std::size_t i = from; i < count; ++i)
        m_shownStamps[i] = RecordStamp(HostRecord(static_cast<int>(i)));
    if (hint != nullptr)
        KvForEachHintedRow(*hint, static_cast<int>(from),
            [this](int i) { m_shownStamps[static_cast<std::size_t>(i)] = RecordStamp(HostRecord(i)); });
}

std::string CTableIndexDoc::HostKey(int hostIndex) const
{
    return hostIndex < 0 || hostIndex >= HostCount() ? std::string() : RecordKey(HostRecord(hostIndex));
}

void CTableIndexDoc::SetDocDescription()
{
    KvDescribeColumns(*this, Columns(), GetFirstColumnID(), GetMaxColumns());
}

void CTableIndexDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(GetDocID());
    m_filter->GetDescription(title);
    if (!m_aRows.Empty()) {
        char count[24];
        // For example, twelve rows append " - 12".
        std::snprintf(count, sizeof count, " - %d", m_aRows.Count());
        title += count;
    }
}

int CTableIndexDoc::ApplyFilter(bool retitle)
{
    const int before = m_aRows.Count();
    m_aRows.Refilter(HostCount(), [this](int i) { return m_filter->Match(HostRecord(i)); });
    if (retitle || m_aRows.Count() != before)
        Retitle();
    return 1;
}

// The keeper is built first, so it records identities from the stamps the window last showed;
// NoteStamps renews them only after the grid has been updated.
void CTableIndexDoc::UpdateDocument(intptr_t hint, fw::Hint* object)
{
    // Rows that sort in or leave do not move the user's selection onto other records.
    SelectionKeeper keep(*this);
    const int before = m_aRows.Count();
    const auto* hostHint = dynamic_cast<const fw::RowHint*>(object);
    if (hostHint == nullptr) {
        CTDoc::UpdateDocument(hint, nullptr); // filters and retitles
        NoteStamps(nullptr);
        return;
    }
    // Updates held back and told at once may have changed records in place whatever the
    // table says now.
    const bool inPlace = dynamic_cast<const CHeldRowHint*>(hostHint) != nullptr || HostChangedInPlace();
    m_aRows.Refresh(
        *hostHint, HostCount(), inPlace, [this](int i) { return MatchHinted(i); }, m_rowHint);
    // A sorted window follows the rows that came and went without sorting them all again.
    auto& edits = m_rowHint.Edits();
    // Cleared so the grid receives only this refresh's inserts and removals, not those of an
    // earlier one.
    edits.clear();
    m_aRows.ForEachEdit([&edits](std::size_t pos, bool insert) {
        edits.push_back({ static_cast<std::uint32_t>(pos), insert });
    });
    kvcore::CTGXDoc::UpdateDocument(hint, &m_rowHint);
    NoteStamps(hostHint);
    if (m_aRows.Count() != before)
        Retitle();
}
