// SPDX-License-Identifier: MIT
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

namespace wl {

namespace {

// Every translation file name starts with this: ShippedLanguages strips it from the names it
// finds, and InstallTranslations puts it back before the language.
const QString kPrefix = QStringLiteral("wordloom_");

// "de-DE", "de_DE.UTF-8@euro" and "de" all name German.
QString languageOf(const QString& name)
{
    // The language is what comes before the first '-', '_', '.' or '@', lower-cased:
    // "de_DE.UTF-8@euro" gives "de", "DE" gives "de", and a name with none of these is kept whole.
    QString language = name;
    const qsizetype end = language.indexOf(QRegularExpression(QStringLiteral("[-_.@]")));
    if (end >= 0)
        language.truncate(end);
    return language.toLower();
}

bool isPlainC(const QString& locale)
{
    const QString language = languageOf(locale);
    return language == QLatin1String("c") || language == QLatin1String("posix");
}

}  // namespace

QString ChooseLanguage(const QStringList& userLanguages, const QString& messagesLocale,
                       const QStringList& shipped)
{
    if (isPlainC(messagesLocale))
        return {};
    // The user's languages are tried most wanted first, and English stops the search, so "en-GB",
    // "de" gives no translation even when German is shipped.
    for (const QString& wanted : userLanguages) {
        const QString language = languageOf(wanted);
        if (language == QLatin1String("en"))
            return {};
        if (shipped.contains(language))
            return language;
    }
    return {};
}

QStringList ShippedLanguages(const QString& programFolder)
{
    const QDir folder(programFolder + QDir::separator() + QLatin1String(kTranslationsFolder));
    QStringList languages;
    for (QString file : folder.entryList({kPrefix + QStringLiteral("*.qm")}, QDir::Files)) {
        // "wordloom_de.qm" loses ".qm" here and the prefix below, leaving "de".
        file.chop(3);
        languages.append(file.mid(kPrefix.size()));
    }
    return languages;
}

bool InstallTranslations(QCoreApplication& app, const QString& language,
                         const QString& programFolder, const QString& qtFolder)
{
    auto* own = new QTranslator(&app);
    // A file cut short after its header loads, but holds no text: as good as missing.
    if (!own->load(kPrefix + language,
                   programFolder + QDir::separator() + QLatin1String(kTranslationsFolder)) ||
        own->isEmpty()) {
        delete own;
        return false;
    }
    // Without Qt's translations installed its dialogs stay English, the window not.
    auto* qt = new QTranslator(&app);
    // Qt's translation is optional: when it fails to load, the program's own is installed all the
    // same.
    if (qt->load(QStringLiteral("qtbase_") + language, qtFolder))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // Installed last, the program's translation is searched first, since Qt consults the most
    // recently installed translator first.
    QCoreApplication::installTranslator(own);
    return true;
}

void InstallUserLanguage(QCoreApplication& app, const QString& programFolder)
{
    // The POSIX order of precedence; a variable that is set but empty counts as unset.
    QByteArray messages = qgetenv("LC_ALL");
    if (messages.isEmpty())
        messages = qgetenv("LC_MESSAGES");
    if (messages.isEmpty())
        messages = qgetenv("LANG");
    const QString language =
        ChooseLanguage(QLocale::system().uiLanguages(), QString::fromLocal8Bit(messages),
                       ShippedLanguages(programFolder));
    if (!language.isEmpty())
        InstallTranslations(app, language, programFolder,
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace wl
