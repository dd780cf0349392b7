// SPDX-License-Identifier: MIT
#pragma once

namespace wl {

// On X11 the clipboard's text lives in the program that copied it: when the program
// ends, the text goes with it unless the desktop's clipboard manager has taken a copy.
// Before the program ends, this asks the manager to take one (the freedesktop
// convention: convert CLIPBOARD_MANAGER to SAVE_TARGETS) and waits, serving the
// manager's requests for the clipboard meanwhile, until the manager answers or the
// wait runs out.
//
// Returns at once when the platform is not X11, when no manager runs, or when the
// clipboard is not ours. Without X11 support in the build it does nothing.
void HandClipboardToManager();

// How long the program waits for the manager before ending regardless.
inline constexpr int kClipboardHandoverMs = 1500;

}  // namespace wl
