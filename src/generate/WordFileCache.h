// SPDX-License-Identifier: MIT
#pragma once

#include "generate/FileIdentity.h"
#include "generate/LineArray.h"
#include "generate/RFTSFSO.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace wl {

// The word files that runs pick from. Within a run each distinct path is read once, at
// its first pick. Between runs a file is kept while it is unchanged: at its first pick in
// a run it is checked against the state it was read in (device, inode, size, and the
// times of its last change to the nanosecond), so an edit, a replacement or a rename
// made between two runs is seen (see FileIdentity for what is not). A file changed so shortly
// before it was read that its times could not tell a later edit apart is read again at the next
// run.
class WordFileCache {
public:
    // settleNs: how old a file's last change must be when it is read for the lines to
    // be kept for the next run; file times may be as coarse as a clock tick, or seconds.
    explicit WordFileCache(std::int64_t settleNs = 2000000000) : m_settleNs(settleNs) {}

    // Starts a run over these paths: drops every file that they no longer name, and
    // has each of the others checked again at its first pick.
    void beginRun(const QStringList& paths);
    // Drops every file that paths do not name.
    void retain(const QStringList& paths);
    // Throws Error naming the file when it cannot be read; drops what it held of it.
    const LineArray& get(const QString& path);
    // What every read of a file asks (see ReadLimits): the window's limit and pump.
    void setReadLimits(ReadLimits limits) { m_limits = std::move(limits); }
    // Drops everything held.
    void clear() { m_files.clear(); }
    qsizetype size() const { return static_cast<qsizetype>(m_files.size()); }
    // How many times a file has been read, over the cache's life.
    qsizetype reads() const { return m_reads; }

private:
    struct Entry {
        std::unique_ptr<const LineArray> lines;
        FileIdentity identity;
        bool keep = false;     // may serve a later run if unchanged
        bool checked = false;  // checked, or read, in this run
    };
    std::int64_t m_settleNs;
    ReadLimits m_limits;
    qsizetype m_reads = 0;
    std::unordered_map<QString, Entry> m_files;
};

}  // namespace wl
