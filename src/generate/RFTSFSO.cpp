#include "RFTSFSO.h"

#include "platform/RegularFile.h"

namespace wl {

LineArray ReadFileLines(const QString& path)
{
    return LineArray::fromBytes(ReadFileBytes(path));
}

QByteArray ReadFileBytes(const QString& path)
{
    return ReadRegularFile(path);
}

}  // namespace wl
