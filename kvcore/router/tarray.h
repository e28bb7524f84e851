// CTArray: a store of fixed-size records carved from large blocks. A record
// never moves while it is in use, so tables keep pointers to records and sort
// by moving pointers only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "kvcore/kvcore_api.h"
#include "kvcore/router/warm_pages.h"

class KVCORE_API CTArray {
public:
    // elementSize and recordsPerBlock must be at least 1 (std::invalid_argument).
    // recordsPerBlock is the first block's size; later blocks grow with the
    // table, so a large table costs few allocations.
    CTArray(unsigned elementSize, int recordsPerBlock);
    ~CTArray();
    CTArray(const CTArray&) = delete;
    CTArray& operator=(const CTArray&) = delete;

    // Grows with fresh zero-filled records or shrinks (records beyond the size
    // are no longer reached; raising the size again gives fresh records). 0 frees
    // everything. Running out of memory throws std::bad_alloc with the size set to
    // the records obtained; a negative size throws std::invalid_argument.
    void SetSize(int n);
    // Adds one record at the end and returns it unfilled: for a caller that
    // writes every byte of it at once, so the memory is written only once.
    // Throws std::bad_alloc (the size unchanged) when memory runs out.
    void* AppendUnfilled();
    int GetSize() const { return m_nSize; }
    // Entry i points at record i for i below the size; null when nothing is held.
    void** GetData();
    void RemoveAll() { SetSize(0); }
    unsigned GetElementSize() const { return m_nElementSize; }

    // Blocks never grow beyond this many bytes (unless one record is larger).
    static constexpr size_t kMaxBlockBytes = size_t { 8 } << 20;

private:
    void* HandOut();
    // Room in the record table for one entry more than the size.
    void ReserveEntry();

    unsigned m_nElementSize;
    std::vector<KvPageBlock> m_blocks;
    int m_nBlockRecords = 0; // records the current block holds
    int m_nLastIndex = -1; // last record handed out of the current block
    int m_nGrowBy; // the first block's records, and the record table's least step
    std::vector<void*> m_records; // allocated length = m_records.size()
    int m_nSize = 0;
    // The pages of the newest large block, warmed while the records are still coming; after the
    // blocks, so that the warming ends before its block goes.
    KvPageWarming m_warming;
};
