// The window on any desktop: keyboard alone, a screen reader, long paths.
#include "WindowHarness.h"
#include "app/ListViewWidget.h"
#include "support/TestFiles.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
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
};

QTEST_MAIN(TestDesktopWindow)
#include "tst_desktop_window.moc"
