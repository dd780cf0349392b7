// SPDX-License-Identifier: MIT
// The soak run: the offscreen window goes through many cycles of a user's whole session
// (add files, generate 1,000 sentences, save both formats, copy, clear the results,
// clear the list). Afterwards the resident memory must be within 10 % of what it was
// after cycle 10, and every file descriptor opened on the way must be closed again.
//
// Usage: soak [cycles]   (default 1000). Exits 1 when a figure does not hold or a
// handler reported an error.
#include "app/Form1.h"
#include "app/OpenWindow.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"
#include "results/ResultsList.h"
#include "sources/SourceList.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

using namespace wl;

namespace {

constexpr int kSentences = 1000;
constexpr int kWarmCycles = 10;

// The real window's platform with every dialog and question answered as a user would.
class SoakPlatform : public WidgetsPlatform {
public:
    QStringList files;
    QString textPath;
    QString commaPath;
    int saves = 0;
    QStringList errors;
    int notices = 0;

    QStringList openFilesDialog(const QString&, const QStringList&) override { return files; }
    QString saveFileDialog(const QString&, const QStringList&) override
    {
        return (saves++ % 2 == 0) ? textPath : commaPath;
    }
    Answer messageBox(const QString& text, Buttons buttons, Icon, const QString& title) override
    {
        if (title == QLatin1String("Application Error"))
            errors.append(text);
        if (buttons == Buttons::YesNo)
            return Answer::Yes;  // overwrite the last cycle's files
        ++notices;
        return Answer::Ok;
    }
};

// Resident memory in KiB, as the system counts it.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size()) -
           1;  // the listing's own
}

// Three word files of a thousand lines each, of the lengths word lists have.
QStringList makeWordFiles(const QString& folder)
{
    QStringList paths;
    for (int f = 0; f < 3; ++f) {
        const QString path = folder + QStringLiteral("/words%1.txt").arg(f);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        for (int i = 0; i < 1000; ++i)
            file.write(QByteArray("word") + QByteArray::number(f) + '-' + QByteArray::number(i) +
                       QByteArray(i % 13, 'x') + "\r\n");
        paths.append(path);
    }
    return paths;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (cycles <= kWarmCycles) {
        std::fprintf(stderr, "soak: give more than %d cycles\n", kWarmCycles);
        return 2;
    }

    QTemporaryDir dir;
    SoakPlatform platform;
    platform.files = makeWordFiles(dir.path());
    platform.textPath = dir.filePath(QStringLiteral("results.txt"));
    platform.commaPath = dir.filePath(QStringLiteral("results.csv"));
    if (!dir.isValid() || platform.files.size() != 3) {
        std::fprintf(stderr, "soak: cannot make the word files\n");
        return 2;
    }

    Settings settings(dir.filePath(QStringLiteral("settings.ini")));
    Form1 window(platform, settings);
    window.setRandomSource(std::make_unique<RandomSource>(20240601));
    OpenMainWindow(platform, window);
    window.Text1->setText(QString::number(kSentences));
    app.processEvents();

    const int fdsBefore = openDescriptors();
    long rssWarm = 0;
    QElapsedTimer clock;
    clock.start();
    bool cycleOk = true;
    for (int cycle = 1; cycle <= cycles && cycleOk; ++cycle) {
        window.PushButton1_Click();  // add the three files
        window.PushButton2_Click();  // generate
        cycleOk = window.sourceList().count() == 3 && window.resultsList().count() == kSentences;
        window.PushButton6_Click();   // save as text
        window.PushButton12_Click();  // save comma-delimited
        window.PushButton8_Click();   // copy
        cycleOk = cycleOk && QFileInfo(platform.textPath).size() > 0 &&
                  QFileInfo(platform.commaPath).size() > 0 &&
                  QGuiApplication::clipboard()->text().count(QLatin1Char('\n')) == kSentences;
        window.PushButton9_Click();   // clear results
        window.PushButton10_Click();  // clear the list
        cycleOk = cycleOk && window.resultsList().count() == 0 && window.sourceList().count() == 0;
        app.processEvents();
        if (cycle == kWarmCycles)
            rssWarm = residentKiB();
        if (!cycleOk)
            std::fprintf(stderr, "soak: cycle %d did not do its work\n", cycle);
    }
    const long rssEnd = residentKiB();
    const int fdsAfter = openDescriptors();
    const double seconds = double(clock.elapsed()) / 1000.0;

    const double growth = 100.0 * double(rssEnd - rssWarm) / double(rssWarm);
    std::printf("soak: %d cycles of %d sentences in %.1f s (%.1f ms a cycle)\n", cycles, kSentences,
                seconds, 1000.0 * seconds / cycles);
    std::printf(
        "soak: resident memory after cycle %d: %.1f MiB, after cycle %d: %.1f MiB "
        "(%+.1f %%, limit +10 %%)\n",
        kWarmCycles, double(rssWarm) / 1024.0, cycles, double(rssEnd) / 1024.0, growth);
    std::printf("soak: open file descriptors before: %d, after: %d\n", fdsBefore, fdsAfter);

    bool ok = cycleOk;
    if (!platform.errors.isEmpty()) {
        std::printf("soak: %lld error boxes, first: %s\n", qlonglong(platform.errors.size()),
                    qPrintable(platform.errors.first()));
        ok = false;
    }
    if (growth > 10.0) {
        std::printf("soak: FAIL resident memory grew by more than 10 %%\n");
        ok = false;
    }
    if (fdsAfter != fdsBefore) {
        std::printf("soak: FAIL %d file descriptors left open\n", fdsAfter - fdsBefore);
        ok = false;
    }
    return ok ? 0 : 1;
}
