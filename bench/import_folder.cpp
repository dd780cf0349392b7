// SPDX-License-Identifier: MIT
// "Add All Files In Folder" on a large tree and on a deep chain of folders, and a drop of
// the tree, from the offscreen window: how long until the list holds every file, next to
// `find` over the same folders in the same run, and the longest the window goes without
// handling its events over the whole handler.
//
// Usage: import_folder [runs]
#include "app/Form1.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"
#include "sources/FolderImport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace wl;

namespace {

constexpr int kFolders = 2000;
constexpr int kFiles = 50000;
// Folders per level below the chosen one: six levels, 2,000 folders in all.
constexpr int kLevelSizes[] = {4, 16, 64, 256, 560, 1100};
constexpr int kChainDepth = 3000;
constexpr double kTargetRatio = 3.0;
constexpr double kTargetGapMs = 50.0;

// The real window's platform with its two questions answered.
class BenchPlatform : public WidgetsPlatform {
public:
    QString folder;
    QString inputBox(const QString&, const QString&) override { return QStringLiteral("txt"); }
    QString browseForFolder(const QString&, const QString&) override { return folder; }
};

// How long the window goes without handling its events while work runs: a timer that
// would fire at once notes every time the event loop gets round to it, and the longest
// stretch between two of those (or from the start or to the end) is what a user would
// feel as a frozen window.
class GapProbe {
public:
    GapProbe()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    template <class F>
    double run(F&& work)
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
        work();
        tick();
        m_timer.stop();
        return m_longest / 1e6;
    }
    double totalMs() const { return m_last / 1e6; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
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

double findMs(const QString& root, const QStringList& extra)
{
    QElapsedTimer timer;
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    timer.start();
    find.start(QStringLiteral("find"), QStringList{root} + extra);
    if (!find.waitForFinished(-1) || find.exitCode() != 0)
        qFatal("find failed");
    return timer.nsecsElapsed() / 1e6;
}

struct ImportRun {
    double totalMs = 0;
    double longestGapMs = 0;
    int entries = 0;
};

// "Add All Files In Folder" (or a drop of the folder) from its click to a list that
// shows every file.
ImportRun importOnce(const QString& root, const QString& settingsFile, bool asDrop)
{
    BenchPlatform platform;
    platform.folder = root;
    Settings settings(settingsFile);
    Form1 window(platform, settings);
    platform.setWindow(&window);
    window.show();
    QCoreApplication::processEvents();

    GapProbe probe;
    ImportRun run;
    run.longestGapMs = probe.run([&] {
        if (asDrop)
            AddDroppedItems(platform, window.sourceList(), {root});
        else
            window.PushButton3->click();
        QCoreApplication::processEvents();
    });
    run.totalMs = probe.totalMs();
    run.entries = window.sourceList().count();
    return run;
}

struct Figures {
    double findMs = 1e300;
    double importMs = 1e300;
    double worstGapMs = 0;
    bool complete = true;
};

Figures measure(const QString& root, const QStringList& findArgs, const QString& settingsFile,
                int runs, bool asDrop, int expected)
{
    Figures f;
    findMs(root, findArgs);  // warm the cache for both
    for (int i = 0; i < runs; ++i) {
        f.findMs = std::min(f.findMs, findMs(root, findArgs));
        const ImportRun run = importOnce(root, settingsFile, asDrop);
        f.complete = f.complete && run.entries == expected;
        f.importMs = std::min(f.importMs, run.totalMs);
        f.worstGapMs = std::max(f.worstGapMs, run.longestGapMs);
    }
    return f;
}

bool report(const char* what, const Figures& f)
{
    const double ratio = f.importMs / f.findMs;
    const bool ok = f.complete && ratio <= kTargetRatio && f.worstGapMs <= kTargetGapMs;
    std::printf(
        "%-34s %8.1f ms = %5.2f x find (%.1f ms; target <= %.0f), longest freeze %5.1f ms "
        "(target <= %.0f)%s %s\n",
        what, f.importMs, ratio, f.findMs, kTargetRatio, f.worstGapMs, kTargetGapMs,
        f.complete ? "" : ", ENTRIES MISSING", ok ? "ok" : "MISSED");
    return ok;
}

// A chain of nested folders, each holding one word file. It goes deeper than the
// longest path, so each level is made relative to the one above.
int makeChain(const QString& root, int depth)
{
    int dir = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    QString folder = root;
    int files = 0;
    for (int level = 0; level < depth && dir >= 0; ++level) {
        folder += QStringLiteral("/d");
        // The import takes files whose path is shorter than the longest path the system
        // takes; find goes on below them.
        if (QFile::encodeName(folder + QStringLiteral("/w.txt")).size() < 4096)
            ++files;
        const int next =
            ::mkdirat(dir, "d", 0755) == 0 ? ::openat(dir, "d", O_RDONLY | O_DIRECTORY) : -1;
        ::close(dir);
        dir = next;
        const int file = dir >= 0 ? ::openat(dir, "w.txt", O_WRONLY | O_CREAT, 0644) : -1;
        if (file < 0 || ::write(file, "word\n", 5) != 5)
            qFatal("cannot make level %d", level);
        ::close(file);
    }
    ::close(dir);
    return files;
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
    std::printf(
        "tree: %d folders, 6 levels, %d files (%d .txt); best of %d runs, beside "
        "find DIR -name '*.txt'\n",
        kFolders, kFiles, txtFiles, runs);
    bool ok = report("import \"txt\" from the window:",
                     measure(root, {"-name", "*.txt"}, settingsFile, runs, false, txtFiles));
    ok = report("drop of the folder (every file):",
                measure(root, {"-type", "f"}, settingsFile, runs, true, kFiles)) &&
         ok;

    const QString chain = dir.filePath(QStringLiteral("chain"));
    QDir().mkpath(chain);
    const int reachable = makeChain(chain, kChainDepth);
    std::printf(
        "chain of %d nested folders (the import reaches %d of them, as far as the "
        "longest path allows)\n",
        kChainDepth, reachable);
    ok = report("import \"txt\" of the chain:",
                measure(chain, {"-name", "*.txt"}, settingsFile, runs, false, reachable)) &&
         ok;
    // Deeper than the longest path: QTemporaryDir could not remove it.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), chain});
    return ok ? 0 : 1;
}
