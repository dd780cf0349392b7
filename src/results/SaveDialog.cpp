// SPDX-License-Identifier: MIT
#include "SaveDialog.h"

#include "platform/Platform.h"
#include "platform/Steps.h"

namespace wl {

QString AskForSavePath(Platform& platform, Steps& steps)
{
    SaveDialog dialog;
    QString chosen;
    steps.run(106, [&] { dialog.fileName.clear(); });
    // 108, the dialog's options: this desktop's save dialog already has no default
    // extension and no overwrite prompt; the read-only box and multiple selection
    // change nothing about what is saved.
    steps.run(110, [&] { dialog.title = SaveDialog::exportTitle(); });
    steps.run(112, [&] { dialog.filters = SaveDialog::exportFilters(); });
    steps.run(114, [&] { chosen = platform.saveFileDialog(dialog.title, dialog.filters); });
    steps.run(116, [&] { dialog.fileName = chosen; });
    return dialog.fileName;
}

}  // namespace wl
