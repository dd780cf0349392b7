// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace wl {

class Platform;
class Settings;
class SourceList;

// The key of the sample record's scrambling (the record's own key is kSnapshotKey).
inline constexpr const char* kScrambleKey = "pinwheel";

// The folder of the sample word files inside a program folder.
QString SampleFolder(const QString& programFolder);

// Records the full paths of the files in the program's "Samples" folder under
// "Snapshot", joined by "|" in listing order and scrambled. Start-up calls it when
// "Snapshot" is empty. A missing folder records the empty text; any other failure
// throws Error and writes nothing.
void RecordSamples(Platform& platform, Settings& settings);
// The same for the "Samples" folder of the given program folder.
void RecordSamples(Platform& platform, Settings& settings, const QString& programFolder);

// Appends every recorded sample path that names an existing file and is not listed
// yet, in the recorded order, unchanged. Throws Error (and appends nothing) when the
// record cannot be unscrambled.
void LoadSamples(Platform& platform, const Settings& settings, SourceList& list);

// True when an entry of the list holds exactly this text (case-sensitive).
bool IsListed(const SourceList& list, const QString& path);

// The record's character shift: each byte moves by the matching byte of the repeating
// key, wrapping at 255 (so a byte never becomes 0). The events are pumped once per
// byte, which keeps the window answering. A text over 32,767 bytes throws
// Error("Overflow") before anything is pumped; an empty key throws as well.
QByteArray Scramble(Platform& platform, const QByteArray& text, const QByteArray& key);
QByteArray Unscramble(Platform& platform, const QByteArray& text, const QByteArray& key);

}  // namespace wl
