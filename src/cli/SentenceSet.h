#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <memory>
#include <vector>

namespace wl::cli {

// The sentences a --unique run has written, compared as their finished bytes. The
// bytes sit in large blocks, each sentence behind its length, and an open-addressing
// table of 64-bit hashes points into them: about 16 bytes of table and 4 of length per
// sentence beyond its own bytes, and no allocation per sentence.
class SentenceSet {
public:
    SentenceSet();

    // Adds text; false when an equal text is already in the set.
    bool insert(QByteArrayView text);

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

// The hash the set uses; the same bytes give the same hash on every run.
std::uint64_t HashBytes(QByteArrayView text);

}  // namespace wl::cli
