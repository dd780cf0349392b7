// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace wl {

class Platform;
class SourceList;
class Steps;

inline constexpr int kOpenDialogLimit = 30000;

// The characters the open dialog's result would need for these picks: one path alone,
// or the folder followed by each picked name, one separator each.
qsizetype OpenDialogResultLength(const QStringList& picks);

// "Add Text Files": shows the open dialog and appends the picks. One pick is appended
// unchanged; several go through NormalisePath each, in the dialog's order.
void AddTextFiles(Platform& platform, SourceList& list, Steps& steps);

}  // namespace wl
