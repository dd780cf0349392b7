// SPDX-License-Identifier: MIT
// "Add Text Files".
#include "Form1.h"

#include "platform/Steps.h"
#include "sources/AddFiles.h"

namespace wl {

void Form1::PushButton1_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton1_Click "));
    AddTextFiles(m_platform, m_sources, steps);
}

}  // namespace wl
