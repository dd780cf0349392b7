// SPDX-License-Identifier: MIT
#pragma once

#include "Error.h"
#include "Platform.h"
#include "platform/BuildSettings.h"

#include <QString>

#include <new>
#include <utility>

namespace wl {

// The text of the "Application Error" box.
QString applicationErrorText(const QString& description, const QString& location, int label);

// The program's error convention: a handler runs its numbered steps through one Steps
// object. A step that throws shows one "Application Error" box naming the handler's
// location and the step's label; the handler then goes on with its next step.
class Steps {
public:
    Steps(Platform& platform, QString location)
        : m_platform(platform), m_location(std::move(location))
    {
    }

    // Runs one step. Returns true when it finished, false when it failed (and was shown).
    template <class F>
    bool run(int label, F&& step)
    {
        try {
            std::forward<F>(step)();
            return true;
        } catch (const Error& e) {
            report(e.description(), label);
        } catch (const std::bad_alloc&) {
            report(QStringLiteral("Out of memory"), label);
        } catch (const std::exception& e) {
            report(QString::fromLocal8Bit(e.what()), label);
        }
        return false;
    }

    void report(const QString& description, int label);

    const QString& location() const { return m_location; }
    Platform& platform() { return m_platform; }

private:
    Platform& m_platform;
    QString m_location;
};

}  // namespace wl
