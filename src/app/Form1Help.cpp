// SPDX-License-Identifier: MIT
// "Help" and "?".
#include "Form1.h"

#include "help/HelpTexts.h"
#include "platform/Platform.h"
#include "platform/Steps.h"

namespace wl {

// Building the help text and showing it are separate steps, 100 and 102, so an error box names the
// step that failed.
void Form1::PushButton7_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton7_Click "));
    QString text;
    steps.run(100, [&] { text = HelpText(); });
    steps.run(102, [&] { m_platform.messageBox(text, Buttons::Ok, Icon::None); });
}

// The "?" button shows the file-type hint in a single step.
void Form1::PushButton13_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton13_Click "));
    steps.run(100, [&] { m_platform.messageBox(FileTypeHintText(), Buttons::Ok, Icon::None); });
}

}  // namespace wl
