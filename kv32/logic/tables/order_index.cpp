#include "kv32/logic/tables/order_index.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

COrderIndex::COrderIndex(int capacity, int growBy)
    : m_nInitialCapacity(capacity > 0 ? capacity : 1)
    , m_nGrowBy(growBy > 0 ? growBy : 1)
{
}

int COrderIndex::Find(uint32_t key) const
{
    if (m_nCount == 0)
        return -1;
    const Entry* entries = m_entries;
    int low = 0;
    int high = m_nCount - 1; // the key, when held, stands in [low, high]
    // Most look-ups are of recent numbers: the last entry first.
    if (entries[high].key == key)
        return high;
    // The host hands numbers out in increasing order over the day, so a number
    // stands about where its value falls between the ends of the range: a few
    // guesses from the values (keys are unique and ascending, so a guess never
    // leaves the range) narrow it before the binary search, which still bounds
    // the cost whatever the numbers are.
    constexpr int kGuesses = 3;
    constexpr int kSmallRange = 16;
    for (int guess = 0; guess < kGuesses && high - low > kSmallRange; ++guess) {
        const uint32_t first = entries[low].key;
        const uint32_t last = entries[high].key;
        if (key < first || key > last)
            return -1;
        const uint64_t span = static_cast<uint64_t>(high - low);
        const int at = low + static_cast<int>(static_cast<uint64_t>(key - first) * span / (last - first));
        if (entries[at].key == key)
            return at;
        if (entries[at].key < key)
            low = at + 1;
        else
            high = at - 1;
    }
    if (low > high)
        return -1;
    const Entry* end = entries + high + 1;
    const Entry* it
        = std::lower_bound(entries + low, end, key, [](const Entry& e, uint32_t k) { return e.key < k; });
    return it != end && it->key == key ? static_cast<int>(it - entries) : -1;
}

void COrderIndex::Reserve(int needed)
{
    if (needed <= m_nCapacity)
        return;
    // The first block has the initial size, each later one grows by a step;
    // entries move to the new block.
    int capacity = m_nCapacity == 0 ? m_nInitialCapacity : m_nCapacity;
    while (capacity < needed)
        capacity += m_nGrowBy;
    std::unique_ptr<KvWarmBlock> block;
    if (m_nextBlock != nullptr && m_nNextCapacity >= capacity) {
        block = std::move(m_nextBlock);
        capacity = m_nNextCapacity;
    } else {
        block = std::make_unique<KvWarmBlock>(sizeof(Entry) * static_cast<size_t>(capacity));
    }
    m_nextBlock.reset();
    m_nNextCapacity = 0;
    auto* entries = reinterpret_cast<Entry*>(block->Data());
    if (m_nCount > 0)
        std::memcpy(entries, m_entries, sizeof(Entry) * static_cast<size_t>(m_nCount));
    m_block = std::move(block);
    m_entries = entries;
    m_nCapacity = capacity;
}

void COrderIndex::PrepareNextBlock()
{
    const int64_t capacity = static_cast<int64_t>(m_nCapacity) + m_nGrowBy;
    const auto bytes = sizeof(Entry) * static_cast<size_t>(capacity);
    if (capacity > std::numeric_limits<int>::max() || bytes < kKvWarmMinBytes)
        return; // a small block is written fast enough as it is
    try {
        m_nextBlock = std::make_unique<KvWarmBlock>(bytes);
        m_nNextCapacity = static_cast<int>(capacity);
    } catch (const std::bad_alloc&) {
        // The growth takes its block when it comes, as it always did.
    }
}

int COrderIndex::Insert(uint32_t key, int32_t row)
{
    int at = m_nCount;
    if (m_nCount > 0 && key <= m_entries[m_nCount - 1].key) {
        Entry* begin = m_entries;
        at = static_cast<int>(std::lower_bound(begin, begin + m_nCount, key, [](const Entry& e, uint32_t k) {
            return e.key < k;
        }) - begin);
        if (m_entries[at].key == key) {
            // The number's old row is no longer its own: off the free list, new row.
            if (m_entries[at].link != kInUse)
                RemoveFree(at);
            m_entries[at].row = row;
            return at;
        }
    }
    if (m_nextBlock == nullptr && m_nCapacity > 0 && m_nCount >= m_nCapacity - m_nGrowBy / 2)
        PrepareNextBlock();
    Reserve(m_nCount + 1);
    if (at < m_nCount) {
        std::memmove(&m_entries[at + 1], &m_entries[at], sizeof(Entry) * static_cast<size_t>(m_nCount - at));
        ++m_nCount;
        ShiftLinks(at);
    } else {
        ++m_nCount;
    }
    m_entries[at] = { key, row, kInUse };
    return at;
}

void COrderIndex::ShiftLinks(int from)
{
    if (m_nHead < 0)
        return;
    const auto moved = [from](int i) { return i >= from ? i + 1 : i; };
    for (int i = 0; i < m_nCount; ++i) {
        if (m_entries[i].link >= 0)
            m_entries[i].link = moved(m_entries[i].link);
    }
    if (m_nHead >= 0)
        m_nHead = moved(m_nHead);
    if (m_nTail >= 0)
        m_nTail = moved(m_nTail);
}

void COrderIndex::Clear()
{
    m_nCount = 0;
    m_nHead = m_nTail = -1;
    m_nNewOrders = 0;
}

bool COrderIndex::PushFree(int entry)
{
    if (entry < 0 || entry >= m_nCount)
        return false;
    Entry& e = m_entries[entry];
    if (e.row == kNoRow || e.link != kInUse)
        return false;
    e.link = kListEnd;
    if (m_nTail >= 0)
        m_entries[m_nTail].link = entry;
    else
        m_nHead = entry;
    m_nTail = entry;
    return true;
}

int32_t COrderIndex::TakeFree()
{
    if (m_nHead < 0)
        return kNoRow;
    Entry& e = m_entries[m_nHead];
    const int32_t row = e.row;
    m_nHead = e.link >= 0 ? e.link : -1;
    if (m_nHead < 0)
        m_nTail = -1;
    e.row = kNoRow;
    e.link = kInUse;
    return row;
}

void COrderIndex::RemoveFree(int entry)
{
    if (entry < 0 || entry >= m_nCount || m_entries[entry].link == kInUse)
        return;
    const int32_t next = m_entries[entry].link >= 0 ? m_entries[entry].link : -1;
    if (m_nHead == entry) {
        m_nHead = next;
    } else {
        int prev = m_nHead;
        while (prev >= 0 && m_entries[prev].link != entry)
            prev = m_entries[prev].link >= 0 ? m_entries[prev].link : -1;
        if (prev < 0)
            return;
        m_entries[prev].link = next >= 0 ? next : kListEnd;
        if (m_nTail == entry)
            m_nTail = prev;
    }
    if (m_nHead < 0)
        m_nTail = -1;
    m_entries[entry].link = kInUse;
}
