// SPDX-License-Identifier: MIT
#pragma once
// The window in the user's language: the program's own texts and Qt's (dialogs, the
// buttons of boxes, the fields' context menus), both in one language, or both exactly
// as written in English.

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace wl {

// The folder, beside the program, that holds its translations (wordloom_xx.qm).
inline constexpr const char* kTranslationsFolder = "translations";

// The language the window speaks: the first of the user's languages (most wanted first,
// as "de-DE", "fr_CA" or "es") that the program has a translation for. Empty, so that
// every text stays as written, when English comes first, when none is shipped, and when
// the locale of messages (LC_ALL, else LC_MESSAGES, else LANG) is C or POSIX: that asks
// for the untranslated program whatever LANGUAGE says, as gettext has it.
QString ChooseLanguage(const QStringList& userLanguages, const QString& messagesLocale,
                       const QStringList& shipped);

// The languages the program has a translation for in programFolder.
QStringList ShippedLanguages(const QString& programFolder);

// Installs the program's translation into language from programFolder and Qt's own from
// qtFolder; returns false, installing nothing, when the program's is missing or empty.
bool InstallTranslations(QCoreApplication& app, const QString& language,
                         const QString& programFolder, const QString& qtFolder);

// The above for the user's desktop: the system's languages and locale, Qt's folder.
void InstallUserLanguage(QCoreApplication& app, const QString& programFolder);

}  // namespace wl
