// SPDX-License-Identifier: MIT
#include "SentenceGenerator.h"

#include "generate/RFTSFSO.h"
#include "platform/MemoryPolicy.h"
#include "platform/Steps.h"

#include <algorithm>
#include <cstring>

namespace wl {

std::size_t SentenceMaker::draw(const std::vector<const LineArray*>& files)
{
    if (!m_join || m_join->files() != files) {
        m_join.emplace(files, m_space);
        m_picks.resize(files.size());
    }
    for (size_t j = 0; j < files.size(); ++j) {
        m_random.reseed();
        m_picks[j] = m_random.pick(static_cast<std::uint64_t>(files[j]->size()));
    }
    return m_join->lookUp(m_picks.data());
}

void SentenceMaker::make(const std::vector<const LineArray*>& files, QByteArray& out)
{
    const std::size_t room = draw(files) + SentenceJoin::kSlack;
    out.resize(static_cast<qsizetype>(room));  // keeps the block across a run's sentences
    out.truncate(static_cast<qsizetype>(joinInto(out.data())));
}

namespace {

// Steps 108 and 112 of a run, and the memory question: whether the run makes sentences,
// and from which files (read into or taken from wordFiles).
bool prepareRun(const QStringList& paths, int count, JoinOptions options, Steps& steps,
                const std::function<bool(double bytes)>& allowRun, WordFileCache& wordFiles,
                std::vector<const LineArray*>& files)
{
    // No sentence to make: no file is read and the source list is not checked, so a
    // count of 0 only empties the results, whatever state the listed files are in.
    if (count < 1)
        return false;
    if (!steps.run(108, [&] {
            if (paths.size() > 32767)
                throw Error(QStringLiteral("Overflow"));
        }))
        return false;

    wordFiles.beginRun(paths);
    files.reserve(static_cast<size_t>(paths.size()));
    for (const QString& path : paths) {
        const LineArray* lines = nullptr;
        if (!steps.run(112, [&] { lines = &wordFiles.get(path); }))
            return false;
        files.push_back(lines);
    }
    return !allowRun || allowRun(EstimateRunBytes(files, count, options));
}

// The bytes a sentence of these files takes on average: picks are uniform over each
// file's lines.
double meanSentenceBytes(const std::vector<const LineArray*>& files, std::size_t separators)
{
    double bytes = static_cast<double>(separators);
    for (const LineArray* lines : files) {
        const QByteArrayView first = lines->at(0);
        const QByteArrayView last = lines->at(lines->size() - 1);
        bytes += static_cast<double>(last.data() + last.size() - first.data()) /
                 static_cast<double>(lines->size());
    }
    return bytes;
}

}  // namespace

void GenerateRows(const QStringList& paths, int count, JoinOptions options, RandomSource& random,
                  Steps& steps, RunRows& out, const std::function<bool(double bytes)>& allowRun,
                  WordFileCache* cache)
{
    WordFileCache runCache;
    std::vector<const LineArray*> files;
    if (!prepareRun(paths, count, options, steps, allowRun, cache ? *cache : runCache, files))
        return;
    auto blocks = std::make_shared<ByteBlocks>();
    out.bytes = blocks;
    steps.run(126, [&] {
        const std::size_t rowsPerSentence = options.doubleSpace ? 2 : 1;
        out.rows.reserve(out.rows.size() + static_cast<size_t>(count) * rowsPerSentence);
        SentenceMaker maker(random, options.space);
        // A block for the sentences still to come: twice their average size, so a run
        // seldom needs a second block, and never more than the longest of them would
        // take. Its pages come only as it fills, so the room left over costs no memory.
        const SentenceJoin join(files, options.space);
        const double mean = meanSentenceBytes(files, join.separators());
        const double longest = static_cast<double>(join.longestJoin() + SentenceJoin::kSlack);
        const auto blockFor = [&](int left) {
            return static_cast<std::size_t>(std::min(
                left * longest, 2 * left * mean + static_cast<double>(memory::kLargePage)));
        };
        for (int i = 1; i <= count; ++i) {
            const std::size_t room = maker.draw(files) + SentenceJoin::kSlack;
            char* at = blocks->room(room, blockFor(count - i + 1));
            const std::size_t length = maker.joinInto(at);
            blocks->advance(length);
            out.rows.push_back(QByteArray::fromRawData(at, static_cast<qsizetype>(length)));
            if (options.doubleSpace)
                out.rows.emplace_back();
        }
    });
}

double EstimateRunBytes(const std::vector<const LineArray*>& files, int count, JoinOptions options)
{
    const auto sentence = static_cast<double>(SentenceJoin::longestJoin(files, options.space));
    const double rows = options.doubleSpace ? 2.0 : 1.0;
    return std::max(count, 0) * (sentence + rows * kRowOverheadBytes);
}

}  // namespace wl
