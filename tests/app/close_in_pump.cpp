// SPDX-License-Identifier: MIT
// The program on its real platform, closed while a handler pumps events (as the folder
// scan and the clipboard copy do): the process must end there and then.
#include "RealProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    wl::test::RealProgram program(QString::fromLocal8Bit(argv[1]));
    wl::Form1& window = program.window;
    window.Text1->setText(QStringLiteral("42"));
    QTimer::singleShot(50, &window, [&window] { window.close(); });
    QElapsedTimer clock;  // a long operation handing control to the window
    clock.start();
    while (clock.elapsed() < 10000)
        program.platform.pumpEvents();
    return 3;  // the close did not end the program
}
