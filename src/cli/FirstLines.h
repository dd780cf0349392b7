// SPDX-License-Identifier: MIT
#pragma once

#include "cli/SentenceSet.h"
#include "generate/LineArray.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace wl::cli {

// Why two different combinations of lines could make the same bytes, or nullopt when
// they cannot: then --unique needs no record of what it wrote.
std::optional<QString> SameBytesReason(const std::vector<const LineArray*>& files, bool space);

// Two combinations of lines make the same sentence exactly when, in every file, their
// lines have equal bytes, wherever nothing else can make two of them meet (see
// SameBytesReason). Then each line stands for the first line of its file with its
// bytes, and a combination of those first lines stands for its sentence: --unique can
// tell sentences apart by their lines without making and comparing their bytes.
class FirstLines {
public:
    // nullopt where other combinations can meet too (blanks in lines, empty lines, joins
    // without a blank), where a file with equal lines has 2^32 lines or more, or where
    // the files' line numbers do not fit the two words of a combination (each file's in
    // one word, the second word's top bit clear).
    static std::optional<FirstLines> of(const std::vector<const LineArray*>& files, bool space);

    // The combination of the first lines of picks (picks[j] indexes file j), as one
    // number: each file's line number in its own bits. Never all ones.
    CombinationSet::Number combination(const std::uint64_t* picks) const
    {
        CombinationSet::Number number = 0;
        for (std::size_t j = 0; j < m_fields.size(); ++j) {
            const Field& field = m_fields[j];
            std::uint64_t line = picks[j];
            if (field.repeats != nullptr && ((field.repeats[line / 64] >> (line % 64)) & 1) != 0)
                line = field.first[line];
            number |= CombinationSet::Number{line} << field.shift;
        }
        return number;
    }
    // How many bits a combination may take.
    int bits() const { return m_bits; }
    // Whether any file has equal lines (else each combination is its own sentence).
    bool repeats() const
    {
        return std::any_of(m_fields.cbegin(), m_fields.cend(),
                           [](const Field& field) { return field.repeats != nullptr; });
    }

private:
    // A line that repeats an earlier one is marked in a bit map of its file, a bit a
    // line, small enough to stay in the processor's nearest cache: most picks are their
    // own first lines and are settled there; only a marked one looks up its first line.
    struct Field {
        const std::uint64_t* repeats;  // null for a file of distinct lines
        const std::uint32_t* first;    // a marked line's first line
        int shift;
    };
    struct Table {
        std::vector<std::uint64_t> repeats;
        std::vector<std::uint32_t> first;
    };
    std::vector<Field> m_fields;
    int m_bits = 0;
    std::vector<Table> m_tables;  // what the fields point into
};

}  // namespace wl::cli
