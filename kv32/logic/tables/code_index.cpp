#include "kv32/logic/tables/code_index.h"

#include <cstring>

void CCodeIndex::Clear()
{
    m_slots.clear();
    m_count = 0;
}

uint32_t CCodeIndex::Hash(std::string_view code)
{
    // Eight bytes at a time, each step mixed through: codes of one board differ only in their
    // last digits, which must reach every bit the mask keeps.
    uint64_t h = 0x9E3779B97F4A7C15ULL ^ code.size();
    for (size_t at = 0; at < code.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, code.data() + at, code.size() - at < 8 ? code.size() - at : 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 31;
    }
    h *= 0x94D049BB133111EBULL;
    return static_cast<uint32_t>(h >> 32);
}

void CCodeIndex::Grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(old.empty() ? 1024 : old.size() * 2);
    for (const Slot& slot : old) {
        if (slot.row < 0)
            continue;
        size_t at = slot.hash & Mask();
        while (m_slots[at].row >= 0)
            at = (at + 1) & Mask();
        m_slots[at] = slot;
    }
}
