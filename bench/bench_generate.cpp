// SPDX-License-Identifier: MIT
// "Start Generating" on 5 word files of 10,000 lines and a count of 32,767: the generator
// alone and the whole click in the offscreen window, each beside the peer pipeline
// `paste -d' '` over five `shuf -rn 32767`, measured in the same run; and the peak
// resident memory of the process.
#include "BenchWindow.h"
#include "generate/SentenceGenerator.h"
#include "platform/Steps.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace wl;

namespace {

// Writes five word files into a temporary folder, then times three ways of making kCount sentences
// from them, each as the median of kRounds runs: a bash pipeline, GenerateRows called directly,
// and a click on PushButton2 in the offscreen window. Each timed body exits with its own code (3,
// 4 or 5) when its run fails or yields the wrong row count, so figures print only when all three
// produced their rows. Peak memory is read once at the end, so it covers every round of all three.
constexpr int kFiles = 5;
constexpr int kLines = 10000;
constexpr int kCount = 32767;
constexpr int kRounds = 7;

// The kRounds times are sorted and the middle one is kept; with 7 rounds that is index 3, so three
// slow outliers can't move the figure.
double medianMs(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QStringList makeWordFiles(const QString& dir)
{
    QStringList paths;
    RandomSource random(2024);
    for (int f = 0; f < kFiles; ++f) {
        const QString path = QStringLiteral("%1/words%2.txt").arg(dir).arg(f);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::exit(2);
        QByteArray bytes;
        for (int i = 0; i < kLines; ++i) {
            const int length = 3 + static_cast<int>(random.pick(9));
            for (int c = 0; c < length; ++c)
                bytes += static_cast<char>('a' + random.pick(26));
            // Every line ends CR LF, so the readers' CR LF handling is part of what is timed.
            bytes += "\r\n";
        }
        file.write(bytes);
        paths << path;
    }
    return paths;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QStringList paths = makeWordFiles(dir.path());

    QString pipeline = QStringLiteral("paste -d' '");
    for (const QString& p : paths)
        pipeline += QStringLiteral(" <(shuf -rn %1 '%2')").arg(kCount).arg(p);
    pipeline += QStringLiteral(" > /dev/null");
    // Process substitution is bash syntax, so the pipeline runs under an explicit bash; its double
    // quotes are escaped to survive the outer quoting.
    const QByteArray command = "bash -c \"" + pipeline.toUtf8().replace("\"", "\\\"") + "\"";
    const double peerMs = medianMs([&] {
        if (std::system(command.constData()) != 0)
            std::exit(3);
    });

    WidgetsPlatform quiet;
    const double generatorMs = medianMs([&] {
        // Steps and RunRows are built inside the body, so no round starts with an earlier round's
        // rows.
        Steps steps(quiet, QStringLiteral("bench "));
        RandomSource random;
        RunRows run;
        GenerateRows(paths, kCount, JoinOptions{}, random, steps, run);
        if (run.rows.size() != static_cast<size_t>(kCount))
            std::exit(4);
    });

    bench::BenchWindow bench(paths, kCount);
    Form1& window = bench.window;
    const double windowMs = medianMs([&] {
        window.PushButton2->click();
        QCoreApplication::processEvents();  // the list lays out and paints its new rows
        // The count must be exactly kCount after every click, so a click that kept earlier rows
        // would end the run.
        if (window.resultsList().count() != kCount)
            std::exit(5);
    });

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;

    std::printf("generate: %d sentences from %d files of %d lines (median of %d)\n", kCount, kFiles,
                kLines, kRounds);
    std::printf("  peer paste+shuf      %8.1f ms\n", peerMs);
    std::printf("  generator alone      %8.1f ms  ratio %.2f (target <= 1.0)\n", generatorMs,
                generatorMs / peerMs);
    std::printf("  whole click, window  %8.1f ms  ratio %.2f (target <= 4.0)\n", windowMs,
                windowMs / peerMs);
    std::printf("  peak memory          %8.1f MB (target < 100)\n", peakMb);
    return 0;
}
