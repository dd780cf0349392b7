// SPDX-License-Identifier: MIT
#include "AvailableMemory.h"

#include "RegularFile.h"

#include <QByteArray>
#include <QList>

#include <unistd.h>

#include <algorithm>
#include <optional>

namespace wl {

namespace {

// The kernel's figures are small files (a few kilobytes); one that cannot be read, or
// is larger than any of them, tells nothing.
QByteArray readSmallFile(const QString& path)
{
    try {
        return ReadRegularFile(path, 1 << 16);
    } catch (const Error&) {
        return {};
    }
}

std::optional<qint64> number(const QByteArray& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The value of a "name value" line of a file such as /proc/meminfo or memory.stat.
std::optional<qint64> field(const QByteArray& text, const QByteArray& name)
{
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2 && (parts[0] == name || parts[0] == name + ':'))
            return number(parts[1]);
    }
    return std::nullopt;
}

// "MemAvailable" of /proc/meminfo: what can be had without swapping, page cache included.
std::optional<qint64> systemAvailable(const QString& root)
{
    if (const auto kib =
            field(readSmallFile(root + QStringLiteral("/proc/meminfo")), "MemAvailable"))
        return *kib * 1024;
    if (!root.isEmpty())
        return std::nullopt;
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<qint64>(pages) * pageSize;
    return std::nullopt;
}

// The files of one control group's memory figures: version 2, or version 1's memory
// controller, whose usage and statistics name the same things differently.
struct GroupFiles {
    QString limit;
    QString usage;
    QString stat;
    QByteArray inactiveFile;  // the file cache the kernel can drop to make room
};

GroupFiles filesOf(const QString& dir, bool version2)
{
    if (version2)
        return {dir + QStringLiteral("/memory.max"), dir + QStringLiteral("/memory.current"),
                dir + QStringLiteral("/memory.stat"), "inactive_file"};
    return {dir + QStringLiteral("/memory.limit_in_bytes"),
            dir + QStringLiteral("/memory.usage_in_bytes"), dir + QStringLiteral("/memory.stat"),
            "total_inactive_file"};
}

// The room under one group's limit, or nothing when it sets none ("max" reads as none).
// Its page cache that can be dropped is room too.
std::optional<qint64> roomIn(const GroupFiles& files)
{
    const auto limit = number(readSmallFile(files.limit));
    const auto usage = number(readSmallFile(files.usage));
    if (!limit || !usage)
        return std::nullopt;
    const qint64 reclaimable = field(readSmallFile(files.stat), files.inactiveFile).value_or(0);
    return std::max<qint64>(*limit - std::max<qint64>(*usage - reclaimable, 0), 0);
}

// The least room under the limits of the program's control group and of every group
// above it: a desktop or a container may set the limit on a parent group, which then
// holds for all the groups below.
std::optional<qint64> groupRoom(const QString& root)
{
    for (const QByteArray& line :
         readSmallFile(root + QStringLiteral("/proc/self/cgroup")).split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() != 3)
            continue;
        const bool version2 = fields[0] == "0" && fields[1].isEmpty();
        if (!version2 && !fields[1].split(',').contains("memory"))
            continue;
        const QString base = root + (version2 ? QStringLiteral("/sys/fs/cgroup")
                                              : QStringLiteral("/sys/fs/cgroup/memory"));
        QString path = QString::fromLocal8Bit(fields[2]);
        std::optional<qint64> least;
        while (true) {
            if (const auto room = roomIn(filesOf(base + path, version2)))
                least = least ? std::min(*least, *room) : *room;
            if (path.isEmpty() || path == QStringLiteral("/"))
                break;
            path.truncate(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 0));
        }
        return least;
    }
    return std::nullopt;
}

}  // namespace

qint64 AvailableMemoryBytes(const QString& root)
{
    const auto system = systemAvailable(root);
    const auto group = groupRoom(root);
    if (system && group)
        return std::min(*system, *group);
    return system ? *system : group.value_or(-1);
}

}  // namespace wl
