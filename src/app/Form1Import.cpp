// SPDX-License-Identifier: MIT
// Filling and emptying the source list: folder import, drops, removal, clearing.
#include "Form1.h"

#include "ListViewWidget.h"

#include "platform/Platform.h"
#include "platform/SettingKeys.h"
#include "platform/Settings.h"
#include "platform/Steps.h"
#include "sources/AddFolder.h"
#include "sources/FolderImport.h"

#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>

namespace wl {

namespace {

const char* const kExtensionPrompt =
    QT_TRANSLATE_NOOP("wl::Form1",
                      "Enter file extension to load:\r\r"
                      "(* for all files, txt for all txt files, doc for all doc files, etc.)");

// The dragged items as the file manager lists them: the local files among the URLs.
QStringList droppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

// The list only notes where the files are. Answering a drop with "move" would tell the
// file manager to delete its files, so the drop is always a copy (or a link).
Qt::DropAction keepingAction(Qt::DropActions possible)
{
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

// Double-click and Delete: the entry goes, unless an import is running.
void removeCurrentEntry(bool busy, SourceList& list)
{
    if (busy || list.count() == 0)
        return;
    const int position = list.currentPosition();
    if (position > 0)
        list.remove(position);
}

}  // namespace

void Form1::PushButton3_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton3_Click "));
    QString answer;
    steps.run(1, [&] {
        answer = m_platform.inputBox(tr(kExtensionPrompt),
                                     m_settings.ReadSetting(kExtensionKey, QStringLiteral("txt")));
    });
    steps.run(2, [&] {
        if (!answer.isEmpty())
            m_settings.WriteSetting(kExtensionKey, answer);
    });
    if (answer.isEmpty())
        return;

    QString folder;
    steps.run(4, [&] {
        folder = BrowseForFolder(m_platform, tr("Please select folder:"),
                                 m_settings.ReadSetting(kLastFolderKey, QString()));
    });
    if (folder.isEmpty())
        return;
    steps.run(6, [&] { m_settings.WriteSetting(kLastFolderKey, folder); });

    // The busy pointer keeps removal, clearing and Move Up/Down away while the scan
    // pumps events; every step below runs, so it is always taken down again.
    steps.run(7, [&] { m_platform.setPointer(PointerKind::Busy); });
    std::vector<ScannedFolder> folders;
    steps.run(8, [&] { folders = ScanFolderTreeFiles(m_platform, folder); });
    // The answer goes into the pattern as typed: "*" lists every file, ".txt" asks
    // for names with two dots in a row. The files of every folder go into the list in
    // one addition at the end: the window stays live meanwhile, and what another
    // handler adds then does not end up between the folders of this import.
    const QString pattern = QStringLiteral("*.") + answer;
    QStringList files;
    FolderLookup lookup;
    for (const ScannedFolder& v : folders) {
        steps.run(9, [&] { files.append(ImportableFiles(v, pattern, lookup)); });
        m_platform.pumpEvents();
    }
    steps.run(9, [&] { m_sources.append(files); });
    steps.run(10, [&] { m_platform.setPointer(PointerKind::Default); });
}

void Form1::ListView1_OLEDragOver(QDragMoveEvent* event)
{
    // Text or other data without files cannot be dropped here; the file manager shows
    // the no-drop sign.
    const Qt::DropAction action = keepingAction(event->possibleActions());
    if (droppedPaths(event->mimeData()).isEmpty() || action == Qt::IgnoreAction) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void Form1::ListView1_OLEDragDrop(QDropEvent* event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    const Qt::DropAction action = keepingAction(event->possibleActions());
    if (paths.isEmpty() || action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The file manager waits until the drop returns; the scan of a dropped folder can
    // be long, so the drop is taken now and the items are added right after.
    event->setDropAction(action);
    event->accept();
    QMetaObject::invokeMethod(
        this, [this, paths] { AddDroppedItems(m_platform, m_sources, paths); },
        Qt::QueuedConnection);
}

void Form1::ListView1_DblClick()
{
    removeCurrentEntry(isBusy(), m_sources);
}

void Form1::ListView1_KeyDown(int keyCode, Qt::KeyboardModifiers)
{
    // Delete removes with any of Shift, Ctrl and Alt held; other keys are the list's.
    if (keyCode == kDeleteKeyCode)
        removeCurrentEntry(isBusy(), m_sources);
}

void Form1::PushButton10_Click()
{
    Steps steps(m_platform, QStringLiteral("in Wordloom2021/08/31.Form1.PushButton10_Click "));
    bool busy = false;
    steps.run(1, [&] { busy = isBusy(); });
    if (!busy)
        steps.run(2, [&] { m_sources.clear(); });
}

}  // namespace wl
