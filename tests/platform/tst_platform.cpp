#include "platform/FileTests.h"
#include "platform/Steps.h"
#include "support/FakePlatform.h"

#include <QTemporaryDir>
#include <QTest>

using namespace wl;

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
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
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
