// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace wl {

class Platform;

// "Are you sure you wish to overwrite <path> ?" with Yes and No; true only for Yes.
bool AskOverwrite(Platform& platform, const QString& path);

// The question only when something is at path (a file or a folder); true without a
// question when nothing is there.
bool ConfirmOverwrite(Platform& platform, const QString& path);

}  // namespace wl
