// SPDX-License-Identifier: MIT
// From process start to the main window shown, offscreen: the program's own start-up
// (platform, settings store, window, Form_Load, show) or, with --bare, an empty QWidget,
// the floor that Qt itself sets. The calling script puts the wall-clock time just before
// the start in WORDLOOM_BENCH_START_NS; this prints the milliseconds from then until the
// window is exposed.
#include "app/Form1.h"
#include "app/OpenWindow.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QApplication>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Pumps events until the window is on screen.
void waitUntilShown(QWidget& window)
{
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char* argv[])
{
    const char* start = std::getenv("WORDLOOM_BENCH_START_NS");
    if (!start)
        return 2;
    const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;

    QApplication app(argc, argv);
    if (bare) {
        QWidget window;
        window.show();
        waitUntilShown(window);
    } else {
        // As main() does it.
        wl::WidgetsPlatform platform;
        wl::Settings settings;
        wl::Form1 window(platform, settings);
        wl::OpenMainWindow(platform, window);
        waitUntilShown(window);
    }
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::printf("%.2f\n", static_cast<double>(now - std::atoll(start)) / 1e6);
    return 0;
}
