#pragma once

#include <QPushButton>

namespace wl {

// A push button whose caption wraps onto several lines when the button is narrow, as
// "Move Up" and "Move Down" are beside the source list.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace wl
