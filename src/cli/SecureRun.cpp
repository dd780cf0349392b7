#include "SecureRun.h"

#include "cli/SecureRandom.h"
#include "cli/SentenceSet.h"
#include "cli/StopSignals.h"
#include "generate/RandomSource.h"
#include "generate/SentenceGenerator.h"
#include "platform/Error.h"

#include <QByteArray>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace wl::cli {

BatchResult RunSecure(const std::vector<const LineArray*>& files, const CommandOptions& options,
                      RowWriter& rows, Progress& progress)
{
    SecureRandom secure;
    // The maker only joins here; its own source is never drawn from.
    RandomSource unused(0);
    const SentenceMaker maker(unused, options.space);
    std::vector<qsizetype> picks(files.size());
    QByteArray sentence;
    auto make = [&] {
        for (std::size_t j = 0; j < files.size(); ++j)
            picks[j] =
                static_cast<qsizetype>(secure.below(static_cast<std::uint64_t>(files[j]->size())));
        maker.join(files, picks.data(), sentence);
    };
    auto write = [&] {
        rows.row(sentence);
        if (options.doubleSpace)
            rows.row(QByteArrayView());
    };
    auto checkStop = [] {
        if (StopRequested())
            throw Error(QStringLiteral("Interrupted"));
    };

    if (!options.unique) {
        for (std::uint64_t i = 0; i < options.count; ++i) {
            checkStop();
            make();
            write();
            progress.update(i + 1);
        }
        return BatchResult{options.count, BatchResult::Shortfall::None};
    }

    // Few combinations for the count: drawing and retrying would find the last ones only
    // once in many draws and give up, so the combinations are drawn without putting back
    // (a Fisher-Yates shuffle of the index space, only its moved places kept): every
    // draw is one of those not yet drawn, all equally likely, and the run ends when none
    // is left.
    std::optional<std::uint64_t> combinations = 1;
    for (const LineArray* lines : files) {
        const auto n = static_cast<std::uint64_t>(lines->size());
        if (*combinations > ~std::uint64_t{0} / n) {
            combinations.reset();
            break;
        }
        *combinations *= n;
    }
    if (combinations && (*combinations <= BatchGenerator::kWalkAllLimit ||
                         *combinations / BatchGenerator::kWalkRatio < options.count)) {
        const std::uint64_t all = *combinations;
        std::unordered_map<std::uint64_t, std::uint64_t> moved;
        auto at = [&](std::uint64_t place) {
            const auto it = moved.find(place);
            return it == moved.end() ? place : it->second;
        };
        SentenceSet written(std::min(options.count, all));
        for (std::uint64_t drawn = 0; written.size() < options.count; ++drawn) {
            checkStop();
            if (drawn == all)
                return BatchResult{written.size(), BatchResult::Shortfall::Exhausted};
            const std::uint64_t place = drawn + secure.below(all - drawn);
            std::uint64_t index = at(place);
            moved[place] = at(drawn);
            moved.erase(drawn);
            // The index as mixed-radix digits, the last file's line changing fastest.
            for (std::size_t j = files.size(); j-- > 0;) {
                const auto n = static_cast<std::uint64_t>(files[j]->size());
                picks[j] = static_cast<qsizetype>(index % n);
                index /= n;
            }
            maker.join(files, picks.data(), sentence);
            if (written.insert(sentence)) {
                write();
                progress.update(written.size());
            }
        }
        return BatchResult{written.size(), BatchResult::Shortfall::None};
    }

    SentenceSet written(options.count);
    std::uint64_t repeatsInARow = 0;
    while (written.size() < options.count) {
        checkStop();
        make();
        if (written.insert(sentence)) {
            repeatsInARow = 0;
            write();
            progress.update(written.size());
        } else if (++repeatsInARow >= BatchGenerator::kGiveUpAfter) {
            return BatchResult{written.size(), BatchResult::Shortfall::GaveUp};
        }
    }
    return BatchResult{written.size(), BatchResult::Shortfall::None};
}

}  // namespace wl::cli
