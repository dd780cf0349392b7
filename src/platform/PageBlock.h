// SPDX-License-Identifier: MIT
#pragma once

#include "platform/MemoryPolicy.h"

#include <cstddef>

namespace wl {

// A buffer for bytes that are made or gathered in large amounts and handed on: the
// rows of the batch tool and of the window's runs, the block of a file being written.
// A large one comes straight from the system in whole large pages where the system
// gives them (memory::MapInLargePages says from what size), so filling it costs one
// page fault every 2 MiB instead of one every 4 KiB. A smaller one comes from the
// allocator, which hands freed memory out again, and takes no more memory than it asks
// for. The bytes are not cleared.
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

    // Whether the block is mapped from the system rather than taken from the allocator.
    bool mapped() const { return m_mapped; }

    // From this size on, a block is made of large pages.
    static constexpr std::size_t kLargePage = memory::kLargePage;
    static constexpr std::size_t kLargeFrom = memory::kMapLargeFrom;

private:
    void release() noexcept;

    char* m_bytes = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
};

}  // namespace wl
