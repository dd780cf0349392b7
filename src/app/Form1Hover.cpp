// Hover feedback: the hand over the push buttons, the arrow elsewhere.
#include "Form1.h"

namespace wl {

void Form1::setupHover() {}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    return QWidget::eventFilter(watched, event);
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
}

void Form1::PushButton_MouseMove() {}
void Form1::Form_MouseMove() {}
void Form1::Frame_MouseMove() {}
void Form1::Option_MouseMove() {}
void Form1::ListView2_MouseMove() {}

}  // namespace wl
