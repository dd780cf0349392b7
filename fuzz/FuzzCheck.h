// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

// A fuzz target's property check: a broken property is a finding like a crash, so it
// aborts with the expression and what was compared, and libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

#define FUZZ_CHECK_EQ(actual, expected)                                       \
    do {                                                                      \
        const auto& fuzzActual = (actual);                                    \
        const auto& fuzzExpected = (expected);                                \
        if (!(fuzzActual == fuzzExpected)) {                                  \
            std::fprintf(stderr,                                              \
                         "%s:%d: property broken: %s == %s\n  got:      %s\n" \
                         "  expected: %s\n",                                  \
                         __FILE__, __LINE__, #actual, #expected,              \
                         wl::fuzz::show(fuzzActual).constData(),              \
                         wl::fuzz::show(fuzzExpected).constData());           \
            std::abort();                                                     \
        }                                                                     \
    } while (0)

namespace wl::fuzz {

// Values in a finding's message, escaped so control bytes can be read.
inline QByteArray show(const QByteArray& bytes)
{
    QByteArray out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127 && c != '\\' && c != '"')
            out += c;
        else
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return out + "\"";
}
inline QByteArray show(const QString& text)
{
    QByteArray out = "\"";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 32 && u < 127 && u != '\\' && u != '"')
            out += char(u);
        else
            out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
    }
    return out + "\"";
}
inline QByteArray show(const QList<QByteArray>& list)
{
    QByteArray out = "[";
    for (const QByteArray& item : list)
        out += show(item) + " ";
    return out + "]";
}
// A folder for the files a target writes, kept for the whole run; memory-backed when
// the machine has it, as every input writes files.
inline QTemporaryDir& scratchFolder()
{
    static std::unique_ptr<QTemporaryDir> dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        return QFileInfo(shm).isWritable()
                   ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/wordloom-fuzz-XXXXXX"))
                   : std::make_unique<QTemporaryDir>();
    }();
    FUZZ_CHECK(dir->isValid());
    return *dir;
}

template <class T>
QByteArray show(const T& value)
{
    if constexpr (std::is_arithmetic_v<T>)
        return QByteArray::number(value);
    else
        return QByteArray("(value)");
}

}  // namespace wl::fuzz
