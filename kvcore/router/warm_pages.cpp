#include "kvcore/router/warm_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <system_error>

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

KvWarmBlock::KvWarmBlock(size_t size)
    : m_data(new unsigned char[size])
    , m_size(size)
    , m_warming(m_data.get(), size)
{
}
