// SPDX-License-Identifier: MIT
#include "app/Form1.h"
#include "app/ListViewWidget.h"
#include "platform/BuildSettings.h"
#include "platform/FileTests.h"
#include "platform/Settings.h"
#include "support/FakePlatform.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>

using namespace wl;
using wl::test::readFile;
using wl::test::writeFile;

namespace {

const QString kTitle = QStringLiteral("Wordloom Phrase Weaver Working From Word");

// One run of the program: a window on the scripted platform, started up with the given
// settings file and program folder.
struct Run {
    Run(const QString& settingsFile, const QString& programFolder)
        : settings(settingsFile), window(platform, settings)
    {
        window.setProgramFolder(programFolder);
        window.Form_Load();
    }
    FakePlatform platform;
    Settings settings;
    Form1 window;
};

// A settings file and an empty program folder for a few runs in a row.
struct Store {
    QTemporaryDir dir;
    QString file = dir.filePath("settings.ini");
    QString program = dir.filePath("program");

    Store() { QDir().mkpath(program); }
    void write(const QString& key, const QString& value)
    {
        Settings(file).WriteSetting(key, value);
    }
    QString read(const QString& key) const { return Settings(file).ReadSetting(key, "<none>"); }
    QStringList keys() const { return QSettings(file, QSettings::IniFormat).childKeys(); }
    std::unique_ptr<Run> run() const { return std::make_unique<Run>(file, program); }
};

// The window shown and active, the input focus in the count field.
bool showWithFocusInCountField(Form1& w, const QString& text = QString())
{
    if (!text.isNull())
        w.Text1->setText(text);
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        return false;
    w.Text1->setFocus();
    return QTest::qWaitFor([&] { return w.Text1->hasFocus(); });
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // A first run shows the designed defaults and leaves only the count behind: the
    // other options are restored to what they already show, so nothing else is written.
    void firstRun_data()
    {
        QTest::addColumn<QByteArray>("file");  // empty: no file at all
        QTest::newRow("no settings file") << QByteArray();
        QTest::newRow("empty file") << QByteArray("\n");
        QTest::newRow("binary garbage") << QByteArray(
            "\x7f"
            "ELF\x02\x01\0\0[\xff\xfe=\x01\n=\n",
            16);
    }
    void firstRun()
    {
        QFETCH(QByteArray, file);
        Store store;
        if (!file.isEmpty())
            writeFile(store.dir.path(), "settings.ini", file);
        const auto run = store.run();
        QCOMPARE(run->window.Text1->text(), QStringLiteral("5"));
        QVERIFY(run->window.Option1->isChecked());
        QVERIFY(!run->window.Option2->isChecked());
        QVERIFY(!run->window.Check1->isChecked());
        QCOMPARE(run->window.windowTitle(), QLatin1String(kProductName));
        QCOMPARE(run->platform.applicationTitle(), kTitle);
        QVERIFY(run->platform.boxes.isEmpty());
        QCOMPARE(store.read("Number of Sentences"), QStringLiteral("5"));
        QCOMPARE(store.read("Option"), QStringLiteral("<none>"));
        QCOMPARE(store.read("Double Space Result"), QStringLiteral("<none>"));
        // An empty sample folder is recorded as the empty text, to be tried again next time.
        QCOMPARE(store.read("Snapshot"), QString());
    }

    // "Option" by the number at its start: 1 and 2 select, anything else leaves the
    // designed choice and the stored text alone. A restored 2 is written back as "2".
    void joinOptionRestored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("1") << "1" << false << "1";
        QTest::newRow("2") << "2" << true << "2";
        QTest::newRow("2abc") << "2abc" << true << "2";
        QTest::newRow("blank 2") << " 2" << true << "2";
        QTest::newRow("2.0") << "2.0" << true << "2";
        QTest::newRow("7") << "7" << false << "7";
        QTest::newRow("abc") << "abc" << false << "abc";
        QTest::newRow("empty") << "" << false << "";
    }
    void joinOptionRestored()
    {
        QFETCH(QString, stored);
        QFETCH(bool, second);
        QFETCH(QString, storedAfter);
        Store store;
        store.write("Option", stored);
        const auto run = store.run();
        QCOMPARE(run->window.Option2->isChecked(), second);
        QCOMPARE(run->window.Option1->isChecked(), !second);
        QCOMPARE(store.read("option"), storedAfter);
        QVERIFY(run->platform.boxes.isEmpty());
    }

    // "Double Space Result" as a truth value. A text that is none gives one error box at
    // start-up, leaves the box clear, and the join option and count are still restored.
    void doubleSpaceRestored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<bool>("error");
        QTest::newRow("1") << "1" << true << "1" << false;
        QTest::newRow("2") << "2" << true << "1" << false;
        QTest::newRow("-1") << "-1" << true << "1" << false;
        QTest::newRow("0.5") << "0.5" << true << "1" << false;
        QTest::newRow("True") << "True" << true << "1" << false;
        QTest::newRow("true") << "true" << true << "1" << false;
        QTest::newRow("0") << "0" << false << "0" << false;
        QTest::newRow("False") << "False" << false << "False" << false;
        QTest::newRow("abc") << "abc" << false << "abc" << true;
        QTest::newRow("empty") << "" << false << "" << true;
        QTest::newRow("1abc") << "1abc" << false << "1abc" << true;
    }
    void doubleSpaceRestored()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        QFETCH(QString, storedAfter);
        QFETCH(bool, error);
        Store store;
        store.write("Double Space Result", stored);
        store.write("Option", "2");
        store.write("Number of Sentences", "9");
        const auto run = store.run();
        QCOMPARE(run->window.Check1->isChecked(), ticked);
        QCOMPARE(store.read("Double Space Result"), storedAfter);
        QVERIFY(run->window.Option2->isChecked());
        QCOMPARE(run->window.Text1->text(), QStringLiteral("9"));
        if (!error) {
            QVERIFY(run->platform.boxes.isEmpty());
            return;
        }
        QCOMPARE(run->platform.boxes.size(), 1);
        QCOMPARE(run->platform.boxes.first().title, QStringLiteral("Application Error"));
        QCOMPARE(run->platform.boxes.first().icon, Icon::Exclamation);
        QVERIFY(run->platform.boxes.first().text.startsWith(
            "Type mismatch\r\nin Wordloom2021/08/31.Form1.Form_Load at line 118\r\r"));
    }

    // The count comes back exactly as it was typed, also empty or not a number; restoring
    // it writes only when the field changes.
    void countRestored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QByteArray("[General]\nNumber%20of%20Sentences=\n") << "";
        QTest::newRow("not a number")
            << QByteArray("[General]\nNumber%20of%20Sentences=abc\n") << "abc";
        QTest::newRow("blanks kept")
            << QByteArray("[General]\nNumber%20of%20Sentences=\" 7 \"\n") << " 7 ";
        QTest::newRow("typed by hand")
            << QByteArray("[General]\nNUMBER OF SENTENCES = 12\n") << "12";
        QTest::newRow("10,000 characters")
            << QByteArray("[General]\nNumber%20of%20Sentences=") + QByteArray(10000, '8') + "\n"
            << QString(10000, QChar('8'));
    }
    void countRestored()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        Store store;
        writeFile(store.dir.path(), "settings.ini", file);
        const auto run = store.run();
        QCOMPARE(run->window.Text1->text(), shown);
        QCOMPARE(store.read("Number of Sentences"), shown);
        // The count is not written back, as the field took it unchanged; the record of
        // the (here empty) sample folder is the only other entry.
        QCOMPARE(store.keys(), QStringList({"Number of Sentences", "Snapshot"}));
        QVERIFY(run->platform.boxes.isEmpty());
    }

    // Every change is stored at once and is what the next run shows.
    void handlersStoreEveryChange()
    {
        Store store;
        {
            const auto run = store.run();
            Form1& w = run->window;
            w.Option2->click();
            QCOMPARE(store.read("Option"), QStringLiteral("2"));
            w.Check1->click();
            QCOMPARE(store.read("Double Space Result"), QStringLiteral("1"));
            w.Text1->clear();
            QCOMPARE(store.read("Number of Sentences"), QString());
            QTest::keyClicks(w.Text1, "4a");
            QCOMPARE(store.read("Number of Sentences"), QStringLiteral("4a"));
        }
        {
            const auto run = store.run();
            QVERIFY(run->window.Option2->isChecked());
            QVERIFY(run->window.Check1->isChecked());
            QCOMPARE(run->window.Text1->text(), QStringLiteral("4a"));
            run->window.Option1->click();
            run->window.Check1->click();
            QTest::keyClick(run->window.Text1, Qt::Key_Backspace);
            QTest::keyClick(run->window.Text1, Qt::Key_Backspace);
            QVERIFY(run->platform.boxes.isEmpty());
        }
        const auto run = store.run();
        QVERIFY(run->window.Option1->isChecked());
        QVERIFY(!run->window.Check1->isChecked());
        QCOMPARE(run->window.Text1->text(), QString());  // emptied, not back to "5"
        QCOMPARE(store.read("Option"), QStringLiteral("1"));
        QCOMPARE(store.read("Double Space Result"), QStringLiteral("0"));
    }

    void numericTest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("digits") << "12" << true;
        QTest::newRow("blanks around") << "  12 " << true;
        QTest::newRow("sign and decimals") << "-2.5" << true;
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("digits then letter") << "12a" << false;
        QTest::newRow("words") << "five" << false;
    }
    void numericTest()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        Store store;
        const auto run = store.run();
        run->window.Text1->setText(text);
        run->window.Text1_LostFocus();
        QCOMPARE(run->window.Text1->text(), text);
        QCOMPARE(store.read("Number of Sentences"), text);
        if (numeric) {
            QVERIFY(run->platform.boxes.isEmpty());
            return;
        }
        QCOMPARE(run->platform.boxes.size(), 1);
        const FakePlatform::Box& box = run->platform.boxes.first();
        QCOMPARE(box.text, QStringLiteral("Must be a numeric entry."));
        QCOMPARE(box.title, kTitle);
        QCOMPARE(box.buttons, Buttons::Ok);
        QCOMPARE(box.icon, Icon::None);
    }

    // Leaving the field for another control runs the test and brings the focus back;
    // the window losing activation or a pop-up opening does not.
    void numericTestOnLeavingTheField()
    {
        Store store;
        const auto run = store.run();
        Form1& w = run->window;
        QVERIFY(showWithFocusInCountField(w, "abc"));

        QTest::keyClick(w.Text1, Qt::Key_Tab);
        QTRY_COMPARE(run->platform.boxes.size(), 1);
        QCOMPARE(run->platform.boxes.first().text, QStringLiteral("Must be a numeric entry."));
        QTRY_VERIFY(w.Text1->hasFocus());
        QCOMPARE(w.Text1->text(), QStringLiteral("abc"));

        QTest::mouseClick(w.ListView2->viewport(), Qt::LeftButton);
        QTRY_COMPARE(run->platform.boxes.size(), 2);
        QTRY_VERIFY(w.Text1->hasFocus());

        for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            QFocusEvent out(QEvent::FocusOut, reason);
            QApplication::sendEvent(w.Text1, &out);
        }
        QTest::qWait(20);
        QCOMPARE(run->platform.boxes.size(), 2);
        QCOMPARE(store.read("Number of Sentences"), QStringLiteral("abc"));
    }

    // A click that moves the focus out of a field holding no number: the box comes
    // first, the focus goes back, and the clicked control does nothing and is not left
    // pressed, whether its release comes at once (a tap) or after the box. With a
    // number in the field the same click works as ever.
    void numericTestComesBeforeTheClick_data()
    {
        QTest::addColumn<bool>("backToBack");
        QTest::newRow("press and release back to back") << true;
        QTest::newRow("box between press and release") << false;
    }
    void numericTestComesBeforeTheClick()
    {
        QFETCH(bool, backToBack);
        Store store;
        const auto run = store.run();
        Form1& w = run->window;
        QVERIFY(showWithFocusInCountField(w));
        w.Text1->setText("5a");

        const QPoint at = w.PushButton13->rect().center();
        QTest::mousePress(w.PushButton13, Qt::LeftButton, {}, at);
        if (!backToBack) {
            QTRY_COMPARE(run->platform.boxes.size(), 1);
            QVERIFY(!w.PushButton13->isDown());
        }
        QTest::mouseRelease(w.PushButton13, Qt::LeftButton, {}, at);
        QTRY_VERIFY(w.Text1->hasFocus());
        QTest::qWait(20);
        QCOMPARE(run->platform.messageTexts(), QStringList{"Must be a numeric entry."});
        QVERIFY(!w.PushButton13->isDown());

        // Option buttons are clicks that move the focus too: the join option stays.
        QTest::mouseClick(w.Option2, Qt::LeftButton);
        QTRY_VERIFY(w.Text1->hasFocus());
        QTest::qWait(20);
        QVERIFY(w.Option1->isChecked());
        QCOMPARE(run->platform.boxes.size(), 2);

        w.Text1->setText("5");
        QTest::mouseClick(w.PushButton13, Qt::LeftButton, {}, at);
        QTRY_COMPARE(run->platform.boxes.size(), 3);
        QVERIFY(run->platform.boxes.last().text != QStringLiteral("Must be a numeric entry."));
    }

    // Keys typed ahead of the box, arriving with the Tab that left the field (a busy
    // machine hands them over together), are no more than the click that left it: the
    // box comes first and the join option stays, as it does for a click on Option2.
    void keysTypedAheadOfTheNumericBox()
    {
        Store store;
        const auto run = store.run();
        Form1& w = run->window;
        QVERIFY(showWithFocusInCountField(w, "abc"));

        QTest::keyClick(w.Text1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.Option1);
        QTest::keyClick(w.Option1, Qt::Key_Down);
        QTRY_VERIFY(w.Text1->hasFocus());
        QTest::qWait(20);
        QCOMPARE(run->platform.messageTexts(), QStringList{"Must be a numeric entry."});
        QVERIFY(w.Option1->isChecked());
        QCOMPARE(store.read("Option"), QStringLiteral("<none>"));
    }

    // While the numeric test waits for its turn, every event of the program passes the
    // window's filter, also those Qt hands to a top-level QWindow rather than to a widget:
    // a pointer move there (the pointer moving on after the click or the Tab that left
    // the field) must be let through untouched, and the test still runs once.
    void pointerMovesWhileTheNumericTestWaits()
    {
        Store store;
        const auto run = store.run();
        Form1& w = run->window;
        QVERIFY(showWithFocusInCountField(w, "abc"));

        QTest::keyClick(w.Text1, Qt::Key_Tab);
        QVERIFY(!w.Text1->hasFocus());
        QWindow* surface = w.windowHandle();
        QVERIFY(surface);
        for (const QPointF at : {QPointF(5, 5), QPointF(40, 300), QPointF(200, 520)}) {
            QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(surface, &move);
        }
        QTRY_VERIFY(w.Text1->hasFocus());
        QCOMPARE(run->platform.messageTexts(), QStringList{"Must be a numeric entry."});
    }

    // A user whose locale writes the decimal point as a comma gets no warning for "2,5",
    // and the count reads it as 2.5 (so 2 sentences); "." is still a decimal point.
    void localeDecimalSeparatorInTheCountField()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Store store;
        const auto run = store.run();
        Form1& w = run->window;
        w.sourceList().append(writeFile(store.program, "a.txt", "a\r\n"));
        for (const auto& [text, count] : {std::pair{"2,5", 2}, {"3,5", 4}, {" 1.5 ", 2}}) {
            w.Text1->setText(text);
            w.Text1_LostFocus();
            w.PushButton2->click();
            QCOMPARE(w.resultsList().count(), count);
        }
        QLocale::setDefault(before);
        QVERIFY(run->platform.boxes.isEmpty());
    }

    // The skin: a style sheet beside the program, applied after the white surfaces take
    // the button colour. A folder of that name is no skin.
    void skin_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("none") << "none";
        QTest::newRow("style sheet") << "file";
        QTest::newRow("folder of that name") << "folder";
    }
    void skin()
    {
        QFETCH(QString, kind);
        Store store;
        const QByteArray sheet = "QPushButton { font-style: italic; }\n";
        if (kind == "file")
            writeFile(store.program, "x/o.cjs", sheet);
        else if (kind == "folder")
            QDir().mkpath(store.program + "/x/o.cjs");
        const auto run = store.run();
        Form1& w = run->window;
        const bool skinned = kind == "file";
        const QColor expected = skinned ? w.palette().color(QPalette::Button) : QColor(Qt::white);
        for (QWidget* surface : {static_cast<QWidget*>(&w), static_cast<QWidget*>(w.Frame1),
                                 static_cast<QWidget*>(w.Frame2), static_cast<QWidget*>(w.Frame3),
                                 static_cast<QWidget*>(w.Option1), static_cast<QWidget*>(w.Option2),
                                 static_cast<QWidget*>(w.Check1)})
            QCOMPARE(surface->palette().color(QPalette::Window), expected);
        QCOMPARE(w.styleSheet(), skinned ? QString::fromUtf8(sheet) : QString());
        QVERIFY(run->platform.boxes.isEmpty());
    }

    // The hand pointer and the icon come from the program folder when they are there;
    // without them start-up shows no box.
    void handPointerAndIcon()
    {
        Store store;
        {
            const auto run = store.run();
            QVERIFY(run->platform.customPointerFile.isEmpty());
            QVERIFY(run->platform.boxes.isEmpty());
        }
        for (const char* name : {"HAND-M.CUR", "wordloom.ico"})
            QVERIFY(QFile::copy(ProgramFile(name), store.program + "/" + name));
        const auto run = store.run();
        QCOMPARE(run->platform.customPointerFile, store.program + "/HAND-M.CUR");
        const QList<QSize> sizes = run->window.windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        QVERIFY(run->platform.boxes.isEmpty());
    }

    // Without the icon beside the program, the window takes the one the desktop's icon
    // theme holds under the application id, as the package installs it.
    void iconFromTheThemeByTheApplicationId()
    {
        QTemporaryDir themes;
        writeFile(themes.path() + "/wltest", "index.theme",
                  "[Icon Theme]\nName=wltest\nDirectories=16x16/apps\n\n"
                  "[16x16/apps]\nSize=16\nType=Fixed\n");
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(QDir().mkpath(themes.path() + "/wltest/16x16/apps"));
        QVERIFY(picture.save(themes.path() + "/wltest/16x16/apps/" + QLatin1String(kApplicationId) +
                             ".png"));
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString themeName = QIcon::themeName();
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeSearchPaths(searchPaths);
            QIcon::setThemeName(themeName);
        });
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("wltest"));
        Store store;
        const auto run = store.run();
        QVERIFY(!QFile::exists(store.program + "/wordloom.ico"));
        QVERIFY(!run->window.windowIcon().isNull());
        QCOMPARE(run->window.windowIcon().name(), QLatin1String(kApplicationId));
    }

    // A store that cannot be written: one box in the run, the window keeps working.
    void writeFailureIsToldOnce()
    {
        Store store;
        writeFile(store.dir.path(), "plain", "a file where the settings folder should be");
        const Run run(store.dir.filePath("plain/settings.ini"), store.program);
        QCOMPARE(run.window.Text1->text(), QStringLiteral("5"));
        QTest::keyClicks(run.window.Text1, "123");
        run.window.Option2->click();
        run.window.Check1->click();
        QCOMPARE(run.window.Text1->text(), QStringLiteral("5123"));
        QVERIFY(run.window.Option2->isChecked());
        QCOMPARE(run.platform.boxes.size(), 1);
        const FakePlatform::Box& box = run.platform.boxes.first();
        QVERIFY2(box.text.startsWith("Your settings cannot be saved:\r\n"), qPrintable(box.text));
        QCOMPARE(box.title, kTitle);
        QCOMPARE(box.buttons, Buttons::Ok);
    }

    // Another program holding the lock beside the settings file (flock -x FILE.lock):
    // one box, typing goes on, and what was typed reaches the file once the lock is free,
    // typed on or not; what still waits when the window closes is written then.
    void settingsHeldByAnotherProgramAreSavedOnceFree()
    {
        Store store;
        const auto run = store.run();
        const auto hold = [&store] {
            const int fd = ::open(QFile::encodeName(store.file + ".lock").constData(),
                                  O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            return fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? fd : -1;
        };
        int held = hold();
        QVERIFY(held >= 0);
        QTest::keyClicks(run->window.Text1, "12");
        QCOMPARE(run->platform.boxes.size(), 1);
        const QString text = run->platform.boxes.first().text;
        QVERIFY2(text.contains("Another program holds the settings file."), qPrintable(text));
        QCOMPARE(store.read("Number of Sentences"), QStringLiteral("5"));
        ::close(held);
        QTRY_COMPARE_WITH_TIMEOUT(store.read("Number of Sentences"), QStringLiteral("512"), 20000);

        held = hold();
        QVERIFY(held >= 0);
        run->window.Option2->click();
        ::close(held);
        run->window.close();
        QCOMPARE(store.read("Option"), QStringLiteral("2"));
        QCOMPARE(run->platform.boxes.size(), 1);
    }

    void closingEndsTheProgram()
    {
        Store store;
        const auto run = store.run();
        run->platform.onPump = [&] { run->window.close(); };
        run->platform.pumpEvents();
        QCOMPARE(run->platform.endProgramCalls, 1);
    }

    // The real platform: closing the window while a handler pumps events ends the
    // process at once, and what was typed is in the store.
    void closingInsidePumpEndsTheProcess()
    {
        Store store;
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationDirPath() + "/close_in_pump", {store.file});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(store.read("Number of Sentences"), QStringLiteral("42"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
