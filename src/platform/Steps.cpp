// SPDX-License-Identifier: MIT
#include "Steps.h"

#include <QCoreApplication>

namespace wl {

QString applicationErrorText(const QString& description, const QString& location, int label)
{
    // The handler and the line are what support reads: they stay in English.
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") +
           QString::number(label) + QStringLiteral("\r\r") +
           //: %1 is the support e-mail address.
           QCoreApplication::translate("wl::Steps", "Please email screenshot of this message to %1")
               .arg(QLatin1String(kSupportAddress));
}

namespace {

// The descriptions the program's own steps give, in a translation's language; the
// system's (a file's error) come as the system gives them.
QString translatedDescription(const QString& description)
{
    static const char* const kOwn[] = {
        QT_TRANSLATE_NOOP("wl::Steps", "Overflow"),
        QT_TRANSLATE_NOOP("wl::Steps", "Type mismatch"),
        QT_TRANSLATE_NOOP("wl::Steps", "Invalid procedure call or argument"),
        QT_TRANSLATE_NOOP("wl::Steps", "Out of memory"),
        QT_TRANSLATE_NOOP("wl::Steps", "Interrupted"),
    };
    for (const char* own : kOwn)
        if (description == QLatin1String(own))
            return QCoreApplication::translate("wl::Steps", own);
    return description;
}

}  // namespace

void Steps::report(const QString& description, int label)
{
    m_platform.messageBox(
        applicationErrorText(translatedDescription(description), m_location, label), Buttons::Ok,
        Icon::Exclamation, QCoreApplication::translate("wl::Steps", "Application Error"));
}

}  // namespace wl
