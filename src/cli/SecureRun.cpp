// SPDX-License-Identifier: MIT
#include "SecureRun.h"

#include "cli/SecureRandom.h"
#include "cli/SentenceSet.h"
#include "cli/SentenceWriter.h"
#include "cli/StopSignals.h"
#include "platform/Error.h"

#include <QByteArrayView>

namespace wl::cli {

namespace {

void checkStop()
{
    if (StopRequested())
        throw Error(QStringLiteral("Interrupted"));
}

// The writer's picks, drawn from the secure source as whole numbers.
struct SecurePicks {
    SecureRandom source;
    std::uint64_t pick(std::uint64_t n, double /*unused*/) { return source.below(n); }
};

}  // namespace

BatchResult RunSecure(const std::vector<const LineArray*>& files, const CommandOptions& options,
                      OutputFile& out, Progress& progress)
{
    SecurePicks random;
    SentenceWriter writer(files, options);
    // A shard of a secure run is only its share of the count: the picks repeat nothing.
    const Slice slice = ShardSlice(options.count, options.shardIndex, options.shardCount);
    writer.setFirstRow(slice.begin == 0);
    checkStop();
    if (!options.unique) {
        writer.writeDrawn(random, slice.size(), out, [&](std::uint64_t done) {
            progress.update(done);
            checkStop();
        });
        return BatchResult{slice.size(), BatchResult::Shortfall::None};
    }

    // Every combination written means no other sentence is left to find.
    std::uint64_t combinations = 1;
    for (const LineArray* lines : files) {
        const auto n = static_cast<std::uint64_t>(lines->size());
        combinations = combinations > ~std::uint64_t{0} / n ? ~std::uint64_t{0} : combinations * n;
    }
    SentenceSet written(files);
    std::vector<std::uint64_t> picks(files.size());
    std::vector<char> sentence;
    std::vector<char> earlier;
    std::uint64_t repeatsInARow = 0;
    while (written.size() < slice.size()) {
        checkStop();
        if (written.size() == combinations)
            return BatchResult{written.size(), BatchResult::Shortfall::Exhausted};
        for (std::size_t j = 0; j < files.size(); ++j)
            picks[j] = random.source.below(static_cast<std::uint64_t>(files[j]->size()));
        const std::size_t length = writer.sentenceOf(picks.data(), sentence);
        const QByteArrayView bytes(sentence.data(), static_cast<qsizetype>(length));
        if (written.insert(HashBytes(bytes), picks.data(), [&](const std::uint64_t* picked) {
                return QByteArrayView(earlier.data(), static_cast<qsizetype>(writer.sentenceOf(
                                                          picked, earlier))) == bytes;
            })) {
            repeatsInARow = 0;
            writer.writeRow(out, sentence.data(), length);
            progress.update(written.size());
        } else if (++repeatsInARow >= BatchGenerator::kGiveUpAfter) {
            return BatchResult{written.size(), BatchResult::Shortfall::GaveUp};
        }
    }
    return BatchResult{written.size(), BatchResult::Shortfall::None};
}

}  // namespace wl::cli
