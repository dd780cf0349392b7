// SPDX-License-Identifier: MIT
#pragma once

#include "app/Form1.h"
#include "platform/Settings.h"
#include "support/FakePlatform.h"

#include <QTemporaryDir>

#include <memory>

namespace wl::test {

// The main window on the scripted platform, with its own settings file and a seeded
// random source. Start-up has run unless asked not to.
struct WindowHarness {
    explicit WindowHarness(bool load = true)
        : settings(dir.filePath(QStringLiteral("settings.ini"))), window(platform, settings)
    {
        window.setRandomSource(std::make_unique<RandomSource>(12345));
        // An empty program folder of its own: no sample files recorded at start-up (their
        // scrambling would pump events), no skin, no hand pointer.
        window.setProgramFolder(dir.filePath(QStringLiteral("program")));
        if (load)
            window.Form_Load();
    }

    QTemporaryDir dir;
    FakePlatform platform;
    Settings settings;
    Form1 window;
};

}  // namespace wl::test
