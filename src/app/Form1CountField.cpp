// SPDX-License-Identifier: MIT
// The count field (Text1): how many sentences "Start Generating" makes. Built here,
// stored at every change, restored at start-up, tested for a number when the focus
// leaves it, run on Enter, and parsed for the run.
#include "Form1.h"

#include "FormLayout.h"
#include "generate/CountText.h"
#include "platform/Platform.h"
#include "platform/SettingKeys.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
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

void Form1::buildCountFrame()
{
    Frame2 = layout::frame(
        m_canvas, "Frame2",
        QStringLiteral("How many sentences would you like to generate and put in results?"), 120,
        4230, 7800, 850);
    Text1 = new QLineEdit(Frame2);
    Text1->setObjectName(QStringLiteral("Text1"));
    layout::place(Text1, 240, 360, 7320, 330);
    // What a screen reader says: the frame's question, and what Enter does.
    Text1->setAccessibleName(Frame2->title());
    Text1->setAccessibleDescription(QStringLiteral("Enter starts generating."));
}

void Form1::connectCountField()
{
    connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    connect(Text1, &QLineEdit::returnPressed, this, &Form1::Text1_ReturnPressed);
    // The leave test and Enter's auto-repeat are seen by the window's event filter.
    Text1->installEventFilter(this);
    // A line edit shows its own I-beam; without it the count field shows the window's
    // pointer, so the hand stays there when the pointer comes from a push button.
    Text1->unsetCursor();
}

void Form1::restoreCount()
{
    // textChanged runs Text1_Change only when the text differs. The count is read under
    // kCountReadKey and written under kCountWrittenKey (see SettingKeys.h).
    Text1->setText(m_settings.ReadSetting(kCountReadKey, QStringLiteral("5")));
}

void Form1::Text1_Change()
{
    // Every keystroke is stored as typed, valid or not: the next run shows it again.
    m_settings.WriteSetting(kCountWrittenKey, Text1->text());
}

bool Form1::countIsNumeric() const
{
    return IsNumeric(Text1->text(), LocaleDecimalSeparator());
}

int Form1::parsedCount() const
{
    return ParseCount16(Text1->text(), LocaleDecimalSeparator());
}

void Form1::Text1_LostFocus()
{
    if (countIsNumeric())
        return;
    m_platform.messageBox(QStringLiteral("Must be a numeric entry."), Buttons::Ok, Icon::None);
    Text1->setFocus(Qt::OtherFocusReason);
}

void Form1::Text1_ReturnPressed()
{
    // The numeric test comes first, as when a click on the button takes the focus out of
    // the field: a count that is no number gets its box and nothing else.
    if (!countIsNumeric()) {
        Text1_LostFocus();
        return;
    }
    PushButton2_Click();
}

bool Form1::filterCountField(QObject* watched, QEvent* event)
{
    if (m_numericTestPending && swallowsClick(watched, event))
        return true;
    // A key pressed in the field presses its button as a click would, and a click takes
    // the focus out of the field first: a count that is no number gets its box, the field
    // keeps the focus and the button's work does not run (a run would empty the results).
    if (event->type() == QEvent::Shortcut && watched != Text1 && Text1->hasFocus() &&
        !countIsNumeric()) {
        Text1_LostFocus();
        return true;
    }
    if (watched != Text1)
        return false;
    // Enter held down repeats its press, and the repeats queue up while a run keeps the
    // window busy: only the first press starts a run (or shows the numeric box), as on a
    // focused button.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
    }
    if (event->type() == QEvent::FocusOut &&
        leavesWithinWindow(static_cast<QFocusEvent*>(event)->reason()))
        beginNumericTest();
    return false;
}

void Form1::beginNumericTest()
{
    if (m_numericTestPending || countIsNumeric())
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

}  // namespace wl
