// SPDX-License-Identifier: MIT
// "Start Generating" with long rows: 12 word files of 2,000 lines of 1,500 characters
// and a count of 32,767 (about 563 MiB of sentences). The whole click in the offscreen
// window, from the click until the list has laid out its rows, beside the batch tool
// (`wordloom-generate`, to /dev/null) and the peer pipeline `paste -d' '` over twelve
// `shuf -rn 32767`, taken in turn in each round of the same run; and the window's peak
// resident memory beside the bytes of its sentences.
#include "BenchWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace wl;

namespace {

constexpr int kFiles = 12;
constexpr int kLines = 2000;
constexpr int kLineBytes = 1500;
constexpr int kCount = 32767;
constexpr int kRounds = 5;

double elapsedMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Processor time (user and system) of this process or of its finished children: on a
// loaded machine the wall time of one process says more about the machine than the code.
double cpuMs(int who)
{
    struct rusage usage {};
    getrusage(who, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QStringList makeWordFiles(const QString& dir)
{
    QStringList paths;
    std::uint64_t state = 2024;
    for (int f = 0; f < kFiles; ++f) {
        const QString path = QStringLiteral("%1/long%2.txt").arg(dir).arg(f);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::exit(2);
        QByteArray bytes;
        bytes.reserve(kLines * (kLineBytes + 2));
        for (int i = 0; i < kLines; ++i) {
            for (int c = 0; c < kLineBytes; ++c) {
                state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                bytes += static_cast<char>('a' + (state >> 59) % 26);
            }
            bytes += "\r\n";
        }
        file.write(bytes);
        paths << path;
    }
    return paths;
}

void run(const QByteArray& command)
{
    if (std::system(command.constData()) != 0)
        std::exit(3);
}

QByteArray quoted(const QString& path)
{
    return "'" + QFile::encodeName(path) + "'";
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QStringList paths = makeWordFiles(dir.path());

    QByteArray pipeline = "paste -d' '";
    QByteArray files;
    for (const QString& p : paths) {
        pipeline += " <(shuf -rn " + QByteArray::number(kCount) + " " + quoted(p) + ")";
        files += " " + quoted(p);
    }
    const QByteArray peerCommand = "bash -c \"" + pipeline.replace("\"", "\\\"") + " > /dev/null\"";
    const QByteArray batch =
        quoted(QCoreApplication::applicationDirPath() + QStringLiteral("/wordloom-generate")) +
        " -n " + QByteArray::number(kCount) + files + " > /dev/null";

    bench::BenchWindow bench(paths, kCount);
    Form1& window = bench.window;
    std::vector<double> peerMs, batchMs, windowMs, batchCpuMs, windowCpuMs;
    qint64 textBytes = 0;
    for (int r = 0; r < kRounds; ++r) {
        peerMs.push_back(elapsedMs([&] { run(peerCommand); }));
        const double childrenBefore = cpuMs(RUSAGE_CHILDREN);
        batchMs.push_back(elapsedMs([&] { run(batch); }));
        batchCpuMs.push_back(cpuMs(RUSAGE_CHILDREN) - childrenBefore);
        const double selfBefore = cpuMs(RUSAGE_SELF);
        windowMs.push_back(elapsedMs([&] {
            window.PushButton2->click();
            QCoreApplication::processEvents();  // the list lays out and paints its new rows
        }));
        windowCpuMs.push_back(cpuMs(RUSAGE_SELF) - selfBefore);
        const ResultsList& rows = window.resultsList();
        if (rows.count() != kCount)
            std::exit(5);
        textBytes = 0;
        for (int i = 1; i <= rows.count(); ++i)
            textBytes += rows.text(i).size();
    }

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const double textMiB = static_cast<double>(textBytes) / (1 << 20);

    const double peerMsMedian = median(peerMs);
    std::printf(
        "long rows: %d sentences from %d files of %d lines of %d characters "
        "(median of %d rounds, each tool in turn)\n",
        kCount, kFiles, kLines, kLineBytes, kRounds);
    std::printf("  peer paste+shuf      %8.1f ms\n", peerMsMedian);
    std::printf("  wordloom-generate    %8.1f ms  ratio %.2f\n", median(batchMs),
                median(batchMs) / peerMsMedian);
    std::printf("  whole click, window  %8.1f ms  ratio %.2f (target <= 1000 ms)\n",
                median(windowMs), median(windowMs) / peerMsMedian);
    std::printf(
        "  processor time       %8.1f ms window, %.1f ms wordloom-generate (with its "
        "shell): ratio %.2f\n",
        median(windowCpuMs), median(batchCpuMs), median(windowCpuMs) / median(batchCpuMs));
    std::printf(
        "  peak memory          %8.1f MiB, %.2fx the %.1f MiB of sentences "
        "(target <= 1.2x)\n",
        peakMiB, peakMiB / textMiB, textMiB);
    return 0;
}
