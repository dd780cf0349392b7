#include "AvailableMemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <unistd.h>

#include <algorithm>
#include <optional>

namespace wl {

namespace {

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(1 << 16);
}

std::optional<qint64> number(const QByteArray& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// "MemAvailable" of /proc/meminfo: what can be had without swapping, page cache included.
std::optional<qint64> systemAvailable()
{
    for (const QByteArray& line : readSmallFile(QStringLiteral("/proc/meminfo")).split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        const QByteArray kib = line.mid(13).trimmed().split(' ').value(0);
        if (const auto value = number(kib))
            return *value * 1024;
    }
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<qint64>(pages) * pageSize;
    return std::nullopt;
}

// The room left under the control group's memory limit (version 2, or version 1's
// memory controller), when one is set: a desktop may run each program in its own group.
std::optional<qint64> groupRoom()
{
    for (const QByteArray& line : readSmallFile(QStringLiteral("/proc/self/cgroup")).split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() != 3)
            continue;
        const QString path = QString::fromLocal8Bit(fields[2]);
        QString limitFile, usageFile;
        if (fields[0] == "0" && fields[1].isEmpty()) {
            limitFile = QStringLiteral("/sys/fs/cgroup") + path + QStringLiteral("/memory.max");
            usageFile = QStringLiteral("/sys/fs/cgroup") + path + QStringLiteral("/memory.current");
        } else if (fields[1].split(',').contains("memory")) {
            const QString dir = QStringLiteral("/sys/fs/cgroup/memory") + path;
            limitFile = dir + QStringLiteral("/memory.limit_in_bytes");
            usageFile = dir + QStringLiteral("/memory.usage_in_bytes");
        } else {
            continue;
        }
        const auto limit = number(readSmallFile(limitFile));  // "max" reads as none
        const auto usage = number(readSmallFile(usageFile));
        if (limit && usage)
            return std::max<qint64>(*limit - *usage, 0);
    }
    return std::nullopt;
}

}  // namespace

qint64 AvailableMemoryBytes()
{
    const auto system = systemAvailable();
    const auto group = groupRoom();
    if (system && group)
        return std::min(*system, *group);
    return system ? *system : group.value_or(0);
}

}  // namespace wl
