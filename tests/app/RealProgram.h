// SPDX-License-Identifier: MIT
#pragma once

#include "app/Form1.h"
#include "platform/Settings.h"
#include "platform/widgets/WidgetsPlatform.h"

namespace wl::test {

// The program on its real platform, started up and shown, with the given settings file:
// for the helper programs that end their own process by closing the window.
struct RealProgram {
    explicit RealProgram(const QString& settingsFile)
        : settings(settingsFile), window(platform, settings)
    {
        platform.setWindow(&window);
        window.Form_Load();
        window.show();
    }

    WidgetsPlatform platform;
    Settings settings;
    Form1 window;
};

}  // namespace wl::test
