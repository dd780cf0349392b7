// SPDX-License-Identifier: MIT
#include "platform/Settings.h"
#include "support/FileFixtures.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>

using namespace wl;
using wl::test::AsOrdinaryUser;
using wl::test::FifoUnblocker;
using wl::test::isStillNotAFile;
using wl::test::makeNotAFile;
using wl::test::readFile;
using wl::test::writeFile;

namespace {

// How many entries of the file's top section have this key, whatever its case.
int entriesOf(const QString& file, const QString& key)
{
    int found = 0;
    QSettings reader(file, QSettings::IniFormat);
    for (const QString& k : reader.childKeys())
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            ++found;
    return found;
}

// An exclusive flock on a file, as another program (`flock -x FILE sleep 20`) holds it.
class HeldLock {
public:
    explicit HeldLock(const QString& file)
        : m_fd(::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0)
            qFatal("cannot lock %s", qPrintable(file));
    }
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Whether a write returns while the lock stays held. A write that waits for the holder
// would not: after a generous minute the lock is let go so that it can end.
template <typename Write>
bool writeReturns(HeldLock& held, Write write)
{
    auto done = std::async(std::launch::async, write);
    if (done.wait_for(std::chrono::seconds(60)) == std::future_status::ready)
        return true;
    held.release();
    done.wait();
    return false;
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void neverWrittenGivesTheDefault()
    {
        QTemporaryDir dir;
        const Settings settings(dir.filePath("s.ini"));
        QCOMPARE(settings.ReadSetting("Option", "1"), QStringLiteral("1"));
        QCOMPARE(settings.ReadSetting("Snapshot", QString()), QString());
        QVERIFY(!QFile::exists(dir.filePath("s.ini")));
    }

    // Each value comes back unchanged in the next run, and QSettings reads the same
    // text from the file: the file stays QSettings' own format.
    void valuesSurviveARestart_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "";
        QTest::newRow("plain") << "5";
        QTest::newRow("blanks around") << "  5 ";
        QTest::newRow("only blanks") << "   ";
        QTest::newRow("tab and blank") << "\t7 ";
        QTest::newRow("INI punctuation") << "a,b;c=d [e] #f";
        QTest::newRow("quotes and backslashes") << "say \"hi\" C:\\A.txt \\";
        QTest::newRow("line breaks") << "one\r\ntwo\rthree\n";
        QTest::newRow("control then hex digit") << QString(
            "\x01"
            "f\x1f"
            "a");
        QTest::newRow("leading @") << "@Variant(x)";
        QTest::newRow("double @") << "@@";
        QTest::newRow("NUL inside") << QString("a") + QChar(0) + "1";
        QTest::newRow("non-ASCII") << QString::fromUtf8("café ✓ 𝄞");
        QTest::newRow("10,000 characters") << QString(10000, QChar('9'));
    }
    void valuesSurviveARestart()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString file = dir.filePath("s.ini");
        {
            Settings first(file);
            first.WriteSetting("Number of Sentences", "old");
            first.WriteSetting("Number of Sentences", value);
            QVERIFY(!first.writeFailed());
        }
        const Settings next(file);
        QCOMPARE(next.ReadSetting("Number Of Sentences", "5"), value);
        QCOMPARE(QSettings(file, QSettings::IniFormat).value("Number of Sentences").toString(),
                 value);
    }

    void keysMatchWithoutRegardToCase()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("s.ini");
        Settings settings(file);
        settings.WriteSetting("Number of Sentences", "12");
        QCOMPARE(settings.ReadSetting("Number Of Sentences", "5"), QStringLiteral("12"));
        QCOMPARE(settings.ReadSetting("NUMBER OF SENTENCES", "5"), QStringLiteral("12"));
        settings.WriteSetting("OPTION", "2");
        settings.WriteSetting("option", "1");
        QCOMPARE(settings.ReadSetting("Option", "0"), QStringLiteral("1"));
        QCOMPARE(entriesOf(file, "option"), 1);
    }

    // A file edited by hand: any case, blanks around '=', escaped or plain keys, comments,
    // other sections, keys before any section header.
    void handWrittenFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper case") << QByteArray("[General]\nNUMBER OF SENTENCES=7\n") << "7";
        QTest::newRow("blanks and CR LF")
            << QByteArray("[general]\r\n  Number Of Sentences  =  7  \r\n") << "7";
        QTest::newRow("CR line ends")
            << QByteArray("[General]\rOption=1\rNumber of Sentences=7\r") << "7";
        QTest::newRow("escaped key") << QByteArray("[General]\nnumber%20of%20sentences=7\n") << "7";
        QTest::newRow("no header")
            << QByteArray("; mine\nNumber of sentences=7\n[Other]\nx=1\n") << "7";
        QTest::newRow("quoted, with comment")
            << QByteArray("[General]\nNumber of Sentences=\" 7\" ; typed by hand\n") << " 7";
        QTest::newRow("later line counts")
            << QByteArray("[General]\nNumber of Sentences=3\nnumber of sentences=7\n") << "7";
        QTest::newRow("other section only")
            << QByteArray("[Other]\nNumber of Sentences=7\n") << "5";
        QTest::newRow("commented out") << QByteArray("[General]\n;Number of Sentences=7\n") << "5";
    }
    void handWrittenFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString file = writeFile(dir.path(), "s.ini", contents);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        Settings settings(file);
        QCOMPARE(settings.ReadSetting("Number Of Sentences", "5"), expected);

        // Writing replaces every spelling of the key with one entry and keeps the rest
        // of the file (comments, other sections) as the user left it.
        settings.WriteSetting("Number of Sentences", "8");
        QCOMPARE(settings.ReadSetting("number of sentences", "5"), QStringLiteral("8"));
        QCOMPARE(entriesOf(file, "Number of Sentences"), 1);
        const QByteArray after = readFile(file);
        for (const QByteArray& kept : {QByteArray("; mine"), QByteArray("[Other]"),
                                       QByteArray("x=1"), QByteArray(";Number of Sentences=7")})
            QCOMPARE(after.contains(kept), contents.contains(kept));
        if (contents.contains("[Other]\nNumber"))
            QCOMPARE(QSettings(file, QSettings::IniFormat).value("Other/Number of Sentences"),
                     QVariant("7"));
        const auto userFlags = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        QCOMPARE(QFile::permissions(file) & ~userFlags,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    void garbageFileGivesDefaultsAndTakesWrites()
    {
        QTemporaryDir dir;
        QByteArray garbage;
        quint32 x = 12345;
        for (int i = 0; i < 4096; ++i) {
            x = x * 1103515245u + 12345u;
            garbage += char(x >> 23);
        }
        garbage += QByteArray("\0\xff\xfe[\n=\n\"\\", 10);
        const QString file = writeFile(dir.path(), "s.ini", garbage);
        Settings settings(file);
        for (const char* key : {"Option", "Double Space Result", "Number Of Sentences"})
            QCOMPARE(settings.ReadSetting(key, "default"), QStringLiteral("default"));
        settings.WriteSetting("Option", "2");
        QVERIFY(!settings.writeFailed());
        QCOMPARE(settings.ReadSetting("option", "1"), QStringLiteral("2"));
    }

    // A write that cannot be made never throws, is told once a run, and leaves the store
    // (and what reads it) as it was.
    void failedWritesAreToldOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder cannot be made") << "parent is a file";
        QTest::newRow("settings path is a folder") << "folder";
        QTest::newRow("read-only folder, no file yet") << "read-only";
        QTest::newRow("unreadable file") << "unreadable";
    }
    void failedWritesAreToldOnce()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString file = dir.filePath("s.ini");
        if (kind == "parent is a file") {
            writeFile(dir.path(), "plain", "x");
            file = dir.filePath("plain/s.ini");
        } else if (kind == "folder") {
            QDir(dir.path()).mkdir("s.ini");
        } else if (kind == "read-only") {
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        } else {
            writeFile(dir.path(), "s.ini", "[General]\nOption=2\n");
            QFile::setPermissions(file, QFile::WriteOwner);
        }
        // Permissions do not hold for root: the folder and the file are handed to an
        // ordinary user, who then writes.
        std::optional<AsOrdinaryUser> user;
        if (::geteuid() == 0) {
            for (const QString& path : {dir.path(), file})
                ::chown(QFile::encodeName(path).constData(), 65534, 65534);
            user.emplace();
        }
        Settings settings(file);
        QStringList told;
        settings.setFailureReporter([&told](const QString& d) { told << d; });
        for (int i = 0; i < 20; ++i)
            settings.WriteSetting("Number of Sentences", QString::number(i));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

        QCOMPARE(told.size(), 1);
        QVERIFY2(!told.first().isEmpty(), qPrintable(told.first()));
        QVERIFY(settings.writeFailed());
        QCOMPARE(settings.ReadSetting("Number Of Sentences", "5"), QStringLiteral("5"));
        user.reset();
        if (kind == "unreadable")
            QCOMPARE(readFile(file), QByteArray("[General]\nOption=2\n"));
        if (kind == "read-only")
            QVERIFY(!QFile::exists(file));
        const QStringList leftovers = QDir(dir.path()).entryList({"s.ini.*"}, QDir::Files);
        QVERIFY2(leftovers.size() <= 1, qPrintable(leftovers.join(' ')));  // the lock at most
    }

    // A write keeps the file's owner, group and mode, and every name of a hard-linked
    // file sees it; where a new file could not keep them (a folder that takes no new
    // file), the file is written in place.
    void writesKeepOwnerGroupAndLinks_data()
    {
        QTest::addColumn<bool>("hardLinked");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("another user's file") << false << false;
        QTest::newRow("hard-linked file") << true << false;
        QTest::newRow("file in a read-only folder") << false << true;
    }
    void writesKeepOwnerGroupAndLinks()
    {
        QFETCH(bool, hardLinked);
        QFETCH(bool, readOnlyFolder);
        if (::geteuid() != 0)
            QSKIP("needs root to hand the file to another user");
        QTemporaryDir dir;
        const QString file = writeFile(dir.path(), "s.ini", "[General]\nOption=2\n");
        const QByteArray native = QFile::encodeName(file);
        const QString other = dir.filePath("other.ini");
        if (hardLinked)
            QCOMPARE(::link(native.constData(), QFile::encodeName(other).constData()), 0);
        QCOMPARE(::chown(native.constData(), 65534, 4242), 0);
        QCOMPARE(::chmod(native.constData(), 0640), 0);
        struct stat before {};
        QCOMPARE(::stat(native.constData(), &before), 0);

        Settings settings(file);
        {
            // The folder refuses a new file to its owner, who owns the settings too.
            std::optional<AsOrdinaryUser> user;
            if (readOnlyFolder) {
                QCOMPARE(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534), 0);
                QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);
                QCOMPARE(::chmod(native.constData(), 0600), 0);
                QCOMPARE(::stat(native.constData(), &before), 0);
                user.emplace();
            }
            settings.WriteSetting("Number of Sentences", "7");
        }
        QVERIFY(!settings.writeFailed());
        QCOMPARE(settings.ReadSetting("Option", "?"), QStringLiteral("2"));
        QCOMPARE(settings.ReadSetting("Number Of Sentences", "?"), QStringLiteral("7"));
        struct stat after {};
        QCOMPARE(::stat(native.constData(), &after), 0);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_nlink, before.st_nlink);
        if (hardLinked)
            QCOMPARE(readFile(other), readFile(file));
        if (hardLinked || readOnlyFolder)
            QCOMPARE(after.st_ino, before.st_ino);  // written in place
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    }

    // A write goes through a chain of links to the file at its end: every link stays a
    // link, and the lock is the end file's, so copies of the program that reach the file
    // by different names still take turns.
    void linksStayLinks_data()
    {
        QTest::addColumn<QStringList>("links");  // each links to the next, the last to real.ini
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<bool>("realExists");
        QTest::newRow("one link") << QStringList{"s.ini"} << false << true;
        QTest::newRow("chain of two") << QStringList{"s.ini", "mid.ini"} << false << true;
        QTest::newRow("chain of three, absolute targets")
            << QStringList{"s.ini", "mid.ini", "sub/last.ini"} << true << true;
        QTest::newRow("chain to a file not made yet")
            << QStringList{"s.ini", "mid.ini"} << false << false;
    }
    void linksStayLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(bool, absolute);
        QFETCH(bool, realExists);
        QTemporaryDir dir;
        const QString real = dir.filePath("real.ini");
        if (realExists)
            writeFile(dir.path(), "real.ini", "[General]\nOption=2\n");
        QDir(dir.path()).mkpath("sub");
        for (qsizetype i = 0; i < links.size(); ++i) {
            const QString next = i + 1 < links.size() ? links[i + 1] : "real.ini";
            // A relative target is relative to the link's own folder.
            const QString target = absolute                 ? dir.filePath(next)
                                   : links[i].contains('/') ? "../" + next
                                                            : next;
            QVERIFY(::symlink(QFile::encodeName(target).constData(),
                              QFile::encodeName(dir.filePath(links[i])).constData()) == 0);
        }

        Settings settings(dir.filePath(links.first()));
        QCOMPARE(settings.ReadSetting("option", "0"), realExists ? "2" : "0");
        settings.WriteSetting("Option", "1");
        QVERIFY(!settings.writeFailed());
        for (const QString& link : links) {
            QVERIFY2(QFileInfo(dir.filePath(link)).isSymLink(), qPrintable(link));
            QVERIFY2(!QFile::exists(dir.filePath(link) + ".lock"), qPrintable(link));
        }
        QVERIFY(!QFileInfo(real).isSymLink());
        QCOMPARE(Settings(real).ReadSetting("Option", "0"), QStringLiteral("1"));
        QVERIFY(QFile::exists(real + ".lock"));
    }

    // What cannot be read as a file reads as no file and takes no write, at once and
    // left as it is: a read that waited on a FIFO would hold start-up for ever, a device
    // would be read until memory runs out, a loop of links would never end.
    void notAFile_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"FIFO", "link to a FIFO", "link to /dev/zero", "link loop"})
            QTest::newRow(kind) << kind;
    }
    void notAFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString file = makeNotAFile(dir.path(), "s.ini", kind);
        std::optional<FifoUnblocker> unblocker;
        if (kind.contains("FIFO"))
            unblocker.emplace(file, 3000);

        Settings settings(file);
        QStringList told;
        settings.setFailureReporter([&told](const QString& d) { told << d; });
        QCOMPARE(settings.ReadSetting("Option", "1"), QStringLiteral("1"));
        for (int i = 0; i < 3; ++i)
            settings.WriteSetting("Number of Sentences", QString::number(i));
        QCOMPARE(settings.ReadSetting("Number Of Sentences", "5"), QStringLiteral("5"));
        // Never opened for reading, so never waiting for a writer.
        QCOMPARE(unblocker ? unblocker->freedReaders() : 0, 0);

        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(file), qPrintable(told.first()));
        QVERIFY(isStillNotAFile(file, kind));
        // Nothing made beside it: no lock, no temporary file.
        QStringList beside =
            QDir(dir.path()).entryList({"s.ini.*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
        beside.removeAll("s.ini.loop");
        beside.removeAll("s.ini.fifo");
        QVERIFY2(beside.isEmpty(), qPrintable(beside.join(' ')));
    }

    // A regular file far past any settings file's size (a link to a disk image) is not
    // read into memory, and not cut down by a write either.
    void hugeFileIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("s.ini");
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.write("[General]\nOption=2\n") > 0);
        QVERIFY(huge.resize(qint64(64) << 20));  // sparse: takes no room on disk
        huge.close();
        Settings settings(file);
        QCOMPARE(settings.ReadSetting("Option", "1"), QStringLiteral("1"));
        settings.WriteSetting("Option", "2");
        QVERIFY(settings.writeFailed());
        QCOMPARE(QFileInfo(file).size(), qint64(64) << 20);
    }

    void perUserStoreHonoursXdgConfigHome()
    {
        const QString home = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
        QVERIFY(!home.isEmpty());  // set for every test, so no test touches real settings
        QCOMPARE(Settings().fileName(),
                 QDir(home).filePath(
                     "Calderwick/Wordloom Phrase Weaver Working From Word Lists Kit.ini"));
    }

    // Finding the per-user file opens nothing: a FIFO there must not hold start-up.
    void perUserStoreIsFoundWithoutOpeningIt()
    {
        const QString file = Settings().fileName();
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile::remove(file);
        makeNotAFile(QFileInfo(file).path(), QFileInfo(file).fileName(), "FIFO");
        int freed = 0;
        {
            const FifoUnblocker unblocker(file, 3000);
            const Settings settings;
            QCOMPARE(settings.ReadSetting("Option", "1"), QStringLiteral("1"));
            freed = unblocker.freedReaders();
        }
        QFile::remove(file);
        QCOMPARE(freed, 0);
    }

    // A write that had to wait for another copy's lock reads what that copy wrote
    // meanwhile: the file did not exist when the write began, but it does by the time
    // the lock is granted, and its keys must survive.
    void aWriteWaitingForTheLockKeepsTheOtherCopysKeys()
    {
        QTemporaryDir home;
        const QString file = home.filePath("Calderwick/settings.ini");
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        // The other copy holds the lock while the settings file is still to be made.
        HeldLock held(file + ".lock");
        Settings store(file);
        QVERIFY(writeReturns(held, [&] { store.WriteSetting("w0", "1"); }));
        QVERIFY(store.hasPending());

        // The other copy writes its key, then lets go.
        writeFile(QFileInfo(file).path(), QFileInfo(file).fileName(), "[General]\nOther=1\n");
        held.release();
        store.WritePending(true);
        QVERIFY(!store.hasPending());
        const Settings reader(file);
        QCOMPARE(reader.ReadSetting("w0", "?"), QStringLiteral("1"));
        QCOMPARE(reader.ReadSetting("Other", "?"), QStringLiteral("1"));
    }

    // Another program holding the lock beside the file (flock -x FILE.lock) or the file
    // itself (a hard-linked file, written in place) keeps no keystroke waiting long: the
    // first write gives up after its short wait and says so once; the later ones do not
    // wait at all (here the wait is made so long that one that waited would not return),
    // and reads see their values. Once the lock is free, the newest values are written.
    void aHeldLockStallsNoKeystrokeAndLosesNone_data()
    {
        QTest::addColumn<bool>("fileItself");
        QTest::newRow("lock file") << false;
        QTest::newRow("hard-linked file") << true;
    }
    void aHeldLockStallsNoKeystrokeAndLosesNone()
    {
        QFETCH(bool, fileItself);
        QTemporaryDir home;
        const QString file = home.filePath("settings.ini");
        writeFile(home.path(), "settings.ini", "[General]\nOption=2\n");
        QCOMPARE(::link(QFile::encodeName(file).constData(),
                        QFile::encodeName(home.filePath("other.ini")).constData()),
                 0);
        HeldLock held(fileItself ? file : file + ".lock");
        Settings store(file);
        QStringList reports;
        store.setFailureReporter([&reports](const QString& d) { reports << d; });
        int pendingCalls = 0;
        store.setPendingHandler([&pendingCalls] { ++pendingCalls; });

        QVERIFY2(writeReturns(held, [&] { store.WriteSetting("Number of Sentences", "1"); }),
                 "the write waited for the other program's lock");
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].contains("Resource temporarily unavailable"), qPrintable(reports[0]));
        store.setLockWait(24 * 3600 * 1000);
        for (const char* count : {"12", "123", "1234"})
            QVERIFY2(writeReturns(held, [&] { store.WriteSetting("Number of Sentences", count); }),
                     count);
        QVERIFY(writeReturns(held, [&] { store.WriteSetting("Option", "1"); }));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(pendingCalls, 5);
        QCOMPARE(store.ReadSetting("Number Of Sentences", "5"), QStringLiteral("1234"));
        QCOMPARE(readFile(file), QByteArray("[General]\nOption=2\n"));

        held.release();
        store.WritePending(true);
        QVERIFY(!store.hasPending());
        QVERIFY(!store.writeFailed());
        const Settings reader(file);
        QCOMPARE(reader.ReadSetting("Number Of Sentences", "5"), QStringLiteral("1234"));
        QCOMPARE(reader.ReadSetting("Option", "?"), QStringLiteral("1"));
        // Written in place: the other name sees the same values.
        QCOMPARE(readFile(home.filePath("other.ini")), readFile(file));
    }

    // The lock file a write leaves beside the settings file, also beside the file a link
    // leads to, is named in the README and the man page, which say why it is there.
    void theLockFileIsDocumented()
    {
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath("dotfiles")));
        QVERIFY(QDir().mkpath(home.filePath("Calderwick")));
        const QString name = QString::fromLatin1(kSettingsSection) + ".ini";
        const QString target = home.filePath("dotfiles/" + name);
        QVERIFY(QFile::link(target, home.filePath("Calderwick/" + name)));
        Settings(home.filePath("Calderwick/" + name)).WriteSetting("Option", "2");
        QVERIFY(QFile::exists(target + ".lock"));
        QVERIFY(!QFile::exists(home.filePath("Calderwick/" + name + ".lock")));

        const QString source = QStringLiteral(WORDLOOM_SOURCE_DIR);
        for (const char* doc : {"/README.md", "/docs/man/wordloom.1"}) {
            const QString text = QString::fromUtf8(readFile(source + doc)).simplified();
            const qsizetype at = text.indexOf(name + ".lock");
            QVERIFY2(at >= 0, doc);
            const QString told = text.mid(at, 700);
            for (const char* why : {"link", "take turns", "saves it as soon as"})
                QVERIFY2(told.contains(why), qPrintable(doc + QStringLiteral(": ") + why));
        }
    }

    // Another program holding a lock on a file written in place (a hard-linked one) is
    // not waited for at every keystroke: the write gives up while the lock is still held,
    // tells why, and leaves the file as it was.
    void aFileHeldByAnotherProgramIsNotWaitedFor()
    {
        QTemporaryDir home;
        const QString file =
            home.filePath("Calderwick/Wordloom Phrase Weaver Working From Word Lists Kit.ini");
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        writeFile(QFileInfo(file).path(), QFileInfo(file).fileName(), "[General]\nOption=2\n");
        QCOMPARE(::link(QFile::encodeName(file).constData(),
                        QFile::encodeName(home.filePath("other.ini")).constData()),
                 0);
        const int held = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_SH), 0);

        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path());
        writer.setProcessEnvironment(env);
        writer.start(QCoreApplication::applicationDirPath() + "/settings_writer", {"w", "1"});
        const bool finished = writer.waitForFinished(20000);
        ::close(held);
        QVERIFY(finished || writer.waitForFinished(90000));
        QVERIFY2(finished, "the write waited for the other program's lock");
        QCOMPARE(writer.exitCode(), 1);
        QVERIFY(writer.readAllStandardError().contains("Resource temporarily unavailable"));
        QCOMPARE(readFile(file), QByteArray("[General]\nOption=2\n"));
    }

    // The file at the end of a chain is written whatever bytes name it and however the
    // chain spells the way there, as long as the system can open it.
    void linkChainsTheSystemFollows_data()
    {
        QTest::addColumn<QByteArray>("endName");
        QTest::addColumn<int>("links");
        QTest::addColumn<QByteArray>("folder");  // the links' folder, reached by ".."
        QTest::newRow("end named in Latin-1") << QByteArray("r\xE9glages.ini") << 1 << QByteArray();
        QTest::newRow("end named with 250 bytes") << QByteArray(250, 'e') << 1 << QByteArray();
        QTest::newRow("30 links, each by way of ..")
            << QByteArray("real.ini") << 30 << QByteArray(200, 'd');
    }
    void linkChainsTheSystemFollows()
    {
        QFETCH(QByteArray, endName);
        QFETCH(int, links);
        QFETCH(QByteArray, folder);
        QTemporaryDir dir;
        const QByteArray base = QFile::encodeName(dir.path()) + '/';
        const QByteArray sub = folder.isEmpty() ? base : base + folder + '/';
        // QTemporaryDir cannot remove names that are not text.
        struct Remove {
            QByteArray path;
            ~Remove()
            {
                for (const char* suffix : {"", ".lock"})
                    ::unlink(path + suffix);
            }
        } remove{sub + endName};
        QVERIFY(folder.isEmpty() || ::mkdir(sub.constData(), 0755) == 0);
        {
            const int fd = ::open((sub + endName).constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "[General]\nOption=2\n", 19), ssize_t(19));
            ::close(fd);
        }
        // l1 -> l2 -> ... -> the end file, every target relative and through "..".
        for (int i = 1; i <= links; ++i) {
            const QByteArray next = i == links ? endName : "l" + QByteArray::number(i + 1);
            const QByteArray target = folder.isEmpty() ? next : "../" + folder + '/' + next;
            QCOMPARE(::symlink(target.constData(), (sub + "l" + QByteArray::number(i)).constData()),
                     0);
        }
        const QString first = QFile::decodeName(sub + "l1");
        Settings settings(first);
        QCOMPARE(settings.ReadSetting("Option", "0"),
                 QStringLiteral("2"));  // the system follows it
        QStringList told;
        settings.setFailureReporter([&told](const QString& d) { told << d; });
        settings.WriteSetting("Option", "3");
        QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
        QVERIFY(QFileInfo(first).isSymLink());
        QCOMPARE(settings.ReadSetting("Option", "0"), QStringLiteral("3"));
    }

    // Two copies of the program write at the same time, each its own keys, each write
    // keeping the file's size (so a copy that trusted what it read before would not
    // notice the other's change): neither loses a key of the other. So too where the
    // file's path leaves no room for the lock's longer name after it.
    void twoCopiesKeepEachOthersKeys_data()
    {
        QTest::addColumn<int>("pathLength");  // of the settings file; 0: a short one
        QTest::newRow("short path") << 0;
        QTest::newRow("path of 4093 bytes") << 4093;
    }
    void twoCopiesKeepEachOthersKeys()
    {
        QFETCH(int, pathLength);
        QTemporaryDir dir;
        const QString inHome =
            QStringLiteral("Calderwick/Wordloom Phrase Weaver Working From Word Lists Kit.ini");
        const QString homePath =
            pathLength == 0
                ? dir.path()
                : wl::test::MakeDeepFolder(dir.path(), pathLength - int(inHome.size()) - 1);
        const QDir home(homePath);
        const int count = 150;
        const QString file = home.filePath(inHome);
        QCOMPARE(QFile::encodeName(file).size(), pathLength == 0 ? file.size() : pathLength);
        Settings store(file);
        for (const char* prefix : {"a", "b"})
            for (int i = 0; i < count; ++i)
                store.WriteSetting(prefix + QString::number(i), "0");

        const QString writer = QCoreApplication::applicationDirPath() + "/settings_writer";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path());
        QProcess a, b;
        for (auto [process, prefix] : {std::pair{&a, "a"}, std::pair{&b, "b"}}) {
            process->setProcessEnvironment(env);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(writer, {prefix, QString::number(count)});
        }
        for (QProcess* process : {&a, &b}) {
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }
        QStringList lost;
        for (const char* prefix : {"a", "b"})
            for (int i = 0; i < count; ++i)
                if (store.ReadSetting(prefix + QString::number(i), "?") != "1")
                    lost << prefix + QString::number(i);
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(' ')));
        QCOMPARE(QSettings(file, QSettings::IniFormat).childKeys().size(), 2 * count);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
