// SPDX-License-Identifier: MIT
#include "app/Form1.h"
#include "app/OpenWindow.h"
#include "platform/BuildSettings.h"
#include "platform/ProcessSignals.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    wl::IgnoreBrokenPipeSignal();
    wl::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    // A Wayland desktop finds the window's menu entry and icon by this id.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(wl::kApplicationId));
    wl::WidgetsPlatform platform;
    wl::Settings settings;
    wl::Form1 window(platform, settings);
    wl::OpenMainWindow(platform, window);
    return app.exec();
}
