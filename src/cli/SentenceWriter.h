// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommandOptions.h"
#include "cli/OutputFile.h"
#include "generate/LineArray.h"
#include "generate/SentenceJoin.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstring>
#include <vector>

namespace wl::cli {

// Makes the rows of wordloom-generate straight into the output's block: one pick from
// each file, joined with or without a blank before each, trimmed of blanks at both ends,
// then the row's end (CR LF, LF, or for csv the comma before the next row) and the empty
// row of --double-space. The sentence itself is SentenceJoin's, the window's rule, made
// in place; nothing is built elsewhere and copied again.
class SentenceWriter {
public:
    SentenceWriter(const std::vector<const LineArray*>& files, const CommandOptions& options);

    std::size_t files() const { return m_join.files().size(); }

    // Looks up the lines of picks (picks[j] indexes file j) and answers the length of
    // their join before trimming. Then joinInto() or writeRow() uses them.
    std::size_t lookUp(const std::uint64_t* picks) { return m_join.lookUp(picks); }

    // Joins the lines looked up last into at (room for their join and kSlack bytes
    // more) by the sentence's rule; answers the sentence's length.
    std::size_t joinInto(char* at) const { return m_join.joinInto(at); }

    // The most bytes one row can take: a comma before it, every file's longest line
    // with the blanks between them, and the row's end.
    std::size_t longestRow() const { return 1 + m_join.longestJoin() + m_tailLength; }

    // Whether the next row is the run's first (csv puts a comma before every other):
    // a shard or a block that starts further on starts with the comma.
    void setFirstRow(bool first) { m_lead = first ? 0 : m_leadAfterFirst; }

    // Makes the row of the lines looked up last at the end of out's gathered bytes and
    // counts it as written. joinLength is lookUp()'s answer. Out is an OutputFile or
    // anything else with its room() and advance().
    template <class Out>
    void writeRow(Out& out, std::size_t joinLength)
    {
        char* at = out.room(1 + joinLength + kSlack);
        const std::size_t lead = m_lead;
        at[0] = ',';
        const std::size_t length = joinInto(at + lead);
        std::memcpy(at + lead + length, m_tail, sizeof m_tail);
        out.advance(lead + length + m_tailLength);
        m_lead = m_leadAfterFirst;
    }

    // The same for a sentence made elsewhere (already trimmed).
    template <class Out>
    void writeRow(Out& out, const char* sentence, std::size_t length)
    {
        char* at = out.room(1 + length + sizeof m_tail);
        const std::size_t lead = m_lead;
        at[0] = ',';
        if (length > 0)
            std::memcpy(at + lead, sentence, length);
        std::memcpy(at + lead + length, m_tail, sizeof m_tail);
        out.advance(lead + length + m_tailLength);
        m_lead = m_leadAfterFirst;
    }

    // Makes picks' sentence into scratch (resized to fit) and answers its length.
    std::size_t sentenceOf(const std::uint64_t* picks, std::vector<char>& scratch)
    {
        const std::size_t need = lookUp(picks) + kSlack;
        if (scratch.size() < need)
            scratch.resize(need);
        return joinInto(scratch.data());
    }

    // Starts fetching the bounds of picks' lines, and then the lines themselves.
    void prefetchBounds(const std::uint64_t* picks) const { m_join.prefetchBounds(picks); }
    void prefetchLines(const std::uint64_t* picks) const { m_join.prefetchLines(picks); }

    // Draws one pick from each file, in the files' order, into picks: the draws of one
    // sentence.
    template <class Random>
    void drawPicks(Random& random, std::uint64_t* picks) const
    {
        const std::vector<const LineArray*>& files = m_join.files();
        for (std::size_t j = 0; j < files.size(); ++j)
            picks[j] = random.pick(static_cast<std::uint64_t>(files[j]->size()), m_counts[j]);
    }

    // Draws count sentences from random, one pick per file in the files' order, and
    // writes their rows to out; onRow(k) follows the k-th row (1-based). The picks are
    // drawn a few sentences ahead so that their lines are on their way from memory
    // while earlier rows are made, but never beyond the last sentence: random ends as
    // a loop without the look-ahead leaves it.
    template <class Random, class Out, class OnRow>
    void writeDrawn(Random& random, std::uint64_t count, Out& out, OnRow&& onRow);

    // Writes the rows of the picks rows[0..count) to out as writeDrawn does, fetching
    // their lines some rows ahead; onRow(k) follows the k-th row (1-based).
    template <class Out, class OnRow>
    void writePicked(const std::uint64_t* const* rows, std::size_t count, Out& out, OnRow&& onRow)
    {
        for (std::size_t i = 0; i < count && i < kBoundsAhead; ++i)
            prefetchBounds(rows[i]);
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kBoundsAhead < count)
                prefetchBounds(rows[i + kBoundsAhead]);
            if (i + kLinesAhead < count)
                prefetchLines(rows[i + kLinesAhead]);
            writeRow(out, lookUp(rows[i]));
            onRow(i + 1);
        }
    }

    // The bytes beyond a join that the room for it must hold: a short line is copied in
    // one fixed-size move that may run past its end, and the row's end goes in the same way.
    static constexpr std::size_t kSlack = SentenceJoin::kSlack;

private:
    // Bounds are fetched kBoundsAhead sentences before their sentence is made, lines
    // kLinesAhead before: distances that cover a trip to main memory on a busy machine.
    static constexpr std::size_t kBoundsAhead = 8;
    static constexpr std::size_t kLinesAhead = 4;

    SentenceJoin m_join;
    std::vector<double> m_counts;  // per file: its line count, as pick takes it
    char m_tail[8] = {};
    std::size_t m_tailLength = 0;
    std::size_t m_lead = 0;  // the comma before a csv row: none before the first
    std::size_t m_leadAfterFirst = 0;
};

template <class Random, class Out, class OnRow>
void SentenceWriter::writeDrawn(Random& random, std::uint64_t count, Out& out, OnRow&& onRow)
{
    constexpr std::uint64_t kRing = 2 * kBoundsAhead;
    const std::size_t n = files();
    std::vector<std::uint64_t> ring(kRing * n);
    const auto picksOf = [&](std::uint64_t i) { return ring.data() + (i % kRing) * n; };
    std::uint64_t drawn = 0;
    const auto drawNext = [&] {
        std::uint64_t* picks = picksOf(drawn);
        drawPicks(random, picks);
        prefetchBounds(picks);
        ++drawn;
    };
    while (drawn < count && drawn < kBoundsAhead)
        drawNext();
    for (std::uint64_t i = 0; i < count; ++i) {
        if (drawn < count)
            drawNext();
        if (i + kLinesAhead < drawn)
            prefetchLines(picksOf(i + kLinesAhead));
        writeRow(out, lookUp(picksOf(i)));
        onRow(i + 1);
    }
}

}  // namespace wl::cli
