// SPDX-License-Identifier: MIT
// The window's command line: what is parsed before Qt starts, what the real program
// answers without a display, and the named files handed to the source list.
#include "WindowHarness.h"

#include "app/CommandLine.h"
#include "platform/LocalText.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace wl;

namespace {

// argv as the program gets it: writable, null-terminated.
struct Argv {
    explicit Argv(const QList<QByteArray>& args) : storage(args)
    {
        for (QByteArray& arg : storage)
            pointers.push_back(arg.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(pointers.size()) - 1; }
    QList<QByteArray> storage;
    std::vector<char*> pointers;
};

QList<QByteArray> qtArguments(const CommandLine& line)
{
    QList<QByteArray> args;
    for (const char* arg : line.qtArguments)
        if (arg)
            args.append(QByteArray(arg));
    return args;
}

struct Run {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// The real program, with the display variables as given (unset when empty) and no Qt
// platform chosen unless one is given.
Run runProgram(const QStringList& args, const QString& display = {},
               const QString& waylandDisplay = {}, const QString& platform = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    if (!waylandDisplay.isEmpty())
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wordloom"), args);
    Run run;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QList<QByteArray>>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QList<QByteArray>>("names");
        QTest::addColumn<QList<QByteArray>>("qt");
        using L = QList<QByteArray>;
        const int open = int(CommandLine::Action::OpenWindow);
        const int help = int(CommandLine::Action::Help);
        const int version = int(CommandLine::Action::Version);
        const int mistake = int(CommandLine::Action::Mistake);
        QTest::newRow("nothing") << L{} << open << L{} << L{};
        QTest::newRow("names as bytes, in order")
            << L{"b.txt", "/tmp/\xff\xfe name", "a folder/", "-"} << open
            << L{"b.txt", "/tmp/\xff\xfe name", "a folder/", "-"} << L{};
        QTest::newRow("help wins over a mistake") << L{"--bogus", "-h"} << help << L{} << L{};
        QTest::newRow("--help") << L{"x.txt", "--help"} << help << L{} << L{};
        QTest::newRow("--version") << L{"--version"} << version << L{} << L{};
        QTest::newRow("-V") << L{"-V", "--bogus"} << version << L{} << L{};
        QTest::newRow("unknown option") << L{"a.txt", "--bogus"} << mistake << L{"a.txt"} << L{};
        QTest::newRow("unknown short option") << L{"-x"} << mistake << L{} << L{};
        QTest::newRow("Qt's value option without its value")
            << L{"-style"} << mistake << L{} << L{};
        QTest::newRow("after --, options are names") << L{"--", "--help", "-platform", "--"} << open
                                                     << L{"--help", "-platform", "--"} << L{};
        QTest::newRow("Qt's options go to Qt")
            << L{"-platform", "offscreen", "a.txt", "--style=Fusion", "-reverse", "b.txt"} << open
            << L{"a.txt", "b.txt"} << L{"-platform", "offscreen", "--style", "Fusion", "-reverse"};
        // Qt takes -platform and most of its options only as two arguments.
        QTest::newRow("a joined value goes to Qt split")
            << L{"--platform=offscreen", "a.txt", "-title=a=b"} << open << L{"a.txt"}
            << L{"--platform", "offscreen", "-title", "a=b"};
    }

    void parse()
    {
        QFETCH(QList<QByteArray>, args);
        QFETCH(int, action);
        QFETCH(QList<QByteArray>, names);
        QFETCH(QList<QByteArray>, qt);
        args.prepend("wordloom");
        Argv argv(args);
        const CommandLine line = ParseCommandLine(argv.argc(), argv.pointers.data());
        QCOMPARE(int(line.action), action);
        if (line.action != CommandLine::Action::OpenWindow &&
            line.action != CommandLine::Action::Mistake)
            return;
        QCOMPARE(line.names, names);
        qt.prepend("wordloom");
        QCOMPARE(qtArguments(line), qt);
        QCOMPARE(line.mistake.empty(), line.action != CommandLine::Action::Mistake);
        if (line.action == CommandLine::Action::OpenWindow)
            QCOMPARE(line.qtArguments.back(), nullptr);
    }

    // --help, --version and a mistake are answered before Qt starts: without a display.
    void answersWithoutDisplay()
    {
        const Run help = runProgram({QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.startsWith("Usage: wordloom "));
        QVERIFY(help.out.contains("Ctrl+Shift+C"));
        QVERIFY(help.err.isEmpty());

        const Run version = runProgram({QStringLiteral("--version")});
        QCOMPARE(version.code, 0);
        QCOMPARE(version.out, QByteArray("wordloom " WORDLOOM_VERSION "\n"));

        const Run bogus = runProgram({QStringLiteral("--bogus")});
        QCOMPARE(bogus.code, 2);
        QVERIFY(bogus.out.isEmpty());
        QCOMPARE(bogus.err.count('\n'), 1);
        QVERIFY(bogus.err.contains("'--bogus'"));

        // An empty platform name is said to be one, wherever a display would be.
        for (const QStringList& args : {QStringList{QStringLiteral("--platform=")},
                                        QStringList{QStringLiteral("-platform"), QString()}}) {
            const Run empty = runProgram(args, QStringLiteral(":9876"), {}, QStringLiteral("xcb"));
            QCOMPARE(empty.code, 2);
            QCOMPARE(empty.err.count('\n'), 1);
            QVERIFY2(empty.err.startsWith("wordloom: the value of option '" +
                                          args.first().toUtf8() + "' is empty"),
                     empty.err.constData());
        }
    }

    // No display at all, or one that does not answer: one line naming what is missing,
    // status 1, no abort.
    void missingDisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QByteArray>("says");
        const QStringList words{QStringLiteral("words.txt")};
        QTest::newRow("neither set")
            << words << QString() << QString() << QString()
            << QByteArray("DISPLAY is not set, WAYLAND_DISPLAY is not set)");
        QTest::newRow("neither answers")
            << words << QStringLiteral(":9876") << QStringLiteral("wordloom-test-no-such-socket")
            << QString()
            << QByteArray(
                   "DISPLAY=:9876 does not answer, WAYLAND_DISPLAY="
                   "wordloom-test-no-such-socket does not answer)");
        // A platform that was asked for is named, and the display it did not reach is
        // not blamed: the platform may be one that never reads DISPLAY.
        QTest::newRow("-platform")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("nosuch"), words[0]}
            << QStringLiteral(":9876") << QString() << QString()
            << QByteArray(
                   "(the Qt platform nosuch did not start; DISPLAY=:9876, "
                   "WAYLAND_DISPLAY is not set)");
        QTest::newRow("--platform=, over QT_QPA_PLATFORM")
            << QStringList{QStringLiteral("--platform=nosuch"), words[0]} << QString() << QString()
            << QStringLiteral("xcb")
            << QByteArray(
                   "(the Qt platform nosuch did not start; DISPLAY is not set, "
                   "WAYLAND_DISPLAY is not set)");
        // The display tried is the one -display names, not DISPLAY.
        QTest::newRow("-display")
            << QStringList{QStringLiteral("-display"), QStringLiteral(":9875"), words[0]}
            << QStringLiteral(":9876") << QString() << QString()
            << QByteArray("(-display :9875 does not answer, WAYLAND_DISPLAY is not set)");
        QTest::newRow("-platform and --display=")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("nosuch"),
                           QStringLiteral("--display=:9875")}
            << QStringLiteral(":9876") << QString() << QString()
            << QByteArray(
                   "(the Qt platform nosuch did not start; -display :9875, "
                   "WAYLAND_DISPLAY is not set)");
        QTest::newRow("QT_QPA_PLATFORM")
            << words << QStringLiteral(":9876") << QString() << QStringLiteral("nosuch")
            << QByteArray(
                   "(QT_QPA_PLATFORM=nosuch did not start; DISPLAY=:9876, "
                   "WAYLAND_DISPLAY is not set)");
    }

    void missingDisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, platform);
        QFETCH(QByteArray, says);
        const Run run = runProgram(args, display, wayland, platform);
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.contains(says), run.err.constData());
    }

    // A name that nothing is at is left out with one line on standard error each, as the
    // system's tools say it; a broken link is something there, as it is for a drop.
    void namesLeftOutAreSaid()
    {
        QTemporaryDir dir;
        const QByteArray a = QFile::encodeName(test::writeFile(dir.path(), "a.txt", "a\n"));
        const QByteArray base = QFile::encodeName(dir.path());
        QVERIFY(::symlink("nowhere", (base + "/broken").constData()) == 0);
        std::string leftOut;
        const QList<QByteArray> there =
            NamesThatExist({base + "/no/such.txt", a, QByteArray(), base + "/esc\x1b[2J",
                            base + "/a.txt/x", base + "/broken", base},
                           leftOut);
        QCOMPARE(there, (QList<QByteArray>{a, base + "/broken", base}));
        QCOMPARE(QByteArray::fromStdString(leftOut),
                 "wordloom: " + base + "/no/such.txt: No such file or directory\n" +
                     "wordloom: '': No such file or directory\n" + "wordloom: " + base +
                     "/esc\\x1b[2J: No such file or directory\n" + "wordloom: " + base +
                     "/a.txt/x: Not a directory\n");

        leftOut.clear();
        QCOMPARE(NamesThatExist({a}, leftOut), QList<QByteArray>{a});
        QVERIFY(leftOut.empty());
    }

    // The real program says so before its window opens with the rest.
    void theProgramSaysWhatItLeavesOut()
    {
        QTemporaryDir dir;
        const QString a = test::writeFile(dir.path(), "a.txt", "a\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.setReadChannel(QProcess::StandardError);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/wordloom"),
                      {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                       QStringLiteral("/no/such.txt"), a});
        const auto stop = qScopeGuard([&] {
            program.kill();
            program.waitForFinished();
        });
        const QByteArray said = "wordloom: /no/such.txt: No such file or directory\n";
        QByteArray err;
        while (!err.contains(said) && program.waitForReadyRead(60000))
            err += program.readAllStandardError();
        QVERIFY2(err.contains(said), err.constData());
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(!err.contains("a.txt"));
    }

    // The named items go the way of a drop: a file as given (made a full path), a folder
    // scanned for every file, a name that is not there (or empty) skipped without a box; after
    // start-up, once the event loop runs.
    void handsNamesToTheSourceList()
    {
        test::WindowHarness h;
        const QString dir = h.dir.path();
        const QString a = test::writeFile(dir, QStringLiteral("a.txt"), "a\n");
        QDir(dir).mkpath(QStringLiteral("folder/sub"));
        const QString inFolder = test::writeFile(dir + "/folder", QStringLiteral("x.csv"), "x\n");
        const QString below = test::writeFile(dir + "/folder/sub", QStringLiteral("y"), "y\n");
        test::writeFile(dir + "/folder", QStringLiteral("~skipped.txt"), "z\n");
        // A name with a line break and a non-ASCII letter comes through byte for byte; one
        // that is no UTF-8 at all takes the way of the names a folder scan reads.
        const QByteArray odd = QFile::encodeName(dir) + "/odd\n\xc3\xa9.txt";
        const QByteArray notUtf8 = QFile::encodeName(dir) + "/odd \xff.txt";
        for (const QByteArray& name : {odd, notUtf8}) {
            // Written through the C library, which takes the bytes as they are.
            FILE* f = std::fopen(name.constData(), "w");
            QVERIFY(f);
            std::fclose(f);
        }
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir));
        h.window.AddCommandLineItems({QByteArray("a.txt"), QFile::encodeName(dir + "/folder"),
                                      QFile::encodeName(dir + "/missing.txt"), QByteArray(), odd,
                                      notUtf8, QFile::encodeName(a)});
        QVERIFY(QDir::setCurrent(previous));
        // Nothing before the event loop runs: the window comes up first.
        QCOMPARE(h.window.sourceList().count(), 0);
        QCoreApplication::processEvents();
        QStringList got = h.window.sourceList().paths();
        QCOMPARE(got.mid(0, 3), (QStringList{a, inFolder, below}));
        QCOMPARE(QFile::encodeName(got.value(3)), odd);
        QCOMPARE(got.last(), a);
        QCOMPARE(got.size(), 6);
        QCOMPARE(FileNameBytes(got.value(4)), notUtf8);
        QVERIFY(h.platform.boxes.isEmpty());
        // QTemporaryDir cannot remove a name it cannot decode.
        ::unlink(notUtf8.constData());
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
