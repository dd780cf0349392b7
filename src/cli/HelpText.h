#pragma once

#include <QByteArray>

namespace wl::cli {

// What wordloom-generate --help prints.
QByteArray HelpText();

}  // namespace wl::cli
