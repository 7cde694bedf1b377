/*
 * Writes and reads the timer and coupling parts of a parameter line. Each reader finds its
 * brackets, strips blanks and has finiteNumberOf evaluate what is inside. The writers return an
 * empty text when there is nothing to store, otherwise one with a leading blank, ready to be
 * appended to the line.
 */
#include "core/model/param_entry_text.h"

#include "core/expr/translate.h"
#include "core/model/number_text.h"

#include <cmath>

namespace lorimund {

namespace {

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// A code read from a file: its integer part, 0 for anything unusable.
int codeOf(std::optional<double> value)
{
    // The limit keeps the conversion to int in range.
    if (!value || std::fabs(*value) > 1e9)
        return 0;
    return int(std::trunc(*value));
}

} // namespace

QString timerStepText(double step, int mode)
{
    if (step == 0 || !std::isfinite(step))
        return QString();
    const QLatin1Char letter(mode == kTimerReverse ? 'h' : 'z');
    return QStringLiteral(" (") + letter + numberText(step) + QLatin1Char(')');
}

QString couplingCodeText(int mk, bool familyParam)
{
    const int code = (mk + 1) + (familyParam ? 4 : 0);
    if (code <= 0)
        return QString();
    return QStringLiteral(" [") + QString::number(code) + QLatin1Char(']');
}

std::optional<TimerSetting> readTimerStep(Evaluator &ev, const QString &line)
{
    const qsizetype open = line.indexOf(QLatin1Char('('));
    if (open < 0)
        return std::nullopt;
    const qsizetype close = line.indexOf(QLatin1Char(')'), open + 1);
    if (close < 0)
        return std::nullopt;
    const QString inner = withoutBlanks(line.mid(open + 1, close - open - 1));
    TimerSetting out;
    // "()" counts as a timer part: it gives step 0 in loop mode, not nullopt.
    if (inner.isEmpty())
        return out;
    out.mode = inner.front() == QLatin1Char('h') ? kTimerReverse : kTimerLoop;
    out.step = finiteNumberOf(ev, inner.mid(1)).value_or(0.0);
    return out;
}

std::optional<CouplingSetting> readCouplingCode(Evaluator &ev, const QString &line)
{
    const qsizetype open = line.indexOf(QLatin1Char('['));
    if (open < 0)
        return CouplingSetting{};
    const qsizetype close = line.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0)
        return std::nullopt;
    const int code = codeOf(finiteNumberOf(ev, withoutBlanks(line.mid(open + 1, close - open - 1))));
    CouplingSetting out;
    // The low two bits hold mk + 1 and the bit of value 4 the family flag: [6] gives (6 & 3) - 1 =
    // 1 with the flag set, and 0, also from an unreadable code, gives -1 without it.
    out.mk = (code & 3) - 1;
    out.familyParam = (code & 4) != 0;
    return out;
}

} // namespace lorimund
