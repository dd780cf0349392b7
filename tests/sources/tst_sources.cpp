// SPDX-License-Identifier: MIT
#include "platform/Steps.h"
#include "sources/AddFiles.h"
#include "sources/AddFolder.h"
#include "sources/NormalisePath.h"
#include "sources/SourceList.h"
#include "support/FakePlatform.h"
#include "support/TestFiles.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QTest>

using namespace wl;

class TestSources : public QObject {
    Q_OBJECT
private slots:
    // The separator column selects the rule, and the other character passes through untouched.
    // Under backslash, a pair of separators inside a path becomes one, while three or four become
    // two. A leading run of any length becomes exactly two. Under slash, a leading run becomes
    // one.
    void normalisePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        // The rule for backslashes, where a leading pair is a network path.
        QTest::newRow("plain") << R"(C:\Words\a.txt)"
                               << "\\"
                               << R"(C:\Words\a.txt)";
        QTest::newRow("drive root") << R"(C:\\a.txt)"
                                    << "\\"
                                    << R"(C:\a.txt)";
        QTest::newRow("three become two") << R"(C:\x\\\a.txt)"
                                          << "\\"
                                          << R"(C:\x\\a.txt)";
        QTest::newRow("four become two") << R"(C:\x\\\\a.txt)"
                                         << "\\"
                                         << R"(C:\x\\a.txt)";
        QTest::newRow("network") << R"(\\server\share\\a.txt)"
                                 << "\\"
                                 << R"(\\server\share\a.txt)";
        QTest::newRow("one leading becomes two") << R"(\a.txt)"
                                                 << "\\"
                                                 << R"(\\a.txt)";
        QTest::newRow("three leading become two") << R"(\\\srv\a)"
                                                  << "\\"
                                                  << R"(\\srv\a)";
        QTest::newRow("only separators") << R"(\\\)"
                                         << "\\"
                                         << R"(\\)";
        QTest::newRow("slashes untouched") << "a//b"
                                           << "\\"
                                           << "a//b";
        QTest::newRow("dots and case kept") << R"(C:\.\..\\A)"
                                            << "\\"
                                            << R"(C:\.\..\A)";
        QTest::newRow("empty") << ""
                               << "\\"
                               << "";
        // The rule for slashes: no network paths, a leading run becomes one.
        QTest::newRow("unix plain") << "/home/u/a.txt"
                                    << "/"
                                    << "/home/u/a.txt";
        QTest::newRow("unix root join") << "//a.txt"
                                        << "/"
                                        << "/a.txt";
        QTest::newRow("unix leading run") << "////home//a"
                                          << "/"
                                          << "/home/a";
        QTest::newRow("unix three become two") << "/x///a"
                                               << "/"
                                               << "/x//a";
        QTest::newRow("unix relative") << "x//y"
                                       << "/"
                                       << "x/y";
        QTest::newRow("unix backslashes untouched") << "/a\\\\b"
                                                    << "/"
                                                    << "/a\\\\b";
    }
    void normalisePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        // The separator column always holds a single character, so at(0) is the whole separator.
        QCOMPARE(NormalisePath(path, separator.at(0)), expected);
    }

    // The expected order shows that digits compare as characters, so "10" comes before "2", and
    // that "A1" comes before "a1" when they are otherwise equal.
    void listFilesComesInNameOrder()
    {
        // Whatever order the file system keeps, names come sorted without regard to case
        // first, so sample files and imports read in a predictable order.
        QTemporaryDir dir;
        for (const char* name : {"b.txt", "C.txt", "a2.txt", "A1.txt", "a1.txt", "10.txt", "2.txt"})
            wl::test::writeFile(dir.path(), name, "x");
        QCOMPARE(ListFiles(dir.path(), "*.txt"),
                 QStringList({"10.txt", "2.txt", "A1.txt", "a1.txt", "a2.txt", "b.txt", "C.txt"}));
    }

    // Trace: append a, b, c, then a again gives four entries, because duplicates are allowed and
    // appending selects nothing. insert(2, "x") gives a, x, b, c, a. remove(4) drops c. setText(1,
    // "z") gives z, x, b, a.
    void listOperations()
    {
        SourceList list;
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.append(QStringList{"a", "b", "c"});
        list.append("a");
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.text(4), QStringLiteral("a"));
        QCOMPARE(list.currentPosition(), 0);
        list.insert(2, "x");
        list.remove(4);
        list.setText(1, "z");
        QCOMPARE(list.paths(), QStringList({"z", "x", "b", "a"}));
        list.select(3);
        QCOMPARE(list.currentPosition(), 3);
        list.clear();
        QCOMPARE(list.count(), 0);
        // Clearing resets the current position to none as well as the entries.
        QCOMPARE(list.currentPosition(), 0);
    }

    void addTextFilesAppendsPicks()
    {
        FakePlatform platform;
        SourceList list;
        Steps steps(platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton1_Click "));
        // One pick: appended unchanged, even with doubled separators.
        platform.openAnswers.push_back({"/w//one.txt"});
        // Several picks: each through NormalisePath, in the dialog's order, duplicates kept.
        platform.openAnswers.push_back({"//w/b.txt", "/w//a.txt", "/w/b.txt"});
        // Cancel: nothing.
        platform.openAnswers.push_back({});
        // The three calls use up the three queued answers in order.
        for (int i = 0; i < 3; ++i)
            AddTextFiles(platform, list, steps);
        // Worked example: "//w/b.txt" and "/w//a.txt" follow the slash rule and become "/w/b.txt"
        // and "/w/a.txt". The cancelled third call adds nothing.
        QCOMPARE(list.paths(), QStringList({"/w//one.txt", "/w/b.txt", "/w/a.txt", "/w/b.txt"}));
        // None of the three calls shows a message box.
        QVERIFY(platform.boxes.isEmpty());
        QCOMPARE(platform.dialogs.first().title,
                 QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"));
        QCOMPARE(platform.dialogs.first().filters,
                 QStringList({"All Files (*)", "Text Files (*.txt)"}));
    }

    void tooManyPicksShowTheNotice()
    {
        FakePlatform platform;
        platform.setApplicationTitle("T");
        SourceList list;
        Steps steps(platform, QStringLiteral("loc "));
        // Folder "/w" (2) + 1,000 picks of "/" + 28 characters = 29,002; one more name of
        // 997 characters passes 30,000.
        QStringList fits;
        for (int i = 0; i < 1000; ++i)
            fits << QStringLiteral("/w/%1").arg(i, 28, 10, QChar('0'));
        QCOMPARE(OpenDialogResultLength(fits), 29002);
        QStringList exact = fits;
        exact << "/w/" + QString(997, 'n');
        // A length of exactly 30,000 is still accepted, so the first call appends all 1,001 picks.
        // The second call, at 30,001, appends nothing and shows one box.
        QCOMPARE(OpenDialogResultLength(exact), 30000);
        QStringList over = fits;
        over << "/w/" + QString(998, 'n');
        platform.openAnswers.push_back(exact);
        platform.openAnswers.push_back(over);
        AddTextFiles(platform, list, steps);
        QCOMPARE(list.count(), 1001);
        AddTextFiles(platform, list, steps);
        QCOMPARE(list.count(), 1001);
        QCOMPARE(platform.boxes.size(), 1);
        QCOMPARE(platform.boxes.first().text,
                 QStringLiteral("You've selected too many files to add.\r\rPlease try adding via "
                                "the \"Add All\" button."));
        // The box title is "T", the value given to setApplicationTitle; FakePlatform::messageBox
        // also fills in that title when it receives an empty one.
        QCOMPARE(platform.boxes.first().title, QStringLiteral("T"));
        QCOMPARE(platform.boxes.first().icon, Icon::None);
    }
};

QTEST_GUILESS_MAIN(TestSources)
#include "tst_sources.moc"
