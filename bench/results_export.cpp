// SPDX-License-Identifier: MIT
// Both file exports of 65,534 rows of 40 characters (a double-spaced run of 32,767
// sentences) against a safe write of the same bytes: temporary file in the same
// folder, one write, flush to disk, rename. Each figure is the median of interleaved
// rounds in one run, so the disk's mood affects both sides alike. An optional argument
// names the folder to write in (default: the working folder).
#include "BenchTiming.h"
#include "platform/Platform.h"
#include "platform/Steps.h"
#include "results/CommaDelimited.h"
#include "results/ResultsList.h"
#include "results/TextExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRows = 65534;
constexpr int kWidth = 40;
constexpr int kRounds = 30;
constexpr double kTarget = 1.5;

// Answers Yes to the overwrite question; any other box would mean a failed export.
class BenchPlatform : public wl::Platform {
public:
    wl::Answer messageBox(const QString& text, wl::Buttons buttons, wl::Icon,
                          const QString&) override
    {
        if (buttons != wl::Buttons::YesNo) {
            std::fprintf(stderr, "unexpected box: %s\n", qPrintable(text));
            std::exit(2);
        }
        return wl::Answer::Yes;
    }
    QString inputBox(const QString&, const QString&) override { return {}; }
    QStringList openFilesDialog(const QString&, const QStringList&) override { return {}; }
    QString saveFileDialog(const QString&, const QStringList&) override { return {}; }
    QString browseForFolder(const QString&, const QString&) override { return {}; }
    bool clearClipboard() override { return true; }
    bool setClipboardText(const QString&) override { return true; }
    QString clipboardText() override { return {}; }
    bool openFolder(const QString&, std::function<void()>) override { return true; }
    void pumpEvents() override {}
    wl::PointerKind pointer() const override { return wl::PointerKind::Default; }
    void setPointer(wl::PointerKind) override {}
    bool loadCustomPointer(const QString&) override { return false; }
    void endProgram() override {}
    bool knowsScreenPositions() const override { return true; }
};

void safeWrite(const QString& path, const QByteArray& bytes)
{
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() ||
        ::fsync(fd) != 0 || ::close(fd) != 0 ||
        ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        std::perror("safe write");
        std::exit(2);
    }
}

using bench::median;
using bench::millis;

bool report(const char* what, const std::vector<double>& ours, const std::vector<double>& peer)
{
    const double a = median(ours);
    const double b = median(peer);
    const double ratio = a / b;
    std::printf(
        "%-22s %8.2f ms   safe write of the same bytes %8.2f ms   ratio %.2f (target <= %.1f) %s\n",
        what, a, b, ratio, kTarget, ratio <= kTarget ? "ok" : "MISSED");
    return ratio <= kTarget;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // On the disk of the working folder, where users keep their files, not in /tmp.
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir dir(QDir(base).filePath("results-bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(base));
        return 2;
    }

    wl::ResultsList list;
    std::vector<QByteArray> rows;
    rows.reserve(kRows);
    QByteArray textBytes;
    QByteArray commaBytes;
    for (int i = 1; i <= kRows; ++i) {
        QByteArray row = "sentence " + QByteArray::number(i) + " ";
        while (row.size() < kWidth)
            row += "word ";
        row.truncate(kWidth);
        textBytes += row + "\r\n";
        commaBytes += row;
        if (i < kRows)
            commaBytes += ',';
        rows.push_back(row);
    }
    list.append(std::move(rows));

    BenchPlatform platform;
    wl::Steps steps(platform, QStringLiteral("in bench "));
    const QString textPath = dir.filePath("results.txt");
    const QString commaPath = dir.filePath("results.csv");
    const QString peerPath = dir.filePath("peer.txt");

    std::vector<double> text, textPeer, comma, commaPeer;
    // The disk still settles the previous write while the next one runs, so the order
    // alternates: each side follows the other equally often.
    auto timeText = [&] {
        text.push_back(millis([&] { wl::WriteTextFile(list, textPath, steps); }));
    };
    auto timeTextPeer = [&] {
        textPeer.push_back(millis([&] { safeWrite(peerPath, textBytes); }));
    };
    auto timeComma = [&] {
        comma.push_back(millis([&] { wl::WriteCommaDelimited(platform, list, commaPath); }));
    };
    auto timeCommaPeer = [&] {
        commaPeer.push_back(millis([&] { safeWrite(peerPath, commaBytes); }));
    };
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            timeTextPeer();
            timeText();
            timeCommaPeer();
            timeComma();
        } else {
            timeText();
            timeTextPeer();
            timeComma();
            timeCommaPeer();
        }
    }

    QFile check(textPath);
    QFile checkComma(commaPath);
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != textBytes ||
        !checkComma.open(QIODevice::ReadOnly) || checkComma.readAll() != commaBytes) {
        std::fprintf(stderr, "the exported bytes differ from the expected ones\n");
        return 2;
    }

    std::printf("%d rows of %d characters, median of %d rounds\n", kRows, kWidth, kRounds);
    const bool textOk = report("text file export", text, textPeer);
    const bool commaOk = report("comma-delimited export", comma, commaPeer);
    return textOk && commaOk ? 0 : 1;
}
