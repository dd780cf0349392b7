// SPDX-License-Identifier: MIT
#include "Samples.h"

#include "AddFolder.h"
#include "SourceList.h"
#include "platform/Error.h"
#include "platform/FileTests.h"
#include "platform/Platform.h"
#include "platform/SettingKeys.h"
#include "platform/Settings.h"

#include <QDir>

namespace wl {

namespace {

// The record's lengths, positions and codes were 16-bit signed numbers; a longer text
// is refused rather than cut.
constexpr qsizetype kMaxScrambled = 32767;

// One direction of the shift; sign is +1 to scramble and -1 to unscramble.
QByteArray shift(Platform& platform, const QByteArray& text, const QByteArray& key, int sign)
{
    if (text.size() > kMaxScrambled)
        throw Error(QStringLiteral("Overflow"));
    if (key.isEmpty())
        throw Error(QStringLiteral("Invalid procedure call or argument"));
    QByteArray out;
    out.reserve(text.size());
    qsizetype j = 0;
    for (const char ch : text) {
        platform.pumpEvents();
        const int c = static_cast<unsigned char>(ch);
        const int k = static_cast<unsigned char>(key.at(j));
        j = (j + 1) % key.size();
        int v = c + sign * k;
        if (v > 255)
            v -= 255;
        else if (v < 1)
            v += 255;
        out.append(static_cast<char>(v));
    }
    return out;
}

QString withSeparator(const QString& folder)
{
    return folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
}

}  // namespace

QString SampleFolder(const QString& programFolder)
{
    return withSeparator(programFolder) + QStringLiteral("Samples");
}

void RecordSamples(Platform& platform, Settings& settings)
{
    RecordSamples(platform, settings, ProgramFolder());
}

void RecordSamples(Platform& platform, Settings& settings, const QString& programFolder)
{
    const QString folder = SampleFolder(programFolder);
    // A program without its sample folder is still a working program: that records no
    // samples, as an empty folder does, and the next start looks again.
    QString plain;
    if (IsFolder(folder)) {
        const QString prefix = withSeparator(folder);
        for (const QString& name : ListFiles(folder, QStringLiteral("*.*")))
            plain += prefix + name + QLatin1Char('|');
    }
    if (!plain.isEmpty())
        plain.chop(1);
    // The shift works on bytes, so the paths go through the local 8-bit encoding, and
    // each shifted byte is stored as the character with that code: every path, whatever
    // its letters, comes back byte for byte.
    const QByteArray scrambled = Scramble(platform, plain.toLocal8Bit(), QByteArray(kScrambleKey));
    settings.WriteSetting(kSnapshotKey, QString::fromLatin1(scrambled));
}

void LoadSamples(Platform& platform, const Settings& settings, SourceList& list)
{
    // Without a record the store's answer is the text of a false value; it unscrambles
    // to a text that names no file, so nothing is appended.
    const QString stored = settings.ReadSetting(kSnapshotKey, QStringLiteral("False"));
    const QByteArray plain = Unscramble(platform, stored.toLatin1(), QByteArray(kScrambleKey));
    if (plain.isEmpty())
        return;
    for (const QString& path : QString::fromLocal8Bit(plain).split(QLatin1Char('|')))
        if (FileExists(path) && !IsListed(list, path))
            list.append(path);
}

bool IsListed(const SourceList& list, const QString& path)
{
    const int count = list.count();
    for (int position = 1; position <= count; ++position)
        if (list.text(position) == path)
            return true;
    return false;
}

QByteArray Scramble(Platform& platform, const QByteArray& text, const QByteArray& key)
{
    return shift(platform, text, key, +1);
}

QByteArray Unscramble(Platform& platform, const QByteArray& text, const QByteArray& key)
{
    return shift(platform, text, key, -1);
}

}  // namespace wl
