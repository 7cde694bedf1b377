#include "core/graph/scale.h"

#include "core/model/number_text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace lorimund {

double roundEven(double v)
{
    return std::nearbyint(v);
}

std::int16_t toInt16(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r < -32768.0)
        return -32768;
    if (r > 32767.0)
        return 32767;
    return std::int16_t(r);
}

double gridStep(double range, double preferredStep, int minLines, int maxLines)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!(range > 0) || !(preferredStep > 0) || !std::isfinite(range) || !std::isfinite(preferredStep))
        return nan;
    double step = preferredStep;
    const double r = preferredStep / range;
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
    if (!std::isfinite(units) || units < 1.0 / (6 << 20) || units > double(std::int64_t(1) << 40))
        return false;
    double best = std::numeric_limits<double>::infinity();
    const auto consider = [&](std::int64_t num, std::int64_t den) {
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
    if (!(std::fabs(k * double(step.num)) < kExact))
        return QString();
    std::int64_t n = std::int64_t(k) * step.num, d = step.den;
    if (n == 0)
        return QStringLiteral("0");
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
    double n = roundEven(std::fabs(std::log10(step)) + 0.5);
    if (!std::isfinite(n))
        n = 0;
    if (n < minDecimals)
        n = minDecimals;
    n = std::min(n, 15.0);
    return QStringLiteral("0.") + QString(int(n), QLatin1Char('#'));
}

QString boundText(double value, const QString &format)
{
    const QString shown = fmtnum(value, format);
    bool ok = false;
    if (numberFromText(shown, &ok) == value && ok)
        return shown;
    return exactNumberText(value);
}

QString fmtnum(double value, const QString &format)
{
    int mandatory = 0;
    int optional = 0;
    const int point = format.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        for (int i = point + 1; i < format.size(); ++i) {
            if (format[i] == QLatin1Char('0'))
                ++mandatory;
            else if (format[i] == QLatin1Char('#'))
                ++optional;
        }
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (!std::isfinite(value))
        return locale.toString(value);
    const int places = mandatory + optional;
    QString text = locale.toString(value, 'f', places);
    const QString sep = locale.decimalPoint();
    const int at = text.lastIndexOf(sep);
    if (at >= 0) {
        int keep = text.size();
        while (keep > at + sep.size() + mandatory && text[keep - 1] == QLatin1Char('0'))
            --keep;
        text.truncate(keep);
        if (text.endsWith(sep))
            text.chop(sep.size());
    }
    // A value that rounds to zero shows no sign.
    bool allZero = true;
    for (QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0'))
            allZero = false;
    if (allZero && text.startsWith(locale.negativeSign()))
        text.remove(0, locale.negativeSign().size());
    // Beyond 15 digits before the decimal point the fixed form soon grows too long for
    // any box or label (1E+300 has 301 digits): the exponent form where it is shorter.
    if (std::fabs(value) >= kLongNumber) {
        const QString exponent = numberText(value);
        if (exponent.size() < text.size())
            return exponent;
    }
    return text;
}

} // namespace lorimund
