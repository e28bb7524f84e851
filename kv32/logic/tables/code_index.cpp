/*
 * Maps codes of up to kMaxCodeBytes bytes to row numbers in an open-addressing hash table with
 * linear probing. Slots hold a hash and an index into m_entries. The table starts at 1024 slots,
 * doubles when the load would pass three quarters, and is emptied only by Clear.
 */
#include "kv32/logic/tables/code_index.h"

#include <cstring>

int CCodeIndex::Find(std::string_view code) const
{
    if (m_slots.empty() || code.size() > kMaxCodeBytes)
        return -1;
    const Slot& slot = m_slots[Probe(code, Hash(code))];
    return slot.entry < 0 ? -1 : m_entries[static_cast<size_t>(slot.entry)].row;
}

void CCodeIndex::Add(std::string_view code, int row)
{
    if (code.size() > kMaxCodeBytes)
        return;
    // With 1024 slots, growth comes when adding to 768 entries, since 769 × 4 > 3072. The spare
    // slots make sure Probe always finds an empty one.
    if ((m_entries.size() + 1) * 4 > m_slots.size() * 3)
        Grow();
    const uint32_t hash = Hash(code);
    Slot& slot = m_slots[Probe(code, hash)];
    // For a duplicate code, the first row added is kept.
    if (slot.entry >= 0)
        return;
    Entry entry {};
    std::memcpy(entry.code, code.data(), code.size());
    entry.length = static_cast<uint8_t>(code.size());
    entry.row = row;
    m_entries.push_back(entry);
    slot = Slot { hash, static_cast<int32_t>(m_entries.size() - 1) };
}

void CCodeIndex::Clear()
{
    m_slots.clear();
    m_entries.clear();
}

size_t CCodeIndex::Probe(std::string_view code, uint32_t hash) const
{
    for (size_t at = hash & Mask();; at = (at + 1) & Mask()) {
        const Slot& slot = m_slots[at];
        if (slot.entry < 0
            || (slot.hash == hash && m_entries[static_cast<size_t>(slot.entry)].Code() == code))
            return at;
    }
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
    // Stored hashes are reused without rehashing. m_entries is untouched, so slot indices into it
    // stay valid.
    m_slots.resize(old.empty() ? 1024 : old.size() * 2);
    for (const Slot& slot : old) {
        if (slot.entry < 0)
            continue;
        size_t at = slot.hash & Mask();
        while (m_slots[at].entry >= 0)
            at = (at + 1) & Mask();
        m_slots[at] = slot;
    }
}
