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

}  // namespace wl
