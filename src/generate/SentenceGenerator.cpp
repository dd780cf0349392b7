// SPDX-License-Identifier: MIT
#include "SentenceGenerator.h"

#include "generate/RFTSFSO.h"
#include "platform/LocalText.h"
#include "platform/Steps.h"

#include <QFile>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace wl {

QByteArrayView TrimBlanks(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.sliced(begin, end - begin);
}

void SentenceMaker::make(const std::vector<const LineArray*>& files, QByteArray& out)
{
    m_picks.resize(files.size());
    draw(files, m_picks.data());
    join(files, m_picks.data(), out);
}

void SentenceMaker::draw(const std::vector<const LineArray*>& files, qsizetype* picks)
{
    for (size_t j = 0; j < files.size(); ++j) {
        m_random.reseed();
        const auto n = static_cast<std::uint64_t>(files[j]->size());
        picks[j] = static_cast<qsizetype>(m_random.pick(n));
    }
}

void SentenceMaker::join(const std::vector<const LineArray*>& files, const qsizetype* picks,
                         QByteArray& out) const
{
    // All lines are looked up before any is copied: the lookups are independent, so
    // the processor fetches them together instead of one after another.
    QVarLengthArray<QByteArrayView, 16> lines(static_cast<qsizetype>(files.size()));
    qsizetype total = 0;
    for (size_t j = 0; j < files.size(); ++j) {
        lines[static_cast<qsizetype>(j)] = files[j]->at(picks[j]);
        total += lines[static_cast<qsizetype>(j)].size();
    }
    // The blank before the first pick is left out: trimming would remove it anyway.
    if (m_space && !files.empty())
        total += static_cast<qsizetype>(files.size()) - 1;
    out.resize(total);  // keeps the block, so a long run makes its sentences without allocating
    char* at = out.data();
    for (qsizetype j = 0; j < lines.size(); ++j) {
        if (m_space && j > 0)
            *at++ = ' ';
        if (!lines[j].isEmpty())
            std::memcpy(at, lines[j].data(), static_cast<size_t>(lines[j].size()));
        at += lines[j].size();
    }
    // Blanks at the two ends of the sentence go with either join option: a picked line
    // may itself begin or end with blanks.
    {
        const QByteArrayView trimmed = TrimBlanks(out);
        if (trimmed.size() != out.size()) {
            const qsizetype lead = trimmed.data() - out.constData();
            const qsizetype length = trimmed.size();
            if (lead > 0) {
                char* data = out.data();
                std::memmove(data, data + lead, static_cast<size_t>(length));
            }
            out.truncate(length);
        }
    }
}

void WordFileCache::beginRun(const QStringList& paths)
{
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
        if (entry.keep && FileIdentity::ofPath(FileNameBytes(path).constData(), now) &&
            now == entry.identity) {
            entry.checked = true;
            return *entry.lines;
        }
        // Let go of the old lines before the new ones are read: only one copy of a
        // large file is ever held.
        m_files.erase(it);
    }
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

void GenerateRows(const QStringList& paths, int count, JoinOptions options, RandomSource& random,
                  Steps& steps, const std::function<void(QByteArray&&)>& addRow,
                  const std::function<bool(double bytes)>& allowRun, WordFileCache* cache)
{
    // No sentence to make: no file is read and the source list is not checked, so a
    // count of 0 only empties the results, whatever state the listed files are in.
    if (count < 1)
        return;
    if (!steps.run(108, [&] {
            if (paths.size() > 32767)
                throw Error(QStringLiteral("Overflow"));
        }))
        return;

    WordFileCache runCache;
    WordFileCache& wordFiles = cache ? *cache : runCache;
    wordFiles.beginRun(paths);
    std::vector<const LineArray*> files;
    files.reserve(static_cast<size_t>(paths.size()));
    for (const QString& path : paths) {
        const LineArray* lines = nullptr;
        if (!steps.run(112, [&] { lines = &wordFiles.get(path); }))
            return;
        files.push_back(lines);
    }

    if (allowRun && !allowRun(EstimateRunBytes(files, count, options)))
        return;

    steps.run(126, [&] {
        SentenceMaker maker(random, options.space);
        QByteArray sentence;
        for (int i = 1; i <= count; ++i) {
            maker.make(files, sentence);
            addRow(QByteArray(sentence));
            if (options.doubleSpace)
                addRow(QByteArray());
        }
    });
}

double EstimateRunBytes(const std::vector<const LineArray*>& files, int count, JoinOptions options)
{
    double sentence = 0;
    for (const LineArray* lines : files)
        sentence += static_cast<double>(lines->longestLine());
    if (options.space && !files.empty())
        sentence += static_cast<double>(files.size() - 1);
    const double rows = options.doubleSpace ? 2.0 : 1.0;
    return std::max(count, 0) * (sentence + rows * kRowOverheadBytes);
}

}  // namespace wl
