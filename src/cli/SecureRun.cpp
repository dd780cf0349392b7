// SPDX-License-Identifier: MIT
#include "SecureRun.h"

#include "cli/SecureRandom.h"
#include "cli/SentenceSet.h"
#include "cli/StopSignals.h"
#include "generate/RandomSource.h"
#include "generate/SentenceGenerator.h"
#include "platform/Error.h"

#include <QByteArray>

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

    // Every combination written means no other sentence is left to find.
    std::uint64_t combinations = 1;
    for (const LineArray* lines : files) {
        const auto n = static_cast<std::uint64_t>(lines->size());
        combinations = combinations > ~std::uint64_t{0} / n ? ~std::uint64_t{0} : combinations * n;
    }
    SentenceSet written(options.count);
    std::uint64_t repeatsInARow = 0;
    while (written.size() < options.count) {
        checkStop();
        if (written.size() == combinations)
            return BatchResult{written.size(), BatchResult::Shortfall::Exhausted};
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
