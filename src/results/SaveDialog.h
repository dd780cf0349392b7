// SPDX-License-Identifier: MIT
#pragma once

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

    static QString exportTitle() { return QStringLiteral("Save"); }
    static QStringList exportFilters()
    {
        // "All Files (*.*)" would hide names without a dot on this desktop.
        return {QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")};
    }
};

// Steps 106 to 116 of both save handlers: sets the dialog up, shows it and gives the
// chosen path, or the empty text when the user cancelled.
QString AskForSavePath(Platform& platform, Steps& steps);

}  // namespace wl
