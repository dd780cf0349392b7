// SPDX-License-Identifier: MIT
#pragma once

#include "app/Form1.h"
#include "app/OpenWindow.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace wl::bench {

// The real window, offscreen, with a settings file of its own, the word files listed
// and the count typed: ready for "Start Generating".
struct BenchWindow {
    BenchWindow(const QStringList& paths, int count)
        : settings(configDir.filePath(QStringLiteral("settings.ini"))), window(platform, settings)
    {
        OpenMainWindow(platform, window);
        window.sourceList().append(paths);
        window.Text1->setText(QString::number(count));
        QCoreApplication::processEvents();
    }

    QTemporaryDir configDir;
    Settings settings;
    WidgetsPlatform platform;
    Form1 window;
};

}  // namespace wl::bench
