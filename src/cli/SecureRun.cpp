// SPDX-License-Identifier: MIT
#include "SecureRun.h"

#include "cli/SecureRandom.h"
#include "cli/SentenceSet.h"
#include "cli/SentenceWriter.h"

#include <QByteArrayView>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace wl::cli {

namespace {

// At or below this many combinations, or below this many times the count, the run
// draws without putting back: cheap to keep, and the only way to be sure that every
// distinct sentence was found when the files allow fewer than asked.
constexpr std::uint64_t kDrawAllLimit = std::uint64_t{1} << 24;
constexpr std::uint64_t kDrawAllRatio = 16;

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
    ThrowIfStopRequested();
    if (!options.unique) {
        writer.writeDrawn(random, slice.size(), out, [&](std::uint64_t done) {
            progress.update(done);
            ThrowIfStopRequested();
        });
        return BatchResult{slice.size(), BatchResult::Shortfall::None};
    }

    const std::optional<std::uint64_t> combinations = CombinationCount(files);
    SentenceSet written(files, std::min(slice.size(), combinations.value_or(slice.size())));
    std::vector<std::uint64_t> picks(files.size());
    std::vector<char> sentence;
    std::vector<char> earlier;
    // Writes the sentence of picks unless one of equal bytes was written; false then.
    const auto writeNew = [&] {
        const std::size_t length = writer.sentenceOf(picks.data(), sentence);
        const QByteArrayView bytes(sentence.data(), static_cast<qsizetype>(length));
        if (!InsertSentence(written, writer, picks.data(), bytes, earlier))
            return false;
        writer.writeRow(out, sentence.data(), length);
        progress.update(written.size());
        return true;
    };

    // Few combinations for the count: drawing and retrying would find the last ones only
    // once in many draws and give up, so the combinations are drawn without putting back
    // (a Fisher-Yates shuffle of the index space, only its moved places kept): every
    // draw is one of those not yet drawn, all equally likely, and the run ends when none
    // is left.
    if (combinations &&
        (*combinations <= kDrawAllLimit || *combinations / kDrawAllRatio < slice.size())) {
        const std::uint64_t all = *combinations;
        std::unordered_map<std::uint64_t, std::uint64_t> moved;
        auto at = [&](std::uint64_t place) {
            const auto it = moved.find(place);
            return it == moved.end() ? place : it->second;
        };
        for (std::uint64_t drawn = 0; written.size() < slice.size(); ++drawn) {
            ThrowIfStopRequested();
            if (drawn == all)
                return BatchResult{written.size(), BatchResult::Shortfall::Exhausted};
            const std::uint64_t place = drawn + random.source.below(all - drawn);
            PicksOfCombination(files, at(place), picks.data());
            moved[place] = at(drawn);
            moved.erase(drawn);
            writeNew();
        }
        return BatchResult{written.size(), BatchResult::Shortfall::None};
    }

    RepeatsInARow repeats;
    while (written.size() < slice.size()) {
        ThrowIfStopRequested();
        writer.drawPicks(random, picks.data());
        if (repeats.giveUpAfter(writeNew()))
            return BatchResult{written.size(), BatchResult::Shortfall::GaveUp};
    }
    return BatchResult{written.size(), BatchResult::Shortfall::None};
}

}  // namespace wl::cli
