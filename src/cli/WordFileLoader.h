// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommandOptions.h"
#include "generate/LineArray.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace wl::cli {

// Bytes as the generator should see them under --encoding auto: a file that begins
// with a UTF-16 byte-order mark (either order) or a UTF-8 one is decoded and written
// in the local encoding, without the mark; any other file is left as it is.
QByteArray ToLocalEncoding(const QByteArray& bytes);

// What the first bytes of a file suggest about its encoding, for --stats.
QString GuessEncoding(QByteArrayView bytes);

// Standard input, read to its end, for the word file "-". Throws Error on a read error,
// and Error("Interrupted") when a stop signal comes while it waits.
QByteArray ReadStandardInput();

// The bytes of one word file, from standard input for "-".
QByteArray ReadWordFileBytes(const QByteArray& path);

// The word files of one run, each distinct path read once. With the local encoding a
// file is read exactly as the window reads it (ReadFileLines).
class WordFileLoader {
public:
    explicit WordFileLoader(InputEncoding encoding) : m_encoding(encoding) {}

    // Throws Error naming the file when it cannot be read.
    // Paths are the file names' bytes, as the command line gave them; "-" is standard
    // input, read whole at once and then used like a file.
    const LineArray& load(const QByteArray& path);
    // The files in the order given; a path given twice is one file, picked from twice.
    std::vector<const LineArray*> loadAll(const QList<QByteArray>& paths);

private:
    InputEncoding m_encoding;
    QHash<QByteArray, std::shared_ptr<LineArray>> m_files;
};

}  // namespace wl::cli
