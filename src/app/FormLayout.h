// SPDX-License-Identifier: MIT
#pragma once
// What the builders of the main window's frames share: the designed places in twips,
// the designed fonts and the white surfaces.

#include <QFont>
#include <QString>

class QGroupBox;
class QWidget;

namespace wl::layout {

// Twips to pixels at 96 dots per inch (see TwipsToPixels).
int px(int twips);
// Puts a control at its designed place in its parent, given in twips.
void place(QWidget* widget, int left, int top, int width, int height);
QFont boldArial(double points);
// The designed white surface behind a control, also where the control would fill with
// the button colour.
void whiteBackground(QWidget* widget);
// A frame (a group box) with its caption, on the white surface, at its designed place.
QGroupBox* frame(QWidget* canvas, const char* name, const QString& caption, int left, int top,
                 int width, int height);

}  // namespace wl::layout
