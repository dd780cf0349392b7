// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace wl {

// The "Help" explanation: 45 lines, each followed by CR LF.
QString HelpText();
// The "?" hint about which files the tool reads.
QString FileTypeHintText();

}  // namespace wl
