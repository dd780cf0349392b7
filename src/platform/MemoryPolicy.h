// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace wl::memory {

// Where the program's large blocks (a word file's lines, a run's rows, the batch tool's
// output and its set of sentences) get their pages, decided here for all of them.
//
// A page fault on a virtual machine costs 11-32 us here, more than making the 4 KiB it
// brings in: filling a block a small page at a time cost the window seconds on a run of
// 563 MiB. So:
// - A block mapped on a large page's boundary (kLargePage, 2 MiB) is made of large
//   pages from one large page on: one fault every 2 MiB.
// - A block from the allocator stands anywhere, so only one of twice that size surely
//   holds a whole large page: large pages are asked for from kAdviseLargeFrom.
// - A block of a size known to be exact gets its pages in one call, up front, from
//   kPopulateFrom (64 KiB, sixteen faults saved); smaller ones are not worth the call.
// - A block that is filled as it is made, of a size only bounded, gets its pages
//   kPopulateStep at a time as the filling reaches them: one call every 2 MiB, and no
//   memory taken beyond the bytes made, whether the system gives large pages or not.
// Every request is a hint: where the system has no large pages, or a kernel before 5.14
// refuses to populate, the pages come by faults as anywhere else.
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;
inline constexpr std::size_t kMapLargeFrom = kLargePage;
inline constexpr std::size_t kAdviseLargeFrom = 2 * kLargePage;
inline constexpr std::size_t kPopulateFrom = std::size_t{64} << 10;
inline constexpr std::size_t kPopulateStep = kLargePage;

// Whether a block of bytes is mapped from the system in large pages, on a large
// page's boundary, rather than taken from the allocator.
constexpr bool MapInLargePages(std::size_t bytes)
{
    return bytes >= kMapLargeFrom;
}

// bytes rounded up to whole large pages.
constexpr std::size_t WholeLargePages(std::size_t bytes)
{
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

// Maps bytes (a whole number of large pages) of zeroed memory on a large page's
// boundary, advised for large pages; throws std::bad_alloc when the system refuses.
// Given back with munmap.
void* MapLargePages(std::size_t bytes);

// Asks for large pages for the whole pages of a mapping that has grown or moved.
void AdviseLargePages(void* p, std::size_t bytes);

// Gives the pages of a block from the allocator what the rules above say: large pages
// from kAdviseLargeFrom, and, when its size is exact (`exact`), its pages at once from
// kPopulateFrom.
void AdviseAllocated(void* p, std::size_t bytes, bool exact);

// Brings in the pages of [from, to) at once (whole small pages inside it).
void Populate(char* from, char* to);

}  // namespace wl::memory
