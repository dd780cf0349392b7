// SPDX-License-Identifier: MIT
#include "platform/Error.h"
#include "platform/Steps.h"
#include "results/ClipboardCopy.h"
#include "results/CommaDelimited.h"
#include "results/OverwriteQuestion.h"
#include "results/ResultsList.h"
#include "results/TextExport.h"
#include "support/FakePlatform.h"
#include "support/FileFixtures.h"
#include "support/TestFiles.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <vector>

using namespace wl;
using wl::test::AsOrdinaryUser;
using wl::test::FullDisk;
using wl::test::readFile;
using wl::test::writeFile;

// Lets QTest data columns carry lists of raw rows and tables of cells, so they can pass through
// addColumn and QFETCH.
Q_DECLARE_METATYPE(std::vector<QByteArray>)
Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// The location handed to every Steps here; each expected report is built from this same text
// through applicationErrorText, so both sides stay in step if it changes.
const QString kTextLocation = QStringLiteral("in Wordloom2021/08/31.Form1.PushButton6_Click ");
// Put into a target before each export. It is longer than the short expected outputs such as
// "x\r\n", so a leftover tail would show that the target was written over without being cut to the
// new length.
const QByteArray kEarlier = "earlier contents, kept unless replaced whole\r\n";

// Adds the rows one by one through the single-row append; elsewhere the whole vector is passed to
// the other overload.
void fill(ResultsList& list, const std::vector<QByteArray>& rows)
{
    for (const QByteArray& row : rows)
        list.append(row);
}

// The names in a folder, to show that no temporary file was left behind.
QStringList namesIn(const QString& folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file of any kind appears.
    // The list is sorted by QDir's default name order, so comparing it with a fixed list checks
    // both what is there and that nothing else is.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A list of any width for the clipboard copy, which also notes every read of a row
// that is no longer there.
class TestList : public ReportList {
public:
    // One inner list per row. The column count is taken from the first row, so every row must be
    // as wide as the first. Tests shrink this list and ticks together during a copy to stand for
    // rows removed.
    QList<QStringList> cells;
    QList<bool> ticks;
    // Mutable because the const report methods are the ones that count reads past the end.
    mutable int readsPastEnd = 0;

    // An empty list still reports one column.
    int reportColumns() const override { return cells.isEmpty() ? 1 : int(cells.first().size()); }
    int reportRows() const override { return int(cells.size()); }
    QString reportCell(int row, int column) const override
    {
        // Rows are numbered from 1. Any row outside 1..size, such as one read after the lists were
        // shrunk, is counted and answered with an empty cell, so it is never indexed. The column
        // is not checked.
        if (row < 1 || row > cells.size()) {
            ++readsPastEnd;
            return QString();
        }
        return cells[row - 1][column - 1];
    }
    // Same bounds rule as reportCell, answering false for a row that is gone.
    bool reportChecked(int row) const override
    {
        if (row < 1 || row > cells.size()) {
            ++readsPastEnd;
            return false;
        }
        return ticks[row - 1];
    }
};

// Row i starts with the decimal digits of i, padded with 'w' to exactly width bytes. For example,
// with n = 65534 and width 40, the last row is "65534" followed by 35 'w'. The tests below rely on
// that length and suffix.
std::vector<QByteArray> manyRows(int n, int width)
{
    std::vector<QByteArray> rows;
    rows.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        QByteArray row = QByteArray::number(i);
        // Width must be at least the digit count of n for every row to come out exactly width
        // long.
        row.append(QByteArray(width - row.size(), 'w'));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void modelBehaves()
    {
        ResultsList list;
        // The tester checks the model's signals and structure on each change, and reports through
        // QTest failures.
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The bytes are UTF-8 and are compared below with "café", so rows are shown as decoded
        // UTF-8.
        fill(list, {"caf\xC3\xA9", ""});
        // The list now holds four rows: café, an empty row, x and y.
        list.append(std::vector<QByteArray>{"x", "y"});
        QCOMPARE(list.data(list.index(0), Qt::DisplayRole).toString(), QStringLiteral("café"));
        // A row that begins with the bytes of U+FEFF keeps that character on the screen
        // and in the clipboard text; a decoder that takes it for a byte-order mark drops it.
        list.append(QByteArray("\xEF\xBB\xBFz"));
        QCOMPARE(list.data(list.index(list.count() - 1), Qt::DisplayRole).toString(),
                 QString(QChar(0xFEFF)) + "z");
        QCOMPARE(list.reportCell(list.count(), 1), QString(QChar(0xFEFF)) + "z");
        // remove takes a 1-based position, so count() names the last row; this takes out the row
        // just added and leaves four rows.
        list.remove(list.count());
        // Rows begin unchecked and can be checked by the user.
        QCOMPARE(list.data(list.index(0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(list.flags(list.index(0)) & Qt::ItemIsUserCheckable);
        // Model row 1 is position 2 for checked(): model rows count from 0, positions from 1.
        QVERIFY(list.setData(list.index(1), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(list.checked(2));
        list.select(3);
        QCOMPARE(list.currentPosition(), 3);
        // Removing position 3 takes out "x", leaving café, the empty row and y. Positions 0 and 9
        // lie outside 1..count and leave the count at 3, so position 3 now holds "y".
        list.remove(3);
        list.remove(0);
        list.remove(9);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.text(3), QByteArray("y"));
        // clear also sets the current position back to 0.
        list.clear();
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.currentPosition(), 0);
    }

    // Both files, byte for byte, from the same rows; each replaces a longer earlier file.
    void exportedBytes_data()
    {
        // Each row supplies the list's rows, the expected text-file bytes and the expected
        // comma-delimited bytes.
        QTest::addColumn<std::vector<QByteArray>>("rows");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("comma");
        using Rows = std::vector<QByteArray>;
        // The text file ends every row with CRLF, empty rows too. The comma file joins rows with
        // commas and adds no terminator. So a single spacer gives an empty comma file, and a
        // trailing spacer leaves a trailing comma.
        QTest::newRow("empty list") << Rows{} << QByteArray() << QByteArray();
        QTest::newRow("a, spacer, b")
            << Rows{"a", "", "b"} << QByteArray("a\r\n\r\nb\r\n") << QByteArray("a,,b");
        QTest::newRow("one two three")
            << Rows{"one", "two", "three"} << QByteArray("one\r\ntwo\r\nthree\r\n")
            << QByteArray("one,two,three");
        QTest::newRow("single row") << Rows{"x"} << QByteArray("x\r\n") << QByteArray("x");
        QTest::newRow("single spacer") << Rows{""} << QByteArray("\r\n") << QByteArray();
        QTest::newRow("double spaced")
            << Rows{"s1", "", "s2", ""} << QByteArray("s1\r\n\r\ns2\r\n\r\n")
            << QByteArray("s1,,s2,");
        // Bytes go through unchanged in both files: no quoting of commas or quotes, no trimming of
        // blanks, no re-encoding.
        QTest::newRow("awkward rows")
            << Rows{"a,b",
                    "say \"hi\"",
                    "\ttab",
                    "  lead",
                    "trail  ",
                    "caf\xE9",
                    "\xC5\x81\xC3\xB3\x64\xC5\xBA \xE6\x9D\xB1"}
            << QByteArray(
                   "a,b\r\nsay \"hi\"\r\n\ttab\r\n  lead\r\ntrail  \r\ncaf\xE9\r\n"
                   "\xC5\x81\xC3\xB3\x64\xC5\xBA \xE6\x9D\xB1\r\n")
            << QByteArray(
                   "a,b,say \"hi\",\ttab,  lead,trail  ,caf\xE9,\xC5\x81\xC3\xB3\x64\xC5\xBA "
                   "\xE6\x9D\xB1");
    }
    void exportedBytes()
    {
        QFETCH(std::vector<QByteArray>, rows);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, comma);
        QTemporaryDir dir;
        ResultsList list;
        fill(list, rows);
        FakePlatform platform;
        Steps steps(platform, kTextLocation);

        const QString textPath = writeFile(dir.path(), "out.txt", kEarlier);
        // No answer is queued here, because the text export replaces the earlier file without
        // asking. Only the comma export asks, which is why one box is expected.
        WriteTextFile(list, textPath, steps);
        QCOMPARE(readFile(textPath), text);

        const QString commaPath = writeFile(dir.path(), "out.csv", kEarlier);
        platform.answers = {Answer::Yes};
        WriteCommaDelimited(platform, list, commaPath);
        QCOMPARE(readFile(commaPath), comma);

        QCOMPARE(platform.boxes.size(), 1);
        QCOMPARE(platform.boxes[0].text, "Are you sure you wish to overwrite " + commaPath + " ?");
        // Only the two targets remain, so neither export left a temporary file beside them.
        QCOMPARE(namesIn(dir.path()), QStringList({"out.csv", "out.txt"}));
    }

    // A double-spaced run of 32,767 sentences: every one of its 65,534 rows is written.
    void everyRowPast32767()
    {
        QTemporaryDir dir;
        ResultsList list;
        // 65534 rows of 40 bytes each. Every row's first 5 bytes are its number, so the last row
        // ends in 35 'w'.
        list.append(manyRows(65534, 40));
        FakePlatform platform;
        Steps steps(platform, kTextLocation);
        const QString textPath = dir.filePath("t.txt");
        const QString commaPath = dir.filePath("c.txt");
        WriteTextFile(list, textPath, steps);
        WriteCommaDelimited(platform, list, commaPath);
        // Neither target existed, so no overwrite question was asked.
        QVERIFY(platform.boxes.isEmpty());

        const QByteArray text = readFile(textPath);
        // Each row is 40 bytes plus CRLF, so 65534 x 42 bytes in all.
        QCOMPARE(text.size(), 65534 * 42);
        QVERIFY(text.endsWith("\r\n65534" + QByteArray(35, 'w') + "\r\n"));
        const QByteArray comma = readFile(commaPath);
        // There are 40 bytes per row and a comma between each pair, giving 65534 x 40 + 65533 =
        // 65534 x 41 - 1.
        QCOMPARE(comma.size(), 65534 * 41 - 1);
        QCOMPARE(comma.count(','), 65533);
        QVERIFY(comma.endsWith(",65534" + QByteArray(35, 'w')));
    }

    void overwriteQuestion()
    {
        QTemporaryDir dir;
        FakePlatform platform;
        platform.setApplicationTitle("Title");
        // A path that does not exist is confirmed at once, without a box.
        QVERIFY(ConfirmOverwrite(platform, dir.filePath("new file.txt")));
        QVERIFY(platform.boxes.isEmpty());

        const QString existing = writeFile(dir.path(), "old.txt", kEarlier);
        // Answers are used in order, one per question: No refuses, then Yes accepts twice.
        platform.answers = {Answer::No, Answer::Yes, Answer::Yes};
        QVERIFY(!ConfirmOverwrite(platform, existing));
        QVERIFY(ConfirmOverwrite(platform, existing));
        // The folder exists, so a question is asked for it as for a file.
        QVERIFY(ConfirmOverwrite(platform, dir.path()));  // a folder is asked about too
        QCOMPARE(platform.boxes.size(), 3);
        QCOMPARE(platform.boxes[0].text, "Are you sure you wish to overwrite " + existing + " ?");
        QCOMPARE(platform.boxes[0].title, QStringLiteral("Title"));
        QCOMPARE(platform.boxes[0].buttons, Buttons::YesNo);
        QCOMPARE(platform.boxes[0].icon, Icon::None);

        // No leaves the file as it was.
        ResultsList list;
        fill(list, {"new"});
        platform.answers = {Answer::No};
        // With No the export stops before the earlier file is touched.
        WriteCommaDelimited(platform, list, existing);
        QCOMPARE(readFile(existing), kEarlier);
    }

    // Targets that cannot be written: one report at 128 (text) or one Error (comma),
    // nothing created, the earlier file and folder untouched.
    void refusedTargets_data()
    {
        // Each expected message is the system's error text for the way its target fails.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder") << "folder"
                                << "Is a directory";
        QTest::newRow("read-only file") << "read-only.txt"
                                        << "Permission denied";
        QTest::newRow("missing folder") << "missing/out.txt"
                                        << "No such file or directory";
        QTest::newRow("new file, folder takes none") << "closed/new.txt"
                                                     << "Permission denied";
        QTest::newRow("another user's file") << "others.txt"
                                             << "Permission denied";
        QTest::newRow("loop of links") << "loop"
                                       << "Too many levels of symbolic links";
    }
    void refusedTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Open to every user: only the read-only mark can keep the file from being replaced.
        ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
        QDir(dir.path()).mkdir("folder");
        writeFile(dir.path(), "folder/inside.txt", kEarlier);
        const QString readOnly = writeFile(dir.path(), "read-only.txt", kEarlier);
        // Owner and others may read but not write, and no execute bits are left.
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadOther);
        QDir(dir.path()).mkdir("closed");
        ::chmod(QFile::encodeName(dir.filePath("closed")).constData(), 0555);
        // Root's when the tests run as root, and the saver is then another user.
        writeFile(dir.path(), "others.txt", kEarlier);
        // others.txt was written by the running user, so it belongs to someone else only when the
        // tests run as root and the exports run as an ordinary user.
        if (target == "others.txt" && ::geteuid() != 0)
            QSKIP("needs root to save as another user");
        // loop and loop2 point at each other, so opening loop can never reach a file.
        QFile::link("loop2", dir.filePath("loop"));
        QFile::link("loop", dir.filePath("loop2"));
        // Taken after all setup, so any name created or removed by the exports shows up.
        const QStringList before = namesIn(dir.path());

        const QString path = dir.filePath(target);
        ResultsList list;
        fill(list, {"a", "b"});
        FakePlatform platform;
        {
            // Both exports run inside this block as the ordinary user.
            AsOrdinaryUser user;
            Steps steps(platform, kTextLocation);
            // The text export does not throw; its failure comes back as one report through steps.
            // The comma export throws an Error.
            WriteTextFile(list, path, steps);
            platform.answers = {Answer::Yes};
            try {
                WriteCommaDelimited(platform, list, path);
                // Reached only if the comma export returned without throwing.
                QFAIL("the comma-delimited export went on");
            } catch (const Error& e) {
                QCOMPARE(e.description(), message + ": " + path);
            }
        }
        // Only the text export's failure reaches the platform's error texts, and only once; the
        // comma export's Error does not add one.
        QCOMPARE(platform.errorTexts(),
                 QStringList{applicationErrorText(message + ": " + path, kTextLocation, 128)});
        QCOMPARE(namesIn(dir.path()), before);
        QCOMPARE(namesIn(dir.filePath("folder")), QStringList{"inside.txt"});
        QCOMPARE(namesIn(dir.filePath("closed")), QStringList{});
        QCOMPARE(readFile(readOnly), kEarlier);
        QCOMPARE(readFile(dir.filePath("others.txt")), kEarlier);
        // The loop is still a link, so it was not replaced by a file.
        QVERIFY(QFileInfo(dir.filePath("loop")).isSymLink());
    }

    // A disk that fills part-way: one report at 132 for the text file, an Error for the
    // comma-delimited one, and the earlier file is still there as it was.
    void fullDiskKeepsTheEarlierFile()
    {
        QTemporaryDir dir;
        // The folder disk is made with a limit that FullDisk applies between arm and disarm.
        FullDisk disk(dir.filePath("disk"));
        const QString folder = dir.filePath("disk");
        const QString path = writeFile(folder, "results.txt", kEarlier);
        ResultsList list;
        // About 2.7 MB of rows, so each write fills the disk partway rather than failing at open.
        list.append(manyRows(65534, 40));
        FakePlatform platform;
        QString commaError;
        {
            Steps steps(platform, kTextLocation);
            disk.arm();
            WriteTextFile(list, path, steps);
            platform.answers = {Answer::Yes};
            try {
                WriteCommaDelimited(platform, list, path);
            } catch (const Error& e) {
                commaError = e.description();
            }
            disk.disarm();
        }
        // The error text depends on how the limit is applied: a full device when mounted, a
        // file-size limit otherwise.
        const QString message = disk.mounted() ? QStringLiteral("No space left on device")
                                               : QStringLiteral("File too large");
        QCOMPARE(platform.errorTexts(),
                 QStringList{applicationErrorText(message + ": " + path, kTextLocation, 132)});
        // The comma export's Error carries the same text as the text export's report.
        QCOMPARE(commaError, message + ": " + path);
        QCOMPARE(readFile(path), kEarlier);
        QCOMPARE(namesIn(folder), QStringList{"results.txt"});
    }

    // Where the folder takes no new file but the file may be written, it is written in place.
    void writtenInPlaceWhenTheFolderIsClosed()
    {
        QTemporaryDir dir;
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        const QString folder = dir.filePath("closed");
        const QString textPath = writeFile(folder, "t.txt", kEarlier);
        const QString commaPath = writeFile(folder, "c.txt", kEarlier);
        // Anyone may write the two files, while the folder, once made 0555, takes no new entry.
        for (const QString& p : {textPath, commaPath})
            ::chmod(QFile::encodeName(p).constData(), 0666);
        ::chmod(QFile::encodeName(folder).constData(), 0555);

        ResultsList list;
        fill(list, {"a", "", "b"});
        FakePlatform platform;
        platform.answers = {Answer::Yes};
        {
            AsOrdinaryUser user;
            Steps steps(platform, kTextLocation);
            WriteTextFile(list, textPath, steps);
            WriteCommaDelimited(platform, list, commaPath);
        }
        QCOMPARE(platform.errorTexts(), QStringList());
        // Both exports succeeded by writing into the existing files.
        QCOMPARE(readFile(textPath), QByteArray("a\r\n\r\nb\r\n"));
        QCOMPARE(readFile(commaPath), QByteArray("a,,b"));
        // No temporary name was created, as the folder could not take one.
        QCOMPARE(namesIn(folder), QStringList({"c.txt", "t.txt"}));
    }

    // A FIFO is written to, never replaced by a file; with no reader it is refused at
    // once rather than waited on.
    void fifoIsWrittenDirectly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("pipe");
        const QByteArray native = QFile::encodeName(path);
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
        ResultsList list;
        fill(list, {"a", "b"});
        FakePlatform platform;
        Steps steps(platform, kTextLocation);

        // A non-blocking reader is opened first, so there is a reader when the exports open the
        // FIFO for writing.
        const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        WriteTextFile(list, path, steps);
        platform.answers = {Answer::Yes};
        WriteCommaDelimited(platform, list, path);
        char buffer[64] = {};
        const ssize_t got = ::read(reader, buffer, sizeof buffer);
        ::close(reader);
        // Both exports wrote into the one pipe in turn: text rows with CRLF, then the comma-joined
        // rows.
        QCOMPARE(QByteArray(buffer, int(got)), QByteArray("a\r\nb\r\na,b"));
        QCOMPARE(platform.errorTexts(), QStringList());

        // The only reader was closed above, so this write finds none and is refused at once.
        WriteTextFile(list, path, steps);
        QCOMPARE(platform.errorTexts(),
                 QStringList{applicationErrorText("No program is reading the FIFO: " + path,
                                                  kTextLocation, 128)});
        // The path is still a FIFO and nothing else was made beside it.
        struct stat st {};
        QCOMPARE(::stat(native.constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        QCOMPARE(namesIn(dir.path()), QStringList{"pipe"});
    }

    // The clipboard text, for the one-column results list and for a two-column list.
    void clipboardText_data()
    {
        // One-column cases go through ResultsList and wider ones through TestList.
        QTest::addColumn<QList<QStringList>>("cells");
        QTest::addColumn<QList<bool>>("ticks");
        QTest::addColumn<QString>("text");
        using Cells = QList<QStringList>;
        using Ticks = QList<bool>;
        QTest::newRow("all ticked")
            << Cells{{"a"}, {"b"}, {"c"}} << Ticks{true, true, true} << "a\r\nb\r\nc\r\n";
        QTest::newRow("only b") << Cells{{"a"}, {"b"}, {"c"}} << Ticks{false, true, false}
                                << "b\r\n";
        // Blanks at the end of each line are dropped and leading ones kept, so a row of spaces
        // gives an empty line.
        QTest::newRow("trailing blanks go, leading stay")
            << Cells{{"  lead  "}, {"x"}, {"   "}} << Ticks{true, true, true}
            << "  lead\r\nx\r\n\r\n";
        QTest::newRow("ticked spacer") << Cells{{"a"}, {""}} << Ticks{true, true} << "a\r\n\r\n";
        // With nothing ticked, every row is copied.
        QTest::newRow("none ticked copies every row")
            << Cells{{"a"}, {""}, {"b"}} << Ticks{false, false, false} << "a\r\n\r\nb\r\n";
        QTest::newRow("non-Latin letters")
            << Cells{{"Łódź 東京"}} << Ticks{true} << "Łódź 東京\r\n";
        // The first column is padded with spaces to its widest cell before the TAB. Widths 2 and 1
        // give 2, so "a" becomes "a ".
        QTest::newRow("two columns")
            << Cells{{"ab", "x"}, {"a", "yz"}} << Ticks{true, true} << "ab\tx\r\na \tyz\r\n";
        // "a" is padded to 3, the width of "abc", and the empty last cell still leaves its TAB.
        QTest::newRow("two columns, empty last cell keeps its TAB")
            << Cells{{"a", ""}, {"abc", "z"}} << Ticks{true, true} << "a  \t\r\nabc\tz\r\n";
        // Trimming removes blanks only from the end of the line, so padding before a TAB stays.
        QTest::newRow("two columns, blanks ending the last cell go")
            << Cells{{"a", "x  "}, {"abc", "  "}} << Ticks{true, true} << "a  \tx\r\nabc\t\r\n";
        QTest::newRow("one row far longer than the rest")
            << Cells{{QString(100000, 'w') + " "}, {"a "}} << Ticks{false, false}
            << QString(100000, 'w') + "\r\na\r\n";
        // The unticked "abcd" still sets the width of 4, so widths come from every row, not only
        // from copied ones.
        QTest::newRow("two columns, width from an unticked row")
            << Cells{{"a", "x"}, {"abcd", "y"}} << Ticks{true, false} << "a   \tx\r\n";
    }
    void clipboardText()
    {
        QFETCH(QList<QStringList>, cells);
        QFETCH(QList<bool>, ticks);
        QFETCH(QString, text);
        FakePlatform platform;
        platform.clipboard = "earlier";
        // One-column cells become list rows through toLocal8Bit, and ticks are set by 1-based
        // position.
        if (cells.first().size() == 1) {
            ResultsList list;
            for (qsizetype i = 0; i < cells.size(); ++i) {
                list.append(cells[i].first().toLocal8Bit());
                list.setChecked(int(i) + 1, ticks[i]);
            }
            CopyListToClipboard(platform, list);
        } else {
            TestList list;
            list.cells = cells;
            list.ticks = ticks;
            CopyListToClipboard(platform, list);
        }
        QCOMPARE(platform.clipboard, text);
    }

    void emptyListLeavesTheClipboardAlone()
    {
        FakePlatform platform;
        platform.clipboard = "earlier";
        ResultsList list;
        CopyListToClipboard(platform, list);
        QCOMPARE(platform.clipboard, QStringLiteral("earlier"));
        // An empty list makes no clipboard attempt and offers no events.
        QCOMPARE(platform.clipboardAttempts, 0);
        QCOMPARE(platform.pumpCount, 0);
    }

    // Events are offered before every cell of both passes and before every row of the
    // text pass; the widths pass skips the last column, which is never padded: three
    // rows of two columns, two ticked, give 3 + 3 + 4 pumps.
    void pumpsBeforeEveryCellAndRow()
    {
        FakePlatform platform;
        TestList list;
        list.cells = {{"a", "b"}, {"c", "d"}, {"e", "f"}};
        list.ticks = {true, false, true};
        CopyListToClipboard(platform, list);
        // Widths pass: 3 pumps, one per row in the first column. Text pass: 3 pumps for the rows
        // plus 4 for the cells of the two ticked rows, giving 10.
        QCOMPARE(platform.pumpCount, 10);
        QCOMPARE(platform.clipboard, QStringLiteral("a\tb\r\ne\tf\r\n"));
    }

    // Whatever pump a handler removes rows in, the copy reads no row past the end and
    // copies only whole rows that were in the list.
    void rowsRemovedWhileCopying()
    {
        const QList<QStringList> cells = {{"r1", "a"}, {"r2", "b"}, {"r3", "c"}, {"r4", "d"}};
        const QStringList lines = {"r1\ta", "r2\tb", "r3\tc", "r4\td"};
        // The list shrinks to 0, 1 or 3 rows. A full copy of four ticked two-column rows pumps 4 +
        // 4 + 8 = 16 times, so pumps 1 to 20 cover every pump and some past it where nothing is
        // removed.
        for (const int keep : {0, 1, 3}) {
            for (int at = 1; at <= 20; ++at) {
                FakePlatform platform;
                TestList list;
                list.cells = cells;
                list.ticks = {true, true, true, true};
                platform.onPump = [&] {
                    // The rows go at the pump where the count first equals at.
                    if (platform.pumpCount == at) {
                        list.cells.resize(keep);
                        list.ticks.resize(keep);
                    }
                };
                CopyListToClipboard(platform, list);
                const QString what = QString("keep %1, at pump %2").arg(keep).arg(at);
                QVERIFY2(list.readsPastEnd == 0, qPrintable(what));
                // Every copied line ends with CRLF, so splitting leaves one empty string at the
                // end. Every other piece must be one of the original rows, whole.
                QStringList copied = platform.clipboard.split("\r\n");
                QCOMPARE(copied.takeLast(), QString());
                for (const QString& line : copied)
                    QVERIFY2(lines.contains(line), qPrintable(what + ": " + line));
            }
        }
    }

    void clipboardRetries()
    {
        FakePlatform platform;
        platform.clipboard = "earlier";
        platform.clipboardFailures = 999;
        // Each attempt fails until the 999 failures are used up, so the set succeeds on attempt
        // 1000.
        QVERIFY(SetClipboardText(platform, "x"));
        QCOMPARE(platform.clipboardAttempts, 1000);
        QCOMPARE(platform.clipboard, QStringLiteral("x"));

        platform.clipboardAttempts = 0;
        platform.clipboardFailures = 2500;
        ClearClipboard(platform);
        // With 2500 failures, the clear and the set together make 2000 attempts and all fail, so
        // the clipboard still holds x.
        QVERIFY(!SetClipboardText(platform, "y"));
        QCOMPARE(platform.clipboardAttempts, 2000);
        QCOMPARE(platform.clipboard, QStringLiteral("x"));

        // Only plain text exists here: another format is refused without an attempt.
        platform.clipboardAttempts = 0;
        // A format other than plain text is refused before any attempt.
        QVERIFY(!SetClipboardText(platform, "z", 13));
        QCOMPARE(platform.clipboardAttempts, 0);

        // A clear that never succeeds does not stop the copy; nothing is reported.
        ResultsList list;
        fill(list, {"a"});
        // 1500 failures fall across the clear and the set; the copy still succeeds after 1501
        // attempts in all, with no box shown.
        platform.clipboardFailures = 1500;
        QVERIFY(CopyListToClipboard(platform, list));
        QCOMPARE(platform.clipboardAttempts, 1501);
        QCOMPARE(platform.clipboard, QStringLiteral("a\r\n"));
        QVERIFY(platform.boxes.isEmpty());

        // A set that never succeeds is what the copy answers: the text is not there.
        platform.clipboardFailures = 2000;
        // With 2000 failures the set runs out of attempts, so the copy answers false.
        QVERIFY(!CopyListToClipboard(platform, list));
    }
};

QTEST_GUILESS_MAIN(TestResults)
#include "tst_results.moc"
