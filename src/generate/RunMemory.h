// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

namespace wl {

// The most memory a run's rows may take in the window: limitSetting when it is set
// (not negative), else a quarter of available, the machine's free memory. -1 when
// neither is known: only a machine that tells nothing lets every run go ahead.
double RowsMemoryLimit(qint64 limitSetting, qint64 available);

// Whether rows that could take up to bytes may be made under limit (from
// RowsMemoryLimit): an unknown limit lets every run go ahead.
bool RowsFitMemory(double bytes, double limit);

// bytes as the refusal names them ("901 bytes", "7.8 EB"), in the desktop's number format;
// sizes beyond what a size can count are named at the largest one.
QString MemorySizeText(double bytes);

}  // namespace wl
