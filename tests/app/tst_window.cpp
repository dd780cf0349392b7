// SPDX-License-Identifier: MIT
#include "WindowHarness.h"
#include "app/ListViewWidget.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

using namespace wl;
using wl::test::WindowHarness;
using wl::test::writeFile;

namespace {

QStringList rowsOf(ResultsList& results)
{
    QStringList rows;
    // Results rows are numbered from 1 to count(), and each row's bytes are decoded with the local
    // 8-bit codec.
    for (int i = 1; i <= results.count(); ++i)
        rows << QString::fromLocal8Bit(results.text(i));
    return rows;
}

}  // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void layoutMatchesTheDesign_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        // Adds one data row named after the widget, with its expected caption and its rectangle in
        // twips.
        auto row = [](const char* name, const char* caption, int l, int t, int w, int h) {
            QTest::newRow(name) << QString(name) << QString(caption) << QRect(l, t, w, h);
        };
        row("PushButton7", "Help", 120, 120, 7800, 405);
        row("ListView1", "", 120, 630, 6840, 2535);
        row("PushButton4", "Move Up", 7080, 630, 840, 1200);
        row("PushButton5", "Move Down", 7080, 1950, 840, 1200);
        row("PushButton1", "Add Text Files", 120, 3255, 3240, 405);
        row("PushButton13", "?", 3480, 3260, 480, 405);
        row("PushButton3", "Add All Files In Folder", 4080, 3260, 3840, 405);
        row("PushButton10", "Clear List", 120, 3770, 3840, 405);
        row("PushButton11", "Load Sample/Example Files", 4080, 3770, 3840, 405);
        row("Frame2", "How many sentences would you like to generate and put in results?", 120,
            4230, 7800, 850);
        // geometry() is measured from the parent widget, so Text1, Option1, Option2 and Check1
        // give their places inside the frame listed before them.
        row("Text1", "", 240, 360, 7320, 330);
        row("Frame1", "Join Option", 120, 5145, 7800, 1020);
        row("Option1", "Add space between text files", 240, 300, 2895, 255);
        row("Option2", "No space between text files", 240, 650, 2895, 255);
        row("Frame3", "Double Space Option", 120, 6240, 7800, 720);
        row("Check1", "Double space results", 240, 300, 2670, 285);
        row("PushButton2", "Start Generating", 120, 7080, 7800, 405);
        row("ListView2", "", 120, 7590, 7800, 1995);
        row("PushButton6", "Save Results As Text File", 120, 9675, 3840, 405);
        row("PushButton12", "Save As Comma Delimited", 4080, 9675, 3840, 405);
        row("PushButton8", "Copy Results To Clipboard", 120, 10185, 3840, 405);
        row("PushButton9", "Clear Results", 4080, 10185, 3840, 405);
        row("ProgressBar1", "", 120, 10695, 7800, 405);
    }
    void layoutMatchesTheDesign()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        WindowHarness h;
        QWidget* w = h.window.findChild<QWidget*>(name);
        QVERIFY(w);
        // Twips become pixels at 15 to a pixel, rounded to nearest: 120 gives (120 + 7) / 15 = 8,
        // 7800 gives 520 and 405 gives 27.
        auto px = [](int t) { return (t + 7) / 15; };
        QCOMPARE(w->geometry(),
                 QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
        // Lists, the line edit and the progress bar have no caption, so their rows expect an empty
        // one.
        QString shown;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            shown = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            shown = g->title();
        QCOMPARE(shown, caption);
        QVERIFY(w->font().bold());
        QCOMPARE(w->font().family(), QStringLiteral("Arial"));
        // Push buttons use 11.25 points; every other widget uses 9.
        QCOMPARE(w->font().pointSizeF(), name.startsWith("PushButton") ? 11.25 : 9.0);
    }

    void windowCaptionTitleAndLists()
    {
        WindowHarness h;
        QCOMPARE(h.window.size(), QSize(536, 748));
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(h.window.minimumSize(), h.window.maximumSize());
        QCOMPARE(h.window.windowTitle(),
                 QStringLiteral("Wordloom Phrase Weaver Working From Word Lists Kit"));
        // The application title is a shortened window title; applicationTitleRule checks the rule
        // itself.
        QCOMPARE(h.platform.applicationTitle(),
                 QStringLiteral("Wordloom Phrase Weaver Working From Word"));
        QCOMPARE(h.window.ListView1->toolTip(),
                 QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | "
                                "line to right and out of window to reveal full names."));
        QCOMPARE(h.window.ListView2->toolTip(),
                 QStringLiteral("Move | line to right and out of window to reveal full names."));
        QCOMPARE(h.window.sourceList().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Text File(s)"));
        QCOMPARE(h.window.resultsList().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Result(s)"));
        // The fixed widths of the two lists' single columns, in pixels.
        QCOMPARE(h.window.ListView1->columnWidth(0), 433);
        QCOMPARE(h.window.ListView2->columnWidth(0), 467);
        QCOMPARE(h.window.ProgressBar1->value(), 0);
    }

    void applicationTitleRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("product") << "Wordloom Phrase Weaver Working From Word Lists Kit"
                                 << "Wordloom Phrase Weaver Working From Word";
        QTest::newRow("short name still loses its last word")
            << "Alpha Beta Gamma Delta Epsilon Zeta1"
            << "Alpha Beta Gamma Delta Epsilon";
        QTest::newRow("no space") << "Wordloom"
                                  << "Wordloom";
    }
    void applicationTitleRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(name), title);
        // Every title must fit 40 characters: the 50-character product name comes back as exactly
        // its first 40.
        QVERIFY(ApplicationTitle(name).size() <= 40);
    }

    void workedExamplesFromTheWindow()
    {
        WindowHarness h;
        const QString a = writeFile(h.dir.path(), "A.txt", "one\r\ntwo\r\nthree\r\n");
        const QString b = writeFile(h.dir.path(), "B.txt", "four\r\n5\r\nsix\r\n");
        // Two files of three lines each; every row takes one line from A and then one from B.
        h.window.sourceList().append(QStringList{a, b});

        h.window.Text1->setText("2");
        h.window.PushButton2->click();
        QStringList rows = rowsOf(h.window.resultsList());
        QCOMPARE(rows.size(), 2);
        // In the window's starting state the two picks are joined by one space.
        for (const QString& r : rows)
            QVERIFY2(QRegularExpression("^(one|two|three) (four|5|six)$").match(r).hasMatch(),
                     qPrintable(r));

        // Option2 joins the picks with no space at all.
        h.window.Option2->setChecked(true);
        h.window.PushButton2->click();
        rows = rowsOf(h.window.resultsList());
        QCOMPARE(rows.size(), 2);
        for (const QString& r : rows)
            QVERIFY2(QRegularExpression("^(one|two|three)(four|5|six)$").match(r).hasMatch(),
                     qPrintable(r));

        h.window.Option1->setChecked(true);
        // Double spacing puts an empty row after each sentence, so a count of 3 gives 6 rows.
        h.window.Check1->setChecked(true);
        h.window.Text1->setText("3");
        h.window.PushButton2->click();
        rows = rowsOf(h.window.resultsList());
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[1], QString());
        QCOMPARE(rows[5], QString());
        QVERIFY(!rows[4].isEmpty());

        h.window.Check1->setChecked(false);
        for (const auto& [text, count] :
             {std::pair{"2.5", 2}, {"3.5", 4}, {"0.5", 0}, {"", 0}, {"abc", 0}, {"-4", 0}}) {
            h.window.Text1->setText(text);
            h.window.PushButton2->click();
            QCOMPARE(h.window.resultsList().count(), count);
        }
        QVERIFY(h.platform.boxes.isEmpty());
    }

    void latin1BytesReachTheRowsUnchanged()
    {
        WindowHarness h;
        h.window.sourceList().append(writeFile(h.dir.path(), "l.txt", "caf\xE9"));
        h.window.Text1->setText("1");
        h.window.PushButton2->click();
        // The row is compared as raw bytes, so byte 0xE9 must come through exactly as the file
        // held it.
        QCOMPARE(h.window.resultsList().text(1), QByteArray("caf\xE9"));
    }

    // The window keeps word files between clicks; an edit that keeps the size, or a
    // replacement by rename, made between two clicks still gives the new lines.
    void fileChangedBetweenClicksGivesItsNewLines()
    {
        WindowHarness h;
        const QString path = writeFile(h.dir.path(), "w.txt", "old\n");
        h.window.sourceList().append(path);
        h.window.Text1->setText("3");
        const auto clickAndCheck = [&](const QString& expected) {
            h.window.PushButton2->click();
            // Text1 is 3 and the file has a single line, so all three rows equal that line.
            QCOMPARE(rowsOf(h.window.resultsList()), QStringList(3, expected));
        };
        clickAndCheck("old");
        writeFile(h.dir.path(), "w.txt", "new\n");
        clickAndCheck("new");
        // The replacement is written under another name first, so rename swaps a different file in
        // under the old path.
        writeFile(h.dir.path(), "w.tmp", "ren\n");
        QVERIFY(::rename(QFile::encodeName(h.dir.filePath("w.tmp")).constData(),
                         QFile::encodeName(path).constData()) == 0);
        clickAndCheck("ren");
        QVERIFY(h.platform.boxes.isEmpty());
    }

    void emptyListShowsNoFilesAdded()
    {
        WindowHarness h;
        // A row already in the results shows whether the click clears them.
        h.window.resultsList().append(QByteArray("kept"));
        h.window.PushButton2->click();
        QCOMPARE(h.platform.boxes.size(), 1);
        QCOMPARE(h.platform.boxes.first().text, QStringLiteral("No files added."));
        QCOMPARE(h.platform.boxes.first().title,
                 QStringLiteral("Wordloom Phrase Weaver Working From Word"));
        QCOMPARE(h.platform.boxes.first().buttons, Buttons::Ok);
        // With no files the click only shows the box and leaves the results as they were.
        QCOMPARE(h.window.resultsList().count(), 1);
    }

    void badCountAndBadFileEndTheRunWithOneBox()
    {
        WindowHarness h;
        const QString a = writeFile(h.dir.path(), "A.txt", "one\r\n");
        // The second entry is the folder itself, which cannot be read as a word file.
        h.window.sourceList().append(QStringList{a, h.dir.path()});
        h.window.resultsList().append(QByteArray("old"));
        // 40000 fails at step 104, before any file is read; the box names that step and the
        // results end empty.
        h.window.Text1->setText("40000");
        h.window.PushButton2->click();
        QCOMPARE(h.platform.errorTexts().size(), 1);
        QVERIFY(h.platform.errorTexts().first().startsWith(
            "Overflow\r\nin Wordloom2021/08/31.Form1.PushButton2_Click at line 104\r\r"));
        QCOMPARE(h.window.resultsList().count(), 0);

        // 1000 passes that step and fails at step 112 on the folder, whose path comes right before
        // the where text.
        h.window.Text1->setText("1000");
        h.window.PushButton2->click();
        QCOMPARE(h.platform.errorTexts().size(), 2);
        QVERIFY(h.platform.errorTexts().last().contains(
            h.dir.path() + "\r\nin Wordloom2021/08/31.Form1.PushButton2_Click at line 112\r\r"));
        QCOMPARE(h.window.resultsList().count(), 0);

        // A count below 1 reads no file: the unreadable entry gives no box then.
        for (const char* text : {"0", "-4", "abc", ""}) {
            // A row is put back each time, so every click is seen to empty the results.
            h.window.resultsList().append(QByteArray("old"));
            h.window.Text1->setText(text);
            h.window.PushButton2->click();
            QCOMPARE(h.window.resultsList().count(), 0);
        }
        // Only the two boxes from above: none of these counts opened another.
        QCOMPARE(h.platform.boxes.size(), 2);
    }

    void fixedSeedGivesExactSentences()
    {
        // The same seed and files give the same rows: what a user can reproduce.
        QStringList first;
        for (int round = 0; round < 2; ++round) {
            WindowHarness h;
            QByteArray words;
            // Both files hold the same 100 lines, giving 10000 possible sentences.
            for (int i = 0; i < 100; ++i)
                words += "w" + QByteArray::number(i) + "\n";
            h.window.sourceList().append(writeFile(h.dir.path(), "w.txt", words));
            h.window.sourceList().append(writeFile(h.dir.path(), "v.txt", words));
            h.window.Text1->setText("20");
            h.window.PushButton2->click();
            if (round == 0)
                first = rowsOf(h.window.resultsList());
            else
                QCOMPARE(rowsOf(h.window.resultsList()), first);
        }
        // The 20 rows of this seed are all different.
        QCOMPARE(QSet<QString>(first.begin(), first.end()).size(), 20);
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
