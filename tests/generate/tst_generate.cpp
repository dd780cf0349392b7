// SPDX-License-Identifier: MIT
#include "generate/CountText.h"
#include "generate/RFTSFSO.h"
#include "generate/RandomSource.h"
#include "generate/SentenceGenerator.h"
#include "platform/Steps.h"
#include "support/FakePlatform.h"
#include "support/TestFiles.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>

using namespace wl;
using wl::test::writeFile;

namespace {

QList<QByteArray> linesOf(const LineArray& lines)
{
    QList<QByteArray> out;
    for (qsizetype i = 0; i < lines.size(); ++i)
        out.append(lines.line(i));
    return out;
}

// Sets a file's modification time to `seconds` after the epoch.
bool setModified(const QString& path, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

}  // namespace

class TestGenerate : public QObject {
    Q_OBJECT
private slots:
    void splitsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{""};
        QTest::newRow("one line break") << QByteArray("\r\n") << QList<QByteArray>{""};
        QTest::newRow("two line breaks") << QByteArray("\r\n\r\n") << QList<QByteArray>{"", ""};
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b"};
        QTest::newRow("no final break") << QByteArray("a\r\nb") << QList<QByteArray>{"a", "b"};
        QTest::newRow("lf only") << QByteArray("a\nb\n") << QList<QByteArray>{"a", "b"};
        QTest::newRow("cr only") << QByteArray("a\rb\r") << QList<QByteArray>{"a", "b"};
        QTest::newRow("mixed, empty lines")
            << QByteArray("a\r\rb\n\nc") << QList<QByteArray>{"a", "", "b", "", "c"};
        QTest::newRow("blanks and tabs kept")
            << QByteArray(" x \t\r\n") << QList<QByteArray>{" x \t"};
        QTest::newRow("utf-8 bom dropped")
            << QByteArray("\xEF\xBB\xBFone\r\ntwo") << QList<QByteArray>{"one", "two"};
        QTest::newRow("bom alone") << QByteArray("\xEF\xBB\xBF") << QList<QByteArray>{""};
        QTest::newRow("latin-1 bytes unchanged")
            << QByteArray("caf\xE9\r\n\xFC") << QList<QByteArray>{"caf\xE9", "\xFC"};
        QTest::newRow("nul bytes kept")
            << QByteArray("a\0b\nc", 5) << QList<QByteArray>{QByteArray("a\0b", 3), "c"};
    }
    void splitsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(linesOf(LineArray::fromBytes(bytes)), lines);
        QTemporaryDir dir;
        QCOMPARE(linesOf(ReadFileLines(writeFile(dir.path(), "w.txt", bytes))), lines);
    }

    void readsOneLongLine()
    {
        QTemporaryDir dir;
        const QByteArray line(10 * 1024 * 1024, 'x');
        const LineArray lines = ReadFileLines(writeFile(dir.path(), "long.txt", line + "\r\n"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).size(), line.size());
    }

    // The lines come out the same however the bytes are cut into pieces (a CR LF may be
    // cut in two, or fall across the 64-byte blocks the splitting scans), whatever the
    // counts given up front (a file that changed between its count and its reading),
    // and with 64-bit offsets as with 32-bit ones.
    void buildsTheSameLinesFromPieces()
    {
        QByteArray bytes("\xEF\xBB\xBF");
        for (int i = 0; i < 12; ++i)
            bytes += QByteArray(i * 3, char('a' + i)) + (i % 3 == 0   ? "\r\n"
                                                         : i % 3 == 1 ? "\n"
                                                                      : "\r");
        bytes += QByteArray("\r\n\n\r").repeated(50) + "\r\n\n\r\rend";  // blocks of line ends only
        const LineArray whole = LineArray::fromBytes(bytes);
        QCOMPARE(whole.size(), 167);
        QCOMPARE(whole.line(0), QByteArray());
        QCOMPARE(whole.line(11), QByteArray(33, 'l'));
        QCOMPARE(whole.line(165), QByteArray());
        QCOMPARE(whole.line(166), QByteArray("end"));
        QCOMPARE(whole.longestLine(), 33);
        QVERIFY(!whole.wideOffsets());

        struct Expected {
            qsizetype lines;
            std::uint64_t bytes;
            bool wide;
        };
        const qsizetype n = bytes.size();
        for (const Expected& e :
             {Expected{whole.size(), std::uint64_t(n), false}, Expected{1, 0, false},
              Expected{whole.size() * 3, std::uint64_t(4 * n), false},
              Expected{whole.size(), std::uint64_t(n), true}}) {
            for (qsizetype cut = 3; cut < n; ++cut) {
                for (qsizetype second : {cut + 1, (cut + n) / 2, n}) {
                    LineArray::Builder builder(e.lines, e.bytes, e.wide);
                    builder.add(bytes.constData(), cut);
                    builder.add(bytes.constData() + cut, second - cut);
                    builder.add(bytes.constData() + second, n - second);
                    const LineArray lines = builder.finish();
                    QCOMPARE(lines.wideOffsets(), e.wide);
                    QCOMPARE(linesOf(lines), linesOf(whole));
                    QCOMPARE(lines.longestLine(), whole.longestLine());
                }
            }
        }
    }

    // A file cut short and written again while it is being read: never a crash (a
    // mapped file would fault), and the lines are always those of the file's start.
    // A word read at the end of any line stays inside the block, however the lines were
    // made: a hash of a line reads its last bytes as one 8-byte word. (The sanitizer
    // build reports a read past the block.)
    void aWordPastTheLastLineStaysInTheBlock()
    {
        std::vector<LineArray> arrays;
        LineArray::Builder shrank(10, 100000);  // a file that shrank after it was measured
        shrank.add("abc\r\ndef", 8);
        arrays.push_back(shrank.finish());
        arrays.push_back(LineArray());
        arrays.push_back(LineArray::fromBytes("x\ny"));
        volatile char sink = 0;
        for (const LineArray& lines : arrays) {
            const QByteArrayView last = lines.at(lines.size() - 1);
            for (qsizetype k = 0; k < 16; ++k)
                sink = last.data()[last.size() + k];
        }
        Q_UNUSED(sink);
    }

    void fileCutShortWhileItIsRead()
    {
        QTemporaryDir dir;
        QList<QByteArray> words;
        QByteArray bytes;
        for (int i = 0; i < 40000; ++i) {  // more than one piece of the reading
            words.append("word" + QByteArray::number(i));
            bytes += words.last() + (i % 2 ? "\r\n" : "\n");
        }
        const QString path = writeFile(dir.path(), "moving.txt", bytes);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            for (off_t cut = 0; !stop; cut = (cut + 77777) % bytes.size()) {
                if (::ftruncate(fd, cut) != 0 ||
                    ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) != bytes.size())
                    return;
            }
        });
        const auto joinWriter = qScopeGuard([&] {
            stop = true;
            writer.join();
            ::close(fd);
        });
        for (int round = 0; round < 60; ++round) {
            const LineArray lines = ReadFileLines(path);
            QVERIFY(lines.size() <= words.size());
            // A read that meets the cut may get zeros where the cut was (the kernel clears
            // the rest of the last page); up to there the lines are the file's, in order.
            qsizetype i = 0;
            while (i + 1 < lines.size() && lines.at(i) == words[i])
                ++i;
            const QByteArrayView last = lines.at(i);
            QVERIFY2(last.contains('\0') || (i == lines.size() - 1 && words[i].startsWith(last)),
                     last.toByteArray().toHex().constData());
        }
    }

    // Each kind of name that is no regular file, refused before a read with what it
    // is; %1 is the name.
    void refusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory: %1";
        QTest::newRow("folder") << "folder"
                                << "Is a directory: %1";
        QTest::newRow("FIFO") << "FIFO"
                              << "Not a regular file: %1";
        QTest::newRow("device") << "link to /dev/zero"
                                << "Not a regular file: %1";
        QTest::newRow("socket") << "socket"
                                << "%1 is a socket, not a file";
    }
    void refusesWhatIsNotARegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = kind == "missing" ? dir.filePath("missing.txt")
                                               : wl::test::makeNotAFile(dir.path(), "odd", kind);
        try {
            ReadFileLines(path);
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.description(), message.arg(path));
        }
    }

    void unreadableFileIsRefusedForAUser()
    {
        // Root reads everything, so the check runs in a child that has become "nobody".
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
        const QString path = writeFile(dir.path(), "locked.txt", "secret\n");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
        if (::geteuid() != 0) {
            QVERIFY_THROWS_EXCEPTION(Error, ReadFileLines(path));
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            try {
                ReadFileLines(path);
            } catch (const Error& e) {
                ::_exit(e.description() == systemErrorText(EACCES) + ": " + path ? 0 : 1);
            }
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
            QSKIP("cannot become an unprivileged user here");
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // A long read hands control back between its pieces (the window pumps its events
    // there, the batch tool looks for a stop), and a pause that throws ends the read.
    void longReadsPauseBetweenPieces_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::newRow("lines") << "lines";
        QTest::newRow("bytes") << "bytes";
        QTest::newRow("split") << "split";
    }
    void longReadsPauseBetweenPieces()
    {
        QFETCH(QString, reader);
        QTemporaryDir dir;
        const qsizetype lines = 4 * 1024 * 1024;  // 20 MiB, five pieces or more
        QByteArray text;
        text.reserve(lines * 5);
        for (qsizetype i = 0; i < lines; ++i)
            text += "word\n";
        const QString path = writeFile(dir.path(), "big.txt", text);
        int pauses = 0;
        int stopAt = 0;  // 0: never
        const ReadPause pause = [&] {
            if (++pauses == stopAt)
                throw Error(QStringLiteral("Interrupted"));
        };
        const auto read = [&]() -> qsizetype {
            if (reader == "lines")
                return ReadFileLines(path, nullptr, {pause}).size();
            if (reader == "bytes")
                return LineArray::fromBytes(ReadFileBytes(QFile::encodeName(path), path, {pause}))
                    .size();
            return LineArray::fromBytes(text, pause).size();
        };
        QCOMPARE(read(), lines);
        QVERIFY2(pauses >= 4, qPrintable(QString::number(pauses)));

        pauses = 0;
        stopAt = 2;
        QVERIFY_THROWS_EXCEPTION(Error, read());
        QCOMPARE(pauses, 2);
    }

    // A file larger than the memory the caller can give is refused before a byte of it is
    // read, in the words of a file too large to hold.
    void aFileOverTheLimitIsRefusedUnread()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir.path(), "w.txt", "one\ntwo\n");
        int pauses = 0;
        const ReadLimits limits{[&] { ++pauses; }, 7};
        try {
            ReadFileLines(path, nullptr, limits);
            QFAIL("read a file over the limit");
        } catch (const Error& e) {
            QCOMPARE(e.description(), QStringLiteral("Cannot allocate memory: ") + path);
        }
        QCOMPARE(pauses, 0);
        QCOMPARE(ReadFileLines(path, nullptr, {{}, 8}).size(), 2);
    }

    // A file that grows while it is read (a log, `yes > file`) is read up to the size it
    // had when it was opened, the size weighed against the memory; each pause of the
    // read appends a further piece, so a read that follows the growth never ends.
    void aGrowingFileIsReadToItsSizeWhenOpened_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::newRow("lines") << "lines";
        QTest::newRow("bytes") << "bytes";
    }
    void aGrowingFileIsReadToItsSizeWhenOpened()
    {
        QFETCH(QString, reader);
        QTemporaryDir dir;
        const qsizetype lines = 1200 * 1024;  // 6 MiB: more than one pause apart
        const QString path =
            writeFile(dir.path(), "grow.txt", QByteArray("word\n").repeated(lines));
        QFile grow(path);
        QVERIFY(grow.open(QIODevice::Append));
        const QByteArray more = QByteArray("more\n").repeated(kReadPauseBytes / 5);
        int appended = 0;
        const ReadPause pause = [&] {
            if (++appended > 16)
                throw Error(QStringLiteral("still reading what was appended"));
            QCOMPARE(grow.write(more), more.size());
            QVERIFY(grow.flush());
        };
        LineArray read;
        try {
            read = reader == "lines" ? ReadFileLines(path, nullptr, {pause})
                                     : LineArray::fromBytes(ReadFileBytes(path, {pause}));
        } catch (const Error& e) {
            QFAIL(qPrintable(e.description()));
        }
        QVERIFY(appended >= 1);
        QCOMPARE(read.size(), lines);
        QCOMPARE(read.line(lines - 1), QByteArray("word"));
    }

    // A file that claims no size (a file of /proc) is read to its end, but no further
    // than the memory given: reaching that says it is too large to hold.
    void aFileClaimingNoSizeIsReadUpToTheLimit()
    {
        const QString path = QStringLiteral("/proc/self/status");
        struct stat st {};
        if (::stat("/proc/self/status", &st) != 0 || st.st_size != 0)
            QSKIP("no /proc that claims no size here");
        QVERIFY(ReadFileLines(path).size() > 2);
        for (const auto& read : {std::function<void()>([&] {
                                     ReadFileLines(path, nullptr, {{}, 16});
                                 }),
                                 std::function<void()>([&] {
                                     ReadFileBytes(path, {{}, 16});
                                 })}) {
            try {
                read();
                QFAIL("read past the limit");
            } catch (const Error& e) {
                QCOMPARE(e.description(), QStringLiteral("Cannot allocate memory: ") + path);
            }
        }
    }

    // Between runs a file is kept while it is unchanged, and read again after an edit of
    // the same size (only its times tell), a replacement by rename, or a change made so
    // recently that the file's times could not yet tell a later one apart.
    void cacheKeepsOnlyUnchangedFiles()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir.path(), "w.txt", "old1\nold2\n");
        QVERIFY(setModified(path, 1000));
        const QString other = writeFile(dir.path(), "other.txt", "x\n");
        WordFileCache cache(0);
        const auto run = [&](const QStringList& paths) {
            cache.beginRun(paths);
            return cache.get(paths.first()).line(1);
        };
        QCOMPARE(run({path, other}), QByteArray("old2"));
        QCOMPARE(run({path}), QByteArray("old2"));
        QCOMPARE(cache.reads(), 1);
        QCOMPARE(cache.size(), 1);  // other.txt is no longer listed

        writeFile(dir.path(), "w.txt", "new1\nnew2\n");
        QVERIFY(setModified(path, 1001));
        QCOMPARE(run({path}), QByteArray("new2"));
        QCOMPARE(cache.reads(), 2);

        writeFile(dir.path(), "w.tmp", "ren1\nren2\n");
        QVERIFY(setModified(dir.filePath("w.tmp"), 1001));
        QVERIFY(::rename(QFile::encodeName(dir.filePath("w.tmp")).constData(),
                         QFile::encodeName(path).constData()) == 0);
        QCOMPARE(run({path}), QByteArray("ren2"));
        QCOMPARE(run({path}), QByteArray("ren2"));
        QCOMPARE(cache.reads(), 3);

        QVERIFY(QFile::remove(path));
        QVERIFY_THROWS_EXCEPTION(Error, run({path}));
        QCOMPARE(cache.size(), 0);

        WordFileCache settling;  // the window's: a file changed just now is read every run
        const QString fresh = writeFile(dir.path(), "fresh.txt", "a\n");
        for (int i = 0; i < 2; ++i) {
            settling.beginRun({fresh});
            settling.get(fresh);
        }
        QCOMPARE(settling.reads(), 2);
    }

    // The window's cache serves a second run of GenerateRows without reading the file again.
    void runsShareTheCacheGiven()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir.path(), "w.txt", "one\ntwo\n");
        QVERIFY(setModified(path, 1000));
        FakePlatform platform;
        WordFileCache cache(0);
        RandomSource random(3);
        for (int i = 0; i < 3; ++i) {
            Steps steps(platform, QStringLiteral("test "));
            RunRows run;
            GenerateRows({path, path}, 5, {}, random, steps, run, {}, &cache);
            QCOMPARE(run.rows.size(), std::size_t{5});
        }
        QCOMPARE(cache.reads(), 1);
        QVERIFY(platform.boxes.isEmpty());
    }

    void countConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("plain") << "5" << 5;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("negative") << "-4" << -4;
        QTest::newRow("2.5 to even") << "2.5" << 2;
        QTest::newRow("3.5 to even") << "3.5" << 4;
        QTest::newRow("0.5 to even") << "0.5" << 0;
        QTest::newRow("blanks before") << "  12" << 12;
        QTest::newRow("prefix only") << "12abc" << 12;
        QTest::newRow("exponent") << "1e3" << 1000;
        QTest::newRow("exponent without digits stops") << "7e" << 7;
        QTest::newRow("upper limit") << "32767" << 32767;
        QTest::newRow("lower limit") << "-32768" << -32768;
        QTest::newRow("plus sign") << "+3" << 3;
        QTest::newRow("point first") << ".6" << 1;
    }
    void countConversion()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(ParseCount16(text), count);
    }

    void countOutOfRangeOverflows()
    {
        for (const char* text : {"40000", "32767.5", "-32769", "1e400"}) {
            try {
                ParseCount16(QString::fromLatin1(text));
                QFAIL(text);
            } catch (const Error& e) {
                QCOMPARE(e.description(), QStringLiteral("Overflow"));
            }
        }
    }

    void numericTest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("digits") << "12" << true;
        QTest::newRow("blanks around") << "  12  " << true;
        QTest::newRow("exponent") << "1.5e3" << true;
        QTest::newRow("sign") << "-3" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("digits then letter") << "12a" << false;
        QTest::newRow("words") << "five" << false;
    }
    void numericTest()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(IsNumeric(text), numeric);
    }

    // The user's locale may write the decimal point as a comma: both it and "." read as
    // one, in the numeric test and in the count alike.
    void localeDecimalSeparator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<int>("count");
        const QChar comma(u',');
        QTest::newRow("comma locale, comma") << "2,5" << comma << true << 2;
        QTest::newRow("comma locale, to even") << "3,5" << comma << true << 4;
        QTest::newRow("comma locale, point still") << "3.5" << comma << true << 4;
        QTest::newRow("comma locale, exponent") << " 1,5e1 " << comma << true << 15;
        QTest::newRow("comma locale, two separators") << "2,5,1" << comma << false << 2;
        QTest::newRow("comma locale, mixed") << "2.5,1" << comma << false << 2;
        QTest::newRow("point locale, comma") << "2,5" << QChar() << false << 2;
    }
    void localeDecimalSeparator()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(bool, numeric);
        QFETCH(int, count);
        QCOMPARE(IsNumeric(text, separator), numeric);
        QCOMPARE(ParseCount16(text, separator), count);
    }

    void seededSourceIsReproducibleAndIgnoresReseed()
    {
        RandomSource a(42), b(42);
        for (int i = 0; i < 100; ++i) {
            b.reseed();
            QCOMPARE(a.next(), b.next());
        }
        // The generator is xoshiro256** seeded by SplitMix64: its first output for seed 0
        // is fixed forever, or seeded runs would change between versions.
        RandomSource zero(0);
        QCOMPARE(zero.next(), Q_UINT64_C(0x99EC5F36CB75F2B4));
    }

    void unseededDrawsDifferWithinOneTick()
    {
        RandomSource random;
        QSet<quint64> seen;
        for (int i = 0; i < 1000; ++i) {
            random.reseed();
            seen.insert(random.next());
        }
        QCOMPARE(seen.size(), 1000);
    }

    void picksReachEveryLine()
    {
        RandomSource random(7);
        QList<int> hits(5, 0);
        for (int i = 0; i < 5000; ++i)
            ++hits[static_cast<int>(random.pick(5))];
        for (int h : hits)
            QVERIFY(h > 800 && h < 1200);
        // Files longer than 2^24 lines: a single-precision draw could never reach the end.
        const std::uint64_t big = (1ULL << 31) - 1;
        std::uint64_t highest = 0;
        for (int i = 0; i < 20000; ++i)
            highest = std::max(highest, random.pick(big));
        QVERIFY(highest > big - big / 1000);
    }

    void sentencesFollowTheJoinRules_data()
    {
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<bool>("space");
        QTest::addColumn<QByteArray>("row");
        QTest::newRow("space") << QList<QByteArray>{"one", "six"} << true << QByteArray("one six");
        QTest::newRow("no space") << QList<QByteArray>{"one", "six"} << false
                                  << QByteArray("onesix");
        QTest::newRow("empty file between keeps two blanks")
            << QList<QByteArray>{"one", "", "six"} << true << QByteArray("one  six");
        QTest::newRow("empty file first is trimmed")
            << QList<QByteArray>{"", "one", "six"} << true << QByteArray("one six");
        QTest::newRow("blanks inside picks stay")
            << QList<QByteArray>{" a ", " b "} << true << QByteArray("a   b");
        QTest::newRow("tabs are not trimmed")
            << QList<QByteArray>{"\ta", "b\t"} << true << QByteArray("\ta b\t");
        QTest::newRow("no space trims the outer blanks too")
            << QList<QByteArray>{" x ", " y "} << false << QByteArray("x  y");
    }
    void sentencesFollowTheJoinRules()
    {
        QFETCH(QList<QByteArray>, files);
        QFETCH(bool, space);
        QFETCH(QByteArray, row);
        std::vector<LineArray> arrays;
        for (const QByteArray& f : files)
            arrays.push_back(LineArray::fromBytes(f));
        std::vector<const LineArray*> pointers;
        for (const LineArray& a : arrays)
            pointers.push_back(&a);
        RandomSource random(1);
        QByteArray out;
        SentenceMaker(random, space).make(pointers, out);
        QCOMPARE(out, row);
    }

    void unreadableFileIsReportedOnceAndEndsTheRun()
    {
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", "one\r\ntwo\r\n");
        const QString missing = dir.filePath("missing.txt");
        FakePlatform platform;
        Steps steps(platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton2_Click "));
        RandomSource random(3);
        RunRows run;
        GenerateRows({a, missing, a}, 50, {}, random, steps, run);
        QCOMPARE(run.rows.size(), std::size_t{0});
        QCOMPARE(platform.errorTexts().size(), 1);
        const QString text = platform.errorTexts().first();
        QVERIFY2(text.contains(missing +
                               "\r\nin Wordloom2021/08/31.Form1.PushButton2_Click at line 112\r\r"),
                 qPrintable(text));
    }

    // A count below 1 makes nothing, so nothing is read and nothing checked: no file is
    // opened (a missing one gives no box) and a source list too long for 16 bits is not
    // reported either.
    void countBelowOneReadsNothing()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.txt");
        QStringList tooMany;
        for (int i = 0; i < 32768; ++i)
            tooMany.append(missing);
        for (const int count : {0, -4, -32768}) {
            for (const QStringList& paths : {QStringList{missing}, tooMany}) {
                FakePlatform platform;
                Steps steps(platform, QStringLiteral("loc "));
                RandomSource random(3);
                RunRows run;
                GenerateRows(paths, count, {}, random, steps, run);
                QCOMPARE(run.rows.size(), std::size_t{0});
                QVERIFY(platform.boxes.isEmpty());
            }
        }
    }

    void doubleSpacingAddsEmptyRows()
    {
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", "one\r\ntwo\r\nthree\r\n");
        const QString b = writeFile(dir.path(), "b.txt", "four\r\n5\r\nsix\r\n");
        FakePlatform platform;
        Steps steps(platform, QStringLiteral("loc "));
        RandomSource random(9);
        RunRows run;
        GenerateRows({a, b}, 3, JoinOptions{true, true}, random, steps, run);
        const std::vector<QByteArray>& rows = run.rows;
        QCOMPARE(rows.size(), std::size_t{6});
        const QRegularExpression sentence("^(one|two|three) (four|5|six)$");
        for (int i = 0; i < 6; ++i) {
            if (i % 2)
                QVERIFY(rows[i].isEmpty());
            else
                QVERIFY2(sentence.match(QString::fromLatin1(rows[i])).hasMatch(),
                         qPrintable(QString::fromLatin1(rows[i])));
        }
        QVERIFY(platform.boxes.isEmpty());
    }

    // The window's run into blocks gives the rows that making each sentence on its own
    // gives (SentenceMaker, the rule every generator shares), byte for byte, from the same
    // seed: empty rows, rows around the display's cut, a row of 10 MB, with both joins and
    // spacer rows; every row a view of the run's own blocks.
    void runIntoBlocksMakesTheSameRows_data()
    {
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<bool>("space");
        QTest::addColumn<bool>("doubleSpace");
        QTest::addColumn<int>("count");
        const QByteArray around = QByteArray(3999, 'a') + "\r\n" + QByteArray(4000, 'b') + "\r\n" +
                                  QByteArray(4001, 'c') + "\r\n";
        const QByteArray tenMegabytes = QByteArray(10 << 20, 'm') + "\r\nx";
        QTest::newRow("empty rows")
            << QList<QByteArray>{"\r\n\r\n", " \r\n"} << true << false << 300;
        QTest::newRow("around the cut, spacer rows")
            << QList<QByteArray>{around, "\r\n"} << false << true << 200;
        QTest::newRow("ten megabytes")
            << QList<QByteArray>{tenMegabytes, " y \r\n"} << true << false << 6;
        QTest::newRow("short words, many rows")
            << QList<QByteArray>{"a\r\nbb\r\n ccc\r\n", "d \r\ne\r\n", "f\r\n"} << true << false
            << 32767;
    }
    void runIntoBlocksMakesTheSameRows()
    {
        QFETCH(QList<QByteArray>, files);
        QFETCH(bool, space);
        QFETCH(bool, doubleSpace);
        QFETCH(int, count);
        QTemporaryDir dir;
        QStringList paths;
        for (int f = 0; f < files.size(); ++f)
            paths << writeFile(dir.path(), QStringLiteral("%1.txt").arg(f), files[f]);
        FakePlatform platform;
        Steps steps(platform, QStringLiteral("loc "));
        const JoinOptions options{space, doubleSpace};

        std::vector<QByteArray> oneByOne;
        std::vector<LineArray> lines;
        for (const QString& path : paths)
            lines.push_back(ReadFileLines(path));
        std::vector<const LineArray*> pointers;
        for (const LineArray& file : lines)
            pointers.push_back(&file);
        RandomSource first(77);
        SentenceMaker maker(first, space);
        for (int i = 0; i < count; ++i) {
            QByteArray sentence;
            maker.make(pointers, sentence);
            oneByOne.push_back(sentence);
            if (doubleSpace)
                oneByOne.emplace_back();
        }
        RunRows run;
        RandomSource second(77);
        GenerateRows(paths, count, options, second, steps, run);

        QVERIFY(platform.boxes.isEmpty());
        QCOMPARE(run.rows.size(), oneByOne.size());
        QVERIFY(run.bytes);
        for (size_t i = 0; i < oneByOne.size(); ++i)
            QCOMPARE(run.rows[i], oneByOne[i]);
        QVERIFY(run.bytes->blocks() <= 2);
        qsizetype bytes = 0;
        for (const QByteArray& row : run.rows)
            bytes += row.size();
        QCOMPARE(run.bytes->used(), static_cast<std::size_t>(bytes));
    }
};

QTEST_GUILESS_MAIN(TestGenerate)
#include "tst_generate.moc"
