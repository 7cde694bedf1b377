/*
 * Works out an animation before anything is recorded: the parameter's value for each frame,
 * whether size and rate are allowed, the value's label and the file format. planAnimationFrames
 * either spreads a given number of frames over the range or walks it in timer steps, and
 * checkAnimationFrame tests the remaining numbers independently of it. Both report a problem as a
 * German message and success as an empty string.
 */
#include "core/export/animation_plan.h"

#include "core/model/param_entry_text.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace lorimund {

namespace {
// Takes a double because a count derived from a tiny step can exceed the range of int.
QString tooManyFrames(double count)
{
    return QStringLiteral("Die Animation hätte %1 Bilder; höchstens %2 Bilder sind möglich. "
                          "Bitte eine größere Schrittweite oder weniger Bilder wählen.")
        .arg(QLocale().toString(count, 'f', 0))
        .arg(kMaxAnimationFrames);
}
} // namespace

QString planAnimationFrames(const AnimationRequest &r, std::vector<double> &values)
{
    // Errors return before the first value is added, so a refused plan leaves the list empty.
    values.clear();
    if (!std::isfinite(r.from) || !std::isfinite(r.to))
        return QStringLiteral("Start- und Endwert der Animation müssen Zahlen sein.");
    const bool reverse = r.mode == kTimerReverse;
    const double range = r.to - r.from;
    // With from 0 and to 1, five loop frames give 0, 0.25, 0.5, 0.75, 1; four reversal frames give
    // 0, 0.5, 1, 0.5. A single loop frame shows `from`, as n - 1 would be a zero divisor.
    if (r.frames != 0) {
        if (r.frames < 1)
            return QStringLiteral("Die Animation braucht mindestens ein Bild.");
        if (r.frames > kMaxAnimationFrames)
            return tooManyFrames(r.frames);
        const int n = r.frames;
        values.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            double part;
            if (reverse)
                part = 1 - std::fabs(1 - 2.0 * i / n);
            else
                part = n == 1 ? 0 : double(i) / (n - 1);
            values.push_back(i == 0 ? r.from : r.from + range * part);
        }
        // A reversal ends on its way back, not at `to`, so its last value must stay.
        if (!reverse && n > 1)
            values.back() = r.to; // no rounding noise at the end
        return {};
    }
    const double step = std::fabs(r.step);
    // Written as a negation so that a step that is not a number is refused too.
    if (!(step > 0) || !std::isfinite(step))
        return QStringLiteral("Der Parameter hat keine Schrittweite für den Timer. "
                              "Bitte eine Bilderzahl angeben.");
    // Steps that land on `to` within rounding count as reaching it.
    const double steps = std::floor(std::fabs(range) / step + 1e-9);
    // From 0 to 1 by 0.25 there are 4 steps: 5 loop frames, or 8 for a reversal. By 0.4 there are
    // 2, so the loop stops at 0.8 and a reversal turns there. The limit is tested on the double,
    // before the cast to int.
    const double count = reverse ? 2 * steps : steps + 1;
    if (count > kMaxAnimationFrames)
        return tooManyFrames(count);
    const double signedStep = range < 0 ? -step : step;
    const int m = int(steps);
    for (int k = 0; k <= m; ++k)
        values.push_back(r.from + k * signedStep);
    // Starts below the turning point and stops above the start, so neither appears twice when the
    // file repeats.
    if (reverse)
        for (int k = m - 1; k >= 1; --k)
            values.push_back(r.from + k * signedStep);
    if (values.empty())
        values.push_back(r.from);
    return {};
}

QString checkAnimationFrame(const AnimationRequest &r)
{
    // 0 x 0 passes, as it stands for the window's size; a single zero side is refused.
    if (r.width < 0 || r.height < 0 || (r.width == 0) != (r.height == 0))
        return QStringLiteral("Die Bildgröße der Animation ist ungültig.");
    if (r.width > kMaxAnimationSide || r.height > kMaxAnimationSide)
        return QStringLiteral("Ein Bild der Animation kann höchstens %1 × %1 Pixel groß sein.")
            .arg(kMaxAnimationSide);
    if (r.width > 0 && (r.width < 16 || r.height < 16))
        return QStringLiteral("Ein Bild der Animation muss mindestens 16 × 16 Pixel groß sein.");
    if (r.fps < kMinAnimationFps || r.fps > kMaxAnimationFps)
        return QStringLiteral("Die Bildrate muss zwischen %1 und %2 Bildern je Sekunde liegen.")
            .arg(kMinAnimationFps)
            .arg(kMaxAnimationFps);
    return {};
}

QString animationValueLabel(const QString &name, double value)
{
    // Adding up steps leaves remainders such as 5.55e-17 where 0 is meant, which the three-digit
    // form below would show in full.
    if (std::fabs(value) < 1e-12)
        value = 0; // no "-0"
    // Two decimals as the parameter window shows them; a smaller value keeps three digits.
    const bool small = value != 0 && std::fabs(value) < 0.01;
    return name + QStringLiteral(" = ") + (small ? QLocale().toString(value, 'g', 3) : QLocale().toString(value, 'f', 2));
}

// Upper and lower case count alike; for another suffix, format keeps its value.
bool animationFormatForFile(const QString &path, AnimationRequest::Format &format)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gif"))
        format = AnimationRequest::Format::Gif;
    else if (suffix == QLatin1String("mp4"))
        format = AnimationRequest::Format::Video;
    else
        return false;
    return true;
}

QString animationExtension(AnimationRequest::Format format)
{
    return format == AnimationRequest::Format::Gif ? QStringLiteral("gif") : QStringLiteral("mp4");
}

} // namespace lorimund
