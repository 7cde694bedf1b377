#pragma once

#include "core/model/number_text.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lorimund {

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

} // namespace lorimund
