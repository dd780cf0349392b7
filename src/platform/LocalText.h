// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>

namespace wl {

// Bytes in the local 8-bit encoding as text, as QString::fromLocal8Bit gives them but
// keeping a leading U+FEFF: Qt's decoder takes those bytes at the start for a byte-order
// mark and drops them, which would change a file name or a result row.
QString DecodeLocal(QByteArrayView bytes);

// A file name's bytes as a message shows them: readable text where the bytes are UTF-8,
// with every byte that is not shown as \xNN, and control, format and invisible
// characters (ESC, CR, a byte-order mark, direction overrides) written as escapes, so
// that a name can neither move the cursor, clear the screen nor hide itself.
QString ShownName(QByteArrayView bytes);

// A file name's bytes as a text that gives the same bytes back through FileNameBytes, for
// the window, whose lists and scans hold names as text: UTF-8 is decoded (a leading
// U+FEFF kept), and each byte that is not valid UTF-8 becomes the lone surrogate U+DC80
// to U+DCFF (no UTF-8 text can hold one), so a name such as "\xff.txt" stays the file's.
QString FileNameText(QByteArrayView bytes);
// The bytes of a file name held as text: the inverse of FileNameText, and for any other
// text its UTF-8 form, as QFile::encodeName gives it.
QByteArray FileNameBytes(QStringView name);
// A file name held as text, as messages and lists show it: unchanged when it needs no
// escape, else as ShownName shows its bytes (invalid bytes as \xNN, controls escaped).
QString ShownFileName(const QString& name);

// The length of the UTF-8 sequence that the byte lead starts: 1 to 4, or 0 for a byte
// that starts none (a continuation byte, the overlong leads C0 and C1, F5 and above).
int Utf8SequenceLength(unsigned char lead);

// The byte-order mark that text starts with, and its length in bytes (0 for none).
enum class ByteOrderMark { None, Utf8, Utf16LE, Utf16BE };
ByteOrderMark ByteOrderMarkOf(QByteArrayView text);
qsizetype ByteOrderMarkLength(ByteOrderMark mark);

}  // namespace wl
