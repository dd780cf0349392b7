// SPDX-License-Identifier: MIT
#include "WindowHarness.h"
#include "app/ListViewWidget.h"
#include "platform/Steps.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <sys/stat.h>

#include <new>

using namespace wl;
using wl::test::readFile;
using wl::test::WindowHarness;
using wl::test::writeFile;

namespace {

const QString kTitle = QStringLiteral("Wordloom Phrase Weaver Working From Word");
const QString kCopied = QStringLiteral(
    "Results have been copied to the clipboard.\r\rClick a text area "
    "where you normally type and press Ctrl+V to paste the clipboard.");
const QByteArray kEarlier = "earlier contents\r\n";

// Appends each row in the order given; rows are raw bytes, and the list counts them from 1, so the
// first row given here is position 1 for select, setChecked, checked and text.
void fill(ResultsList& list, std::initializer_list<QByteArray> rows)
{
    for (const QByteArray& row : rows)
        list.append(row);
}

// Builds the location part expected in an error text: the fixed prefix, then the handler name,
// then one trailing space, so location("PushButton6_Click") ends in "PushButton6_Click ".
QString location(const char* handler)
{
    return QStringLiteral("in Wordloom2021/08/31.Form1.") + QLatin1String(handler) +
           QLatin1Char(' ');
}

}  // namespace

// Qt Test class: each private slot is a test, and a slot named with a _data suffix supplies the
// rows that its matching test reads with QFETCH.
class TestResultsWindow : public QObject {
    Q_OBJECT
private slots:
    // Both save buttons: the dialog as set up, a name with blanks and non-Latin letters
    // and no extension taken as typed, and the bytes written.
    void saveButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("bytes");
        // The text export writes each row followed by CRLF, so the empty middle row becomes a
        // blank line: three rows give "a\r\n\r\nb\r\n".
        QTest::newRow("text file") << "PushButton6" << QByteArray("a\r\n\r\nb\r\n");
        // The comma export joins rows with commas and adds no trailing separator, so the empty
        // middle row shows as ",,".
        QTest::newRow("comma delimited") << "PushButton12" << QByteArray("a,,b");
    }
    void saveButtons()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, bytes);
        WindowHarness h;
        fill(h.window.resultsList(), {"a", "", "b"});
        // The name has no extension, and the test reads back this exact path, so the save must not
        // append ".txt" or change the letters.
        const QString path = h.dir.filePath("my results Łódź");
        // Only one answer is queued, so the second click below gets none and its dialog acts as
        // cancelled.
        h.platform.saveAnswers = {path};
        h.window.findChild<QPushButton*>(button)->click();

        QCOMPARE(h.platform.dialogs.size(), 1);
        QCOMPARE(h.platform.dialogs[0].kind, QStringLiteral("save"));
        QCOMPARE(h.platform.dialogs[0].title, QStringLiteral("Save"));
        // Both buttons are expected to offer the same filter list, the comma export included.
        QCOMPARE(h.platform.dialogs[0].filters,
                 QStringList({"Text Files (*.txt)", "All Files (*)"}));
        QVERIFY(h.platform.boxes.isEmpty());
        QCOMPARE(readFile(path), bytes);
        // Saving must leave the list itself unchanged.
        QCOMPARE(h.window.resultsList().count(), 3);

        // Cancelling writes nothing, asks nothing, and never shows the busy pointer.
        h.platform.pointerHistory.clear();
        h.window.findChild<QPushButton*>(button)->click();
        QCOMPARE(h.platform.dialogs.size(), 2);
        QVERIFY(h.platform.boxes.isEmpty());
        QVERIFY(h.platform.pointerHistory.isEmpty());
        // Only the file from the first save matches; the cancelled click must not have created
        // another.
        QCOMPARE(QDir(h.dir.path()).entryList({"my results*"}).size(), 1);
    }

    // The overwrite question; the comma-delimited export asks it with the busy pointer
    // showing and restores the default pointer whatever the answer.
    void overwriteQuestion_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("busyWhileWriting");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text file") << "PushButton6" << false << QByteArray("new\r\n");
        QTest::newRow("comma delimited") << "PushButton12" << true << QByteArray("new");
    }
    void overwriteQuestion()
    {
        QFETCH(QString, button);
        QFETCH(bool, busyWhileWriting);
        QFETCH(QByteArray, bytes);
        WindowHarness h;
        fill(h.window.resultsList(), {"new"});
        const QString path = writeFile(h.dir.path(), "old.txt", kEarlier);
        QList<PointerKind> pointerAtQuestion;
        // Runs each time a box is shown and records the pointer at that moment, so the test can
        // tell what the user saw while the question was asked.
        h.platform.onBox = [&](const FakePlatform::Box&) {
            pointerAtQuestion << h.platform.pointer();
        };
        // Expected pointer changes for one click: Busy then Default for the comma export, none for
        // the text export.
        const QList<PointerKind> around =
            busyWhileWriting ? QList<PointerKind>{PointerKind::Busy, PointerKind::Default}
                             : QList<PointerKind>{};
        const PointerKind during = busyWhileWriting ? PointerKind::Busy : PointerKind::Default;

        // Both dialogs pick the same existing file; the answers are used in order, No for the
        // first question and Yes for the second.
        h.platform.saveAnswers = {path, path};
        h.platform.answers = {Answer::No, Answer::Yes};
        h.window.findChild<QPushButton*>(button)->click();
        // After No, the file keeps its earlier bytes, yet the comma export has already restored
        // the default pointer.
        QCOMPARE(readFile(path), kEarlier);
        QCOMPARE(h.platform.pointerHistory, around);
        h.window.findChild<QPushButton*>(button)->click();
        // After Yes, the earlier contents are replaced, not appended to.
        QCOMPARE(readFile(path), bytes);

        QCOMPARE(h.platform.boxes.size(), 2);
        for (const FakePlatform::Box& box : h.platform.boxes) {
            // The question text is compared exactly, including the space before the question mark.
            QCOMPARE(box.text, "Are you sure you wish to overwrite " + path + " ?");
            QCOMPARE(box.title, kTitle);
            QCOMPARE(box.buttons, Buttons::YesNo);
            QCOMPARE(box.icon, Icon::None);
        }
        QCOMPARE(pointerAtQuestion, QList<PointerKind>({during, during}));
        // Two clicks give the per-click history twice, e.g. Busy, Default, Busy, Default for the
        // comma export.
        QCOMPARE(h.platform.pointerHistory, around + around);
        QCOMPARE(h.platform.pointer(), PointerKind::Default);
    }

    // A target that cannot be written: one error box with the handler's location and
    // label, the earlier file untouched, and the default pointer back after a failure.
    void failedSave_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // The label number passed to applicationErrorText differs by button: 128 for the text
        // export and 122 for the comma export.
        QTest::addColumn<int>("label");
        QTest::addColumn<bool>("asked");
        // "asked" is true where the target already exists (the folder and the read-only file), so
        // the overwrite question comes first; a path in a missing folder goes straight to the
        // failed write.
        QTest::newRow("text, folder") << "PushButton6"
                                      << "folder"
                                      << "Is a directory" << 128 << true;
        QTest::newRow("text, read-only") << "PushButton6"
                                         << "ro.txt"
                                         << "Permission denied" << 128 << true;
        QTest::newRow("text, missing folder") << "PushButton6"
                                              << "none/x.txt"
                                              << "No such file or directory" << 128 << false;
        QTest::newRow("comma, folder") << "PushButton12"
                                       << "folder"
                                       << "Is a directory" << 122 << true;
        QTest::newRow("comma, read-only") << "PushButton12"
                                          << "ro.txt"
                                          << "Permission denied" << 122 << true;
        QTest::newRow("comma, missing folder") << "PushButton12"
                                               << "none/x.txt"
                                               << "No such file or directory" << 122 << false;
    }
    void failedSave()
    {
        QFETCH(QString, button);
        QFETCH(QString, target);
        QFETCH(QString, message);
        QFETCH(int, label);
        QFETCH(bool, asked);
        WindowHarness h;
        const QString out = h.dir.filePath("out");
        // mkpath also creates "out" itself, which holds the folder and the read-only file as
        // targets.
        QDir(out).mkpath("folder");
        const QString readOnly = writeFile(out, "ro.txt", kEarlier);
        ::chmod(QFile::encodeName(readOnly).constData(), 0444);
        fill(h.window.resultsList(), {"a", "b"});
        const QString path = QDir(out).filePath(target);
        h.platform.saveAnswers = {path};
        // Answering Yes makes the window go on and attempt the write that is expected to fail.
        if (asked)
            h.platform.answers = {Answer::Yes};
        h.window.findChild<QPushButton*>(button)->click();

        const QString handler = button + "_Click";
        // Exactly one error text is expected: the system message, a colon, the full path, then the
        // location and label of the clicked handler.
        QCOMPARE(h.platform.errorTexts(),
                 QStringList{applicationErrorText(message + ": " + path,
                                                  location(qPrintable(handler)), label)});
        // When asked, the question box comes before the error box, so the error is always the last
        // box.
        QCOMPARE(h.platform.boxes.size(), asked ? 2 : 1);
        QCOMPARE(h.platform.boxes.last().icon, Icon::Exclamation);
        QCOMPARE(readFile(readOnly), kEarlier);
        // The listing includes hidden entries, so no stray or partial file may be left behind next
        // to the two prepared targets.
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({"folder", "ro.txt"}));
        // Only the comma export shows the busy pointer, and it must be reset even though the write
        // failed.
        if (button == "PushButton12")
            QCOMPARE(h.platform.pointerHistory,
                     QList<PointerKind>({PointerKind::Busy, PointerKind::Default}));
        QCOMPARE(h.platform.pointer(), PointerKind::Default);
    }

    void copyToClipboard()
    {
        WindowHarness h;
        h.platform.clipboard = "earlier";
        // With an empty list the clipboard keeps what it held, but a confirmation is still shown;
        // it is counted below.
        h.window.PushButton8->click();  // empty list: the clipboard keeps what it held
        QCOMPARE(h.platform.clipboard, QStringLiteral("earlier"));

        // The trailing blanks of "a  " are expected to be dropped in the copied text.
        fill(h.window.resultsList(), {"a  ", "", "b"});
        h.window.PushButton8->click();  // nothing ticked: every row
        QCOMPARE(h.platform.clipboard, QStringLiteral("a\r\n\r\nb\r\n"));

        // Ticking position 3 ("b") limits the copy to the ticked rows only.
        h.window.resultsList().setChecked(3, true);
        h.window.PushButton8->click();
        QCOMPARE(h.platform.clipboard, QStringLiteral("b\r\n"));

        // Three confirmations: one for the empty list and one for each later copy.
        QCOMPARE(h.platform.messageTexts(), QStringList({kCopied, kCopied, kCopied}));
        for (const FakePlatform::Box& box : h.platform.boxes) {
            QCOMPARE(box.title, kTitle);
            QCOMPARE(box.buttons, Buttons::Ok);
            QCOMPARE(box.icon, Icon::None);
        }
    }

    // The user ticks a row in the view itself; the copy then takes that row alone.
    void tickBoxInTheView()
    {
        WindowHarness h;
        // The view must be shown and exposed before visualRect and mouse clicks map to real screen
        // positions.
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        fill(h.window.resultsList(), {"one", "two", "three"});
        ListViewWidget* view = h.window.ListView2;
        // Model indexes count from 0, so index 1 is the second row, which the list reports as
        // position 2.
        const QModelIndex second = h.window.resultsList().index(1);
        // Asks the current style where it draws the check indicator for that row, so the click
        // lands on the box whatever style is in use.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(second);
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box =
            view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(h.window.resultsList().checked(2));
        h.window.PushButton8->click();
        QCOMPARE(h.platform.clipboard, QStringLiteral("two\r\n"));
        // A second click on the same spot unticks the row again.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(!h.window.resultsList().checked(2));
    }

    // "Clear Results" or "Start Generating" pressed while a copy hands events to the
    // window: the copy takes the rows as they were at its click, never a mix of old and
    // new, and the confirmation follows.
    void listChangedDuringACopy_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Clear Results") << "PushButton9";
        QTest::newRow("Start Generating") << "PushButton2";
    }
    void listChangedDuringACopy()
    {
        QFETCH(QString, button);
        WindowHarness h;
        // A source file and a count of 80 give Start Generating something to produce: after it the
        // list holds 80 rows, as checked below.
        h.window.sourceList().append(writeFile(h.dir.path(), "n.txt", "new\r\n"));
        h.window.Text1->setText("80");
        QString expected;
        // Fifty rows "0" to "49"; the expected clipboard text is each number followed by CRLF.
        for (int i = 0; i < 50; ++i) {
            h.window.resultsList().append(QByteArray::number(i));
            expected += QString::number(i) + "\r\n";
        }
        // Called each time the copy hands events to the window; at the 60th such call the other
        // button is clicked while the copy is still running.
        h.platform.onPump = [&] {
            if (h.platform.pumpCount == 60)
                h.window.findChild<QPushButton*>(button)->click();
        };
        h.window.PushButton8->click();
        // Clear Results leaves no rows; Start Generating replaces them with 80 new ones.
        QCOMPARE(h.window.resultsList().count(), button == "PushButton9" ? 0 : 80);
        // The clipboard still holds exactly the 50 rows present at the copy's click.
        QCOMPARE(h.platform.clipboard, expected);
        QCOMPARE(h.platform.messageTexts(), QStringList{kCopied});
        QCOMPARE(h.platform.errorTexts(), QStringList());
    }

    // A clipboard that never takes the text: one box says so, and no "copied".
    void clipboardThatRefusesIsReported()
    {
        WindowHarness h;
        h.window.resultsList().append(QByteArray("a"));
        // A failure count far above any number of attempts, so every try to set the clipboard
        // fails.
        h.platform.clipboardFailures = 1000000;
        h.window.PushButton8->click();
        // The only box is the failure report; no "copied" confirmation follows.
        QCOMPARE(h.platform.boxes.size(), 1);
        QCOMPARE(h.platform.boxes.first().text,
                 QStringLiteral("The results could not be copied: the clipboard did not take "
                                "them.\r\rAnother program may be holding the clipboard. Please "
                                "try again."));
        QCOMPARE(h.platform.boxes.first().buttons, Buttons::Ok);
        QCOMPARE(h.platform.boxes.first().icon, Icon::None);
    }

    // A copy that fails on the way (memory running out while the text is built, which a
    // results list of a gigabyte does) puts nothing on the clipboard: its error box is
    // the only box, and no "copied" follows it.
    void copyThatFailsIsNotReportedAsCopied()
    {
        WindowHarness h;
        h.window.resultsList().append(QByteArray("a"));
        h.platform.clipboard = QStringLiteral("before");
        // Every time events are handed to the window, std::bad_alloc is thrown, as when memory
        // runs out while the text is built.
        h.platform.onPump = [] { throw std::bad_alloc(); };
        h.window.PushButton8->click();
        // The clipboard keeps its earlier text, so nothing partial was placed on it.
        QCOMPARE(h.platform.clipboard, QStringLiteral("before"));
        QCOMPARE(h.platform.errorTexts().size(), 1);
        QVERIFY(h.platform.errorTexts().first().startsWith("Out of memory\r\n"));
        QCOMPARE(h.platform.messageTexts(), QStringList());
    }

    void clearResults()
    {
        WindowHarness h;
        // Clearing an already empty list shows no box.
        h.window.PushButton9->click();
        fill(h.window.resultsList(), {"a", "b"});
        h.window.resultsList().select(2);
        h.window.PushButton9->click();
        QCOMPARE(h.window.resultsList().count(), 0);
        // Position 0 means no current row after the clear.
        QCOMPARE(h.window.resultsList().currentPosition(), 0);
        QVERIFY(h.platform.boxes.isEmpty());
    }

    // The Delete key, pressed on the view: removes the current row whatever the
    // modifiers; nothing while busy, on an empty list or with no current row.
    void deleteKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("left");
        const QStringList all = {"a", "b", "c"};
        // Current row 2 ("b") is removed, leaving "a" and "c".
        QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << false << 2 << QStringList{"a", "c"};
        // Shift and Ctrl do not change the result: the current row 3 ("c") is still removed.
        QTest::newRow("shift+ctrl+delete")
            << int(Qt::Key_Delete) << int(Qt::ShiftModifier | Qt::ControlModifier) << false << 3
            << QStringList{"a", "b"};
        // The busy pointer blocks the key, so all rows stay.
        QTest::newRow("busy") << int(Qt::Key_Delete) << 0 << true << 2 << all;
        // With current 0, select is never called, so there is no current row and the key removes
        // nothing.
        QTest::newRow("no current row") << int(Qt::Key_Delete) << 0 << false << 0 << all;
        // Backspace is not treated like Delete.
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << false << 2 << all;
    }
    void deleteKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, busy);
        QFETCH(int, current);
        QFETCH(QStringList, left);
        WindowHarness h;
        ResultsList& list = h.window.resultsList();
        fill(list, {"a", "b", "c"});
        if (current > 0)
            list.select(current);
        if (busy)
            h.platform.setPointer(PointerKind::Busy);
        QTest::keyClick(h.window.ListView2, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QStringList rows;
        // Rows are read from position 1 up to count, as the list numbers them from 1.
        for (int i = 1; i <= list.count(); ++i)
            rows << QString::fromLocal8Bit(list.text(i));
        QCOMPARE(rows, left);
        QVERIFY(h.platform.boxes.isEmpty());
    }

    void deleteKeyOnAnEmptyList()
    {
        WindowHarness h;
        // Calls the key handler directly rather than sending the key through the view; the list
        // has no rows, so nothing must change and no box may appear.
        h.window.ListView2_KeyDown(46, Qt::NoModifier);
        QCOMPARE(h.window.resultsList().count(), 0);
        QVERIFY(h.platform.boxes.isEmpty());
    }
};

// QTEST_MAIN supplies main() to run every test slot; the .moc include is needed because this
// Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestResultsWindow)
#include "tst_results_window.moc"
