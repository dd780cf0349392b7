// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"
#include "app/DisplayWatch.h"
#include "app/Form1.h"
#include "app/OpenWindow.h"
#include "app/Translations.h"
#include "platform/BuildSettings.h"
#include "platform/FileTests.h"
#include "platform/ProcessSignals.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char* argv[])
{
    // The command line is read before Qt starts, so that --help, --version and a
    // mistake are answered on a machine without a display too.
    wl::CommandLine line = wl::ParseCommandLine(argc, argv);
    switch (line.action) {
        case wl::CommandLine::Action::Help:
            std::fputs(wl::CommandLineHelp().c_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        case wl::CommandLine::Action::Version:
            std::fputs(wl::CommandLineVersion().c_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        case wl::CommandLine::Action::Mistake:
            std::fprintf(stderr, "%s\n", line.mistake.c_str());
            return 2;
        case wl::CommandLine::Action::OpenWindow:
            break;
    }

    wl::IgnoreBrokenPipeSignal();
    wl::IgnoreFileSizeSignal();
    int qtArgc = static_cast<int>(line.qtArguments.size()) - 1;
    std::unique_ptr<QApplication> app;
    {
        wl::DisplayWatch watch(line.platform, line.display);
        app = std::make_unique<QApplication>(qtArgc, line.qtArguments.data());
    }
    // A Wayland desktop finds the window's menu entry and icon by this id.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(wl::kApplicationId));
    wl::InstallUserLanguage(*app, wl::ProgramFolder());
    wl::WidgetsPlatform platform;
    wl::Settings settings;
    wl::Form1 window(platform, settings);
    wl::OpenMainWindow(platform, window);
    // Said once the window system is known to be there: without a display, that is the
    // one thing to say.
    std::string leftOut;
    const QList<QByteArray> names = wl::NamesThatExist(line.names, leftOut);
    std::fputs(leftOut.c_str(), stderr);
    std::fflush(stderr);
    window.AddCommandLineItems(names);
    return app->exec();
}
