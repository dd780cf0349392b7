// SPDX-License-Identifier: MIT
#include "generate/RunMemory.h"

#include <QLocale>

#include <algorithm>

namespace wl {

double RowsMemoryLimit(qint64 limitSetting, qint64 available)
{
    // A quarter of what the machine has free: the rows must leave room for the window
    // and for a copy or an export of them, which may take twice as much again.
    // Nothing left is the tightest limit, not an unknown one.
    if (limitSetting >= 0)
        return static_cast<double>(limitSetting);
    return available >= 0 ? static_cast<double>(available) / 4 : -1;
}

bool RowsFitMemory(double bytes, double limit)
{
    return limit < 0 || bytes <= limit;
}

QString MemorySizeText(double bytes)
{
    return QLocale().formattedDataSize(static_cast<qint64>(std::min(bytes, 9.0e18)), 1,
                                       QLocale::DataSizeTraditionalFormat);
}

}  // namespace wl
