// SPDX-License-Identifier: MIT
#include "Steps.h"

namespace wl {

QString applicationErrorText(const QString& description, const QString& location, int label)
{
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") +
           QString::number(label) + QStringLiteral("\r\r") +
           QStringLiteral("Please email screenshot of this message to ") +
           QLatin1String(kSupportAddress);
}

void Steps::report(const QString& description, int label)
{
    m_platform.messageBox(applicationErrorText(description, m_location, label), Buttons::Ok,
                          Icon::Exclamation, QStringLiteral("Application Error"));
}

}  // namespace wl
