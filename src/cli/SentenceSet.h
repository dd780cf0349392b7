// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <memory>
#include <vector>

namespace wl::cli {

// The hash the set uses; the same bytes give the same hash on every run.
std::uint64_t HashBytes(QByteArrayView text);

// The sentences a --unique run has written, compared as their finished bytes. The
// bytes sit in large blocks, each sentence behind its length, and an open-addressing
// table of 64-bit hashes points into them. Beyond its own bytes a sentence costs 4 of
// length and 32 to 64 of table (16-byte slots, at most half of them used), and nothing
// is allocated per sentence.
class SentenceSet {
public:
    // expected: how many sentences the run may keep; the table is made that large at
    // once (up to a cap), so it is not rebuilt again and again while it fills.
    explicit SentenceSet(std::uint64_t expected = 0);

    // Adds text; false when an equal text is already in the set. hash is HashBytes(text).
    bool insert(QByteArrayView text, std::uint64_t hash);
    bool insert(QByteArrayView text) { return insert(text, HashBytes(text)); }

    // Starts fetching the table slot of hash, for an insert a little later.
    void prefetch(std::uint64_t hash) const
    {
        __builtin_prefetch(&m_slots[static_cast<std::size_t>(hash) & (m_slots.size() - 1)]);
    }

    std::uint64_t size() const { return m_size; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        const char* stored = nullptr;  // the length (4 bytes), then the bytes; null: empty
    };

    const char* store(QByteArrayView text);
    void grow();

    std::vector<Slot> m_slots;
    std::uint64_t m_size = 0;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_freeLeft = 0;
};

}  // namespace wl::cli
