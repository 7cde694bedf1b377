#include "core/expr/translate.h"

#include "core/expr/evaluator_setup.h"
#include "core/model/interpreter.h"
#include "core/model/plot_model.h"
#include "evaluator/evaluator.h"

#include <QByteArray>

#include <array>
#include <cmath>

namespace lorimund {

namespace {

// Superscript digits the user may type after a base.
bool isSuperscript(QChar c)
{
    return c == QChar(0x00B2) || c == QChar(0x00B3);
}

// A character that continues a name for the evaluator: letters (umlauts and ß
// included) and "_". Digits are handled by the callers.
bool isNameLetter(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Guards the derivative expansion: nested marks triple the text per level.
constexpr int kMaxExpandedLength = 100000;

void expandMark(QString &term, const QString &mark, const QString &templ, const QString &internalVar)
{
    int from = 0;
    while (term.size() <= kMaxExpandedLength) {
        const int at = int(term.indexOf(mark, from));
        if (at < 0)
            break;
        const QString group = bracketGroup(term, at);
        if (group.isEmpty()) {
            // Unclosed: leave the mark, so the term ends up refused.
            from = at + 1;
            continue;
        }
        QString replacement = templ;
        replacement.replace(internalVar, group);
        term.replace(mark + group.mid(1), replacement);
        from = at + int(group.size()) + 2;
    }
}

} // namespace

// Trims blanks only, as the row texts are written with blanks.
QString trimBlanks(const QString &s)
{
    int from = 0;
    int to = int(s.size());
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

QString argText(const PlotModel &model)
{
    return QLatin1Char('(') + model.internalVar + QLatin1Char(')');
}

QString variableText(const PlotModel &model, int row)
{
    return QLatin1Char('(') + model.fn[row].def.variable + QLatin1Char(')');
}

QString bracketGroup(const QString &text, int start)
{
    const int open = int(text.indexOf(QLatin1Char('('), std::max(start, 0)));
    if (open < 0)
        return {};
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')') && --depth == 0)
            return text.mid(open, i - open + 1);
    }
    return {};
}

int nameContext(int position, const QString &text, int length)
{
    int flags = 0;
    if (position > 0) {
        int k = position - 1;
        const QChar before = text[k];
        if (isNameLetter(before)) {
            flags |= kNameBefore;
        } else if (isAsciiDigit(before)) {
            // A digit belongs to a name when the run of digits follows a letter.
            while (k > 1 && isAsciiDigit(text[k - 1]))
                --k;
            if (k >= 1 && isNameLetter(text[k - 1]))
                flags |= kNameBefore;
        }
    }
    const int after = position + length;
    if (after < text.size()) {
        const QChar c = text[after];
        if (isNameLetter(c) || isAsciiDigit(c) || c == QLatin1Char('\'') || c == QLatin1Char('('))
            flags |= kNameAfter;
    }
    return flags;
}

QString replaceName(const QString &text, const QString &name, const QString &replacement, int mask)
{
    QString s = QLatin1Char(' ') + trimBlanks(text) + QLatin1Char(' ');
    if (name.isEmpty())
        return trimBlanks(s);
    int p = int(s.indexOf(name, 1));
    while (p >= 0) {
        if ((nameContext(p, s, int(name.size())) & mask) == 0) {
            s.replace(p, name.size(), replacement);
            p = int(s.indexOf(name, p + replacement.size()));
        } else {
            p = int(s.indexOf(name, p + name.size()));
        }
    }
    return trimBlanks(s);
}

QString logicalOps(const QString &term, int mode)
{
    static const std::array<const char *, 7> german = {"and", "und", "or", "oder", "xor", "eqv", "imp"};
    static const std::array<const char *, 7> evaluator = {"and", "and", "or", "or", "xor", "eqv", "imp"};
    QString s = term;
    for (std::size_t k = 0; k < german.size(); ++k) {
        const QString word = QLatin1String(german[k]);
        if (mode == 1)
            s.replace(QLatin1Char(' ') + word + QLatin1Char(' '), QLatin1Char(':') + word + QLatin1Char(':'));
        else if (mode == 2)
            s.replace(QLatin1Char(':') + word + QLatin1Char(':'),
                      QLatin1Char(' ') + QLatin1String(evaluator[k]) + QLatin1Char(' '));
    }
    return s;
}

QString expandDerivatives(const PlotModel &model, const QString &term, int row)
{
    const QString &n = model.fn[row].def.name;
    if (n.isEmpty())
        return term;
    const QString h = n + argText(model);
    const QString open = h.left(h.size() - 1); // n(_x
    const QString first = QStringLiteral("((") + open + QStringLiteral("+sw)-") + h + QStringLiteral(")/sw)");
    // The middle term is written with "*": the evaluator has no implicit product.
    const QString second = QStringLiteral("((") + open + QStringLiteral("+sw)-2*") + h + QLatin1Char('+') + open +
                           QStringLiteral("-sw))/sw^2)");
    QString s = term;
    expandMark(s, n + QStringLiteral("''("), second, model.internalVar);
    expandMark(s, n + QStringLiteral("'("), first, model.internalVar);
    return s;
}

QString translate(const PlotModel &model, const QString &term, bool checkOnly)
{
    QString s = logicalOps(term, 1);
    static const QString dropped = QStringLiteral("#~\"\u00A7$\u00B4`\u00B0 ");
    QString cleaned;
    cleaned.reserve(s.size());
    for (const QChar c : s)
        if (!dropped.contains(c))
            cleaned += c;
    s = cleaned;
    if (s.isEmpty())
        return {};
    s = logicalOps(s, 2);

    // "$" marks a decimal comma until the argument lists are known.
    s.replace(QLatin1Char(','), QLatin1Char('$'));
    s.replace(QLatin1Char('['), QLatin1Char('('));
    s.replace(QLatin1Char('{'), QLatin1Char('('));
    s.replace(QLatin1Char(']'), QLatin1Char(')'));
    s.replace(QLatin1Char('}'), QLatin1Char(')'));

    s.replace(QStringLiteral("fill"),
              QStringLiteral("(abs(ceil(Sin(pi/dichte*") + model.internalVar + QStringLiteral("/sw))))"));

    // Inside the argument lists of these functions ";" separates and "," is a decimal point.
    static const std::array<const char *, 6> multiArg = {"iif(", "wenn(", "min(", "max(", "log(", "exp("};
    for (const char *f : multiArg) {
        const QString fun = QLatin1String(f);
        int at = int(s.indexOf(fun));
        while (at >= 0) {
            const QString group = bracketGroup(s, at);
            if (!group.isEmpty()) {
                QString args = group;
                args.replace(QLatin1Char('$'), QLatin1Char('.'));
                args.replace(QLatin1Char(';'), QLatin1Char(','));
                s.replace(group, args);
            }
            at = int(s.indexOf(fun, at + 1));
        }
    }

    s.replace(QLatin1Char('$'), QLatin1Char('.'));
    s.replace(QLatin1Char('!') + model.internalVar + QLatin1Char('!'), model.internalVar);

    if (!checkOnly)
        for (int r = 0; r < model.rowCount && r < kRowCount; ++r)
            if (!model.fn[r].def.name.isEmpty())
                s = expandDerivatives(model, s, r);

    if (s.contains(QLatin1Char('\'')))
        return {};
    return s;
}

QString translateRow(PlotModel &model, Evaluator &ev, int row)
{
    QString s = model.fn[row].def.evalTerm;
    // A run of superscripts becomes one exponent: x²³ gives x^23.
    for (int p = int(s.size()) - 1; p >= 0; --p) {
        if (!isSuperscript(s[p]))
            continue;
        if (p == 0) {
            s = QStringLiteral("//");
            break;
        }
        s[p] = s[p] == QChar(0x00B2) ? QLatin1Char('2') : QLatin1Char('3');
        if (!isSuperscript(s[p - 1]))
            s.insert(p, QLatin1Char('^'));
    }

    QString translated = translate(model, s, false);
    translated.replace(QLatin1Char(':'), QLatin1Char('/'));
    model.fn[row].def.fTerm = translated;

    QString c = s;
    c.remove(QLatin1Char('\''));
    c = translate(model, c, true);
    c.replace(QLatin1Char(':'), QLatin1Char('/'));

    QString result;
    if (!c.isEmpty()) {
        const int placeholders = definePlaceholders(model, ev);
        ev.evParse(c.toUtf8().toStdString());
        releaseItems(ev, placeholders + 1);
        if (errorCode(ev) != everr::UnknownVariable)
            result = errorText(ev, -1);
        ev.evEval({});
    }
    return result;
}

double numberOf(Evaluator &ev, const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return ev.evEval(s.toUtf8().toStdString());
}

std::optional<double> finiteNumberOf(Evaluator &ev, const QString &text)
{
    const double v = numberOf(ev, text);
    const bool ok = ev.evGetError() == everr::None && std::isfinite(v);
    ev.evEval({});
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace lorimund
