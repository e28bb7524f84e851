// Fresh memory costs its first write a page fault each page: the kernel clears the page, and on
// a virtual machine whose idle memory went back to the hypervisor the host has to supply it
// again, which can make a large table's load several times slower from one run to the next.
// A large block of records is therefore warmed by a thread of its own (the pages are made
// present and writable, their contents untouched) while the program goes on, mostly waiting
// for the host's next reply.
#pragma once

#include <cstddef>
#include <memory>
#include <thread>

#include "kvcore/kvcore_api.h"

// Makes the pages of [data, data + size) present and writable without changing a byte, on a
// thread of its own; the memory must stay allocated until the returned warming ends (its
// destructor waits for it). Nothing is done for a block below kKvWarmMinBytes, or when no
// thread can be had.
class KVCORE_API KvPageWarming {
public:
    KvPageWarming() = default;
    KvPageWarming(void* data, size_t size);
    ~KvPageWarming();
    KvPageWarming(KvPageWarming&&) noexcept = default;
    KvPageWarming& operator=(KvPageWarming&& other) noexcept;
    KvPageWarming(const KvPageWarming&) = delete;
    KvPageWarming& operator=(const KvPageWarming&) = delete;

    // Waits until the pages are warm (or the warming gave up).
    void Wait();

private:
    std::thread m_thread;
};

// Smaller blocks are not worth a thread.
inline constexpr size_t kKvWarmMinBytes = size_t { 1 } << 20;

// Memory of `size` bytes, not zero-filled. A block of at least kKvLargePageBytes is mapped on
// its own, aligned to large pages and marked for them, so that the kernel faults it in 2 MB at
// a time: a fault per 4 KB page cost a large table's load most of its time (where the kernel
// gives no large pages, it is ordinary memory). Smaller blocks come from the heap. Throws
// std::bad_alloc when memory runs out.
class KVCORE_API KvPageBlock {
public:
    KvPageBlock() = default;
    explicit KvPageBlock(size_t size);
    ~KvPageBlock();
    KvPageBlock(KvPageBlock&& other) noexcept;
    KvPageBlock& operator=(KvPageBlock&& other) noexcept;
    KvPageBlock(const KvPageBlock&) = delete;
    KvPageBlock& operator=(const KvPageBlock&) = delete;
    unsigned char* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    void Release() noexcept;

    unsigned char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_mapped = 0; // the length of its own mapping; 0 for heap memory
};

// Blocks below this size take ordinary pages from the heap.
inline constexpr size_t kKvLargePageBytes = size_t { 2 } << 20;

// Memory of `size` bytes, not zero-filled, whose pages a thread warms meanwhile; freed once the
// warming has ended.
class KVCORE_API KvWarmBlock {
public:
    KvWarmBlock() = default;
    explicit KvWarmBlock(size_t size);
    KvWarmBlock(KvWarmBlock&&) noexcept = default;
    // Not assigned: the old memory would go before its warming had ended.
    KvWarmBlock& operator=(KvWarmBlock&&) = delete;
    unsigned char* Data() const { return m_block.Data(); }
    size_t Size() const { return m_block.Size(); }

private:
    KvPageBlock m_block;
    // After the memory: destroyed first, so the warming ends before the memory goes.
    KvPageWarming m_warming;
};
