// The program on its real platform, closed while a handler pumps events (as the folder
// scan and the clipboard copy do): the process must end there and then.
#include "RealProgram.h"

#include <QApplication>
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
    for (int i = 0; i < 1000000; ++i)  // a long operation handing control to the window
        program.platform.pumpEvents();
    return 3;  // the close did not end the program
}
