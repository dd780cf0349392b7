// SPDX-License-Identifier: MIT
#pragma once

#include "platform/PageBlock.h"

#include <cstddef>
#include <vector>

namespace wl {

// Bytes made piece after piece and kept together, such as the rows of one run: a few
// large blocks instead of an allocation per piece, filled in order and never moved, so
// a piece's bytes stay where they were made for as long as the blocks are held. A block
// gets its pages as the filling reaches them (memory::kPopulateStep at a time), never
// one fault per small page, and nothing is taken for room that is never filled.
class ByteBlocks {
public:
    ByteBlocks() = default;
    ByteBlocks(const ByteBlocks&) = delete;
    ByteBlocks& operator=(const ByteBlocks&) = delete;

    // Room for bytes at the end of what is held, written and then kept with advance().
    // When the current block has too little, a new one is opened of `blockBytes` (at
    // least bytes): the caller knows best how much is still to come. Throws
    // std::bad_alloc when the memory cannot be had.
    char* room(std::size_t bytes, std::size_t blockBytes)
    {
        if (static_cast<std::size_t>(m_end - m_at) < bytes)
            open(bytes > blockBytes ? bytes : blockBytes);
        if (m_at + bytes > m_populated)
            populate(m_at + bytes);
        return m_at;
    }
    // Keeps bytes of the room (no more than room() gave).
    void advance(std::size_t bytes) { m_at += bytes; }

    // What the blocks hold, and how many there are.
    std::size_t used() const { return m_used + static_cast<std::size_t>(m_at - m_start); }
    std::size_t blocks() const { return m_blocks.size(); }

private:
    void open(std::size_t bytes);
    void populate(char* to);

    std::vector<PageBlock> m_blocks;
    char* m_start = nullptr;      // the current block
    char* m_at = nullptr;         // where its next bytes go
    char* m_populated = nullptr;  // how far its pages have been brought in
    char* m_end = nullptr;
    std::size_t m_used = 0;  // in the blocks before the current one
};

}  // namespace wl
