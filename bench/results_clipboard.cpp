// SPDX-License-Identifier: MIT
// "Copy Results To Clipboard" in the shown window with the real event pump: 65,534 rows
// of 40 characters (target: 150 ms), and 32,767 such rows with one row of 2,000,000
// characters among them, against "Save Results As Text File" of the same rows (target:
// at most twice the save). Each figure is the median of interleaved rounds.
#include "BenchTiming.h"
#include "app/Form1.h"
#include "app/OpenWindow.h"
#include "platform/Settings.h"
#include "platform/Steps.h"
#include "platform/widgets/WidgetsPlatform.h"
#include "results/ClipboardCopy.h"
#include "results/ResultsSnapshot.h"
#include "results/TextExport.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 65534;
constexpr int kWidth = 40;
constexpr int kLongRow = 2000000;
constexpr int kRounds = 5;
constexpr double kTargetMs = 150.0;
constexpr double kTargetRatio = 2.0;

std::vector<QByteArray> makeRows(int count)
{
    std::vector<QByteArray> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        QByteArray row = "sentence " + QByteArray::number(i) + " ";
        while (row.size() < kWidth)
            row += "word ";
        row.truncate(kWidth - 1);
        // A trailing blank would be dropped from the clipboard; end on a letter.
        row += '.';
        rows.push_back(row);
    }
    return rows;
}

using bench::median;
using bench::millis;

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    wl::WidgetsPlatform platform;
    wl::Settings settings(dir.filePath(QStringLiteral("settings.ini")));
    wl::Form1 window(platform, settings);
    wl::OpenMainWindow(platform, window);
    QApplication::processEvents();
    wl::ResultsList& list = window.resultsList();
    wl::Steps steps(platform, QStringLiteral("in bench "));

    // What the handler does: the rows as they are at the click, then the copy.
    auto copy = [&] { wl::CopyListToClipboard(platform, wl::ResultsSnapshot(list)); };
    auto copiedSize = [] { return QGuiApplication::clipboard()->text().size(); };

    list.append(makeRows(kRows));
    QApplication::processEvents();
    std::vector<double> plain;
    for (int i = 0; i < kRounds; ++i)
        plain.push_back(millis(copy));
    const bool plainOk =
        median(plain) <= kTargetMs && copiedSize() == qsizetype(kRows) * (kWidth + 2);
    std::printf("clipboard copy, %d rows of %d characters: %8.1f ms (target <= %.0f ms) %s\n",
                kRows, kWidth, median(plain), kTargetMs, plainOk ? "ok" : "MISSED");

    list.clear();
    std::vector<QByteArray> rows = makeRows(kRows / 2);
    rows[rows.size() / 2] = QByteArray(kLongRow - 1, 'w') + '.';
    list.append(std::move(rows));
    QApplication::processEvents();
    const QString textPath = dir.filePath(QStringLiteral("results.txt"));
    std::vector<double> copies, saves;
    for (int i = 0; i < kRounds; ++i) {
        copies.push_back(millis(copy));
        saves.push_back(millis([&] { wl::WriteTextFile(list, textPath, steps); }));
    }
    const double ratio = median(copies) / median(saves);
    const bool longOk = ratio <= kTargetRatio &&
                        copiedSize() == qsizetype(kRows / 2 - 1) * (kWidth + 2) + kLongRow + 2;
    std::printf(
        "clipboard copy, %d rows, one of %d characters: %8.1f ms   text save %8.1f ms"
        "   ratio %.2f (target <= %.1f) %s\n",
        kRows / 2, kLongRow, median(copies), median(saves), ratio, kTargetRatio,
        longOk ? "ok" : "MISSED");
    return plainOk && longOk ? 0 : 1;
}
