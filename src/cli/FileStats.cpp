// SPDX-License-Identifier: MIT
#include "FileStats.h"

#include "cli/StopSignals.h"
#include "cli/WordFileLoader.h"

#include <cmath>
#include <string_view>
#include <unordered_set>

namespace wl::cli {

FileStats FileStats::of(QByteArrayView raw, const LineArray& lines)
{
    FileStats stats;
    stats.lines = lines.size();
    stats.encoding = GuessEncoding(raw);
    // The views point into lines, which outlives this call. Reserving the full count up front
    // spares the set from rehashing as it fills.
    std::unordered_set<std::string_view> seen;
    seen.reserve(static_cast<std::size_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Tens of millions of lines take seconds to look up.
        if (i % 65536 == 0)
            ThrowIfStopRequested();
        const QByteArrayView line = lines.at(i);
        // An empty line that repeats counts as empty and also as a duplicate.
        if (line.isEmpty())
            ++stats.empty;
        // The insert fails for the second and every later copy of a line, so three equal lines
        // count as two duplicates.
        if (!seen.insert(std::string_view(line.data(), static_cast<std::size_t>(line.size())))
                 .second)
            ++stats.duplicates;
    }
    return stats;
}

double EntropyBits(const std::vector<std::uint64_t>& counts)
{
    double bits = 0;
    for (const std::uint64_t count : counts)
        bits += std::log2(static_cast<double>(count));
    return bits;
}

QString ProductText(const std::vector<std::uint64_t>& counts)
{
    // Little-endian limbs of nine decimal digits each.
    constexpr std::uint64_t kLimb = 1000000000;
    // The product starts at 1, so with no counts the text is "1". A zero count makes the text "0",
    // once the trimming below removes the zero limbs.
    std::vector<std::uint64_t> limbs{1};
    for (std::uint64_t count : counts) {
        // The count in limbs too, so no product of two limbs passes 10^18.
        std::vector<std::uint64_t> result(limbs.size() + 3, 0);
        // Any 64-bit count is below 10^27, so it fits three limbs. For example, 10^9 splits into
        // {0, 1, 0}.
        const std::uint64_t parts[3] = {count % kLimb, count / kLimb % kLimb,
                                        count / kLimb / kLimb};
        for (std::size_t p = 0; p < 3; ++p) {
            std::uint64_t carry = 0;
            for (std::size_t i = 0; i < limbs.size(); ++i) {
                // The product of two limbs stays below 10^18. Adding a limb below 10^9 and a carry
                // well below 2^64 keeps the sum inside 64 bits.
                const std::uint64_t value = result[i + p] + limbs[i] * parts[p] + carry;
                result[i + p] = value % kLimb;
                carry = value / kLimb;
            }
            for (std::size_t k = limbs.size() + p; carry != 0; ++k) {
                const std::uint64_t value = result[k] + carry;
                result[k] = value % kLimb;
                carry = value / kLimb;
            }
        }
        // Zero high limbs are trimmed, so that back() is the leading limb written below.
        while (result.size() > 1 && result.back() == 0)
            result.pop_back();
        limbs.swap(result);
    }
    // The leading limb is written without padding and each lower limb is padded to nine digits.
    // For example, limbs {0, 1} give "1000000000".
    QString text = QString::number(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it)
        text += QStringLiteral("%1").arg(*it, 9, 10, QLatin1Char('0'));
    return text;
}

}  // namespace wl::cli
