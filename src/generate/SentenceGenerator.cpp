#include "SentenceGenerator.h"

#include "generate/RFTSFSO.h"
#include "platform/Steps.h"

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

QByteArrayView SentenceMaker::makeView(const std::vector<const LineArray*>& files,
                                       QByteArray& buffer)
{
    buffer.resize(0);  // keeps the capacity
    for (const LineArray* lines : files) {
        m_random.reseed();
        const auto k =
            static_cast<qsizetype>(m_random.pick(static_cast<std::uint64_t>(lines->size())));
        if (m_space)
            buffer.append(' ');
        buffer.append(lines->at(k));
    }
    return m_space ? TrimBlanks(buffer) : QByteArrayView(buffer);
}

void SentenceMaker::make(const std::vector<const LineArray*>& files, QByteArray& out)
{
    const QByteArrayView sentence = makeView(files, out);
    if (sentence.size() != out.size())
        out = sentence.toByteArray();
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
    QByteArray buffer;
    for (int i = 1; i <= count; ++i) {
        addRow(maker.makeView(files, buffer).toByteArray());
        if (options.doubleSpace)
            addRow(QByteArray());
    }
}

}  // namespace wl
