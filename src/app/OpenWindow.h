// SPDX-License-Identifier: MIT
#pragma once

namespace wl {

class Form1;
class WidgetsPlatform;

// Opens the program's window as a start of the program does: the platform's boxes are
// owned by it, start-up runs, and the window is shown centred on its screen (where the
// desktop lets a window choose its place).
void OpenMainWindow(WidgetsPlatform& platform, Form1& window);

}  // namespace wl
