#include "core/model/number_text.h"

#include <QLocale>

#include <cmath>

namespace lorimund {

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
