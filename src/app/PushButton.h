// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

namespace wl {

// A push button whose caption wraps onto several lines when the button is narrow, as
// "Move Up" and "Move Down" are beside the source list. Enter and Return press it as
// Space does, and a focused button shows a frame that no theme can hide.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace wl
