// SPDX-License-Identifier: MIT
#include "WindowPlacement.h"

#include <algorithm>

namespace wl {

QPoint WindowPlacement::clientTopLeft() const
{
    return topLeft + QPoint(kFrameRoom, kTitleBarRoom);
}

WindowPlacement PlaceWindow(QSize designed, QRect available, QRect screen, int scrollBarExtent)
{
    QRect usable = available;
    if (available == screen) {
        // Keep half of a panel's room at each end: the panel may be at either.
        const int half = kUnknownPanelRoom / 2;
        usable.adjust(0, half, 0, -half);
    }
    // The client area: what is left inside a title bar and a frame.
    const QRect room = usable.adjusted(kFrameRoom, kTitleBarRoom, -kFrameRoom, -kFrameRoom);

    WindowPlacement placement;
    QSize wanted = designed;
    // A scroll bar one way takes room the other way, which may call for the other bar.
    bool across = false;
    bool down = false;
    for (int pass = 0; pass < 2; ++pass) {
        down = wanted.height() > room.height();
        across = wanted.width() > room.width();
        wanted = designed + QSize(down ? scrollBarExtent : 0, across ? scrollBarExtent : 0);
    }
    placement.scrolls = across || down;
    placement.maximum = wanted;
    placement.size = placement.scrolls ? wanted.boundedTo(room.size()) : designed;
    if (!placement.scrolls) {
        // As it always opened: centred on the available area.
        placement.topLeft = available.center() - QRect(QPoint(), designed).center();
        return placement;
    }
    // The whole frame centred in the usable area, never above or left of it.
    const QSize frame = placement.size + QSize(2 * kFrameRoom, kTitleBarRoom + kFrameRoom);
    placement.topLeft = QPoint(usable.left() + std::max(0, (usable.width() - frame.width()) / 2),
                               usable.top() + std::max(0, (usable.height() - frame.height()) / 2));
    return placement;
}

}  // namespace wl
