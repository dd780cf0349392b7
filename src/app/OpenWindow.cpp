// SPDX-License-Identifier: MIT
#include "OpenWindow.h"

#include "app/Form1.h"
#include "platform/widgets/WidgetsPlatform.h"

#include "app/WindowPlacement.h"

#include <QScreen>
#include <QStyle>

namespace wl {

void OpenMainWindow(WidgetsPlatform& platform, Form1& window)
{
    platform.setWindow(&window);
    window.Form_Load();
    // On a screen too small for the designed window (a laptop, a scale factor of 1.5),
    // the window opens at the largest size that fits and its canvas scrolls.
    if (const QScreen* screen = window.screen()) {
        const WindowPlacement placement =
            PlaceWindow(Form1::designedSize(), screen->availableGeometry(), screen->geometry(),
                        window.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        window.setScrollingSize(placement.size, placement.maximum);
        window.setScreenOrigin(placement.clientTopLeft());
        window.show();
        // A Wayland compositor places windows itself; a request to move is not for it.
        if (platform.knowsScreenPositions())
            window.move(placement.topLeft);
    } else {
        window.show();
    }
}

}  // namespace wl
