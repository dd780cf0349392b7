// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <exception>

namespace wl {

// The one way logic reports a failure: it throws an Error carrying the description
// that the "Application Error" box shows. Nothing returns error codes upward.
class Error : public std::exception {
public:
    explicit Error(QString description)
        : m_description(std::move(description)), m_utf8(m_description.toUtf8())
    {
    }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QByteArray m_utf8;
};

// The system's own message for errno, as the error box shows it.
QString systemErrorText(int errnoValue);

}  // namespace wl
