// SPDX-License-Identifier: MIT
#include "platform/Error.h"
#include "sources/AddFolder.h"
#include "sources/FileAttributes.h"
#include "sources/FolderImport.h"
#include "support/FakePlatform.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wl;
using wl::test::writeFile;

namespace {

// A folder tree built for one test, with the odd things a real one holds.
class Tree {
public:
    Tree()
    {
        // Readable by every user: the unprivileged scan walks it too.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    }
    // Folders named by bytes that Qt cannot name back are removed here, deepest first.
    ~Tree()
    {
        for (auto it = m_rawFolders.crbegin(); it != m_rawFolders.crend(); ++it)
            ::rmdir(it->constData());
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return root() + '/' + relative; }
    // The entry of the folder set for a folder of the tree ("" is the root).
    QString entry(const QString& relative) const
    {
        return relative.isEmpty() ? root() + '/' : path(relative) + '/';
    }

    void folder(const QString& relative) const { QVERIFY(QDir().mkpath(path(relative))); }
    QString file(const QString& relative) const { return writeFile(root(), relative, "word\n"); }
    void link(const QString& relative, const QString& target) const
    {
        QVERIFY(::symlink(QFile::encodeName(target).constData(),
                          QFile::encodeName(path(relative)).constData()) == 0);
    }
    void fifo(const QString& relative) const
    {
        QVERIFY(::mkfifo(QFile::encodeName(path(relative)).constData(), 0644) == 0);
    }
    void mode(const QString& relative, mode_t mode) const
    {
        QVERIFY(::chmod(QFile::encodeName(path(relative)).constData(), mode) == 0);
    }
    // A folder whose name is given as raw bytes, valid in the local encoding or not.
    QByteArray rawFolder(const QByteArray& name)
    {
        const QByteArray full = QFile::encodeName(root()) + '/' + name;
        [&] { QVERIFY(::mkdir(full.constData(), 0755) == 0); }();
        m_rawFolders.append(full);
        return full;
    }

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/wordloom-scan-XXXXXX")};
    QList<QByteArray> m_rawFolders;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The subfolders of a folder in the order the file system lists them.
// The subfolders of a folder in the order the scan lists them: by name, without regard
// to case first.
QStringList listedFolders(const QString& folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

// Runs scan_helper on root with the given arguments as an unprivileged user (directly
// when this test is not root). False, with the reason, when it cannot be run.
bool scanUnprivileged(const QString& root, const QStringList& arguments, QStringList& lines,
                      QString& reason)
{
    const QString helper = QCoreApplication::applicationDirPath() + "/scan_helper";
    QString program = helper;
    QStringList args = QStringList{root} + arguments;
    if (::geteuid() == 0) {
        program = QStandardPaths::findExecutable("setpriv");
        args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", helper} + args;
    }
    if (program.isEmpty() || !QFile::exists(helper)) {
        reason = "running as root without setpriv or scan_helper";
        return false;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        reason = "scan_helper could not run as user 65534 (" +
                 QString::fromLocal8Bit(process.readAllStandardError()).trimmed() + ")";
        return false;
    }
    lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return true;
}

}  // namespace

class TestFolderScan : public QObject {
    Q_OBJECT
private slots:
    void wildcardMatch_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("extension") << "*.txt"
                                   << "a.txt" << true;
        QTest::newRow("letter case") << "*.txt"
                                     << "B.TXT" << true;
        QTest::newRow("non-Latin case") << "*.äb"
                                        << "X.ÄB" << true;
        QTest::newRow("other extension") << "*.txt"
                                         << "c.doc" << false;
        QTest::newRow("longer extension") << "*.txt"
                                          << "a.txt.bak" << false;
        QTest::newRow("no dot") << "*.txt"
                                << "txt" << false;
        QTest::newRow("all, without a dot") << "*.*"
                                            << "README" << true;
        QTest::newRow("all, hidden") << "*.*"
                                     << ".profile" << true;
        QTest::newRow("name with any extension") << "x.*"
                                                 << "x" << true;
        QTest::newRow("leading dot typed") << "*..txt"
                                           << "a.txt" << false;
        QTest::newRow("leading dot typed, two dots") << "*..txt"
                                                     << "a..txt" << true;
        QTest::newRow("one character") << "?.txt"
                                       << "a.txt" << true;
        QTest::newRow("one character, astral") << "?.txt"
                                               << "😀.txt" << true;
        QTest::newRow("one character only") << "?.txt"
                                            << "ab.txt" << false;
        QTest::newRow("stars backtrack") << "a*b*c"
                                         << "aXbYbZc" << true;
        QTest::newRow("stars fail") << "a*b*c"
                                    << "aXbY" << false;
    }
    void wildcardMatch()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(WildcardMatch(pattern, name), matches);
    }

    void listFiles_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("txt") << "*.txt" << QStringList{".hidden.txt", "B.TXT", "a.txt", "link.txt"};
        QTest::newRow("all") << "*.*" << QStringList{".hidden.txt", "B.TXT",    "a.txt",
                                                     "c.doc",       "link.txt", "noext"};
        QTest::newRow("none") << "*..txt" << QStringList{};
    }
    void listFiles()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        // Folders, a FIFO, a broken link and a link to a folder are no files, whatever
        // their names; a link to a file is one.
        Tree tree;
        for (const char* name : {"a.txt", "B.TXT", "c.doc", "noext", ".hidden.txt"})
            tree.file(name);
        tree.folder("sub.txt");
        tree.fifo("fifo.txt");
        tree.link("broken.txt", tree.path("missing"));
        tree.link("link.txt", tree.path("a.txt"));
        tree.link("dirlink.txt", tree.path("sub.txt"));
        QCOMPARE(sorted(ListFiles(tree.root(), pattern)), expected);
        QCOMPARE(sorted(ListFiles(tree.root() + '/', pattern)), expected);
    }

    void listFilesOfAMissingFolderThrows()
    {
        Tree tree;
        try {
            ListFiles(tree.path("gone"), QStringLiteral("*.*"));
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.description(),
                     systemErrorText(ENOENT) + QStringLiteral(": ") + tree.path("gone"));
        }
    }

    void listFilesOfTenThousand()
    {
        Tree tree;
        for (int i = 0; i < 10000; ++i)
            tree.file(QStringLiteral("w%1.%2").arg(i).arg(i % 2 ? "txt" : "doc"));
        const QStringList names = ListFiles(tree.root(), QStringLiteral("*.TXT"));
        QCOMPARE(names.size(), 5000);
        QVERIFY(names.contains(QStringLiteral("w9999.txt")));
    }

    void isFilePresent()
    {
        Tree tree;
        tree.file("a.txt");
        tree.folder("sub");
        tree.fifo("pipe");
        tree.link("link", tree.path("a.txt"));
        tree.link("broken", tree.path("missing"));
        QVERIFY(IsFilePresent(tree.path("a.txt")));
        QVERIFY(IsFilePresent(tree.path("link")));
        QVERIFY(!IsFilePresent(tree.path("sub")));
        QVERIFY(!IsFilePresent(tree.path("pipe")));
        QVERIFY(!IsFilePresent(tree.path("broken")));
        QVERIFY(!IsFilePresent(tree.path("missing")));
        QVERIFY(!IsFilePresent(QString()));
        QVERIFY(!IsFilePresent(tree.path("a.txt") + QChar(0) + "x"));
    }

    void hasUnsafeChars_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unsafe");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("plain") << "Words 2021" << false;
        QTest::newRow("Latin letters") << "Wörter é" << false;
        QTest::newRow("Cyrillic") << "Слова" << false;
        QTest::newRow("CJK") << "単語" << false;
        QTest::newRow("tab") << "a\tb" << true;
        QTest::newRow("code 1") << QString("a") + QChar(1) << true;
        QTest::newRow("code 127") << QString("a") + QChar(127) << true;
        QTest::newRow("code 133") << QString("a") + QChar(0x85) << true;
        QTest::newRow("code 159") << QString("a") + QChar(0x9f) << true;
        QTest::newRow("code 160") << QString("a") + QChar(0xa0) << false;
        QTest::newRow("question mark") << "what?" << true;
        QTest::newRow("invalid bytes") << QString::fromLocal8Bit(
                                              "a\xff"
                                              "b")
                                       << true;
        QTest::newRow("lone surrogate") << QString("a") + QChar(0xd800) << true;
    }
    void hasUnsafeChars()
    {
        QFETCH(QString, name);
        QFETCH(bool, unsafe);
        QCOMPARE(HasUnsafeChars(name), unsafe);
    }

    void attributes()
    {
        Tree tree;
        tree.file("plain.txt");
        tree.file(".hidden.txt");
        tree.file(".readonly.txt");
        tree.mode(".readonly.txt", 0444);
        tree.file("readonly.txt");
        tree.mode("readonly.txt", 0444);
        tree.folder("dir");
        tree.folder(".dir");
        tree.link("dirlink", tree.path("dir"));
        tree.link("filelink", tree.path("plain.txt"));
        tree.link("broken", tree.path("missing"));
        const QList<std::pair<QString, int>> expected = {
            {"plain.txt", 32},  {".hidden.txt", 34}, {".readonly.txt", 35}, {"readonly.txt", 33},
            {"dir", 16},        {".dir", 18},        {"dir/", 16},          {"dirlink", 1040},
            {"dirlink/", 1040}, {"filelink", 1056},  {"broken", 1024},
        };
        for (const auto& [name, value] : expected) {
            const AttributeRead read = ReadAttributes(tree.path(name));
            QVERIFY2(read.ok(), qPrintable(name));
            QCOMPARE(read.value, value);
        }
        QCOMPARE(ReadAttributes(tree.path("missing")).error, ENOENT);
        QCOMPARE(ReadAttributes(tree.path("plain.txt/x")).error, ENOTDIR);
    }

    void browseForFolder()
    {
        FakePlatform platform;
        platform.folderAnswers = {"/w/Words/", "/", QString("/w/a") + QChar(0) + "junk", ""};
        QCOMPARE(BrowseForFolder(platform, "Pick:", "/w"), QStringLiteral("/w/Words"));
        QCOMPARE(BrowseForFolder(platform, "Pick:", "/w"), QStringLiteral("/"));
        QCOMPARE(BrowseForFolder(platform, "Pick:", "/w"), QStringLiteral("/w/a"));
        QCOMPARE(BrowseForFolder(platform, "Pick:", "/w"), QString());
        QCOMPARE(platform.dialogs.first().title, QStringLiteral("Pick:"));
        QCOMPARE(platform.dialogs.first().initial, QStringLiteral("/w"));
    }

    void scanIsInLevelOrder()
    {
        // A/X is found before B is done, yet comes after it: all of a level first. The
        // FIFO and the broken link are no folders and must not block or count.
        Tree tree;
        tree.folder("A/X");
        tree.folder("B");
        tree.fifo("pipe");
        tree.fifo("A/pipe");
        tree.link("dangling", tree.path("missing"));
        FakePlatform platform;
        QStringList folders{tree.entry("")};
        GetSubDirectories2016(platform, folders, true);
        QStringList expected{tree.entry("")};
        for (const QString& name : listedFolders(tree.root()))
            expected << tree.entry(name);
        expected << tree.entry("A/X");
        QCOMPARE(folders, expected);
        QVERIFY(platform.boxes.isEmpty());
        // One pump per folder examined (4), per subfolder enumerated (3) and per folder
        // added to the set below the chosen one, once whatever its depth (3).
        QCOMPARE(platform.pumpCount, 4 + 3 + 3);

        QStringList shallow{tree.entry("")};
        GetSubDirectories2016(platform, shallow, false);
        QCOMPARE(shallow, expected.mid(0, 3));
    }

    void scanSkipsUnsafeNames()
    {
        // Names with control characters, C1 codes, "?" or bytes that are not valid in
        // the local encoding are skipped with everything below them; other letters are
        // fine.
        Tree tree;
        tree.rawFolder(
            "ctl\x01"
            "x");
        tree.rawFolder(
            "c1\xc2\x85"
            "x");
        tree.rawFolder(
            "bad\xff"
            "x");
        tree.rawFolder("what?");
        tree.rawFolder(
            "ctl\x01"
            "x/deep");
        tree.rawFolder(
            "bad\xff"
            "x/deep");
        tree.folder("Слова/Wörter");
        tree.folder("plain");
        FakePlatform platform;
        const QStringList folders = ScanFolderTree(platform, tree.root());
        QCOMPARE(folders.first(), tree.entry(""));
        QCOMPARE(sorted(folders), sorted({tree.entry(""), tree.entry("plain"), tree.entry("Слова"),
                                          tree.entry("Слова/Wörter")}));
        QVERIFY(platform.boxes.isEmpty());
    }

    void linkLoopsEndAtOnce_data()
    {
        QTest::addColumn<QStringList>("links");  // "link=target" pairs, relative to the root
        QTest::newRow("one back-link") << QStringList{"A/up="};
        QTest::newRow("two back-links") << QStringList{"A/up=", "A/B/up=A"};
        QTest::newRow("two links to the root") << QStringList{"A/l1=", "A/B/l2="};
        QTest::newRow("link to a folder in the set") << QStringList{"A/toC=C", "C/toB=A/B"};
    }
    void linkLoopsEndAtOnce()
    {
        QFETCH(QStringList, links);
        Tree tree;
        tree.folder("A/B");
        tree.folder("C");
        tree.file("A/B/w.txt");
        for (const QString& pair : links) {
            const QStringList parts = pair.split('=');
            tree.link(parts[0], tree.path(parts[1]));
        }
        FakePlatform platform;
        const QStringList folders = ScanFolderTree(platform, tree.root());
        QCOMPARE(sorted(folders),
                 sorted({tree.entry(""), tree.entry("A"), tree.entry("C"), tree.entry("A/B")}));
        QStringList files;
        for (const QString& folder : folders)
            files << ImportableFiles(folder, "*.*");
        QCOMPARE(files, QStringList{tree.path("A/B/w.txt")});
    }

    void linkToAFolderIsDescended()
    {
        // A link to a folder outside the tree is a folder like any other.
        Tree tree;
        Tree outside;
        outside.file("far/w.txt");
        tree.link("far", outside.path("far"));
        FakePlatform platform;
        const QStringList folders = ScanFolderTree(platform, tree.root());
        QCOMPARE(folders, QStringList({tree.entry(""), tree.entry("far")}));
        QCOMPARE(ImportableFiles(folders[1], "*.txt"), QStringList{tree.path("far/w.txt")});
    }

    // A chain of folders: each folder is read once and tested once when it joins the
    // set, so the pumps grow with the number of folders, not with the square of the depth.
    void deepChainCostsOneVisitPerFolder()
    {
        Tree tree;
        QString relative = QStringLiteral("d");
        for (int depth = 1; depth < 200; ++depth)
            relative += QStringLiteral("/d");
        tree.folder(relative);
        tree.file(relative + QStringLiteral("/deep.txt"));
        FakePlatform platform;
        const std::vector<ScannedFolder> folders = ScanFolderTreeFiles(platform, tree.root());
        QCOMPARE(folders.size(), size_t(201));
        QCOMPARE(folders.back().path, tree.entry(relative));
        QCOMPARE(platform.pumpCount, 201 + 200 + 200);
        QCOMPARE(ImportableFiles(folders.back(), "*.txt"),
                 QStringList{tree.path(relative + "/deep.txt")});
    }

    // The files that the scan notes on its one reading of a folder are those a listing
    // of the folder gives, whatever the pattern: links to files count, links to anything
    // else and FIFOs do not, and a hidden file is left out only when it is writable and
    // not a link.
    void scannedFilesMatchTheListing()
    {
        Tree tree;
        for (const char* name : {"a.txt", "B.TXT", "c.doc", "~tmp.txt", ".hid.txt", ".ro.txt",
                                 "noext", "sub/inner.txt"})
            tree.file(name);
        tree.mode(".ro.txt", 0444);
        tree.fifo("pipe.txt");
        tree.link("tofile.txt", tree.path("c.doc"));
        tree.link(".hidlink.txt", tree.path("a.txt"));
        tree.link("tofolder.txt", tree.path("sub"));
        tree.link("tofifo.txt", tree.path("pipe.txt"));
        tree.link("dangling.txt", tree.path("missing"));
        const QByteArray undecodable = QFile::encodeName(tree.root()) + "/bad\xff.txt";
        const int fd = ::open(undecodable.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0 && ::close(fd) == 0);
        // A folder changed a moment ago is read again when listed; this one is not.
        QThread::msleep(2 * kTrustAfterNs / 1000000);
        FakePlatform platform;
        const std::vector<ScannedFolder> folders = ScanFolderTreeFiles(platform, tree.root());
        ::unlink(undecodable.constData());
        QVERIFY(folders.front().listed);
        for (const char* pattern : {"*.txt", "*.*", "*.TXT", "*.doc", "*.", "*.?xt", "*.x"}) {
            QCOMPARE(ImportableFiles(folders.front(), pattern),
                     ImportableFiles(tree.entry(""), pattern));
        }
        QCOMPARE(sorted(ImportableFiles(folders.front(), "*.txt")),
                 sorted({tree.path("a.txt"), tree.path("B.TXT"), tree.path(".ro.txt"),
                         tree.path("tofile.txt"), tree.path(".hidlink.txt")}));
    }

    // The files the scan notes on its one reading of a folder are what a listing of the
    // folder gives when the import lists it: a name that is no valid text is listed by
    // both, a path past the file system's limit names no file the import can open, and
    // a file that went away or changed after its folder was read is no file any more.
    void scannedFilesAgreeWithAFreshListing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("name not in the local encoding") << "undecodable";
        QTest::newRow("path past the limit") << "long path";
        QTest::newRow("file deleted after its folder was read") << "deleted";
        QTest::newRow("file turned into a FIFO after its folder was read") << "fifo";
        QTest::newRow("file turned into a folder after its folder was read") << "folder";
    }
    void scannedFilesAgreeWithAFreshListing()
    {
        QFETCH(QString, change);
        Tree tree;
        tree.file("keep.txt");
        tree.file("later.txt");
        tree.folder("sub/deeper");
        // Files that QTemporaryDir cannot remove (it cannot name them), made and removed
        // relative to their folder.
        struct RawFiles {
            std::vector<std::pair<int, QByteArray>> files;
            bool make(const QString& folder, const QByteArray& name)
            {
                const int dir = ::open(QFile::encodeName(folder).constData(),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dir < 0)
                    return false;
                files.emplace_back(dir, name);
                const int fd =
                    ::openat(dir, name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                return fd >= 0 && ::close(fd) == 0;
            }
            ~RawFiles()
            {
                for (const auto& [dir, name] : files) {
                    ::unlinkat(dir, name.constData(), 0);
                    ::close(dir);
                }
            }
        } raw;
        if (change == "undecodable") {
            QVERIFY(raw.make(tree.root(), "bad\xff.txt"));
        } else if (change == "long path") {
            // A folder just short of the limit with one file that fits and one past it.
            QString folder = tree.root();
            while (folder.size() + 1 + 201 < kPathLimit - 10)
                folder += '/' + QString(200, 'l');
            folder += '/' + QString(kPathLimit - 10 - folder.size() - 1, 'm');
            QVERIFY(QDir().mkpath(folder));
            writeFile(folder, "ok.txt", "word\n");
            QVERIFY(raw.make(folder, QByteArray(20, 'x') + ".txt"));
        }
        FakePlatform platform;
        // The third pump comes as "sub" is opened: the chosen folder has been read.
        platform.onPump = [&] {
            if (platform.pumpCount != 3)
                return;
            const QString later = tree.path("later.txt");
            if (change == "deleted") {
                QFile::remove(later);
            } else if (change == "fifo") {
                QFile::remove(later);
                tree.fifo("later.txt");
            } else if (change == "folder") {
                QFile::remove(later);
                tree.folder("later.txt");
            }
        };
        const std::vector<ScannedFolder> folders = ScanFolderTreeFiles(platform, tree.root());
        QVERIFY(platform.pumpCount >= 3);
        QVERIFY(ImportableFiles(folders.front(), "*.*").contains(tree.path("keep.txt")));
        for (const ScannedFolder& folder : folders)
            QCOMPARE(ImportableFiles(folder, "*.*"), ImportableFiles(folder.path, "*.*"));
    }

    // A folder that goes away while the scan is still under way is not in the set, nor
    // anything found below it, as when every folder was tested again at the end: the set
    // names folders that are there, and the import lists them without an error box.
    void folderGoneDuringTheScan_data()
    {
        QTest::addColumn<bool>("renamed");
        QTest::newRow("renamed out of the tree") << true;
        QTest::newRow("removed") << false;
    }
    void folderGoneDuringTheScan()
    {
        QFETCH(bool, renamed);
        Tree tree;
        Tree elsewhere;
        tree.file("A/a.txt");
        tree.file("A/C/c.txt");
        for (int i = 0; i < 50; ++i)
            tree.folder(QStringLiteral("B/s%1").arg(i, 2, 10, QLatin1Char('0')));
        FakePlatform platform;
        // Pump 30 comes while B's fifty subfolders are read, after A was read.
        platform.onPump = [&] {
            if (platform.pumpCount != 30)
                return;
            if (renamed)
                QVERIFY(std::rename(QFile::encodeName(tree.path("A")).constData(),
                                    QFile::encodeName(elsewhere.path("A")).constData()) == 0);
            else
                QVERIFY(QDir(tree.path("A")).removeRecursively());
        };
        const QStringList folders = ScanFolderTree(platform, tree.root());
        QVERIFY(platform.pumpCount >= 30);
        QStringList expected{tree.entry(""), tree.entry("B")};
        for (int i = 0; i < 50; ++i)
            expected << tree.entry(QStringLiteral("B/s%1").arg(i, 2, 10, QLatin1Char('0')));
        QCOMPARE(sorted(folders), sorted(expected));
    }

    // The folders the scan holds open leave descriptors to the rest of the program: a
    // handler run by the pump can still open a file when the process may open only a
    // few dozen, as it could when the scan held none.
    void heldFoldersLeaveDescriptorsToOthers()
    {
        Tree tree;
        for (int i = 0; i < 150; ++i)
            tree.folder(QStringLiteral("f%1/sub").arg(i));
        struct rlimit saved {};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
        const auto open = QDir(QStringLiteral("/proc/self/fd"))
                              .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                              .size();
        struct rlimit low = saved;
        low.rlim_cur = rlim_t(open + 40);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
        FakePlatform platform;
        int refused = 0;
        platform.onPump = [&] {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                ++refused;
            else
                ::close(fd);
        };
        const std::vector<ScannedFolder> folders = ScanFolderTreeFiles(platform, tree.root());
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &saved) == 0);
        QCOMPARE(folders.size(), size_t(1 + 150 + 150));
        QCOMPARE(refused, 0);
    }

    // A folder that may be read but not searched gives its names and nothing more: its
    // files cannot be opened, so the import takes none of them, as a listing finds. Root
    // searches every folder, so the scan runs as an unprivileged user.
    void readableButNotSearchableFolder()
    {
        Tree tree;
        tree.file("R/r.txt");
        tree.file("R/.h.txt");
        tree.file("R/inner/i.txt");
        tree.file("ok.txt");
        tree.mode("R", 0444);
        QStringList scanned;
        QStringList listed;
        QString reason;
        const bool ran = scanUnprivileged(tree.root(), {"scanned"}, scanned, reason) &&
                         scanUnprivileged(tree.root(), {}, listed, reason);
        tree.mode("R", 0755);
        if (!ran)
            QSKIP(qPrintable(reason + ": the access check cannot be made"));
        QVERIFY(scanned.contains("D " + tree.entry("R")));
        QVERIFY(scanned.contains("F " + tree.path("ok.txt")));
        QVERIFY2(!scanned.contains("F " + tree.path("R/r.txt")), qPrintable(scanned.join('\n')));
        QCOMPARE(scanned, listed);
    }

    void importableFilesFilter()
    {
        // "~" files and files that are exactly archive + hidden stay out; a hidden file
        // that is read-only is added. Paths are composed and normalised.
        Tree tree;
        for (const char* name : {"a.txt", "B.TXT", "c.doc", "~tmp.txt", ".hid.txt", ".ro.txt"})
            tree.file(name);
        tree.mode(".ro.txt", 0444);
        tree.fifo("pipe.txt");
        QCOMPARE(sorted(ImportableFiles(tree.entry(""), "*.txt")),
                 sorted({tree.path("a.txt"), tree.path("B.TXT"), tree.path(".ro.txt")}));
        QCOMPARE(sorted(ImportableFiles(tree.root() + "//", "*.doc")),
                 QStringList{tree.path("c.doc")});
        QVERIFY(ImportableFiles(tree.entry(""), "*.pdf").isEmpty());
        QVERIFY_THROWS_EXCEPTION(Error, ImportableFiles(tree.entry("gone"), "*.*"));
    }

    void unreadableFolderIsDroppedSilently()
    {
        // Root reads every folder, so the check runs as an unprivileged user.
        Tree tree;
        tree.file("A/a.txt");
        tree.file("Locked/inner/l.txt");
        tree.file("Locked/l.txt");
        tree.file("Z/z.txt");
        tree.mode("Locked", 0);
        QStringList lines;
        if (::geteuid() != 0) {
            FakePlatform platform;
            const QStringList folders = ScanFolderTree(platform, tree.root());
            for (const QString& folder : folders)
                lines << "D " + folder;
            for (const QString& folder : folders)
                for (const QString& file : ImportableFiles(folder, "*.*"))
                    lines << "F " + file;
            lines << QStringLiteral("BOXES %1").arg(platform.boxes.size());
        } else {
            const QString helper = QCoreApplication::applicationDirPath() + "/scan_helper";
            const QString setpriv = QStandardPaths::findExecutable("setpriv");
            if (setpriv.isEmpty() || !QFile::exists(helper))
                QSKIP(
                    "running as root without setpriv or scan_helper: the access check "
                    "cannot be made");
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("ASAN_OPTIONS", "detect_leaks=0");
            process.setProcessEnvironment(env);
            process.start(
                setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", helper, tree.root()});
            QVERIFY(process.waitForFinished(60000));
            if (process.exitCode() != 0)
                QSKIP(qPrintable("scan_helper could not run as user 65534 (" +
                                 QString::fromLocal8Bit(process.readAllStandardError()).trimmed() +
                                 "): the access check cannot be made"));
            lines = QString::fromLocal8Bit(process.readAllStandardOutput())
                        .split('\n', Qt::SkipEmptyParts);
        }
        tree.mode("Locked", 0755);
        QStringList expected{"D " + tree.entry("")};
        QStringList files;
        for (const QString& name : listedFolders(tree.root())) {
            if (name == QLatin1String("Locked"))
                continue;
            expected << "D " + tree.entry(name);
            files << "F " + tree.path(name + '/' + name.toLower() + ".txt");
        }
        expected << files;
        expected << "BOXES 0";
        QCOMPARE(lines, expected);
    }
};

QTEST_GUILESS_MAIN(TestFolderScan)
#include "tst_folder_scan.moc"
