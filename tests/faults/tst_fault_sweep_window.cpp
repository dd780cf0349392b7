// SPDX-License-Identifier: MIT
// The window's file paths with every file call failing in turn. Each path is first run
// whole while FaultShim lists the calls it makes under the path's folder; then, for
// every call and every error that call can give, a fresh window runs the path again
// with only that call failing, and what the user was told is checked against what is on
// the disk. The same window then runs the path once more, with nothing failing.
#include "Sweep.h"
#include "app/WindowHarness.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <sys/stat.h>

#include <map>
#include <memory>

extern "C" {
void wl_faults_begin(const char* root, int fd, long at, const char* error, const char* log);
long wl_faults_end(void);
int wl_faults_fired(void);
}

using namespace wl;
using namespace wl::test;

namespace {

enum class Path { TextExport, LinkedExport, CommaExport, SettingsWrite, WordFileRead, FolderScan };

// What an in-place write says when it failed while overwriting: the file is then
// neither the old one nor the new one, and the report says so.
const QString kDamaged = QStringLiteral("may be partly overwritten");

const QByteArray kOldBytes = "old contents\r\n";
// More than the reader's piece (256 KiB), so that it is read in several pieces, twice.
QByteArray words()
{
    QByteArray bytes;
    for (int i = 0; i < 30000; ++i)
        bytes += "word " + QByteArray::number(i) + "\r\n";
    return bytes;
}

// What a run of a path left: what the user was told, and what it made.
struct Outcome {
    QStringList reports;  // every box but the overwrite question
    FileState target;     // the file written (exports, settings)
    QStringList names;    // the names in the path's folder
    QStringList made;     // the rows made (word file read), the files listed (scan)
};

// A fresh window with the files a path works on.
struct Scene {
    explicit Scene(Path p) : path(p)
    {
        const QDir dir(h.dir.path());
        switch (path) {
            case Path::TextExport:
            case Path::LinkedExport:
            case Path::CommaExport:
                root = dir.filePath(QStringLiteral("out"));
                QDir().mkpath(root);
                target = writeFile(root, QStringLiteral("results.txt"), kOldBytes);
                ::chmod(QFile::encodeName(target).constData(), 0640);
                // A file with a second name is overwritten in place, its new bytes
                // gathered first in the folder for temporary files: here the same one.
                if (path == Path::LinkedExport)
                    ::link(QFile::encodeName(target).constData(),
                           QFile::encodeName(QDir(root).filePath(QStringLiteral("other name")))
                               .constData());
                for (const char* row : {"alpha", "beta gamma", "", "delta"})
                    h.window.resultsList().append(QByteArray(row));
                break;
            case Path::SettingsWrite:
                root = h.dir.path();
                target = dir.filePath(QStringLiteral("settings.ini"));
                h.window.Option1_Click();
                break;
            case Path::WordFileRead:
                root = dir.filePath(QStringLiteral("words"));
                QDir().mkpath(root);
                h.window.sourceList().append(writeFile(root, QStringLiteral("words.txt"), words()));
                h.window.Text1->setText(QStringLiteral("3"));
                break;
            case Path::FolderScan:
                root = dir.filePath(QStringLiteral("tree"));
                for (const char* name : {"a.txt", "sub1/b.txt", "sub1/deep/c.txt", "sub2/d.txt",
                                         "sub2/e.doc", "sub3/f.txt"}) {
                    const QString file = QDir(root).filePath(QLatin1String(name));
                    QDir().mkpath(QFileInfo(file).path());
                    writeFile(QFileInfo(file).path(), QFileInfo(file).fileName(), "w\n");
                }
                break;
        }
        h.platform.boxes.clear();
    }

    // What the user does to start the path.
    void act()
    {
        h.platform.answers.clear();
        switch (path) {
            case Path::TextExport:
            case Path::LinkedExport:
            case Path::CommaExport: {
                h.platform.saveAnswers = {target};
                h.platform.answers = {Answer::Yes};
                const QByteArray tmp = qgetenv("TMPDIR");
                if (path == Path::LinkedExport)
                    qputenv("TMPDIR", QFile::encodeName(root));
                if (path == Path::CommaExport)
                    h.window.PushButton12_Click();
                else
                    h.window.PushButton6_Click();
                if (tmp.isNull())
                    qunsetenv("TMPDIR");
                else
                    qputenv("TMPDIR", tmp);
                break;
            }
            case Path::SettingsWrite:
                h.window.Option2_Click();
                break;
            case Path::WordFileRead:
                h.window.setRandomSource(std::make_unique<RandomSource>(12345));
                h.window.PushButton2_Click();
                break;
            case Path::FolderScan:
                h.window.sourceList().clear();
                h.platform.inputAnswers = {QStringLiteral("txt")};
                h.platform.folderAnswers = {root};
                h.window.PushButton3_Click();
                break;
        }
    }

    Outcome outcome()
    {
        Outcome o;
        for (const FakePlatform::Box& box : h.platform.boxes)
            if (box.buttons != Buttons::YesNo)
                o.reports.append(box.text);
        if (!target.isEmpty())
            o.target = StateOf(target);
        o.names = FolderNames(root);
        if (path == Path::WordFileRead)
            for (int i = 1; i <= h.window.resultsList().count(); ++i)
                o.made.append(QString::fromLatin1(h.window.resultsList().text(i)));
        if (path == Path::FolderScan)
            for (const QString& file : h.window.sourceList().paths())
                o.made.append(QDir(root).relativeFilePath(file));
        return o;
    }

    // The file a report must name (in a scan, one in the folder chosen).
    QString named() const
    {
        if (path == Path::WordFileRead)
            return QDir(root).filePath(QStringLiteral("words.txt"));
        return path == Path::FolderScan ? root : target;
    }

    Path path;
    WindowHarness h;
    QString root;
    QString target;
};

// The outcome of each path's run without a fault, found by its recording run.
std::map<Path, Outcome>& cleanOutcomes()
{
    static std::map<Path, Outcome> outcomes;
    return outcomes;
}

const char* nameOf(Path path)
{
    switch (path) {
        case Path::TextExport:
            return "text export";
        case Path::LinkedExport:
            return "text export to a file with two names";
        case Path::CommaExport:
            return "comma export";
        case Path::SettingsWrite:
            return "settings write";
        case Path::WordFileRead:
            return "word file read";
        case Path::FolderScan:
            return "folder scan";
    }
    return "";
}

// Runs the path once without a fault, keeps its outcome, and makes a row of every call
// it made and every error that call can give.
void record(Path path)
{
    const QTemporaryDir logDir;
    const QString log = logDir.filePath(QStringLiteral("calls"));
    Scene scene(path);
    wl_faults_begin(QFile::encodeName(scene.root).constData(), -1, 0, nullptr,
                    QFile::encodeName(log).constData());
    scene.act();
    wl_faults_end();
    const Outcome clean = scene.outcome();
    if (!clean.reports.isEmpty())
        qFatal("%s reports without a fault: %s", nameOf(path), qPrintable(clean.reports.join('|')));
    cleanOutcomes()[path] = clean;
    AddSweepRows(QLatin1String(nameOf(path)), ReadFileCalls(log));
}

bool isSubsequence(const QStringList& part, const QStringList& whole)
{
    qsizetype at = 0;
    for (const QString& item : part) {
        at = whole.indexOf(item, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

void sweep(Path path)
{
    QFETCH(long, at);
    QFETCH(QString, call);
    QFETCH(QString, error);
    const Outcome& clean = cleanOutcomes()[path];
    const QTemporaryDir logDir;
    const QString log = logDir.filePath(QStringLiteral("calls"));
    std::unique_ptr<Scene> made;
    Outcome before;
    int descriptors = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        made = std::make_unique<Scene>(path);
        before = made->outcome();
        descriptors = OpenDescriptors();
        wl_faults_begin(QFile::encodeName(made->root).constData(), -1, at,
                        error.toLatin1().constData(), QFile::encodeName(log).constData());
        made->act();
        wl_faults_end();
        if (FailedAsRecorded(log, at, call))
            break;
    }
    const bool asRecorded = FailedAsRecorded(log, at, call);
    CountSweptRow(asRecorded);
    if (!asRecorded)
        QSKIP("the calls came otherwise in every attempt: the fault fell on another call");
    Scene& scene = *made;
    const Outcome got = scene.outcome();

    // One report at most, and none for a call that only has to be made again.
    QVERIFY2(got.reports.size() <= 1, qPrintable(got.reports.join(QLatin1String(" | "))));
    const bool reported = !got.reports.isEmpty();
    if (MustBeRetried(error))
        QVERIFY2(!reported, qPrintable(got.reports.value(0)));
    // A report says what failed, and of which file.
    if (reported) {
        QVERIFY2(got.reports[0].contains(scene.named()), qPrintable(got.reports[0]));
        QVERIFY2(got.reports[0].contains(DescriptionOf(error)), qPrintable(got.reports[0]));
    }
    // Nothing left behind, no descriptor kept.
    QCOMPARE(got.names, clean.names);
    QCOMPARE(OpenDescriptors(), descriptors);

    switch (path) {
        case Path::TextExport:
        case Path::LinkedExport:
        case Path::CommaExport:
        case Path::SettingsWrite: {
            // The old file, whole, when a failure was told; the new one otherwise; and
            // either way with the old file's owner, mode and links. A file overwritten
            // in place may be neither after a failure, when the report says so.
            FileState expected = reported ? before.target : clean.target;
            if (reported && got.reports[0].contains(kDamaged))
                expected.bytes = got.target.bytes;
            expected.mode = before.target.mode;
            expected.owner = before.target.owner;
            expected.group = before.target.group;
            expected.links = before.target.links;
            QVERIFY2(got.target == expected,
                     qPrintable(QStringLiteral("%1, expected %2")
                                    .arg(Describe(got.target), Describe(expected))));
            break;
        }
        case Path::WordFileRead:
            if (!reported)
                QCOMPARE(got.made, clean.made);
            break;
        case Path::FolderScan:
            // What could not be read is left out; nothing else is, nothing is added.
            QVERIFY2(isSubsequence(got.made, clean.made), qPrintable(got.made.join(' ')));
            break;
    }

    // The window goes on, and the same action, nothing failing now, does all its work.
    scene.h.platform.boxes.clear();
    scene.act();
    const Outcome again = scene.outcome();
    if (path != Path::SettingsWrite)  // a failed write of the settings is told once a run
        QCOMPARE(again.reports, QStringList());
    QCOMPARE(again.target, clean.target);
    QCOMPARE(again.names, clean.names);
    QCOMPARE(again.made, clean.made);
}

}  // namespace

class TestFaultSweepWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        QVERIFY2(SweptEnough(), "a quarter of the rows or more were skipped");
    }
    void textExport_data() { record(Path::TextExport); }
    void textExport() { sweep(Path::TextExport); }
    void linkedExport_data() { record(Path::LinkedExport); }
    void linkedExport() { sweep(Path::LinkedExport); }
    void commaExport_data() { record(Path::CommaExport); }
    void commaExport() { sweep(Path::CommaExport); }
    void settingsWrite_data() { record(Path::SettingsWrite); }
    void settingsWrite() { sweep(Path::SettingsWrite); }
    void wordFileRead_data() { record(Path::WordFileRead); }
    void wordFileRead() { sweep(Path::WordFileRead); }
    void folderScan_data() { record(Path::FolderScan); }
    void folderScan() { sweep(Path::FolderScan); }
};

QTEST_MAIN(TestFaultSweepWindow)
#include "tst_fault_sweep_window.moc"
