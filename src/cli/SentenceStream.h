// SPDX-License-Identifier: MIT
#pragma once

#include "generate/LineArray.h"
#include "generate/RandomSource.h"
#include "generate/SentenceGenerator.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace wl::cli {

// The sentences a SentenceMaker makes, one after another, but with the picks drawn two
// sentences ahead and their lines fetched into the cache meanwhile. A long run is bound
// by lookups scattered over megabytes of word files; this way they overlap with the
// copying of earlier sentences. The draws come in make()'s order, so the sentences are
// the window's; only a couple of draws at the end are made and never used.
class SentenceStream {
public:
    SentenceStream(const std::vector<const LineArray*>& files, RandomSource& random, bool space)
        : m_files(files), m_maker(random, space), m_picks((kBoundsAhead + 1) * files.size())
    {
        for (std::uint64_t i = 0; i < kBoundsAhead; ++i) {
            drawAhead(i);
            if (i + kBoundsAhead - kLinesAhead < kBoundsAhead)
                fetchLines(i);
        }
    }

    void next(QByteArray& out)
    {
        drawAhead(m_made + kBoundsAhead);
        fetchLines(m_made + kLinesAhead);
        m_maker.join(m_files, picksOf(m_made), out);
        ++m_made;
    }

private:
    // Two steps, each some sentences ahead of its use: the bounds of a picked line,
    // then (once they have arrived) the line's bytes. The distances cover a trip to
    // main memory on a busy machine.
    static constexpr std::uint64_t kBoundsAhead = 8;
    static constexpr std::uint64_t kLinesAhead = 4;

    qsizetype* picksOf(std::uint64_t i)
    {
        return m_picks.data() + (i % (kBoundsAhead + 1)) * m_files.size();
    }

    void drawAhead(std::uint64_t i)
    {
        qsizetype* picks = picksOf(i);
        m_maker.draw(m_files, picks);
        for (std::size_t j = 0; j < m_files.size(); ++j)
            m_files[j]->prefetch(picks[j]);
    }

    void fetchLines(std::uint64_t i)
    {
        const qsizetype* picks = picksOf(i);
        for (std::size_t j = 0; j < m_files.size(); ++j)
            __builtin_prefetch(m_files[j]->at(picks[j]).data());
    }

    const std::vector<const LineArray*>& m_files;
    SentenceMaker m_maker;
    std::vector<qsizetype> m_picks;
    std::uint64_t m_made = 0;
};

}  // namespace wl::cli
