// SPDX-License-Identifier: MIT
// Which language the window speaks: the user's languages against the shipped ones, the
// plain C locale, and the translations installed (or not) from the program's folder.
#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace wl;

class LanguagesTest : public QObject {
    Q_OBJECT
private slots:
    void chooseLanguage_data();
    void chooseLanguage();
    void shippedLanguagesAreTheFolderFiles();
    void missingTranslationInstallsNothing();
    void cutShortTranslationInstallsNothing();
    void germanWindowHasGermanDialogs();
};

// Each row gives the languages the user asks for, the messages locale, and the language expected.
// An empty chosen value means no translation, so the window stays English. For example, in "a
// later language that is shipped", ja-JP is not shipped, fr_CA narrows to fr, and fr is in the
// shipped set. In "English first stays English", en-GB comes before de and ends the search, even
// though de is shipped.
void LanguagesTest::chooseLanguage_data()
{
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QString>("messagesLocale");
    QTest::addColumn<QString>("chosen");
    const QString german = QStringLiteral("de");
    QTest::newRow("German desktop") << QStringList{"de-DE", "de"} << "de_DE.UTF-8" << german;
    QTest::newRow("LANGUAGE over an English LANG") << QStringList{"de"} << "en_US.UTF-8" << german;
    QTest::newRow("LANGUAGE without any LANG") << QStringList{"de"} << "" << german;
    QTest::newRow("a later language that is shipped")
        << QStringList{"ja-JP", "fr_CA"} << "ja_JP.UTF-8"
        << "fr";
    QTest::newRow("English first stays English")
        << QStringList{"en-GB", "de"} << "en_GB.UTF-8" << QString();
    QTest::newRow("LANG=C") << QStringList{"C"} << "C" << QString();
    QTest::newRow("C.UTF-8 outweighs LANGUAGE") << QStringList{"de"} << "C.UTF-8" << QString();
    QTest::newRow("POSIX outweighs LANGUAGE") << QStringList{"fr"} << "POSIX" << QString();
    QTest::newRow("an unknown language") << QStringList{"ja-JP", "ja"} << "ja_JP" << QString();
    QTest::newRow("nothing asked") << QStringList{} << "" << QString();
}

void LanguagesTest::chooseLanguage()
{
    QFETCH(QStringList, wanted);
    QFETCH(QString, messagesLocale);
    QFETCH(QString, chosen);
    // The shipped set is fixed here, so the rows do not depend on which translation files the
    // build installed.
    const QStringList shipped{"de", "es", "fr"};
    QCOMPARE(ChooseLanguage(wanted, messagesLocale, shipped), chosen);
}

void LanguagesTest::shippedLanguagesAreTheFolderFiles()
{
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkdir(QLatin1String(kTranslationsFolder)));
    // Only the program's own compiled catalogues count. qtbase_es.qm belongs to Qt and
    // wordloom_de.ts is a source file, so only de and fr should come back.
    for (const char* name :
         {"wordloom_de.qm", "wordloom_fr.qm", "qtbase_es.qm", "wordloom_de.ts"}) {
        QFile file(program.filePath(QLatin1String(kTranslationsFolder) + QLatin1Char('/') +
                                    QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QStringList shipped = ShippedLanguages(program.path());
    // The order of ShippedLanguages is not part of its contract, so the list is sorted before it
    // is compared.
    shipped.sort();
    QCOMPARE(shipped, (QStringList{"de", "fr"}));
    // A program folder that does not exist yields an empty list rather than an error.
    QCOMPARE(ShippedLanguages(program.filePath(QStringLiteral("absent"))), QStringList());
}

void LanguagesTest::missingTranslationInstallsNothing()
{
    // This folder has no translations subfolder at all, while Qt's own translation folder is still
    // passed in. The false result and the English QFileDialog caption show that Qt's German is not
    // installed on its own.
    QTemporaryDir program;
    // Qt's own German is there; without the program's, the window stays English whole.
    QVERIFY(!InstallTranslations(*QCoreApplication::instance(), QStringLiteral("de"),
                                 program.path(),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
             QStringLiteral("File &name:"));
}

void LanguagesTest::cutShortTranslationInstallsNothing()
{
    // A .qm cut short after its header loads as a translation without a single text:
    // taking it would put English captions into Qt's German dialogs.
    QFile shipped(QStringLiteral(WORDLOOM_PROGRAM_DIR) + QLatin1Char('/') +
                  QLatin1String(kTranslationsFolder) + QStringLiteral("/wordloom_de.qm"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkdir(QLatin1String(kTranslationsFolder)));
    QFile cut(
        program.filePath(QLatin1String(kTranslationsFolder) + QStringLiteral("/wordloom_de.qm")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Comparing the written count makes the test fail if the shipped catalogue is shorter than 20
    // bytes, rather than quietly testing a different file.
    QCOMPARE(cut.write(shipped.read(20)), qint64(20));
    cut.close();
    QVERIFY(!InstallTranslations(*QCoreApplication::instance(), QStringLiteral("de"),
                                 program.path(),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
             QStringLiteral("File &name:"));
}

void LanguagesTest::germanWindowHasGermanDialogs()
{
    // This test skips rather than fails when Qt's German is absent, because the QFileDialog check
    // below needs it.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(qtFolder + QStringLiteral("/qtbase_de.qm")))
        QSKIP("Qt's German (qt6-translations-l10n) is not installed");
    // This test uses the build's program folder, which holds the real wordloom_de.qm. The
    // wl::Form1 context checks the program's own catalogue, and QFileDialog checks Qt's.
    QVERIFY(InstallTranslations(*QCoreApplication::instance(), QStringLiteral("de"),
                                QStringLiteral(WORDLOOM_PROGRAM_DIR), qtFolder));
    QCOMPARE(QCoreApplication::translate("wl::Form1", "Help"), QStringLiteral("Hilfe"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
             QStringLiteral("Datei&name:"));
}

// A QCoreApplication is enough here, because translate and installing translators need no widgets.
QTEST_GUILESS_MAIN(LanguagesTest)
#include "tst_languages.moc"
