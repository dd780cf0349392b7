// The program on its real platform, closed while a handler pumps events (as the folder
// scan and the clipboard copy do): the process must end there and then.
#include "app/Form1.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    wl::WidgetsPlatform platform;
    wl::Settings settings(QString::fromLocal8Bit(argv[1]));
    wl::Form1 window(platform, settings);
    platform.setWindow(&window);
    window.Form_Load();
    window.show();
    window.Text1->setText(QStringLiteral("42"));
    QTimer::singleShot(50, &window, [&window] { window.close(); });
    QElapsedTimer clock;  // a long operation handing control to the window
    clock.start();
    while (clock.elapsed() < 10000)
        platform.pumpEvents();
    return 3;  // the close did not end the program
}
