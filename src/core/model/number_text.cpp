#include "core/model/number_text.h"

#include <QLocale>

#include <cmath>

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
    const int places = digits - 1 - int(std::floor(std::log10(scale)));
    if (places > 300 || places < -300)
        return value;
    double rounded;
    if (places >= 0) {
        const double p = std::pow(10.0, places);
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

} // namespace lorimund
