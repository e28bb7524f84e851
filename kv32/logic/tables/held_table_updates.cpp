/*
 * Collects updates per table, merging their row hints until Release hands each table's update to a
 * callback and empties the list.
 */
#include "kv32/logic/tables/held_table_updates.h"

#include <algorithm>

void CHeldTableUpdates::Hold(uint16_t tableId, const fw::RowHint* hint)
{
    auto it = std::find_if(m_held.begin(), m_held.end(), [tableId](const Held& h) { return h.tableId == tableId; });
    if (it == m_held.end()) {
        m_held.emplace_back();
        it = std::prev(m_held.end());
        it->tableId = tableId;
    }
    Held& held = *it;
    // A null hint marks the table whole and drops its rows; later hints for that table are then
    // ignored until the next release.
    if (hint == nullptr) {
        held.whole = true;
        held.rows = CHeldRowHint();
    }
    if (held.whole)
        return;
    // The size grows to the largest hint seen; then the hint's single rows and its ranges are
    // added.
    held.rows.SetSize(std::max(held.rows.GetSize(), hint->GetSize()));
    hint->ForEachRow([&held](int row) { held.rows.AddRow(row); });
    for (const auto& [first, last] : hint->Ranges())
        held.rows.AddRange(first, last);
}

void CHeldTableUpdates::Release(const std::function<void(uint16_t tableId, const fw::RowHint* hint)>& tell)
{
    // Swapped out before telling, so a Hold made from inside tell goes to a fresh list and waits
    // for the next release.
    std::vector<Held> held;
    held.swap(m_held);
    for (const Held& h : held)
        tell(h.tableId, h.whole ? nullptr : &h.rows);
}
