// SPDX-License-Identifier: MIT
// Typing 1,000 characters into the count field of the offscreen window: every keystroke
// stores the field's text in the settings file before it returns. Printed: the median,
// 90th percentile and worst time per character; then the same writes made by the store
// alone and by two peers in the same run: QSettings (setValue + sync per keystroke) and a
// safe write of the same bytes (QSaveFile: temporary file, flush to the device, rename).
#include "app/Form1.h"
#include "app/OpenWindow.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace wl;

namespace {

constexpr int kCharacters = 1000;

struct Figures {
    double median;
    double p90;
    double worst;
};

// Times work(i) for i = 0 .. kCharacters - 1, in milliseconds.
Figures timeEach(const std::function<void(int)>& work)
{
    std::vector<double> times;
    times.reserve(kCharacters);
    for (int i = 0; i < kCharacters; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 9 / 10], times.back()};
}

QChar typed(int i)
{
    return QChar(u'0' + i % 10);
}

void print(const char* what, const Figures& f)
{
    std::printf("  %-34s median %.3f ms  p90 %.3f ms  worst %.3f ms\n", what, f.median, f.p90,
                f.worst);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The temporary folder is where the user's settings would be: on disk, not in memory,
    // unless TMPDIR says otherwise.
    QTemporaryDir dir;

    // The window, as a user types: key press and release into the count field.
    Settings settings(dir.filePath(QStringLiteral("window/settings.ini")));
    WidgetsPlatform platform;
    Form1 window(platform, settings);
    OpenMainWindow(platform, window);
    window.Text1->clear();
    window.Text1->setFocus();
    QCoreApplication::processEvents();
    const Figures ours = timeEach([&](int i) {
        const QString text(typed(i));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + i % 10, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + i % 10, Qt::NoModifier, text);
        QApplication::sendEvent(window.Text1, &press);
        QApplication::sendEvent(window.Text1, &release);
    });
    if (window.Text1->text().size() != kCharacters || settings.writeFailed() ||
        settings.ReadSetting(QStringLiteral("Number Of Sentences"), QString()) !=
            window.Text1->text()) {
        std::fprintf(stderr, "the typed text did not reach the settings file\n");
        return 1;
    }

    // The store alone, without the window's key handling.
    QString text;
    Settings store(dir.filePath(QStringLiteral("store/settings.ini")));
    const Figures storeOnly = timeEach([&](int i) {
        text += typed(i);
        store.WriteSetting(QStringLiteral("Number of Sentences"), text);
    });

    // QSettings doing the same writes.
    text.clear();
    const QString qsettingsFile = dir.filePath(QStringLiteral("qsettings/settings.ini"));
    const Figures qsettings = timeEach([&](int i) {
        text += typed(i);
        QSettings store(qsettingsFile, QSettings::IniFormat);
        store.setValue(QStringLiteral("Number of Sentences"), text);
        store.sync();
    });

    // A safe write of the same bytes, flushed to the device.
    text.clear();
    const QString safeFile = dir.filePath(QStringLiteral("settings.ini"));
    const Figures safe = timeEach([&](int i) {
        text += typed(i);
        QSaveFile file(safeFile);
        if (!file.open(QIODevice::WriteOnly))
            std::exit(2);
        file.write("[General]\nNumber%20of%20Sentences=" + text.toUtf8() + "\n");
        if (!file.commit())
            std::exit(3);
    });

    std::printf(
        "settings_keystroke: %d characters typed into the count field, one stored "
        "write each (target: median under 1 ms)\n",
        kCharacters);
    print("typed into the window", ours);
    print("the same writes, store alone", storeOnly);
    print("QSettings setValue + sync", qsettings);
    print("QSaveFile, flushed to the device", safe);
    std::printf("  store alone / QSettings %.2fx, store alone / QSaveFile %.2fx (medians)\n",
                storeOnly.median / qsettings.median, storeOnly.median / safe.median);
    return ours.median < 1.0 ? 0 : 1;
}
