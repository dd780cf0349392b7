// SPDX-License-Identifier: MIT
#pragma once

#include "app/Form1.h"
#include "app/ListViewWidget.h"
#include "platform/Settings.h"
#include "support/FakePlatform.h"

#include <QHeaderView>
#include <QScrollBar>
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

// A point of the window over a part of a list: "rows" (the middle of the rows' area),
// "header", "vertical scroll bar", "horizontal scroll bar", "corner" (between the two
// scroll bars) or "frame" (its left edge).
inline QPoint PointOnList(const Form1& window, const ListViewWidget& view, const QString& part)
{
    const auto centre = [&view](const QWidget* w) { return w->mapTo(&view, w->rect().center()); };
    QPoint at(0, view.height() / 2);
    if (part == QLatin1String("rows"))
        at = centre(view.viewport());
    else if (part == QLatin1String("header"))
        at = centre(view.header());
    else if (part == QLatin1String("vertical scroll bar"))
        at = centre(view.verticalScrollBar());
    else if (part == QLatin1String("horizontal scroll bar"))
        at = centre(view.horizontalScrollBar());
    else if (part == QLatin1String("corner"))
        at = QPoint(view.verticalScrollBar()->mapTo(&view, QPoint(2, 0)).x(),
                    view.horizontalScrollBar()->mapTo(&view, QPoint(0, 2)).y());
    return view.mapTo(&window, at);
}

}  // namespace wl::test
