#include "core/terms/termform.h"

#include "core/expr/evaluator_setup.h"
#include "core/expr/translate.h"
#include "core/model/row_terms.h"
#include "evaluator/evaluator.h"

#include <algorithm>

namespace lorimund {

namespace {

QString withoutBlanks(const QString &s)
{
    QString t = s;
    t.remove(QLatin1Char(' '));
    return t;
}

// A function has one variable, written as a name: a letter or "_", then letters,
// digits and "_".
bool isVariableName(const QString &v)
{
    if (v.isEmpty() || !(v[0].isLetter() || v[0] == QLatin1Char('_')))
        return false;
    return std::all_of(v.begin(), v.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
}

// Why the text between the brackets of a definition cannot be its variable.
QString variableProblem(const QString &name, const QString &variable)
{
    if (isVariableName(variable))
        return {};
    const QString written = name + QLatin1Char('(') + variable + QLatin1Char(')');
    if (variable.contains(QLatin1Char(',')) || variable.contains(QLatin1Char(';')))
        return QStringLiteral("Nur eine Variable erlaubt: ") + written + QLatin1Char('!');
    return QStringLiteral("Ungültiger Variablenname in ") + written + QLatin1Char('!');
}

} // namespace

bool termform::isPolarHead(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    return t.startsWith(QLatin1String("polar:"), Qt::CaseInsensitive);
}

QString termform::checkPolarRow(int i)
{
    PlotModel &m = model_;
    FunctionRow &row = m.doc.fn[i];
    const QString usage = QStringLiteral("Polarkurven schreibt man als polar: r(φ) = …!");
    // After "polar:" the name of the radius, with (φ), (phi) or nothing after it.
    const QString t = withoutBlanks(fnam[i]).mid(6);
    const int p = int(t.indexOf(QLatin1Char('=')));
    if (p < 0)
        return usage;
    if (t.indexOf(QLatin1Char('='), p + 1) >= 0)
        return QStringLiteral("Zu viele Gleichheitszeichen!");
    QString radius = t.left(p);
    for (const QString &variable : {QStringLiteral("(φ)"), QStringLiteral("(ϕ)"), QStringLiteral("(phi)")})
        if (radius.endsWith(variable, Qt::CaseInsensitive)) {
            radius.chop(variable.size());
            break;
        }
    if (!isVariableName(radius))
        return usage;
    const QString &text = fnam[i];
    QString term = trimBlanks(text.mid(text.indexOf(QLatin1Char('=')) + 1));
    if (term.isEmpty())
        return QStringLiteral("Funktionsterm fehlt!");
    const QString name = QStringLiteral("polar:") + radius;
    for (int k = 0; k < i; ++k)
        if (m.doc.fn[k].def.name.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Funktionsname ") + name + QStringLiteral(" wird bereits verwendet!");
    // Entries store the angle as phi: they stay Windows-1252 text.
    term.replace(QChar(0x03C6), QStringLiteral("phi")).replace(QChar(0x03D5), QStringLiteral("phi"));
    row.def.name = name;
    row.def.variable = QStringLiteral("phi");
    row.def.term = term;
    m.derived.fn[i].evalTerm =
        replaceName(term, row.def.variable, QStringLiteral(" !") + m.derived.internalVar + QStringLiteral("! "), 3);
    row.def.makePolar();
    fnam[i] = termsViewText(i);
    ++m.derived.definedCount;
    return {};
}

bool termform::takeImplicit(int i)
{
    PlotModel &m = model_;
    FunctionRow &row = m.doc.fn[i];
    QString text = fnam[i];
    // The form entries store the row in.
    const QString head = kImplicitName + QLatin1Char('(') + kImplicitVariables + QStringLiteral(")=");
    if (withoutBlanks(text).startsWith(head, Qt::CaseInsensitive))
        text = text.mid(text.indexOf(QLatin1Char('=')) + 1);
    const int eq = int(text.indexOf(QLatin1Char('=')));
    if (eq < 0 || text.indexOf(QLatin1Char('='), eq + 1) >= 0)
        return false;
    const QString left = trimBlanks(text.left(eq)), right = trimBlanks(text.mid(eq + 1));
    if (left.isEmpty() || right.isEmpty())
        return false;
    // x and y become the evaluator's variables.
    const QString x = QStringLiteral(" !") + m.derived.internalVar + QStringLiteral("! ");
    const QString y = QLatin1Char(' ') + m.derived.internalVarY + QLatin1Char(' ');
    const auto mark = [&](const QString &side) {
        return replaceName(replaceName(side, QStringLiteral("x"), x, 3), QStringLiteral("y"), y, 3);
    };
    const QString f = mark(left), g = mark(right);
    // Without y it is no curve in the plane but a mistyped function (sin(x) = x).
    if (replaceName(left + QLatin1Char('+') + right, QStringLiteral("y"), y, 3) ==
        trimBlanks(left + QLatin1Char('+') + right))
        return false;
    row.def.name = kImplicitName;
    row.def.variable = kImplicitVariables;
    row.def.term = left + QStringLiteral(" = ") + right;
    m.derived.fn[i].evalTerm = QLatin1Char('(') + f + QStringLiteral(")-(") + g + QLatin1Char(')');
    row.def.makeImplicit();
    fnam[i] = termsViewText(i);
    ++m.derived.definedCount;
    return true;
}

termform::termform(PlotModel &model, Evaluator &evaluator, Host &host, const MenuTree &menu, MenuTree &popupMenu,
                   TermPeers &peers)
    : model_(model), ev_(evaluator), host_(host), menu_(menu), popupMenu_(popupMenu), peers_(peers)
{
}

QString termform::termsViewText(int row) const
{
    const FunctionRow &r = model_.doc.fn[row];
    if (r.def.name.isEmpty())
        return {};
    // An equation row, also as an entry has just read it.
    if (r.def.isImplicit() || (r.def.name == kImplicitName && r.def.variable == kImplicitVariables))
        return r.def.term;
    return r.def.name + QLatin1Char('(') + r.def.variable + QStringLiteral(") = ") + r.def.term;
}

QString termform::checknames()
{
    if (viewState != 0)
        return {};
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    const int last = std::min<int>(m.doc.lastRow, kRowCount - 1);

    QString err;
    int placeholders = 0;
    m.derived.definedCount = 0;
    m.derived.functionNameList = QStringLiteral(":");
    m.derived.curveXList = QStringLiteral(":");
    m.derived.namePool = initialNamePool();
    // Names are case-insensitive for the evaluator, so a row F also takes f.
    for (int i = 0; i <= last; ++i)
        if (m.doc.fn[i].def.name.size() == 1)
            m.derived.namePool.remove(m.doc.fn[i].def.name.toLower());

    for (int i = 0; i <= last; ++i) {
        FunctionRow &row = m.doc.fn[i];
        QString t = withoutBlanks(fnam[i]);
        row.def.name.clear();
        m.derived.fn[i].evalTerm.clear();
        row.def.variable.clear();
        if (t.isEmpty())
            continue;
        // A polar curve: its head can be no function's name, so no row that is a
        // function has this form.
        if (isPolarHead(t)) {
            if (err.isEmpty())
                err += checkPolarRow(i);
            continue;
        }

        int p = int(t.indexOf(QLatin1Char('=')));
        if (p < 0) {
            // A row without "=" gets the first free one-letter name and the variable x.
            const QString prefix = m.derived.namePool.left(1) + QStringLiteral("(x)=");
            t = prefix + t;
            p = int(prefix.size()) - 1;
        }
        if (t.indexOf(QStringLiteral("=="), p) >= 0) {
            err += QStringLiteral("Zu viele Gleichheitszeichen!");
            continue;
        }

        QString left = t.left(p);
        int a = int(left.indexOf(QLatin1Char('(')));
        int b = int(left.indexOf(QLatin1Char(')')));
        if (a > b)
            std::swap(a, b);
        QString variable;
        if (a < 0 || b < 0) {
            variable = QStringLiteral("x");
        } else if (b == a + 1) {
            variable = QStringLiteral("x");
            left = trimBlanks(left.left(a));
        } else {
            variable = left.mid(a + 1, b - a - 1);
            left = trimBlanks(left.left(a));
        }
        row.def.variable = variable;

        if (!err.isEmpty())
            continue;
        // What this check refuses as a function may be an equation in x and y; a
        // second row of a function's name stays refused.
        if (left.isEmpty()) {
            if (takeImplicit(i))
                continue;
            err += QStringLiteral("Funktionsname fehlt!");
            continue;
        }
        if (trimBlanks(t.mid(p + 1)).isEmpty()) {
            err += QStringLiteral("Funktionsterm fehlt!");
            continue;
        }
        if (const QString problem = variableProblem(left, variable); !problem.isEmpty()) {
            // A name with variables in brackets, m(x,y), is a function typed wrongly;
            // implizit(x,y) is the head entries store an equation under.
            const bool storedHead =
                left.compare(kImplicitName, Qt::CaseInsensitive) == 0 && variable == kImplicitVariables;
            if ((storedHead || !isVariableName(left)) && takeImplicit(i))
                continue;
            err += problem;
            continue;
        }
        const QString probe = left + QStringLiteral("(1)");
        if (evaluate(ev, probe).ok()) {
            const QString key = QLatin1Char(':') + left + QLatin1Char(',');
            if (!m.derived.functionNameList.contains(key, Qt::CaseInsensitive) && takeImplicit(i))
                continue;
            err += QStringLiteral("Funktionsname ") + left + QStringLiteral(" wird bereits verwendet!");
            continue;
        }
        ev.evDefineFunction(utf8(left + argText(m) + QStringLiteral("=1")));
        ++placeholders;
        if (const Evaluation r = evaluate(ev, probe); !r.ok()) {
            if (takeImplicit(i))
                continue;
            err += errorText(r) + QStringLiteral(": ") + r.data.toLower();
        } else {
            row.def.name = left;
            if (left.size() == 1)
                m.derived.namePool.remove(left.toLower());
            // The term as typed, with its blanks; a row without "=" is all term.
            const QString &text = fnam[i];
            const int eq = int(text.indexOf(QLatin1Char('=')));
            const QString term = trimBlanks(text.mid(eq + 1));
            m.derived.fn[i].evalTerm =
                replaceName(term, variable, QStringLiteral(" !") + m.derived.internalVar + QStringLiteral("! "), 3);
            row.def.term = term;
            // Before the text is rewritten: a row that was an equation shows as one.
            row.def.makeFunction();
            fnam[i] = termsViewText(i);
            ++m.derived.definedCount;
            m.derived.functionNameList += left + QLatin1Char(',') + QString::number(i) + QLatin1Char(':');
            if (left.startsWith(QLatin1Char('x')))
                m.derived.curveXList += left.mid(1) + QLatin1Char(',') + QString::number(i) + QLatin1Char(':');
        }
    }

    checkxy();
    if (placeholders > 0)
        ev.evReleaseExpr(placeholders);
    if (err.isEmpty())
        showerror(QStringLiteral("o.k."), kButtonFace);
    else
        showerror(err, kCheckErrorColour);
    return err;
}

void termform::checkxy()
{
    PlotModel &m = model_;
    if (m.derived.curveXList == QLatin1String(":"))
        return;
    const int last = std::min<int>(m.doc.lastRow, kRowCount - 1);
    for (int i = 0; i <= last; ++i) {
        const QString &name = m.doc.fn[i].def.name;
        if (!name.startsWith(QLatin1Char('y')))
            continue;
        const QString key = QLatin1Char(':') + name.mid(1) + QLatin1Char(',');
        const int at = int(m.derived.curveXList.indexOf(key));
        if (at < 0)
            continue;
        const int from = at + int(key.size());
        const int to = int(m.derived.curveXList.indexOf(QLatin1Char(':'), from));
        bool ok = false;
        const int k = m.derived.curveXList.mid(from, to - from).toInt(&ok);
        if (!ok || k < 0 || k >= kRowCount)
            continue;
        m.doc.fn[i].def.makeYPart();
        m.doc.fn[k].def.makeXPartOf(i);
    }
}

void termform::showerror(const QString &text, std::uint32_t colour)
{
    Label9 = text;
    Label9Colour = colour;
    emit changed();
}

} // namespace lorimund
