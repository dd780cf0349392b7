#include "Settings.h"

#include <QSettings>

namespace wl {

Settings::Settings()
{
    QSettings probe(QSettings::IniFormat, QSettings::UserScope, QLatin1String(kSettingsApplication),
                    QLatin1String(kSettingsSection));
    m_fileName = probe.fileName();
}

Settings::Settings(QString fileName) : m_fileName(std::move(fileName)) {}

QString Settings::ReadSetting(const QString& key, const QString& defaultValue) const
{
    QSettings s(m_fileName, QSettings::IniFormat);
    for (const QString& k : s.allKeys())
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return s.value(k).toString();
    return defaultValue;
}

void Settings::WriteSetting(const QString& key, const QString& text)
{
    QSettings s(m_fileName, QSettings::IniFormat);
    for (const QString& k : s.allKeys())
        if (k.compare(key, Qt::CaseInsensitive) == 0 && k != key)
            s.remove(k);
    s.setValue(key, text);
    s.sync();
}

}  // namespace wl
