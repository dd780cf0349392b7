// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace wl {

// The numbers below take "." as their decimal point everywhere, since users type it
// whatever their locale says; where a locale separator is given (the count field's
// numbers: LocaleDecimalSeparator()), that one is taken too, so "2,5" reads as 2.5
// for a user whose locale writes it so.

// The decimal separator of the user's locale when it is one character, else none.
QChar LocaleDecimalSeparator();

// The number at the start of a text, read as a numeric prefix: blanks skipped, an
// optional sign, digits, a decimal point with digits, an exponent; reading stops at the
// first character that cannot continue the number; no number gives 0.
double NumericPrefix(const QString& text, QChar localeSeparator = QChar());

// The number at the start of text, rounded half to even into -32768..32767; a value
// outside that range throws Error("Overflow").
int ParseCount16(const QString& text, QChar localeSeparator = QChar());

// Rounds half to even into a 64-bit range; nullopt when out of range or not finite.
std::optional<long long> RoundHalfEven(double value, long long min, long long max);

// True when the whole text converts to a number: blanks around it, a sign, a decimal
// point and an exponent are accepted; the empty text is not numeric.
bool IsNumeric(const QString& text, QChar localeSeparator = QChar());

}  // namespace wl
