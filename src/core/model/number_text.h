#pragma once

#include <QString>

namespace lorimund {

// A number as the program shows and stores it: up to 15 significant digits in the
// user's locale (decimal comma on German systems), no group separators, "E" exponent.
QString numberText(double value);

// Reads a number written by numberText in the user's locale; ok tells whether it could.
double numberFromText(const QString &text, bool *ok = nullptr);

} // namespace lorimund
