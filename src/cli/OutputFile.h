// SPDX-License-Identifier: MIT
#pragma once

#include "platform/SafeReplace.h"

#include <QByteArray>
#include <QString>

namespace wl::cli {

// Where the rows go: standard output, or a file written safely (see SafeReplace), so an
// existing file is never left half-replaced and a stop leaves it as it was. Rows are
// gathered in one large buffer and written in big blocks; nothing is flushed per row.
class OutputFile : public SafeReplace {
public:
    // An empty path or "-" means standard output; any other path is the file's name
    // byte for byte, as the command line gave it. Throws Error when the target cannot
    // be written.
    explicit OutputFile(const QByteArray& path);

    // The name used in messages: the path, or "standard output".
    const QString& name() const { return shownName(); }
};

}  // namespace wl::cli
