// SPDX-License-Identifier: MIT
#include "WindowHarness.h"
#include "app/ListViewWidget.h"
#include "platform/FileTests.h"
#include "platform/Steps.h"
#include "sources/AddFolder.h"
#include "sources/Samples.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace wl;
using wl::test::WindowHarness;

namespace {

// A screen row between the two auto-scroll thresholds, where a drag never scrolls.
constexpr int kQuietScreenY = 330;

// The window on screen, so focus and geometry are real, with the list filled.
struct ShownWindow : WindowHarness {
    explicit ShownWindow(const QStringList& entries = {}, int current = 0)
    {
        sources().append(entries);
        if (current > 0)
            sources().select(current);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window not active");
        // Keep the focus away from the list, so a test sees whether a button moved it.
        window.Text1->setFocus();
    }

    SourceList& sources() { return window.sourceList(); }
    ListViewWidget* list() { return window.ListView1; }
    QWidget* viewport() { return window.ListView1->viewport(); }
    QRect rowRect(int position) { return list()->visualRect(sources().index(position - 1)); }
    bool fullyVisible(int position) { return viewport()->rect().contains(rowRect(position)); }

    // A mouse event as the desktop delivers it to the list: position in the list's
    // coordinates, and the pointer's row on the screen.
    void mouse(QEvent::Type type, QPoint local, int screenY, Qt::MouseButton button,
               Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, local, QPoint(viewport()->mapToGlobal(local).x(), screenY), button,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
    void press(int position)
    {
        const QPoint at = position > 0 ? rowRect(position).center()
                                       : QPoint(10, viewport()->height() - 2);  // below the rows
        mouse(QEvent::MouseButtonPress, at, kQuietScreenY, Qt::LeftButton, Qt::LeftButton);
        m_pointer = at;
    }
    void moveOver(int position, int screenY = kQuietScreenY)
    {
        m_pointer = rowRect(position).center();
        mouse(QEvent::MouseMove, m_pointer, screenY, Qt::NoButton, Qt::LeftButton);
    }
    // Where the pointer is, or below the last row.
    void release(bool belowTheRows = false)
    {
        const QPoint at = belowTheRows ? QPoint(10, viewport()->height() - 2) : m_pointer;
        mouse(QEvent::MouseButtonRelease, at, kQuietScreenY, Qt::LeftButton, Qt::NoButton);
    }

private:
    QPoint m_pointer;
};

// A program folder of its own whose "Samples" folder holds the named files.
struct SampleFolderFixture {
    explicit SampleFolderFixture(const QStringList& names)
    {
        program = dir.filePath("prog");
        for (const QString& name : names)
            paths << wl::test::writeFile(SampleFolder(program), name, "word\n");
    }
    // The sample paths in the order the record lists them.
    QStringList recordedOrder() const
    {
        QStringList ordered;
        for (const QString& name : ListFiles(SampleFolder(program), "*.*"))
            ordered << SampleFolder(program) + "/" + name;
        return ordered;
    }
    QTemporaryDir dir;
    QString program;
    QStringList paths;
};

const QString kQuestion =
    "Would you like this software to open the folder where these sample files are stored (so "
    "that you can view them before working with them)?";
const QString kSamplesLocation = "in Wordloom2021/08/31.Form1.PushButton11_Click ";

}  // namespace

class TestReorderWindow : public QObject {
    Q_OBJECT
private slots:
    void moveButtonsOnABC()
    {
        ShownWindow w({"A", "B", "C"}, 2);
        QTest::mouseClick(w.window.PushButton4, Qt::LeftButton);
        QCOMPARE(w.sources().paths(), QStringList({"B", "A", "C"}));
        QCOMPARE(w.sources().currentPosition(), 1);
        QVERIFY(w.list()->hasFocus());
        QVERIFY(w.fullyVisible(1));

        QTest::mouseClick(w.window.PushButton5, Qt::LeftButton);
        QCOMPARE(w.sources().paths(), QStringList({"A", "B", "C"}));
        QCOMPARE(w.sources().currentPosition(), 2);

        QTest::mouseClick(w.window.PushButton5, Qt::LeftButton);
        QCOMPARE(w.sources().paths(), QStringList({"A", "C", "B"}));
        QCOMPARE(w.sources().currentPosition(), 3);

        // At the bottom only the focus moves.
        w.window.Text1->setFocus();
        w.window.PushButton5->click();
        QCOMPARE(w.sources().paths(), QStringList({"A", "C", "B"}));
        QCOMPARE(w.sources().currentPosition(), 3);
        QVERIFY(w.list()->hasFocus());
        QVERIFY(w.platform.boxes.isEmpty());
    }

    void movedEntryIsScrolledIntoView()
    {
        QStringList many;
        for (int i = 1; i <= 40; ++i)
            many << QString("entry %1").arg(i);
        ShownWindow w(many, 40);
        w.list()->scrollToTop();
        QVERIFY(!w.fullyVisible(39));
        w.window.PushButton4->click();
        QCOMPARE(w.sources().text(39), QStringLiteral("entry 40"));
        QVERIFY(w.fullyVisible(39));
    }

    void buttonsLeaveTheFocusWithoutAnEntryToMove_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("current");
        QTest::newRow("empty list") << QStringList{} << 0;
        QTest::newRow("no current entry") << QStringList{"A", "B", "C"} << 0;
    }
    void buttonsLeaveTheFocusWithoutAnEntryToMove()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, current);
        ShownWindow w(entries, current);
        w.window.PushButton4->click();
        w.window.PushButton5->click();
        QCOMPARE(w.sources().paths(), entries);
        QVERIFY(w.window.Text1->hasFocus());
        QVERIFY(w.platform.boxes.isEmpty());
    }

    void busyPointerBlocksTheButtonsNotTheDrag()
    {
        ShownWindow w({"A", "B", "C"}, 2);
        w.platform.setPointer(PointerKind::Busy);
        w.window.PushButton4->click();
        w.window.PushButton5->click();
        QCOMPARE(w.sources().paths(), QStringList({"A", "B", "C"}));
        QVERIFY(w.window.Text1->hasFocus());

        w.press(2);
        w.moveOver(3);
        w.release();
        QCOMPARE(w.sources().paths(), QStringList({"A", "C", "B"}));
        QCOMPARE(w.platform.pointer(), PointerKind::Busy);
    }

    void hoverOverTheListShowsTheArrow()
    {
        ShownWindow w({"A"});
        w.platform.setPointer(PointerKind::Custom);
        w.moveOver(1);
        QCOMPARE(w.platform.pointer(), PointerKind::Default);
    }

    void drag_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("pressed");  // 0: no press, the drag flag stays clear
        QTest::addColumn<QList<int>>("moves");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selected");
        const QStringList abcd{"A", "B", "C", "D"};
        QTest::newRow("one row per move")
            << abcd << 1 << QList<int>{2, 3, 4} << QStringList{"B", "C", "D", "A"} << 4;
        QTest::newRow("skipped rows")
            << abcd << 1 << QList<int>{4} << QStringList{"D", "B", "C", "A"} << 4;
        QTest::newRow("up and back")
            << abcd << 3 << QList<int>{2, 1, 3} << QStringList{"B", "A", "C", "D"} << 3;
        QTest::newRow("same text") << QStringList{"A", "B", "A", "C"} << 1 << QList<int>{3}
                                   << QStringList{"A", "B", "A", "C"} << 1;
        QTest::newRow("same text, then on")
            << QStringList{"A", "B", "A", "C"} << 1 << QList<int>{3, 4}
            << QStringList{"C", "B", "A", "A"} << 4;
        QTest::newRow("no button pressed") << abcd << 0 << QList<int>{2, 3} << abcd << 0;
    }
    void drag()
    {
        QFETCH(QStringList, before);
        QFETCH(int, pressed);
        QFETCH(QList<int>, moves);
        QFETCH(QStringList, after);
        QFETCH(int, selected);
        ShownWindow w(before);
        if (pressed > 0)
            w.press(pressed);
        for (int target : moves)
            w.moveOver(target);
        QCOMPARE(w.sources().paths(), after);
        QCOMPARE(w.sources().currentPosition(), selected);
        // After the release moving changes nothing.
        w.release();
        w.moveOver(1);
        w.moveOver(2);
        QCOMPARE(w.sources().paths(), after);
    }

    // Letting go only ends the drag: the dragged entry stays selected, also when the
    // press was on the entry already selected (the list itself would select at the
    // release then) and the list has scrolled another entry under the pointer, or the
    // release is below the last row.
    void releaseKeepsTheDraggedEntrySelected_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("belowTheRows");
        QTest::newRow("auto-scrolled, released over another entry") << 30 << false;
        QTest::newRow("released below the last entry") << 4 << true;
    }
    void releaseKeepsTheDraggedEntrySelected()
    {
        QFETCH(int, count);
        QFETCH(bool, belowTheRows);
        QStringList entries;
        for (int i = 1; i <= count; ++i)
            entries << QString("f%1").arg(i, 3, 10, QChar('0'));
        const int target = count == 30 ? 20 : 3;
        ShownWindow w(entries, target - 1);
        // The target at the bottom of the view, the entry after it beyond.
        w.list()->scrollTo(w.sources().index(target - 1), QAbstractItemView::PositionAtBottom);
        const QRect targetRow = w.rowRect(target);
        w.press(target - 1);
        w.moveOver(target, 400);  // below the lower threshold: scrolls when there is more
        QCOMPARE(w.sources().text(target), entries[target - 2]);
        if (!belowTheRows)
            QCOMPARE(w.list()->indexAt(targetRow.center()), w.sources().index(target));
        w.release(belowTheRows);
        QCOMPARE(w.sources().currentPosition(), target);
        QCOMPARE(w.sources().text(target), entries[target - 2]);
        // Move Up takes the dragged entry back.
        w.window.PushButton4->click();
        QCOMPARE(w.sources().paths(), entries);
    }

    void dragKeepsTheRecordedEntryUntilItLeaves()
    {
        ShownWindow w({"A", "B", "C", "D"});
        w.press(3);  // records C
        w.release();
        // A press on the empty part of the list records nothing: the drag still moves C.
        w.press(0);
        w.moveOver(4);
        w.release();
        QCOMPARE(w.sources().paths(), QStringList({"A", "B", "D", "C"}));

        // Move Up rebuilds the moved entry: the recorded one has left the list.
        w.window.PushButton4->click();
        QCOMPARE(w.sources().paths(), QStringList({"A", "B", "C", "D"}));
        w.press(0);
        w.moveOver(1);
        w.release();
        QCOMPARE(w.sources().paths(), QStringList({"A", "B", "C", "D"}));

        // The next item click records a new one.
        w.press(4);
        w.moveOver(1);
        w.release();
        QCOMPARE(w.sources().paths(), QStringList({"D", "B", "C", "A"}));
    }

    void dragCursorFromTheProgramFolder()
    {
        ShownWindow w({"A", "B"});
        w.window.setProgramFolder(ProgramFolder());  // where the build put drag.ico
        QVERIFY(!w.list()->testAttribute(Qt::WA_SetCursor));
        w.press(1);
        QCOMPARE(w.list()->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(w.list()->cursor().pixmap().size(), QSize(32, 32));
        QCOMPARE(w.list()->cursor().hotSpot(), QPoint(16, 16));
        w.release();
        QCOMPARE(w.list()->cursor().shape(), Qt::ArrowCursor);
    }

    void missingDragCursorKeepsThePointer()
    {
        // The cursor file lives beside the test program; put it aside for this case.
        const QString icon = ProgramFile("drag.ico");
        const QString aside = icon + ".aside";
        QVERIFY(QFile::rename(icon, aside));
        struct Restore {
            QString from, to;
            ~Restore() { QFile::rename(from, to); }
        } restore{aside, icon};

        ShownWindow w({"A", "B"});
        w.press(1);
        QVERIFY(!w.list()->testAttribute(Qt::WA_SetCursor));
        w.moveOver(2);
        w.release();
        QCOMPARE(w.list()->cursor().shape(), Qt::ArrowCursor);
        w.press(2);
        QCOMPARE(w.list()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(w.sources().paths(), QStringList({"B", "A"}));
    }

    // Where the desktop keeps screen positions to itself (Wayland), the pointer's row in
    // the window counts from where the window would have been put; the event's "global"
    // row, then only relative to the window, is set to mislead.
    void autoScrollByTheScreenRow_data()
    {
        QTest::addColumn<bool>("screenPositions");
        QTest::addColumn<bool>("upwards");
        QTest::addColumn<int>("screenY");
        QTest::addColumn<bool>("scrolls");
        for (const bool known : {true, false}) {
            const char* desktop = known ? "screen" : "window";
            QTest::addRow("%s: up at 304", desktop) << known << true << 304 << true;
            QTest::addRow("%s: not up at 305", desktop) << known << true << 305 << false;
            QTest::addRow("%s: not down at 364", desktop) << known << false << 364 << false;
            QTest::addRow("%s: down at 365", desktop) << known << false << 365 << true;
        }
    }
    void autoScrollByTheScreenRow()
    {
        QFETCH(bool, screenPositions);
        QFETCH(bool, upwards);
        QFETCH(int, screenY);
        QFETCH(bool, scrolls);
        QStringList many;
        for (int i = 1; i <= 30; ++i)
            many << QString("entry %1").arg(i);
        ShownWindow w(many);
        // The target sits at the edge of the view, its neighbour beyond it.
        const int target = upwards ? 10 : 20;
        const int beyond = upwards ? 9 : 21;
        w.list()->scrollTo(
            w.sources().index(target - 1),
            upwards ? QAbstractItemView::PositionAtTop : QAbstractItemView::PositionAtBottom);
        QVERIFY(w.fullyVisible(target));
        QVERIFY(!w.fullyVisible(beyond));
        const int scrollBefore = w.list()->verticalScrollBar()->value();

        int eventY = screenY;
        if (!screenPositions) {
            w.platform.screenPositions = false;
            const int inWindow = w.viewport()->mapTo(&w.window, w.rowRect(target).center()).y();
            w.window.setScreenOrigin(QPoint(100, screenY - inWindow));
            // Read as a screen row, this one would give the other answer.
            eventY = scrolls ? kQuietScreenY : (upwards ? 0 : 1000);
        }
        w.press(upwards ? target + 1 : target - 1);
        w.moveOver(target, eventY);
        w.release();
        QCOMPARE(w.sources().currentPosition(), target);  // the exchange happened
        QCOMPARE(w.fullyVisible(beyond), scrolls);
        QCOMPARE(w.list()->verticalScrollBar()->value() != scrollBefore, scrolls);
    }

    void firstStartRecordsAndTheButtonLoadsInOrder()
    {
        SampleFolderFixture f({"1-first.txt", "2-second.txt", "3-third.txt"});
        WindowHarness h;
        RecordSamples(h.platform, h.settings, f.program);
        h.window.Option2->setChecked(true);
        h.window.sourceList().append("already here");

        h.window.PushButton11->click();
        QCOMPARE(h.window.sourceList().paths(), QStringList{"already here"} + f.recordedOrder());
        QVERIFY(h.window.Option1->isChecked());
        QCOMPARE(h.platform.boxes.size(), 1);
        QCOMPARE(h.platform.boxes[0].text, kQuestion);
        QCOMPARE(h.platform.boxes[0].title, h.platform.applicationTitle());
        QCOMPARE(h.platform.boxes[0].buttons, Buttons::YesNo);
        QCOMPARE(h.platform.boxes[0].icon, Icon::None);
        QVERIFY(h.platform.openedFolders.isEmpty());

        // Again, answering Yes: nothing twice, the question again, the folder beside
        // the running program opened.
        h.window.Option2->setChecked(true);
        h.platform.answers.push_back(Answer::Yes);
        h.window.PushButton11->click();
        QCOMPARE(h.window.sourceList().paths(), QStringList{"already here"} + f.recordedOrder());
        QCOMPARE(h.platform.messageTexts(), QStringList({kQuestion, kQuestion}));
        QCOMPARE(h.platform.openedFolders, QStringList{h.window.programFolder() + "/Samples"});
        QVERIFY(h.window.Option1->isChecked());
    }

    // Without a file manager to start, the folder is named so the user can go there: at
    // once, or when the opener answers with an error after the click.
    void folderThatCannotBeOpenedIsNamed_data()
    {
        QTest::addColumn<bool>("later");
        QTest::newRow("at once") << false;
        QTest::newRow("later") << true;
    }
    void folderThatCannotBeOpenedIsNamed()
    {
        QFETCH(bool, later);
        SampleFolderFixture f({"a.txt"});
        WindowHarness h;
        RecordSamples(h.platform, h.settings, f.program);
        h.platform.openFolderFails = !later;
        h.platform.answers.push_back(Answer::Yes);
        h.window.PushButton11->click();
        if (later) {
            QCOMPARE(h.platform.messageTexts(), QStringList{kQuestion});
            h.platform.openFolderFailedLater();
        }
        const QString folder = h.window.programFolder() + "/Samples";
        QCOMPARE(h.platform.openedFolders, QStringList{folder});
        QCOMPARE(h.platform.messageTexts(),
                 QStringList({kQuestion,
                              "The sample folder could not be opened: this desktop "
                              "has no program to show folders.\r\n\r\nYou can "
                              "open it yourself in a file manager:\r\n" +
                                  folder}));
        QCOMPARE(h.platform.boxes.last().buttons, Buttons::Ok);
        QCOMPARE(h.platform.boxes.last().icon, Icon::None);
        QVERIFY(h.platform.errorTexts().isEmpty());
        QVERIFY(h.window.Option1->isChecked());
    }

    void shippedSamplesMakeSentences()
    {
        WindowHarness h;
        RecordSamples(h.platform, h.settings);
        h.window.PushButton11->click();
        const QStringList loaded = h.window.sourceList().paths();
        QVERIFY2(loaded.size() >= 6, qPrintable(loaded.join('\n')));
        for (const QString& path : loaded) {
            QVERIFY(path.startsWith(ProgramFolder() + "/Samples/"));
            const QByteArray bytes = wl::test::readFile(path);
            const QList<QByteArray> lines = bytes.trimmed().split('\n');
            QVERIFY2(lines.size() >= 40 && lines.size() <= 200, qPrintable(path));
            for (const QByteArray& line : lines)
                QVERIFY2(!line.trimmed().isEmpty(), qPrintable(path));
        }
        h.window.Text1->setText("3");
        h.window.PushButton2->click();
        QCOMPARE(h.window.resultsList().count(), 3);
        for (int row = 1; row <= 3; ++row)
            QVERIFY(h.window.resultsList().text(row).count(' ') >= loaded.size() - 1);
    }

    void brokenRecords_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("random text")
            << "no record at all | here" << QStringList{} << QStringList{kQuestion};
        QTest::newRow("over-long")
            << QString(40000, 'x')
            << QStringList{applicationErrorText("Overflow", kSamplesLocation, 100)}
            << QStringList{};
    }
    void brokenRecords()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, messages);
        WindowHarness h;
        h.settings.WriteSetting("Snapshot", stored);
        h.window.Option2->setChecked(true);
        h.window.PushButton11->click();
        QCOMPARE(h.window.sourceList().count(), 0);
        QCOMPARE(h.platform.errorTexts(), errors);
        QCOMPARE(h.platform.messageTexts(), messages);
        QVERIFY(h.window.Option1->isChecked());
    }

    void nestedPressWhileUnscrambling()
    {
        SampleFolderFixture f({"a.txt", "b.txt"});
        WindowHarness h;
        RecordSamples(h.platform, h.settings, f.program);
        bool pressed = false;
        h.platform.onPump = [&] {
            if (!pressed) {
                pressed = true;
                h.window.PushButton11_Click();
            }
        };
        h.window.PushButton11->click();
        QVERIFY(pressed);
        QCOMPARE(h.window.sourceList().paths(), f.recordedOrder());
        QCOMPARE(h.platform.messageTexts(), QStringList({kQuestion, kQuestion}));
        QVERIFY(h.platform.errorTexts().isEmpty());
    }
};

QTEST_MAIN(TestReorderWindow)
#include "tst_reorder_window.moc"
