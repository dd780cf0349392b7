// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace wl::cli {

// What wordloom-generate --help prints.
QByteArray HelpText();
// What --version prints: the name and the version, one line.
QByteArray VersionText();

}  // namespace wl::cli
