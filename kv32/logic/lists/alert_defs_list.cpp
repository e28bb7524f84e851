/*
 * Builds the rows of the Firms, Users and Securities alert-definition windows from their alert
 * table. Each figure of a definition whose operator is nonzero becomes one KvAlertDefRow, and the
 * grid reads its fields through column tables of byte offsets. ApplyFilter reruns BuildRows over
 * the whole table and retitles when asked or when the row count changed. Every row also gets a
 * record number from RecordOf, and m_recordOfKey keeps those numbers from one rebuild to the next.
 * That lets RowIdentity and RowOfIdentity follow a subject's figure when definitions move within
 * their table.
 */
#include "kv32/logic/lists/alert_defs_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "fw/core/gridsource.h"
#include "kv32/logic/filters/operator_names.h"
#include "kv32/logic/res/alert_window_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/alert_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/security_table.h"

using kvcore::kGXDouble;
using kvcore::kGXOwner;
using kvcore::kGXText;

namespace {

// Turns a field of KvAlertDefRow into the 16-bit byte offset that a column entry stores.
#define KV_AT(field) static_cast<std::uint16_t>(offsetof(KvAlertDefRow, field))

// The justification value used for the operator columns.
constexpr std::uint16_t kJustCentre = 1;

// Firm and user windows have six columns, whose first member is a position (0 to 5) that WithIds
// turns into an id. The operator and the two flags are int32 fields drawn by OwnerDrawCell.
constexpr KvListColumn kPartyColumns[] = {
    { 0, KV_AT(szSubject), kJustLeft, kGXText },
    { 1, KV_AT(szFigure), kJustLeft, kGXText },
    { 2, KV_AT(nOperator), kJustCentre, kGXOwner },
    { 3, KV_AT(dLimit), kJustRight, kGXDouble },
    { 4, KV_AT(nModified), kJustLeft, kGXOwner },
    { 5, KV_AT(nNotified), kJustLeft, kGXOwner },
};

// Securities have a board column in place of the modified flag, so they still have six columns, as
// GetMaxColumns says.
constexpr KvListColumn kSecurityColumns[] = {
    { 0, KV_AT(szSubject), kJustLeft, kGXText },
    { 1, KV_AT(szBoard), kJustLeft, kGXText },
    { 2, KV_AT(szFigure), kJustLeft, kGXText },
    { 3, KV_AT(nOperator), kJustCentre, kGXOwner },
    { 4, KV_AT(dLimit), kJustRight, kGXDouble },
    { 5, KV_AT(nNotified), kJustLeft, kGXOwner },
};

#undef KV_AT

// The column tables give positions; the window's first id makes them ids.
std::vector<KvListColumn> WithIds(std::span<const KvListColumn> columns, int first)
{
    // Works on a copy, because the constexpr tables are read-only. With a first id of 5000,
    // positions 0 to 5 become ids 5000 to 5005.
    std::vector<KvListColumn> out(columns.begin(), columns.end());
    for (KvListColumn& c : out)
        c.id = static_cast<std::uint16_t>(c.id + first);
    return out;
}

// Fixed-width codes are padded with spaces or NULs at the end. An all-blank code comes out empty.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return text;
}

// An owner-drawn field of a row (operator or flag).
std::int32_t ReadInt(const std::uint8_t* at)
{
    // memcpy reads the four bytes at any alignment, since `at` points into row bytes rather than
    // at an int32.
    std::int32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// nCode is definition * figures + figure; for example, definition 2, figure 3 of 16 gives 35. The
// `{}` leaves the text fields zeroed, and the caller fills them.
template <class Def> KvAlertDefRow RowOf(const Def& def, int definition, int figure, int figures)
{
    KvAlertDefRow row {};
    row.nCode = definition * figures + figure;
    row.nDefinition = definition;
    row.nLink = def.nLink;
    row.nOperator = def.anOperator[figure];
    row.nModified = def.anChanged[figure];
    row.nNotified = def.anFired[figure];
    row.dLimit = def.adLimit[figure];
    return row;
}

} // namespace

CAlertDefsDoc::CAlertDefsDoc(Kind kind)
    : m_kind(kind)
{
    Kv32RegisterAlertWindowResources();
}

// The default branch covers Kind::Securities.
int CAlertDefsDoc::GetFirstColumnID()
{
    switch (m_kind) {
    case Kind::Firms: return IDS_FIRM_ALERTS_FIRST_COLUMN;
    case Kind::Users: return IDS_USER_ALERTS_FIRST_COLUMN;
    default: return IDS_SEC_ALERTS_FIRST_COLUMN;
    }
}

std::span<const KvListColumn> CAlertDefsDoc::Columns() const
{
    if (m_kind == Kind::Securities)
        return kSecurityColumns;
    return kPartyColumns;
}

// Positions become ids from the window's first id, and up to GetMaxColumns (6) columns are
// described.
void CAlertDefsDoc::SetDocDescription()
{
    const int first = GetFirstColumnID();
    KvDescribeColumns(*this, WithIds(Columns(), first), first, GetMaxColumns());
}

// Rows are built and the title set only after the base document opens; if it fails, false is
// returned with no rows.
bool CAlertDefsDoc::onNewDocument()
{
    if (!CTDoc::onNewDocument())
        return false;
    ApplyFilter(true);
    return true;
}

// The key is the code up to its first NUL, a tab and the figure, e.g. "ABC\t3". try_emplace's
// value is computed before insertion, so a new key gets the next number (0, 1, 2, ...) and a known
// key keeps its own. Keys are never erased, so a number stays with its figure for the document's
// life.
std::int64_t CAlertDefsDoc::RecordOf(std::string_view subjectCode, int figure)
{
    std::string key(subjectCode.substr(0, subjectCode.find('\0')));
    key += '\t' + std::to_string(figure);
    const auto [at, added] = m_recordOfKey.try_emplace(std::move(key), static_cast<std::int64_t>(m_recordOfKey.size()));
    return at->second;
}

void CAlertDefsDoc::BuildRows()
{
    // Both vectors are cleared and pushed in step, so index i of m_rowRecords belongs to row i.
    m_rows.clear();
    m_rowRecords.clear();
    if (m_kind == Kind::Securities) {
        CSecAlertTable& table = SecAlertTable();
        CSecurityTable& securities = SecurityTable();
        for (int d = 0; d < table.GetCount(); ++d) {
            const CSecAlertLimits& def = *table.GetRec(d);
            // A figure with operator 0 gives no row.
            for (int f = 0; f < CSecAlertLimits::kFigures; ++f) {
                if (def.anOperator[f] == 0)
                    continue;
                KvAlertDefRow row = RowOf(def, d, f, CSecAlertLimits::kFigures);
                const std::string_view code(def.szCode, strnlen(def.szCode, sizeof def.szCode));
                // When nLink is a valid row of the security table, the names come from the
                // security's record.
                if (def.nLink >= 0 && def.nLink < securities.GetCount()) {
                    const SecurityRec& sec = *securities.GetRec(def.nLink);
                    CopyText(row.szSubject, sec.szShortName);
                    CopyText(row.szBoard, sec.szBoardName);
                } else {
                    // A security the host no longer lists: its code says which.
                    CopyText(row.szSubject, Trimmed(code.size() > 5 ? code.substr(5) : std::string_view()));
                    CopyText(row.szBoard, Trimmed(code.size() > 1 ? code.substr(1, 4) : std::string_view()));
                }
                // A figure's name is the string id at the first figure id plus the figure's index.
                CopyText(row.szFigure, Kv32AlertString(IDS_SEC_FIGURE_FIRST + static_cast<unsigned>(f)));
                m_rows.push_back(row);
                // The whole field is passed, and RecordOf cuts it at the first NUL. The identity
                // follows the code, not nLink.
                m_rowRecords.push_back(RecordOf(std::string_view(def.szCode, sizeof def.szCode), f));
            }
        }
        return;
    }
    // Firm and user tables are both read as a CPartyAlertTable; only the figure names differ.
    CPartyAlertTable& table = m_kind == Kind::Firms ? static_cast<CPartyAlertTable&>(FirmAlertTable())
                                                    : static_cast<CPartyAlertTable&>(UserAlertTable());
    const unsigned names = m_kind == Kind::Firms ? IDS_FIRM_FIGURE_FIRST : IDS_USER_FIGURE_FIRST;
    for (int d = 0; d < table.GetCount(); ++d) {
        const CAlertLimits& def = *table.GetRec(d);
        for (int f = 0; f < CAlertLimits::kFigures; ++f) {
            if (def.anOperator[f] == 0)
                continue;
            KvAlertDefRow row = RowOf(def, d, f, CAlertLimits::kFigures);
            // For firms and users, the subject is the trimmed code itself.
            CopyText(row.szSubject, Trimmed(std::string_view(def.szCode, strnlen(def.szCode, sizeof def.szCode))));
            CopyText(row.szFigure, Kv32AlertString(names + static_cast<unsigned>(f)));
            m_rows.push_back(row);
            m_rowRecords.push_back(RecordOf(std::string_view(def.szCode, sizeof def.szCode), f));
        }
    }
}

// Returns null for any row outside 0 to GetRowCount() - 1, and the callers below map that to -1.
const KvAlertDefRow* CAlertDefsDoc::GetRowRecord(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    return &m_rows[static_cast<std::size_t>(row)];
}

// The grid reads cells at the column offsets within these bytes.
const std::uint8_t* CAlertDefsDoc::GetRowData(int row) const
{
    return reinterpret_cast<const std::uint8_t*>(GetRowRecord(row));
}

int CAlertDefsDoc::HostIndexOfRow(int row) const
{
    const KvAlertDefRow* r = GetRowRecord(row);
    return r == nullptr ? -1 : r->nLink;
}

int CAlertDefsDoc::DefinitionOfRow(int row) const
{
    const KvAlertDefRow* r = GetRowRecord(row);
    return r == nullptr ? -1 : r->nDefinition;
}

// No criteria are applied: every row with an operator is listed. The result is always 1.
int CAlertDefsDoc::ApplyFilter(bool retitle)
{
    const std::size_t before = m_rows.size();
    BuildRows();
    if (retitle || m_rows.size() != before)
        Retitle();
    return 1;
}

// The hint is ignored, and the base update runs with none. The keeper spans the update, so the
// selection is found again by RowIdentity.
void CAlertDefsDoc::UpdateDocument(intptr_t, fw::Hint*)
{
    SelectionKeeper keep(*this);
    CTDoc::UpdateDocument(0, nullptr);
}

// -1 outside the rows.
std::int64_t CAlertDefsDoc::RowIdentity(int row) const
{
    return row < 0 || static_cast<std::size_t>(row) >= m_rowRecords.size() ? -1
                                                                           : m_rowRecords[static_cast<std::size_t>(row)];
}

// Linear search. A negative identity, or one whose figure no longer has a row (its operator was
// cleared), gives -1.
int CAlertDefsDoc::RowOfIdentity(std::int64_t identity) const
{
    const auto at = std::find(m_rowRecords.begin(), m_rowRecords.end(), identity);
    return identity < 0 || at == m_rowRecords.end() ? -1 : static_cast<int>(at - m_rowRecords.begin());
}

void CAlertDefsDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(GetDocID());
}

// `value` points at the cell's field. A column counts as the operator column only when its offset
// is nOperator's. Every other owner-drawn column, and any out-of-range col, is a flag: nonzero
// shows Yes, zero shows No.
void CAlertDefsDoc::OwnerDrawCell(const std::uint8_t* value, int col, int, fw::CellStyle& style) const
{
    const std::int32_t code = ReadInt(value);
    const bool isOperator = col >= 0 && static_cast<std::size_t>(col) < m_offset.size()
        && m_offset[static_cast<std::size_t>(col)] == offsetof(KvAlertDefRow, nOperator);
    if (isOperator) {
        style.value = OperatorName(code);
        style.align = fw::Align::Center;
        return;
    }
    style.value = code != 0 ? Kv32TableString(IDS_YES) : Kv32TableString(IDS_NO);
}

// Unlike OwnerDrawCell, `a` and `b` are row starts, so the column's offset is added here. An
// out-of-range col compares equal.
int CAlertDefsDoc::OwnerDrawSort(const std::uint8_t* a, const std::uint8_t* b, int col) const
{
    if (col < 0 || static_cast<std::size_t>(col) >= m_offset.size())
        return 0;
    const std::size_t off = m_offset[static_cast<std::size_t>(col)];
    return CompareInts(ReadInt(a + off), ReadInt(b + off));
}
