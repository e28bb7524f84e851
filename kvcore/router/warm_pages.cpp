#include "kvcore/router/warm_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <system_error>
#include <utility>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {
// The whole pages inside the block: a page shared with other memory is left alone.
void WarmWholePages(void* data, size_t size)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<uintptr_t>(data) + size) & ~(page - 1);
    // A kernel without the call leaves the faults to the first writes, as before.
    if (end > begin)
        (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}
} // namespace

KvPageWarming::KvPageWarming(void* data, size_t size)
{
    if (data == nullptr || size < kKvWarmMinBytes)
        return;
    try {
        m_thread = std::thread(WarmWholePages, data, size);
    } catch (const std::system_error&) {
        // No thread to be had: the first writes fault the pages in.
    } catch (const std::bad_alloc&) {
        // Nor memory for one: the same.
    }
}

KvPageWarming::~KvPageWarming()
{
    Wait();
}

KvPageWarming& KvPageWarming::operator=(KvPageWarming&& other) noexcept
{
    if (this != &other) {
        Wait();
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

void KvPageWarming::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

namespace {
// A mapping of `size` bytes whose start is aligned to large pages, marked for them; null when
// the system gives none. The unaligned head and tail of the larger mapping go back at once, so
// the block holds no more address room than its own.
unsigned char* MapLargePages(size_t size, size_t& mapped)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    mapped = (size + page - 1) / page * page;
    const size_t room = mapped + kKvLargePageBytes;
    void* area = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(area);
    const uintptr_t aligned = (start + kKvLargePageBytes - 1) & ~(uintptr_t { kKvLargePageBytes } - 1);
    if (aligned > start)
        munmap(area, aligned - start);
    if (const size_t tail = start + room - (aligned + mapped); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + mapped), tail);
    // Advice only: a kernel without large pages leaves ordinary ones.
    (void)madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE);
    return reinterpret_cast<unsigned char*>(aligned);
}
} // namespace

KvPageBlock::KvPageBlock(size_t size)
    : m_size(size)
{
    if (size >= kKvLargePageBytes)
        m_data = MapLargePages(size, m_mapped);
    if (m_data == nullptr) {
        m_mapped = 0;
        m_data = new unsigned char[size];
    }
}

KvPageBlock::~KvPageBlock()
{
    Release();
}

KvPageBlock::KvPageBlock(KvPageBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, 0))
{
}

KvPageBlock& KvPageBlock::operator=(KvPageBlock&& other) noexcept
{
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

void KvPageBlock::Release() noexcept
{
    if (m_data == nullptr)
        return;
    if (m_mapped > 0)
        munmap(m_data, m_mapped);
    else
        delete[] m_data;
    m_data = nullptr;
    m_size = m_mapped = 0;
}

KvWarmBlock::KvWarmBlock(size_t size)
    : m_block(size)
    , m_warming(m_block.Data(), size)
{
}
