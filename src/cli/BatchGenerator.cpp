// SPDX-License-Identifier: MIT
#include "BatchGenerator.h"

#include "cli/IndexPermutation.h"
#include "cli/SentenceSet.h"
#include "cli/StopSignals.h"
#include "platform/Error.h"

#include <array>

namespace wl::cli {

namespace {

void checkStop()
{
    if (StopRequested())
        throw Error(QStringLiteral("Interrupted"));
}

}  // namespace

BatchGenerator::BatchGenerator(std::vector<const LineArray*> files, const CommandOptions& options,
                               RandomSource& random)
    : m_files(std::move(files)), m_options(options), m_random(random), m_writer(m_files, options)
{
}

std::optional<std::uint64_t> BatchGenerator::combinations() const
{
    std::uint64_t product = 1;
    for (const LineArray* lines : m_files) {
        const auto n = static_cast<std::uint64_t>(lines->size());
        if (product > ~std::uint64_t{0} / n)
            return std::nullopt;
        product *= n;
    }
    return product;
}

BatchResult BatchGenerator::run(OutputFile& out, Progress& progress)
{
    BatchResult result;
    if (!m_options.unique) {
        result = runPlain(out, progress);
    } else {
        const std::optional<std::uint64_t> all = combinations();
        const bool walk = all && (*all <= kWalkAllLimit || *all / kWalkRatio < m_options.count);
        result = walk ? runWalk(*all, out, progress) : runRetry(out, progress);
    }
    progress.finish();
    return result;
}

BatchResult BatchGenerator::runPlain(OutputFile& out, Progress& progress)
{
    checkStop();
    Xoshiro256 random = m_random.state();
    m_writer.writeDrawn(random, m_options.count, out, [&](std::uint64_t done) {
        progress.update(done);
        checkStop();
    });
    m_random.setState(random);
    return BatchResult{m_options.count, BatchResult::Shortfall::None};
}

BatchResult BatchGenerator::runWalk(std::uint64_t combinations, OutputFile& out, Progress& progress)
{
    // Every combination of line indices once, in a random order; different combinations
    // can still give equal bytes (equal lines, or "ab"+"c" against "a"+"bc"), so the
    // finished sentences are compared too.
    IndexPermutation order(combinations, m_random);
    SentenceSet written(m_files);
    std::vector<std::uint64_t> picks(m_files.size());
    std::vector<char> sentence;
    std::vector<char> earlier;
    std::uint64_t index = 0;
    while (written.size() < m_options.count) {
        checkStop();
        if (!order.next(index))
            return BatchResult{written.size(), BatchResult::Shortfall::Exhausted};
        // The index as mixed-radix digits, the last file's line changing fastest.
        for (std::size_t j = m_files.size(); j-- > 0;) {
            const auto n = static_cast<std::uint64_t>(m_files[j]->size());
            picks[j] = index % n;
            index /= n;
        }
        const std::size_t length = m_writer.sentenceOf(picks.data(), sentence);
        const QByteArrayView bytes(sentence.data(), static_cast<qsizetype>(length));
        if (written.insert(HashBytes(bytes), picks.data(), [&](const std::uint64_t* picked) {
                return QByteArrayView(earlier.data(), static_cast<qsizetype>(m_writer.sentenceOf(
                                                          picked, earlier))) == bytes;
            })) {
            m_writer.writeRow(out, sentence.data(), length);
            progress.update(written.size());
        }
    }
    return BatchResult{written.size(), BatchResult::Shortfall::None};
}

BatchResult BatchGenerator::runRetry(OutputFile& out, Progress& progress)
{
    // Far more combinations than sentences asked for: draw as a plain run does and
    // draw again on a repeat. The table of the set outgrows the cache, so each draw
    // goes through three steps some draws apart: its lines' bounds are fetched, then
    // its lines, then its sentence is made and hashed and its slot of the table
    // fetched; only then is it checked, by when all of that has come from memory.
    constexpr std::uint64_t kBoundsAhead = 20;
    constexpr std::uint64_t kLinesAhead = 14;
    constexpr std::uint64_t kSlotAhead = 8;
    constexpr std::uint64_t kRing = 32;
    Xoshiro256 random = m_random.state();
    const std::size_t n = m_files.size();
    std::vector<double> sizes(n);
    for (std::size_t j = 0; j < n; ++j)
        sizes[j] = static_cast<double>(m_files[j]->size());
    struct Draw {
        std::vector<std::uint64_t> picks;
        std::vector<char> bytes;
        std::size_t length = 0;
        std::uint64_t hash = 0;
    };
    std::array<Draw, kRing> ring;
    for (Draw& d : ring)
        d.picks.resize(n);
    SentenceSet written(m_files);
    std::uint64_t drawn = 0;
    const auto drawNext = [&] {
        Draw& d = ring[drawn++ % kRing];
        for (std::size_t j = 0; j < n; ++j)
            d.picks[j] = random.pick(static_cast<std::uint64_t>(m_files[j]->size()), sizes[j]);
        m_writer.prefetchBounds(d.picks.data());
    };
    const auto make = [&](Draw& d) {
        d.length = m_writer.sentenceOf(d.picks.data(), d.bytes);
        d.hash = HashBytes(QByteArrayView(d.bytes.data(), static_cast<qsizetype>(d.length)));
        written.prefetch(d.hash);
    };
    for (std::uint64_t i = 0; i < kBoundsAhead; ++i) {
        drawNext();
        if (i >= kBoundsAhead - kLinesAhead)
            m_writer.prefetchLines(ring[(i + kLinesAhead - kBoundsAhead) % kRing].picks.data());
    }
    for (std::uint64_t i = 0; i < kSlotAhead; ++i)
        make(ring[i]);

    std::vector<char> earlier;
    std::uint64_t repeatsInARow = 0;
    BatchResult result{0, BatchResult::Shortfall::None};
    for (std::uint64_t i = 0; written.size() < m_options.count; ++i) {
        checkStop();
        drawNext();
        m_writer.prefetchLines(ring[(i + kLinesAhead) % kRing].picks.data());
        make(ring[(i + kSlotAhead) % kRing]);
        const Draw& current = ring[i % kRing];
        const QByteArrayView bytes(current.bytes.data(), static_cast<qsizetype>(current.length));
        if (written.insert(current.hash, current.picks.data(), [&](const std::uint64_t* picked) {
                return QByteArrayView(earlier.data(), static_cast<qsizetype>(m_writer.sentenceOf(
                                                          picked, earlier))) == bytes;
            })) {
            repeatsInARow = 0;
            m_writer.writeRow(out, current.bytes.data(), current.length);
            progress.update(written.size());
        } else if (++repeatsInARow >= kGiveUpAfter) {
            result.shortfall = BatchResult::Shortfall::GaveUp;
            break;
        }
    }
    m_random.setState(random);
    result.sentences = written.size();
    return result;
}

}  // namespace wl::cli
