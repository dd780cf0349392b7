// SPDX-License-Identifier: MIT
// "Load Sample/Example Files".
#include "Form1.h"

#include "platform/FileTests.h"
#include "platform/Platform.h"
#include "platform/Steps.h"
#include "sources/Samples.h"

#include <QDir>
#include <QRadioButton>

namespace wl {

void Form1::PushButton11_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton11_Click "));
    // Loading, the question and the folder are one piece of work: when the record cannot
    // be read nothing is appended and nothing is asked.
    steps.run(100, [&] {
        LoadSamples(m_platform, m_settings, m_sources);
        const Answer answer = m_platform.messageBox(
            tr("Would you like this software to open the folder where these sample "
               "files are stored (so that you can view them before working with "
               "them)?"),
            Buttons::YesNo, Icon::None);
        // The folder beside the running program, whatever folder the record names. When
        // no file manager can be started the user is told where to find it by hand, at
        // once or when the desktop's opener gives up.
        const QString folder = SampleFolder(programFolder());
        Platform& platform = m_platform;
        const auto tell = [&platform, folder] {
            platform.messageBox(tr("The sample folder could not be opened: this desktop has no "
                                   "program to show folders.\r\n\r\nYou can open it yourself in "
                                   "a file manager:\r\n%1")
                                    .arg(QDir::toNativeSeparators(folder)),
                                Buttons::Ok, Icon::None);
        };
        if (answer == Answer::Yes && !m_platform.openFolder(folder, tell))
            tell();
    });
    // The samples are written to be joined with blanks; the option is stored as a click
    // would store it, and only when it changes.
    steps.run(102, [&] {
        if (!Option1->isChecked()) {
            Option1->setChecked(true);
            Option1_Click();
        }
    });
}

}  // namespace wl
