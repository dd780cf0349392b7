// SPDX-License-Identifier: MIT
// One "Start Generating" click in the offscreen window on the word files given, as the
// user waits for it: the first click (the files are read), then a second click on the
// same, unchanged files (they are kept); and the process's resident memory before the
// first click and at its peak. bench/word_files.sh runs it beside its coreutils peers.
//
// Usage: word_files COUNT FILE...
// Prints one line: first_ms= second_ms= base_kb= peak_kb=
#include "BenchWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>

using namespace wl;

namespace {

long peakKb()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: word_files COUNT FILE...\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    QStringList paths;
    for (int i = 2; i < argc; ++i)
        paths << QString::fromLocal8Bit(argv[i]);

    bench::BenchWindow bench(paths, count);
    Form1& window = bench.window;

    const auto click = [&] {
        QElapsedTimer timer;
        timer.start();
        window.PushButton2->click();
        QCoreApplication::processEvents();  // the list lays out and paints its new rows
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (window.resultsList().count() != count)
            std::exit(3);
        return ms;
    };
    const long baseKb = peakKb();
    const double firstMs = click();
    const long clickPeakKb = peakKb();
    const double secondMs = click();
    std::printf("first_ms=%.1f second_ms=%.1f base_kb=%ld peak_kb=%ld\n", firstMs, secondMs, baseKb,
                clickPeakKb);
    return 0;
}
