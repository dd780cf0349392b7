#include "RFTSFSO.h"

#include "platform/Error.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <new>

namespace wl {

LineArray ReadFileLines(const QString& path)
{
    try {
        return LineArray::fromBytes(ReadFileBytes(path));
    } catch (const std::bad_alloc&) {
        // Said with the file's name: a file too large to hold is what the user can act on.
        throw Error(systemErrorText(ENOMEM) + QStringLiteral(": ") + path);
    }
}

QByteArray ReadFileBytes(const QString& path)
{
    return ReadRegularFile(path);
}

QByteArray ReadFileBytes(const QByteArray& native, const QString& shown)
{
    return ReadRegularFile(native, shown);
}

}  // namespace wl
