/*
 * Binds the trading events window's commands. Add is enabled by CanAccess and opens the event
 * dialog. Modify opens the edit dialog on the current row's event table index. Remove asks for
 * confirmation, then sends a removal record built from the event as an operator transaction.
 */
#include "kv32/ui/windows/schedule_view.h"

#include "fw/core/msgbox.h"
#include "kv32/ui/dialogs/supervision/schedule_entry_dlg.h"
#include "kv32/logic/lists/schedule_list.h"
#include "kv32/logic/res/schedule_strings.h"
#include "kv32/logic/forms/supervision/supervisor_requests.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/prompts.h"

CTimesView::CTimesView(QWidget* parent)
    : CListView(parent)
{
    MapCommand(
        ID_SCHEDULE_ADD, KvCommandRule::Always, [](const std::uint8_t*) { return CanAccess(ID_SCHEDULE_ADD, 0) != 0; },
        [this] { KvRunScheduleEntry(this); });
    MapCommand(ID_SCHEDULE_MODIFY, KvCommandRule::NeedCurrentRow, nullptr, [this] {
        const CTableIndexDoc* doc = GetListDoc();
        // The current grid row maps to the host table index; a negative result opens nothing.
        const int index = doc != nullptr ? doc->HostIndexOfRow(doc->GetCurrentIndex()) : -1;
        if (index >= 0)
            KvRunScheduleEntryEdit(index, this);
    });
    MapCommand(ID_SCHEDULE_REMOVE, KvCommandRule::NeedCurrentRow, nullptr, [this] { OnRemove(); });
    MarkAsking(ID_SCHEDULE_REMOVE);
}

CTimesView::~CTimesView() = default;

void CTimesView::OnRemove()
{
    const auto* doc = dynamic_cast<const CTimesDoc*>(GetListDoc());
    const int current = doc != nullptr ? doc->GetCurrentIndex() : -1;
    if (doc == nullptr || doc->GetRowRecord(current) == nullptr)
        return;
    // The event is the one current now, found again as the table holds it after the answer.
    const KvChosenRecords chosen(*doc, { static_cast<unsigned>(current) });
    // The record is pinned before the question and found again after it; if it has gone from the
    // table, nothing is sent.
    if (AreYouShure(0u) != fw::IDYES)
        return;
    const std::vector<unsigned> held = FindChosen(chosen);
    if (held.empty())
        return;
    const auto* event = reinterpret_cast<const ScheduleRec*>(doc->HostRecord(static_cast<int>(held.front())));
    std::string record = BuildScheduleRemoveRecord(KvRequestUser(), *event);
    // An empty record from BuildScheduleRemoveRecord is reported with the priority-range message,
    // and no transaction is sent.
    if (record.empty()) {
        KvMessageBox(KvScheduleString(IDS_SCHEDULE_PRIORITY_RANGE), fw::MB_OK | fw::MB_ICONEXCLAMATION);
        return;
    }
    VORLTransaction(kTrOperator, record.data(), static_cast<int>(record.size()), 1);
}
