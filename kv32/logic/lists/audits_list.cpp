/*
 * Sets up the Audit Events and Audit Types documents on the table-index document template. Events
 * are kept by CAuditsFilter criteria over AuditEventRec, while types use criteria that list every
 * record. Both documents describe their grids through constant column tables of record offsets.
 * The types document draws its one owner-drawn column, the display mode, as a single letter and
 * sorts it by that byte.
 */
#include "kv32/logic/lists/audits_list.h"

#include <cstddef>
#include <memory>

#include "fw/core/gridsource.h"
#include "kv32/logic/filters/supervision_filters.h"
#include "kv32/logic/res/audit_window_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/tables/all_tables.h"

using kvcore::kGXOwner;
using kvcore::kGXText;
using kvcore::kGXTime;

namespace {

// Ids 5580 to 5590 run from kFirstColumn without a gap, and the eleven entries match kColumns.
#define KV_AT(field) static_cast<std::uint16_t>(offsetof(AuditEventRec, field))

constexpr KvListColumn kAuditColumns[] = {
    { 5580, KV_AT(time), kJustLeft, kGXTime },
    { 5581, KV_AT(szTypeText), kJustLeft, kGXText },
    { 5582, KV_AT(szGroupName), kJustLeft, kGXText },
    { 5583, KV_AT(szUser), kJustLeft, kGXText },
    { 5584, KV_AT(szFirm), kJustLeft, kGXText },
    { 5585, KV_AT(szToUser), kJustLeft, kGXText },
    { 5586, KV_AT(szToFirm), kJustLeft, kGXText },
    { 5587, KV_AT(szFromUser), kJustLeft, kGXText },
    { 5588, KV_AT(szBoardName), kJustLeft, kGXText },
    { 5589, KV_AT(szSecurity), kJustLeft, kGXText },
    { 5590, KV_AT(szText), kJustLeft, kGXText },
};

#undef KV_AT
#define KV_AT(field) static_cast<std::uint16_t>(offsetof(AuditTypeRec, field))

// Ids 5600 to 5603, four entries matching kColumns. Only cDisplayMode is owner-drawn.
constexpr KvListColumn kTypeColumns[] = {
    { 5600, KV_AT(szTypeText), kJustLeft, kGXText },
    { 5601, KV_AT(szGroupName), kJustLeft, kGXText },
    { 5602, KV_AT(cDisplayMode), kJustLeft, kGXOwner },
    { 5603, KV_AT(szOverride), kJustLeft, kGXText },
};

#undef KV_AT

} // namespace

CAuditsDoc::CAuditsDoc()
    : CTableIndexDocT(AuditTable(), std::make_unique<CCriteriaOf<CAuditsFilter, AuditEventRec>>())
{
    Kv32RegisterAuditWindowResources();
}

std::span<const KvListColumn> CAuditsDoc::Columns() const
{
    return kAuditColumns;
}

CAuditTypesDoc::CAuditTypesDoc()
    : CTableIndexDocT(AuditEventTypeTable(), std::make_unique<CListAllCriteria>())
{
    Kv32RegisterAuditWindowResources();
}

std::span<const KvListColumn> CAuditTypesDoc::Columns() const
{
    return kTypeColumns;
}

// A NUL letter gives an empty cell rather than a one-character string holding '\0'.
void CAuditTypesDoc::OwnerDrawCell(const std::uint8_t* value, int, int, fw::CellStyle& style) const
{
    const char letter = static_cast<char>(*value);
    style.value = letter == '\0' ? std::string() : std::string(1, letter);
}

// `a` and `b` are row starts, and col is ignored because cDisplayMode is the only owner-drawn
// column. Bytes compare as unsigned, so 0x80 sorts after 'A'.
int CAuditTypesDoc::OwnerDrawSort(const std::uint8_t* a, const std::uint8_t* b, int) const
{
    const auto x = static_cast<unsigned char>(reinterpret_cast<const AuditTypeRec*>(a)->cDisplayMode);
    const auto y = static_cast<unsigned char>(reinterpret_cast<const AuditTypeRec*>(b)->cDisplayMode);
    return x < y ? -1 : (x > y ? 1 : 0);
}

void CAuditTypesDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(GetDocID());
}
