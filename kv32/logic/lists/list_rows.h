// The rows of a table-index window: the indices of the host records that pass
// the window's filter, in host order. A host table tells what changed with a
// hint over its records; the rows turn it into a hint over their own
// positions, so that the grid repaints only those. A filter is asked only
// about the records the host hint flags.
//
// The rows are kept as one bit per host record with the count of rows before
// each block of records, so a record that joins or leaves the rows costs the
// same wherever it stands: a window of a third of a million rows over a
// million records follows a packet of changed records without moving the
// rows after them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fw/core/document.h"

class CListRows {
public:
    int Count() const { return static_cast<int>(m_count); }
    bool Empty() const { return m_count == 0; }
    // The host index of a row; 0 <= row < Count(). Reading the rows in order
    // costs a step each.
    std::uint32_t At(int row) const;
    // Every row's host index, in order.
    std::vector<std::uint32_t> Indices() const;
    void Clear();
    // The row that shows the host index, or -1.
    int RowOf(std::uint32_t hostIndex) const;

    // Every host record from 0 to hostCount - 1 that match(index) accepts.
    template <class Match> void Refilter(int hostCount, Match&& match)
    {
        Clear();
        Cover(static_cast<std::size_t>(std::max(hostCount, 0)));
        for (int i = 0; i < hostCount; ++i)
            if (match(i))
                Set(static_cast<std::uint32_t>(i));
        Recount();
    }

    // Brings the rows in step with a host hint and fills rowHint with the
    // positions to repaint. With changedInPlace clear the host only appended
    // records: the flagged ones after the last row are tested. Otherwise every
    // flagged record is tested again where it stands; unflagged records keep
    // their verdict. Rows that moved are flagged as well, as ranges. The work
    // follows the flagged records, not the rows.
    template <class Match>
    void Refresh(
        const fw::RowHint& hostHint, int hostCount, bool changedInPlace, Match&& match, fw::RowHint& rowHint)
    {
        const int end = std::min(hostHint.GetSize(), hostCount);
        CollectFlagged(hostHint, end);
        m_edits.clear();
        rowHint.Clear();
        rowHint.SetCoversMoves(true);
        if (!changedInPlace) {
            const int before = Count();
            const std::uint32_t from = Empty() ? 0u : LastIndex() + 1;
            const auto appended = std::lower_bound(m_flagged.begin(), m_flagged.end(), from);
            for (auto it = appended; it != m_flagged.end(); ++it)
                if (match(static_cast<int>(*it)))
                    Set(*it);
            Recount();
            rowHint.SetSize(Count());
            for (int p = before; p < Count(); ++p)
                rowHint.AddRow(p);
            return;
        }
        // Rows past the end of the table (it was emptied) go away.
        Truncate(static_cast<std::size_t>(std::max(hostCount, 0)));
        // The verdict on every flagged record: a row whose record changed,
        // a row to remove, or a record to insert before the row at pos.
        m_changed.clear();
        m_edits.clear();
        for (const std::uint32_t index : m_flagged) {
            const bool isRow = Test(index);
            const bool listed = match(static_cast<int>(index));
            if (!isRow && !listed)
                continue;
            const std::size_t pos = Rank(index);
            if (isRow && listed)
                m_changed.push_back(pos);
            else
                m_edits.push_back({ pos, index, listed });
        }
        if (m_edits.empty()) {
            rowHint.SetSize(Count());
            for (const std::size_t p : m_changed)
                rowHint.AddRow(static_cast<int>(p));
            return;
        }
        FlagMoves(rowHint);
        ApplyEdits();
    }

    // The rows the last Refresh inserted or removed among the rows before it, ascending, as
    // visit(position before the refresh, insert): none when it only appended, changed rows in
    // place, or truncated.
    template <class Visit> void ForEachEdit(Visit&& visit) const
    {
        for (const Edit& e : m_edits)
            visit(e.pos, e.insert);
    }

private:
    struct Edit {
        std::size_t pos; // the row it goes before, or the row it removes
        std::uint32_t index;
        bool insert;
    };
    static constexpr std::size_t kWordBits = 64;
    static constexpr std::size_t kBlockWords = 8; // host records a block: 512

    bool Test(std::uint32_t index) const
    {
        const std::size_t word = index / kWordBits;
        return word < m_words.size() && ((m_words[word] >> (index % kWordBits)) & 1u) != 0;
    }
    // Marks the record as a row (or not); Recount() brings the counts in step.
    void Set(std::uint32_t index);
    void Reset(std::uint32_t index);
    // Room for the bits of host indices below `records`.
    void Cover(std::size_t records);
    // Drops the rows from host index `records` on.
    void Truncate(std::size_t records);
    // The rows before each block from the first block changed since the last recount.
    void Recount();
    // The rows before a host index (the position it has or would take).
    std::size_t Rank(std::uint32_t index) const;
    // The host index of the last row; the rows are not empty.
    std::uint32_t LastIndex() const;
    // The host indices the hint flags below end, ascending.
    void CollectFlagged(const fw::RowHint& hostHint, int end);
    // Flags the rows whose record changed, the new rows and the runs of rows
    // that the edits (m_edits, ascending) move.
    void FlagMoves(fw::RowHint& rowHint);
    // Puts the edits in force.
    void ApplyEdits();

    std::vector<std::uint64_t> m_words; // bit i: host record i is a row
    std::vector<std::uint16_t> m_blockRows; // rows in each block
    std::vector<std::uint32_t> m_blockStart; // rows before each block
    std::size_t m_staleFrom = 0; // the first block whose start may be stale
    std::uint32_t m_count = 0;
    // The row read last, so that rows read in order cost a step each.
    mutable int m_lastRow = -1;
    mutable std::uint32_t m_lastIndex = 0;
    // Working lists kept between refreshes, so a refresh allocates nothing new.
    std::vector<std::uint32_t> m_flagged;
    std::vector<std::size_t> m_changed;
    std::vector<int> m_movedChanged; // the new positions of the rows in m_changed that move
    std::vector<Edit> m_edits;
};
