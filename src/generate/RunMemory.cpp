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

QString RowsMemoryRefusal(double bytes, double limit)
{
    if (limit < 0 || bytes <= limit)
        return {};
    const QLocale locale;
    const auto size = [&](double b) {
        return locale.formattedDataSize(static_cast<qint64>(std::min(b, 9.0e18)), 1,
                                        QLocale::DataSizeTraditionalFormat);
    };
    return QStringLiteral(
               "These sentences could take up to %1 of memory, more than the %2 "
               "that this computer can give them now.\r\rAsk for fewer sentences, "
               "or use word files with shorter lines.")
        .arg(size(bytes), size(limit));
}

}  // namespace wl
