#include "LocalText.h"

#include <QStringDecoder>

namespace wl {

QString DecodeLocal(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::Stateless |
                                                         QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

}  // namespace wl
