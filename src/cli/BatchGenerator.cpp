// SPDX-License-Identifier: MIT
#include "BatchGenerator.h"

#include "cli/IndexPermutation.h"
#include "cli/SentenceSet.h"
#include "cli/SentenceStream.h"
#include "cli/StopSignals.h"
#include "generate/SentenceGenerator.h"
#include "platform/Error.h"

#include <algorithm>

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
    : m_files(std::move(files)), m_options(options), m_random(random)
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

void BatchGenerator::writeSentence(QByteArrayView sentence, RowWriter& rows) const
{
    rows.row(sentence);
    if (m_options.doubleSpace)
        rows.row(QByteArrayView());
}

BatchResult BatchGenerator::run(RowWriter& rows, Progress& progress)
{
    BatchResult result;
    if (!m_options.unique) {
        result = runPlain(rows, progress);
    } else {
        const std::optional<std::uint64_t> all = combinations();
        const bool walk = all && (*all <= kWalkAllLimit || *all / kWalkRatio < m_options.count);
        result = walk ? runWalk(*all, rows, progress) : runRetry(rows, progress);
    }
    progress.finish();
    return result;
}

BatchResult BatchGenerator::runPlain(RowWriter& rows, Progress& progress)
{
    SentenceStream stream(m_files, m_random, m_options.space);
    QByteArray sentence;
    for (std::uint64_t i = 0; i < m_options.count; ++i) {
        checkStop();
        stream.next(sentence);
        writeSentence(sentence, rows);
        progress.update(i + 1);
    }
    return BatchResult{m_options.count, BatchResult::Shortfall::None};
}

BatchResult BatchGenerator::runWalk(std::uint64_t combinations, RowWriter& rows, Progress& progress)
{
    // Every combination of line indices once, in a random order; different combinations
    // can still give equal bytes (equal lines, or "ab"+"c" against "a"+"bc"), so the
    // finished sentences are compared too.
    const SentenceMaker maker(m_random, m_options.space);
    IndexPermutation order(combinations, m_random);
    SentenceSet written(std::min(m_options.count, combinations));
    std::vector<qsizetype> picks(m_files.size());
    QByteArray sentence;
    std::uint64_t index = 0;
    while (written.size() < m_options.count) {
        checkStop();
        if (!order.next(index))
            return BatchResult{written.size(), BatchResult::Shortfall::Exhausted};
        // The index as mixed-radix digits, the last file's line changing fastest.
        for (std::size_t j = m_files.size(); j-- > 0;) {
            const auto n = static_cast<std::uint64_t>(m_files[j]->size());
            picks[j] = static_cast<qsizetype>(index % n);
            index /= n;
        }
        maker.join(m_files, picks.data(), sentence);
        if (written.insert(sentence)) {
            writeSentence(sentence, rows);
            progress.update(written.size());
        }
    }
    return BatchResult{written.size(), BatchResult::Shortfall::None};
}

BatchResult BatchGenerator::runRetry(RowWriter& rows, Progress& progress)
{
    // Far more combinations than sentences asked for: draw as a plain run does and
    // draw again on a repeat. Each sentence is made and hashed one step ahead, so its
    // slot in the set is on its way into the cache while the one before is checked.
    SentenceStream stream(m_files, m_random, m_options.space);
    SentenceSet written(m_options.count);
    QByteArray current;
    QByteArray upcoming;
    stream.next(current);
    std::uint64_t hash = HashBytes(current);
    written.prefetch(hash);
    std::uint64_t repeatsInARow = 0;
    while (written.size() < m_options.count) {
        checkStop();
        stream.next(upcoming);
        const std::uint64_t upcomingHash = HashBytes(upcoming);
        written.prefetch(upcomingHash);
        if (written.insert(current, hash)) {
            repeatsInARow = 0;
            writeSentence(current, rows);
            progress.update(written.size());
        } else if (++repeatsInARow >= kGiveUpAfter) {
            return BatchResult{written.size(), BatchResult::Shortfall::GaveUp};
        }
        current.swap(upcoming);
        hash = upcomingHash;
    }
    return BatchResult{written.size(), BatchResult::Shortfall::None};
}

}  // namespace wl::cli
