// SPDX-License-Identifier: MIT
#include "ByteBlocks.h"

#include "platform/MemoryPolicy.h"

#include <algorithm>

namespace wl {

void ByteBlocks::open(std::size_t bytes)
{
    m_blocks.reserve(m_blocks.size() + 1);  // no block is left unheld if this throws
    PageBlock block(bytes);
    m_used += static_cast<std::size_t>(m_at - m_start);
    m_start = m_at = block.data();
    m_end = block.data() + block.size();
    // Memory from the allocator is paged as the allocator pages it.
    m_populated = block.mapped() ? m_start : m_end;
    m_blocks.push_back(std::move(block));
}

void ByteBlocks::populate(char* to)
{
    // Whole steps from where the last stopped: a mapped block begins on a large page's
    // boundary, so each step is one large page where the system gives them.
    const auto reach = static_cast<std::size_t>(to - m_start);
    const std::size_t step = memory::kPopulateStep;
    char* const until = m_start + std::min((reach + step - 1) / step * step,
                                           static_cast<std::size_t>(m_end - m_start));
    memory::Populate(m_populated, until);
    m_populated = until;
}

}  // namespace wl
