/*
 * Turns doubles into locale text and back, and rounds them for display and for 16-bit use.
 * setUpNumberLocale replaces Qt's default locale, and the text functions pick it up by
 * default-constructing a QLocale, so it has to run before them. fmtnum applies a place format and
 * falls back on numberText for long values. boundText checks fmtnum's result by reading it through
 * numberFromText and falls back on exactNumberText.
 */
#include "core/model/number_text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lorimund {

QLocale numberLocaleFor(const QLocale &user)
{
    if (user.language() == QLocale::C)
        return QLocale(QLocale::German, QLocale::Germany);
    return user;
}

void setUpNumberLocale()
{
    QLocale::setDefault(numberLocaleFor(QLocale::system()));
}

QString numberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Negative zero also compares equal to 0, so no "-0" is written.
    if (value == 0)
        return QStringLiteral("0");
    QString text = locale.toString(value, 'g', 15);
    // Qt writes "1e+20"; the program's texts use an upper-case exponent.
    const QString exp = locale.exponential();
    if (!exp.isEmpty())
        text.replace(exp, QStringLiteral("E"));
    return text;
}

QString exactNumberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (value == 0)
        return QStringLiteral("0");
    QString text = locale.toString(value, 'g', QLocale::FloatingPointShortest);
    const QString exp = locale.exponential();
    if (!exp.isEmpty())
        text.replace(exp, QStringLiteral("E"));
    return text;
}

double roundToScale(double value, double scale, int digits)
{
    scale = std::fabs(scale);
    if (!std::isfinite(value) || !std::isfinite(scale) || scale == 0)
        return value;
    // Decimal places that leave `digits` significant digits at the size of scale: scale 10 with 15
    // digits gives 15 - 1 - 1 = 13, so 0.30000000000000004 becomes 0.3.
    const int places = digits - 1 - int(std::floor(std::log10(scale)));
    if (places > 300 || places < -300)
        return value;
    double rounded;
    if (places >= 0) {
        const double p = std::pow(10.0, places);
        // The limit lies just below 2^53; larger doubles hold no fraction, so there is nothing
        // left to round.
        if (!(std::fabs(value * p) < 9e15))
            return value;
        rounded = std::round(value * p) / p;
    } else {
        const double p = std::pow(10.0, -places);
        rounded = std::round(value / p) * p;
    }
    return std::isfinite(rounded) ? rounded : value;
}

double numberFromText(const QString &text, bool *ok)
{
    QLocale locale;
    bool good = false;
    double value = locale.toDouble(QString(text).replace(QLatin1Char('E'), locale.exponential()), &good);
    if (!good)
        value = locale.toDouble(text, &good);
    if (ok)
        *ok = good;
    return good ? value : 0.0;
}

double roundEven(double v)
{
    return std::nearbyint(v);
}

std::int16_t toInt16(double v)
{
    // NaN would fail both range tests below, and casting a value outside the target range is
    // undefined.
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r < -32768.0)
        return -32768;
    if (r > 32767.0)
        return 32767;
    return std::int16_t(r);
}

QString boundText(double value, const QString &format)
{
    const QString shown = fmtnum(value, format);
    bool ok = false;
    // ok is needed besides the comparison because a failed read returns 0.0, which would match a
    // bound of 0. With "0.##" in a German locale, 0.123 shows as 0,12, reads back unequal and goes
    // to exactNumberText.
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
        // Only optional places lose their zeros: in a German locale 2 gives "2,00", which "0.0#"
        // cuts to "2,0" and "0.##" to "2".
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
        // 1E+15 replaces its 16 digits, but 123456789012345678 stays fixed: 18 characters against
        // 20 for 1,23456789012346E+17.
        if (exponent.size() < text.size())
            return exponent;
    }
    return text;
}

} // namespace lorimund
