// SPDX-License-Identifier: MIT
// The count conversion: NumericPrefix, ParseCount16 and IsNumeric never crash and agree
// with one another and with the C library's reading of the same number.
#include "FuzzCheck.h"
#include "generate/CountText.h"
#include "platform/Error.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool same(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const double prefix = wl::NumericPrefix(text);
    FUZZ_CHECK(!std::isnan(prefix));

    // ParseCount16 is the prefix rounded half to even, or "Overflow" outside 16 bits.
    const auto rounded = wl::RoundHalfEven(prefix, -32768, 32767);
    try {
        const int count = wl::ParseCount16(text);
        FUZZ_CHECK(rounded.has_value());
        FUZZ_CHECK_EQ(count, *rounded);
        FUZZ_CHECK(count >= -32768 && count <= 32767);
        FUZZ_CHECK(std::fabs(prefix - count) <= 0.5);
    } catch (const wl::Error& e) {
        FUZZ_CHECK(!rounded.has_value());
        FUZZ_CHECK_EQ(e.description(), QStringLiteral("Overflow"));
    }

    // A numeric text is a number from end to end: its prefix is the whole value, as the
    // C library reads it, and more text after it does not change that value.
    if (wl::IsNumeric(text)) {
        const QByteArray number = trimBlanks(text).toLatin1();
        FUZZ_CHECK(!number.isEmpty());
        char* end = nullptr;
        const double whole = std::strtod(number.constData(), &end);
        FUZZ_CHECK(end == number.constData() + number.size());
        FUZZ_CHECK_EQ(prefix, whole);
        FUZZ_CHECK(same(wl::NumericPrefix(text + QStringLiteral("x9")), prefix));
        FUZZ_CHECK(wl::IsNumeric(QStringLiteral(" \t") + text + QStringLiteral("\t ")));
        FUZZ_CHECK(!wl::IsNumeric(text + QStringLiteral("x")));
    } else if (trimBlanks(text).isEmpty()) {
        FUZZ_CHECK_EQ(prefix, 0.0);
    }
    return 0;
}
