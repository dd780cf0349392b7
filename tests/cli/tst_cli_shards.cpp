// SPDX-License-Identifier: MIT
#include "CommandRun.h"
#include "cli/BatchGenerator.h"
#include "generate/RandomSource.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>
#include <vector>

using namespace wl;
using wl::test::readFile;
using wl::test::writeFile;

namespace {

QByteArray numbered(int lines, const char* prefix)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += prefix + QByteArray::number(i) + "\n";
    return bytes;
}

// The rows a run over "a0".."a{na-1}" and "b0".."b{nb-1}" makes from a stream.
QByteArray rowsFrom(Xoshiro256 stream, int count, int na, int nb)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t a = stream.pick(na, na);
        const std::uint64_t b = stream.pick(nb, nb);
        rows += "a" + QByteArray::number(a) + " b" + QByteArray::number(b) + "\n";
    }
    return rows;
}

QByteArray shardsOf(const QStringList& args, int shards)
{
    QByteArray joined;
    for (int k = 1; k <= shards; ++k) {
        const Run part =
            run(args + QStringList{"--shard", QStringLiteral("%1/%2").arg(k).arg(shards)});
        if (part.exitCode != 0 || !part.err.isEmpty())
            qFatal("shard %d of %d failed: %s", k, shards, part.err.constData());
        joined += part.out;
    }
    return joined;
}

// A run of a shell script: its exit, its standard output and its standard error.
struct Measured {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

Measured shell(const QString& script)
{
    const QByteArray bytes = script.toLocal8Bit();
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        qFatal("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0)
            ::_exit(127);
        ::close(out[0]);
        ::close(err[0]);
        ::execl("/bin/sh", "sh", "-c", bytes.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Measured result;
    char buffer[65536];
    // Both pipes are read as they fill, so a script that writes much to one while the
    // other is open never waits on the test.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    QByteArray* into[2] = {&result.out, &result.err};
    for (int open = 2; open > 0;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            qFatal("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0)
                into[i]->append(buffer, got);
            if (got == 0 || (got < 0 && errno != EINTR)) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.crashed = !WIFEXITED(status);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs the command with args (its output thrown away) and answers its exit status and
// the most memory it held, in KiB, as its status in /proc showed it while it ran. The
// kernel's figure at the end would also count the test's own memory, which the
// command's process held between fork and exec.
std::pair<int, long> exitAndPeakKb(const QStringList& args)
{
    const QByteArray program = QFile::encodeName(commandPath());
    QList<QByteArray> bytes;
    for (const QString& arg : args)
        bytes.append(QFile::encodeName(arg));
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (const QByteArray& arg : bytes)
        argv.push_back(const_cast<char*>(arg.constData()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    long peak = 0;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        QFile comm(proc + "comm");
        QFile state(proc + "status");
        // Only once the command runs: before exec the process is a copy of the test.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("wordloom-gen") &&
            state.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : state.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peak = std::max(peak, line.mid(6).trimmed().split(' ').first().toLong());
        }
        ::usleep(5000);
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, peak};
}

}  // namespace

class TestCliShards : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_a;
    QString m_b;

private slots:
    void initTestCase()
    {
        m_a = writeFile(m_dir.path(), "a.txt", numbered(300, "a"));
        m_b = writeFile(m_dir.path(), "b.txt", numbered(200, "b"));
    }

    void theWindowsSeededSourceIsBlockZero()
    {
        // The window keeps one stream per seed; a batch run's first block is that stream,
        // and every other block starts elsewhere.
        for (const std::uint64_t seed : {0ULL, 42ULL, ~0ULL}) {
            RandomSource window(seed);
            Xoshiro256 block0 = BlockStream(seed, 0);
            Xoshiro256 block1 = BlockStream(seed, 1);
            int sameInBlock1 = 0;
            for (int i = 0; i < 1000; ++i) {
                const std::uint64_t w = window.next();
                QCOMPARE(block0.next(), w);
                sameInBlock1 += block1.next() == w;
            }
            QCOMPARE(sameInBlock1, 0);
        }
    }

    void blocksStartAtTheirBoundary_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one short of a block") << 65535;
        QTest::newRow("one block") << 65536;
        QTest::newRow("one past a block") << 65537;
    }
    void blocksStartAtTheirBoundary()
    {
        QFETCH(int, count);
        const QStringList args{"--seed", "9", "--lf", "-n", QString::number(count), m_a, m_b};
        const Run single = run(args);
        QCOMPARE(single.exitCode, 0);
        const int inFirst = std::min(count, 65536);
        QByteArray expected = rowsFrom(BlockStream(9, 0), inFirst, 300, 200);
        if (count > 65536)
            expected += rowsFrom(BlockStream(9, 1), count - 65536, 300, 200);
        QCOMPARE(single.out, expected);
        // Block 1 is not the single stream going on.
        if (count > 65536)
            QVERIFY(expected.mid(expected.lastIndexOf('\n', -2) + 1) !=
                    rowsFrom(BlockStream(9, 0), count, 300, 200)
                        .mid(expected.lastIndexOf('\n', -2) + 1));
        // Threads and a shard that starts inside block 0 make the same bytes.
        QCOMPARE(run(args + QStringList{"-j", "3"}).out, single.out);
        QCOMPARE(shardsOf(args, 2), single.out);
    }

    void shardsConcatenateToTheSingleRun_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("shards");
        QTest::newRow("text, CR LF") << QStringList() << 200003 << 4;
        QTest::newRow("text, LF, double space")
            << QStringList{"--lf", "--double-space"} << 70001 << 3;
        QTest::newRow("csv") << QStringList{"--format", "csv"} << 140000 << 3;
        QTest::newRow("csv, double space")
            << QStringList{"--format", "csv", "--double-space"} << 11 << 4;
        QTest::newRow("fewer sentences than shards, text")
            << QStringList{"--double-space"} << 3 << 7;
        QTest::newRow("fewer sentences than shards, csv")
            << QStringList{"--format", "csv"} << 2 << 5;
        QTest::newRow("no sentences") << QStringList{"--format", "csv"} << 0 << 3;
        QTest::newRow("no space") << QStringList{"--no-space", "-j", "2"} << 100000 << 2;
    }
    void shardsConcatenateToTheSingleRun()
    {
        QFETCH(QStringList, flags);
        QFETCH(int, count);
        QFETCH(int, shards);
        const QStringList args =
            flags + QStringList{"--seed", "1234", "-n", QString::number(count), m_a, m_b};
        const Run single = run(args);
        QCOMPARE(single.exitCode, 0);
        QCOMPARE(shardsOf(args, shards), single.out);
        // Slices differ by at most one sentence.
        for (int k = 1; k <= shards; ++k) {
            const cli::Slice slice = cli::ShardSlice(count, k, shards);
            QVERIFY(slice.size() == std::uint64_t(count / shards) ||
                    slice.size() == std::uint64_t(count / shards + 1));
        }
    }

    void sliceEdgesNeverOverflow()
    {
        const std::uint64_t most = cli::CommandOptions::kMaxCount;
        const std::uint64_t n = ~0ULL;
        QCOMPARE(cli::ShardSlice(most, n, n).end, most);
        QCOMPARE(cli::ShardSlice(most, 1, n).begin, 0ULL);
        const cli::Slice half = cli::ShardSlice(most, 1, 2);
        QCOMPARE(half.end, most / 2);
    }

    void threadsWriteTheSameBytes()
    {
        const QStringList args{"--seed", "7", "--format", "csv", "-n", "300001", m_a, m_b, m_a};
        const Run one = run(args + QStringList{"-j", "1"});
        QCOMPARE(one.exitCode, 0);
        for (const char* jobs : {"2", "3", "16"})
            QCOMPARE(run(args + QStringList{"-j", jobs}).out, one.out);
        QCOMPARE(run(args).out, one.out);
        QCOMPARE(run(args + QStringList{"-j", "2", "--shard", "2/3"}).out,
                 run(args + QStringList{"-j", "1", "--shard", "2/3"}).out);
    }

    void threadsKeepMemoryBoundedWhateverTheRowLength_data()
    {
        QTest::addColumn<QString>("jobs");
        QTest::addColumn<QByteArray>("lines");
        // Rows of 2 KB: a whole block of them is 128 MB, so the blocks in flight must not
        // be held whole.
        QByteArray even;
        for (int i = 0; i < 64; ++i)
            even += QByteArray(2040, char('a' + i % 26)) + '\n';
        // One row in 400 of 4 MB: a step sized by the short rows before it must not
        // gather dozens of the long ones into one piece.
        QByteArray rare = numbered(399, "s");
        rare += QByteArray(4 << 20, 'L') + '\n';
        QTest::newRow("2 threads") << "2" << even;
        QTest::newRow("8 threads") << "8" << even;
        QTest::newRow("64 threads") << "64" << even;
        QTest::newRow("2 threads, rare long rows") << "2" << rare;
        QTest::newRow("8 threads, rare long rows") << "8" << rare;
    }
    void threadsKeepMemoryBoundedWhateverTheRowLength()
    {
        QFETCH(QString, jobs);
        QFETCH(QByteArray, lines);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        if (lines.size() > (1 << 20))
            QSKIP("a sanitizer holds freed memory back a while: freed rows of megabytes add up");
#endif
        QTemporaryDir dir;
        const QString rows = writeFile(dir.path(), "rows.txt", lines);
        const auto [exitCode, peakKb] =
            exitAndPeakKb({"--seed", "5", "-n", "200000", "-j", jobs, "-o", "/dev/null", rows});
        QCOMPARE(exitCode, 0);
        QVERIFY2(peakKb > 0 && peakKb < 100 * 1024, QByteArray::number(qlonglong(peakKb)));
    }

    void shortRowsOnAnyNumberOfThreadsTakeAboutWhatTwoDo()
    {
        // The pieces a few threads hand on hold a megabyte or two of rows: their memory
        // must be what they hold, not a whole large page each, or three to six threads
        // take twice what two do.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        QSKIP("a sanitizer holds freed memory back a while, and pieces of one size are freed");
#endif
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 5; ++i)
            files << writeFile(dir.path(), QStringLiteral("w%1.txt").arg(i),
                               numbered(20000, "word"));
        const QStringList args =
            QStringList{"--seed", "5", "-n", "3000000", "-o", "/dev/null"} + files;
        const auto [twoExit, twoKb] = exitAndPeakKb(args + QStringList{"-j", "2"});
        QCOMPARE(twoExit, 0);
        for (const char* jobs : {"3", "4", "5", "6"}) {
            const auto [exitCode, peakKb] = exitAndPeakKb(args + QStringList{"-j", jobs});
            QCOMPARE(exitCode, 0);
            QVERIFY2(peakKb < twoKb + 8 * 1024,
                     qPrintable(QStringLiteral("-j %1: %2 KiB, -j 2: %3 KiB")
                                    .arg(jobs)
                                    .arg(peakKb)
                                    .arg(twoKb)));
        }
    }

    void threadsThatCannotStartLeaveTheRunToOne()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        QSKIP("a sanitizer's shadow memory does not fit under a limit of address space");
#else
        // Every thread's stack takes the stack limit of address space, which is more
        // than the process may have: no thread can start, and the run is still made.
        const QString args = QStringLiteral("--seed 11 -n 200000 --lf '%1' '%2'").arg(m_a, m_b);
        const Measured limited =
            shell(QStringLiteral("ulimit -s 16777216 && ulimit -v 8388608 && exec '%1' -j 4 %2")
                      .arg(commandPath(), args));
        QCOMPARE(limited.err, QByteArray());
        QCOMPARE(limited.exitCode, 0);
        QVERIFY(limited.out ==
                shell(QStringLiteral("exec '%1' -j 1 %2").arg(commandPath(), args)).out);
#endif
    }

    void aFewUniqueSentencesFromALongFileCostWhatAFewPlainOnesDo()
    {
        // Equal lines at the top: a run of five sentences must not index a million lines
        // to tell them apart.
        QTemporaryDir dir;
        const QString words =
            writeFile(dir.path(), "words.txt", "same\nsame\n" + numbered(1000000, "word"));
        const QStringList args{"--seed", "3", "-n", "5", "-o", "/dev/null", words};
        const auto [plainExit, plainKb] = exitAndPeakKb(args);
        const auto [uniqueExit, uniqueKb] = exitAndPeakKb(args + QStringList{"--unique"});
        QCOMPARE(plainExit, 0);
        QCOMPARE(uniqueExit, 0);
        QVERIFY2(uniqueKb - plainKb < 16 * 1024,
                 qPrintable(QStringLiteral("%1 KiB, plain %2 KiB").arg(uniqueKb).arg(plainKb)));
    }

    void aFileSizeLimitIsAWriteError_data()
    {
        QTest::addColumn<QString>("jobs");
        QTest::newRow("1 thread") << "1";
        QTest::newRow("2 threads") << "2";
    }
    void aFileSizeLimitIsAWriteError()
    {
        // Past the shell's limit on the size of a file, the write fails like one on a full
        // disk: one line that names the target, exit status 1, and the target as it was.
        QFETCH(QString, jobs);
        QTemporaryDir dir;
        const QString target = writeFile(dir.path(), "out.txt", "earlier\n");
        const Measured m = shell(
            QStringLiteral("ulimit -f 64 && exec '%1' --seed 1 -n 200000 -j %2 -o '%3' '%4' '%5'")
                .arg(commandPath(), jobs, target, m_a, m_b));
        QVERIFY(!m.crashed);
        QCOMPARE(m.err, "wordloom-generate: File too large: " + target.toLocal8Bit() + '\n');
        QCOMPARE(m.exitCode, 1);
        QCOMPARE(readFile(target), QByteArray("earlier\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"out.txt"});
    }

    void runningOutOfMemoryIsReportedNotACrash()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        QSKIP("a sanitizer's shadow memory does not fit under a limit of address space");
#else
        // Under every limit of address space from too small to start to enough, a
        // --unique run over a file with equal lines either succeeds or says it ran out
        // of memory: it never aborts on an allocation that failed.
        QTemporaryDir dir;
        const QString words =
            writeFile(dir.path(), "words.txt", "same\nsame\n" + numbered(500000, "word"));
        const Measured m = shell(
            QStringLiteral("for kb in $(seq 24000 4000 120000); do for n in 5 500001; do "
                           "(ulimit -v $kb; '%1' --unique --seed 3 -n $n -o /dev/null '%2' "
                           "2>'%3'); echo \"$?|$kb KiB, -n $n|$(head -c 300 '%3')\"; done; done")
                .arg(commandPath(), words, dir.filePath("err.txt")));
        bool startedOnce = false;
        for (const QByteArray& line : m.out.trimmed().split('\n')) {
            const QList<QByteArray> fields = line.split('|');
            QVERIFY2(fields.size() == 3, line.constData());
            const int exitCode = fields[0].toInt();
            const QByteArray& message = fields[2];
            // 127: the limit is below what the program needs to be loaded at all.
            if (exitCode == 127 && !message.startsWith("wordloom-generate:"))
                continue;
            startedOnce = true;
            QVERIFY2(exitCode == 0 || exitCode == 1 || exitCode == 3, line.constData());
            if (exitCode == 1)
                QVERIFY2(message == "wordloom-generate: out of memory" ||
                             message.startsWith("wordloom-generate: Cannot allocate memory: "),
                         line.constData());
        }
        QVERIFY(startedOnce);
#endif
    }

    void aShardsProgressCountsItsOwnSlice()
    {
        // The bar shows only on a terminal: the run gets one from script(1), and is
        // stopped once a bar has been drawn (the first comes after a second, later on a
        // busy machine), as script's copy of the terminal shows. It is stopped by TERM: a
        // job started with & ignores INT, and the program keeps a signal ignored at start.
        if (QStandardPaths::findExecutable("script").isEmpty())
            QSKIP("script (Debian package bsdutils) is not installed");
        QTemporaryDir dir;
        const Measured m = shell(
            QStringLiteral(
                "script -qfec \"echo \\$\\$ >'%4/pid'; exec '%1' --seed 1 -n "
                "1099511627776 --shard 2/2 -j 1 -o /dev/null '%2' '%3'\" '%4/tty' "
                ">/dev/null & "
                "for i in $(seq 1 1200); do grep -q /549755813888 '%4/tty' 2>/dev/null && break; "
                "sleep 0.1; done; kill -TERM \"$(cat '%4/pid')\"; wait; cat '%4/tty'")
                .arg(commandPath(), m_a, m_b, dir.path()));
        QVERIFY2(m.out.contains("/549755813888 "), m.out.right(200).constData());
    }

    void secureUniqueShardsMakeOnlyTheirSlice_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shard");
        QTest::addColumn<int>("rows");
        // Few combinations for the count (300 x 200 lines), where every pick comes from
        // those not drawn yet.
        QTest::newRow("first of four") << 100 << "1/4" << 25;
        QTest::newRow("last of three") << 100 << "3/3" << 34;
        QTest::newRow("empty") << 2 << "2/5" << 0;
    }
    void secureUniqueShardsMakeOnlyTheirSlice()
    {
        QFETCH(int, count);
        QFETCH(QString, shard);
        QFETCH(int, rows);
        const Run part = run({"--secure", "--unique", "--lf", "-n", QString::number(count),
                              "--shard", shard, m_a, m_b});
        QCOMPARE(part.err, QByteArray());
        QCOMPARE(part.exitCode, 0);
        QCOMPARE(part.out.count('\n'), rows);
    }

    void uniqueShardsShareNoCombination_data()
    {
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("linesCanMeet");
        // Lines that cannot join to equal bytes: nothing is dropped, so the shards are
        // the single run cut up, and no sentence repeats anywhere.
        QTest::newRow("distinct lines") << QList<QByteArray>{numbered(300, "a"), numbered(200, "b")}
                                        << QStringList{"--lf"} << false;
        QTest::newRow("csv, no space") << QList<QByteArray>{numbered(300, "a"), numbered(200, "b")}
                                       << QStringList{"--format", "csv", "--no-space"} << false;
        // Duplicate lines: equal sentences are dropped within a shard, which goes on into
        // its own share of the combinations; across shards only combinations differ.
        QTest::newRow("duplicate lines")
            << QList<QByteArray>{numbered(150, "a").repeated(2), numbered(200, "b")}
            << QStringList{"--lf"} << true;
    }
    void uniqueShardsShareNoCombination()
    {
        QFETCH(QList<QByteArray>, files);
        QFETCH(QStringList, flags);
        QFETCH(bool, linesCanMeet);
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < files.size(); ++i)
            paths << writeFile(dir.path(), QStringLiteral("f%1.txt").arg(i), files[i]);
        const QStringList args =
            flags + QStringList{"--unique", "--seed", "3", "-n", "20000"} + paths;
        const char separator = flags.contains("csv") ? ',' : '\n';
        QList<QByteArray> all;
        QByteArray joined;
        for (int k = 1; k <= 4; ++k) {
            const Run part = run(args + QStringList{"--shard", QStringLiteral("%1/4").arg(k)});
            QCOMPARE(part.exitCode, 0);
            joined += part.out;
            QList<QByteArray> rows = part.out.split(separator);
            if (rows.first().isEmpty())  // a csv shard after the first starts with a comma
                rows.removeFirst();
            if (rows.last().isEmpty())
                rows.removeLast();
            QCOMPARE(rows.size(), 5000);
            QCOMPARE(QSet<QByteArray>(rows.begin(), rows.end()).size(), 5000);
            all += rows;
        }
        if (!linesCanMeet) {
            QCOMPARE(QSet<QByteArray>(all.begin(), all.end()).size(), 20000);
            QCOMPARE(joined, run(args).out);
        }
    }

    void aShardThatRunsOutSaysSo()
    {
        // 2 x 3 combinations and 8 sentences asked for in two shards of 4: the first
        // shard's positions are all combinations, the second has only 2 left.
        QTemporaryDir dir;
        const QString x = writeFile(dir.path(), "x.txt", "p\nq\n");
        const QString y = writeFile(dir.path(), "y.txt", "r\ns\nt\n");
        const QStringList args{"--unique", "--lf", "--seed", "1", "-n", "8", x, y};
        const Run first = run(args + QStringList{"--shard", "1/2"});
        const Run second = run(args + QStringList{"--shard", "2/2"});
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(second.exitCode, 3);
        QCOMPARE(second.err, QByteArray("wordloom-generate: --unique: this shard's share of the "
                                        "combinations makes only 2 different sentences; wrote 2 "
                                        "of 4\n"));
        QList<QByteArray> rows = (first.out + second.out).split('\n');
        QCOMPARE(rows.takeLast(), QByteArray());
        QCOMPARE(QSet<QByteArray>(rows.begin(), rows.end()).size(), 6);
        QCOMPARE(first.out + second.out, run(args).out);
    }

    // The job as a user spreads it: four shards side by side under GNU parallel, each to
    // its own file, joined with cat afterwards.
    void gnuParallelShardsMakeTheSingleRun()
    {
        if (QStandardPaths::findExecutable("parallel").isEmpty())
            QSKIP(
                "GNU parallel is not installed (Debian package parallel): the distributed "
                "run is not tested");
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", numbered(3000, "a"));
        const QString b = writeFile(dir.path(), "b.txt", numbered(2000, "b"));
        const QString c = writeFile(dir.path(), "c.txt", numbered(1000, "c"));
        for (const QString& unique : {QString(), QStringLiteral("--unique")}) {
            QProcess shell;
            shell.setWorkingDirectory(dir.path());
            shell.start("bash", {"-c", QStringLiteral(
                                           "set -e; parallel --will-cite -j4 '%1 %2 --seed 42 -n "
                                           "1000000 --lf --shard {}/4 -o part{}.txt %3 %4 %5' "
                                           "::: 1 2 3 4; cat part1.txt part2.txt part3.txt "
                                           "part4.txt > shards.txt; %1 %2 --seed 42 -n 1000000 "
                                           "--lf -o single.txt %3 %4 %5")
                                           .arg(commandPath(), unique, a, b, c)});
            QVERIFY(shell.waitForFinished(120000));
            QCOMPARE(shell.exitCode(), 0);
            const QByteArray shards = wl::test::readFile(dir.filePath("shards.txt"));
            QCOMPARE(shards.count('\n'), 1000000);
            QVERIFY(shards == wl::test::readFile(dir.filePath("single.txt")));
            if (!unique.isEmpty()) {
                const QList<QByteArray> rows = shards.split('\n');
                QCOMPARE(QSet<QByteArray>(rows.begin(), rows.end()).size(), 1000001);
            }
        }
    }

    void statsSayWhetherLinesCanMeet()
    {
        QTemporaryDir dir;
        const QString plain = writeFile(dir.path(), "plain.txt", "a\nb\n");
        const QString twice = writeFile(dir.path(), "twice.txt", "a\na\n");
        const QString blank = writeFile(dir.path(), "blank.txt", "a b\nc\n");
        const auto verdict = [](const Run& r) {
            return r.out.mid(r.out.lastIndexOf("different lines"));
        };
        QCOMPARE(verdict(run({"--stats", plain, plain})),
                 QByteArray("different lines can make equal sentences: no\n"));
        QCOMPARE(verdict(run({"--stats", plain, twice})),
                 QByteArray("different lines can make equal sentences: yes (duplicate lines)\n"));
        QCOMPARE(verdict(run({"--stats", blank})),
                 QByteArray("different lines can make equal sentences: yes (lines with blanks)\n"));
        QCOMPARE(
            verdict(run({"--stats", "--no-space", plain, plain})),
            QByteArray("different lines can make equal sentences: yes (joins without a blank)\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliShards)
#include "tst_cli_shards.moc"
