// SPDX-License-Identifier: MIT
#include "ClipboardCopy.h"

#include "ReportList.h"
#include "platform/Platform.h"

#include <algorithm>
#include <vector>

namespace wl {

namespace {

// Widths pass: the longest text of each column but the last over every row, ticked or
// not. The last column needs none: its padding would only be trimmed off again.
std::vector<qint32> ColumnWidths(Platform& platform, const ReportList& list)
{
    std::vector<qint32> widths;
    const qint32 padded = list.reportColumns() - 1;
    widths.reserve(static_cast<size_t>(std::max(padded, 0)));
    for (qint32 c = 1; c <= padded; ++c) {
        qint32 width = 0;
        const qint32 rows = list.reportRows();
        for (qint32 r = 1; r <= rows; ++r) {
            platform.pumpEvents();
            // A handler run by the pump may have removed rows.
            if (r > list.reportRows())
                break;
            width = std::max(width, static_cast<qint32>(list.reportCell(r, c).size()));
        }
        widths.push_back(width);
    }
    return widths;
}

bool AnyTicked(const ReportList& list)
{
    const qint32 rows = list.reportRows();
    for (qint32 r = 1; r <= rows; ++r)
        if (list.reportChecked(r))
            return true;
    return false;
}

}  // namespace

bool CopyListToClipboard(Platform& platform, const ReportList& list)
{
    if (list.reportRows() <= 0)
        return true;

    const std::vector<qint32> widths = ColumnWidths(platform, list);

    // Copying nothing and then saying the results were copied would tell the user
    // something false: with no tick, every row is copied.
    const bool tickedOnly = AnyTicked(list);
    QString text;
    const qint32 rows = list.reportRows();
    for (qint32 r = 1; r <= rows; ++r) {
        platform.pumpEvents();
        if (r > list.reportRows())
            break;
        if (tickedOnly && !list.reportChecked(r))
            continue;
        const qsizetype rowStart = text.size();
        const qint32 columns = static_cast<qint32>(widths.size()) + 1;
        bool rowGone = false;
        for (qint32 c = 1; c <= columns; ++c) {
            platform.pumpEvents();
            rowGone = r > list.reportRows();
            if (rowGone)
                break;
            const QString cell = list.reportCell(r, c);
            text += cell;
            if (c == columns)
                break;
            const qint32 width = widths[static_cast<size_t>(c - 1)];
            if (cell.size() < width)
                text += QString(width - cell.size(), QLatin1Char(' '));
            text += QLatin1Char('\t');
        }
        if (rowGone) {
            // The row went while it was being copied: no half row on the clipboard.
            text.truncate(rowStart);
            break;
        }
        // The blanks that end the row go, as far back as the last column's TAB.
        qsizetype end = text.size();
        while (end > rowStart && text.at(end - 1) == QLatin1Char(' '))
            --end;
        text.truncate(end);
        text += QStringLiteral("\r\n");
    }

    ClearClipboard(platform);
    return SetClipboardText(platform, text, 0);
}

void ClearClipboard(Platform& platform)
{
    for (int attempt = 0; attempt < kClipboardAttempts; ++attempt)
        if (platform.clearClipboard())
            return;
}

bool SetClipboardText(Platform& platform, const QString& text, int format)
{
    if (format != 0)
        return false;
    bool done = false;
    for (int attempt = 0; attempt < kClipboardAttempts && !done; ++attempt)
        done = platform.setClipboardText(text);
    return done;
}

}  // namespace wl
