// SPDX-License-Identifier: MIT
// The window's standard keys: each runs the handler of its button, with nothing else
// changed, and a screen reader finds it as that button's shortcut.
#include "WindowHarness.h"

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace wl;

namespace {

// What a handler left behind on the scripted platform: boxes, dialogs, the end of the
// program and the rows made.
QString trace(test::WindowHarness& h)
{
    QStringList lines;
    for (const FakePlatform::Box& box : h.platform.boxes)
        lines << QStringLiteral("box ") + box.title + QLatin1Char('|') + box.text;
    for (const FakePlatform::Dialog& dialog : h.platform.dialogs)
        lines << QStringLiteral("dialog ") + dialog.kind + QLatin1Char('|') + dialog.title;
    if (h.platform.endProgramCalls)
        lines << QStringLiteral("end %1").arg(h.platform.endProgramCalls);
    lines << QStringLiteral("rows %1").arg(h.window.resultsList().count());
    return lines.join(QLatin1Char('\n'));
}

// A window with one word file and two results, shown and active, so that every button has
// something to work on.
void prepare(test::WindowHarness& h)
{
    const QString words = h.dir.filePath(QStringLiteral("words.txt"));
    QFile file(words);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("alpha\r\nbeta\r\n");
    file.close();
    h.window.sourceList().append(words);
    h.window.Text1->setText(QStringLiteral("2"));
    h.window.show();
    QApplication::setActiveWindow(&h.window);
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    h.window.Text1->setFocus();
}

// Two results to work on, and a count of three for the next run, so that a run shows.
void generateTwo(test::WindowHarness& h)
{
    h.window.PushButton2_Click();
    QCOMPARE(h.window.resultsList().count(), 2);
    h.window.Text1->setText(QStringLiteral("3"));
    h.platform.boxes.clear();
}

}  // namespace

class TestShortcuts : public QObject {
    Q_OBJECT
private slots:
    void keyRunsTheButtonsHandler_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("button");  // empty: the window's close button
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("F1: Help") << int(Qt::Key_F1) << 0 << QStringLiteral("PushButton7");
        QTest::newRow("Ctrl+O: Add Text Files")
            << int(Qt::Key_O) << ctrl << QStringLiteral("PushButton1");
        QTest::newRow("Ctrl+Return: Start Generating")
            << int(Qt::Key_Return) << ctrl << QStringLiteral("PushButton2");
        QTest::newRow("Ctrl+Enter (keypad): Start Generating")
            << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier)
            << QStringLiteral("PushButton2");
        QTest::newRow("Ctrl+S: Save Results As Text File")
            << int(Qt::Key_S) << ctrl << QStringLiteral("PushButton6");
        QTest::newRow("Ctrl+Shift+S: Save As Comma Delimited")
            << int(Qt::Key_S) << ctrlShift << QStringLiteral("PushButton12");
        QTest::newRow("Ctrl+Shift+C: Copy Results To Clipboard")
            << int(Qt::Key_C) << ctrlShift << QStringLiteral("PushButton8");
        QTest::newRow("Ctrl+Q: close") << int(Qt::Key_Q) << ctrl << QString();
    }

    // The key and a click on the button leave the same trace, and the trace shows that
    // the handler ran (each of these handlers shows a box or a dialog, makes rows or ends
    // the program). The count field keeps the focus: no focus handler runs in between.
    void keyRunsTheButtonsHandler()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, button);

        QString clicked;
        {
            test::WindowHarness h;
            prepare(h);
            generateTwo(h);
            if (button.isEmpty())
                h.window.close();
            else
                h.window.findChild<QPushButton*>(button)->click();
            clicked = trace(h);
        }
        QVERIFY2(clicked != QStringLiteral("rows 2"), qPrintable(clicked));

        test::WindowHarness h;
        prepare(h);
        generateTwo(h);
        const QStringList captions = [&] {
            QStringList texts;
            for (const QPushButton* b : h.window.findChildren<QPushButton*>())
                texts << b->text();
            return texts;
        }();
        QTest::keyClick(h.window.Text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The button shows the press for a moment, then clicks.
        QTRY_COMPARE_WITH_TIMEOUT(trace(h), clicked, 10000);
        if (!button.isEmpty())
            QVERIFY(h.window.Text1->hasFocus());
        QStringList after;
        for (const QPushButton* b : h.window.findChildren<QPushButton*>())
            after << b->text();
        QCOMPARE(after, captions);
    }

    // A key pressed in the count field presses its button as a click does, and a click
    // takes the focus out of the field first: a count that is no number gets the numeric
    // box, the button's work does not run, the rows stay and the field keeps the focus.
    void keyInTheCountFieldRunsTheLeaveTestFirst_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("count");
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        const std::tuple<const char*, int, int> keys[] = {
            {"F1", Qt::Key_F1, 0},
            {"Ctrl+O", Qt::Key_O, ctrl},
            {"Ctrl+Return", Qt::Key_Return, ctrl},
            {"Ctrl+Enter", Qt::Key_Enter, int(Qt::ControlModifier | Qt::KeypadModifier)},
            {"Ctrl+S", Qt::Key_S, ctrl},
            {"Ctrl+Shift+S", Qt::Key_S, ctrlShift},
            {"Ctrl+Shift+C", Qt::Key_C, ctrlShift},
        };
        for (const auto& [name, key, modifiers] : keys) {
            QTest::addRow("%s, abc", name) << key << modifiers << QStringLiteral("abc");
            QTest::addRow("%s, empty", name) << key << modifiers << QString();
        }
    }
    void keyInTheCountFieldRunsTheLeaveTestFirst()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, count);
        test::WindowHarness h;
        prepare(h);
        generateTwo(h);
        h.window.Text1->setText(count);
        QTest::keyClick(h.window.Text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // A pressed key shows its button down until the click: none is, so none will click.
        for (const QPushButton* b : h.window.findChildren<QPushButton*>())
            QVERIFY2(!b->isDown(), qPrintable(b->text()));
        QCoreApplication::processEvents();
        QCOMPARE(trace(h), QStringLiteral("box %1|Must be a numeric entry.\nrows 2")
                               .arg(ApplicationTitle(QString::fromLatin1(kProductName))));
        QVERIFY(h.window.Text1->hasFocus());
        QCOMPARE(h.window.Text1->text(), count);
    }

    // Screen readers read each key as the shortcut of its button: the key binding of its
    // press action.
    void keysAreTheButtonsShortcuts()
    {
        test::WindowHarness h;
        const std::pair<QPushButton*, const char*> keys[] = {
            {h.window.PushButton7, "F1"},
            {h.window.PushButton1, "Ctrl+O"},
            {h.window.PushButton2, "Ctrl+Return"},
            {h.window.PushButton6, "Ctrl+S"},
            {h.window.PushButton12, "Ctrl+Shift+S"},
            {h.window.PushButton8, "Ctrl+Shift+C"},
        };
        for (const auto& [button, key] : keys) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            QVERIFY(accessible);
            const QString shown =
                QKeySequence(QString::fromLatin1(key)).toString(QKeySequence::NativeText);
            QAccessibleActionInterface* actions = accessible->actionInterface();
            QVERIFY(actions);
            QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                     QStringList{shown});
        }
    }

    // Ctrl+C stays with the focused control: the count field copies its selection, and no
    // handler of the window runs.
    void ctrlCStaysWithTheFocusedControl()
    {
        test::WindowHarness h;
        prepare(h);
        h.window.Text1->setText(QStringLiteral("17"));
        h.window.Text1->selectAll();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(h.window.Text1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("17"));
        QCoreApplication::processEvents();
        QCOMPARE(trace(h), QStringLiteral("rows 0"));
    }
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
