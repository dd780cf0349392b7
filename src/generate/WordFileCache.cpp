// SPDX-License-Identifier: MIT
#include "WordFileCache.h"

#include "platform/LocalText.h"

#include <QSet>

#include <ctime>

namespace wl {

void WordFileCache::beginRun(const QStringList& paths)
{
    // Dropping the files that paths no longer name comes first, so only the files still named are
    // marked unchecked; each of them is checked again at its first get() in this run.
    retain(paths);
    for (auto& [path, entry] : m_files)
        entry.checked = false;
}

void WordFileCache::retain(const QStringList& paths)
{
    if (m_files.empty())
        return;
    const QSet<QString> named(paths.cbegin(), paths.cend());
    std::erase_if(m_files, [&](const auto& item) { return !named.contains(item.first); });
}

const LineArray& WordFileCache::get(const QString& path)
{
    auto it = m_files.find(path);
    if (it != m_files.end()) {
        Entry& entry = it->second;
        if (entry.checked)
            return *entry.lines;
        FileIdentity now;
        // Only an entry marked keep is compared; when the file cannot be stat'ed or its identity
        // differs, the code falls through to erase the entry and read the file anew.
        if (entry.keep && FileIdentity::ofPath(FileNameBytes(path).constData(), now) &&
            now == entry.identity) {
            entry.checked = true;
            return *entry.lines;
        }
        // Let go of the old lines before the new ones are read: only one copy of a
        // large file is ever held.
        m_files.erase(it);
    }
    // The clock is read before the file: with settleNs at 2 s, a file last changed at 10 s and
    // read from 11 s gives 12 < 11, false, so it is read again at the next run.
    timespec start{};
    ::clock_gettime(CLOCK_REALTIME, &start);
    const std::int64_t startNs =
        static_cast<std::int64_t>(start.tv_sec) * 1000000000 + start.tv_nsec;
    Entry entry;
    ++m_reads;
    entry.lines = std::make_unique<const LineArray>(ReadFileLines(path, &entry.identity, m_limits));
    entry.keep = entry.identity.lastChangeNs() + m_settleNs < startNs;
    entry.checked = true;
    return *m_files.insert_or_assign(path, std::move(entry)).first->second.lines;
}

}  // namespace wl
