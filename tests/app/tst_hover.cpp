// SPDX-License-Identifier: MIT
#include "WindowHarness.h"
#include "app/ListViewWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace wl;
using wl::test::WindowHarness;

namespace {

// The window shown, so pointer moves travel the way real ones do: through Qt's delivery
// to the widget under the pointer, with its mouse tracking and propagation.
struct ShownWindow : WindowHarness {
    ShownWindow()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
    }

    // Moves the pointer over a point of a control (its centre by default), or over the
    // window's own background.
    void moveOver(const QString& name, QPoint at = QPoint(-1, -1))
    {
        QWidget* target = name == "Form1" ? &window : window.findChild<QWidget*>(name);
        if (!target)
            qFatal("no control %s", qPrintable(name));
        if (auto* list = qobject_cast<ListViewWidget*>(target))
            target = list->viewport();
        if (at.x() < 0)
            at = name == "Form1" ? QPoint(3, 3) : target->rect().center();
        QTest::mouseMove(target, at);
    }
};

// Rows enough, and one wide enough, for both scroll bars on both lists.
void fillForBothScrollBars(WindowHarness& h)
{
    for (int i = 1; i <= 60; ++i) {
        const QString text = QStringLiteral("row %1 ").arg(i) + QString(i == 7 ? 400 : 4, 'w');
        h.window.sourceList().append(text);
        h.window.resultsList().append(text.toUtf8());
    }
}

QStringList buttons()
{
    QStringList names;
    for (int i = 1; i <= 13; ++i)
        names << QStringLiteral("PushButton%1").arg(i);
    return names;
}

}  // namespace

class TestHover : public QObject {
    Q_OBJECT
private slots:
    void handOverEveryButton()
    {
        ShownWindow h;
        for (const QString& button : buttons()) {
            h.moveOver("Form1");
            QCOMPARE(h.platform.pointer(), PointerKind::Default);
            h.moveOver(button);
            QVERIFY2(h.platform.pointer() == PointerKind::Custom, qPrintable(button));
        }
    }

    // The arrow over the window, its frames (also their empty parts and captions), the
    // option buttons and the results list.
    void arrowOverTheOtherSurfaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("window") << "Form1" << QPoint(3, 3);
        QTest::newRow("window between buttons") << "Form1" << QPoint(268, 230);
        QTest::newRow("Frame1, right of the options") << "Frame1" << QPoint(480, 40);
        QTest::newRow("Frame2 caption") << "Frame2" << QPoint(30, 5);
        QTest::newRow("Frame3") << "Frame3" << QPoint(400, 30);
        QTest::newRow("Option1") << "Option1" << QPoint(-1, -1);
        QTest::newRow("Option2") << "Option2" << QPoint(-1, -1);
        QTest::newRow("ListView2") << "ListView2" << QPoint(-1, -1);
    }
    void arrowOverTheOtherSurfaces()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, at);
        ShownWindow h;
        h.moveOver("PushButton2");
        QCOMPARE(h.platform.pointer(), PointerKind::Custom);
        h.moveOver(name, at);
        QCOMPARE(h.platform.pointer(), PointerKind::Default);
    }

    // Every part of either list shows the arrow, not only its rows: the header, both
    // scroll bars and the frame are widgets of their own, and a brisk pointer reaches
    // them straight from a button, without a move over the window's background between.
    void arrowOverEveryPartOfTheLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("part");
        for (const char* list : {"ListView1", "ListView2"})
            for (const char* part :
                 {"header", "vertical scroll bar", "horizontal scroll bar", "corner", "frame"})
                QTest::addRow("%s, %s", list, part) << list << part;
    }
    void arrowOverEveryPartOfTheLists()
    {
        QFETCH(QString, list);
        QFETCH(QString, part);
        ShownWindow h;
        auto* view = h.window.findChild<ListViewWidget*>(list);
        fillForBothScrollBars(h);
        const QPoint target = wl::test::PointOnList(h.window, *view, part);
        QWidget* under = h.window.childAt(target);
        QVERIFY(under == view || view->isAncestorOf(under));
        QVERIFY(under != view->viewport());

        // Straight from a button onto the part, in one move.
        h.moveOver("PushButton1");
        QCOMPARE(h.platform.pointer(), PointerKind::Custom);
        QTest::mouseMove(&h.window, target);
        QCOMPARE(h.platform.pointer(), PointerKind::Default);

        // A long operation's busy pointer stays there.
        h.platform.setPointer(PointerKind::Busy);
        QTest::mouseMove(&h.window, target + QPoint(0, 1));
        QCOMPARE(h.platform.pointer(), PointerKind::Busy);
    }

    // Down from "Start Generating" onto the results' header in steps of 12 pixels: one
    // step leaves the button, the next lands on the header, over the gap between them.
    void briskStepsFromAButtonOntoAHeader()
    {
        ShownWindow h;
        QPushButton* button = h.window.PushButton2;
        QPoint step = button->mapTo(&h.window, QPoint(60, button->height() / 2));
        h.moveOver("PushButton2", button->mapFrom(&h.window, step));
        QCOMPARE(h.platform.pointer(), PointerKind::Custom);
        const int listTop = h.window.ListView2->mapTo(&h.window, QPoint(0, 0)).y();
        while (step.y() < listTop) {
            step.ry() += 12;
            QTest::mouseMove(&h.window, step);
        }
        QVERIFY(h.window.ListView2->header()->isAncestorOf(h.window.childAt(step)));
        QCOMPARE(h.platform.pointer(), PointerKind::Default);
    }

    // The count field, the check box and the progress bar have no handler: the pointer
    // keeps what it had, the hand after a button, the arrow after the window.
    void noHandlerKeepsThePointer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Text1") << "Text1";
        QTest::newRow("Check1") << "Check1";
        QTest::newRow("ProgressBar1") << "ProgressBar1";
    }
    void noHandlerKeepsThePointer()
    {
        QFETCH(QString, name);
        ShownWindow h;
        h.moveOver("PushButton1");
        const qsizetype changes = h.platform.pointerHistory.size();
        h.moveOver(name);
        QCOMPARE(h.platform.pointer(), PointerKind::Custom);
        QCOMPARE(h.platform.pointerHistory.size(), changes);
        h.moveOver("Form1");
        h.moveOver(name, QPoint(2, 2));
        QCOMPARE(h.platform.pointer(), PointerKind::Default);
        // None of them shows a pointer of its own (the line edit's I-beam): what shows
        // over them is the window's, whichever kind it last had.
        h.window.setCursor(Qt::PointingHandCursor);
        QCOMPARE(h.window.findChild<QWidget*>(name)->cursor().shape(), Qt::PointingHandCursor);
    }

    // While a long operation shows the busy pointer, no move anywhere touches it.
    void busyPointerIsNeverDisturbed()
    {
        ShownWindow h;
        h.platform.setPointer(PointerKind::Busy);
        const qsizetype changes = h.platform.pointerHistory.size();
        QStringList surfaces = buttons();
        surfaces << "Form1"
                 << "Frame1"
                 << "Frame2"
                 << "Frame3"
                 << "Option1"
                 << "Option2"
                 << "ListView2"
                 << "Text1"
                 << "Check1";
        for (const QString& surface : surfaces)
            h.moveOver(surface);
        QCOMPARE(h.platform.pointer(), PointerKind::Busy);
        QCOMPARE(h.platform.pointerHistory.size(), changes);
    }
};

QTEST_MAIN(TestHover)
#include "tst_hover.moc"
