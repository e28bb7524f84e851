/*
 * Describes the Trading Events columns by their byte offsets in a schedule record and reads its
 * rows straight from the schedule table by index. An event's removal record is made by copying the
 * event's time, priority, transition and board, instrument and security codes into a schedule
 * entry and passing it to BuildScheduleRecord with operator code 43.
 */
#include "kv32/logic/lists/schedule_list.h"

#include <cstddef>

#include "kv32/logic/forms/supervision/schedule_entry_form.h"
#include "kv32/logic/res/schedule_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/tables/all_tables.h"

using kvcore::kGXSigned;
using kvcore::kGXText;
using kvcore::kGXTime;

namespace {

// Each column's offset is where the grid reads that cell in a ScheduleRec; the macro lives only
// for this table.
#define KV_AT(field) static_cast<std::uint16_t>(offsetof(ScheduleRec, field))

// IDs run 2050 to 2056, matching kFirstColumn and the count kColumns of 7 the header declares.
constexpr KvListColumn kColumnTable[] = {
    { 2050, KV_AT(time), kJustLeft, kGXTime },
    { 2051, KV_AT(nPriority), kJustRight, kGXSigned },
    { 2052, KV_AT(szTransition), kJustLeft, kGXText },
    { 2053, KV_AT(szBoardName), kJustLeft, kGXText },
    { 2054, KV_AT(szInstrumentName), kJustLeft, kGXText },
    { 2055, KV_AT(szSecurityName), kJustLeft, kGXText },
    { 2056, KV_AT(szPending), kJustLeft, kGXText },
};

#undef KV_AT

constexpr char kOprTradeEventRemove = 43;

} // namespace

CTimesDoc::CTimesDoc()
    : CTableIndexDoc(nullptr)
{
    Kv32RegisterScheduleResources();
}

std::span<const KvListColumn> CTimesDoc::Columns() const
{
    return kColumnTable;
}

int CTimesDoc::HostCount() const
{
    return ScheduleTable().GetCount();
}

const std::uint8_t* CTimesDoc::HostRecord(int i) const
{
    return reinterpret_cast<const std::uint8_t*>(ScheduleTable().GetRec(i));
}

void CTimesDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(GetDocID());
}

std::string BuildScheduleRemoveRecord(std::string_view user, const ScheduleRec& event)
{
    CScheduleEntry e;
    // The entry takes the text time szTime, not the time field the first column shows.
    e.time = event.szTime;
    e.priority = event.nPriority;
    e.transition = event.szTransition;
    e.board = event.szBoard;
    e.instrument = event.szInstrument;
    e.security = event.szSecurity;
    return BuildScheduleRecord(user, e, kOprTradeEventRemove);
}
