// The tables' updates held back from the windows while the day comes in: a window that would
// redo its rows for every packet of a day's catch-up is told once in a while instead, of every
// row any of the held updates flagged.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kv32/logic/tables/table_updates.h"

class CHeldTableUpdates {
public:
    // Adds an update of a table to what is held for it; hint null: the whole table changed.
    void Hold(uint16_t tableId, const fw::RowHint* hint);
    bool Empty() const { return m_held.empty(); }
    // Tells every table's held update, in the order the tables were first held, and holds
    // nothing more; an update held while telling waits for the next release.
    void Release(const std::function<void(uint16_t tableId, const fw::RowHint* hint)>& tell);
    void Drop() { m_held.clear(); }

private:
    struct Held {
        uint16_t tableId = 0;
        bool whole = false;
        CHeldRowHint rows;
    };
    std::vector<Held> m_held;
};
