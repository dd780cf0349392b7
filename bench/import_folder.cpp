// "Add All Files In Folder" on a large tree, from the offscreen window: how long until the
// list holds every .txt file, next to `find DIR -type f -name '*.txt'` on the same tree in
// the same run, and the longest the window waits for an event pump during the scan.
//
// Usage: import_folder [runs]
#include "app/Form1.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace wl;

namespace {

constexpr int kFolders = 2000;
constexpr int kFiles = 50000;
// Folders per level below the chosen one: six levels, 2,000 folders in all.
constexpr int kLevelSizes[] = {4, 16, 64, 256, 560, 1100};

// The real window's platform with its two questions answered, timing every pump.
class BenchPlatform : public WidgetsPlatform {
public:
    QString folder;
    // Nanoseconds since the click at which each pump began and ended: the window waits
    // from the end of one pump to the start of the next.
    std::vector<qint64> pumpStarts;
    std::vector<qint64> pumpEnds;
    QElapsedTimer clock;

    QString inputBox(const QString&, const QString&) override { return QStringLiteral("txt"); }
    QString browseForFolder(const QString&, const QString&) override { return folder; }
    void pumpEvents() override
    {
        pumpStarts.push_back(clock.nsecsElapsed());
        WidgetsPlatform::pumpEvents();
        pumpEnds.push_back(clock.nsecsElapsed());
    }
};

// 2,000 folders six levels deep, 50,000 files spread over them and the top, half .txt.
int makeTree(const QString& root)
{
    std::vector<QString> levels{root};
    std::vector<QString> all{root};
    for (int size : kLevelSizes) {
        std::vector<QString> next;
        for (int i = 0; i < size; ++i)
            next.push_back(levels[i % levels.size()] + QStringLiteral("/d%1").arg(i));
        for (const QString& folder : next)
            QDir().mkpath(folder);
        all.insert(all.end(), next.begin(), next.end());
        levels = std::move(next);
    }
    if (all.size() != kFolders + 1)
        qFatal("tree has %zu folders", all.size() - 1);
    int txt = 0;
    for (int i = 0; i < kFiles; ++i) {
        const bool isTxt = i % 2 == 0;
        QFile file(all[i % all.size()] +
                   QStringLiteral("/w%1.%2").arg(i).arg(isTxt ? "txt" : "dat"));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write("word\n");
        txt += isTxt;
    }
    return txt;
}

double findMs(const QString& root)
{
    QElapsedTimer timer;
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    timer.start();
    find.start(QStringLiteral("find"), {root, "-type", "f", "-name", "*.txt"});
    if (!find.waitForFinished(-1) || find.exitCode() != 0)
        qFatal("find failed");
    return timer.nsecsElapsed() / 1e6;
}

struct ImportRun {
    double totalMs = 0;
    double longestGapMs = 0;
    double beforeScanMs = 0;
    double afterScanMs = 0;
    int entries = 0;
};

ImportRun importOnce(const QString& root, const QString& settingsFile)
{
    BenchPlatform platform;
    platform.folder = root;
    Settings settings(settingsFile);
    Form1 window(platform, settings);
    platform.setWindow(&window);
    window.show();
    QCoreApplication::processEvents();

    platform.clock.start();
    window.PushButton3->click();
    // The list is full when the handler returns; let the view show it.
    QCoreApplication::processEvents();
    ImportRun run;
    run.totalMs = platform.clock.nsecsElapsed() / 1e6;
    run.entries = window.sourceList().count();
    const auto& starts = platform.pumpStarts;
    const auto& ends = platform.pumpEnds;
    for (size_t i = 1; i < starts.size(); ++i)
        run.longestGapMs = std::max(run.longestGapMs, (starts[i] - ends[i - 1]) / 1e6);
    if (!starts.empty()) {
        run.beforeScanMs = starts.front() / 1e6;
        run.afterScanMs = run.totalMs - ends.back() / 1e6;
    }
    return run;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("tree"));
    const int txtFiles = makeTree(root);
    const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));

    findMs(root);  // warm the cache for both
    double bestFind = 1e300;
    ImportRun best;
    best.totalMs = 1e300;
    double worstGap = 0;
    for (int i = 0; i < runs; ++i) {
        bestFind = std::min(bestFind, findMs(root));
        const ImportRun run = importOnce(root, settingsFile);
        if (run.entries != txtFiles) {
            std::printf("import_folder: the list holds %d entries, expected %d\n", run.entries,
                        txtFiles);
            return 1;
        }
        worstGap = std::max(worstGap, run.longestGapMs);
        if (run.totalMs < best.totalMs)
            best = run;
    }

    const double ratio = best.totalMs / bestFind;
    const bool fastEnough = ratio <= 10.0;
    const bool responsive = worstGap <= 50.0;
    std::printf("tree: %d folders, 6 levels, %d files (%d .txt); best of %d runs\n", kFolders,
                kFiles, txtFiles, runs);
    std::printf("find -type f -name '*.txt': %.1f ms\n", bestFind);
    std::printf("import \"txt\" from the window: %.1f ms = %.2f x find (target <= 10) %s\n",
                best.totalMs, ratio, fastEnough ? "ok" : "MISSED");
    std::printf("longest gap between event pumps during the scan: %.2f ms (target <= 50) %s\n",
                worstGap, responsive ? "ok" : "MISSED");
    std::printf("prompt, browser and both settings written before the scan: %.1f ms\n",
                best.beforeScanMs);
    std::printf("listing and adding after the scan (no pumps, as designed): %.1f ms\n",
                best.afterScanMs);
    return fastEnough && responsive ? 0 : 1;
}
