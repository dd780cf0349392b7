#include "app/Form1.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    wl::WidgetsPlatform platform;
    wl::Settings settings;
    wl::Form1 window(platform, settings);
    platform.setWindow(&window);
    window.Form_Load();
    window.show();
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    return app.exec();
}
