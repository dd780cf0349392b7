// SPDX-License-Identifier: MIT
#include "WindowHarness.h"
#include "app/ListViewWidget.h"
#include "platform/Error.h"
#include "platform/Steps.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <memory>

#include <cerrno>

#include <sys/stat.h>

using namespace wl;
using wl::test::WindowHarness;
using wl::test::writeFile;

namespace {

const QString kPrompt = QStringLiteral(
    "Enter file extension to load:\r\r"
    "(* for all files, txt for all txt files, doc for all doc files, etc.)");

// A folder tree for one test; paths are given relative to its root.
struct Tree {
    QTemporaryDir dir;
    QString root() const { return dir.path(); }
    QString path(const QString& relative) const { return root() + '/' + relative; }
    QString file(const QString& relative) const { return writeFile(root(), relative, "w\n"); }
    void folder(const QString& relative) const { QDir().mkpath(path(relative)); }
    void readOnly(const QString& relative) const
    {
        ::chmod(QFile::encodeName(path(relative)).constData(), 0444);
    }
    // The subfolders of a folder in the order the import lists them: by name, without
    // regard to case first.
    QStringList listed(const QString& relative) const
    {
        QStringList names =
            QDir(path(relative)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            const int folded = a.compare(b, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a < b;
        });
        return names;
    }
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The entries as they should come out of a folder import: folder by folder in
// folderOrder, each folder's files in any order (the file system lists them).
void verifyFolderByFolder(const QStringList& entries, const QStringList& folderOrder,
                          const QStringList& expectedFiles)
{
    QCOMPARE(sorted(entries), sorted(expectedFiles));
    qsizetype previous = 0;
    for (const QString& entry : entries) {
        const qsizetype folder = folderOrder.indexOf(entry.left(entry.lastIndexOf('/')));
        QVERIFY2(folder >= previous, qPrintable(entry + " is out of folder order"));
        previous = folder;
    }
}

QMimeData* fileData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// A drag entering and moving over the list: the action the list would take (none when
// it refuses the drop).
Qt::DropAction dragOver(WindowHarness& h, const QMimeData* data,
                        Qt::DropActions actions = Qt::CopyAction,
                        Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QWidget* target = h.window.ListView1->viewport();
    QDragEnterEvent enter(QPoint(5, 5), actions, data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(QPoint(6, 6), actions, data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &move);
    const auto taken = [](const QDropEvent& e) {
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    };
    [&] { QCOMPARE(taken(enter), taken(move)); }();
    return taken(move);
}

// A whole drag as the file manager makes it: enter, move, drop. The action the list
// answered the drop with (none when it refused it).
Qt::DropAction drop(WindowHarness& h, QMimeData* data, Qt::DropActions actions = Qt::CopyAction,
                    Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    std::unique_ptr<QMimeData> owned(data);
    dragOver(h, data, actions, keys);
    QDropEvent event(QPointF(6, 6), actions, data, Qt::LeftButton, keys);
    [&] { QVERIFY(actions == Qt::CopyAction || event.proposedAction() == Qt::MoveAction); }();
    event.setAccepted(false);
    QCoreApplication::sendEvent(h.window.ListView1->viewport(), &event);
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

bool refusedOver(WindowHarness& h, QMimeData* data, Qt::DropActions actions = Qt::CopyAction)
{
    std::unique_ptr<QMimeData> owned(data);
    return dragOver(h, data, actions) == Qt::IgnoreAction;
}

void importFolder(WindowHarness& h, const QString& answer, const QString& folder)
{
    h.platform.inputAnswers.push_back(answer);
    h.platform.folderAnswers.push_back(folder);
    h.window.PushButton3->click();
}

}  // namespace

class TestImportWindow : public QObject {
    Q_OBJECT
private slots:
    void addAllFilesInFolder()
    {
        Tree tree;
        for (const char* name : {"a.txt", "B.TXT", "c.doc", "~tmp.txt", ".hid.txt", ".ro.txt",
                                 "A/x.txt", "A/x.doc", "B/y.txt", "A/X/z.TXT"})
            tree.file(name);
        tree.readOnly(".ro.txt");
        WindowHarness h;
        h.settings.WriteSetting("LastFolder", "/somewhere/last");
        importFolder(h, "txt", tree.root());

        QCOMPARE(h.platform.dialogs.size(), 2);
        QCOMPARE(h.platform.dialogs[0].kind, QStringLiteral("input"));
        QCOMPARE(h.platform.dialogs[0].title, kPrompt);
        QCOMPARE(h.platform.dialogs[0].initial, QStringLiteral("txt"));
        QCOMPARE(h.platform.dialogs[1].kind, QStringLiteral("folder"));
        QCOMPARE(h.platform.dialogs[1].title, QStringLiteral("Please select folder:"));
        QCOMPARE(h.platform.dialogs[1].initial, QStringLiteral("/somewhere/last"));
        QCOMPARE(h.settings.ReadSetting("Extension", ""), QStringLiteral("txt"));
        QCOMPARE(h.settings.ReadSetting("LastFolder", ""), tree.root());

        // Chosen folder, A, B (as listed), then A/X; "~" files, c.doc and the file that is
        // exactly archive + hidden stay out; the read-only hidden file is in.
        QStringList folderOrder{tree.root()};
        for (const QString& name : tree.listed(""))
            folderOrder << tree.path(name);
        folderOrder << tree.path("A/X");
        const QStringList expected{tree.path("a.txt"),   tree.path("B.TXT"),
                                   tree.path(".ro.txt"), tree.path("A/x.txt"),
                                   tree.path("B/y.txt"), tree.path("A/X/z.TXT")};
        verifyFolderByFolder(h.window.sourceList().paths(), folderOrder, expected);
        QCOMPARE(h.platform.pointerHistory,
                 QList<PointerKind>({PointerKind::Busy, PointerKind::Default}));
        QVERIFY(h.platform.boxes.isEmpty());

        // The same import again appends every file again.
        importFolder(h, "txt", tree.root());
        QCOMPARE(h.window.sourceList().count(), 12);
        QCOMPARE(h.window.sourceList().paths().mid(6), h.window.sourceList().paths().mid(0, 6));
    }

    void extensionAsTyped_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("every file")
            << "*" << QStringList{"a.txt", "b.Txt", "c.doc", "noext", "x..txt"};
        QTest::newRow("letter case") << "TXT" << QStringList{"a.txt", "b.Txt", "x..txt"};
        QTest::newRow("leading dot") << ".txt" << QStringList{"x..txt"};
        QTest::newRow("nothing matches") << "pdf" << QStringList{};
    }
    void extensionAsTyped()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, expected);
        Tree tree;
        for (const char* name : {"a.txt", "b.Txt", "c.doc", "noext", "x..txt", "~t.txt"})
            tree.file(name);
        WindowHarness h;
        importFolder(h, answer, tree.root());
        QStringList paths;
        for (const QString& name : expected)
            paths << tree.path(name);
        QCOMPARE(sorted(h.window.sourceList().paths()), paths);
        QCOMPARE(h.settings.ReadSetting("Extension", ""), answer);
        QVERIFY(h.platform.boxes.isEmpty());
    }

    void emptyAnswerOrCancelledBrowser()
    {
        Tree tree;
        tree.file("a.txt");
        WindowHarness h;
        // An empty answer (or a cancelled box) ends at once, nothing saved.
        importFolder(h, "", tree.root());
        QCOMPARE(h.settings.ReadSetting("Extension", "unset"), QStringLiteral("unset"));
        QCOMPARE(h.platform.dialogs.size(), 1);
        h.platform.folderAnswers.clear();

        // A cancelled browser keeps the new extension as the next default answer.
        h.platform.inputAnswers.push_back("doc");
        h.window.PushButton3_Click();
        QCOMPARE(h.settings.ReadSetting("Extension", ""), QStringLiteral("doc"));
        QCOMPARE(h.settings.ReadSetting("LastFolder", "unset"), QStringLiteral("unset"));
        h.window.PushButton3_Click();
        QCOMPARE(h.platform.dialogs.last().initial, QStringLiteral("doc"));

        QCOMPARE(h.window.sourceList().count(), 0);
        QVERIFY(h.platform.pointerHistory.isEmpty());
        QVERIFY(h.platform.boxes.isEmpty());
    }

    void failuresDuringTheImport()
    {
        // A file deleted during the scan is passed over quietly. A folder that turns into
        // a file after the scan has taken it cannot be listed: one box, and the import
        // goes on with the next folder and still takes the busy pointer down.
        Tree tree;
        for (const char* name : {"keep.txt", "gone.txt", "A/a.txt", "B/b.txt", "A/X/x.txt"})
            tree.file(name);
        int pumps = 0;
        {
            WindowHarness dry;
            importFolder(dry, "txt", tree.root());
            QCOMPARE(dry.window.sourceList().count(), 5);
            pumps = dry.platform.pumpCount;
        }
        // The last four pumps come after each folder of the set is listed: the first of
        // them after the chosen folder, before A, B and A/X.
        const int pumpOfB = pumps - 3;
        WindowHarness h;
        h.platform.onPump = [&] {
            if (h.platform.pumpCount == 1)
                QFile::remove(tree.path("gone.txt"));
            if (h.platform.pumpCount == pumpOfB) {
                QDir(tree.path("B")).removeRecursively();
                tree.file("B");
            }
        };
        importFolder(h, "txt", tree.root());
        QCOMPARE(
            h.platform.errorTexts(),
            QStringList{applicationErrorText(systemErrorText(ENOTDIR) + ": " + tree.path("B"),
                                             "in Wordloom2021/08/31.Form1.PushButton3_Click ", 9)});
        QCOMPARE(sorted(h.window.sourceList().paths()),
                 sorted({tree.path("keep.txt"), tree.path("A/a.txt"), tree.path("A/X/x.txt")}));
        QCOMPARE(h.platform.pointerHistory,
                 QList<PointerKind>({PointerKind::Busy, PointerKind::Default}));
    }

    // What changes while the scan is still under way shows in the import as it did when
    // the folders and files were tested again after the scan: a folder moved out of the
    // tree is passed over with everything below it, without a box, and a file deleted
    // after its folder was read is not added.
    void changesWhileTheScanRuns()
    {
        Tree tree;
        Tree elsewhere;
        for (const char* name : {"keep.txt", "gone.txt", "A/a.txt", "A/C/c.txt", "B/b.txt"})
            tree.file(name);
        for (int i = 0; i < 50; ++i)
            tree.folder(QStringLiteral("B/s%1").arg(i, 2, 10, QLatin1Char('0')));
        WindowHarness h;
        // Pump 30 comes while B's fifty subfolders are read, after the chosen folder and
        // A were read.
        h.platform.onPump = [&] {
            if (h.platform.pumpCount != 30)
                return;
            QFile::remove(tree.path("gone.txt"));
            QVERIFY(QDir().rename(tree.path("A"), elsewhere.path("A")));
        };
        importFolder(h, "txt", tree.root());
        QVERIFY(h.platform.pumpCount >= 30);
        QCOMPARE(h.platform.errorTexts(), QStringList());
        QCOMPARE(h.window.sourceList().paths(),
                 QStringList({tree.path("keep.txt"), tree.path("B/b.txt")}));
        QCOMPARE(h.platform.pointerHistory,
                 QList<PointerKind>({PointerKind::Busy, PointerKind::Default}));
    }

    void removalWaitsWhileImportIsBusy()
    {
        Tree tree;
        tree.file("A/a.txt");
        WindowHarness h;
        SourceList& list = h.window.sourceList();
        list.append(QStringList{"one", "two", "three"});
        list.select(2);
        int tried = 0;
        h.platform.onPump = [&] {
            if (tried++ > 0)
                return;
            QCOMPARE(h.platform.pointer(), PointerKind::Busy);
            h.window.ListView1_DblClick();
            QTest::keyClick(h.window.ListView1, Qt::Key_Delete);
            h.window.PushButton10->click();
        };
        importFolder(h, "txt", tree.root());
        QVERIFY(tried > 0);
        QCOMPARE(list.paths(), QStringList({"one", "two", "three", tree.path("A/a.txt")}));
        QVERIFY(h.platform.boxes.isEmpty());

        // A drop sets no busy pointer: clearing during its scan goes through, and the
        // drop's files come after.
        h.platform.onPump = [&] {
            h.window.PushButton10_Click();
            h.platform.onPump = nullptr;
        };
        QCOMPARE(drop(h, fileData({tree.root()})), Qt::CopyAction);
        QTRY_COMPARE(list.paths(), QStringList{tree.path("A/a.txt")});
    }

    void removeAndClear()
    {
        Tree tree;
        WindowHarness h;
        SourceList& list = h.window.sourceList();
        for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"})
            list.append(tree.file(name));
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        ListViewWidget* view = h.window.ListView1;

        // Double-clicking the third entry removes it; the first click selects it.
        const QRect third = view->visualRect(list.index(2));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(list.paths(), QStringList({tree.path("1.txt"), tree.path("2.txt"),
                                            tree.path("4.txt"), tree.path("5.txt")}));

        // Delete with any modifiers removes the current entry; Backspace does nothing.
        list.select(1);
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(list.count(), 4);
        QTest::keyClick(view, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(list.text(1), tree.path("2.txt"));
        list.select(3);
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(list.paths(), QStringList({tree.path("2.txt"), tree.path("4.txt")}));

        // With no current entry there is nothing to remove.
        list.selectionModel()->clear();
        h.window.ListView1_DblClick();
        QCOMPARE(list.count(), 2);

        h.window.PushButton10->click();
        QCOMPARE(list.count(), 0);
        h.window.PushButton10->click();
        QVERIFY(h.platform.boxes.isEmpty());
        // The files themselves are untouched.
        for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"})
            QVERIFY(QFile::exists(tree.path(name)));
    }

    // A click on the blank area below the last entry clears the selection, as a press
    // there does in the list control the window stands in for: a double-click or Delete
    // there then removes nothing, though an entry was highlighted before.
    void blankAreaClearsTheSelection()
    {
        Tree tree;
        WindowHarness h;
        SourceList& list = h.window.sourceList();
        for (const char* name : {"1.txt", "2.txt", "3.txt"})
            list.append(tree.file(name));
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        ListViewWidget* view = h.window.ListView1;
        const QRect last = view->visualRect(list.index(2));
        const QPoint blank(last.center().x(), last.bottom() + last.height());
        QVERIFY(view->viewport()->rect().contains(blank));
        QCOMPARE(view->positionAt(blank), 0);

        list.select(2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, blank);
        QCOMPARE(list.currentPosition(), 0);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(list.count(), 3);

        list.select(2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, blank);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, blank);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.currentPosition(), 0);
    }

    void dropFiles()
    {
        // Files are appended unchanged, in the drop's order, whatever their names; an
        // item that vanished before the drop is skipped.
        Tree tree;
        const QStringList files{tree.file("~lock.doc"), tree.file(".hidden"), tree.file("z.any")};
        tree.readOnly(".hidden");
        WindowHarness h;
        // The file manager proposes a move (Shift held); the list answers with a copy, so
        // the files stay where they are.
        QCOMPARE(drop(h, fileData({files[0], tree.path("vanished.txt"), files[1], files[2]}),
                      Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier),
                 Qt::CopyAction);
        // The drop returns before anything is added.
        QCOMPARE(h.window.sourceList().count(), 0);
        QTRY_COMPARE(h.window.sourceList().paths(), files);
        QVERIFY(h.platform.boxes.isEmpty());
        QVERIFY(h.platform.pointerHistory.isEmpty());
    }

    void dropFoldersAndFiles()
    {
        // Each dropped folder gives its files of every extension, folder by folder, less
        // "~" files and archive + hidden ones; files keep their place in the drop.
        Tree tree;
        for (const char* name : {"F/a.txt", "F/b.doc", "F/~c.txt", "F/.d", "F/S/e", "G/g.txt"})
            tree.file(name);
        const QString loose = tree.file("loose.txt");
        WindowHarness h;
        QCOMPARE(drop(h, fileData({tree.path("F"), loose, tree.path("G"), tree.path("F") + '/'})),
                 Qt::CopyAction);
        QTRY_COMPARE(h.window.sourceList().count(), 8);
        const QStringList paths = h.window.sourceList().paths();
        QCOMPARE(sorted(paths.mid(0, 2)), sorted({tree.path("F/a.txt"), tree.path("F/b.doc")}));
        QCOMPARE(paths.mid(2, 3), QStringList({tree.path("F/S/e"), loose, tree.path("G/g.txt")}));
        QCOMPARE(paths.mid(5), paths.mid(0, 3));
        QVERIFY(h.platform.boxes.isEmpty());
    }

    // Anywhere on the source list takes a drop: its rows, the empty part below them, the
    // header, the scroll bars and the frame. The drag goes through the window, which
    // finds the widget under the pointer as it does for the file manager's drags.
    void dropAnywhereOnTheList_data()
    {
        QTest::addColumn<QString>("part");
        for (const char* part : {"rows", "below the rows", "header", "vertical scroll bar",
                                 "horizontal scroll bar", "corner", "frame"})
            QTest::newRow(part) << part;
    }
    void dropAnywhereOnTheList()
    {
        QFETCH(QString, part);
        Tree tree;
        const QString dropped = tree.file("dropped.txt");
        WindowHarness h;
        ListViewWidget* view = h.window.ListView1;
        SourceList& list = h.window.sourceList();
        // Rows enough, and one wide enough, for both scroll bars.
        for (int i = 1; i <= 40; ++i)
            list.append(QStringLiteral("/words/%1/").arg(i) + QString(i == 3 ? 400 : 4, 'w'));
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        if (part == "below the rows")
            list.clear();
        const QPoint inWindow = wl::test::PointOnList(
            h.window, *view, part == "below the rows" ? QStringLiteral("rows") : part);
        QWidget* under = h.window.childAt(inWindow);
        QVERIFY(under == view || view->isAncestorOf(under));
        const int before = list.count();

        const std::unique_ptr<QMimeData> data(fileData({dropped}));
        QWindow* window = h.window.windowHandle();
        QDragEnterEvent enter(inWindow, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(inWindow, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &move);
        QVERIFY(move.isAccepted());
        QCOMPARE(move.dropAction(), Qt::CopyAction);
        QDropEvent drop(inWindow, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QTRY_COMPARE(list.count(), before + 1);
        QCOMPARE(list.text(before + 1), dropped);
    }

    void refuseDataWithoutFiles()
    {
        WindowHarness h;
        auto text = [] {
            auto* data = new QMimeData;
            data->setText("some words");
            return data;
        };
        auto web = [] {
            auto* data = new QMimeData;
            data->setUrls({QUrl("https://example.org/words.txt")});
            return data;
        };
        QVERIFY(refusedOver(h, text()));
        QVERIFY(refusedOver(h, web()));
        QVERIFY(!refusedOver(h, fileData({"/tmp"})));
        // Only a move would delete the dragged files; it is refused.
        QVERIFY(refusedOver(h, fileData({"/tmp"}), Qt::MoveAction));
        QCOMPARE(drop(h, text()), Qt::IgnoreAction);
        QCoreApplication::processEvents();
        QCOMPARE(h.window.sourceList().count(), 0);
    }
};

QTEST_MAIN(TestImportWindow)
#include "tst_import_window.moc"
