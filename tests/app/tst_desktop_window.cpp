// SPDX-License-Identifier: MIT
// The window on any desktop: keyboard alone, a screen reader, long paths.
#include "WindowHarness.h"
#include "app/ListViewWidget.h"
#include "app/WindowPlacement.h"
#include "support/TestFiles.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

using namespace wl;
using wl::test::WindowHarness;
using wl::test::writeFile;

namespace {

// The main window shown and active, so key presses reach the focused control.
struct ActiveWindow : WindowHarness {
    ActiveWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("window not active");
    }
};

QString accessible(QWidget* widget, QAccessible::Text text)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(text) : QStringLiteral("<none>");
}

}  // namespace

class TestDesktopWindow : public QObject {
    Q_OBJECT
private slots:
    void enterAndReturnPressTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterAndReturnPressTheFocusedButton()
    {
        QFETCH(int, key);
        ActiveWindow h;
        h.window.resultsList().append(QByteArray("row"));
        h.window.PushButton9->setFocus(Qt::TabFocusReason);
        // Keypad Enter comes with the keypad modifier.
        const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(h.window.PushButton9, Qt::Key(key), modifiers);
        QCOMPARE(h.window.resultsList().count(), 0);

        // Enter with Ctrl held is some other command, not a press.
        if (key == Qt::Key_Space)
            return;
        h.window.resultsList().append(QByteArray("row"));
        QTest::keyClick(h.window.PushButton9, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(h.window.resultsList().count(), 1);
    }

    void enterInTheCountFieldStartsGenerating()
    {
        ActiveWindow h;
        h.window.sourceList().append(writeFile(h.dir.path(), "w.txt", "word\n"));
        h.window.Text1->setFocus(Qt::TabFocusReason);
        h.window.Text1->setText("3");
        QTest::keyClick(h.window.Text1, Qt::Key_Return);
        QCOMPARE(h.window.resultsList().count(), 3);
        QVERIFY(h.platform.boxes.isEmpty());
        QVERIFY(h.window.Text1->hasFocus());

        // A count that is no number: the numeric box first and nothing else, the focus
        // stays in the field.
        h.window.Text1->setText("3x");
        QTest::keyClick(h.window.Text1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(h.platform.messageTexts(), QStringList{"Must be a numeric entry."});
        QCOMPARE(h.window.resultsList().count(), 3);
        QVERIFY(h.window.Text1->hasFocus());
    }

    // Enter held down: the desktop repeats the press, and the repeats wait in the queue
    // while a run keeps the window busy. Only the first press acts, in the count field as
    // on a focused button: no run after run, no numeric box after numeric box.
    void enterHeldDownActsOnce_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("count field") << "Text1"
                                     << "3" << QStringList();
        QTest::newRow("count field, no number") << "Text1"
                                                << "3x" << QStringList{"Must be a numeric entry."};
        QTest::newRow("Start Generating") << "PushButton2"
                                          << "3" << QStringList();
    }
    void enterHeldDownActsOnce()
    {
        QFETCH(QString, target);
        QFETCH(QString, count);
        QFETCH(QStringList, boxes);
        ActiveWindow h;
        h.window.sourceList().append(writeFile(h.dir.path(), "w.txt", "word\n"));
        h.window.Text1->setText(count);
        auto* control = h.window.findChild<QWidget*>(target);
        control->setFocus(Qt::TabFocusReason);
        QTest::keyPress(control, Qt::Key_Return);
        const int rows = boxes.isEmpty() ? 3 : 0;
        QCOMPARE(h.window.resultsList().count(), rows);
        QCOMPARE(h.platform.messageTexts(), boxes);

        h.window.resultsList().clear();
        for (int repeat = 0; repeat < 3; ++repeat) {
            QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
            QApplication::sendEvent(control, &again);
        }
        QTest::keyRelease(control, Qt::Key_Return);
        QCOMPARE(h.window.resultsList().count(), 0);
        QCOMPARE(h.platform.messageTexts(), boxes);
    }

    void focusedButtonDrawsAFrame()
    {
        ActiveWindow h;
        QPushButton* button = h.window.PushButton2;
        h.window.PushButton7->setFocus(Qt::TabFocusReason);
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        const QImage focused = button->grab().toImage();
        // The frame runs three pixels inside the edge, in the highlight colour.
        const QColor highlight = button->palette().color(QPalette::Highlight);
        const int y = button->height() / 2;
        QCOMPARE(focused.pixelColor(3, y), highlight);
        QCOMPARE(focused.pixelColor(button->width() / 2, 3), highlight);
        QVERIFY(plain.pixelColor(3, y) != highlight);
    }

    void screenReaderNamesAndDescriptions_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("source list")
            << "ListView1"
            << "Text File(s)"
            << "Drag and drop files here. Double-click item to remove it. Move | line to right "
               "and out of window to reveal full names.";
        QTest::newRow("results list")
            << "ListView2"
            << "Result(s)"
            << "Move | line to right and out of window to reveal full names.";
        QTest::newRow("?") << "PushButton13"
                           << "Which files can be read?"
                           << "Tells which kinds of files can be listed as word files.";
        QTest::newRow("count field")
            << "Text1"
            << "How many sentences would you like to generate and put in results?"
            << "Enter starts generating.";
        QTest::newRow("progress bar") << "ProgressBar1"
                                      << "Progress"
                                      << "";
        QTest::newRow("a captioned button") << "PushButton2"
                                            << "Start Generating"
                                            << "";
    }
    void screenReaderNamesAndDescriptions()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        WindowHarness h;
        QWidget* widget = h.window.findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(accessible(widget, QAccessible::Name), name);
        QCOMPARE(accessible(widget, QAccessible::Description), description);
    }

    // A path too long for the column keeps its file name in sight and shows whole as the
    // entry's tip; a short one, and the empty part of the list, show the list's own tip.
    void longPathsAreCutInTheMiddle()
    {
        ActiveWindow h;
        ListViewWidget* list = h.window.ListView1;
        const QString deep = "/home/user/" + QString("very-long-folder-name/").repeated(8);
        list->setColumnWidth(0, 300);
        h.window.sourceList().append(QStringList{deep + "first.txt", "/tmp/short.txt"});
        QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
        QCOMPARE(h.window.ListView2->textElideMode(), Qt::ElideRight);
        QVERIFY(list->isCut(1));
        QVERIFY(!list->isCut(2));

        auto tipAt = [list](int position) {
            const QRect row = list->visualRect(list->model()->index(position - 1, 0));
            const QPoint at = position ? row.center() : QPoint(10, list->viewport()->height() - 5);
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(1), deep + "first.txt");
        QToolTip::hideText();
        QCOMPARE(tipAt(2), list->toolTip());
        QToolTip::hideText();
        QCOMPARE(tipAt(0), list->toolTip());
    }

    // Odd names against the cut: a row is one line high, so a name with a line break in it
    // shows only its first line, however narrow; names that fit are not called cut.
    void oddNamesAndTheCut_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("cut");
        QTest::newRow("line break") << "/tmp/a\nb.txt" << true;
        QTest::newRow("line separator") << "/tmp/a\u2028b.txt" << true;
        QTest::newRow("only the root") << "/" << false;
        QTest::newRow("one character") << "x" << false;
        QTest::newRow("right to left") << "/tmp/\u05e9\u05dc\u05d5\u05dd.txt" << false;
        QTest::newRow("combining marks") << "/tmp/e\u0301e\u0301.txt" << false;
        QTest::newRow("long, no separator") << QString("x").repeated(400) << true;
        QTest::newRow("long, right to left")
            << "/" + QString("\u05e9\u05dc\u05d5\u05dd/").repeated(40) + "a.txt" << true;
    }
    void oddNamesAndTheCut()
    {
        QFETCH(QString, path);
        QFETCH(bool, cut);
        ActiveWindow h;
        ListViewWidget* list = h.window.ListView1;
        list->setColumnWidth(0, 300);
        h.window.sourceList().append(QStringList{"/tmp/first.txt", path});
        QCOMPARE(list->isCut(2), cut);
    }

    // A tip is the path as it is named, also where the name looks like markup: a folder
    // named "<b>x</b>" is not a bold x, "&lt;" is four characters.
    void tipsShowNamesThatLookLikeMarkup_data()
    {
        QTest::addColumn<QString>("path");
        const QString deep = "/home/user/" + QString("very-long-folder-name/").repeated(8);
        QTest::newRow("tag") << "/home/<b>bold</b>/" + deep + "a.txt";
        QTest::newRow("entity") << "/home/&lt;x&gt;/" + deep + "a.txt";
        QTest::newRow("image") << "/<img src=\"/etc/x.png\">/" + deep + "a.txt";
        QTest::newRow("tag and line break") << "/home/<i>x</i>/\n" + deep + "a.txt";
    }
    void tipsShowNamesThatLookLikeMarkup()
    {
        QFETCH(QString, path);
        ActiveWindow h;
        ListViewWidget* list = h.window.ListView1;
        list->setColumnWidth(0, 300);
        h.window.sourceList().append(path);
        QVERIFY(list->isCut(1));
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QHelpEvent help(QEvent::ToolTip, row.center(), list->viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(list->viewport(), &help);
        QVERIFY(QToolTip::isVisible());
        // What the tip shows, as a reader sees it.
        QTextDocument shown;
        if (Qt::mightBeRichText(QToolTip::text()))
            shown.setHtml(QToolTip::text());
        else
            shown.setPlainText(QToolTip::text());
        QString text = shown.toPlainText();
        text.replace(QChar::LineSeparator, '\n').replace(QChar::ParagraphSeparator, '\n');
        QCOMPARE(text, path);
        QToolTip::hideText();
    }

    void windowFitsTheScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("topLeft");
        const QRect fullHd(0, 0, 1920, 1080);
        // Fits: the designed size, centred on the available area as always.
        QTest::newRow("1920x1080, panel known")
            << QRect(0, 32, 1920, 1048) << fullHd << QSize(536, 748) << QPoint(692, 182);
        QTest::newRow("1920x1080, panel unknown")
            << fullHd << fullHd << QSize(536, 748) << QPoint(692, 166);
        // Too low: as tall as the room, wider by the vertical bar (extent 16).
        QTest::newRow("1366x768, panel known") << QRect(0, 0, 1366, 740) << QRect(0, 0, 1366, 768)
                                               << QSize(552, 692) << QPoint(399, 0);
        QTest::newRow("1366x768, panel unknown") << QRect(0, 0, 1366, 768) << QRect(0, 0, 1366, 768)
                                                 << QSize(552, 656) << QPoint(399, 32);
        QTest::newRow("1366x720, panel unknown") << QRect(0, 0, 1366, 720) << QRect(0, 0, 1366, 720)
                                                 << QSize(552, 608) << QPoint(399, 32);
        // 1920x1080 at a scale of 1.5 is 1280x720 in the window's pixels.
        QTest::newRow("1280x720 (1.5x), panel unknown")
            << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720) << QSize(552, 608)
            << QPoint(356, 32);
        // Too narrow as well: both bars.
        QTest::newRow("480x400") << QRect(0, 0, 480, 400) << QRect(0, 0, 480, 400)
                                 << QSize(464, 288) << QPoint(0, 32);
    }
    void windowFitsTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, screen);
        QFETCH(QSize, size);
        QFETCH(QPoint, topLeft);
        const WindowPlacement placement = PlaceWindow(QSize(536, 748), available, screen, 16);
        QCOMPARE(placement.size, size);
        QCOMPARE(placement.topLeft, topLeft);
        QCOMPARE(placement.scrolls, size != QSize(536, 748));
        // The frame stays on the screen.
        const QRect frame(topLeft, size + QSize(2 * kFrameRoom, kTitleBarRoom + kFrameRoom));
        QVERIFY2(available.contains(frame), qPrintable(QString("%1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
    }

    // On a small screen every control can be scrolled to, and the layout inside is the
    // designed one; at the designed size nothing scrolls.
    void everyControlReachableByScrolling()
    {
        WindowHarness h;
        h.window.setScrollingSize(QSize(552, 608), QSize(552, 748));
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        QCOMPARE(h.window.size(), QSize(552, 608));
        QScrollArea* scroll = h.window.scrollArea();
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        const QRect viewport = scroll->viewport()->rect();
        QVERIFY(viewport.width() >= 536);
        for (QWidget* control : h.window.findChildren<QWidget*>(
                 QRegularExpression("^(PushButton|ListView|Text|Option|Check|ProgressBar)\\d+$"))) {
            scroll->ensureWidgetVisible(control, 0, 0);
            const QRect shown(control->mapTo(scroll->viewport(), QPoint()), control->size());
            QVERIFY2(viewport.contains(shown), qPrintable(control->objectName()));
        }
        QCOMPARE(h.window.ProgressBar1->geometry(), QRect(8, 713, 520, 27));

        // Tab to a control out of sight scrolls it into view.
        scroll->verticalScrollBar()->setValue(0);
        QApplication::setActiveWindow(&h.window);
        QVERIFY(QTest::qWaitForWindowActive(&h.window));
        h.window.PushButton8->setFocus(Qt::TabFocusReason);
        QTest::keyClick(h.window.PushButton8, Qt::Key_Tab);
        QVERIFY(h.window.PushButton9->hasFocus());
        QVERIFY(scroll->verticalScrollBar()->value() > 0);

        WindowHarness designed;
        designed.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designed.window));
        QCOMPARE(designed.window.size(), QSize(536, 748));
        QCOMPARE(designed.window.minimumSize(), designed.window.maximumSize());
        QVERIFY(!designed.window.scrollArea()->verticalScrollBar()->isVisible());
        QVERIFY(!designed.window.scrollArea()->horizontalScrollBar()->isVisible());
    }
};

QTEST_MAIN(TestDesktopWindow)
#include "tst_desktop_window.moc"
