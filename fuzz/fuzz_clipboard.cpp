// SPDX-License-Identifier: MIT
// The clipboard text builder against the rule's own steps, for a report list of one to
// four columns and for the results list itself; and a copy during which the pump removes
// rows never reads past the list's end and puts only whole rows on the clipboard.
#include "FuzzCheck.h"
#include "results/ClipboardCopy.h"
#include "results/ReportList.h"
#include "results/ResultsList.h"
#include "support/FakePlatform.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// A list view with sub-items: rows of cells and a tick each.
class Table : public wl::ReportList {
public:
    int columns = 1;
    QList<QStringList> cells;
    QList<bool> ticks;

    int reportColumns() const override { return columns; }
    int reportRows() const override { return int(cells.size()); }
    QString reportCell(int row, int column) const override
    {
        // The copy must never ask for a row that is gone.
        FUZZ_CHECK(row >= 1 && row <= reportRows());
        FUZZ_CHECK(column >= 1 && column <= columns);
        return cells.at(row - 1).value(column - 1);
    }
    bool reportChecked(int row) const override
    {
        FUZZ_CHECK(row >= 1 && row <= reportRows());
        return ticks.at(row - 1);
    }
};

void chopBlanks(QString& text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
}

// Widths: the longest text of each column over every row. Then for every ticked row
// (every row when none is ticked): each cell padded with blanks to its width and a TAB;
// the last TAB goes, then every blank at the end of the text, and CR LF follows.
QString reference(const Table& table)
{
    QList<qsizetype> widths(table.columns, 0);
    for (const QStringList& row : table.cells)
        for (int c = 0; c < table.columns; ++c)
            widths[c] = std::max(widths[c], row.value(c).size());
    const bool anyTicked = table.ticks.contains(true);
    QString text;
    for (qsizetype r = 0; r < table.cells.size(); ++r) {
        if (anyTicked && !table.ticks.at(r))
            continue;
        for (int c = 0; c < table.columns; ++c) {
            const QString cell = table.cells.at(r).value(c);
            text += cell.leftJustified(widths[c], QLatin1Char(' ')) + QLatin1Char('\t');
        }
        text.chop(1);
        chopBlanks(text);
        text += QStringLiteral("\r\n");
    }
    return text;
}

// A small alphabet of what matters to the layout: blanks, TABs, letters, a wide letter,
// line ends; a 0xFF byte ends a cell, 0xFE a row.
Table tableFrom(const uint8_t* data, size_t size)
{
    Table table;
    table.columns = 1 + data[0] % 4;
    const char16_t alphabet[] = {u' ', u' ', u'a', u'b', u'\t', u'\x00e9', u'\x4e2d', u'\r', u'\n'};
    QStringList row;
    QString cell;
    auto endRow = [&](bool ticked) {
        row.append(cell);
        cell.clear();
        table.cells.append(row);
        table.ticks.append(ticked);
        row.clear();
    };
    for (size_t i = 1; i < size; ++i) {
        const uint8_t b = data[i];
        if (b == 0xFF) {
            row.append(cell);
            cell.clear();
        } else if (b == 0xFE || b == 0xFD) {
            endRow(b == 0xFD);
        } else {
            cell += QChar(alphabet[b % std::size(alphabet)]);
        }
    }
    if (!cell.isEmpty() || !row.isEmpty())
        endRow(false);
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Table table = tableFrom(data, size);

    wl::FakePlatform platform;
    platform.clipboard = QStringLiteral("before");
    wl::CopyListToClipboard(platform, table);
    // An empty list leaves the clipboard alone.
    FUZZ_CHECK_EQ(platform.clipboard,
                  table.cells.isEmpty() ? QStringLiteral("before") : reference(table));

    // The results list: one column, each row's bytes decoded for the clipboard.
    wl::ResultsList results;
    for (qsizetype r = 0; r < table.cells.size(); ++r) {
        results.append(table.cells.at(r).value(0).toUtf8());
        if (table.ticks.at(r))
            results.setChecked(int(r) + 1, true);
    }
    Table single;
    for (int r = 1; r <= results.count(); ++r) {
        single.cells.append(QStringList{results.reportCell(r, 1)});
        single.ticks.append(results.checked(r));
    }
    wl::FakePlatform resultsPlatform;
    wl::CopyListToClipboard(resultsPlatform, results);
    if (results.count() > 0)
        FUZZ_CHECK_EQ(resultsPlatform.clipboard, reference(single));
    const QString full = resultsPlatform.clipboard;

    // Other handlers may remove rows while the copy pumps events: at the pump the input
    // names, the rows from a position it also names on go. The copy gives whole rows of
    // the full text, in order, and nothing past them.
    if (size >= 3 && results.count() > 0) {
        const int removeAtPump = data[size - 1];
        const int keep = data[size - 2] % (results.count() + 1);
        wl::FakePlatform pumping;
        pumping.onPump = [&] {
            if (pumping.pumpCount != removeAtPump)
                return;
            while (results.count() > keep)
                results.remove(results.count());
        };
        wl::CopyListToClipboard(pumping, results);
        if (pumping.pumpCount >= removeAtPump && keep < int(single.cells.size())) {
            // Removed during the widths pass, the copy sees the shorter list from the
            // start (its ticks included); removed later, it stops after whole rows of
            // the full text.
            Table remaining = single;
            remaining.cells.resize(keep);
            remaining.ticks.resize(keep);
            const QString copied = pumping.clipboard;
            FUZZ_CHECK(copied.isEmpty() || copied.endsWith(QStringLiteral("\r\n")));
            FUZZ_CHECK(copied == reference(remaining) || full.startsWith(copied));
        } else {
            FUZZ_CHECK_EQ(pumping.clipboard, full);
        }
    }
    return 0;
}
