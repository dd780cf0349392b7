// SPDX-License-Identifier: MIT
#include "platform/Error.h"
#include "platform/LocalText.h"
#include "platform/SafeReplace.h"
#include "support/FileFixtures.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace wl;
using wl::test::AsOrdinaryUser;
using wl::test::FullDisk;
using wl::test::MakeDeepFolder;
using wl::test::makeNotAFile;
using wl::test::readFile;
using wl::test::writeFile;

namespace {

const QByteArray kEarlier = "earlier contents\r\n";
const QByteArray kNew = "new contents\r\n";

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return st;
}

// Saves bytes to path; the Error's text when it fails, empty when it worked.
QString save(const QString& path, const QByteArray& bytes)
{
    try {
        SafeReplace file;
        file.open(path);
        file.write(bytes);
        file.commit();
    } catch (const Error& e) {
        return e.description();
    }
    return QString();
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

bool g_stop = false;
bool stopAsked()
{
    return g_stop;
}

}  // namespace

class TestSafeReplace : public QObject {
    Q_OBJECT
private slots:
    // Saving over a file keeps its owner, group, mode and names, whoever saves it.
    void keepsOwnerGroupModeAndLinks_data()
    {
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("hardLinked");
        QTest::addColumn<uint>("saver");  // 0: root
        QTest::newRow("root saves a user's file") << 65534u << 65534u << 0640u << false << 0u;
        QTest::newRow("root saves a set-group-id file") << 65534u << 4242u << 02775u << false << 0u;
        QTest::newRow("hard-linked file") << 65534u << 65534u << 0644u << true << 0u;
        QTest::newRow("group member saves a shared file")
            << 65534u << 4242u << 0664u << false << 65533u;
        QTest::newRow("owner saves a hard-linked file")
            << 65533u << 4242u << 0664u << true << 65533u;
    }
    void keepsOwnerGroupModeAndLinks()
    {
        QFETCH(uint, owner);
        QFETCH(uint, group);
        QFETCH(uint, mode);
        QFETCH(bool, hardLinked);
        QFETCH(uint, saver);
        if (::geteuid() != 0)
            QSKIP("needs root to hand files to other users");
        QTemporaryDir dir;
        // A folder the group shares, as a team's folder would be.
        const QString folder = dir.filePath("shared");
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chown(native(folder).constData(), owner, group), 0);
        QCOMPARE(::chmod(native(folder).constData(), 0775), 0);
        ::chmod(native(dir.path()).constData(), 0755);
        const QString path = writeFile(folder, "file.txt", kEarlier);
        const QString other = QDir(folder).filePath("other name.txt");
        if (hardLinked)
            QCOMPARE(::link(native(path).constData(), native(other).constData()), 0);
        QCOMPARE(::chown(native(path).constData(), owner, group), 0);
        QCOMPARE(::chmod(native(path).constData(), mode), 0);

        QString error;
        {
            std::unique_ptr<AsOrdinaryUser> user;
            if (saver != 0)
                user = std::make_unique<AsOrdinaryUser>(saver, saver, std::vector<gid_t>{group});
            error = save(path, kNew);
        }
        QCOMPARE(error, QString());
        QCOMPARE(readFile(path), kNew);
        const struct stat st = statOf(path);
        QCOMPARE(uint(st.st_uid), owner);
        QCOMPARE(uint(st.st_gid), group);
        QCOMPARE(uint(st.st_mode & 07777), mode);
        QCOMPARE(uint(st.st_nlink), hardLinked ? 2u : 1u);
        if (hardLinked)
            QCOMPARE(readFile(other), kNew);
        QCOMPARE(namesIn(folder).size(), hardLinked ? 2 : 1);
    }

    // Written in place, the new bytes go in only once the disk has room for all of
    // them: otherwise the old file stays whole and the message says so.
    void inPlaceWithoutRoomKeepsTheOldFile()
    {
        QTemporaryDir dir;
        FullDisk disk(dir.filePath("disk"));
        if (!disk.mounted())
            QSKIP("needs root to mount a small disk");
        const QString folder = dir.filePath("disk");
        const QString path = writeFile(folder, "file.txt", kEarlier);
        const QString link = QDir(folder).filePath("link.txt");
        QCOMPARE(::link(native(path).constData(), native(link).constData()), 0);

        SafeReplace file;
        file.open(path);
        QCOMPARE(file.mode(), SafeReplace::Mode::InPlace);
        file.write(QByteArray(200 * 1024, 'x'));
        QCOMPARE(readFile(path), kEarlier);  // nothing touched before commit
        try {
            file.commit();
            QFAIL("a file larger than the disk was saved");
        } catch (const Error& e) {
            QCOMPARE(e.description(),
                     "No space left on device: " + path + "; the existing file was left as it was");
        }
        QCOMPARE(readFile(path), kEarlier);
        QCOMPARE(namesIn(folder), QStringList({"file.txt", "link.txt"}));

        // What fits is written whole, shorter and longer than before.
        for (const QByteArray& bytes : {QByteArray("x"), QByteArray(90 * 1024, 'y')}) {
            QCOMPARE(save(link, bytes), QString());
            QCOMPARE(readFile(path), bytes);
        }
    }

    // On a copy-on-write disk every overwritten block needs a new one, so room
    // reserved past the old size is not room for the new contents: an in-place write
    // that does not fit must still leave the old file whole, or be written whole.
    void inPlaceOnACopyOnWriteDisk()
    {
        if (::geteuid() != 0 || QStandardPaths::findExecutable("mkfs.btrfs").isEmpty())
            QSKIP("needs root and mkfs.btrfs to make a copy-on-write disk");
        QTemporaryDir dir;
        const QString image = dir.filePath("disk.img");
        const QString mountPoint = dir.filePath("disk");
        QVERIFY(QDir().mkdir(mountPoint));
        {
            QFile file(image);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(300) << 20));
        }
        auto quietly = [](const QString& program, const QStringList& args) {
            QProcess process;
            process.start(program, args);
            return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
                       ? process.exitCode()
                       : -1;
        };
        QCOMPARE(quietly("mkfs.btrfs", {"-q", "-M", image}), 0);
        if (quietly("mount", {"-o", "loop", image, mountPoint}) != 0)
            QSKIP("cannot mount a btrfs image here");
        struct Unmount {
            QString at;
            ~Unmount() { QProcess::execute("umount", {at}); }
        } unmount{mountPoint};

        const qsizetype size = qsizetype(120) << 20;
        const QByteArray earlier(size, 'e');
        const QString path = writeFile(mountPoint, "file.txt", earlier);
        QCOMPARE(::link(native(path).constData(), native(mountPoint + "/link.txt").constData()), 0);
        // Fill the disk, then give back less room than the file takes.
        const QByteArray block(1 << 20, 'f');
        for (const char* name : {"/room", "/filler"}) {
            QFile filler(mountPoint + name);
            QVERIFY(filler.open(QIODevice::WriteOnly));
            for (int written = 0; (name[1] == 'f' || written < 30) &&
                                  filler.write(block) == block.size() && filler.flush();
                 ++written) {
            }
        }
        ::sync();
        QCOMPARE(::unlink(native(mountPoint + "/room").constData()), 0);
        ::sync();

        QString error;
        try {
            SafeReplace file;
            file.open(path);
            QCOMPARE(file.mode(), SafeReplace::Mode::InPlace);
            file.write(QByteArray(size, 'n'));
            file.commit();
        } catch (const Error& e) {
            error = e.description();
        }
        const QByteArray now = readFile(path);
        QVERIFY2(now == earlier || (error.isEmpty() && now == QByteArray(size, 'n')),
                 qPrintable(QStringLiteral("%1 (%2 new bytes at the start)")
                                .arg(error)
                                .arg(now.indexOf('e') < 0 ? now.size() : now.indexOf('e'))));
    }

    // A descriptor named as a file is written through, keeping its append mode: the
    // file behind it is neither replaced nor rewound.
    void namedDescriptorsAreWrittenThrough_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("/dev/fd") << "/dev/fd/%1";
        QTest::newRow("/proc/self/fd") << "/proc/self/fd/%1";
        QTest::newRow("/proc/<pid>/fd") << QStringLiteral("/proc/%1/fd/").arg(::getpid()) + "%1";
        QTest::newRow("link to /proc/self/fd") << "link:/proc/self/fd/%1";
    }
    void namedDescriptorsAreWrittenThrough()
    {
        QFETCH(QString, pattern);
        QTemporaryDir dir;
        const QString log = writeFile(dir.path(), "log.txt", kEarlier);
        const ino_t inode = statOf(log).st_ino;
        const int fd = ::open(native(log).constData(), O_WRONLY | O_APPEND);
        QVERIFY(fd >= 0);
        QString path = pattern.arg(fd);
        if (path.startsWith("link:")) {
            QVERIFY(QFile::link(path.mid(5), dir.filePath("out")));
            path = dir.filePath("out");
        }
        const QString error = save(path, kNew);
        ::close(fd);
        QCOMPARE(error, QString());
        QCOMPARE(readFile(log), kEarlier + kNew);
        QCOMPARE(statOf(log).st_ino, inode);
    }

    // Targets refused before anything is written, with one message naming the path
    // (%1) once.
    void refusedTargets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("loop of links") << "loop"
                                       << "Too many levels of symbolic links: %1";
        QTest::newRow("read-only, root saving") << "read-only.txt"
                                                << "Permission denied: %1";
        QTest::newRow("FIFO without a reader") << "fifo"
                                               << "No program is reading the FIFO: %1";
        QTest::newRow("folder through a link") << "to-folder"
                                               << "Is a directory: %1";
        QTest::newRow("name too long") << QString(256, 'n') << "File name too long: %1";
        // open() answers ENXIO for a socket, which says nothing of what it is.
        QTest::newRow("socket") << "socket"
                                << "%1 is a socket, not a file";
        QTest::newRow("link to a socket") << "to-socket"
                                          << "%1 is a socket, not a file";
    }
    void refusedTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(QFile::link("loop2", dir.filePath("loop")));
        QVERIFY(QFile::link("loop", dir.filePath("loop2")));
        const QString readOnly = writeFile(dir.path(), "read-only.txt", kEarlier);
        QCOMPARE(::chmod(native(readOnly).constData(), 0444), 0);
        QCOMPARE(::mkfifo(native(dir.filePath("fifo")).constData(), 0644), 0);
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(QFile::link("folder", dir.filePath("to-folder")));
        makeNotAFile(dir.path(), "socket", "socket");
        QVERIFY(QFile::link("socket", dir.filePath("to-socket")));
        const QStringList before = namesIn(dir.path());

        const QString path = dir.filePath(target);
        QCOMPARE(save(path, kNew), message.arg(path));
        QCOMPARE(namesIn(dir.path()), before);
        QVERIFY(QFileInfo(dir.filePath("loop")).isSymLink());
        QCOMPARE(readFile(readOnly), kEarlier);
        QCOMPARE(namesIn(dir.filePath("folder")), QStringList());
    }

    // A folder whose path leaves room for the target's name and no more: a shell can
    // write there, so a save can too, as a new file, as a replacement (a new file under
    // the folder, not an overwrite) and in place beside a hard link.
    void foldersNearThePathLimit()
    {
        QTemporaryDir dir;
        const QString folder = MakeDeepFolder(dir.path(), 4084);
        const QString path = folder + "/out.txt";
        QCOMPARE(save(path, kEarlier), QString());
        const ino_t first = statOf(path).st_ino;
        QCOMPARE(save(path, kNew), QString());
        QCOMPARE(readFile(path), kNew);
        QVERIFY(statOf(path).st_ino != first);
        QCOMPARE(namesIn(folder), QStringList{"out.txt"});

        QCOMPARE(::link(native(path).constData(), native(folder + "/o").constData()), 0);
        QCOMPARE(save(path, kEarlier), QString());
        QCOMPARE(readFile(folder + "/o"), kEarlier);
        QCOMPARE(namesIn(folder), (QStringList{"o", "out.txt"}));
    }

    // The longest names a folder takes can be created and replaced: the temporary name
    // never grows with the target's.
    void longestNamesWork()
    {
        QTemporaryDir dir;
        for (int length : {239, 255}) {
            const QString path = dir.filePath(QString(length, 'l'));
            QCOMPARE(save(path, kEarlier), QString());
            QCOMPARE(save(path, kNew), QString());
            QCOMPARE(readFile(path), kNew);
        }
        QCOMPARE(namesIn(dir.path()).size(), 2);
    }

    // In a sticky folder another user's writable file is written in place (a rename
    // there would be refused), and another user's read-only file is refused before
    // anything is written.
    void stickyFolder()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to act as two users");
        QTemporaryDir dir;
        QCOMPARE(::chmod(native(dir.path()).constData(), 01777), 0);
        const QString writable = writeFile(dir.path(), "writable.txt", kEarlier);
        const QString readOnly = writeFile(dir.path(), "read-only.txt", kEarlier);
        for (const auto& [path, mode] : {std::pair{writable, 0666}, std::pair{readOnly, 0444}}) {
            QCOMPARE(::chown(native(path).constData(), 65534, 65534), 0);
            QCOMPARE(::chmod(native(path).constData(), mode_t(mode)), 0);
        }
        QString writableError;
        QString readOnlyError;
        {
            AsOrdinaryUser user(65533, 65533);
            writableError = save(writable, kNew);
            readOnlyError = save(readOnly, kNew);
        }
        QCOMPARE(writableError, QString());
        QCOMPARE(readFile(writable), kNew);
        QCOMPARE(statOf(writable).st_uid, uid_t(65534));
        QCOMPARE(readOnlyError, "Permission denied: " + readOnly);
        QCOMPARE(readFile(readOnly), kEarlier);
        QCOMPARE(namesIn(dir.path()), QStringList({"read-only.txt", "writable.txt"}));
    }

    // A stop seen at commit, after the bytes are on disk, leaves the target as it was
    // and no file behind, however the file was being written.
    void aStopAtCommitLeavesTheTarget()
    {
        QTemporaryDir dir;
        const QString existing = writeFile(dir.path(), "existing.txt", kEarlier);
        const QString linked = writeFile(dir.path(), "linked.txt", kEarlier);
        QCOMPARE(::link(native(linked).constData(), native(dir.filePath("second")).constData()), 0);
        const QStringList before = namesIn(dir.path());
        for (const QString& path : {existing, linked, dir.filePath("new.txt")}) {
            SafeReplace file;
            file.setStopCheck(stopAsked);
            file.open(path);
            file.write(kNew);
            g_stop = true;
            try {
                file.commit();
                QFAIL("a stopped write was committed");
            } catch (const Error& e) {
                QCOMPARE(e.description(), QStringLiteral("Interrupted"));
            }
            g_stop = false;
        }
        QCOMPARE(namesIn(dir.path()), before);
        QCOMPARE(readFile(existing), kEarlier);
        QCOMPARE(readFile(linked), kEarlier);
    }

    // A regular file named by a path through /proc (the working folder, the root as
    // this process sees it) is a regular file like any other: replaced whole, never
    // overwritten from the start with the old tail left behind.
    void regularFilesThroughProcAreReplacedWhole_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("/proc/self/cwd") << "/proc/self/cwd/";
        QTest::newRow("/proc/self/root") << "/proc/self/root";
    }
    void regularFilesThroughProcAreReplacedWhole()
    {
        QFETCH(QString, prefix);
        QTemporaryDir dir;
        const QString path = writeFile(dir.path(), "out.txt", kEarlier);
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString name = prefix + (prefix.endsWith("cwd/") ? QStringLiteral("out.txt") : path);
        const QString error = save(name, kNew);
        QDir::setCurrent(saved);
        QCOMPARE(error, QString());
        QCOMPARE(readFile(path), kNew);
    }

    // A stop that comes while commit() is under way but before the target is touched
    // (while the bytes are synced, or the room for them reserved) leaves the target as
    // it was, in place as by replacement.
    void aStopDuringCommitBeforeTheTargetIsTouched()
    {
        QTemporaryDir dir;
        const QString existing = writeFile(dir.path(), "existing.txt", kEarlier);
        const QString linked = writeFile(dir.path(), "linked.txt", kEarlier);
        QCOMPARE(::link(native(linked).constData(), native(dir.filePath("second")).constData()), 0);
        static int checks = 0;
        for (const QString& path : {existing, linked}) {
            SafeReplace file;
            // No stop at the first look, a stop from the second on: it came meanwhile.
            file.setStopCheck([] { return ++checks > 1; });
            file.open(path);
            file.write(kNew);
            checks = 0;
            QString error;
            try {
                file.commit();
            } catch (const Error& e) {
                error = e.description();
            }
            QVERIFY2(checks > 1, qPrintable(path + ": the stop was not looked at again"));
            QCOMPARE(error, QStringLiteral("Interrupted"));
            QCOMPARE(readFile(path), kEarlier);
        }
    }

    // Two programs writing the same file in place take turns: a write waits while
    // another holds the file, so their contents never mix and no zero bytes are left
    // where the shorter one cut the longer one short.
    void inPlaceWritersTakeTurns()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir.path(), "shared.txt", kEarlier);
        QCOMPARE(::link(native(path).constData(), native(dir.filePath("second")).constData()), 0);
        const int other = ::open(native(path).constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX), 0);

        const QByteArray longer(3 * kEarlier.size(), 'n');
        QString error = QStringLiteral("not finished");
        std::thread writer([&] {
            try {
                SafeReplace file;
                file.open(path);
                file.write(longer);
                file.commit();
                error.clear();
            } catch (const Error& e) {
                error = e.description();
            }
        });
        QTest::qWait(200);
        const QByteArray meanwhile = readFile(path);
        ::close(other);  // lets go of the lock
        writer.join();
        QCOMPARE(meanwhile, kEarlier);
        QCOMPARE(error, QString());
        QCOMPARE(readFile(path), longer);
    }

    // A file shared through an access control list keeps the list: a replacement that
    // drops it takes the named user's access away and, the mask becoming the group's
    // bits, gives the owning group write access it never had. A file without a list
    // gets none from its folder's default list either.
    void keepsAccessControlList_data()
    {
        QTest::addColumn<bool>("onFolder");  // the folder's default list, not the file's
        QTest::newRow("the file's own list") << false;
        QTest::newRow("a folder's default list the file lacks") << true;
    }
    void keepsAccessControlList()
    {
        QFETCH(bool, onFolder);
        QTemporaryDir dir;
        // user::rw- user:65534:rw- group::r-- mask::rw- other::r--
        struct Entry {
            quint16 tag, perm;
            quint32 id;
        };
        struct {
            quint32 version = 2;
            Entry entries[5] = {
                {0x01, 6, ~0u}, {0x02, 6, 65534}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
        } acl;
        const char* const kind = onFolder ? "system.posix_acl_default" : "system.posix_acl_access";
        const QByteArray holder = native(onFolder ? dir.path() : dir.filePath("shared.txt"));
        const QString path = writeFile(dir.path(), "shared.txt", kEarlier);
        if (::setxattr(holder.constData(), kind, &acl, sizeof acl, 0) != 0)
            QSKIP("no access control lists here");
        auto aclOf = [&] {
            QByteArray bytes(256, '\0');
            const ssize_t size = ::getxattr(native(path).constData(), "system.posix_acl_access",
                                            bytes.data(), std::size_t(bytes.size()));
            bytes.resize(size < 0 ? 0 : size);
            return bytes;
        };
        QCOMPARE(::chmod(native(path).constData(), 0644), 0);
        const QByteArray before = aclOf();
        QCOMPARE(before.isEmpty(), onFolder);
        const mode_t mode = statOf(path).st_mode & 07777;
        QCOMPARE(save(path, kNew), QString());
        QCOMPARE(readFile(path), kNew);
        QCOMPARE(aclOf(), before);
        QCOMPARE(uint(statOf(path).st_mode & 07777), uint(mode));
    }

    // A chain of links the system follows is followed to the same file, however many
    // ".." its relative targets pass through.
    void relativeLinkChainThroughParentFolders()
    {
        QTemporaryDir dir;
        const QString folderName(200, 'd');
        QVERIFY(QDir(dir.path()).mkdir(folderName));
        const QString folder = dir.filePath(folderName);
        const QString end = writeFile(folder, "end.txt", kEarlier);
        const int links = 30;
        for (int i = 1; i <= links; ++i) {
            const QString next = i == links ? "end.txt" : "l" + QString::number(i + 1);
            QVERIFY(QFile::link("../" + folderName + "/" + next,
                                QDir(folder).filePath("l" + QString::number(i))));
        }
        const QString first = QDir(folder).filePath("l1");
        QCOMPARE(readFile(first), kEarlier);  // the system follows it
        QCOMPARE(save(first, kNew), QString());
        QCOMPARE(readFile(end), kNew);
        QVERIFY(QFileInfo(first).isSymLink());
    }

    // Names are shown readably: UTF-8 as text, anything that could act on a terminal
    // or hide itself as an escape.
    void shownNames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("notes/a b.txt") << "notes/a b.txt";
        QTest::newRow("UTF-8") << QByteArray("r\xC3\xA9sum\xC3\xA9.txt") << u"résumé.txt"_qs;
        QTest::newRow("Latin-1") << QByteArray("r\xE9sum\xE9.txt") << "r\\xe9sum\\xe9.txt";
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBFimportant.txt") << "\\ufeffimportant.txt";
        QTest::newRow("clear screen") << QByteArray("\x1B[2J.txt") << "\\x1b[2J.txt";
        QTest::newRow("line ends, DEL") << QByteArray("a\r\nb\x7F") << "a\\x0d\\x0ab\\x7f";
        QTest::newRow("C1 control") << QByteArray(
                                           "\xC2\x9B"
                                           "2J")
                                    << "\\u009b2J";
        QTest::newRow("direction override")
            << QByteArray("a\xE2\x80\xAEtxt.exe") << "a\\u202etxt.exe";
        QTest::newRow("overlong, surrogate, cut")
            << QByteArray("\xC0\xAF\xED\xA0\x80\xE2\x82") << "\\xc0\\xaf\\xed\\xa0\\x80\\xe2\\x82";
        QTest::newRow("astral") << QByteArray("\xF0\x9F\x98\x80") << u"\U0001F600"_qs;
        QTest::newRow("backslash doubled") << QByteArray("a\\x1b.txt") << "a\\\\x1b.txt";
        QTest::newRow("tag character, past U+FFFF")
            << QByteArray("x\xF3\xA0\x81\x81") << "x\\U000e0041";
    }
    void shownNames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(ShownName(bytes), shown);
    }

    // Names that differ are shown differently, and nothing invisible reaches the
    // message: a reader must be able to tell which file it names.
    void shownNamesAreUnambiguousAndVisible_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("other");  // another name; empty: none
        QTest::newRow("typed escape and ESC")
            << QByteArray("a\\x1b[2J.txt") << QByteArray("a\x1B[2J.txt");
        QTest::newRow("typed escape and line end")
            << QByteArray("notes\\x0a.txt") << QByteArray("notes\n.txt");
        QTest::newRow("Arabic letter mark (a direction control)") << QByteArray(
                                                                         "a\xD8\x9C"
                                                                         "b.txt")
                                                                  << QByteArray("ab.txt");
        QTest::newRow("tag characters (invisible)")
            << QByteArray("x\xF3\xA0\x81\x81\xF3\xA0\x81\x82.txt") << QByteArray("x.txt");
    }
    void shownNamesAreUnambiguousAndVisible()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, other);
        const QString shown = ShownName(bytes);
        QVERIFY2(shown != ShownName(other), qPrintable(shown));
        for (qsizetype i = 0; i < shown.size();) {
            const char32_t code = shown.at(i).isHighSurrogate() && i + 1 < shown.size()
                                      ? QChar::surrogateToUcs4(shown.at(i), shown.at(i + 1))
                                      : shown.at(i).unicode();
            QVERIFY2(QChar::category(code) != QChar::Other_Format,
                     qPrintable(QStringLiteral("U+%1 shown as it is")
                                    .arg(uint(code), 4, 16, QLatin1Char('0'))));
            i += code > 0xFFFF ? 2 : 1;
        }
    }
};

QTEST_GUILESS_MAIN(TestSafeReplace)
#include "tst_safe_replace.moc"
