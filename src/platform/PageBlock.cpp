// SPDX-License-Identifier: MIT
#include "PageBlock.h"

#include <cstdint>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace wl {

PageBlock::PageBlock(std::size_t bytes)
{
    if (bytes == 0)
        return;
    if (bytes < kLargeFrom) {
        m_bytes = new char[bytes];
        m_size = bytes;
        return;
    }
    const std::size_t size = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    m_bytes = static_cast<char*>(MapLargePages(size));
    m_size = size;
    m_mapped = true;
}

void* MapLargePages(std::size_t bytes)
{
    constexpr std::size_t kLargePage = PageBlock::kLargePage;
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
    // Only a hint: where the system has no large pages to give, small ones come.
    ::madvise(reinterpret_cast<void*>(start), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

PageBlock::PageBlock(PageBlock&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, false))
{
}

PageBlock& PageBlock::operator=(PageBlock&& other) noexcept
{
    if (this != &other) {
        release();
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

PageBlock::~PageBlock()
{
    release();
}

void PageBlock::release() noexcept
{
    if (m_mapped)
        ::munmap(m_bytes, m_size);
    else
        delete[] m_bytes;
    m_bytes = nullptr;
    m_size = 0;
    m_mapped = false;
}

}  // namespace wl
