#pragma once

#include <QByteArrayView>
#include <QString>

namespace wl {

// Bytes in the local 8-bit encoding as text, as QString::fromLocal8Bit gives them but
// keeping a leading U+FEFF: Qt's decoder takes those bytes at the start for a byte-order
// mark and drops them, which would change a file name or a result row.
QString DecodeLocal(QByteArrayView bytes);

}  // namespace wl
