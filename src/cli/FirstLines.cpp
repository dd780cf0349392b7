// SPDX-License-Identifier: MIT
#include "FirstLines.h"

#include "cli/BatchRun.h"

#include <bit>

namespace wl::cli {

namespace {

// Walks the lines of a file in order and answers onLine(i, first) for each, first being
// the number of the first line with line i's bytes; stops when onLine answers false,
// and answers whether it went to the end. Its table is a plain vector, so a failed
// allocation throws and is reported (an insert into a Qt hash container is noexcept and
// would end the process instead), and it grows as lines are added, so a walk that stops
// at the second line costs next to nothing. A stop is honoured every 65,536 lines: a
// file of millions of lines takes seconds.
template <class OnLine>
bool ForEachFirstLine(const LineArray& lines, OnLine&& onLine)
{
    // A slot is 0 when empty, else the top 32 bits of a line's hash above its number + 1.
    // A slot is placed by the top bits of its hash, so up to 2^32 slots a table grows from
    // its slots alone, and most probes are settled without fetching a line. A file of
    // 2^32 lines or more keeps the numbers alone. Up to three quarters full: the tags keep
    // the longer probes cheap, and the table is a third of the memory it would be half full.
    const bool tagged = static_cast<std::uint64_t>(lines.size()) < 0xFFFFFFFF;
    const std::uint64_t numberMask = tagged ? 0xFFFFFFFF : ~std::uint64_t{0};
    std::vector<std::uint64_t> table(1024);
    int shift = 64 - 10;
    std::uint64_t kept = 0;
    const auto hashOf = [&](std::uint64_t slot) {
        return tagged && shift >= 32
                   ? slot & ~numberMask
                   : HashBytes(lines.at(static_cast<qsizetype>((slot & numberMask) - 1)));
    };
    const auto grow = [&] {
        std::vector<std::uint64_t> grown(table.size() * 2);
        --shift;
        const std::size_t mask = grown.size() - 1;
        for (const std::uint64_t slot : table) {
            if (slot == 0)
                continue;
            std::size_t k = static_cast<std::size_t>(hashOf(slot) >> shift);
            while (grown[k] != 0)
                k = (k + 1) & mask;
            grown[k] = slot;
        }
        table = std::move(grown);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if ((i & 0xFFFF) == 0)
            ThrowIfStopRequested();
        const QByteArrayView line = lines.at(i);
        const std::uint64_t hash = HashBytes(line);
        const std::uint64_t tag = tagged ? hash & ~numberMask : 0;
        const std::size_t mask = table.size() - 1;
        auto first = static_cast<std::uint64_t>(i);
        for (std::size_t k = static_cast<std::size_t>(hash >> shift);; k = (k + 1) & mask) {
            const std::uint64_t slot = table[k];
            if (slot == 0) {
                table[k] = tag | (first + 1);
                if (++kept * 4 > table.size() * 3)
                    grow();
                break;
            }
            const std::uint64_t earlier = (slot & numberMask) - 1;
            if ((slot & ~numberMask) == tag && lines.at(static_cast<qsizetype>(earlier)) == line) {
                first = earlier;
                break;
            }
        }
        if (!onLine(static_cast<std::uint64_t>(i), first))
            return false;
    }
    return true;
}

}  // namespace

namespace {

// Joined with blanks, lines that hold no blank and are not empty split back into exactly
// the lines they came from; anything else can meet another combination. Why the join
// of the files can, or nullopt.
std::optional<QString> JoinCanMeet(const std::vector<const LineArray*>& files, bool space)
{
    if (!space && files.size() > 1)
        return QStringLiteral("joins without a blank");
    return std::nullopt;
}

// Why line can join to the bytes of another combination, or nullopt.
std::optional<QString> LineCanMeet(QByteArrayView line)
{
    if (line.isEmpty())
        return QStringLiteral("empty lines");
    if (line.contains(' '))
        return QStringLiteral("lines with blanks");
    return std::nullopt;
}

}  // namespace

std::optional<QString> SameBytesReason(const std::vector<const LineArray*>& files, bool space)
{
    if (std::optional<QString> reason = JoinCanMeet(files, space))
        return reason;
    for (const LineArray* lines : files) {
        std::optional<QString> reason;
        ForEachFirstLine(*lines, [&](std::uint64_t i, std::uint64_t first) {
            reason = LineCanMeet(lines->at(static_cast<qsizetype>(i)));
            if (!reason && first != i)
                reason = QStringLiteral("duplicate lines");
            return !reason;
        });
        if (reason)
            return reason;
    }
    return std::nullopt;
}

std::optional<FirstLines> FirstLines::of(const std::vector<const LineArray*>& files, bool space)
{
    if (JoinCanMeet(files, space))
        return std::nullopt;
    FirstLines result;
    // Each file's line number in its own bits, the first file's lowest; up to 127 bits,
    // so no combination is all ones.
    int used = 0;
    for (const LineArray* file : files) {
        const auto count = static_cast<std::uint64_t>(file->size());
        const int bits = std::bit_width(count - 1);
        if (used + bits > 127)
            return std::nullopt;
        result.m_fields.push_back(Field{nullptr, nullptr, bits == 0 ? 0 : used});
        used += bits;

        Table table;
        const bool complete = ForEachFirstLine(*file, [&](std::uint64_t i, std::uint64_t at) {
            if (LineCanMeet(file->at(static_cast<qsizetype>(i))))
                return false;
            if (at == i)
                return true;
            // Kept only from a file's first repeated line on.
            if (table.first.empty()) {
                if (count > 0xFFFFFFFF)
                    return false;
                table.first.resize(static_cast<std::size_t>(count));
                table.repeats.resize(static_cast<std::size_t>((count + 63) / 64));
            }
            table.first[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(at);
            table.repeats[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
            return true;
        });
        if (!complete)
            return std::nullopt;
        result.m_tables.push_back(std::move(table));
    }
    for (std::size_t j = 0; j < files.size(); ++j) {
        const Table& table = result.m_tables[j];
        if (!table.first.empty()) {
            result.m_fields[j].repeats = table.repeats.data();
            result.m_fields[j].first = table.first.data();
        }
    }
    result.m_bits = std::max(used, 1);
    return result;
}

}  // namespace wl::cli
