// SPDX-License-Identifier: MIT
// The program opened as a start of the program opens it, then driven from the inside
// with key events, for a desktop where no outside tool can type or click into a window
// (a headless Wayland compositor has no input devices): the end-to-end run's
// start-generate-save subset. Screenshots come from the compositor itself, through a
// command the caller gives.
//
// Usage: keyboard_session SHOOT ARTIFACTS SAVED COUNT
//   SHOOT      a command run as "SHOOT NAME" that saves the screen as ARTIFACTS/NAME.png
//   SAVED      the path typed into the save dialog
//   COUNT      the count typed into the count field
// Shots: top (as opened), bottom (scrolled to the end), question, generated, save, saved.
// Exits 0 once SAVED is written; 1, with the reason on stderr, on anything unexpected.
#include "app/Form1.h"
#include "app/OpenWindow.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kWaitMs = 30000;

QString g_shoot;

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "keyboard_session: %s\n", qPrintable(why));
    std::fflush(nullptr);
    std::_Exit(1);
}

// A moment for the window to draw and the compositor to show the new frame.
void settle()
{
    QTest::qWait(400);
}

void shoot(const QString& name)
{
    settle();
    if (QProcess::execute(g_shoot, {name}) != 0)
        fail(QStringLiteral("the screenshot \"%1\" failed").arg(name));
}

// The box that shows up while `press` runs: `answer` gets it once it is on screen. An
// "Application Error" box is never an expected one.
void answerModal(const char* what, const std::function<void()>& press,
                 const std::function<void(QWidget*)>& answer)
{
    bool answered = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (waited.elapsed() > kWaitMs)
                fail(QStringLiteral("no %1 within %2 ms").arg(what).arg(kWaitMs));
            return;
        }
        poll.stop();
        if (auto* box = qobject_cast<QMessageBox*>(modal);
            box && box->windowTitle() == QStringLiteral("Application Error"))
            fail(QStringLiteral("an error box instead of the %1: %2").arg(what, box->text()));
        answered = true;
        answer(modal);
    });
    poll.start();
    press();
    poll.stop();
    if (!answered)
        fail(QStringLiteral("the %1 never showed").arg(what));
}

void noModal(const char* after)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        fail(QStringLiteral("a box \"%1\" is open after %2").arg(modal->windowTitle(), after));
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 5)
        fail(QStringLiteral("usage: keyboard_session SHOOT ARTIFACTS SAVED COUNT"));
    g_shoot = QString::fromLocal8Bit(argv[1]);
    const QString saved = QString::fromLocal8Bit(argv[3]);
    const QString count = QString::fromLocal8Bit(argv[4]);

    wl::WidgetsPlatform platform;
    wl::Settings settings;
    wl::Form1 window(platform, settings);
    wl::OpenMainWindow(platform, window);
    if (!QTest::qWaitForWindowExposed(&window, kWaitMs))
        fail(QStringLiteral("the window was never shown"));
    shoot(QStringLiteral("top"));

    // The scroll bar's own End key takes the canvas to its end; the button rows and the
    // progress bar at the bottom must be there.
    QScrollBar* bar = window.scrollArea()->verticalScrollBar();
    if (bar->isVisible())
        QTest::keyClick(bar, Qt::Key_End);
    shoot(QStringLiteral("bottom"));

    // Load Sample/Example Files, and No to opening their folder.
    answerModal(
        "question about the samples folder",
        [&] { QTest::keyClick(window.PushButton11, Qt::Key_Return); },
        [](QWidget* box) {
            shoot(QStringLiteral("question"));
            QTest::keyClick(box, Qt::Key_Escape);
        });
    noModal("loading the samples");
    if (window.sourceList().count() == 0)
        fail(QStringLiteral("no sample files listed"));

    // The count, and Enter in the count field starts generating.
    QTest::keyClick(window.Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window.Text1, count);
    QTest::keyClick(window.Text1, Qt::Key_Return);
    noModal("Start Generating");
    shoot(QStringLiteral("generated"));

    // Save Results As Text File: the path typed into Qt's own save dialog.
    answerModal(
        "save dialog", [&] { QTest::keyClick(window.PushButton6, Qt::Key_Return); },
        [&](QWidget* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!qobject_cast<QFileDialog*>(dialog) || !name)
                fail(QStringLiteral("\"%1\" is not the save dialog").arg(dialog->windowTitle()));
            QTest::keyClicks(name, saved);
            shoot(QStringLiteral("save"));
            // The dialog reads its folders in the background; until it has caught up with
            // the typed path its default button may still be "Open" on a folder the
            // typing passed, and Enter goes there first, as a user's would: Enter again,
            // a few times at most.
            for (int i = 0; i < 3 && dialog->isVisible(); ++i) {
                QTest::keyClick(name, Qt::Key_Return);
                settle();
            }
        });
    noModal("saving");
    if (!QFileInfo::exists(saved))
        fail(QStringLiteral("nothing saved at %1").arg(saved));
    shoot(QStringLiteral("saved"));
    return 0;
}
