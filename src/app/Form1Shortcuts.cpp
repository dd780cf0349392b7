// SPDX-License-Identifier: MIT
// The standard keys of a desktop program. Each one presses its button, so the button's
// handler runs with its own busy rules, the button shows the press, and a screen reader
// announces the key as the button's shortcut (its press action's key binding). Ctrl+C is left to
// the control with the focus (the count field copies its text), so copying the results takes
// Ctrl+Shift+C.
#include "Form1.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace wl {

void Form1::setupShortcuts()
{
    const std::pair<QPushButton*, QKeySequence> keys[] = {
        {PushButton7, QKeySequence(Qt::Key_F1)},
        {PushButton1, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {PushButton2, QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {PushButton6, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {PushButton12, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {PushButton8, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
    };
    // A screen reader takes each key from its button's press action (the key binding
    // AT-SPI offers), so the button keeps its caption as its name and no description.
    for (const auto& [button, key] : keys)
        button->setShortcut(key);
    // The keypad's Enter starts generating as Return does; a button holds one shortcut.
    auto* keypadEnter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    connect(keypadEnter, &QShortcut::activated, PushButton2,
            [this] { PushButton2->animateClick(); });
    // The buttons' keys pass the window's filter, which runs the count field's leave test
    // first (Form1CountField.cpp); so does this one.
    keypadEnter->installEventFilter(this);
    // Ctrl+Q closes the window as its close button does.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
            &QWidget::close);
}

}  // namespace wl
