// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

namespace wl {

// The most memory a run's rows may take in the window: limitSetting when it is set
// (not negative), else a quarter of available, the machine's free memory. -1 when
// neither is known: only a machine that tells nothing lets every run go ahead.
double RowsMemoryLimit(qint64 limitSetting, qint64 available);

// The words that refuse a run whose rows could take up to bytes, more than limit (from
// RowsMemoryLimit); empty when the run may go ahead.
QString RowsMemoryRefusal(double bytes, double limit);

}  // namespace wl
