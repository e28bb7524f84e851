// Rows found by a short text code (a security's kind, board and instrument): an open-addressing
// table keyed by the code's hash over a dense list of the codes and their rows. Adding a row
// costs one probe and no allocation of its own, which counts when a logon adds tens of thousands
// of rows; a look-up touches the small index only, never the large records, which counts when a
// day's million orders each look up their security. The first row added under a code is the one
// found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class CCodeIndex {
public:
    // The longest code held; a longer one is neither added nor found.
    static constexpr size_t kMaxCodeBytes = 23;

    // The row added first under `code`; -1 when none was.
    int Find(std::string_view code) const;
    // Adds `row` under `code` unless a row holds that code already.
    void Add(std::string_view code, int row);
    void Clear();
    size_t Size() const { return m_entries.size(); }

    static uint32_t Hash(std::string_view code);

private:
    struct Entry {
        char code[kMaxCodeBytes];
        uint8_t length;
        int32_t row;
        std::string_view Code() const { return std::string_view(code, length); }
    };
    struct Slot {
        uint32_t hash = 0;
        int32_t entry = -1; // -1: empty
    };
    size_t Mask() const { return m_slots.size() - 1; }
    // The slot that holds `code`, or the empty slot where it would go.
    size_t Probe(std::string_view code, uint32_t hash) const;
    // Twice the slots (a power of two), every entry put again by its kept hash.
    void Grow();

    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
};
