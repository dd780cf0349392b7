#pragma once

#include <QString>

namespace wl {

inline constexpr const char* kSettingsApplication = "Calderwick";
inline constexpr const char* kSettingsSection = "Wordloom Phrase Weaver Working From Word Lists Kit";

// The user's preferences, kept from one run to the next: a flat map from key to text.
// Keys match without regard to letter case; every write is on disk when it returns.
class Settings {
public:
    // The per-user store under the application and section names.
    Settings();
    // A store kept in the given file (tests give each case its own).
    explicit Settings(QString fileName);

    QString ReadSetting(const QString& key, const QString& defaultValue) const;
    void WriteSetting(const QString& key, const QString& text);

    const QString& fileName() const { return m_fileName; }

private:
    QString m_fileName;
};

}  // namespace wl
