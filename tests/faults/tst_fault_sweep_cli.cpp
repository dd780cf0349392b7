// SPDX-License-Identifier: MIT
// The batch tool's writes with every file call failing in turn. Each way of writing is
// first run whole under FaultShim, which lists the calls the tool makes on the output's
// folder (or on standard output); then the tool is run again for every call and every
// error that call can give, with only that call failing, and its exit status and its
// line on standard error are checked against what it left on the disk.
#include "Sweep.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <csignal>
#include <ctime>

#include <map>
#include <memory>

using namespace wl::test;

namespace {

const QByteArray kOldBytes = "old contents\n";

enum class Way { Replace, Jobs, Shard, Unique, StandardOutput };

const char* nameOf(Way way)
{
    switch (way) {
        case Way::Replace:
            return "-o replace";
        case Way::Jobs:
            return "-o replace -j 2";
        case Way::Shard:
            return "-o replace --shard 2/3";
        case Way::Unique:
            return "-o replace --unique";
        case Way::StandardOutput:
            return "standard output";
    }
    return "";
}

struct Result {
    int exitCode = -1;
    QByteArray errors;  // standard error
    FileState target;
    QStringList names;  // the names in the output's folder
};

// A folder with the word files and an output folder holding an earlier output.
struct Scene {
    explicit Scene(Way w) : way(w)
    {
        const QDir top(dir.path());
        // Long lines: megabytes of output come from few sentences.
        const QByteArray tail(200, '.');
        words = {writeFile(dir.path(), QStringLiteral("first.txt"),
                           "red" + tail + "\ngreen" + tail + "\nblue" + tail + "\nwhite\n"),
                 writeFile(dir.path(), QStringLiteral("second.txt"),
                           "fox" + tail + "\nowl\ncat" + tail + "\nelk\nbee" + tail + "\n")};
        root = top.filePath(QStringLiteral("out"));
        QDir().mkpath(root);
        target = QDir(root).filePath(QStringLiteral("result.txt"));
        if (way != Way::StandardOutput) {
            writeFile(root, QStringLiteral("result.txt"), kOldBytes);
            ::chmod(QFile::encodeName(target).constData(), 0640);
        }
    }

    Result run(long at, const QString& error, const QString& log)
    {
        // --unique has 20 combinations of lines to number. The threaded run and standard
        // output get megabytes, so that the bytes go out in several writes.
        const bool large = way == Way::Jobs || way == Way::StandardOutput;
        QStringList args = {QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("-n"),
                            way == Way::Unique ? QStringLiteral("15")
                            : large            ? QStringLiteral("20000")
                                               : QStringLiteral("1000"),
                            QStringLiteral("--lf")};
        switch (way) {
            case Way::Jobs:
                args << QStringLiteral("-j") << QStringLiteral("2");
                break;
            case Way::Shard:
                args << QStringLiteral("--shard") << QStringLiteral("2/3");
                break;
            case Way::Unique:
                args << QStringLiteral("--unique");
                break;
            case Way::Replace:
            case Way::StandardOutput:
                break;
        }
        if (way != Way::StandardOutput)
            args << QStringLiteral("-o") << target;
        args << words;

        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
        env.insert(QStringLiteral("LD_PRELOAD"), preload.isEmpty()
                                                     ? QStringLiteral(FAULT_SHIM)
                                                     : QStringLiteral(FAULT_SHIM ":") + preload);
        // The stand-in comes before the sanitizer's runtime, which is fine for it.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                       QStringLiteral("verify_asan_link_order=0"));
        if (way == Way::StandardOutput) {
            env.insert(QStringLiteral("WL_FAULTS_FD"), QStringLiteral("1"));
            tool.setStandardOutputFile(target);
        } else {
            env.insert(QStringLiteral("WL_FAULTS_ROOT"), root);
        }
        env.insert(QStringLiteral("WL_FAULTS_AT"), QString::number(at));
        env.insert(QStringLiteral("WL_FAULTS_ERROR"), error);
        env.insert(QStringLiteral("WL_FAULTS_LOG"), log);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(BATCH_TOOL), args);
        Result result;
        // Far longer than the run takes on a loaded machine: a tool that waits for ever
        // on a failed call is a fault of its own.
        if (!tool.waitForFinished(120000)) {
            tool.kill();
            tool.waitForFinished();
            result.errors = "(no end)";
            return result;
        }
        if (tool.exitStatus() == QProcess::NormalExit)
            result.exitCode = tool.exitCode();
        result.errors = tool.readAllStandardError();
        result.target = StateOf(target);
        result.names = FolderNames(root);
        return result;
    }

    Way way;
    QTemporaryDir dir;
    QStringList words;
    QString root;
    QString target;
};

std::map<Way, Result>& cleanResults()
{
    static std::map<Way, Result> results;
    return results;
}

void record(Way way)
{
    Scene scene(way);
    const QString log = scene.dir.filePath(QStringLiteral("calls"));
    const Result clean = scene.run(0, QString(), log);
    if (clean.exitCode != 0 || !clean.errors.isEmpty())
        qFatal("%s fails without a fault: %d %s", nameOf(way), clean.exitCode,
               clean.errors.constData());
    cleanResults()[way] = clean;
    AddSweepRows(QLatin1String(nameOf(way)), ReadFileCalls(log));
}

void sweep(Way way)
{
    QFETCH(long, at);
    QFETCH(QString, call);
    QFETCH(QString, error);
    const Result& clean = cleanResults()[way];
    std::unique_ptr<Scene> made;
    FileState before;
    Result got;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        made = std::make_unique<Scene>(way);
        before = StateOf(made->target);
        got = made->run(at, error, made->dir.filePath(QStringLiteral("calls")));
        if (FailedAsRecorded(made->dir.filePath(QStringLiteral("calls")), at, call))
            break;
    }
    const bool asRecorded = FailedAsRecorded(made->dir.filePath(QStringLiteral("calls")), at, call);
    CountSweptRow(asRecorded);
    if (!asRecorded)
        QSKIP("the calls came otherwise in every attempt: the fault fell on another call");
    const Scene& scene = *made;

    QVERIFY2(got.exitCode == 0 || got.exitCode == 1,
             qPrintable(QStringLiteral("exit %1: %2").arg(got.exitCode).arg(got.errors)));
    if (MustBeRetried(error))
        QVERIFY2(got.exitCode == 0, got.errors.constData());
    QCOMPARE(got.names, clean.names);
    if (got.exitCode == 0) {
        QCOMPARE(got.errors, QByteArray());
        QCOMPARE(got.target, clean.target);
        return;
    }
    // Exactly one line, saying what failed and where.
    QVERIFY2(got.errors.endsWith('\n') && got.errors.count('\n') == 1, got.errors.constData());
    const QString line = QString::fromLocal8Bit(got.errors);
    QVERIFY2(line.contains(DescriptionOf(error)), qPrintable(line));
    QVERIFY2(line.contains(way == Way::StandardOutput ? QStringLiteral("standard output")
                                                      : scene.target),
             qPrintable(line));
    // A failure leaves the earlier output as it was.
    if (way != Way::StandardOutput)
        QVERIFY2(
            got.target == before,
            qPrintable(
                QStringLiteral("%1, expected %2").arg(Describe(got.target), Describe(before))));
}

}  // namespace

class TestFaultSweepCli : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        QVERIFY2(SweptEnough(), "a quarter of the rows or more were skipped");
    }
    void replace_data() { record(Way::Replace); }
    void replace() { sweep(Way::Replace); }
    void jobs_data() { record(Way::Jobs); }
    void jobs() { sweep(Way::Jobs); }
    void shard_data() { record(Way::Shard); }
    void shard() { sweep(Way::Shard); }
    void unique_data() { record(Way::Unique); }
    void unique() { sweep(Way::Unique); }
    void standardOutput_data() { record(Way::StandardOutput); }
    void standardOutput() { sweep(Way::StandardOutput); }

    // A file written in place (it has a second name) is opened for writing, which waits
    // while another program holds a lease on it: until that program gives the lease up,
    // or the system's lease-break time (45 s unless set) runs out. Ctrl+C cuts the open
    // short, and must end the run then, not when the open is made again and waits on.
    void aStopEndsAnOpenThatWaits()
    {
        QFile breakTime(QStringLiteral("/proc/sys/fs/lease-break-time"));
        if (!breakTime.open(QIODevice::ReadOnly) || breakTime.readAll().trimmed().toInt() < 30)
            QSKIP("lease breaks end too soon to tell a stop from their end");
        QTemporaryDir dir;
        const QString words = writeFile(dir.path(), QStringLiteral("words.txt"), "red\nfox\n");
        const QString target = writeFile(dir.path(), QStringLiteral("out.txt"), kOldBytes);
        QCOMPARE(::link(QFile::encodeName(target).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("other name"))).constData()),
                 0);

        // The kernel tells the lease's holder with SIGIO once an open waits on it.
        sigset_t io;
        sigemptyset(&io);
        sigaddset(&io, SIGIO);
        QCOMPARE(::pthread_sigmask(SIG_BLOCK, &io, nullptr), 0);
        const int held = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        if (::fcntl(held, F_SETLEASE, F_RDLCK) != 0) {
            ::close(held);
            QSKIP("no leases on this file system");
        }
        QProcess process;
        process.setChildProcessModifier([] {
            ::signal(SIGINT, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
        });
        process.start(QStringLiteral(BATCH_TOOL), {QStringLiteral("-n"), QStringLiteral("3"),
                                                   QStringLiteral("-o"), target, words});
        QVERIFY(process.waitForStarted());
        const struct timespec wait = {20, 0};
        const bool waiting = ::sigtimedwait(&io, nullptr, &wait) == SIGIO;
        ::kill(pid_t(process.processId()), SIGINT);
        const bool ended = process.waitForFinished(20000);
        ::close(held);
        if (!ended)
            process.waitForFinished(-1);
        QVERIFY2(waiting, "the tool never opened the target");
        QVERIFY2(ended, "Ctrl+C did not end an open that waits");
        QCOMPARE(process.exitCode(), 128 + SIGINT);
        QCOMPARE(readFile(target), kOldBytes);
    }
};

QTEST_MAIN(TestFaultSweepCli)
#include "tst_fault_sweep_cli.moc"
