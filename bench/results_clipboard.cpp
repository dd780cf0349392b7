// "Copy Results To Clipboard" on 65,534 rows of 40 characters, in the shown window
// with the real event pump before every cell and row. Target: under one second.
#include "app/Form1.h"
#include "app/OpenWindow.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"
#include "results/ClipboardCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 65534;
constexpr int kWidth = 40;
constexpr double kTargetMs = 1000.0;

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

    std::vector<QByteArray> rows;
    rows.reserve(kRows);
    for (int i = 1; i <= kRows; ++i) {
        QByteArray row = "sentence " + QByteArray::number(i) + " ";
        while (row.size() < kWidth)
            row += "word ";
        row.truncate(kWidth - 1);
        // A trailing blank would be dropped from the clipboard; end on a letter.
        row += '.';
        rows.push_back(row);
    }
    wl::ResultsList& list = window.resultsList();
    list.append(std::move(rows));
    QApplication::processEvents();

    auto copy = [&](const char* what) {
        QElapsedTimer timer;
        timer.start();
        wl::CopyListToClipboard(platform, list);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const qsizetype size = QGuiApplication::clipboard()->text().size();
        const bool ok = ms < kTargetMs && size == qsizetype(kRows) * (kWidth + 2);
        std::printf("clipboard copy, %-18s %8.1f ms (target < %.0f ms), %lld characters %s\n", what,
                    ms, kTargetMs, static_cast<long long>(size), ok ? "ok" : "MISSED");
        return ok;
    };

    std::printf("%d rows of %d characters, shown window, offscreen\n", kRows, kWidth);
    const bool untickedOk = copy("nothing ticked:");
    for (int i = 1; i <= kRows; ++i)
        list.setChecked(i, true);
    const bool tickedOk = copy("every row ticked:");
    return untickedOk && tickedOk ? 0 : 1;
}
