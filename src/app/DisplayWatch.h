// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace wl {

// Watches the start of the window system. Qt ends the program with an abort when no
// platform can be started (no display set, or one that does not answer); while a watch
// lives, that ends instead with one line on standard error naming what is missing, and
// exit status 1. What Qt and the libraries below it say meanwhile is held back and
// passed on once the watch ends, so a start that works says what it always said.
class DisplayWatch {
public:
    // platform, display: the Qt platform and the X display asked for on the command
    // line, each empty when none was.
    DisplayWatch(const std::string& platform, const std::string& display);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;
};

// The line the watch writes: which of DISPLAY (or the -display asked for, which the
// window tries in its place) and WAYLAND_DISPLAY is unset, or names a display that did
// not answer; when a Qt platform was asked for (-platform, else
// QT_QPA_PLATFORM), that this platform did not start, and what the two are set to.
const char* MissingDisplayLine();

}  // namespace wl
