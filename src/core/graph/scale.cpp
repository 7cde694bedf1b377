/*
 * Chooses grid steps and writes their labels. gridStep scales the preferred step by powers of two;
 * piGridStep applies that in units of pi and snaps the outcome to a fraction, which piLabel
 * reduces. Failure shows as NaN, false or an empty text.
 */
#include "core/graph/scale.h"

#include "core/model/number_text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace lorimund {

double gridStep(double range, double preferredStep, int minLines, int maxLines)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!(range > 0) || !(preferredStep > 0) || !std::isfinite(range) || !std::isfinite(preferredStep))
        return nan;
    double step = preferredStep;
    const double r = preferredStep / range;
    // The logarithm is of wanted over present lines: range 10, step 4 and minLines 5 give log2(5 *
    // 0.4) = 1, so the step halves to 2.
    if (range / step < minLines && minLines > 0)
        step = step / std::exp2(roundEven(std::log2(minLines * r)));
    if (range / step > maxLines && maxLines > 0)
        step = step / std::exp2(roundEven(std::log2(maxLines * r)));
    return step;
}

double PiStep::value() const
{
    return M_PI * double(num) / double(den);
}

bool piGridStep(double range, double preferredStep, int minLines, int maxLines, PiStep &step)
{
    const double units = gridStep(range / M_PI, preferredStep, minLines, maxLines);
    // Also catches the NaN of gridStep; step stays unchanged on false.
    if (!std::isfinite(units) || units < 1.0 / (6 << 20) || units > double(std::int64_t(1) << 40))
        return false;
    double best = std::numeric_limits<double>::infinity();
    const auto consider = [&](std::int64_t num, std::int64_t den) {
        // Distance by ratio: 0.3 units are a factor 1.2 from 1/4 but 1.67 from 1/2, so pi/4 wins.
        const double off = std::fabs(std::log(units * double(den) / double(num)));
        if (off < best) {
            best = off;
            step = PiStep{num, den};
        }
    };
    for (std::int64_t den = 12; den <= (std::int64_t(6) << 21); den *= 2)
        consider(1, den);
    consider(1, 6);
    consider(1, 4);
    consider(1, 2);
    for (std::int64_t num = 1; num <= (std::int64_t(1) << 41); num *= 2)
        consider(num, 1);
    return true;
}

QString piLabel(double k, const PiStep &step)
{
    constexpr double kExact = 9007199254740992.0; // 2^53
    // Negated so that a NaN k is refused too.
    if (!(std::fabs(k * double(step.num)) < kExact))
        return QString();
    std::int64_t n = std::int64_t(k) * step.num, d = step.den;
    if (n == 0)
        return QStringLiteral("0");
    // k = 6 with step pi/4 gives 6/4, reduced by 2 to 3/2.
    const std::int64_t g = std::gcd(n < 0 ? -n : n, d);
    n /= g;
    d /= g;
    QString text = n == 1 ? QString() : n == -1 ? QStringLiteral("-") : QString::number(n);
    text += QChar(0x03C0);
    if (d != 1)
        text += QLatin1Char('/') + QString::number(d);
    return text;
}

QString labelFormatFor(double step, int minDecimals)
{
    // A step of 0.02 gives 1.70 + 0.5, rounded to 2 places.
    double n = roundEven(std::fabs(std::log10(step)) + 0.5);
    if (!std::isfinite(n))
        n = 0;
    if (n < minDecimals)
        n = minDecimals;
    n = std::min(n, 15.0);
    return QStringLiteral("0.") + QString(int(n), QLatin1Char('#'));
}

} // namespace lorimund
