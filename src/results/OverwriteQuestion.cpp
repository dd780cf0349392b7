// SPDX-License-Identifier: MIT
#include "OverwriteQuestion.h"

#include "platform/FileTests.h"
#include "platform/Platform.h"

#include <QCoreApplication>

namespace wl {

bool AskOverwrite(Platform& platform, const QString& path)
{
    //: %1 is the whole path of the file that exists already.
    const QString text = QCoreApplication::translate("wl::OverwriteQuestion",
                                                     "Are you sure you wish to overwrite %1 ?")
                             .arg(path);
    return platform.messageBox(text, Buttons::YesNo, Icon::None) == Answer::Yes;
}

bool ConfirmOverwrite(Platform& platform, const QString& path)
{
    return !FileExists(path) || AskOverwrite(platform, path);
}

}  // namespace wl
