// SPDX-License-Identifier: MIT
#include "platform/FileTests.h"
#include "platform/widgets/WidgetsPlatform.h"
#include "support/TestFiles.h"

#include <QBitmap>
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QtEndian>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using namespace wl;
using wl::test::readFile;
using wl::test::writeFile;

namespace {

// A cursor or icon file with one 16 x 16 picture: the directory (type 2 for a cursor,
// whose entry holds the hot spot; type 1 for an icon), then the picture as a 32-bit DIB
// with its AND mask.
QByteArray iconFile(quint16 type, quint16 hotX, quint16 hotY)
{
    QByteArray dib;
    auto put16 = [](QByteArray& out, quint16 v) {
        out.append(char(v & 0xFF)).append(char(v >> 8));
    };
    auto put32 = [&](QByteArray& out, quint32 v) {
        put16(out, quint16(v & 0xFFFF));
        put16(out, quint16(v >> 16));
    };
    put32(dib, 40);
    put32(dib, 16);
    put32(dib, 32);
    put16(dib, 1);
    put16(dib, 32);
    for (int i = 0; i < 6; ++i)
        put32(dib, 0);
    for (int i = 0; i < 16 * 16; ++i)
        dib.append("\x00\x00\x00\xff", 4);  // opaque black
    dib.append(QByteArray(16 * 4, '\0'));   // AND mask rows, 32-bit aligned
    QByteArray file;
    put16(file, 0);
    put16(file, type);
    put16(file, 1);
    file.append(char(16)).append(char(16)).append(char(0)).append(char(0));
    put16(file, hotX);
    put16(file, hotY);
    put32(file, quint32(dib.size()));
    put32(file, 22);
    return file + dib;
}

}  // namespace

class TestCursor : public QObject {
    Q_OBJECT
private slots:
    // Our own hand pointer: a real cursor file whose hot spot is the tip of the finger,
    // the first pixel of the picture's top row.
    void shippedHandPointsWithItsFingertip()
    {
        const QString file = ProgramFile("HAND-M.CUR");
        QVERIFY2(FileExists(file), qPrintable(file));
        QWidget window;
        WidgetsPlatform platform;
        platform.setWindow(&window);
        QVERIFY(platform.loadCustomPointer(file));
        platform.setPointer(PointerKind::Custom);
        const QCursor cursor = window.cursor();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
        const QImage picture = cursor.pixmap().toImage();
        int tip = -1;
        for (int y = 0; y < 32 && tip < 0; ++y)
            for (int x = 0; x < 32 && tip < 0; ++x)
                if (qAlpha(picture.pixel(x, y)) != 0)
                    tip = y * 32 + x;
        QCOMPARE(cursor.hotSpot(), QPoint(tip % 32, tip / 32));
    }

    void hotSpotComesFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::newRow("cursor") << iconFile(2, 5, 9) << QPoint(5, 9);
        QTest::newRow("cursor, spot outside") << iconFile(2, 40, 3) << QPoint(15, 3);
        QTest::newRow("icon points with its centre") << iconFile(1, 1, 32) << QPoint(8, 8);
    }
    void hotSpotComesFromTheFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QPoint, hotSpot);
        QTemporaryDir dir;
        QWidget window;
        WidgetsPlatform platform;
        platform.setWindow(&window);
        QVERIFY(platform.loadCustomPointer(writeFile(dir.path(), "HAND-M.CUR", bytes)));
        platform.setPointer(PointerKind::Custom);
        QCOMPARE(window.cursor().hotSpot(), hotSpot);
        QCOMPARE(window.cursor().pixmap().size(), QSize(16, 16));
    }

    // Without a hand pointer the custom kind shows the arrow; a file that is no cursor
    // loads nothing.
    void pointerKindsOnTheWindow()
    {
        QTemporaryDir dir;
        QWidget window;
        WidgetsPlatform platform;
        platform.setWindow(&window);
        QVERIFY(!platform.loadCustomPointer(dir.filePath("missing.cur")));
        QVERIFY(!platform.loadCustomPointer(writeFile(dir.path(), "bad.cur", "not a cursor")));
        QVERIFY(!platform.loadCustomPointer(dir.path()));
        platform.setPointer(PointerKind::Custom);
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        platform.setPointer(PointerKind::Busy);
        QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
        platform.setPointer(PointerKind::Default);
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(platform.pointer(), PointerKind::Default);
    }

    // A FIFO of the hand pointer's name is refused at once: opened and read, it would
    // hold start-up until something wrote to it. The load runs in a child, so a load that
    // waits fails the test instead of hanging it.
    void aFifoIsNoPointer()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("HAND-M.CUR");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            WidgetsPlatform platform;
            ::_exit(platform.loadCustomPointer(fifo) ? 1 : 0);
        }
        // A minute: many times what a refusal takes on a loaded machine.
        int status = 0;
        pid_t ended = 0;
        for (int tenths = 0; tenths < 600 && ended == 0; ++tenths) {
            ended = ::waitpid(pid, &status, WNOHANG);
            if (ended == 0)
                ::usleep(100000);
        }
        if (ended == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            QFAIL("the load waited on the FIFO");
        }
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_MAIN(TestCursor)
#include "tst_cursor.moc"
