#pragma once

#include <QString>

#include <optional>

namespace wl {

// The number at the start of a text, read as a numeric prefix: blanks skipped, an
// optional sign, digits, a decimal point with digits, an exponent; reading stops at the
// first character that cannot continue the number; no number gives 0.
double NumericPrefix(const QString& text);

// The number at the start of text, held as the first number of an "Option"-style value.
// Rounded half to even into -32768..32767; a value outside that range throws Error("Overflow").
int ParseCount16(const QString& text);

// Rounds half to even into a 64-bit range; nullopt when out of range or not finite.
std::optional<long long> RoundHalfEven(double value, long long min, long long max);

// True when the whole text converts to a number: blanks around it, a sign, a decimal
// point and an exponent are accepted; the empty text is not numeric.
bool IsNumeric(const QString& text);

}  // namespace wl
