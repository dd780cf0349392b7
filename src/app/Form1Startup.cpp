// Start-up, the three options and the end of the program.
#include "Form1.h"

#include "platform/Platform.h"

#include <QCloseEvent>

namespace wl {

void Form1::Form_Load()
{
    setWindowTitle(QLatin1String(kProductName));
    m_platform.setApplicationTitle(ApplicationTitle(QLatin1String(kProductName)));
}

void Form1::Text1_Change() {}
void Form1::Text1_LostFocus() {}
void Form1::Option1_Click() {}
void Form1::Option2_Click() {}
void Form1::Check1_Click() {}

void Form1::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_platform.endProgram();
}

}  // namespace wl
