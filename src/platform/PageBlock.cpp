// SPDX-License-Identifier: MIT
#include "PageBlock.h"

#include <new>
#include <utility>

#include <sys/mman.h>

namespace wl {

PageBlock::PageBlock(std::size_t bytes)
{
    // A zero-byte block keeps null data and size 0, which release() handles.
    if (bytes == 0)
        return;
    if (!memory::MapInLargePages(bytes)) {
        m_bytes = new char[bytes];
        m_size = bytes;
        return;
    }
    // Rounded up to whole large pages, so size() may exceed the request: 3 MiB asked for gives 4
    // MiB; MapLargePages throws std::bad_alloc on refusal.
    const std::size_t size = memory::WholeLargePages(bytes);
    m_bytes = static_cast<char*>(memory::MapLargePages(size));
    m_size = size;
    m_mapped = true;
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
        // Frees this block's own memory before taking the other's, so nothing leaks.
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
    // m_mapped picks how the memory is given back; munmap needs the rounded size kept in m_size.
    if (m_mapped)
        ::munmap(m_bytes, m_size);
    else
        delete[] m_bytes;
    m_bytes = nullptr;
    m_size = 0;
    m_mapped = false;
}

}  // namespace wl
