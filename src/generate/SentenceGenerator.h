// SPDX-License-Identifier: MIT
#pragma once

#include "generate/LineArray.h"
#include "generate/RFTSFSO.h"
#include "generate/RandomSource.h"
#include "generate/SentenceJoin.h"
#include "generate/WordFileCache.h"
#include "platform/ByteBlocks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wl {

class Steps;

// How picks are joined and whether a spacer row follows each sentence.
struct JoinOptions {
    bool space = true;         // a blank before every pick (the sentence is always trimmed)
    bool doubleSpace = false;  // an empty row after every sentence
};

// Makes one sentence: one pick from each file, in the order given, joined by
// SentenceJoin's rule. Every generator of the program draws its picks in this order,
// reseeding before each, so a seeded source gives the same sentences in the window and
// on the command line.
class SentenceMaker {
public:
    SentenceMaker(RandomSource& random, bool space) : m_random(random), m_space(space) {}

    // Draws a sentence of files' picks and answers the most bytes it can take: the room
    // that joinInto() needs, less SentenceJoin::kSlack.
    std::size_t draw(const std::vector<const LineArray*>& files);
    // Writes the sentence drawn last at at and answers its length.
    std::size_t joinInto(char* at) const { return m_join->joinInto(at); }
    // Draws a sentence of files' picks and puts it in out (resized to fit, its block kept).
    void make(const std::vector<const LineArray*>& files, QByteArray& out);

private:
    RandomSource& m_random;
    bool m_space;
    std::optional<SentenceJoin> m_join;  // for the files of the last draw
    std::vector<std::uint64_t> m_picks;
};

// The rows of one run as the window keeps them: each row's bytes in blocks of the run's
// own (a spacer row is empty), the rows being views of them (QByteArray::fromRawData),
// good for as long as `bytes` is held by whoever holds the rows.
struct RunRows {
    std::vector<QByteArray> rows;
    std::shared_ptr<const ByteBlocks> bytes;
};

// One press of "Start Generating": makes `count` sentences from the files at `paths` and
// appends their rows to `out` (a spacer row is empty), also when the run ends early.
// A file that cannot be read is reported once through the steps under label 112, with
// the system's description and the path, and ends the run; rows already made stay made.
// The source count must fit 16 bits: more entries are reported under label 108.
// With `cache`, files unchanged since an earlier run come from it and the files read are
// kept in it; without, every file is read.
// A count below 1 makes nothing and reads nothing.
// Before any row is made, `allowRun` (when given) is asked with an upper bound of the
// memory the rows will take; when it answers false, the run ends there. A failure while
// making rows (memory running out after all) is reported under label 126 and ends the
// run; the rows made stay made.
// The rows are made straight into few large blocks, each sentence sized before it is
// made: no row is copied or grown, and the pages come a large page at a time.
void GenerateRows(const QStringList& paths, int count, JoinOptions options, RandomSource& random,
                  Steps& steps, RunRows& out,
                  const std::function<bool(double bytes)>& allowRun = {},
                  WordFileCache* cache = nullptr);

// An upper bound of the memory that `count` sentences of these files take as rows of the
// results: every pick as long as its file's longest line, plus what each row costs to
// hold. In double precision, as a bound of any size must not overflow.
double EstimateRunBytes(const std::vector<const LineArray*>& files, int count, JoinOptions options);

// What holding one row costs beyond its bytes: the list's entry, the row's block header
// and the allocator's rounding, and the entry of the run's own list of rows.
inline constexpr double kRowOverheadBytes = 96;

}  // namespace wl
