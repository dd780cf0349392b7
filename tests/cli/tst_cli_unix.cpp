// SPDX-License-Identifier: MIT
#include "CommandRun.h"
#include "cli/CommandOptions.h"
#include "cli/FileStats.h"
#include "cli/Progress.h"
#include "cli/SecureRandom.h"
#include "support/FileFixtures.h"
#include "support/TestFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace wl;
using wl::test::makeNotAFile;
using wl::test::readFile;
using wl::test::writeFile;

namespace {

// For every number of `bits` bits as the first draw: which index it gives, or that it
// is drawn again. Every index must stand for the same number of numbers.
void checkEveryNumber(std::uint64_t n, int bits)
{
    const std::uint64_t numbers = std::uint64_t{1} << bits;
    std::vector<std::uint64_t> hits(n, 0);
    std::uint64_t rejected = 0;
    // The largest number is always taken: its low bits, 2^bits - n, are never below
    // 2^bits mod n.
    const std::uint64_t accepted = numbers - 1;
    for (std::uint64_t w = 0; w < numbers; ++w) {
        int draws = 0;
        const std::uint64_t index =
            cli::UniformBelow(n, bits, [&] { return draws++ == 0 ? w : accepted; });
        QVERIFY(index < n);
        if (draws > 1)
            ++rejected;
        else
            ++hits[index];
    }
    QCOMPARE(rejected, numbers % n);
    for (std::uint64_t i = 0; i < n; ++i)
        QCOMPARE(hits[i], numbers / n);
}

// Counts up from 1, a word at a time.
struct CountingWords {
    std::uint64_t last = 0;
    std::uint64_t next() { return ++last; }
};

// The names of the options in the command's table (-n and --count both), or of those
// that take a value.
QSet<QString> tableNames(bool takingValue)
{
    QSet<QString> names;
    for (const cli::OptionEntry& option : cli::OptionTable()) {
        if (takingValue && option.value == nullptr)
            continue;
        names.insert(QString::fromLatin1(option.name));
        if (option.shortName != 0)
            names.insert(QStringLiteral("-") + QLatin1Char(option.shortName));
    }
    return names;
}

}  // namespace

class TestCliUnix : public QObject {
    Q_OBJECT
private slots:
    // The pick rule, checked over every number of a few sizes: no index is favoured,
    // and exactly 2^bits mod n numbers are drawn again.
    void uniformPicksAreExact()
    {
        for (std::uint64_t n = 1; n <= 256 && !QTest::currentTestFailed(); ++n)
            checkEveryNumber(n, 8);
        for (const std::uint64_t n : {3, 1000, 40000, 65535, 65536})
            if (!QTest::currentTestFailed())
                checkEveryNumber(n, 16);
        for (const std::uint64_t n : {5, 20000})
            if (!QTest::currentTestFailed())
                checkEveryNumber(n, 21);
        if (QTest::currentTestFailed())
            return;
        // 64 bits: 2^64 mod 6 is 4, so the words whose product with 6 leaves 0 or 2 in
        // the low half are drawn again; the one after them decides.
        const std::uint64_t lowTwo = 3074457345618258603ULL;  // (2^64 + 2) / 6
        for (const std::uint64_t first : {std::uint64_t{0}, lowTwo}) {
            int draws = 0;
            const std::uint64_t index =
                cli::UniformBelow(6, 64, [&] { return draws++ == 0 ? first : ~std::uint64_t{0}; });
            QCOMPARE(draws, 2);
            QCOMPARE(index, std::uint64_t{5});
        }
        int draws = 0;
        cli::UniformBelow(6, 64, [&] { return ++draws, lowTwo + 1; });
        QCOMPARE(draws, 1);
    }

    // Picks take their bits from the source's words in order, lowest first, none used
    // twice and none skipped, whatever sizes are asked in turn.
    void bitsAreTakenInOrder()
    {
        cli::BitReader<CountingWords> reader;
        CountingWords words;
        std::vector<bool> expected;
        std::vector<bool> taken;
        for (int round = 0; round < 40; ++round) {
            for (const int count : {1, 7, 21, 64, 63, 2, 33, 64, 64, 15}) {
                const std::uint64_t value = reader.take(count);
                QVERIFY(count == 64 || value >> count == 0);
                for (int b = 0; b < count; ++b)
                    taken.push_back((value >> b) & 1);
            }
        }
        while (expected.size() < taken.size()) {
            const std::uint64_t word = words.next();
            for (int b = 0; b < 64; ++b)
                expected.push_back((word >> b) & 1);
        }
        expected.resize(taken.size());
        QVERIFY(taken == expected);
    }

    // The system's source through the rule: counts over many draws at a small n that
    // is no power of two stay within what chance allows.
    void securePicksAreUniform()
    {
        cli::SecureRandom random;
        constexpr int kN = 6;
        constexpr int kDraws = 600000;
        std::array<int, kN> counts{};
        for (int i = 0; i < kDraws; ++i)
            ++counts[random.below(kN)];
        double chiSquare = 0;
        for (const int count : counts) {
            const double expected = double(kDraws) / kN;
            chiSquare += (count - expected) * (count - expected) / expected;
        }
        // Five degrees of freedom: above 40 once in about twelve million runs.
        QVERIFY2(chiSquare < 40, qPrintable(QString::number(chiSquare)));
        for (int i = 0; i < 100; ++i)
            QCOMPARE(random.below(1), std::uint64_t{0});
    }

    // A --secure run makes the window's sentences from every combination, and with
    // --unique stops at the different sentences the files allow.
    void secureRunsPickEveryCombination()
    {
        QTemporaryDir dir;
        const QString a = writeFile(dir.path(), "a.txt", "red\r\ngreen\r\nblue\r\n");
        const QString b = writeFile(dir.path(), "b.txt", "fox\r\nowl\r\n");
        QSet<QByteArray> all;
        for (const char* x : {"red", "green", "blue"})
            for (const char* y : {"fox", "owl"})
                all.insert(QByteArray(x) + ' ' + y);

        const Run plain = run({"--secure", "-n", "600", "--lf", a, b});
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(plain.err, QByteArray());
        QList<QByteArray> rows = plain.out.split('\n');
        QCOMPARE(rows.takeLast(), QByteArray());
        QCOMPARE(rows.size(), 600);
        QCOMPARE(QSet<QByteArray>(rows.cbegin(), rows.cend()), all);

        const Run unique = run({"--secure", "--unique", "-n", "10", "--format", "csv", a, b});
        QCOMPARE(unique.exitCode, 3);
        const QList<QByteArray> fields = unique.out.split(',');
        QCOMPARE(fields.size(), 6);
        QCOMPARE(QSet<QByteArray>(fields.cbegin(), fields.cend()), all);
        QCOMPARE(unique.err, QByteArray("wordloom-generate: --unique: these files make only 6 "
                                        "different sentences; wrote 6 of 10\n"));
        // A secure shard draws from every combination, not from a share of them.
        const Run shard = run({"--secure", "--unique", "--shard", "2/2", "-n", "20", a, b});
        QCOMPARE(shard.exitCode, 3);
        QCOMPARE(shard.err, QByteArray("wordloom-generate: --unique: these files make only 6 "
                                       "different sentences; wrote 6 of 10\n"));
    }

    // --secure --unique asked for every combination of many: the last few are found
    // only one draw in a hundred thousand or more, which must not end the run early, and
    // duplicate lines still end it on the count of different sentences, not a give-up.
    void secureUniqueFindsTheLastCombinations()
    {
        QTemporaryDir dir;
        QByteArray lines;
        for (int i = 0; i < 1000; ++i)
            lines += QByteArray::number(i) + "\r\n";
        const QString a = writeFile(dir.path(), "a.txt", lines);
        const QString b = writeFile(dir.path(), "b.txt", lines);
        const Run all = run({"--secure", "--unique", "-n", "1000000", "--lf", a, b});
        QCOMPARE(all.err, QByteArray());
        QCOMPARE(all.exitCode, 0);
        QList<QByteArray> rows = all.out.split('\n');
        QCOMPARE(rows.takeLast(), QByteArray());
        QCOMPARE(QSet<QByteArray>(rows.cbegin(), rows.cend()).size(), 1000000);

        const QString dup = writeFile(dir.path(), "dup.txt", "a\r\na\r\nb\r\n");
        const Run dups = run({"--secure", "--unique", "-n", "5", dup});
        QCOMPARE(dups.exitCode, 3);
        QCOMPARE(dups.err, QByteArray("wordloom-generate: --unique: these files make only 2 "
                                      "different sentences; wrote 2 of 5\n"));
    }

    // A --secure shard makes its own slice's count, whether its combinations are drawn
    // without putting back (few of them) or drawn and retried (many).
    void secureShardsMakeTheirSlice_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("few combinations") << QByteArray("a\nb\nc\n") << QStringList{};
        QTest::newRow("few combinations, unique")
            << QByteArray("a\nb\nc\n") << QStringList{"--unique"};
        QByteArray many;
        for (int i = 0; i < 5000; ++i)
            many += QByteArray::number(i) + '\n';
        QTest::newRow("many combinations, unique") << many << QStringList{"--unique"};
    }

    void secureShardsMakeTheirSlice()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, extra);
        QTemporaryDir dir;
        const QString words = writeFile(dir.path(), "w.txt", lines);
        for (const char* shard : {"1/4", "2/4", "4/4"}) {
            const Run part = run(QStringList{"--secure", "--shard", shard, "-n", "8", "--lf"} +
                                 extra + QStringList{words});
            QCOMPARE(part.err, QByteArray());
            QCOMPARE(part.exitCode, 0);
            QCOMPARE(part.out.count('\n'), 2);
        }
    }

    // "-" is standard input, read whole and then used like the file with its bytes.
    void standardInputIsAWordFile_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray words = "one\r\ntwo\nthree\rfour\r\n\r\nsix";
        QTest::newRow("local") << QStringList() << words;
        QTest::newRow("--unique walks it all")
            << QStringList{"--unique", "--format", "csv"} << words;
        QByteArray utf16 = "\xFF\xFE";
        for (const char c : QByteArray("caf\xE9\r\nna\xEFve\r\n"))
            utf16.append(c).append('\0');
        QTest::newRow("auto, UTF-16") << QStringList{"--encoding", "auto"} << utf16;
    }
    void standardInputIsAWordFile()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString words = writeFile(dir.path(), "words.txt", bytes);
        const QString other = writeFile(dir.path(), "other.txt", "x\r\ny\r\n");
        const QStringList seeded = options + QStringList{"--seed", "11", "-n", "40"};
        const Run fromFile = run(seeded + QStringList{other, words});
        const Run fromInput = run(seeded + QStringList{other, "-"}, bytes);
        QCOMPARE(fromInput.err, fromFile.err);
        QCOMPARE(fromInput.exitCode, fromFile.exitCode);
        QCOMPARE(fromInput.out, fromFile.out);
        QVERIFY(!fromInput.out.isEmpty());

        const QStringList encoding =
            options.contains("--encoding") ? QStringList{"--encoding", "auto"} : QStringList();
        const Run stats = run(encoding + QStringList{"--stats", "-"}, bytes);
        QCOMPARE(stats.exitCode, 0);
        const Run fileStats = run(encoding + QStringList{"--stats", words});
        QCOMPARE(stats.out, QString::fromUtf8(fileStats.out).replace(words, "-").toUtf8());
    }

    // What is not a file is named for what it is, as a word file and as -o alike, and
    // an existing output stays as it was. NAME stands for the path given.
    void whatIsNotAFileIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("socket") << "socket"
                                << "NAME is a socket, not a file";
        QTest::newRow("FIFO") << "FIFO"
                              << "Not a regular file: NAME";
        QTest::newRow("folder") << "folder"
                                << "Is a directory: NAME";
    }
    void whatIsNotAFileIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString words = writeFile(dir.path(), "words.txt", "a\r\n");
        const QString target = writeFile(dir.path(), "target.txt", "kept\r\n");
        const QString odd = makeNotAFile(dir.path(), "odd", kind);
        const QByteArray said =
            "wordloom-generate: " + QString(message).replace("NAME", odd).toUtf8() + '\n';

        const Run asWords = run({"-o", target, words, odd});
        QCOMPARE(asWords.exitCode, 1);
        QCOMPARE(asWords.err, said);
        QCOMPARE(readFile(target), QByteArray("kept\r\n"));
        // A FIFO is an output written directly (and refused without a reader elsewhere).
        if (kind != "FIFO") {
            const Run asOutput = run({"-o", odd, words});
            QCOMPARE(asOutput.exitCode, 1);
            QCOMPARE(asOutput.err, said);
        }
        QVERIFY(wl::test::isStillNotAFile(odd, kind));
    }

    // An output in a folder whose path leaves room for the file's name and no more is
    // written, and replaced, as a shell writes it.
    void outputNearThePathLimit()
    {
        QTemporaryDir dir;
        const QString words = writeFile(dir.path(), "words.txt", "a\r\nb\r\n");
        const QString out = wl::test::MakeDeepFolder(dir.path(), 4084) + "/out.txt";
        for (const char* seed : {"1", "2"}) {
            const Run written = run({"--seed", seed, "-n", "3", "-o", out, words});
            QCOMPARE(written.err, QByteArray());
            QCOMPARE(written.exitCode, 0);
            QCOMPARE(readFile(out), run({"--seed", seed, "-n", "3", words}).out);
        }
    }

    // Standard input on a terminal is refused at once: a run waiting for typed words
    // would look like a hang.
    void standardInputOnATerminalIsRefused()
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            QSKIP("no pseudo-terminal");
        const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        QVERIFY(terminal >= 0);
        QTemporaryDir dir;
        writeFile(dir.path(), "a.txt", "a\r\n");
        const QString target = writeFile(dir.path(), "out.txt", "kept\r\n");
        const int devNull = ::open("/dev/null", O_WRONLY);
        const Run result = runBytes({"-o", "out.txt", "a.txt", "-"}, dir.path(), devNull, terminal);
        ::close(devNull);
        ::close(terminal);
        ::close(master);
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err, QByteArray("wordloom-generate: standard input is a terminal: give "
                                        "the word file - through a pipe or a redirection\n"));
        QCOMPARE(readFile(target), QByteArray("kept\r\n"));
    }

    // The figure --stats prints after the number of possible sentences.
    void entropyIsTheSumOfLog2()
    {
        QCOMPARE(cli::EntropyBits({}), 0.0);
        QCOMPARE(cli::EntropyBits({1, 1}), 0.0);
        QCOMPARE(cli::EntropyBits({1024, 1024, 2}), 21.0);
        // Past 64 bits of combinations the figure still holds.
        QCOMPARE(cli::EntropyBits({1ULL << 40, 1ULL << 40}), 80.0);
    }

    // The progress bar on a terminal: it must show within about a second of the start
    // whichever way the run makes its rows, threads reporting a block at a time
    // included. The bar shows the rows done when it is drawn: a bar drawn on time shows
    // a count far below the 2^29 rows a clock read once every 8,192 block reports would
    // wait for, on any machine.
    void progressBarShowsWithinASecond_data()
    {
        QTest::addColumn<QString>("options");
        QTest::newRow("one thread") << "-j 1";
        QTest::newRow("two threads") << "-j 2";
        QTest::newRow("shard") << "-j 2 --shard 2/3";
    }
    void progressBarShowsWithinASecond()
    {
        if (QStandardPaths::findExecutable("script").isEmpty())
            QSKIP("script (util-linux) is not installed");
        QFETCH(QString, options);
        QTemporaryDir dir;
        writeFile(dir.path(), "a.txt", "alpha\r\nbeta\r\n");
        writeFile(dir.path(), "b.txt", "gamma\r\ndelta\r\n");
        const QString command = QStringLiteral(
                                    "'%1' --seed 1 -n 1000000000000 %2 -o /dev/null "
                                    "a.txt b.txt")
                                    .arg(commandPath(), options);
        QProcess terminal;
        terminal.setWorkingDirectory(dir.path());
        terminal.start("script", {"-qefc", command, "/dev/null"});
        QVERIFY(terminal.waitForStarted());
        const QRegularExpression bar(QStringLiteral("\\] +\\d+%  (\\d+)/\\d+ "));
        QByteArray shown;
        QRegularExpressionMatch match;
        QDeadlineTimer guard(120000);
        while (!(match = bar.match(QString::fromLatin1(shown))).hasMatch() && !guard.hasExpired() &&
               terminal.state() == QProcess::Running) {
            terminal.waitForReadyRead(1000);
            shown += terminal.readAll();
        }
        terminal.kill();
        terminal.waitForFinished();
        QVERIFY2(match.hasMatch(), shown.constData());
        QVERIFY2(match.captured(1).toULongLong() < (1ULL << 29), shown.constData());
    }

    // The bar goes only to a terminal that is not where the rows go, whatever name leads
    // there: the devices are compared, not the names.
    void progressBarOnlyWhereTheRowsAreNot()
    {
        const auto openTerminal = [](int& master) {
            master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
                return QByteArray();
            return QByteArray(::ptsname(master));
        };
        int master = -1;
        int otherMaster = -1;
        const QByteArray name = openTerminal(master);
        const QByteArray otherName = openTerminal(otherMaster);
        if (name.isEmpty() || otherName.isEmpty())
            QSKIP("no pseudo-terminal here");
        const int error = ::open(name.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        // Standard output as a copy of the same terminal, opened anew.
        const int rows = ::open(name.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QTemporaryDir dir;
        const QString file = writeFile(dir.path(), "rows.txt", "");
        const QByteArray fdName = "/dev/fd/" + QByteArray::number(error);
        struct Case {
            QByteArray output;
            bool wanted;
        };
        const Case cases[] = {
            {"", false},
            {"-", false},
            {name, false},
            {fdName, false},
            {"/dev/tty", false},
            {otherName, true},
            {QFile::encodeName(file), true},
            {QFile::encodeName(dir.path() + "/new.txt"), true},
            {"/dev/null", true},
        };
        for (const Case& c : cases)
            QVERIFY2(cli::Progress::wanted(c.output, error, rows) == c.wanted,
                     c.output.constData());
        // Standard output elsewhere: the bar is wanted there, and never off a terminal.
        const int plain = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(cli::Progress::wanted("-", error, plain));
        QVERIFY(!cli::Progress::wanted(QFile::encodeName(file), plain, rows));
        for (const int fd : {master, otherMaster, error, rows, plain})
            ::close(fd);
    }

    // The README's passphrase example shows the program's own entropy line, and its
    // note on --unique names every run that keeps a record of the sentences.
    void readmeSaysWhatTheProgramDoes()
    {
        QTemporaryDir dir;
        QByteArray words;
        for (int i = 0; i < 7776; ++i)
            words += "w" + QByteArray::number(i) + '\n';
        const QString path = writeFile(dir.path(), "words.txt", words);
        const Run stats = run({"--stats", path, path, path, path});
        QCOMPARE(stats.exitCode, 0);
        const QList<QByteArray> lines = stats.out.split('\n');
        const auto at = std::find_if(lines.cbegin(), lines.cend(), [](const QByteArray& line) {
            return line.startsWith("possible sentences");
        });
        QVERIFY(at != lines.cend() && at + 1 != lines.cend());
        const QByteArray entropy = *(at + 1);
        QVERIFY2(entropy.startsWith("entropy of one sentence: 51.70 bits"), entropy.constData());
        const QByteArray readme = readFile(QStringLiteral(WORDLOOM_SOURCE_DIR "/README.md"));
        QVERIFY(readme.contains("the line after \"possible sentences\":\n    # " + entropy + '\n'));
        QVERIFY(readme.contains("record of the sentences is needed: with `--secure`,"));
    }

    void versionAndHelp()
    {
        const Run version = run({"--version"});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QByteArray("wordloom-generate " WORDLOOM_VERSION "\n"));
        QCOMPARE(run({"--version", "--bogus"}).out, version.out);

        const Run help = run({"--help"});
        QCOMPARE(help.exitCode, 0);
        for (const QByteArray& line : help.out.split('\n'))
            QVERIFY2(line.size() <= 80, line.constData());
        for (const char* text : {"getrandom", "entropy", "of - is"})
            QVERIFY2(help.out.contains(text), text);
    }

    // What bash completes, given the words of the line as bash splits them (shell
    // words: '' is the empty word under the cursor). bash splits "--format=" into
    // "--format", "=" and ""; a name may hold a line end; after "--" every word is a
    // word file, dashes or not. The user's shell may fail on a glob that matches
    // nothing (failglob); completion must work there and leave the options as they were.
    void bashCompletesOptionsAndFiles_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("expected");
        QTest::newRow("options") << "--se"
                                 << "<--seed><--secure>";
        QTest::newRow("format") << "--format ''"
                                << "<text><csv>";
        QTest::newRow("encoding") << "--encoding a"
                                  << "<auto>";
        QTest::newRow("word file") << "-n 3 wo"
                                   << "<words.txt>";
        QTest::newRow("output") << "-o wo"
                                << "<words.txt>";
        QTest::newRow("count") << "-n ''"
                               << "<>";
        QTest::newRow("--format=") << "--format = ''"
                                   << "<text><csv>";
        QTest::newRow("--encoding=a") << "--encoding = a"
                                      << "<auto>";
        QTest::newRow("line end in a name") << "new"
                                            << "<new\nline.txt>";
        QTest::newRow("dash file after --") << "-- -d"
                                            << "<-dash.txt>";
        QTest::newRow("no such file") << "zz"
                                      << "<>";
        QTest::newRow("shard") << "--shard ''"
                               << "<>";
    }
    void bashCompletesOptionsAndFiles()
    {
        QFETCH(QString, words);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        writeFile(dir.path(), "words.txt", "a\r\n");
        writeFile(dir.path(), "new\nline.txt", "a\r\n");
        writeFile(dir.path(), "-dash.txt", "a\r\n");
        const QString script =
            QStringLiteral("source '" WORDLOOM_SOURCE_DIR
                           "/packaging/completion/wordloom-generate' && "
                           "shopt -s failglob; "
                           "eval \"COMP_WORDS=(wordloom-generate $WORDS)\"; "
                           "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                           "_wordloom_generate 2>/dev/null; printf '<%s>' \"${COMPREPLY[@]}\"; "
                           "shopt -q failglob && ! shopt -q nullglob || echo ' options changed'");
        QProcess bash;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WORDS", words);
        bash.setProcessEnvironment(environment);
        bash.setWorkingDirectory(dir.path());
        bash.start("bash", {"-c", script});
        QVERIFY(bash.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()), expected);
    }

    // The manual page's options and the completion's are the table's, no more, no less;
    // the completion asks for a value after exactly the options that take one.
    void manualAndCompletionNameTheTablesOptions()
    {
        const QByteArray page =
            readFile(QStringLiteral(WORDLOOM_SOURCE_DIR "/docs/man/wordloom-generate.1"));
        const QString options =
            QString::fromUtf8(page).section(".SH OPTIONS", 1, 1).section("\n.SH", 0, 0);
        QSet<QString> inPage;
        const QRegularExpression heading(QStringLiteral("\\.TP\n([^\n]*)"));
        const QRegularExpression roffName(
            QStringLiteral("(?<![\\w\\\\-])((?:\\\\-){1,2}[a-zA-Z](?:[a-z]|\\\\-)*)"));
        for (const auto& item : heading.globalMatch(options))
            for (const auto& name : roffName.globalMatch(item.captured(1)))
                inPage.insert(name.captured(1).replace("\\-", "-"));
        QCOMPARE(inPage, tableNames(false));
        QVERIFY(options.contains(".B \"\\-o \\-\"\nis standard output."));

        const QString completion = QString::fromUtf8(readFile(
            QStringLiteral(WORDLOOM_SOURCE_DIR "/packaging/completion/wordloom-generate")));
        const QString words = completion.section("compgen -W '-", 1, 1).section('\'', 0, 0);
        const QStringList offeredList = ("-" + words).simplified().split(' ');
        const QSet<QString> offered(offeredList.cbegin(), offeredList.cend());
        QCOMPARE(offered, tableNames(false));
        QSet<QString> askValue;
        const QRegularExpression label(QStringLiteral("\n\\s+(-[-|a-z]+)\\)\n"));
        for (const auto& match :
             label.globalMatch(completion.section("case $prev in", 1, 1).section("esac", 0, 0)))
            for (const QString& name : match.captured(1).split('|'))
                askValue.insert(name);
        QCOMPARE(askValue, tableNames(true));
    }

    // The manual page names every option of --help and every exit status, and groff
    // finds nothing to warn about in either page.
    void manualPagesMatchTheHelp()
    {
        const QString folder = QStringLiteral(WORDLOOM_SOURCE_DIR "/docs/man/");
        const QByteArray page = readFile(folder + "wordloom-generate.1");
        QVERIFY(!page.isEmpty());
        const QString help = QString::fromUtf8(run({"--help"}).out);
        const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
        QSet<QString> options;
        for (const auto& match :
             option.globalMatch(help.section("Options:", 1, 1).section("Examples:", 0, 0)))
            options.insert(match.captured(1));
        QVERIFY(options.size() >= 16);
        const QString optionsSection =
            QString::fromUtf8(page).section(".SH OPTIONS", 1, 1).section("\n.SH", 0, 0);
        for (const QString& name : options) {
            QString roff = name;
            roff.replace("-", "\\-");
            QVERIFY2(optionsSection.contains(QRegularExpression(QRegularExpression::escape(roff) +
                                                                QStringLiteral("(?![a-z]|\\\\-)"))),
                     qPrintable(name));
        }
        for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n", ".B 3\n"})
            QVERIFY2(page.contains(status), status);

        if (std::system("command -v groff >/dev/null 2>&1") != 0)
            QSKIP("groff is not installed");
        for (const char* name : {"wordloom-generate.1", "wordloom.1"}) {
            const QByteArray command =
                "groff -ww -z -man " + QFile::encodeName(folder + name) + " 2>&1";
            FILE* pipe = ::popen(command.constData(), "r");
            QVERIFY(pipe);
            QByteArray warnings;
            char buffer[512];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                warnings.append(buffer, qsizetype(got));
            QCOMPARE(::pclose(pipe), 0);
            QVERIFY2(warnings.isEmpty(), warnings.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestCliUnix)
#include "tst_cli_unix.moc"
