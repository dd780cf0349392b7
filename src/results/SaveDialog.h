// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace wl {

class Platform;
class Steps;

// The save dialog of both file exports, set afresh before every showing: title "Save",
// text files first, then every file; no initial name. The platform's save dialog adds
// no extension of its own and asks no overwrite question: the exports ask their own.
struct SaveDialog {
    QString fileName;
    QString title;
    QStringList filters;

    static QString exportTitle()
    {
        //: The title of the dialog that saves the results to a file.
        return QCoreApplication::translate("wl::SaveDialog", "Save");
    }
    static QStringList exportFilters()
    {
        // "All Files (*.*)" would hide names without a dot on this desktop.
        //: A filter of the file dialog: the pattern in brackets stays as it is.
        return {QCoreApplication::translate("wl::SaveDialog", "Text Files (*.txt)"),
                //: A filter of the file dialog: the pattern in brackets stays as it is.
                QCoreApplication::translate("wl::SaveDialog", "All Files (*)")};
    }
};

// Steps 106 to 116 of both save handlers: sets the dialog up, shows it and gives the
// chosen path, or the empty text when the user cancelled.
QString AskForSavePath(Platform& platform, Steps& steps);

}  // namespace wl
