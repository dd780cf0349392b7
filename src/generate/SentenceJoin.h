// SPDX-License-Identifier: MIT
#pragma once

#include "generate/LineArray.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace wl {

// How a sentence is made of its picks, for the window and the batch tool alike: one
// line from each file, in the files' order, with or without a blank before each but
// the first, and no blank at either end of the sentence (a picked line may itself
// begin or end with blanks; tabs stay). The sentence is made straight where it is
// kept, so a seeded run gives the same bytes wherever it runs.
class SentenceJoin {
public:
    SentenceJoin(const std::vector<const LineArray*>& files, bool space)
        : m_files(files),
          m_lines(files.size()),
          m_readableEnd(files.size()),
          m_space(space),
          m_separators(separatorsOf(files, space))
    {
        for (std::size_t j = 0; j < files.size(); ++j) {
            const QByteArrayView last = files[j]->at(files[j]->size() - 1);
            m_readableEnd[j] = last.data() + last.size();
        }
    }

    const std::vector<const LineArray*>& files() const { return m_files; }
    // The blanks between the picks of one sentence.
    std::size_t separators() const { return m_separators; }

    // Looks up the lines of picks (picks[j] indexes file j) and answers the length of
    // their join before trimming: the room joinInto() needs, less kSlack.
    std::size_t lookUp(const std::uint64_t* picks)
    {
        std::size_t total = m_separators;
        for (std::size_t j = 0; j < m_files.size(); ++j) {
            const QByteArrayView line = m_files[j]->at(static_cast<qsizetype>(picks[j]));
            m_lines[j] = line;
            total += static_cast<std::size_t>(line.size());
        }
        return total;
    }

    // Joins the lines looked up last into at, which has room for their join and
    // kSlack bytes more, and trims the blanks at both ends; answers the sentence's length
    // (it starts at at).
    std::size_t joinInto(char* at) const
    {
        char* p = at;
        for (std::size_t j = 0; j < m_lines.size(); ++j) {
            if (m_space && j > 0)
                *p++ = ' ';
            copyLine(p, j);
            p += m_lines[j].size();
        }
        const auto length = static_cast<std::size_t>(p - at);
        // The blank before the first pick is never written: trimming would drop it.
        if (length > 0 && (at[0] == ' ' || p[-1] == ' '))
            return trim(at, length);
        return length;
    }

    // The longest join of one pick from each file, before trimming.
    std::size_t longestJoin() const { return longestJoin(m_files, m_space); }
    // The same for files joined with or without blanks, without a join of them.
    static std::size_t longestJoin(const std::vector<const LineArray*>& files, bool space)
    {
        std::size_t bytes = separatorsOf(files, space);
        for (const LineArray* file : files)
            bytes += static_cast<std::size_t>(file->longestLine());
        return bytes;
    }

    // Starts fetching the bounds of picks' lines, and then (once those have come) the
    // lines themselves, for a loop that draws a few sentences ahead of their making.
    void prefetchBounds(const std::uint64_t* picks) const
    {
        for (std::size_t j = 0; j < m_files.size(); ++j)
            m_files[j]->prefetch(static_cast<qsizetype>(picks[j]));
    }
    void prefetchLines(const std::uint64_t* picks) const
    {
        for (std::size_t j = 0; j < m_files.size(); ++j)
            __builtin_prefetch(m_files[j]->at(static_cast<qsizetype>(picks[j])).data());
    }

    // The bytes beyond a join that the room for it must hold: a short line is copied in
    // one fixed-size move that may run past its end.
    static constexpr std::size_t kSlack = 16;

private:
    static std::size_t separatorsOf(const std::vector<const LineArray*>& files, bool space)
    {
        return space && !files.empty() ? files.size() - 1 : 0;
    }

    void copyLine(char* to, std::size_t j) const
    {
        const QByteArrayView line = m_lines[j];
        const auto size = static_cast<std::size_t>(line.size());
        // A short line is moved 16 bytes at once (the bytes beyond it are overwritten
        // next): one move instead of a call that works out the size.
        if (size <= 16 && m_readableEnd[j] - line.data() >= 16) {
            std::memcpy(to, line.data(), 16);
            return;
        }
        if (size > 0)
            std::memcpy(to, line.data(), size);
    }

    static std::size_t trim(char* at, std::size_t length)
    {
        std::size_t begin = 0;
        std::size_t end = length;
        while (begin < end && at[begin] == ' ')
            ++begin;
        while (end > begin && at[end - 1] == ' ')
            --end;
        if (begin > 0)
            std::memmove(at, at + begin, end - begin);
        return end - begin;
    }

    std::vector<const LineArray*> m_files;
    std::vector<QByteArrayView> m_lines;
    std::vector<const char*> m_readableEnd;  // per file: where its bytes end
    bool m_space;
    std::size_t m_separators;
};

}  // namespace wl
