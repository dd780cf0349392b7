// SPDX-License-Identifier: MIT
// The window fed what users do not mean to feed it: word files of bytes that are not
// text, paths of thousands of characters, a drop of ten thousand files and a settings
// file that is no file.
#include "WindowHarness.h"
#include "app/ListViewWidget.h"
#include "platform/Error.h"
#include "platform/LocalText.h"
#include "platform/ProcessSignals.h"
#include "sources/AddFolder.h"
#include "sources/SourceList.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace wl;
using wl::test::FifoUnblocker;
using wl::test::isStillNotAFile;
using wl::test::makeNotAFile;
using wl::test::readFile;
using wl::test::WindowHarness;
using wl::test::writeFile;

namespace {

// A drop of file URLs onto the source list, as the file manager makes it.
void dropFiles(WindowHarness& h, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QWidget* target = h.window.ListView1->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

// A folder path of exactly `length` characters below root, made of names a folder
// entry can hold.
QString deepFolder(const QString& root, qsizetype length)
{
    QString folder = root;
    while (folder.size() + 1 + 250 < length - 20)
        folder += '/' + QString(250, QLatin1Char('d'));
    folder += '/' + QString(length - folder.size() - 1, QLatin1Char('e'));
    return QDir().mkpath(folder) ? folder : QString();
}

}  // namespace

class TestHostileWindow : public QObject {
    Q_OBJECT
private slots:
    // Word lines that are no valid UTF-8: the sentences keep their bytes through both
    // saves; the screen and the clipboard show them decoded, without a failure.
    void bytesThatAreNotText()
    {
        const QList<QByteArray> lines{"caf\xE9",
                                      "\xFF\xFE"
                                      "ab",
                                      "\xC0\xAF",
                                      "\xED\xA0\x80",
                                      "\xE2\x82",
                                      QByteArray("nul\0in", 6),
                                      "\x1B[31mred\x1B[0m",
                                      "\xEF\xBB\xBFmark inside"};
        WindowHarness h;
        QByteArray bytes = "first\r\n";
        for (const QByteArray& line : lines)
            bytes += line + "\r\n";
        h.platform.openAnswers = {{writeFile(h.dir.path(), "bytes.txt", bytes)}};
        h.window.PushButton1->click();
        h.window.Option2->click();  // picks joined directly: each row is one line
        h.window.Text1->setText(QStringLiteral("400"));
        h.window.PushButton2->click();

        const ResultsList& results = h.window.resultsList();
        QCOMPARE(results.count(), 400);
        QByteArray text;
        QList<QByteArray> rows;
        for (int r = 1; r <= results.count(); ++r) {
            QVERIFY2(results.text(r) == "first" || lines.contains(results.text(r)),
                     results.text(r).toHex().constData());
            rows.append(results.text(r));
            text += results.text(r) + "\r\n";
        }
        for (const QByteArray& line : lines)
            QVERIFY(rows.contains(line));

        // The window draws every kind of row.
        h.window.resize(800, 600);
        QVERIFY(!h.window.grab().isNull());

        const QString textPath = h.dir.filePath("out.txt");
        const QString commaPath = h.dir.filePath("out.csv");
        h.platform.saveAnswers = {textPath, commaPath};
        h.window.PushButton6->click();
        h.window.PushButton12->click();
        QCOMPARE(readFile(textPath), text);
        QCOMPARE(readFile(commaPath), rows.join(','));

        h.window.PushButton8->click();
        QString expected;
        for (const QByteArray& row : rows) {
            // Decoded as the screen shows it, a leading U+FEFF kept.
            QString shown = DecodeLocal(row);
            while (shown.endsWith(' '))
                shown.chop(1);
            expected += shown + "\r\n";
        }
        QCOMPARE(h.platform.clipboard, expected);
        QCOMPARE(h.platform.errorTexts(), QStringList());
    }

    // A word file of one 20 MB line: the list shows the start of the row and an
    // ellipsis, and draws at once; the row, the text export and the clipboard keep every
    // byte. A multi-byte character at the cut is not split.
    void rowOfTwentyMegabytes()
    {
        WindowHarness h;
        QByteArray line = "x" + QByteArray(10 * 1024 * 1024, 'a');
        line.replace('a', "\xC3\xA9");  // é: two bytes each, so the cut meets one
        h.window.sourceList().append(writeFile(h.dir.path(), "long.txt", line));
        h.window.Text1->setText(QStringLiteral("1"));
        h.window.PushButton2->click();
        ResultsList& results = h.window.resultsList();
        QCOMPARE(results.count(), 1);
        QCOMPARE(results.text(1), line);

        const QString shown = results.data(results.index(0), Qt::DisplayRole).toString();
        QVERIFY(shown.size() <= kShownRowBytes + 1);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(!shown.contains(QChar::ReplacementCharacter));
        QVERIFY(QString::fromUtf8(line).startsWith(shown.chopped(1)));
        h.window.resize(800, 600);
        QVERIFY(!h.window.grab().isNull());

        const QString textPath = h.dir.filePath("out.txt");
        h.platform.saveAnswers = {textPath};
        h.window.PushButton6->click();
        QCOMPARE(readFile(textPath), line + "\r\n");
        h.window.PushButton8->click();
        QCOMPARE(h.platform.clipboard, QString::fromUtf8(line) + "\r\n");
        QCOMPARE(h.platform.errorTexts(), QStringList());
    }

    // A run whose rows could take more memory than the machine can give is refused with
    // one box that says how large it would be, before a row is made; under the limit
    // the same files run.
    void runTooLargeForMemory()
    {
        WindowHarness h;
        h.window.sourceList().append(
            writeFile(h.dir.path(), "big.txt", "short\n" + QByteArray(100000, 'w') + "\n"));
        h.window.setResultsMemoryLimit(10 * 1000 * 1000);
        h.window.resultsList().append(QByteArray("old"));
        h.window.Text1->setText(QStringLiteral("500"));
        h.window.PushButton2->click();
        QCOMPARE(h.window.resultsList().count(), 0);
        QCOMPARE(h.platform.boxes.size(), 1);
        QCOMPARE(h.platform.boxes.first().text,
                 QStringLiteral("These sentences could take up to 47.7 MB of memory, more than "
                                "the 9.5 MB that this computer can give them now.\r\rAsk for "
                                "fewer sentences, or use word files with shorter lines."));
        QCOMPARE(h.platform.boxes.first().icon, Icon::None);

        h.window.Text1->setText(QStringLiteral("50"));
        h.window.PushButton2->click();
        QCOMPARE(h.window.resultsList().count(), 50);
        QCOMPARE(h.platform.boxes.size(), 1);
    }

    // A word file larger than the memory the machine has free is refused before a byte
    // of it is read, with the box a file too large to hold gives; a large file that fits
    // is read with the window's events handled between its pieces.
    void wordFileLargerThanMemory()
    {
        WindowHarness h;
        const QString huge = h.dir.filePath("huge.txt");
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (!file.resize(qint64(100) << 30))
                QSKIP("this file system takes no sparse file of 100 GB");
        }
        h.window.setWordFileMemoryLimit(qint64(1) << 30);
        h.window.sourceList().append(huge);
        h.window.resultsList().append(QByteArray("old"));
        h.window.Text1->setText(QStringLiteral("5"));
        h.window.PushButton2->click();
        QCOMPARE(h.platform.errorTexts().size(), 1);
        QVERIFY(h.platform.errorTexts().first().startsWith(
            "Cannot allocate memory: " + huge +
            "\r\nin Wordloom2021/08/31.Form1.PushButton2_Click at line 112\r\r"));
        QCOMPARE(h.platform.pumpCount, 0);
        QCOMPARE(h.window.resultsList().count(), 0);

        // 24 MiB of lines: read in pieces, with the events pumped between them.
        QByteArray text;
        for (int i = 0; i < 4 * 1024 * 1024; ++i)
            text += "words\n";
        h.window.sourceList().clear();
        h.window.sourceList().append(writeFile(h.dir.path(), "big.txt", text));
        h.platform.boxes.clear();
        h.window.PushButton2->click();
        QCOMPARE(h.platform.errorTexts(), QStringList());
        QCOMPARE(h.window.resultsList().count(), 5);
        QVERIFY2(h.platform.pumpCount >= 4, qPrintable(QString::number(h.platform.pumpCount)));
    }

    // Files whose names are bytes that are no text, or hold controls, are listed by a
    // folder import like any other (bytes that are no text shown escaped), and read and
    // picked by their exact bytes.
    void folderImportKeepsNamesAsBytes()
    {
        WindowHarness h;
        const QList<std::pair<QByteArray, QByteArray>> names = {
            {"plain.txt", "plain.txt"},
            {"bad\xff.txt", "bad\\xff.txt"},
            {"lat\xe9n.txt", "lat\\xe9n.txt"},
            {"cut\xe2\x82.txt", "cut\\xe2\\x82.txt"},
            {"ctl\x01.txt", "ctl\x01.txt"},
            {"line\nend.txt", "line\nend.txt"},
            {"\xef\xbb\xbf"
             "bom.txt",
             "\xef\xbb\xbf"
             "bom.txt"},
            {"W\xc3\xb6rter.txt", "W\xc3\xb6rter.txt"},
        };
        const QByteArray root = QFile::encodeName(h.dir.path());
        // Each file holds one line of its own: its place in the table.
        const auto lineOf = [&](const QByteArray& name) {
            for (qsizetype i = 0; i < names.size(); ++i)
                if (names[i].first == name)
                    return "word " + QByteArray::number(i);
            return QByteArray();
        };
        for (const auto& [name, shown] : names) {
            const QByteArray path = root + '/' + name;
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            const QByteArray line = lineOf(name) + "\n";
            QCOMPARE(::write(fd, line.constData(), size_t(line.size())), ssize_t(line.size()));
            QCOMPARE(::close(fd), 0);
        }
        const auto removeAll = qScopeGuard([&] {
            for (const auto& [name, shown] : names)
                ::unlink((root + '/' + name).constData());
        });
        h.platform.inputAnswers.push_back(QStringLiteral("txt"));
        h.platform.folderAnswers.push_back(h.dir.path());
        h.window.PushButton3->click();
        SourceList& list = h.window.sourceList();
        QCOMPARE(list.count(), names.size());
        QStringList shownEntries;
        for (int i = 0; i < list.count(); ++i)
            shownEntries << list.data(list.index(i), Qt::DisplayRole).toString();
        for (const auto& [name, shown] : names) {
            QVERIFY2(shownEntries.contains(FileNameText(root + '/' + shown)), shown.constData());
            // One entry at a time: each row of the run is that file's own line.
            list.clear();
            list.append(FileNameText(root + '/' + name));
            h.window.Text1->setText(QStringLiteral("1"));
            h.window.PushButton2->click();
            QCOMPARE(h.platform.errorTexts(), QStringList());
            QCOMPARE(h.window.resultsList().count(), 1);
            QCOMPARE(h.window.resultsList().text(1), lineOf(name));
        }
    }

    // No room left at all is the tightest limit of all, not an unknown one: a control
    // group filled to its limit (its page cache counts) leaves 0 bytes, and the run is
    // refused as it is with a byte or a kilobyte left, not let through unchecked.
    void runWithNoMemoryLeft_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("a kilobyte") << qint64(1000);
        QTest::newRow("one byte") << qint64(1);
        QTest::newRow("nothing") << qint64(0);
    }
    void runWithNoMemoryLeft()
    {
        QFETCH(qint64, limit);
        WindowHarness h;
        h.window.sourceList().append(writeFile(h.dir.path(), "w.txt", "word\n"));
        h.window.setResultsMemoryLimit(limit);
        h.window.Text1->setText(QStringLiteral("1000"));
        h.window.PushButton2->click();
        QCOMPARE(h.window.resultsList().count(), 0);
        QCOMPARE(h.platform.boxes.size(), 1);
        QVERIFY(h.platform.boxes.first().text.startsWith("These sentences could take up to"));
    }

    // A text export into a FIFO whose reader quits: the program ignores SIGPIPE, as its
    // main() does, so the write fails with EPIPE and is reported with the path, and the
    // window lives on with its results.
    void exportToAFifoWhoseReaderQuits()
    {
        IgnoreBrokenPipeSignal();
        WindowHarness h;
        const QString fifo = h.dir.filePath("pipe");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        for (int i = 0; i < 3000; ++i)
            h.window.resultsList().append(QByteArray(100, 'r'));
        // The reader is open before the export starts, so the export finds it; it takes
        // one byte and quits.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        std::thread reader([fd] {
            char byte = 0;
            for (int tries = 0; tries < 10000 && ::read(fd, &byte, 1) != 1; ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ::close(fd);
        });
        h.platform.saveAnswers = {fifo};
        h.platform.answers = {Answer::Yes};  // the overwrite question: the FIFO exists
        h.window.PushButton6->click();
        reader.join();
        QVERIFY(!h.platform.errorTexts().isEmpty());
        QVERIFY2(h.platform.errorTexts().first().startsWith(QStringLiteral("Broken pipe: ") + fifo +
                                                            QStringLiteral("\r\n")),
                 qPrintable(h.platform.errorTexts().first()));
        QCOMPARE(h.window.resultsList().count(), 3000);
    }

    // A word file at a path of 4,000 characters is added, read and saved beside; a save
    // path past the system's limit is one error box and no file.
    void pathsOfThousandsOfCharacters()
    {
        WindowHarness h;
        const QString folder = deepFolder(h.dir.path(), 3990);
        QVERIFY(!folder.isEmpty());
        const QString words = writeFile(folder, "words.txt", "deep\r\nwords\r\n");
        QCOMPARE(words.size(), 4000);
        h.platform.openAnswers = {{words}};
        h.window.PushButton1->click();
        QCOMPARE(h.window.sourceList().paths(), QStringList{words});
        h.window.Text1->setText(QStringLiteral("20"));
        h.window.PushButton2->click();
        QCOMPARE(h.window.resultsList().count(), 20);

        const QString saved = folder + "/results.txt";
        QCOMPARE(saved.size(), 4002);
        h.platform.saveAnswers = {saved};
        h.window.PushButton6->click();
        QCOMPARE(readFile(saved).count("\r\n"), 20);
        QCOMPARE(h.platform.errorTexts(), QStringList());

        const QString tooLong = folder + '/' + QString(200, QLatin1Char('x'));
        QVERIFY(QFile::encodeName(tooLong).size() > 4096);
        const QString nameTooLong = h.dir.filePath(QString(300, QLatin1Char('n')));
        for (const QString& refused : {tooLong, nameTooLong}) {
            for (QPushButton* button : {h.window.PushButton6, h.window.PushButton12}) {
                h.platform.boxes.clear();
                h.platform.saveAnswers = {refused};
                button->click();
                QCOMPARE(h.platform.errorTexts().size(), 1);
                QVERIFY2(h.platform.errorTexts().first().startsWith(systemErrorText(ENAMETOOLONG) +
                                                                    ": " + refused),
                         qPrintable(h.platform.errorTexts().first().left(100)));
                QVERIFY(!QFileInfo::exists(refused));
                QCOMPARE(h.platform.pointer(), PointerKind::Default);
            }
        }
        // Dropped, the folder above is scanned down to the files at the limit.
        h.window.PushButton10->click();
        dropFiles(h, {folder.left(folder.lastIndexOf('/'))});
        QTRY_COMPARE(h.window.sourceList().count(), 2);
        QCOMPARE(h.window.sourceList().paths(), QStringList({saved, words}));

        // A word file past the limit is reported by the run, which then ends.
        h.window.PushButton10->click();
        h.platform.boxes.clear();
        h.platform.openAnswers = {{tooLong}};
        h.window.PushButton1->click();
        h.window.PushButton2->click();
        QCOMPARE(h.platform.errorTexts().size(), 1);
        QCOMPARE(h.window.resultsList().count(), 0);
    }

    // Names that begin with U+FEFF, whose bytes Qt's decoding takes for a byte-order
    // mark: each file is listed under its own name, and the folder is scanned.
    void namesBeginningWithU_FEFF()
    {
        WindowHarness h;
        const QString mark(QChar(0xFEFF));
        const QString top = h.dir.filePath("top");
        QVERIFY(QDir().mkpath(top + '/' + mark + "sub"));
        const QStringList files{writeFile(top, "a.txt", "a"), writeFile(top, mark + "a.txt", "b"),
                                writeFile(top + '/' + mark + "sub", "c.txt", "c")};
        QVERIFY(!HasUnsafeChars(mark + "sub"));
        dropFiles(h, {top});
        QTRY_COMPARE(h.window.sourceList().count(), 3);
        QCOMPARE(h.window.sourceList().paths(), files);
        QVERIFY(h.platform.boxes.isEmpty());
    }

    // Ten thousand files dropped at once: every one is listed, in the drop's order.
    void dropOfTenThousandFiles()
    {
        WindowHarness h;
        QStringList paths;
        paths.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            const QString path = h.dir.filePath(QStringLiteral("w%1.txt").arg(9999 - i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            paths.append(path);
        }
        dropFiles(h, paths);
        QTRY_COMPARE(h.window.sourceList().count(), 10000);
        QCOMPARE(h.window.sourceList().paths(), paths);
        QVERIFY(h.platform.boxes.isEmpty());
    }

    // A settings file that is no file: start-up shows the defaults at once and says
    // once that the settings cannot be saved; typing goes on, and the thing stays as
    // it is.
    void settingsFileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"FIFO", "link to /dev/zero", "link loop"})
            QTest::newRow(kind) << kind;
    }
    void settingsFileThatIsNoFile()
    {
        QFETCH(QString, kind);
        WindowHarness h(false);
        const QString file = makeNotAFile(h.dir.path(), "settings.ini", kind);
        std::optional<FifoUnblocker> unblocker;
        if (kind == "FIFO")
            unblocker.emplace(file, 3000);
        h.window.Form_Load();
        QTest::keyClicks(h.window.Text1, "12");
        // Never opened for reading, so never waiting for a writer.
        QCOMPARE(unblocker ? unblocker->freedReaders() : 0, 0);
        QCOMPARE(h.window.Text1->text(), QStringLiteral("512"));
        QVERIFY(h.window.Option1->isChecked());
        QCOMPARE(h.platform.boxes.size(), 1);
        QVERIFY2(h.platform.boxes.first().text.startsWith("Your settings cannot be saved:\r\n"),
                 qPrintable(h.platform.boxes.first().text));
        QVERIFY(isStillNotAFile(file, kind));
    }

    // A run's rows live in blocks of the run's own: the blocks go when the list lets go
    // of the last of their rows (Clear Results, the next run, the last row deleted), and
    // a run stopped by the memory box holds none.
    void rowBlocksAreLetGoWithTheirRows()
    {
        WindowHarness h;
        h.window.sourceList().append(writeFile(h.dir.path(), "w.txt", "one\ntwo\n"));
        ResultsList& results = h.window.resultsList();
        const auto runBlocks = [&](const char* count) {
            h.window.Text1->setText(QLatin1String(count));
            h.window.PushButton2->click();
            return results.rowBytes().empty() ? std::weak_ptr<const void>()
                                              : std::weak_ptr<const void>(results.rowBytes()[0]);
        };
        std::weak_ptr<const void> first = runBlocks("300");
        QVERIFY(!first.expired());
        h.window.PushButton9->click();  // Clear Results
        QVERIFY(first.expired());

        first = runBlocks("300");
        const std::weak_ptr<const void> second = runBlocks("1");
        QVERIFY(first.expired());
        QVERIFY(!second.expired());
        results.remove(1);
        QVERIFY(second.expired());

        h.window.setResultsMemoryLimit(1);
        runBlocks("300");
        QCOMPARE(results.count(), 0);
        QVERIFY(results.rowBytes().empty());
        QCOMPARE(h.platform.errorTexts(), QStringList());
    }

    // Rows of 0 bytes and of 3,999 to 4,001 bytes (around the display's cut), made by a
    // run: the exports and the clipboard give every byte; a copy that lets the window run
    // "Start Generating" meanwhile copies the rows of its click, whose blocks the new run
    // has taken from the list.
    void runRowsInExportsAndACopyDuringTheNextRun()
    {
        WindowHarness h;
        const QList<QByteArray> lines{"", QByteArray(3999, 'a') + "\xC3\xA9", QByteArray(4000, 'b'),
                                      QByteArray(4001, 'c')};
        h.window.sourceList().append(writeFile(h.dir.path(), "cut.txt", lines.join("\r\n")));
        h.window.Option2->click();
        h.window.Text1->setText(QStringLiteral("120"));
        h.window.PushButton2->click();
        const ResultsList& results = h.window.resultsList();
        QCOMPARE(results.count(), 120);
        QByteArray text;
        QList<QByteArray> rows;
        QString copied;
        for (int r = 1; r <= results.count(); ++r) {
            QVERIFY(lines.contains(results.text(r)));
            rows.append(QByteArray(results.text(r).constData(), results.text(r).size()));
            text += results.text(r) + "\r\n";
            copied += DecodeLocal(results.text(r)) + "\r\n";
        }
        const QString textPath = h.dir.filePath("out.txt");
        const QString commaPath = h.dir.filePath("out.csv");
        h.platform.saveAnswers = {textPath, commaPath};
        h.window.PushButton6->click();
        h.window.PushButton12->click();
        QCOMPARE(readFile(textPath), text);
        QCOMPARE(readFile(commaPath), rows.join(','));

        h.window.Text1->setText(QStringLiteral("3"));
        h.platform.onPump = [&] {
            if (h.platform.pumpCount == 30)
                h.window.PushButton2->click();
        };
        h.window.PushButton8->click();
        QCOMPARE(results.count(), 3);
        QCOMPARE(h.platform.clipboard, copied);
        QCOMPARE(h.platform.errorTexts(), QStringList());
    }

    // A copy during which the user lets go of every row of the run (Clear Results, or
    // the Delete key on each row in turn) still copies the rows of its click, from the
    // blocks the copy holds.
    void aCopyOutlivesTheRowsItCopies_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::newRow("Clear Results") << true;
        QTest::newRow("Delete key on every row") << false;
    }
    void aCopyOutlivesTheRowsItCopies()
    {
        QFETCH(bool, clear);
        WindowHarness h;
        h.window.sourceList().append(
            writeFile(h.dir.path(), "w.txt", QByteArray(5000, 'w') + "\n \nab\n"));
        h.window.Text1->setText(QStringLiteral("40"));
        h.window.PushButton2->click();
        ResultsList& results = h.window.resultsList();
        QCOMPARE(results.count(), 40);
        QString copied;
        for (int r = 1; r <= results.count(); ++r)
            copied += DecodeLocal(results.text(r)) + "\r\n";
        const std::weak_ptr<const void> blocks = results.rowBytes().at(0);
        h.platform.onPump = [&] {
            if (h.platform.pumpCount != 5)
                return;
            if (clear) {
                h.window.PushButton9->click();
                return;
            }
            for (int r = results.count(); r >= 1; --r) {
                results.select(r);
                h.window.ListView2_KeyDown(46, Qt::NoModifier);
            }
        };
        h.window.PushButton8->click();
        QCOMPARE(results.count(), 0);
        QVERIFY(blocks.expired());
        QCOMPARE(h.platform.clipboard, copied);
        QCOMPARE(h.platform.errorTexts(), QStringList());
    }
};

QTEST_MAIN(TestHostileWindow)
#include "tst_hostile_window.moc"
