#include "SentenceGenerator.h"

#include "generate/RFTSFSO.h"
#include "platform/Steps.h"

#include <cstring>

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
    for (size_t j = 0; j < files.size(); ++j) {
        m_random.reseed();
        const auto n = static_cast<std::uint64_t>(files[j]->size());
        m_picks[j] = static_cast<qsizetype>(m_random.pick(n));
    }
    join(files, m_picks.data(), out);
}

void SentenceMaker::join(const std::vector<const LineArray*>& files, const qsizetype* picks,
                         QByteArray& out) const
{
    out.resize(0);  // unlike clear(), keeps the block for the next sentence
    for (size_t j = 0; j < files.size(); ++j) {
        if (m_space)
            out.append(' ');
        out.append(files[j]->at(picks[j]));
    }
    if (m_space) {
        const QByteArrayView trimmed = TrimBlanks(out);
        if (trimmed.size() != out.size()) {
            // Shift in place rather than copy out: a fresh array per sentence would cost
            // an allocation per row in a long run.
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

const LineArray& WordFileCache::get(const QString& path)
{
    auto it = m_files.find(path);
    if (it == m_files.end())
        it = m_files.insert(path, std::make_shared<LineArray>(ReadFileLines(path)));
    return *it.value();
}

void GenerateRows(const QStringList& paths, int count, JoinOptions options, RandomSource& random,
                  Steps& steps, const std::function<void(QByteArray&&)>& addRow)
{
    if (!steps.run(108, [&] {
            if (paths.size() > 32767)
                throw Error(QStringLiteral("Overflow"));
        }))
        return;

    WordFileCache cache;
    std::vector<const LineArray*> files;
    files.reserve(static_cast<size_t>(paths.size()));
    for (const QString& path : paths) {
        const LineArray* lines = nullptr;
        if (!steps.run(112, [&] { lines = &cache.get(path); }))
            return;
        files.push_back(lines);
    }

    SentenceMaker maker(random, options.space);
    QByteArray sentence;
    for (int i = 1; i <= count; ++i) {
        maker.make(files, sentence);
        addRow(QByteArray(sentence));
        if (options.doubleSpace)
            addRow(QByteArray());
    }
}

}  // namespace wl
