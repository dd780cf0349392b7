// SPDX-License-Identifier: MIT
#include "MemoryPolicy.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace wl::memory {

namespace {

// The whole small pages inside [p, p + bytes), as a start and a length (0 when none).
std::uintptr_t innerPages(const void* p, std::size_t bytes, std::size_t& length)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(page - 1);
    length = to > from ? to - from : 0;
    return from;
}

}  // namespace

void* MapLargePages(std::size_t bytes)
{
    // A large page can only stand on a boundary of its size: a page more is asked for,
    // and what lies before the first boundary and after the block is given back.
    void* raw = ::mmap(nullptr, bytes + kLargePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto from = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (from + kLargePage - 1) & ~(std::uintptr_t{kLargePage} - 1);
    if (start > from)
        ::munmap(raw, start - from);
    ::munmap(reinterpret_cast<void*>(start + bytes), kLargePage - (start - from));
    AdviseLargePages(reinterpret_cast<void*>(start), bytes);
    return reinterpret_cast<void*>(start);
}

void AdviseLargePages(void* p, std::size_t bytes)
{
    ::madvise(p, bytes, MADV_HUGEPAGE);
}

void AdviseAllocated(void* p, std::size_t bytes, bool exact)
{
    if (bytes < kPopulateFrom || (bytes < kAdviseLargeFrom && !exact))
        return;
    std::size_t length = 0;
    const std::uintptr_t from = innerPages(p, bytes, length);
    if (length == 0)
        return;
    if (bytes >= kAdviseLargeFrom)
        ::madvise(reinterpret_cast<void*>(from), length, MADV_HUGEPAGE);
    if (exact)
        Populate(reinterpret_cast<char*>(from), reinterpret_cast<char*>(from + length));
}

void Populate([[maybe_unused]] char* from, [[maybe_unused]] char* to)
{
#ifdef MADV_POPULATE_WRITE
    std::size_t length = 0;
    const std::uintptr_t start = innerPages(from, static_cast<std::size_t>(to - from), length);
    if (length > 0)
        ::madvise(reinterpret_cast<void*>(start), length, MADV_POPULATE_WRITE);
#endif
}

}  // namespace wl::memory
