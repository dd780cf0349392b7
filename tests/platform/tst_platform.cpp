// SPDX-License-Identifier: MIT
#include "platform/AvailableMemory.h"
#include "platform/ByteBlocks.h"
#include "platform/FileTests.h"
#include "platform/FolderAndName.h"
#include "platform/LocalText.h"
#include "platform/PageBlock.h"
#include "platform/Steps.h"
#include "support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using namespace wl;

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    // The memory the program can take, from a prepared /proc and /sys: the least of the
    // system's available memory and the room under the limit of its control group and
    // of every group above it, the group's droppable file cache counting as room; no
    // room at all is 0, nothing known is -1.
    void availableMemory_data()
    {
        QTest::addColumn<QStringList>("files");  // "path=content", "\n" for new lines
        QTest::addColumn<qint64>("expected");
        const QString meminfo = "proc/meminfo=MemTotal: 8000 kB\nMemAvailable: 4000 kB\n";
        QTest::newRow("no group") << QStringList{meminfo} << qint64(4000 * 1024);
        QTest::newRow("nothing known") << QStringList{} << qint64(-1);
        QTest::newRow("v2, own limit") << QStringList{meminfo, "proc/self/cgroup=0::/app\n",
                                                      "sys/fs/cgroup/app/memory.max=1000000",
                                                      "sys/fs/cgroup/app/memory.current=400000"}
                                       << qint64(600000);
        QTest::newRow("v2, parent's limit holds below it")
            << QStringList{meminfo,
                           "proc/self/cgroup=0::/slice/app\n",
                           "sys/fs/cgroup/slice/app/memory.max=max",
                           "sys/fs/cgroup/slice/app/memory.current=100000",
                           "sys/fs/cgroup/slice/memory.max=300000",
                           "sys/fs/cgroup/slice/memory.current=250000"}
            << qint64(50000);
        QTest::newRow("v2, droppable cache is room")
            << QStringList{meminfo, "proc/self/cgroup=0::/app\n",
                           "sys/fs/cgroup/app/memory.max=1000000",
                           "sys/fs/cgroup/app/memory.current=1000000",
                           "sys/fs/cgroup/app/memory.stat=anon 100000\ninactive_file 700000\n"}
            << qint64(700000);
        QTest::newRow("v2, full to the limit")
            << QStringList{meminfo, "proc/self/cgroup=0::/app\n",
                           "sys/fs/cgroup/app/memory.max=1000000",
                           "sys/fs/cgroup/app/memory.current=1000000"}
            << qint64(0);
        QTest::newRow("v1, parent's limit and cache")
            << QStringList{meminfo,
                           "proc/self/cgroup=4:memory:/parent/kid\n2:cpu:/x\n",
                           "sys/fs/cgroup/memory/parent/kid/"
                           "memory.limit_in_bytes=9223372036854771712",
                           "sys/fs/cgroup/memory/parent/kid/memory.usage_in_bytes=10",
                           "sys/fs/cgroup/memory/parent/memory.limit_in_bytes=2000000",
                           "sys/fs/cgroup/memory/parent/memory.usage_in_bytes=1900000",
                           "sys/fs/cgroup/memory/parent/memory.stat=cache 5\ntotal_inactive_file "
                           "400000\n"}
            << qint64(500000);
    }
    void availableMemory()
    {
        QFETCH(QStringList, files);
        QFETCH(qint64, expected);
        QTemporaryDir root;
        for (const QString& entry : files) {
            const qsizetype eq = entry.indexOf('=');
            const QString path = root.filePath(entry.left(eq));
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(entry.mid(eq + 1).toUtf8());
        }
        QCOMPARE(AvailableMemoryBytes(root.path()), expected);
    }

    void errorBoxHasExactTextAndGoesOn()
    {
        FakePlatform platform;
        platform.setApplicationTitle(QStringLiteral("Title"));
        Steps steps(platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton2_Click "));
        QStringList ran;
        QVERIFY(steps.run(100, [&] { ran << "100"; }));
        QVERIFY(!steps.run(102, [&] { throw Error(QStringLiteral("File not found")); }));
        QVERIFY(steps.run(104, [&] { ran << "104"; }));
        QCOMPARE(ran, QStringList({"100", "104"}));
        QCOMPARE(platform.boxes.size(), 1);
        const auto& box = platform.boxes.first();
        QCOMPARE(box.title, QStringLiteral("Application Error"));
        QCOMPARE(box.icon, Icon::Exclamation);
        QCOMPARE(box.buttons, Buttons::Ok);
        QCOMPARE(box.text,
                 QStringLiteral("File not found\r\nin Wordloom2021/08/31.Form1.PushButton2_Click "
                                "at line 102\r\rPlease email screenshot of this message to ") +
                     QLatin1String(kSupportAddress));
    }

    void standardExceptionsAreReportedToo()
    {
        FakePlatform platform;
        Steps steps(platform, QStringLiteral("loc "));
        steps.run(7, [] { throw std::runtime_error("boom"); });
        QVERIFY(
            platform.boxes.first().text.startsWith(QStringLiteral("boom\r\nloc at line 7\r\r")));
    }

    void pathTestsNeverRaise_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << "f.txt" << true << false;
        QTest::newRow("folder") << "sub" << true << true;
        QTest::newRow("folder with slash") << "sub/" << true << true;
        QTest::newRow("missing") << "nope.txt" << false << false;
        QTest::newRow("missing folder on the way") << "nodir/f.txt" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("nul in name") << QString("a") + QChar(0) + "b" << false << false;
    }
    void pathTestsNeverRaise()
    {
        QFETCH(QString, relative);
        QFETCH(bool, exists);
        QFETCH(bool, folder);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("sub");
        QFile f(dir.filePath("f.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
        QCOMPARE(FileExists(path), exists);
        QCOMPARE(IsFolder(path), folder);
    }

    // A block holds every byte asked for, writable to its end; one of large pages stands
    // on a large page's boundary and gives back nothing of its own (the spare page
    // mapped to find the boundary is cut off on both sides); a moved block leaves
    // nothing behind to free twice.
    // A file name's bytes held as text give the same bytes back, whatever they are, and
    // are shown escaped where they are no text.
    void fileNamesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("/w/a b.txt") << QStringLiteral("/w/a b.txt");
        QTest::newRow("stray byte") << QByteArray("/w/\xff.txt") << QStringLiteral("/w/\\xff.txt");
        QTest::newRow("cut sequence at the end")
            << QByteArray("/w/a\xe2\x82") << QStringLiteral("/w/a\\xe2\\x82");
        QTest::newRow("encoded surrogate")
            << QByteArray("/w/\xed\xb2\x80") << QStringLiteral("/w/\\xed\\xb2\\x80");
        // Its second half is the very code an escape of the byte 0x80 would be.
        QTest::newRow("character past U+FFFF")
            << QByteArray("/w/\xf0\x9f\x92\x80") << QString::fromUtf8("/w/\xf0\x9f\x92\x80");
        QTest::newRow("leading byte-order mark") << QByteArray(
                                                        "\xef\xbb\xbf"
                                                        "a")
                                                 << QStringLiteral("\\ufeffa");
        QTest::newRow("control") << QByteArray("a\x1b[2J") << QStringLiteral("a\\x1b[2J");
    }
    void fileNamesKeepTheirBytes()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        const QString text = FileNameText(name);
        QCOMPARE(FileNameBytes(text), name);
        QCOMPARE(ShownFileName(text), shown);
    }

    // A path cut into its folder and name, as every writer and the link follower cut
    // it: a bare name lies in the current folder, not in the root.
    void pathsSplitIntoFolderAndName_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("bare name") << QByteArray("a.ini") << QByteArray(".") << QByteArray("a.ini");
        QTest::newRow("in the root")
            << QByteArray("/a.ini") << QByteArray("/") << QByteArray("a.ini");
        QTest::newRow("absolute") << QByteArray("/w/x/a.ini") << QByteArray("/w/x")
                                  << QByteArray("a.ini");
        QTest::newRow("relative") << QByteArray("x/a.ini") << QByteArray("x")
                                  << QByteArray("a.ini");
        QTest::newRow("ends with a slash")
            << QByteArray("/w/x/") << QByteArray("/w/x") << QByteArray();
        QTest::newRow("doubled slash")
            << QByteArray("/w//a") << QByteArray("/w/") << QByteArray("a");
    }
    void pathsSplitIntoFolderAndName()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        const FolderAndName parts = SplitFolderAndName(path);
        QCOMPARE(parts.folder, folder);
        QCOMPARE(parts.name, name);
    }

    // The lengths of UTF-8 sequences by their first byte, at the edges of each range,
    // and the byte-order marks text may start with.
    void utf8LeadsAndByteOrderMarks()
    {
        const std::pair<unsigned char, int> leads[] = {
            {0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
            {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0},
        };
        for (const auto& [lead, length] : leads)
            QCOMPARE(Utf8SequenceLength(lead), length);

        const std::pair<QByteArray, ByteOrderMark> marks[] = {
            {QByteArray("\xEF\xBB\xBF"
                        "a"),
             ByteOrderMark::Utf8},
            {QByteArray("\xFF\xFE"
                        "a\0",
                        4),
             ByteOrderMark::Utf16LE},
            {QByteArray("\xFE\xFF\0"
                        "a",
                        4),
             ByteOrderMark::Utf16BE},
            {QByteArray("\xEF\xBB"), ByteOrderMark::None},       // cut short
            {QByteArray("a\xEF\xBB\xBF"), ByteOrderMark::None},  // not at the start
            {QByteArray(), ByteOrderMark::None},
        };
        for (const auto& [text, mark] : marks)
            QCOMPARE(ByteOrderMarkOf(text), mark);
        QCOMPARE(ByteOrderMarkLength(ByteOrderMark::Utf8), 3);
        QCOMPARE(ByteOrderMarkLength(ByteOrderMark::Utf16LE), 2);
        QCOMPARE(ByteOrderMarkLength(ByteOrderMark::Utf16BE), 2);
        QCOMPARE(ByteOrderMarkLength(ByteOrderMark::None), 0);
    }

    void pageBlocksHoldWhatWasAsked_data()
    {
        QTest::addColumn<qulonglong>("bytes");
        QTest::newRow("one byte") << qulonglong(1);
        QTest::newRow("just small") << qulonglong(PageBlock::kLargeFrom - 1);
        QTest::newRow("one large page") << qulonglong(PageBlock::kLargePage);
        QTest::newRow("a byte more") << qulonglong(PageBlock::kLargePage + 1);
    }
    void pageBlocksHoldWhatWasAsked()
    {
        QFETCH(qulonglong, bytes);
        std::vector<PageBlock> blocks;
        for (int i = 0; i < 3; ++i) {
            PageBlock block(bytes);
            QVERIFY(block.size() >= bytes);
            if (bytes >= PageBlock::kLargeFrom) {
                QCOMPARE(reinterpret_cast<std::uintptr_t>(block.data()) % PageBlock::kLargePage,
                         std::uintptr_t{0});
                QCOMPARE(block.size() % PageBlock::kLargePage, std::size_t{0});
            }
            std::memset(block.data(), 'a' + i, block.size());
            blocks.push_back(std::move(block));
            QCOMPARE(block.data(), nullptr);
            QCOMPARE(block.size(), std::size_t{0});
        }
        // Blocks made one after another do not overlap.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(blocks[i][0], char('a' + i));
            QCOMPARE(blocks[i][blocks[i].size() - 1], char('a' + i));
        }
        blocks[0] = std::move(blocks[2]);
        QCOMPARE(blocks[0][0], 'c');
    }

    // Pieces made one after another keep their bytes where they were made when later
    // pieces open new blocks, small (from the allocator) or large (mapped), and a
    // piece larger than the block asked for gets a block of its own.
    void byteBlocksKeepEveryPieceInPlace()
    {
        ByteBlocks blocks;
        std::vector<std::pair<const char*, std::size_t>> pieces;
        const std::size_t sizes[] = {0, 1, 100, 5000, PageBlock::kLargePage + 3, 7, 1 << 20};
        for (int round = 0; round < 3; ++round) {
            for (std::size_t size : sizes) {
                // Blocks of 64 KiB in the first round, of large pages after.
                char* at = blocks.room(size, round == 0 ? 65536 : 3 * PageBlock::kLargePage);
                // A piece of 0 bytes may have no room at all: nothing is written there.
                std::fill_n(at, size, char('a' + pieces.size() % 26));
                blocks.advance(size);
                pieces.emplace_back(at, size);
            }
        }
        std::size_t total = 0;
        for (size_t p = 0; p < pieces.size(); ++p) {
            const auto [at, size] = pieces[p];
            total += size;
            const char c = char('a' + p % 26);
            QVERIFY(size == 0 || (at[0] == c && at[size - 1] == c));
        }
        QCOMPARE(blocks.used(), total);
        QVERIFY(blocks.blocks() >= 3);
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
