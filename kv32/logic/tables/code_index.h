// Rows found by a text code (a security's kind, board and instrument): an open-addressing
// table of row numbers keyed by the code's hash, the code itself read from the row when two
// hashes meet. Adding a row costs one probe into a flat block, without an allocation of its own,
// which counts when a logon adds tens of thousands of rows. The first row added under a code is
// the one found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class CCodeIndex {
public:
    // codeOf(row) gives the code a row holds: the index keeps no copy of the codes.
    template <class CodeOf> int Find(std::string_view code, const CodeOf& codeOf) const
    {
        if (m_slots.empty())
            return -1;
        const uint32_t hash = Hash(code);
        for (size_t at = hash & Mask();; at = (at + 1) & Mask()) {
            const Slot& slot = m_slots[at];
            if (slot.row < 0)
                return -1;
            if (slot.hash == hash && codeOf(slot.row) == code)
                return slot.row;
        }
    }
    // Adds `row` under `code` unless a row holds that code already.
    template <class CodeOf> void Add(std::string_view code, int row, const CodeOf& codeOf)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            Grow();
        const uint32_t hash = Hash(code);
        for (size_t at = hash & Mask();; at = (at + 1) & Mask()) {
            Slot& slot = m_slots[at];
            if (slot.row < 0) {
                slot = Slot { hash, row };
                ++m_count;
                return;
            }
            if (slot.hash == hash && codeOf(slot.row) == code)
                return;
        }
    }
    void Clear();
    size_t Size() const { return m_count; }

    static uint32_t Hash(std::string_view code);

private:
    struct Slot {
        uint32_t hash = 0;
        int32_t row = -1;
    };
    size_t Mask() const { return m_slots.size() - 1; }
    // Twice the slots (a power of two), every row put again by its kept hash.
    void Grow();

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
