#include "OpenWindow.h"

#include "app/Form1.h"
#include "platform/widgets/WidgetsPlatform.h"

#include <QScreen>

namespace wl {

void OpenMainWindow(WidgetsPlatform& platform, Form1& window)
{
    platform.setWindow(&window);
    window.Form_Load();
    window.show();
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace wl
