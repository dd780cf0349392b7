// SPDX-License-Identifier: MIT
#include "CountText.h"

#include "platform/Error.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <string>

namespace wl {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isDecimalSeparator(QChar c, QChar localeSeparator)
{
    return c == QLatin1Char('.') || (!localeSeparator.isNull() && c == localeSeparator);
}

// Scans a number starting at pos; returns the ASCII form and moves pos past it. The
// decimal point is "." or the given separator of the user's locale.
std::string scanNumber(const QString& text, qsizetype& pos, QChar localeSeparator)
{
    std::string number;
    const qsizetype n = text.size();
    // A sign alone counts no digit, so "+" or "-" with nothing after it yields the empty result
    // below.
    if (pos < n && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-')))
        number += static_cast<char>(text[pos++].unicode());
    qsizetype digits = 0;
    while (pos < n && isDigit(text[pos])) {
        number += static_cast<char>(text[pos++].unicode());
        ++digits;
    }
    // Whichever separator matched is written as '.', so strtod, reading in the C locale, turns
    // "2,5" from a comma locale into 2.5.
    if (pos < n && isDecimalSeparator(text[pos], localeSeparator)) {
        number += '.';
        ++pos;
        while (pos < n && isDigit(text[pos])) {
            number += static_cast<char>(text[pos++].unicode());
            ++digits;
        }
    }
    // No digit before or after the point, as in "." or "-.", reads as no number; callers then
    // ignore pos or reject the text.
    if (digits == 0)
        return {};
    // The exponent is kept only with at least one digit: for "3e" or "3e+" pos stays on the 'e'
    // and the result is "3".
    if (pos < n && (text[pos] == QLatin1Char('e') || text[pos] == QLatin1Char('E'))) {
        qsizetype p = pos + 1;
        std::string exponent = "e";
        if (p < n && (text[p] == QLatin1Char('+') || text[p] == QLatin1Char('-')))
            exponent += static_cast<char>(text[p++].unicode());
        qsizetype expDigits = 0;
        while (p < n && isDigit(text[p])) {
            exponent += static_cast<char>(text[p++].unicode());
            ++expDigits;
        }
        if (expDigits > 0) {
            number += exponent;
            pos = p;
        }
    }
    return number;
}

double toDouble(const std::string& number)
{
    // strtod follows the C locale here: the program's numbers use a decimal point.
    return number.empty() ? 0.0 : std::strtod(number.c_str(), nullptr);
}

}  // namespace

QChar LocaleDecimalSeparator()
{
    const QString separator = QLocale().decimalPoint();
    // A separator of several characters gives a null QChar, which isDecimalSeparator treats as
    // none, leaving only '.'.
    return separator.size() == 1 ? separator.front() : QChar();
}

double NumericPrefix(const QString& text, QChar localeSeparator)
{
    qsizetype pos = 0;
    // Only spaces and tabs are skipped, so a leading newline ends the scan at once and "\n5" reads
    // as 0.
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return toDouble(scanNumber(text, pos, localeSeparator));
}

std::optional<long long> RoundHalfEven(double value, long long min, long long max)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);  // default rounding mode: half to even
    // The bounds are compared as doubles after rounding: 32767.5 rounds to the even 32768 and is
    // rejected, while 2.5 gives 2 and 3.5 gives 4.
    if (rounded < static_cast<double>(min) || rounded > static_cast<double>(max))
        return std::nullopt;
    return static_cast<long long>(rounded);
}

int ParseCount16(const QString& text, QChar localeSeparator)
{
    // Text with no number reads as 0 and so yields 0 rather than an error; "1e9" throws Overflow.
    const auto value = RoundHalfEven(NumericPrefix(text, localeSeparator), -32768, 32767);
    if (!value)
        throw Error(QStringLiteral("Overflow"));
    return static_cast<int>(*value);
}

bool IsNumeric(const QString& text, QChar localeSeparator)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    if (scanNumber(text, pos, localeSeparator).empty())
        return false;
    // Blanks may follow the number, but anything else left unread, as in "5x" or the bare 'e' of
    // "3e", makes the text non-numeric.
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos == text.size();
}

}  // namespace wl
