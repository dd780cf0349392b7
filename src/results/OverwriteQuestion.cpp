// SPDX-License-Identifier: MIT
#include "OverwriteQuestion.h"

#include "platform/FileTests.h"
#include "platform/Platform.h"

namespace wl {

bool AskOverwrite(Platform& platform, const QString& path)
{
    const QString text =
        QStringLiteral("Are you sure you wish to overwrite ") + path + QStringLiteral(" ?");
    return platform.messageBox(text, Buttons::YesNo, Icon::None) == Answer::Yes;
}

bool ConfirmOverwrite(Platform& platform, const QString& path)
{
    return !FileExists(path) || AskOverwrite(platform, path);
}

}  // namespace wl
