// SPDX-License-Identifier: MIT
// The settings store's file, which users edit by hand: whatever the file held before, a
// written value reads back as it was written, under any spelling of its key; the other
// keys keep their values; and QSettings, which wrote the file in earlier versions,
// reads the same value from a file the store wrote.
#include "FuzzCheck.h"
#include "platform/Settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

// Texts without lone surrogates: the program's keys and values are whole characters.
// The input's parts are split at NUL bytes, so U+2400 (the picture of NUL) stands for it.
QString text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).replace(QChar(0x2400), QChar(0));
}

// Another spelling of the key that matches it (not every upper case does: "ß" gives "SS").
QString respelt(const QString& key)
{
    const QString upper = key.toUpper();
    return upper.compare(key, Qt::CaseInsensitive) == 0 ? upper : key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file as it was, the key, the value and another key, separated by NUL bytes.
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const QByteArray before = parts.value(0);
    const QString key = text(parts.value(1));
    const QString value = text(parts.value(2));
    const QString other = text(parts.value(3));

    const QString path = wl::fuzz::scratchFolder().filePath(QStringLiteral("settings.ini"));
    writeFile(path, before);
    wl::Settings store(path);
    const QString otherBefore = store.ReadSetting(other, QStringLiteral("(none)"));

    store.WriteSetting(key, value);
    FUZZ_CHECK(!store.writeFailed());
    FUZZ_CHECK_EQ(store.ReadSetting(key, QStringLiteral("(none)")), value);
    FUZZ_CHECK_EQ(store.ReadSetting(respelt(key), QStringLiteral("(none)")), value);
    if (other.compare(key, Qt::CaseInsensitive) != 0)
        FUZZ_CHECK_EQ(store.ReadSetting(other, QStringLiteral("(none)")), otherBefore);

    // Written again, the file stays as it is: one entry a key, nothing added.
    QFile written(path);
    FUZZ_CHECK(written.open(QIODevice::ReadOnly));
    const QByteArray once = written.readAll();
    written.close();
    store.WriteSetting(respelt(key), value);
    store.WriteSetting(key, value);
    FUZZ_CHECK(written.open(QIODevice::ReadOnly));
    FUZZ_CHECK_EQ(written.readAll(), once);
    written.close();

    // A fresh file, as QSettings reads it. QSettings takes '/' for a group separator and
    // has no empty key, so only keys it can name are compared.
    if (!key.isEmpty() && !key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\'))) {
        // A new name every time: QSettings keeps what it read of a file in the process and
        // may not notice that a file of the same size was replaced within the same second.
        static int serial = 0;
        const QString fresh =
            wl::fuzz::scratchFolder().filePath(QStringLiteral("fresh%1.ini").arg(++serial));
        wl::Settings(fresh).WriteSetting(key, value);
        QSettings reader(fresh, QSettings::IniFormat);
        FUZZ_CHECK(reader.status() == QSettings::NoError);
        FUZZ_CHECK_EQ(reader.value(key).toString(), value);
        QFile::remove(fresh);
    }
    return 0;
}
