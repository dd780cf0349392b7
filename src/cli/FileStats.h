// SPDX-License-Identifier: MIT
#pragma once

#include "generate/LineArray.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace wl::cli {

// What --stats tells about one word file.
struct FileStats {
    qsizetype lines = 0;
    qsizetype empty = 0;
    qsizetype duplicates = 0;  // lines equal to an earlier line of the same file
    QString encoding;          // what the file's first bytes suggest

    static FileStats of(QByteArrayView raw, const LineArray& lines);
};

// The product of the counts in full decimal: five files of a million lines each
// already pass 2^64, so no fixed-width integer will do.
QString ProductText(const std::vector<std::uint64_t>& counts);

// What one sentence is worth to someone guessing it, in bits: the sum of log2 of the
// counts, each pick being one of that many lines, all equally likely.
double EntropyBits(const std::vector<std::uint64_t>& counts);

}  // namespace wl::cli
