// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace wl {

// A buffer for bytes that are made or gathered in large amounts and handed on: the
// rows of the batch tool, the block of a file being written. From one large page
// (2 MiB) on it comes straight from the system in whole large pages where the system
// gives them, so filling it costs one page fault every 2 MiB instead of one every
// 4 KiB; on a virtual machine a fault can cost tens of microseconds, more than making
// the bytes. A smaller one comes from the allocator, which hands freed memory out
// again, and takes no more memory than it asks for. The bytes are not cleared.
class PageBlock {
public:
    PageBlock() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit PageBlock(std::size_t bytes);
    PageBlock(PageBlock&& other) noexcept;
    PageBlock& operator=(PageBlock&& other) noexcept;
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;
    ~PageBlock();

    char* data() const { return m_bytes; }
    char& operator[](std::size_t i) const { return m_bytes[i]; }
    // At least the bytes asked for: a block of large pages offers all of its last page.
    std::size_t size() const { return m_size; }

    // From this size on, a block is made of large pages.
    static constexpr std::size_t kLargePage = std::size_t{2} << 20;
    static constexpr std::size_t kLargeFrom = kLargePage;

private:
    void release() noexcept;

    char* m_bytes = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
};

// Maps bytes (a whole number of large pages) of zeroed memory on a large page's
// boundary, advised for large pages; throws std::bad_alloc when the system refuses.
// Given back with munmap.
void* MapLargePages(std::size_t bytes);

}  // namespace wl
