// SPDX-License-Identifier: MIT
// Hover feedback: the hand over the push buttons, the arrow elsewhere. The window's event
// filter also hands the count field its own events (see Form1CountField.cpp).
#include "Form1.h"

#include "ListViewWidget.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace wl {

void Form1::setupHover()
{
    // Qt sends moves without a pressed button only to widgets that track the mouse. The
    // surfaces with a handler track it; the count field, the check box and the progress
    // bar do not, so over them the pointer keeps the kind it last had. The lists track
    // the mouse themselves and hand their moves to the window.
    setMouseTracking(true);
    // The canvas under the controls is the window's own background.
    m_canvas->setMouseTracking(true);
    m_canvas->installEventFilter(this);
    const QList<QWidget*> surfaces{
        PushButton1,  PushButton2, PushButton3, PushButton4,  PushButton5,  PushButton6,
        PushButton7,  PushButton8, PushButton9, PushButton10, PushButton11, PushButton12,
        PushButton13, Frame1,      Frame2,      Frame3,       Option1,      Option2,
    };
    for (QWidget* surface : surfaces) {
        surface->setMouseTracking(true);
        surface->installEventFilter(this);
        m_hoverSurfaces.insert(surface);
    }
    // A list is more than its rows: over its header, its scroll bars and its frame the
    // pointer is the arrow too. Those parts take no part in dragging entries.
    for (ListViewWidget* list : {ListView1, ListView2})
        list->onMouseMoveAroundRows = [this] { ListFrame_MouseMove(); };
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (filterCountField(watched, event))
        return true;
    // While the numeric test waits, the filter also sees every event of the program;
    // the pointer handlers answer only moves over the surfaces that have one.
    if (event->type() == QEvent::MouseMove && watched == m_canvas) {
        if (!m_canvas->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            Form_MouseMove();
    } else if (event->type() == QEvent::MouseMove && m_hoverSurfaces.contains(watched)) {
        auto* surface = static_cast<QWidget*>(watched);
        // A move that a control ignores travels on to its parent (a button's to the
        // window, an option button's to its frame): only the surface right under the
        // pointer answers, so the frame does not undo what the control set.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!surface->childAt(at)) {
            if (qobject_cast<QPushButton*>(surface))
                PushButton_MouseMove();
            else if (qobject_cast<QRadioButton*>(surface))
                Option_MouseMove();
            else if (qobject_cast<QGroupBox*>(surface))
                Frame_MouseMove();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    if (!childAt(event->position().toPoint()))
        Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

// Each handler leaves the busy pointer of a long operation alone.
void Form1::PushButton_MouseMove()
{
    if (!isBusy())
        m_platform.setPointer(PointerKind::Custom);
}

void Form1::Form_MouseMove()
{
    if (!isBusy())
        m_platform.setPointer(PointerKind::Default);
}

void Form1::Frame_MouseMove()
{
    if (!isBusy())
        m_platform.setPointer(PointerKind::Default);
}

void Form1::Option_MouseMove()
{
    if (!isBusy())
        m_platform.setPointer(PointerKind::Default);
}

void Form1::ListView2_MouseMove()
{
    if (!isBusy())
        m_platform.setPointer(PointerKind::Default);
}

void Form1::ListFrame_MouseMove()
{
    if (!isBusy())
        m_platform.setPointer(PointerKind::Default);
}

}  // namespace wl
