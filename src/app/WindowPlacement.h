// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QSize>

namespace wl {

// Where the window opens and how large, on a screen of a given size.
struct WindowPlacement {
    QSize size;      // the client area
    QSize maximum;   // the largest client area the user may give it (scroll bars included)
    QPoint topLeft;  // where QWidget::move puts the window (its frame's corner)
    bool scrolls = false;

    // Where the client area lands once a desktop has put its title bar and frame around
    // the window at topLeft.
    QPoint clientTopLeft() const;
};

// The room a desktop's title bar and frame take around a window, and what a panel takes
// when the screen does not say (Wayland reports the whole screen as available; so does
// X11 without a window manager).
inline constexpr int kTitleBarRoom = 40;
inline constexpr int kFrameRoom = 8;
inline constexpr int kUnknownPanelRoom = 64;

// The designed size when it fits the screen's available area with a title bar and a
// frame; otherwise the largest size that fits, scrolling, with room for the scroll bars
// it needs. `available` equal to `screen` means the panels are unknown.
WindowPlacement PlaceWindow(QSize designed, QRect available, QRect screen, int scrollBarExtent);

}  // namespace wl
