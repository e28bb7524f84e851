/*
 * Defines the control events window's columns over TradeEventRec fields and the replies window's
 * columns over RepliesRec. Both documents take every row of their host table, since neither has
 * criteria. The free functions decide which commands the current event allows and build its
 * deletion. EventDeleteTransaction turns down price control events, asks BuildEventDeleteText for
 * the operator text, and gives up when that text comes back empty.
 */
#include "kv32/logic/lists/control_events_list.h"

#include <cstddef>
#include <string_view>

#include "kv32/logic/lists/users_list.h"
#include "kv32/logic/res/news_strings.h"
#include "kv32/logic/res/party_window_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/host_table.h"
#include "kvcore/values/field_writer.h"

using kvcore::kGXDouble;
using kvcore::kGXText;
using kvcore::kGXTime;

namespace {

// Each column carries its field's byte offset within TradeEventRec, narrowed to 16 bits.
#define KV_AT(field) static_cast<std::uint16_t>(offsetof(TradeEventRec, field))

// Eight entries with ids 760 to 767, agreeing with kFirstColumn and kColumns in the header.
constexpr KvListColumn kEventColumns[] = {
    { 760, KV_AT(time), kJustLeft, kGXTime },
    { 761, KV_AT(szEventText), kJustLeft, kGXText },
    { 762, KV_AT(szText12), kJustLeft, kGXText },
    { 763, KV_AT(szObjectName), kJustLeft, kGXText },
    { 764, KV_AT(dRefPrice), kJustRight, kGXDouble },
    { 765, KV_AT(dLowerLimit), kJustRight, kGXDouble },
    { 766, KV_AT(dUpperLimit), kJustRight, kGXDouble },
    { 767, KV_AT(szKind), kJustLeft, kGXText },
};

#undef KV_AT

constexpr KvListColumn kReplyColumns[] = {
    { 560, static_cast<std::uint16_t>(offsetof(RepliesRec, szIdentifier)), kJustLeft, kGXText },
    { 561, static_cast<std::uint16_t>(offsetof(RepliesRec, szMessage)), kJustLeft, kGXText },
};

// The operator byte written right after the user field to ask for an event's deletion.
constexpr char kOprEventDelete = 8;

} // namespace

CSupervisorOperationsDoc::CSupervisorOperationsDoc()
    // Every event of the day is listed.
    : CTableIndexDocT(KvTables().tradeEvents, nullptr)
{
    Kv32RegisterPartyWindowResources();
}

std::span<const KvListColumn> CSupervisorOperationsDoc::Columns() const
{
    return kEventColumns;
}

CRepliesDoc::CRepliesDoc()
    : CTableIndexDocT(RepliesTable(), nullptr)
{
    Kv32RegisterPartyWindowResources();
}

std::span<const KvListColumn> CRepliesDoc::Columns() const
{
    return kReplyColumns;
}

void CRepliesDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(GetDocID());
}

bool IsPriceControlEvent(const TradeEventRec& event)
{
    return event.cEventType == 'G' || event.cEventType == 'H';
}

bool EventCommandAllowed(unsigned commandId, const TradeEventRec* event)
{
    if (event == nullptr)
        return false;
    // Deletion is offered only when the event's kind text equals the kind P string. Of the other
    // commands, only view is allowed.
    if (commandId == ID_EVENT_DELETE)
        return std::string_view(event->szKind) == Kv32NewsString(IDS_KIND_P);
    return commandId == ID_EVENT_VIEW;
}

std::string BuildEventDeleteText(std::int32_t eventId)
{
    KvFieldWriter w;
    // The user field and operator byte are written before the id is checked, but a negative id
    // throws them away and returns empty text. EventDeleteTransaction takes that empty text as
    // meaning there is no transaction.
    AppendUserField(w);
    w.Char(kOprEventDelete);
    if (eventId < 0)
        return {};
    // The id takes four characters; the header describes them as zero-padded, so id 7 would be
    // written 0007.
    w.Number(eventId, 4);
    return w.Str();
}

std::optional<KvRowTransaction> EventDeleteTransaction(const TradeEventRec& event)
{
    if (IsPriceControlEvent(event))
        return std::nullopt;
    KvRowTransaction t;
    t.code = kTrUserOperator;
    t.text = BuildEventDeleteText(event.nEventId);
    if (t.text.empty())
        return std::nullopt;
    // The reply line names the event's object rather than its id.
    t.identifier = event.szObjectName;
    return t;
}
