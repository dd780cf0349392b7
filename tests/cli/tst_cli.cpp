// SPDX-License-Identifier: MIT
#include "CommandRun.h"
#include "cli/BatchGenerator.h"
#include "cli/CommandOptions.h"
#include "cli/FileStats.h"
#include "cli/FirstLines.h"
#include "cli/IndexPermutation.h"
#include "cli/SentenceSet.h"
#include "cli/StopSignals.h"
#include "cli/WordFileLoader.h"
#include "generate/RandomSource.h"
#include "generate/SentenceGenerator.h"
#include "platform/Error.h"
#include "platform/Steps.h"
#include "support/FakePlatform.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <random>
#include <set>

using namespace wl;
using wl::test::readFile;
using wl::test::writeFile;

namespace {

// The window's generator on the same files: each row as the text export writes it.
QByteArray windowRows(const QStringList& paths, int count, JoinOptions options, std::uint64_t seed)
{
    FakePlatform platform;
    Steps steps(platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton2_Click "));
    RandomSource random(seed);
    RunRows run;
    GenerateRows(paths, count, options, random, steps, run);
    QByteArray text;
    for (const QByteArray& row : run.rows) {
        text += row;
        text += "\r\n";
    }
    if (!platform.boxes.isEmpty())
        qFatal("the window's generator reported an error");
    return text;
}

// Waits until the running command has a file open whose name begins with prefix; false
// when it ended first.
bool waitUntilReading(const QProcess& process, const QByteArray& prefix)
{
    while (process.state() == QProcess::Running) {
        for (int fd = 3; fd < 16; ++fd) {
            const QByteArray link = "/proc/" + QByteArray::number(process.processId()) + "/fd/" +
                                    QByteArray::number(fd);
            char target[4096];
            const ssize_t size = ::readlink(link.constData(), target, sizeof target);
            if (size > 0 && QByteArray(target, size).startsWith(prefix))
                return true;
        }
    }
    return false;
}

QByteArray numbered(int lines, const char* prefix)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += prefix + QByteArray::number(i) + "\r\n";
    return bytes;
}

QByteArray utf16(const QString& text, bool little)
{
    QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8);
        const char lo = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(little ? lo : hi).append(little ? hi : lo);
    }
    return bytes;
}

// The names in dir other than those given.
QStringList otherEntries(const QString& dir, const QStringList& known)
{
    QStringList names =
        QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : known)
        names.removeAll(name);
    return names;
}

// The size of a file that a process holds open in dir without a name there (an
// unnamed temporary file shows as "dir/#inode (deleted)"); 0 when there is none.
qint64 unnamedFileSize(qint64 pid, const QString& dir)
{
    const QByteArray prefix = QFile::encodeName(dir) + "/#";
    for (int fd = 0; fd < 64; ++fd) {
        const QByteArray link =
            "/proc/" + QByteArray::number(pid) + "/fd/" + QByteArray::number(fd);
        char target[4096];
        const ssize_t size = ::readlink(link.constData(), target, sizeof target);
        struct stat st {};
        if (size > 0 && QByteArray(target, size).startsWith(prefix) &&
            QByteArray(target, size).endsWith(" (deleted)") && ::stat(link.constData(), &st) == 0)
            return st.st_size;
    }
    return 0;
}

}  // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void makesTheWindowsSentences_data()
    {
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint64>("seed");
        const QList<QByteArray> words{numbered(37, "alpha"), numbered(1000, "b"),
                                      "one\r\n two \r\n\r\nthree"};
        QTest::newRow("space") << words << QStringList() << 3000 << quint64(1);
        QTest::newRow("no space") << words << QStringList{"--no-space"} << 3000 << quint64(2);
        QTest::newRow("double space")
            << words << QStringList{"--double-space"} << 500 << quint64(3);
        QTest::newRow("empty file and blanks at the ends")
            << QList<QByteArray>{"", " x\n y \n", "", "z \r"} << QStringList() << 300 << quint64(0);
        QTest::newRow("one file, largest seed")
            << QList<QByteArray>{numbered(5, "w")} << QStringList() << 100
            << quint64(18446744073709551615ULL);
        // Rows longer than the output's block, one of them with blanks to trim at both ends.
        QTest::newRow("lines longer than the output block")
            << QList<QByteArray>{" " + QByteArray(3 << 20, 'x') + "\nshort\n",
                                 "y\n" + QByteArray(2 << 20, 'z') + " \n"}
            << QStringList() << 12 << quint64(4);
    }
    void makesTheWindowsSentences()
    {
        QFETCH(QList<QByteArray>, files);
        QFETCH(QStringList, flags);
        QFETCH(int, count);
        QFETCH(quint64, seed);
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < files.size(); ++i)
            paths << writeFile(dir.path(), QStringLiteral("f%1.txt").arg(i), files[i]);
        paths << paths.first();  // the same file twice is picked from twice

        const JoinOptions options{!flags.contains("--no-space"), flags.contains("--double-space")};
        const Run cli =
            run(flags + QStringList{"--seed", QString::number(seed), "-n", QString::number(count)} +
                paths);
        QCOMPARE(cli.exitCode, 0);
        QCOMPARE(cli.err, QByteArray());
        QCOMPARE(cli.out, windowRows(paths, count, options, seed));
    }

    void aSeedGivesTheSameBytes()
    {
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", numbered(300, "a"));
        const QString b = writeFile(dir.path(), "b.txt", numbered(200, "b"));
        // Plain, and --unique over two and three files.
        for (const QStringList& extra :
             {QStringList(), QStringList{"--unique"}, QStringList{"--unique", a}}) {
            const QStringList args = QStringList{"--seed", "77", "-n", "20000", a, b} + extra;
            const Run first = run(args);
            const Run second = run(args);
            QCOMPARE(first.exitCode, 0);
            QCOMPARE(first.out.count('\n'), 20000);
            QCOMPARE(first.out, second.out);
            QVERIFY(run(QStringList{"--seed", "78", "-n", "20000", a, b} + extra).out != first.out);
        }
        // Without a seed two runs differ.
        QVERIFY(run({"-n", "100", a, b}).out != run({"-n", "100", a, b}).out);
    }

    // The bytes of seeded runs as this program has always written them: a change to the
    // random numbers, the picks or the joins shows here even where it would show in the
    // window's generator alike.
    void seededRunsKeepTheirBytes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("sha1");
        QTest::newRow("plain") << QStringList{"-n", "20000", "A", "B", "D"}
                               << QByteArray("461fef268c2f15703dc620137afa93debd9ba329");
        QTest::newRow("no space, double space, csv")
            << QStringList{"--no-space", "--double-space", "--format", "csv",
                           "-n",         "3000",           "D",        "C",
                           "A"}
            << QByteArray("26d1015d248a8733b70ebbec5d3756d021f42adc");
        // --unique follows one keyed order of the combinations, by position.
        QTest::newRow("unique, distinct lines")
            << QStringList{"--unique", "-n", "20000", "A", "B"}
            << QByteArray("d5585b4ad1e7718dd6ab861ed6b49efc3a6ace38");
        QTest::newRow("unique, three files")
            << QStringList{"--unique", "-n", "20000", "A", "B", "A"}
            << QByteArray("bf21b1b28e52079e475314e3c7b299bd733312a3");
        QTest::newRow("unique, every sentence there is")
            << QStringList{"--unique", "--lf", "-n", "14", "C", "D"}
            << QByteArray("bb617b6a2bf8513c5423b35c83e10f08a726b0f7");
        // Every line of E twice: told apart by their lines, not their bytes; in order,
        // and beyond 2^64 combinations drawn and retried.
        QTest::newRow("unique, equal lines, every sentence there is")
            << QStringList{"--unique", "-n", "20000", "E", "B"}
            << QByteArray("33c70ff88d4ea39da39e934c627ffd80e3134319");
        QTest::newRow("unique, equal lines, beyond 64 bits")
            << QStringList{"--unique", "-n", "6000", "E", "E", "E", "E", "E", "E", "E", "E", "E"}
            << QByteArray("a4dbf87bfc4790532986221386da1e7a8db8a9d2");
    }
    void seededRunsKeepTheirBytes()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, sha1);
        QTemporaryDir dir;
        const QHash<QString, QString> files{
            {"A", writeFile(dir.path(), "a.txt", numbered(300, "a"))},
            {"B", writeFile(dir.path(), "b.txt", numbered(200, "b"))},
            {"C", writeFile(dir.path(), "c.txt", numbered(7, "c"))},
            {"D", writeFile(dir.path(), "d.txt", " x \n\ny\r")},
            {"E", writeFile(dir.path(), "e.txt", numbered(100, "e").repeated(2))}};
        for (QString& arg : args)
            arg = files.value(arg, arg);
        const Run result = run(QStringList{"--seed", "42"} + args);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QCryptographicHash::hash(result.out, QCryptographicHash::Sha1).toHex(), sha1);
        // And a few rows in full.
        QCOMPARE(run({"--seed", "42", "-n", "6", files["A"], files["D"], files["B"]}).out,
                 QByteArray("a25  b136\r\na277 y b153\r\na215 y b152\r\na175 y b58\r\n"
                            "a240  x  b142\r\na263  b170\r\n"));
    }

    void formatsAreByteExact_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("bytes");
        // A holds "a", B holds " b " and E is empty: every pick is known.
        QTest::newRow("text") << QStringList{"-n", "2", "A", "B"} << QByteArray("a  b\r\na  b\r\n");
        QTest::newRow("text, LF") << QStringList{"--lf", "-n", "2", "A", "B"}
                                  << QByteArray("a  b\na  b\n");
        QTest::newRow("text, double space") << QStringList{"--double-space", "-n", "2", "A", "B"}
                                            << QByteArray("a  b\r\n\r\na  b\r\n\r\n");
        QTest::newRow("no space trims the ends, keeps the inner blanks")
            << QStringList{"--no-space", "-n", "1", "B", "A", "B"} << QByteArray("b a b\r\n");
        QTest::newRow("empty file between keeps its blank")
            << QStringList{"-n", "1", "A", "E", "B"} << QByteArray("a   b\r\n");
        QTest::newRow("empty file first is trimmed")
            << QStringList{"-n", "1", "E", "A"} << QByteArray("a\r\n");
        QTest::newRow("csv") << QStringList{"--format", "csv", "-n", "3", "A", "B"}
                             << QByteArray("a  b,a  b,a  b");
        QTest::newRow("csv, one row")
            << QStringList{"--format=csv", "-n", "1", "A"} << QByteArray("a");
        QTest::newRow("csv, double space ends with an empty field")
            << QStringList{"--format", "csv", "--double-space", "-n", "2", "A"}
            << QByteArray("a,,a,");
        QTest::newRow("no sentences") << QStringList{"-n", "0", "A"} << QByteArray();
        QTest::newRow("default count is five")
            << QStringList{"A"} << QByteArray("a\r\n").repeated(5);
    }
    void formatsAreByteExact()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QHash<QString, QString> files{{"A", writeFile(dir.path(), "a.txt", "a\r\n")},
                                            {"B", writeFile(dir.path(), "b.txt", " b ")},
                                            {"E", writeFile(dir.path(), "e.txt", "")}};
        for (QString& arg : args)
            arg = files.value(arg, arg);

        const Run toStdout = run(args);
        QCOMPARE(toStdout.exitCode, 0);
        QCOMPARE(toStdout.out, bytes);

        // -o writes the same bytes, into a file with the mode a plain create gives it.
        const QString target = dir.filePath("out.txt");
        const Run toFile = run(QStringList{"-o", target} + args);
        QCOMPARE(toFile.exitCode, 0);
        QCOMPARE(toFile.out, QByteArray());
        QCOMPARE(readFile(target), bytes);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0666 & ~mask);
        QCOMPARE(otherEntries(dir.path(), {"a.txt", "b.txt", "e.txt", "out.txt"}), QStringList());
    }

    void uniqueNeverRepeats_data()
    {
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("written");
        QTest::addColumn<QString>("message");
        QTest::newRow("two files of two lines, five asked")
            << QList<QByteArray>{"a\nb\n", "c\nd\n"} << QStringList() << "5" << 4
            << "wordloom-generate: --unique: these files make only 4 different sentences; "
               "wrote 4 of 5\n";
        QTest::newRow("the largest count")
            << QList<QByteArray>{"a\nb\n", "c\nd\n"} << QStringList() << "9223372036854775807" << 4
            << "wordloom-generate: --unique: these files make only 4 different sentences; "
               "wrote 4 of 9223372036854775807\n";
        QTest::newRow("equal bytes from different lines")
            << QList<QByteArray>{"a\nab\na\n", "bc\nc\n"} << QStringList{"--no-space"} << "10" << 3
            << "wordloom-generate: --unique: these files make only 3 different sentences; "
               "wrote 3 of 10\n";
        QTest::newRow("exactly all") << QList<QByteArray>{numbered(50, "x"), numbered(40, "y")}
                                     << QStringList{"--double-space"} << "2000" << 2000 << "";
        QTest::newRow("many combinations")
            << QList<QByteArray>{numbered(300, "p"), numbered(300, "q"), numbered(334, "r")}
            << QStringList() << "20000" << 20000 << "";
        // Beyond 2^64 combinations no order of them is kept: drawn and retried.
        QTest::newRow("more combinations than 64 bits count")
            << QList<QByteArray>(5, numbered(10000, "w")) << QStringList() << "20000" << 20000
            << "";
        // Sentences longer than the output's block, equal as bytes from different lines.
        QTest::newRow("long sentences")
            << QList<QByteArray>{QByteArray(3 << 20, 'a') + "\n" + QByteArray(3 << 20, 'a') + "b\n",
                                 "bc\nc\n"}
            << QStringList{"--no-space"} << "4" << 3
            << "wordloom-generate: --unique: these files make only 3 different sentences; "
               "wrote 3 of 4\n";
        QTest::newRow("equal lines everywhere: gives up")
            << QList<QByteArray>{QByteArray("same\n").repeated(6000),
                                 QByteArray("same\n").repeated(6000)}
            << QStringList() << "3" << 1
            << "wordloom-generate: --unique: gave up after 100000 draws in a row repeated "
               "earlier sentences; wrote 1 of 3\n";
    }
    void uniqueNeverRepeats()
    {
        QFETCH(QList<QByteArray>, files);
        QFETCH(QStringList, flags);
        QFETCH(QString, count);
        QFETCH(int, written);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < files.size(); ++i)
            paths << writeFile(dir.path(), QStringLiteral("f%1.txt").arg(i), files[i]);

        const Run result = run(flags + QStringList{"--unique", "--seed", "5", "-n", count} + paths);
        QCOMPARE(result.err, message.toUtf8());
        QCOMPARE(result.exitCode, message.isEmpty() ? 0 : 3);
        QList<QByteArray> rows = result.out.split('\n');
        QCOMPARE(rows.takeLast(), QByteArray());
        QList<QByteArray> sentences;
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY(rows[i].endsWith('\r'));
            if (flags.contains("--double-space") && i % 2)
                QCOMPARE(rows[i], QByteArray("\r"));
            else
                sentences.append(rows[i]);
        }
        QCOMPARE(sentences.size(), written);
        QCOMPARE(QSet<QByteArray>(sentences.begin(), sentences.end()).size(), written);
    }

    void picksAreUniform()
    {
        // 70 pairs, 1000 expected each: the chi-square statistic has 69 degrees of freedom,
        // and 111.0 is its 0.999 quantile. One fixed seed, so the outcome never changes; a
        // bias in the index mapping (modulo, a short draw, a skipped line) lands far above.
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", numbered(10, "a"));
        const QString b = writeFile(dir.path(), "b.txt", numbered(7, "b"));
        const int n = 70000;
        const Run result = run({"--seed", "2021", "--lf", "-n", QString::number(n), a, b});
        QCOMPARE(result.exitCode, 0);
        QHash<QByteArray, int> counts;
        for (const QByteArray& row : result.out.split('\n'))
            if (!row.isEmpty())
                ++counts[row];
        QCOMPARE(counts.size(), 70);
        double chiSquare = 0;
        const double expected = n / 70.0;
        for (int hits : counts)
            chiSquare += (hits - expected) * (hits - expected) / expected;
        QVERIFY2(chiSquare < 111.0, qPrintable(QString::number(chiSquare)));
    }

    void aStoppedRunLeavesNoPartialFile_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("Ctrl+C, new file") << int(SIGINT) << false;
        QTest::newRow("Ctrl+C, existing file") << int(SIGINT) << true;
        QTest::newRow("kill") << int(SIGTERM) << true;
        QTest::newRow("kill -9") << int(SIGKILL) << true;
    }
    void aStoppedRunLeavesNoPartialFile()
    {
        QFETCH(int, signal);
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", numbered(1000, "a"));
        const QString target = dir.filePath("out.txt");
        if (targetExists)
            writeFile(dir.path(), "out.txt", "earlier contents\r\n");

        QProcess process;
        // The command keeps a signal that was ignored when it started (a background job);
        // this test may itself run in one, so the child starts with the defaults.
        process.setChildProcessModifier([] {
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
        });
        process.start(commandPath(), {"-n", "9223372036854775807", "-o", target, a, a});
        QVERIFY(process.waitForStarted());
        // Wait until rows are on disk in the temporary file, which has no name: nothing
        // is left in the folder for a kill -9 to strand.
        QElapsedTimer timer;
        timer.start();
        qint64 written = 0;
        while (timer.elapsed() < 20000 && written == 0) {
            written = unnamedFileSize(process.processId(), dir.path());
            QTest::qWait(10);
        }
        QVERIFY2(written > 0, "no rows reached the temporary file");
        QCOMPARE(otherEntries(dir.path(), {"a.txt", "out.txt"}), QStringList());

        ::kill(static_cast<pid_t>(process.processId()), signal);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(QFileInfo::exists(target), targetExists);
        if (targetExists)
            QCOMPARE(readFile(target), QByteArray("earlier contents\r\n"));
        if (signal == SIGKILL) {
            // Nothing can clean up after kill -9; the target is safe all the same.
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
            return;
        }
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 128 + signal);
        QCOMPARE(process.readAllStandardError(),
                 QStringLiteral("wordloom-generate: stopped by signal %1; %2 left as it was\n")
                     .arg(signal)
                     .arg(target)
                     .toUtf8());
        QCOMPARE(otherEntries(dir.path(), {"a.txt", "out.txt"}), QStringList());
    }

    // A FIFO is written directly: what was read from it is gone, so a stop does not
    // claim it was left as it was.
    void aStoppedRunToAFifoSaysNothingWasKept()
    {
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", numbered(1000, "a"));
        const QString fifo = dir.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The reader is there before the program starts: a FIFO without one is refused
        // at once, so a reader that came second would wait for ever.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QProcess process;
        process.setChildProcessModifier([] { ::signal(SIGTERM, SIG_DFL); });
        process.start(commandPath(), {"-n", "9223372036854775807", "-o", fifo, a});
        QVERIFY(process.waitForStarted());
        char bytes[4096];
        QTRY_VERIFY_WITH_TIMEOUT(::read(reader, bytes, sizeof bytes) > 0, 60000);
        // From here on a read waits for the writer, and ends when it is gone.
        QCOMPARE(::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK), 0);
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        // Keep reading, so a write in progress ends and the stop is seen.
        while (::read(reader, bytes, sizeof bytes) > 0) {
        }
        ::close(reader);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 128 + SIGTERM);
        QCOMPARE(process.readAllStandardError(),
                 QByteArray("wordloom-generate: stopped by signal 15\n"));
    }

    // --unique over more than 2^64 combinations of long lines makes many megabytes
    // between two draws of the stream: a stop must still be seen at the next row, not
    // after the rows of every draw already checked.
    void aStopEndsAUniqueRunOfLongRowsAtOnce()
    {
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 65; ++i) {
            const QByteArray name = "w" + QByteArray::number(i);
            files << writeFile(
                dir.path(), QString::fromLatin1(name + ".txt"),
                QByteArray(4000, 'a') + name + "\n" + QByteArray(4000, 'b') + name + "\n");
        }
        QProcess process;
        process.setChildProcessModifier([] { ::signal(SIGTERM, SIG_DFL); });
        process.start(commandPath(),
                      QStringList{"--unique", "--seed", "1", "-n", "100000"} + files);
        QVERIFY(process.waitForStarted());
        // Rows of about 260 KB: the stop comes once some have been read, and the reading
        // goes on, so no write waits on a full pipe and the stop is seen by the run.
        qint64 before = 0;
        while (before < (4 << 20) && process.waitForReadyRead(20000))
            before += process.readAllStandardOutput().size();
        QVERIFY(before >= (4 << 20));
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        qint64 after = 0;
        while (process.state() == QProcess::Running && process.waitForReadyRead(20000))
            after += process.readAllStandardOutput().size();
        QVERIFY(process.state() == QProcess::NotRunning || process.waitForFinished(20000));
        after += process.readAllStandardOutput().size();
        QCOMPARE(process.exitCode(), 128 + SIGTERM);
        // At most the output's buffer of 2 MiB, a row and the pipe's own buffer.
        QVERIFY2(after < (8 << 20), qPrintable(QString::number(after)));
    }

    void outputThroughALinkReplacesTheFileItPointsAt()
    {
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", "a\r\n");
        const QString link = dir.filePath("link.txt");
        QVERIFY(QFile::link("sub/real.txt", link));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        for (const char* contents : {"", "old\r\n"}) {  // first missing, then existing
            if (*contents)
                writeFile(dir.path(), "sub/real.txt", contents);
            QCOMPARE(run({"-n", "2", "-o", link, a}).exitCode, 0);
            QVERIFY(QFileInfo(link).isSymLink());
            QCOMPARE(readFile(dir.filePath("sub/real.txt")), QByteArray("a\r\na\r\n"));
        }
    }

    void encodingAutoDecodesByteOrderMarks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QString::fromUtf8("café\r\nnaïve\r\n\u20ac\r\n");
        QTest::newRow("UTF-16 LE") << utf16(text, true);
        QTest::newRow("UTF-16 BE") << utf16(text, false);
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QTest::newRow("UTF-16 LE, LF only")
            << utf16(QString::fromUtf8("café\nnaïve\n\u20ac"), true);
    }
    void encodingAutoDecodesByteOrderMarks()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = writeFile(dir.path(), "w.txt", bytes);
        const Run result = run({"--encoding", "auto", "--lf", "--seed", "3", "-n", "300", path});
        QCOMPARE(result.exitCode, 0);
        QSet<QByteArray> rows;
        for (const QByteArray& row : result.out.split('\n'))
            if (!row.isEmpty())
                rows.insert(row);
        QCOMPARE(rows, (QSet<QByteArray>{"café", "naïve", "€"}));
    }

    void statsDescribeTheFiles()
    {
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", "x\r\n\r\nx\r\ny");
        const QString b = writeFile(dir.path(), "b.txt", utf16("one\r\ntwo\r\n", true));
        const QString c = writeFile(dir.path(), "c.txt", "caf\xC3\xA9\n");
        const QString d = writeFile(dir.path(), "d.txt", "caf\xE9\n");
        const Run result = run({"--stats", "--encoding", "auto", a, b, c, d});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out,
                 "lines\tempty\tduplicates\tencoding\tfile\n"
                 "4\t1\t1\tASCII\t" +
                     a.toUtf8() +
                     "\n"
                     "2\t0\t0\tUTF-16 LE (byte-order mark)\t" +
                     b.toUtf8() +
                     "\n"
                     "1\t0\t0\tUTF-8\t" +
                     c.toUtf8() +
                     "\n"
                     "1\t0\t0\t8-bit, not UTF-8\t" +
                     d.toUtf8() +
                     "\n"
                     "possible sentences: 8\n"
                     "entropy of one sentence: 3.00 bits (2.58 bits with duplicate lines "
                     "counted once)\n"
                     "different lines can make equal sentences: yes (empty lines)\n");
        // Products beyond 64 bits are written in full.
        QCOMPARE(cli::ProductText({1000000, 1000000, 1000000, 1000000, 1000000}),
                 QStringLiteral("1") + QString(30, u'0'));
        QCOMPARE(cli::ProductText({~0ULL, ~0ULL}),
                 QStringLiteral("340282366920938463426481119284349108225"));
        QCOMPARE(cli::ProductText({}), QStringLiteral("1"));
    }

    void permutationVisitsEveryIndexOnce()
    {
        RandomSource random(11);
        for (std::uint64_t size :
             {1ULL, 2ULL, 3ULL, 4ULL, 5ULL, 17ULL, 1000ULL, 4097ULL, 65536ULL}) {
            cli::IndexPermutation order(size, random);
            std::vector<bool> seen(size, false);
            std::uint64_t index = 0;
            std::uint64_t visited = 0;
            bool inOrder = true;
            while (order.next(index)) {
                QVERIFY(index < size);
                QVERIFY(!seen[index]);
                seen[index] = true;
                inOrder = inOrder && index == visited;
                ++visited;
            }
            QCOMPARE(visited, size);
            if (size >= 17)
                QVERIFY(!inOrder);
        }
    }

    void sentenceSetComparesEveryKeptSentenceOfTheSameHash()
    {
        // Line numbers of 15 bits in five files and none in a one-line file: 75 bits,
        // across two words.
        std::vector<LineArray> arrays;
        for (int i = 0; i < 5; ++i)
            arrays.push_back(LineArray::fromBytes(numbered(20000, "w")));
        arrays.insert(arrays.begin() + 2, LineArray::fromBytes("only"));
        std::vector<const LineArray*> files;
        for (const LineArray& lines : arrays)
            files.push_back(&lines);
        cli::SentenceSet set(files);
        std::vector<std::vector<std::uint64_t>> kept;
        // Every sentence under one hash, as if they all collided: each new one is
        // compared with every kept one, which comes back with its own line numbers.
        for (std::uint64_t k = 0; k < 600; ++k) {  // past 512: the table grows once
            std::vector<std::uint64_t> picks{k * 7919 % 20000, 19999 - k % 20000, 0, k, 12345,
                                             (k * k) % 20000};
            std::set<std::vector<std::uint64_t>> compared;
            const bool added = set.insert(42, picks.data(), [&](const std::uint64_t* earlier) {
                compared.insert(std::vector<std::uint64_t>(earlier, earlier + picks.size()));
                return false;
            });
            QVERIFY(added);
            QVERIFY(compared == std::set<std::vector<std::uint64_t>>(kept.begin(), kept.end()));
            kept.push_back(picks);
        }
        QCOMPARE(set.size(), kept.size());
        // Equal bytes under an equal hash: not added. Another hash: never compared.
        const std::vector<std::uint64_t> again = kept[345];
        QVERIFY(!set.insert(42, again.data(), [&](const std::uint64_t* earlier) {
            return std::equal(again.begin(), again.end(), earlier);
        }));
        QVERIFY(set.insert(43, again.data(), [](const std::uint64_t*) { return true; }));
        QCOMPARE(set.size(), kept.size() + 1);
    }

    // Where only equal lines can make equal sentences, two combinations have the same
    // number exactly when their sentences are equal; elsewhere there are no numbers.
    void firstLinesNumberEqualSentencesAlike()
    {
        const LineArray x = LineArray::fromBytes("x\ny\nx\nz\ny\n");
        const LineArray only = LineArray::fromBytes("only\n");
        const LineArray p3 = LineArray::fromBytes("p\nq\np\n");
        const std::vector<const LineArray*> files{&x, &only, &p3};
        const std::optional<cli::FirstLines> first = cli::FirstLines::of(files, true);
        QVERIFY(first.has_value());
        QVERIFY(first->repeats());
        QVERIFY(first->bits() <= 63);
        const cli::CommandOptions options;
        cli::SentenceWriter writer(files, options);
        std::vector<char> one;
        std::vector<char> other;
        for (std::uint64_t i = 0; i < 15; ++i) {
            for (std::uint64_t k = 0; k < 15; ++k) {
                const std::uint64_t p[3] = {i / 3, 0, i % 3};
                const std::uint64_t q[3] = {k / 3, 0, k % 3};
                const QByteArrayView sentenceP(one.data(), qsizetype(writer.sentenceOf(p, one)));
                const QByteArrayView sentenceQ(other.data(),
                                               qsizetype(writer.sentenceOf(q, other)));
                QCOMPARE(first->combination(p) == first->combination(q), sentenceP == sentenceQ);
            }
        }

        const LineArray ab = LineArray::fromBytes("a\nb\n");
        const LineArray cd = LineArray::fromBytes("c\nd\n");
        QVERIFY(!cli::FirstLines::of({&ab, &cd}, true)->repeats());
        // A bit a file, up to 127 bits.
        QCOMPARE(cli::FirstLines::of(std::vector<const LineArray*>(64, &ab), true)->bits(), 64);
        QVERIFY(cli::FirstLines::of(std::vector<const LineArray*>(127, &ab), true).has_value());
        QVERIFY(!cli::FirstLines::of(std::vector<const LineArray*>(128, &ab), true).has_value());
        // Joins without a blank, blanks in lines and empty lines let other combinations
        // meet: "a"+"bc" and "ab"+"c".
        QVERIFY(!cli::FirstLines::of({&ab, &cd}, false).has_value());
        const LineArray blank = LineArray::fromBytes("a b\nc\n");
        QVERIFY(!cli::FirstLines::of({&blank, &ab}, true).has_value());
        const LineArray empty = LineArray::fromBytes("a\n\nc\n");
        QVERIFY(!cli::FirstLines::of({&ab, &empty}, true).has_value());
    }

    // Every layout of the set: numbers of up to 63 bits whole in 8 bytes; longer ones
    // split into their place and low bits where those fit 8 bytes (from a table of
    // 2^20 slots for 75 bits), else whole in 16. Each keeps every number as the table
    // doubles, the smallest and largest numbers included.
    void combinationSetKeepsEveryNumberAsItGrows_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<quint64>("expected");
        QTest::addColumn<quint64>("count");
        QTest::newRow("8-byte slots") << 63 << quint64(0) << quint64(5000);
        QTest::newRow("16-byte slots") << 127 << quint64(0) << quint64(5000);
        QTest::newRow("split, 75 bits") << 75 << quint64(600000) << quint64(1500000);
        QTest::newRow("split, 127 bits") << 127 << (quint64(1) << 22) << quint64(300000);
    }
    void combinationSetKeepsEveryNumberAsItGrows()
    {
        QFETCH(int, bits);
        QFETCH(quint64, expected);
        QFETCH(quint64, count);
        cli::CombinationSet set(expected, bits);
        using Number = cli::CombinationSet::Number;
        const Number largest = (Number{1} << bits) - 1;
        const auto number = [&](std::uint64_t k) {
            const Number spread = Number{k * 0x9E3779B97F4A7C15ULL} << 64 | (k * 7919);
            return spread & largest;
        };
        // Numbers that differ only in their top bits or only in their low bits, as
        // combinations that differ in one file's line do.
        std::vector<Number> numbers{0, largest, largest - 1};
        for (std::uint64_t k = 1; k <= count; ++k)
            numbers.push_back(number(k));
        for (std::uint64_t k = 1; k <= 2000; ++k) {
            numbers.push_back(Number{k} << (bits - 12));
            numbers.push_back(Number{k});
        }
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        std::mt19937_64 shuffle(7);
        std::shuffle(numbers.begin(), numbers.end(), shuffle);
        for (const Number n : numbers)
            QVERIFY(set.insert(set.hashOf(n), n));
        for (const Number n : numbers)
            QVERIFY(!set.insert(set.hashOf(n), n));
        QCOMPARE(set.size(), std::uint64_t(numbers.size()));
    }

    void badUsageAndUnreadableFilesGiveOneLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option")
            << QStringList{"--bogus", "A"} << 2 << "unknown option: --bogus (see --help)";
        QTest::newRow("count not a number")
            << QStringList{"-n", "abc", "A"} << 2 << "-n: not a whole number: 'abc'";
        QTest::newRow("count with exponent")
            << QStringList{"--count=1e6", "A"} << 2 << "--count: not a whole number: '1e6'";
        QTest::newRow("count too large")
            << QStringList{"-n", "9223372036854775808", "A"} << 2
            << "-n: '9223372036854775808' is out of range (0 to 9223372036854775807)";
        QTest::newRow("count negative") << QStringList{"-n", "-1", "A"} << 2
                                        << "-n: '-1' is out of range (0 to 9223372036854775807)";
        QTest::newRow("count missing") << QStringList{"-n"} << 2 << "option -n needs a value";
        QTest::newRow("empty output name")
            << QStringList{"-o", "", "A"} << 2 << "option -o needs a file name";
        QTest::newRow("unknown format") << QStringList{"--format", "xml", "A"} << 2
                                        << "--format: unknown format 'xml' (text or csv)";
        QTest::newRow("unknown encoding") << QStringList{"--encoding", "utf7", "A"} << 2
                                          << "--encoding: unknown encoding 'utf7' (local or auto)";
        QTest::newRow("bad seed") << QStringList{"--seed", "18446744073709551616", "A"} << 2
                                  << "--seed: not a whole number from 0 to 18446744073709551615: "
                                     "'18446744073709551616'";
        QTest::newRow("lf with csv")
            << QStringList{"--lf", "--format", "csv", "A"} << 2
            << "--lf applies to --format text only: a csv line has no line end";
        QTest::newRow("flag with a value")
            << QStringList{"--unique=yes", "A"} << 2 << "option --unique takes no value";
        QTest::newRow("no files") << QStringList{"-n", "3"} << 2
                                  << "no word files given (see --help)";
        QTest::newRow("missing file")
            << QStringList{"A", "MISSING"} << 1 << "No such file or directory: MISSING";
        QTest::newRow("folder as word file") << QStringList{"DIR"} << 1 << "Is a directory: DIR";
        QTest::newRow("folder as output")
            << QStringList{"-o", "DIR", "A"} << 1 << "Is a directory: DIR";
        QTest::newRow("output in a missing folder")
            << QStringList{"-o", "MISSING/out.txt", "A"} << 1
            << "No such file or directory: MISSING/out.txt";
        // Read-only is the owner's write bit, for root as for anyone.
        QTest::newRow("read-only output")
            << QStringList{"-o", "READONLY", "A"} << 1 << "Permission denied: READONLY";
        QTest::newRow("FIFO without a reader") << QStringList{"-o", "PIPEPATH", "A"} << 1
                                               << "No program is reading the FIFO: PIPEPATH";
        QTest::newRow("loop of links as output")
            << QStringList{"-o", "LOOP", "A"} << 1 << "Too many levels of symbolic links: LOOP";
        QTest::newRow("escape in an option")
            << QStringList{"--\x1b[2J", "A"} << 2 << "unknown option: --\\x1b[2J (see --help)";
        for (const char* shard : {"0/4", "5/4"})
            QTest::newRow(qPrintable(QStringLiteral("shard %1").arg(shard)))
                << QStringList{"--shard", shard, "A"} << 2
                << QStringLiteral("--shard: K must be from 1 to N: '%1'").arg(shard);
        QTest::newRow("shard of none")
            << QStringList{"--shard=1/0", "A"} << 2 << "--shard: N must be at least 1: '1/0'";
        for (const char* shard : {"a/b", "2", "1/2/3", "-1/4", "1/"})
            QTest::newRow(qPrintable(QStringLiteral("shard %1").arg(shard)))
                << QStringList{"--shard", shard, "A"} << 2
                << QStringLiteral("--shard: not K/N in whole numbers: '%1'").arg(shard);
        // A number too large is a whole number still: the line says what is wrong with it.
        QTest::newRow("shard past 64 bits")
            << QStringList{"--shard", "1/18446744073709551616", "A"} << 2
            << "--shard: K and N must be at most 18446744073709551615: "
               "'1/18446744073709551616'";
        QTest::newRow("no jobs") << QStringList{"-j", "0", "A"} << 2
                                 << "-j: not a whole number from 1 to 1024: '0'";
        QTest::newRow("too many jobs") << QStringList{"--jobs=1025", "A"} << 2
                                       << "--jobs: not a whole number from 1 to 1024: '1025'";
        QTest::newRow("secure with a seed")
            << QStringList{"--secure", "--seed", "1", "A"} << 2
            << "--secure and --seed exclude each other: secure picks never repeat a run";
        // A value is the next argument, as getopt takes it; after -- every word is a file.
        QTest::newRow("option as a value")
            << QStringList{"-n", "--help", "A"} << 2 << "-n: not a whole number: '--help'";
        // Options as users type them: the name as written, an empty value or file name
        // quoted, a beginning of a long option that fits one option and no other.
        QTest::newRow("empty value")
            << QStringList{"--seed=", "A"} << 2
            << "--seed: not a whole number from 0 to 18446744073709551615: ''";
        QTest::newRow("empty file name")
            << QStringList{"-n", "1", ""} << 1 << "No such file or directory: ''";
        QTest::newRow("a beginning names the option")
            << QStringList{"--cou", "x", "A"} << 2 << "--cou: not a whole number: 'x'";
        QTest::newRow("an ambiguous beginning")
            << QStringList{"--s", "A"} << 2
            << "option --s is ambiguous: --seed, --secure, --shard, --stats (see --help)";

        QTest::newRow("option after --")
            << QStringList{"A", "--", "-h"} << 1 << "No such file or directory: -h";
        QTest::newRow("standard input twice")
            << QStringList{"-", "A", "-"} << 2 << "standard input (-) can be a word file only once";
    }
    void badUsageAndUnreadableFilesGiveOneLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", "a\r\n");
        const QString target = writeFile(dir.path(), "target.txt", "kept\r\n");
        const QString readOnly = writeFile(dir.path(), "read-only.txt", "kept\r\n");
        QCOMPARE(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0644), 0);
        QVERIFY(QFile::link("loop", dir.filePath("loop")));
        auto place = [&](QString text) {
            return text.replace("MISSING", dir.filePath("missing"))
                .replace("READONLY", readOnly)
                .replace("PIPEPATH", dir.filePath("fifo"))
                .replace("LOOP", dir.filePath("loop"))
                .replace("DIR", dir.path())
                .replace(QRegularExpression("^A$"), a);
        };
        for (QString& arg : args)
            arg = place(arg);

        // With -o on an existing file as well: a run that fails leaves it alone.
        for (const QStringList& extra : {QStringList(), QStringList{"-o", target}}) {
            if (!extra.isEmpty() && args.contains("-o"))
                continue;
            const Run result = run(extra + args);
            QCOMPARE(result.exitCode, exitCode);
            QCOMPARE(result.out, QByteArray());
            QCOMPARE(result.err, ("wordloom-generate: " + place(message) + "\n").toUtf8());
            QCOMPARE(readFile(target), QByteArray("kept\r\n"));
        }
        QCOMPARE(readFile(readOnly), QByteArray("kept\r\n"));
        QVERIFY(QFileInfo(dir.filePath("loop")).isSymLink());
    }

    // File names are the bytes of argv: a name that is not UTF-8, or that begins with
    // the bytes of a byte-order mark, is the file of that name and no other.
    void namesAreBytes()
    {
        QTemporaryDir dir;
        const QByteArray latin1 = "r\xE9sum\xE9.txt";
        const QByteArray marked = "\xEF\xBB\xBFimportant.txt";
        const QByteArray folder = QFile::encodeName(dir.path()) + '/';
        writeFile(dir.path(), "important.txt", "kept\r\n");
        for (const auto& [name, bytes] :
             {std::pair{latin1, QByteArray("a\r\n")}, std::pair{marked, QByteArray("b\r\n")}}) {
            const int fd = ::open(folder + name, O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            ::close(fd);
        }
        const int devNull = ::open("/dev/null", O_WRONLY);
        const Run one = runBytes({"-n", "1", "-o", marked + ".out", latin1}, dir.path(), devNull);
        const Run two = runBytes({"-n", "1", "-o" + latin1 + ".out", marked}, dir.path(), devNull);
        ::close(devNull);
        QCOMPARE(one.err, QByteArray());
        QCOMPARE(two.err, QByteArray());
        QCOMPARE(one.exitCode, 0);
        QCOMPARE(two.exitCode, 0);
        auto contents = [&](const QByteArray& name) {
            QFile file;
            const int fd = ::open(folder + name, O_RDONLY);
            if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                return QByteArray("(missing)");
            return file.readAll();
        };
        QCOMPARE(contents(marked + ".out"), QByteArray("a\r\n"));
        QCOMPARE(contents(latin1 + ".out"), QByteArray("b\r\n"));
        QCOMPARE(readFile(dir.filePath("important.txt")), QByteArray("kept\r\n"));
        // QTemporaryDir cannot remove names that are not text.
        for (const QByteArray& name : {latin1, marked, latin1 + ".out", marked + ".out"})
            ::unlink(folder + name);
    }

    // A name is shown escaped where it could act on the terminal or is not text.
    void messagesShowNamesEscaped()
    {
        QTemporaryDir dir;
        const int devNull = ::open("/dev/null", O_WRONLY);
        const Run result = runBytes({"\x1B[2J\xE9\r.txt"}, dir.path(), devNull);
        ::close(devNull);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, QByteArray("wordloom-generate: No such file or directory: "
                                        "\\x1b[2J\\xe9\\x0d.txt\n"));
    }

    // The --stats table keeps one row a file whatever its name: a line end in a name
    // would start a row that no file has, and a terminal sequence would act on the
    // screen instead of being read.
    void statsRowsShowNamesEscaped()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + '/';
        const QByteArray forged = "a\n9\t0\t0\tASCII\tforged.txt";
        const QByteArray clearing = "\x1B[2J.txt";
        for (const QByteArray& name : {forged, clearing}) {
            const int fd = ::open(folder + name, O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "x\r\n", 3), ssize_t(3));
            ::close(fd);
        }
        const QString outPath = dir.filePath("stats.out");
        const int out = ::open(QFile::encodeName(outPath).constData(), O_WRONLY | O_CREAT, 0644);
        const Run result = runBytes({"--stats", forged, clearing}, dir.path(), out);
        ::close(out);
        QCOMPARE(result.exitCode, 0);
        const QByteArray table = readFile(outPath);
        QVERIFY2(!table.contains('\x1B'), table.constData());
        // A header, a row for each of the two files, the number of possible sentences and
        // the entropy, whether lines can meet; every row of five columns, none made of the
        // columns a name forged.
        QCOMPARE(table.count('\n'), 6);
        const QList<QByteArray> rows = table.split('\n');
        for (qsizetype row = 0; row < 3; ++row)
            QVERIFY2(rows[row].count('\t') == 4, rows[row].constData());
    }

    // Standard output named as a file is written as standard output: appended to a log
    // opened for appending, never replacing it.
    void outputToANamedDescriptorAppends_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("/dev/stdout") << QByteArray("/dev/stdout");
        QTest::newRow("/proc/self/fd/1") << QByteArray("/proc/self/fd/1");
        QTest::newRow("/dev/fd/1") << QByteArray("/dev/fd/1");
    }
    void outputToANamedDescriptorAppends()
    {
        QFETCH(QByteArray, name);
        QTemporaryDir dir;
        writeFile(dir.path(), "a.txt", "a\r\n");
        const QString log = writeFile(dir.path(), "log.txt", "earlier\n");
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(log).constData(), &before), 0);
        const int fd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND);
        const Run result = runBytes({"-n", "2", "-o", name, "a.txt"}, dir.path(), fd);
        ::close(fd);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(readFile(log), QByteArray("earlier\na\r\na\r\n"));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(log).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
    }

    // Help that cannot be written is a failure like any other.
    void helpToAFullDiskFails()
    {
        const int full = ::open("/dev/full", O_WRONLY);
        if (full < 0)
            QSKIP("no /dev/full");
        const Run result = runBytes({"--help"}, QDir::tempPath(), full);
        ::close(full);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err,
                 QByteArray("wordloom-generate: No space left on device: standard output\n"));
    }

    // A stop while the word files load, for --stats and for -n 0, ends the run with
    // 128 + the signal and leaves the target as it was.
    void aStopWhileLoadingIsAStop_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("--stats") << QStringList{"--stats"};
        QTest::newRow("-n 0") << QStringList{"-n", "0"};
    }
    void aStopWhileLoadingIsAStop()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        const QString big = writeFile(dir.path(), "w0.txt", numbered(400000, "word"));
        QStringList files{big};
        for (int i = 1; i < 40; ++i) {
            files << dir.filePath(QStringLiteral("w%1.txt").arg(i));
            QVERIFY(QFile::link(big, files.last()));
        }
        const QString target = writeFile(dir.path(), "out.txt", "earlier contents\r\n");
        QProcess process;
        process.setChildProcessModifier([] { ::signal(SIGINT, SIG_DFL); });
        process.start(commandPath(), options + QStringList{"-o", target} + files);
        QVERIFY(process.waitForStarted());
        // Stopped as soon as it reads a word file.
        if (!waitUntilReading(process, QFile::encodeName(dir.path()) + "/w"))
            QSKIP("the files were read before the test could see it");
        ::kill(pid_t(process.processId()), SIGINT);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 128 + SIGINT);
        QCOMPARE(readFile(target), QByteArray("earlier contents\r\n"));
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
    }

    // UTF-16 whose last unit is cut short (an odd number of bytes after the mark) shows
    // the cut as an undecodable character, as the whole text decoded at once does, and
    // as a cut UTF-8 sequence is shown: the half unit is not dropped without a sign.
    void markedUtf16CutAtItsEndShowsTheCut_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("little");
        QTest::newRow("LE") << QByteArray::fromHex("fffe610062") << true;
        QTest::newRow("BE") << QByteArray::fromHex("feff006100") << false;
    }
    void markedUtf16CutAtItsEndShowsTheCut()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, little);
        QStringDecoder whole(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Stateless);
        const QString expected = whole(QByteArrayView(bytes).sliced(2));
        QCOMPARE(expected, QStringLiteral("a\uFFFD"));
        QCOMPARE(cli::ToLocalEncoding(bytes), expected.toLocal8Bit());
    }

    // A stop in the middle of one word file's reading is seen there, not when the read
    // ends: a terabyte of holes would take minutes to read.
    // UTF-8 with a mark is converted in pieces, also where no ASCII byte follows: the
    // result is the whole text's, and a stop is seen between the pieces.
    void markedUtf8IsConvertedInPieces_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("whole character") << QByteArray("\xc3\xa9");
        QTest::newRow("cut sequence") << QByteArray("\xe2\x82");
        QTest::newRow("stray bytes") << QByteArray("\x80\xff\xc3");
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x92\x80");
    }
    void markedUtf8IsConvertedInPieces()
    {
        QFETCH(QByteArray, end);
        // No ASCII byte after the mark; piece ends fall inside characters.
        QByteArray text = "\xef\xbb\xbf";
        for (int i = 0; i < 3 * 1024 * 1024; ++i)
            text += "\xe2\x82\xac\xc3\xa9" + end;
        QCOMPARE(cli::ToLocalEncoding(text),
                 QString::fromUtf8(QByteArrayView(text).sliced(3)).toLocal8Bit());

        // In a child: a stop cannot be taken back.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            cli::InstallStopHandlers();
            ::raise(SIGINT);
            try {
                cli::ToLocalEncoding(text);
            } catch (const Error&) {
                ::_exit(0);
            }
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void aStopWhileAHugeFileIsReadIsAStop_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("generate") << QStringList{"-n", "5"};
        QTest::newRow("-n 0") << QStringList{"-n", "0"};
    }
    void aStopWhileAHugeFileIsReadIsAStop()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        const QString huge = dir.filePath("w.txt");
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (!file.resize(qint64(1) << 40))
                QSKIP("this file system takes no sparse file of a terabyte");
        }
        const QString target = writeFile(dir.path(), "out.txt", "earlier contents\r\n");
        QProcess process;
        process.setChildProcessModifier([] { ::signal(SIGTERM, SIG_DFL); });
        process.start(commandPath(), options + QStringList{"-o", target, huge});
        QVERIFY(process.waitForStarted());
        QVERIFY(waitUntilReading(process, QFile::encodeName(huge)));
        ::kill(pid_t(process.processId()), SIGTERM);
        // Far more than a busy machine needs to see the stop; far less than the read.
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 128 + SIGTERM);
        QCOMPARE(readFile(target), QByteArray("earlier contents\r\n"));
        QCOMPARE(process.readAllStandardError(),
                 QStringLiteral("wordloom-generate: stopped by signal %1; %2 left as it was\n")
                     .arg(SIGTERM)
                     .arg(target)
                     .toUtf8());
    }

    void helpListsEveryOption()
    {
        const Run result = run({"--help"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QByteArray());
        for (const cli::OptionEntry& option : cli::OptionTable()) {
            const QByteArray shortName = QByteArray("  -") + option.shortName + ", ";
            const QByteArray longName = QByteArray(option.name) + (option.value ? " " : "");
            QVERIFY2(result.out.contains((option.shortName ? shortName : QByteArray(6, ' ')) +
                                         longName + (option.value ? option.value : "")),
                     option.name);
        }
        for (const char* text : {"Memory stays small", "block", "xoshiro256**", "SplitMix64",
                                 "floor(draw * n)", "Examples:"})
            QVERIFY2(result.out.contains(text), text);
        for (const QByteArray& line : result.out.split('\n'))
            QVERIFY2(line.size() <= 80, line.constData());
        QCOMPARE(run({"-h", "--bogus-but-help-wins"}).exitCode, 0);
        QCOMPARE(run({"--", "-h"}).exitCode, 1);
    }

    // As getopt_long takes them: a beginning of a long option that fits no other, -V for
    // --version, short options together (-hn3 is -h and -n 3, and help wins).
    void optionsAsUsersTypeThem()
    {
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", "a\r\n");
        QCOMPARE(run({"--cou", "3", a}).out, QByteArray("a\r\na\r\na\r\n"));
        QCOMPARE(run({"--no-s", "--count=2", "--l", a}).out, QByteArray("a\na\n"));
        const Run version = run({"--version"});
        const Run help = run({"--help"});
        for (const char* arg : {"-V", "--vers", "-Vn3"})
            QCOMPARE(run({arg}).out, version.out);
        for (const char* arg : {"-hn3", "--he", "-hV"})
            QCOMPARE(run({arg}).out, help.out);
        // -o - is standard output, as the convention has it, and the help says so.
        QCOMPARE(run({"-n", "1", "-o", "-", a}).out, QByteArray("a\r\n"));
        QVERIFY(help.out.contains("-o - is standard\n"));
    }

    // -o -h writes a file named -h, not the help; so for every word that looks like an
    // option, "--" included.
    void anOptionsValueIsTheNextArgument()
    {
        QTemporaryDir dir;
        writeFile(dir.path(), "a.txt", "a\r\n");
        for (const char* name : {"-h", "--version", "--"}) {
            QProcess process;
            process.setWorkingDirectory(dir.path());
            process.start(commandPath(), {"-o", name, "-n", "2", "a.txt"});
            QVERIFY(process.waitForFinished(20000));
            QCOMPARE(process.exitCode(), 0);
            QCOMPARE(process.readAllStandardOutput(), QByteArray());
            QCOMPARE(readFile(dir.filePath(name)), QByteArray("a\r\na\r\n"));
        }
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
