// SPDX-License-Identifier: MIT
#include "platform/Error.h"
#include "platform/Settings.h"
#include "sources/AddFolder.h"
#include "sources/Samples.h"
#include "sources/SourceList.h"
#include "support/FakePlatform.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace wl;
using wl::test::writeFile;

namespace {

// unscrambled decodes the text RecordSamples stores with this same key, so
// recordHoldsTheSamplePaths passes only if both sides use it.
const QByteArray kKey("pinwheel");

// A program folder of its own with a "Samples" folder holding the named files, and a
// settings file beside it.
struct ProgramFolderFixture {
    // The Samples folder is made with mkpath even when the list of names is empty, so the empty
    // case has a folder that exists but holds nothing. Each file gets the same one-line content.
    explicit ProgramFolderFixture(const QStringList& samples, const QString& folderName = "prog")
    {
        program = dir.filePath(folderName);
        QDir().mkpath(SampleFolder(program));
        for (const QString& name : samples)
            writeFile(SampleFolder(program), name, "word\n");
    }
    QString sample(const QString& name) const { return SampleFolder(program) + "/" + name; }
    // The plain record as it should be: the listed files in listing order.
    QString expectedPlain() const
    {
        QStringList paths;
        // ListFiles returns names sorted without regard to case first, as tst_sources pins down,
        // and the test expects the record to follow that same order.
        for (const QString& name : ListFiles(SampleFolder(program), "*.*"))
            paths << sample(name);
        return paths.join('|');
    }
    // The "<absent>" default tells a missing key apart from a stored empty text.
    QString stored() const { return settings.ReadSetting("Snapshot", "<absent>"); }

    // Members are initialised in declaration order, so dir exists before settings takes a path
    // inside it.
    QTemporaryDir dir;
    QString program;
    Settings settings{dir.filePath("settings.ini")};
    FakePlatform platform;
};

// The stored text becomes bytes through toLatin1, one byte per character code of 255 or less. The
// unscrambled bytes are then read as local 8-bit text.
QString unscrambled(FakePlatform& platform, const QString& stored)
{
    return QString::fromLocal8Bit(Unscramble(platform, stored.toLatin1(), kKey));
}

// It returns the Error's description, or an empty string when work finishes without throwing.
// Exceptions of any other type pass straight through.
QString errorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Error& e) {
        return e.description();
    }
    return QString();
}

}  // namespace

class TestSamples : public QObject {
    Q_OBJECT
private slots:
    void scramble_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("scrambled");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("a + p") << QByteArray("a") << QByteArray("\xD1");  // 97 + 112
        // The sum wraps at 255, not 256: 200 + 'p' (112) - 255 = 57, 255 + 'i' (105) - 255 = 105.
        QTest::newRow("wraps at 255") << QByteArray("\xC8\xFF") << QByteArray("9i");
        // The key repeats after its eighth letter.
        QTest::newRow("key repeats") << QByteArray(9, '\x01') << QByteArray("qjoxiffmq");
    }
    void scramble()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, scrambled);
        FakePlatform platform;
        QCOMPARE(Scramble(platform, plain, kKey), scrambled);
        QCOMPARE(Unscramble(platform, scrambled, kKey), plain);
        // The window is served once per character, both ways.
        QCOMPARE(platform.pumpCount, 2 * plain.size());
    }

    // All 255 nonzero codes go into one text. Scrambling must produce no zero byte, and
    // unscrambling must give back every code unchanged.
    void everyCodeRoundTrips()
    {
        FakePlatform platform;
        QByteArray codes;
        for (int c = 1; c <= 255; ++c)
            codes.append(static_cast<char>(c));
        const QByteArray scrambled = Scramble(platform, codes, kKey);
        QVERIFY(!scrambled.contains('\0'));
        QCOMPARE(Unscramble(platform, scrambled, kKey), codes);
        // Code 0 has no place in the 1..255 ring and comes back as 255.
        QCOMPARE(Unscramble(platform, Scramble(platform, QByteArray(1, '\0'), kKey), kKey),
                 QByteArray("\xFF"));

        // The record stores each scrambled code as the character with that code; the
        // settings file must give every one of them back.
        QTemporaryDir dir;
        // A fresh Settings object on the same file reads the value back, so the comparison goes
        // through the file rather than the object that wrote it.
        Settings(dir.filePath("s.ini")).WriteSetting("Snapshot", QString::fromLatin1(scrambled));
        QCOMPARE(Settings(dir.filePath("s.ini")).ReadSetting("Snapshot", ""),
                 QString::fromLatin1(scrambled));
    }

    void overLongTextsOverflow()
    {
        FakePlatform platform;
        // 32767 bytes are accepted. One byte more raises "Overflow" in either direction.
        QCOMPARE(Scramble(platform, QByteArray(32767, 'x'), kKey).size(), 32767);
        // The count is reset so the check further down shows that the overflow is raised before
        // any pumping.
        platform.pumpCount = 0;
        const QByteArray tooLong(32768, 'x');
        QCOMPARE(errorOf([&] { Scramble(platform, tooLong, kKey); }), QStringLiteral("Overflow"));
        QCOMPARE(errorOf([&] { Unscramble(platform, tooLong, kKey); }), QStringLiteral("Overflow"));
        QCOMPARE(platform.pumpCount, 0);
        // With an empty key, any Error must be thrown; errorOf returns a non-empty description
        // only in that case.
        QVERIFY(!errorOf([&] { Scramble(platform, "x", QByteArray()); }).isEmpty());
    }

    void recordHoldsTheSamplePaths()
    {
        ProgramFolderFixture f({"a.txt", "b.txt"});
        RecordSamples(f.platform, f.settings, f.program);
        const QString plain = unscrambled(f.platform, f.stored());
        QCOMPARE(plain, f.expectedPlain());
        // Both full paths, one "|" between them and none at the end.
        QCOMPARE(plain.split('|').size(), 2);
        QVERIFY(plain.split('|').contains(f.sample("a.txt")));
        QVERIFY(plain.split('|').contains(f.sample("b.txt")));
    }

    void emptyOrMissingFolderRecordsTheEmptyText()
    {
        // An existing but empty folder stores "" rather than leaving "<absent>", so the setting is
        // written even when there is nothing to record.
        ProgramFolderFixture empty({});
        RecordSamples(empty.platform, empty.settings, empty.program);
        QCOMPARE(empty.stored(), QString(""));

        ProgramFolderFixture missing({});
        QDir(SampleFolder(missing.program)).removeRecursively();
        RecordSamples(missing.platform, missing.settings, missing.program);
        QCOMPARE(missing.stored(), QString(""));

        // Loading an empty record appends nothing and fails nothing.
        SourceList list;
        LoadSamples(missing.platform, missing.settings, list);
        QCOMPARE(list.count(), 0);
    }

    void pathsWithAnyLettersRoundTrip()
    {
        // Both the folder name and the file names hold letters outside ASCII. The record is then
        // loaded through a new Settings object on the same file.
        ProgramFolderFixture f({"façade.txt", "日本語.txt", "plain.txt"}, "Wörter €");
        RecordSamples(f.platform, f.settings, f.program);
        // Every stored character is one byte's code.
        for (const QChar c : f.stored())
            QVERIFY(c.unicode() <= 255);
        SourceList list;
        LoadSamples(f.platform, Settings(f.settings.fileName()), list);
        QCOMPARE(list.paths().join('|'), f.expectedPlain());
        QVERIFY(list.paths().contains(f.sample("日本語.txt")));
    }

    void loadAppendsWhatExistsAndIsNotListed()
    {
        ProgramFolderFixture f({"a.txt", "b.txt", "c.txt", "d.txt"});
        RecordSamples(f.platform, f.settings, f.program);
        const QStringList recorded = f.expectedPlain().split('|');
        // The record still names c.txt, but loading must skip it because the file no longer
        // exists.
        QFile::remove(f.sample("c.txt"));  // deleted after the record: skipped

        SourceList list;
        // An entry that differs only in case does not count as listed; an equal one does.
        const QString upper = f.sample("A.TXT");
        list.append(QStringList{"first", upper, f.sample("b.txt")});
        LoadSamples(f.platform, f.settings, list);
        QStringList expected{"first", upper, f.sample("b.txt")};
        for (const QString& path : recorded)
            if (path != f.sample("c.txt") && path != f.sample("b.txt"))
                expected << path;
        QCOMPARE(list.paths(), expected);

        // A second load finds everything listed.
        LoadSamples(f.platform, f.settings, list);
        QCOMPARE(list.paths(), expected);
        QVERIFY(IsListed(list, f.sample("a.txt")));
        QVERIFY(!IsListed(list, f.sample("a.TXT")));
    }

    void aMovedProgramFolderLoadsNothing()
    {
        ProgramFolderFixture f({"a.txt"});
        RecordSamples(f.platform, f.settings, f.program);
        // The record holds full paths under the old folder name. settings.ini lives outside that
        // folder, so the record can still be read, but none of its paths exist after the rename.
        QVERIFY(QDir().rename(f.program, f.dir.filePath("moved")));
        SourceList list;
        LoadSamples(f.platform, f.settings, list);
        QCOMPARE(list.count(), 0);
    }

    // Each row stores a bad record beside an existing entry. Only the over-long text raises an
    // Error ("Overflow"); every other row loads nothing and reports nothing.
    void invalidRecords_data()
    {
        QTest::addColumn<bool>("absent");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("error");
        QTest::newRow("absent") << true << QString() << QString();
        QTest::newRow("random text") << false << "Hello|World|" << QString();
        QTest::newRow("separators only") << false << "|||" << QString();
        QTest::newRow("beyond 8 bits") << false << "€€€|日本" << QString();
        QTest::newRow("over-long") << false << QString(32768, 'x') << "Overflow";
    }
    void invalidRecords()
    {
        QFETCH(bool, absent);
        QFETCH(QString, stored);
        QFETCH(QString, error);
        ProgramFolderFixture f({});
        if (!absent)
            f.settings.WriteSetting("Snapshot", stored);
        SourceList list;
        list.append("kept");
        QCOMPARE(errorOf([&] { LoadSamples(f.platform, f.settings, list); }), error);
        // The entry that was there before the load is still there, and nothing has been appended.
        QCOMPARE(list.paths(), QStringList{"kept"});
    }
};

QTEST_GUILESS_MAIN(TestSamples)
#include "tst_samples.moc"
