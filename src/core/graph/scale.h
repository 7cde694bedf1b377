#pragma once

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lorimund {

// Nearest integer, halves to the even neighbour (the default rounding mode).
double roundEven(double v);
// roundEven clamped into the 16-bit range the drawing calls take; NaN gives 0.
std::int16_t toInt16(double v);
// A pixel coordinate for the drawing calls. Callers lift the pen or skip a label
// before a value gets here non-finite or far off; this only keeps the conversion
// defined: NaN gives 0, the rest stays far outside every surface.
inline int toPixel(double v)
{
    constexpr double kFar = 1 << 24;
    if (std::isnan(v))
        return 0;
    return int(std::nearbyint(std::clamp(v, -kFar, kFar)));
}

// The grid step actually used for a view of the given range: the preferred step
// divided by a power of two so that about minLines..maxLines lines fit. A count slightly
// outside the range can remain. Non-positive or non-finite input gives NaN.
double gridStep(double range, double preferredStep, int minLines, int maxLines);

// A grid step in multiples of pi, num * pi / den.
struct PiStep {
    std::int64_t num = 1;
    std::int64_t den = 1;
    double value() const;
};
// The step of "x-Achse in Vielfachen von π": the grid rule above applied to the range
// in units of pi, then the nearest (by ratio) of pi/6, pi/4, pi/2 and pi times a power
// of two, or below pi/6 of pi/12, pi/24 and so on. False for a range so small or large
// that its multiples of pi would not read as such.
bool piGridStep(double range, double preferredStep, int minLines, int maxLines, PiStep &step);
// The label of the k-th multiple of the step: "0", "π", "-π", "π/2", "3π/2", "-2π";
// an empty text where k is too large to be counted exactly.
QString piLabel(double k, const PiStep &step);

// Number format of the labels for a grid step: "0." and at least minDecimals "#".
QString labelFormatFor(double step, int minDecimals);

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
