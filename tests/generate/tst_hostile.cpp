// SPDX-License-Identifier: MIT
// Word files that users do not mean to feed the generator, but do: very large, very
// many lines, bytes that are not text, and paths at and past the system's limit.
#include "generate/RFTSFSO.h"
#include "generate/RandomSource.h"
#include "generate/SentenceGenerator.h"
#include "platform/Error.h"
#include "platform/Steps.h"
#include "support/FakePlatform.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace wl;
using wl::test::writeFile;

namespace {

const QString kLocation = QStringLiteral("in Wordloom2021/08/31.Form1.PushButton2_Click ");

// Line i of a generated word file: its number, so a pick tells which line it came from.
QByteArray numberedLine(qsizetype i, int width)
{
    QByteArray line = QByteArray::number(i).rightJustified(8, '0');
    line += ' ';
    line += QByteArray(width - line.size(), char('a' + i % 26));
    return line;
}

// Writes `lines` numbered lines of `width` bytes each, every line end one of `ends` in
// turn, in blocks so the test never holds the file twice.
QString writeNumberedFile(const QString& path, qsizetype lines, int width,
                          const QList<QByteArray>& ends)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray block;
    for (qsizetype i = 0; i < lines; ++i) {
        block += numberedLine(i, width);
        block += ends.at(i % ends.size());
        if (block.size() >= (1 << 22) || i + 1 == lines) {
            if (file.write(block) != block.size())
                return QString();
            block.clear();
        }
    }
    return file.error() == QFileDevice::NoError ? path : QString();
}

// The line number of a pick, checking that the pick is a whole line of the file.
qsizetype lineNumberOf(const QByteArray& pick, int width)
{
    if (pick.size() != width || pick.at(8) != ' ')
        return -1;
    bool ok = false;
    const qsizetype i = pick.left(8).toLongLong(&ok);
    return ok && pick == numberedLine(i, width) ? i : -1;
}

// Makes `count` sentences from the files, as "Start Generating" with blanks between picks.
QList<QByteArray> generate(const QStringList& paths, int count, FakePlatform& platform,
                           quint64 seed = 7)
{
    Steps steps(platform, kLocation);
    RandomSource random(seed);
    RunRows run;
    GenerateRows(paths, count, JoinOptions{true, false}, random, steps, run);
    // Copies: the run's rows are views of its blocks, which go with it.
    QList<QByteArray> rows;
    for (const QByteArray& row : run.rows)
        rows.append(QByteArray(row.constData(), row.size()));
    return rows;
}

}  // namespace

class TestHostile : public QObject {
    Q_OBJECT
private slots:
    // A word file of 200 MiB: read whole, its lines in order, picks from all over it.
    // The file lives in the test's own folder and is gone when the test ends.
    void wordFileOf200MiB()
    {
        QTemporaryDir dir;
        constexpr int width = 98;  // with CR LF, 100 bytes a line
        constexpr qsizetype lines = 200 * 1024 * 1024 / 100;
        const QString big = writeNumberedFile(dir.filePath("big.txt"), lines, width, {"\r\n"});
        QVERIFY(!big.isEmpty());
        QCOMPARE(QFileInfo(big).size(), qint64(lines) * 100);
        QVERIFY(QFileInfo(big).size() >= 200 * 1000 * 1000);

        {
            const LineArray read = ReadFileLines(big);
            QCOMPARE(read.size(), lines);
            QCOMPARE(read.line(0), numberedLine(0, width));
            QCOMPARE(read.line(lines / 2), numberedLine(lines / 2, width));
            QCOMPARE(read.line(lines - 1), numberedLine(lines - 1, width));
        }

        const QString small = writeFile(dir.path(), "small.txt", "end\r\n");
        FakePlatform platform;
        const QList<QByteArray> rows = generate({big, small}, 1000, platform);
        QVERIFY(platform.boxes.isEmpty());
        QCOMPARE(rows.size(), 1000);
        qsizetype highest = 0;
        for (const QByteArray& row : rows) {
            QVERIFY2(row.endsWith(" end"), row.constData());
            const qsizetype i = lineNumberOf(row.chopped(4), width);
            QVERIFY2(i >= 0 && i < lines, row.constData());
            highest = std::max(highest, i);
        }
        QVERIFY(highest > lines * 9 / 10);

        QVERIFY(QFile::remove(big));
        QVERIFY(!QFileInfo::exists(big));
    }

    // A million lines with every kind of line end: each one is a line, none is lost or
    // joined, and the picks reach both ends of the file.
    void millionLines()
    {
        QTemporaryDir dir;
        constexpr int width = 12;
        constexpr qsizetype lines = 1000000;
        const QString path =
            writeNumberedFile(dir.filePath("million.txt"), lines, width, {"\r\n", "\n", "\r"});
        QVERIFY(!path.isEmpty());

        const LineArray read = ReadFileLines(path);
        QCOMPARE(read.size(), lines);
        for (qsizetype i : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), lines / 3,
                            lines - 2, lines - 1})
            QCOMPARE(read.line(i), numberedLine(i, width));

        FakePlatform platform;
        const QList<QByteArray> rows = generate({path}, 2000, platform);
        QVERIFY(platform.boxes.isEmpty());
        QCOMPARE(rows.size(), 2000);
        qsizetype lowest = lines;
        qsizetype highest = 0;
        for (const QByteArray& row : rows) {
            const qsizetype i = lineNumberOf(row, width);
            QVERIFY2(i >= 0, row.constData());
            lowest = std::min(lowest, i);
            highest = std::max(highest, i);
        }
        QVERIFY(lowest < lines / 100);
        QVERIFY(highest > lines - lines / 100);
    }

    // Lines that are not valid UTF-8 (nor any text) are picked and joined byte for byte:
    // nothing is decoded, replaced or dropped on the way to the results.
    void invalidUtf8Lines()
    {
        const QList<QByteArray> lines{
            "caf\xE9",  // Latin-1
            "\xFF\xFE"
            "ab",            // bytes no UTF-8 text holds
            "\xC0\xAF",      // an overlong "/"
            "\xED\xA0\x80",  // a UTF-16 surrogate written as UTF-8
            "\xE2\x82",      // a sequence cut short
            "\x80\x80\x80",  // continuation bytes alone
            QByteArray("nul\0inside", 10),
            "\xF4\x90\x80\x80",    // past U+10FFFF
            "\x1B[31mred\x1B[0m",  // a terminal's escape codes
        };
        QTemporaryDir dir;
        QByteArray bytes;
        for (const QByteArray& line : lines)
            bytes += line + "\r\n";
        const QString words = writeFile(dir.path(), "bytes.txt", bytes);
        const QString second = writeFile(dir.path(), "second.txt", "\xE9t\xE9\r\n");

        FakePlatform platform;
        const QList<QByteArray> rows = generate({words, second}, 300, platform);
        QVERIFY(platform.boxes.isEmpty());
        QCOMPARE(rows.size(), 300);
        QSet<QByteArray> seen;
        for (const QByteArray& row : rows) {
            QVERIFY(row.endsWith(" \xE9t\xE9"));
            const QByteArray pick = row.chopped(4);
            QVERIFY2(lines.contains(pick), pick.toHex().constData());
            seen.insert(pick);
        }
        QCOMPARE(seen.size(), lines.size());
    }

    // A path of 4,000 characters is read like any other; one past the system's limit, or
    // with a name longer than a folder entry may be, is an error that names the path, and
    // the run reports it once and ends.
    void longPaths()
    {
        QTemporaryDir dir;
        QString folder = dir.path();
        const QString name = QStringLiteral("words.txt");
        while (folder.size() + 1 + 250 + 1 + name.size() <= 4000)
            folder += '/' + QString(250, QLatin1Char('d'));
        folder += '/' + QString(4000 - folder.size() - 2 - name.size(), QLatin1Char('e'));
        QVERIFY(QDir().mkpath(folder));
        const QString path = writeFile(folder, name, "long\r\nway\r\n");
        QCOMPARE(path.size(), 4000);
        QCOMPARE(ReadFileLines(path).line(1), QByteArray("way"));

        FakePlatform platform;
        QCOMPARE(generate({path, path}, 3, platform).size(), 3);
        QVERIFY(platform.boxes.isEmpty());

        const QString tooLong = folder + '/' + QString(5000 - folder.size() - 1, QLatin1Char('f'));
        const QString longName = dir.path() + '/' + QString(300, QLatin1Char('n'));
        for (const QString& refused : {tooLong, longName}) {
            try {
                ReadFileLines(refused);
                QFAIL("no error");
            } catch (const Error& e) {
                QCOMPARE(e.description(), systemErrorText(ENAMETOOLONG) + ": " + refused);
            }
            FakePlatform failing;
            QVERIFY(generate({path, refused}, 5, failing).isEmpty());
            QCOMPARE(failing.errorTexts().size(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
