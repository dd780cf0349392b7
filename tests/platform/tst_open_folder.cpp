// SPDX-License-Identifier: MIT
// Opening a folder on the desktop: the opener's own answer decides success, so the
// window can name the folder when nothing could show it.
#include "platform/widgets/WidgetsPlatform.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace wl;
using wl::test::readFile;

namespace {

// PATH holding only a scripted xdg-open for the life of the fixture.
struct FakeOpener {
    explicit FakeOpener(const QByteArray& body) : oldPath(qgetenv("PATH"))
    {
        bin = dir.filePath("bin");
        QDir().mkpath(bin);
        if (!body.isEmpty()) {
            QFile script(bin + "/xdg-open");
            script.open(QIODevice::WriteOnly);
            // The pid first: the test reads it as soon as the folder asked for shows.
            script.write("#!/bin/sh\necho $$ > '" + dir.filePath("pid").toUtf8() +
                         "'\nprintf '%s' \"$1\" > '" + dir.filePath("asked").toUtf8() + "'\n" +
                         body + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", bin.toUtf8());
    }
    ~FakeOpener()
    {
        qputenv("PATH", oldPath);
        bool known = false;
        const int pid = readFile(dir.filePath("pid")).trimmed().toInt(&known);
        if (known && pid > 0)
            ::kill(pid, SIGKILL);
    }
    QByteArray asked() const { return readFile(dir.filePath("asked")); }

    QTemporaryDir dir;
    QString bin;
    QByteArray oldPath;
};

}  // namespace

class TestOpenFolder : public QObject {
    Q_OBJECT
private slots:
    // xdg-open is installed with xdg-utils even where no file manager is: it then says
    // "no method available" and exits with 3, after ten seconds and more on a busy
    // machine. Qt's launcher only knows that it started. A failure is told at once when
    // the opener cannot start, and through the callback when it answers with an error.
    void openerDecides_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("opened");
        QTest::newRow("shows the folder") << QByteArray("exit 0") << true;
        QTest::newRow("no method available") << QByteArray("exit 3") << false;
        QTest::newRow("no method available, slowly") << QByteArray("/bin/sleep 4; exit 3") << false;
        QTest::newRow("folder not found") << QByteArray("exit 2") << false;
        QTest::newRow("killed") << QByteArray("kill -9 $$") << false;
        QTest::newRow("not installed") << QByteArray() << false;
        // A file manager that runs in the opener's place until it is closed: the folder
        // is on screen, and the opener is left running.
        QTest::newRow("stays open") << QByteArray("exec /bin/sleep 60") << true;
        // Started by a parent that ignores its children's ends: the exit is still known.
        QTest::newRow("shows the folder, child signal ignored") << QByteArray("exit 0") << true;
        QTest::newRow("no method available, child signal ignored") << QByteArray("exit 3") << false;
    }
    void openerDecides()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, opened);
        FakeOpener opener(body);
        const QString folder = opener.dir.filePath("-odd name\n\u05e9\u05dc\u05d5\u05dd/Samples");
        QDir().mkpath(folder);
        WidgetsPlatform platform;
        const bool ignoreChildren = QByteArray(QTest::currentDataTag()).contains("ignored");
        if (ignoreChildren)
            std::signal(SIGCHLD, SIG_IGN);
        int failures = 0;
        const bool started = platform.openFolder(folder, [&failures] { ++failures; });
        std::signal(SIGCHLD, SIG_DFL);
        if (body.isEmpty()) {
            QVERIFY(!started);
            QCOMPARE(failures, 0);  // told by the answer, not twice
            return;
        }
        QVERIFY(started);
        QTRY_VERIFY_WITH_TIMEOUT(!opener.asked().isEmpty(), 20000);
        QCOMPARE(opener.asked(), folder.toUtf8());
        bool known = false;
        const int pid = readFile(opener.dir.filePath("pid")).trimmed().toInt(&known);
        QVERIFY(known);
        if (body.startsWith("exec /bin/sleep")) {
            QTest::qWait(300);
            QCOMPARE(::kill(pid, 0), 0);
            QCOMPARE(failures, 0);
            // Ended here, so its end is not heard by a later row's counter.
            ::kill(pid, SIGKILL);
            QTRY_COMPARE_WITH_TIMEOUT(failures, 1, 20000);
            return;
        }
        // The opener's end reaches the window through its event loop.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0 || failures > 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(failures, opened ? 0 : 1, 5000);
        QTest::qWait(100);
        QCOMPARE(failures, opened ? 0 : 1);
    }
};

QTEST_MAIN(TestOpenFolder)
#include "tst_open_folder.moc"
