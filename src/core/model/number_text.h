#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

namespace lorimund {

// The locale of every number the program shows: the user's locale, but German when it
// names no region (C or POSIX, as on a fresh system or in a container), since every text
// of the program is German.
QLocale numberLocaleFor(const QLocale &user);

// Makes numberLocaleFor(the user's locale) the default locale of the program, once at
// start-up before any window exists: the number texts below and the views' number boxes
// all use it.
void setUpNumberLocale();

// A number as the program shows and stores it: up to 15 significant digits in the
// user's locale (decimal comma on German systems), no group separators, "E" exponent.
QString numberText(double value);

// The shortest text in the user's locale that numberFromText reads back as exactly
// `value` ("E" exponent where that is shorter).
QString exactNumberText(double value);

// `value` rounded to `digits` significant digits of `scale` (the magnitude of the
// numbers it stands among): lo + (hi - lo) * p / n then loses the float noise of the
// division. Values that are not finite, and a scale that is not, stay as they are.
double roundToScale(double value, double scale, int digits = 15);

// Reads a number written by numberText in the user's locale; ok tells whether it could.
double numberFromText(const QString &text, bool *ok = nullptr);

// Nearest integer, halves to the even neighbour (the default rounding mode).
double roundEven(double v);
// roundEven clamped into the 16-bit range the drawing calls take; NaN gives 0.
std::int16_t toInt16(double v);

// value in the number format (mandatory "0" and optional "#" places after the point)
// with the locale's decimal separator and no group separators; a trailing separator
// is removed. From 1E+15 on, a number is written in exponent form ("1E+300", as
// numberText writes it) where that is shorter.
QString fmtnum(double value, const QString &format);

// Magnitude from which fmtnum writes the exponent form.
inline constexpr double kLongNumber = 1e15;

// The text of a bound box: fmtnum's when it reads back as the same number, else as
// many digits as that takes, so leaving a box unchanged never moves its bound.
QString boundText(double value, const QString &format);

} // namespace lorimund
