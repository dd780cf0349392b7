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

void Steps::report(const QString& description, int label)
{
    m_platform.messageBox(applicationErrorText(description, m_location, label), Buttons::Ok,
                          Icon::Exclamation,
                          QCoreApplication::translate("wl::Steps", "Application Error"));
}

}  // namespace wl
