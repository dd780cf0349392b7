// SPDX-License-Identifier: MIT
// The files and folders named on the command line (or by a file manager's "Open With").
#include "Form1.h"

#include "platform/LocalText.h"
#include "sources/FolderImport.h"

#include <QMetaObject>

#include <cerrno>

#include <unistd.h>

namespace wl {

void Form1::AddCommandLineItems(const QList<QByteArray>& names)
{
    if (names.isEmpty())
        return;
    // The names go the way dropped items go, with the same decoding the folder scan gives
    // names read from the disk. They are added once the event loop runs, after start-up
    // and with the window on the screen, as a drop's items are added right after it.
    // A drop names every item by its full path, and so does the source list: a relative
    // name gets the current folder in front, as bytes, with nothing else changed.
    // Without a current folder (it was removed), the names stay as they are.
    QByteArray folder(4096, '\0');
    while (!::getcwd(folder.data(), static_cast<size_t>(folder.size()))) {
        if (errno != ERANGE) {
            folder.fill('\0');
            break;
        }
        folder.resize(folder.size() * 2);
    }
    folder.truncate(static_cast<qsizetype>(qstrlen(folder.constData())));
    QStringList paths;
    paths.reserve(names.size());
    for (const QByteArray& name : names) {
        // An empty argument names nothing (with the folder in front it would name the
        // current folder, and add all of it).
        if (name.isEmpty())
            continue;
        paths.append(FileNameText(name.startsWith('/') || folder.isEmpty()
                                      ? name
                                      : folder + (folder.endsWith('/') ? "" : "/") + name));
    }
    QMetaObject::invokeMethod(
        this, [this, paths] { AddDroppedItems(m_platform, m_sources, paths); },
        Qt::QueuedConnection);
}

}  // namespace wl
