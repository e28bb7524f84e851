/*
 * Gives the control events list window its View and Delete commands. View opens the current event
 * in the price control viewer or in the suspend dialog in view mode. Delete sends a delete
 * transaction for the current event unless it is a price control event. Each command is enabled by
 * the Always rule together with EventCommandAllowed on the current record, which is read as a
 * TradeEventRec from the row's raw bytes. Delete is marked as asking the user before it acts.
 */
#include "kv32/ui/windows/control_events_view.h"

#include "kv32/ui/dialogs/market/price_control_event_dlg.h"
#include "kv32/ui/dialogs/supervision/suspend_dlg.h"
#include "kv32/logic/lists/control_events_list.h"
#include "kv32/logic/res/party_window_strings.h"
#include "kv32/logic/tables/all_tables.h"

namespace {

// Reads a row's raw bytes as an event record; a null pointer stays null.
const TradeEventRec* AsEvent(const std::uint8_t* record)
{
    return reinterpret_cast<const TradeEventRec*>(record);
}

} // namespace

CSupervisorOperationsView::CSupervisorOperationsView(QWidget* parent)
    : CListView(parent)
{
    Kv32RegisterPartyWindowResources();
    // Builds, for one command id, the state test that MapCommand runs on the current record at
    // each menu update.
    const auto allows = [](unsigned id) {
        return [id](const std::uint8_t* current) { return EventCommandAllowed(id, AsEvent(current)); };
    };
    MapCommand(ID_EVENT_VIEW, KvCommandRule::Always, allows(ID_EVENT_VIEW), [this] { OnView(); });
    MapCommand(ID_EVENT_DELETE, KvCommandRule::Always, allows(ID_EVENT_DELETE), [this] { OnDelete(); });
    MarkAsking(ID_EVENT_DELETE);
}

CSupervisorOperationsView::~CSupervisorOperationsView() = default;

// The current document row is mapped to its host table index, which both dialogs take; -1 without
// a document.
int CSupervisorOperationsView::CurrentHostRow() const
{
    const CTableIndexDoc* doc = GetListDoc();
    return doc == nullptr ? -1 : doc->HostIndexOfRow(doc->GetCurrentIndex());
}

void CSupervisorOperationsView::OnView()
{
    const int row = CurrentHostRow();
    if (row < 0)
        return;
    // The host row's record picks the dialog, and this view is the parent of the suspend dialog.
    if (IsPriceControlEvent(*TradeEventTable().GetRec(row)))
        KvShowPriceControlEvent(row);
    else
        KvRunSuspendEvent(row, kSuspendModeView, this);
}

void CSupervisorOperationsView::OnDelete()
{
    const CTableIndexDoc* doc = GetListDoc();
    const int current = doc == nullptr ? -1 : doc->GetCurrentIndex();
    // With no document the event stays null, so the command ends before anything is built.
    const TradeEventRec* event = doc == nullptr ? nullptr : AsEvent(doc->GetRowData(current));
    // A price control event is changed by a new one, never deleted.
    if (event == nullptr || IsPriceControlEvent(*event))
        return;
    // The event is the one current now: events arriving while the question is up change nothing.
    const KvChosenRecords chosen(*doc, { static_cast<unsigned>(current) });
    // build gets a host index from SendForRecords and reads the record again when the transaction
    // is made; a record gone by then gives no transaction.
    KvRowAction action;
    action.build = [doc](unsigned index) -> std::optional<KvRowTransaction> {
        const TradeEventRec* e = AsEvent(doc->HostRecord(static_cast<int>(index)));
        return e == nullptr ? std::nullopt : EventDeleteTransaction(*e);
    };
    SendForRecords(chosen, action);
}
