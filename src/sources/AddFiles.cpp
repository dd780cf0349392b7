// SPDX-License-Identifier: MIT
#include "AddFiles.h"

#include "platform/Platform.h"
#include "platform/Steps.h"
#include "sources/NormalisePath.h"
#include "sources/SourceList.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace wl {

qsizetype OpenDialogResultLength(const QStringList& picks)
{
    if (picks.size() == 1)
        return picks.first().size();
    qsizetype length = 0;
    for (qsizetype i = 0; i < picks.size(); ++i) {
        const QFileInfo info(picks[i]);
        if (i == 0)
            length += info.path().size();
        length += 1 + info.fileName().size();
    }
    return length;
}

void AddTextFiles(Platform& platform, SourceList& list, Steps& steps)
{
    QStringList picks;
    steps.run(114, [&] {
        picks = platform.openFilesDialog(
            QCoreApplication::translate("wl::AddFiles",
                                        "Add File(s) - Hold Ctrl to select multiple files"),
            //: A filter of the file dialog: the pattern in brackets stays as it is.
            {QCoreApplication::translate("wl::AddFiles", "All Files (*)"),
             //: A filter of the file dialog: the pattern in brackets stays as it is.
             QCoreApplication::translate("wl::AddFiles", "Text Files (*.txt)")});
    });
    if (picks.isEmpty())
        return;
    if (OpenDialogResultLength(picks) > kOpenDialogLimit) {
        platform.messageBox(
            //: "Add All" is the button "Add All Files In Folder".
            QCoreApplication::translate("wl::AddFiles",
                                        "You've selected too many files to add.\r\rPlease try "
                                        "adding via the \"Add All\" button."),
            Buttons::Ok, Icon::None);
        return;
    }
    if (picks.size() == 1) {
        steps.run(118, [&] { list.append(picks.first()); });
        return;
    }
    for (const QString& pick : picks)
        steps.run(120, [&] { list.append(NormalisePath(pick)); });
}

}  // namespace wl
