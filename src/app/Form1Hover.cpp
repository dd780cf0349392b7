// SPDX-License-Identifier: MIT
// Hover feedback: the hand over the push buttons, the arrow elsewhere. Also the count
// field's focus loss, which arrives through the same event filter.
#include "Form1.h"

#include "ListViewWidget.h"
#include "generate/CountText.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace wl {

namespace {

// A focus change inside the window: Tab, a click, a shortcut or a handler moving the
// focus. The window losing activation (another window, a box opening) or a pop-up
// opening is no leaving of the field.
bool leavesWithinWindow(Qt::FocusReason reason)
{
    switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            return true;
        default:
            return false;
    }
}

}  // namespace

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
    Text1->installEventFilter(this);
    // A line edit shows its own I-beam; without it the count field shows the window's
    // pointer, so the hand stays there when the pointer comes from a push button.
    Text1->unsetCursor();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (m_numericTestPending && swallowsClick(watched, event))
        return true;
    // Enter held down repeats its press, and the repeats queue up while a run keeps the
    // window busy: only the first press starts a run (or shows the numeric box), as on a
    // focused button.
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
    }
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
    } else if (watched == Text1 && event->type() == QEvent::FocusOut &&
               leavesWithinWindow(static_cast<QFocusEvent*>(event)->reason())) {
        beginNumericTest();
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::beginNumericTest()
{
    if (m_numericTestPending || IsNumeric(Text1->text(), LocaleDecimalSeparator()))
        return;
    // The test runs once the focus has settled on the other control: a box opened in
    // the middle of Qt's focus change would leave the clicked button pressed. Until it
    // has run, the mouse buttons of the click that moved the focus (and of any click or
    // key that follows before it) are swallowed, so that click does nothing, whether its
    // release comes at once (a tap) or after the box: the box always comes first and
    // no button is left drawn pressed.
    m_numericTestPending = true;
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] {
        qApp->removeEventFilter(this);
        m_numericTestPending = false;
        Text1_LostFocus();
    });
}

bool Form1::swallowsClick(QObject* watched, QEvent* event) const
{
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        // Keys typed ahead with the Tab that left the field wait no less than a click.
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            break;
        default:
            return false;
    }
    // Only this window's controls: the numeric box itself must take its clicks.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->window() == this;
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
