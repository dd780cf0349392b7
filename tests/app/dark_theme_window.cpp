// SPDX-License-Identifier: MIT
// The program as a user with a dark desktop theme sees it: Qt's Fusion style with a dark
// palette for the whole application, then the window opened as the program opens it.
// The end-to-end look check takes its screenshots.
#include "app/Form1.h"
#include "app/OpenWindow.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark;
    const QColor surface(0x35, 0x35, 0x35);
    const QColor text(0xf0, 0xf0, 0xf0);
    dark.setColor(QPalette::Window, surface);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::AlternateBase, surface);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, surface);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::ToolTipBase, surface);
    dark.setColor(QPalette::ToolTipText, text);
    QApplication::setPalette(dark);

    wl::WidgetsPlatform platform;
    wl::Settings settings;
    wl::Form1 window(platform, settings);
    wl::OpenMainWindow(platform, window);
    return app.exec();
}
