#include "kvcore/router/tarray.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

CTArray::CTArray(unsigned elementSize, int recordsPerBlock)
    : m_nElementSize(elementSize)
    , m_nGrowBy(recordsPerBlock)
{
    if (elementSize < 1 || recordsPerBlock < 1) {
        throw std::invalid_argument("CTArray: element size and records per block must be at least 1");
    }
}

CTArray::~CTArray() = default;

void* CTArray::HandOut()
{
    if (!m_blocks.empty() && m_nLastIndex < m_nBlockRecords - 1) {
        ++m_nLastIndex;
        return m_blocks.back().Data() + static_cast<size_t>(m_nLastIndex) * m_nElementSize;
    }
    // Each block as large as the records handed out so far (at least the first block's size,
    // at most kMaxBlockBytes): a table of a million records costs a few dozen allocations, and
    // at most half a block stands unused.
    const size_t capRecords = std::max<size_t>(1, kMaxBlockBytes / m_nElementSize);
    const size_t grown = std::min<size_t>(static_cast<size_t>(m_nSize), capRecords);
    const size_t perBlock = std::max(static_cast<size_t>(m_nGrowBy), grown);
    if (perBlock > std::numeric_limits<size_t>::max() / m_nElementSize)
        throw std::bad_alloc();
    // Room first, so that the push below cannot fail after the block is made; doubled, so that a
    // long table does not move every block it has for each new one.
    if (m_blocks.size() == m_blocks.capacity())
        m_blocks.reserve(m_blocks.size() * 2 + 1);
    // Not zero-filled here: a record is filled when it is handed out, by SetSize or by the
    // caller of AppendUnfilled, so each byte is written once and untouched pages cost nothing.
    // A large block takes large pages (see KvPageBlock).
    m_blocks.emplace_back(perBlock * m_nElementSize);
    m_nBlockRecords = static_cast<int>(perBlock);
    m_nLastIndex = 0;
    // The block before is full by now, its pages written: its warming has ended or is about to,
    // and is waited for here rather than kept until the table goes.
    if (perBlock * m_nElementSize >= kKvWarmMinBytes)
        m_warming = KvPageWarming(m_blocks.back().Data(), perBlock * m_nElementSize);
    return m_blocks.back().Data();
}

void CTArray::ReserveEntry()
{
    const auto allocated = static_cast<int>(m_records.size());
    if (m_nSize < allocated)
        return;
    const int64_t stepped = static_cast<int64_t>(allocated) + std::max(m_nGrowBy, allocated / 2);
    if (stepped > std::numeric_limits<int>::max())
        throw std::bad_alloc();
    m_records.resize(static_cast<size_t>(stepped), nullptr);
}

void* CTArray::AppendUnfilled()
{
    if (m_nSize == std::numeric_limits<int>::max())
        throw std::bad_alloc();
    ReserveEntry();
    void* record = HandOut();
    m_records[static_cast<size_t>(m_nSize)] = record;
    ++m_nSize;
    return record;
}

void CTArray::SetSize(int n)
{
    if (n < 0)
        throw std::invalid_argument("CTArray::SetSize: negative size");
    if (n == 0) {
        m_warming.Wait();
        m_blocks.clear();
        m_blocks.shrink_to_fit();
        m_records.clear();
        m_records.shrink_to_fit();
        m_nBlockRecords = 0;
        m_nLastIndex = -1;
        m_nSize = 0;
        return;
    }
    if (n <= m_nSize) {
        m_nSize = n;
        return;
    }
    const auto allocated = static_cast<int>(m_records.size());
    if (n > allocated) {
        // The first table is made to measure; later ones grow by at least a block.
        const int64_t stepped = allocated == 0 ? n : static_cast<int64_t>(allocated) + m_nGrowBy;
        const int64_t newLength = stepped > n ? stepped : n;
        m_records.resize(static_cast<size_t>(newLength), nullptr);
    }
    for (int i = m_nSize; i < n; ++i) {
        void* record = HandOut();
        std::memset(record, 0, m_nElementSize);
        m_records[static_cast<size_t>(i)] = record;
        m_nSize = i + 1;
    }
}

void** CTArray::GetData()
{
    return m_records.empty() ? nullptr : m_records.data();
}
