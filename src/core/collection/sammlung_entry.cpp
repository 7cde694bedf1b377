// The entry text: composing the thirteen fields from the plot on screen (addone,
// aktpuff) and interpreting the nine sections back into it (colget, colgetall).

#include "core/collection/sammlung.h"

#include "core/base/host.h"
#include "core/collection/settings.h"
#include "core/expr/translate.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"
#include "core/model/param_entry_text.h"

#include <QScopedValueRollback>

#include <cmath>
#include <limits>

namespace lorimund {

namespace {

// Both the separator written between lines and the one sectionLines splits at. A lone "\n" does
// not end a line: it is removed and the text on its two sides joins up.
const QString kCrLf = QStringLiteral("\r\n");

// Indexed by section number 1 to 9, hence the empty element 0. Section s holds what addone
// composes as field s + 1: "Intervalle" is section 4 and field 5.
const std::array<QString, 10> &sectionNames()
{
    static const std::array<QString, 10> names = {QString(),
                                                  QStringLiteral("Funktionsterme"),
                                                  QStringLiteral("Parameter"),
                                                  QStringLiteral("Parameter-Grenzen"),
                                                  QStringLiteral("Intervalle"),
                                                  QStringLiteral("Stammfunktionsgrenzen"),
                                                  QStringLiteral("Farben"),
                                                  QStringLiteral("Dicke"),
                                                  QStringLiteral("Linientyp"),
                                                  QStringLiteral("Andere")};
    return names;
}

QString invalidLine()
{
    return QStringLiteral("Ungültige Zeile!");
}
QString invalidRange()
{
    return QStringLiteral("Ungültige Intervallangabe!");
}
QString syntaxError()
{
    return QStringLiteral("Syntax-Fehler!");
}

// The lines a section's getfull loop hands on: non-empty, up to a line "end".
QStringList sectionLines(const QString &text)
{
    QStringList out;
    for (const QString &raw : text.split(kCrLf)) {
        QString line = raw;
        line.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        if (line.isEmpty())
            continue;
        // The match is exact, so a line such as " end" or "END" is handed on as data.
        if (line == QLatin1String("end"))
            break;
        out << line;
    }
    return out;
}

QString trimmedRight(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

} // namespace

// Composes one field from the model and the other windows without changing either. The formats
// must stay readable for the colget functions below, since an entry is drawn by parsing this text.
// A number without a case gives an empty text.
QString sammlung::addone(int k) const
{
    const PlotModel &m = model_;
    QString out;
    switch (k) {
    case 2:
        for (int i = 0; i <= m.doc.lastRow; ++i) {
            const FunctionRow &r = m.doc.fn[std::size_t(i)];
            // A hidden row f with the term x^2 becomes "f(x)=x^2 «aus". A row without name,
            // variable and term still writes "()=", which colgetFunctions takes as an empty row,
            // so the rows after it keep their index. The colour, width and line type lists depend
            // on that, as they go by position.
            out += r.def.name + QLatin1Char('(') + r.def.variable + QStringLiteral(")=") + r.def.term;
            if (!r.appearance.visible)
                out += QLatin1Char(' ') + offMarker();
            if (r.def.familyAllowed)
                out += QLatin1Char(' ') + familyMarker();
            // Tested against the table size, not lastRow, so the text can end in a line break.
            // sectionLines drops the empty line this leaves.
            if (i < kRowCount - 1)
                out += kCrLf;
        }
        break;
    case 3:
        for (int p = 0; p < kSlotCount; ++p) {
            const ParamSlot &s = m.doc.params[std::size_t(p)];
            const ParamVariable &v = m.derived.params[std::size_t(p)];
            if (!v.inUse())
                continue;
            QString name = v.paramName;
            // A lower limit of an integral is written under "u" and the name of its owning row,
            // such as "uf" for row f. The slot's own name is kept when the owner lies outside the
            // table.
            if (isIntegralSlot(p)) {
                const int owner = peers_.ownerRow(p);
                if (owner >= 0 && owner < kRowCount)
                    name = QStringLiteral("u") + m.doc.fn[std::size_t(owner)].def.name;
            }
            // Value, timer and coupling share one line, and colgetParams reads all three back from
            // it.
            out += name + QLatin1Char('=') + numberText(s.paramValue) +
                   timerStepText(s.paramTimerStep, s.paramTimerMode) +
                   couplingCodeText(peers_.couplingMode(p), p == m.doc.familyParam);
            if (p < kLastSlot)
                out += kCrLf;
        }
        break;
    case 4:
        // Slots below kFirstNodeSlot get no range line. The semicolon between the bounds leaves
        // the comma free as a decimal sign.
        for (int p = kFirstNodeSlot; p < kSlotCount; ++p) {
            const ParamSlot &s = m.doc.params[std::size_t(p)];
            const ParamVariable &v = m.derived.params[std::size_t(p)];
            if (!v.inUse())
                continue;
            out += v.paramName + QLatin1Char('[') + numberText(s.paramMin) + QLatin1Char(';') + numberText(s.paramMax) +
                   QLatin1Char(']');
            if (p < kLastSlot)
                out += kCrLf;
        }
        break;
    case 5: {
        const auto range = [&](const char *key, double lo, double hi) {
            return QLatin1String(key) + QLatin1Char('[') + numberText(lo) + QLatin1Char(';') + numberText(hi) +
                   QLatin1Char(']');
        };
        // The same interval as formulas. Axis 0, 1 and 2 stand for x, y and t, the numbering
        // colgetRanges gets back from its key table. Each typed line follows the numeric line of
        // its axis, and the reader applies them in that order.
        const auto typed = [&](const char *key, int axis) {
            return QLatin1String(key) + QLatin1Char('[') + peers_.rangeFormula(axis, false) + QLatin1Char(';') +
                   peers_.rangeFormula(axis, true) + QLatin1Char(']');
        };
        out = range("x", m.doc.xMin, m.doc.xMax) + kCrLf + typed("x$", 0) + kCrLf + range("y", m.doc.yMin, m.doc.yMax) +
              kCrLf + typed("y$", 1);
        bool curves = false;
        // The t interval is written only when a row below rowCount is the x part of a curve.
        for (int i = 0; i <= m.doc.lastRow; ++i)
            if (m.doc.fn[std::size_t(i)].def.isXPart() && i < m.doc.rowCount)
                curves = true;
        if (curves)
            out += kCrLf + range("t", m.doc.tMin, m.doc.tMax) + kCrLf + typed("t$", 2);
        for (int i = 0; i <= m.doc.lastRow; ++i) {
            const FunctionRow &r = m.doc.fn[std::size_t(i)];
            if (r.sampling.lowerBound.trimmed().isEmpty() && r.sampling.upperBound.trimmed().isEmpty())
                continue;
            // An open side is written as infinity: row f with lower bound 0 and no upper bound
            // gives "Df[0;+oo]". colgetRanges removes the "+oo" again, so the bound comes back
            // empty.
            out += kCrLf + QLatin1Char('D') + r.def.name + QLatin1Char('[') +
                   (r.sampling.lowerBound.isEmpty() ? QStringLiteral("-oo") : r.sampling.lowerBound) +
                   QLatin1Char(';') +
                   (r.sampling.upperBound.isEmpty() ? QStringLiteral("+oo") : r.sampling.upperBound) + QLatin1Char(']');
        }
        break;
    }
    case 6: {
        QStringList lines;
        for (int i = 0; i <= m.doc.lastRow; ++i) {
            const FunctionRow &r = m.doc.fn[std::size_t(i)];
            const RowTerms &t = m.derived.fn[std::size_t(i)];
            // Covers rows that are integrals themselves and rows whose term merely calls
            // integral(. The line has the "name=value" form, so section 5 can share the parameter
            // reader.
            if (t.isIntegral() || t.evalTerm.contains(QLatin1String("integral(")))
                lines << QStringLiteral("u") + r.def.name + QLatin1Char('=') + numberText(r.def.integralFrom);
        }
        out = lines.join(kCrLf);
        break;
    }
    case 7:
    case 8:
    case 9:
        for (int i = 0; i <= m.doc.lastRow; ++i) {
            const FunctionRow &r = m.doc.fn[std::size_t(i)];
            qint64 value = 0;
            // The colour belongs to the row's colour slot. It is written as a signed 32-bit
            // number, because colgetLists accepts just that range: 0x8000000F becomes -2147483633
            // and is cast back on reading.
            if (k == 7)
                value = std::int32_t(m.doc.colourTable[std::size_t(r.appearance.colourSlot) % kColourSlots]);
            else if (k == 8)
                value = r.appearance.lineWidth;
            else
                value = r.appearance.lineStyle;
            // The lists go by position; the name is for the reader's eye and must not
            // bring a colon of its own (a polar row's "polar:r").
            out += QString(r.def.name).remove(QLatin1Char(':')) + QLatin1Char(':') + QString::number(value) +
                   QLatin1Char(',');
        }
        break;
    case 10:
        out = settings_.getattribs();
        break;
    case 11:
        out = model_.doc.linesSource;
        break;
    case 12:
        out = peers_.pointsText();
        break;
    case AnalysisField:
        out = peers_.analysisText();
        break;
    default:
        break;
    }
    return out;
}

// Refreshes the session's entry buffer from field 2 on; elements 0 and 1 keep what they hold.
void sammlung::aktpuff()
{
    for (int k = 2; k < kFieldCount; ++k)
        model_.session.entryBuffer[std::size_t(k)] = addone(k);
}

// Composes the same fields as aktpuff but leaves the session's entry buffer alone, so it can be
// called while that buffer is still needed. Fields 0 and 1 are not filled.
EntryFields sammlung::currentPlot() const
{
    EntryFields fields;
    for (int k = 2; k < kFieldCount; ++k)
        fields[std::size_t(k)] = addone(k);
    return fields;
}

// Interprets section s (1 to 9) into the model. On failure it shows the section's name with the
// reader's message and returns false; what was taken over before the bad line stays. Sections 2, 5
// and 9 report no errors.
bool sammlung::colget(int s)
{
    const QStringList raw = sectionLines(txt[std::size_t(s)]);
    // Commas become points for the values read here; what is kept as typed (function
    // terms, range formulas, display intervals) keeps the user's decimal commas, which
    // the translation reads as points anyway.
    QStringList lines;
    // Lines are converted one for one, so raw and lines keep equal length and order. colgetRanges
    // indexes both with the same n.
    for (const QString &line : raw)
        lines << QString(line).replace(QLatin1Char(','), QLatin1Char('.'));
    QString error;
    bool ok = true;
    switch (s) {
    case 1:
        ok = colgetFunctions(raw, &error);
        break;
    case 2:
    case 5:
        ok = colgetParams(lines, false, &error);
        break;
    // Parameter bounds are stored as numbers only, so no typed copy is needed and the converted
    // lines serve for both arguments.
    case 3:
        ok = colgetRanges(lines, lines, false, &error);
        break;
    case 4:
        ok = colgetRanges(lines, raw, true, &error);
        break;
    case 6:
    case 7:
    case 8:
        ok = colgetLists(lines, s, &error);
        break;
    case 9:
        for (const QString &line : lines)
            settings_.setattribs(line, 0);
        break;
    default:
        break;
    }
    if (!ok)
        showerror(QStringLiteral("Eingabefeld \"") + sectionNames()[std::size_t(s)] + QStringLiteral("\": ") + error,
                  kErrorColour);
    return ok;
}

// Fills the function table from row 0 in the order of the lines. A bad line ends the reading with
// the earlier rows already written, and the editor and the pens are then not updated here.
bool sammlung::colgetFunctions(const QStringList &lines, QString *error)
{
    PlotModel &m = model_;
    int rows = 0;
    QString widths;
    bool ok = true;
    for (QString line : lines) {
        // Width lines are only collected here, since they refer to rows by name and those may
        // follow later. They do not count as rows.
        if (line.size() >= 2 && line.startsWith(QLatin1Char('$')) && line.endsWith(QLatin1Char('$'))) {
            widths += line;
            continue;
        }
        // Checked before the row is written, so the last row of the table is never filled from
        // text. Empty rows count towards the limit too.
        if (rows >= kRowCount - 1) {
            *error = QStringLiteral("Mehr als 12 Funktionsgleichungen!");
            ok = false;
            break;
        }
        bool visible = true;
        // "(aus)" hides the row only at the very end of the line, whereas the two markers below
        // are found anywhere in it. All of them must be gone before the split, or they would
        // become part of the term.
        if (line.endsWith(QLatin1String("(aus)"))) {
            visible = false;
            line = trimmedRight(line.left(line.size() - 5));
        }
        if (line.contains(offMarker())) {
            visible = false;
            line = trimmedRight(line.remove(offMarker()));
        }
        bool family = false;
        if (line.contains(familyMarker())) {
            family = true;
            line = trimmedRight(line.remove(familyMarker()));
        }
        // Only the first "=", the first "(" and the first ")" after it count, and both brackets
        // must precede the "=". In "f(x)=2*(x+1)" they sit at 4, 1 and 3, giving the name f, the
        // variable x and the term 2*(x+1); brackets in the term do no harm.
        const qsizetype e = line.indexOf(QLatin1Char('='));
        const qsizetype l = line.indexOf(QLatin1Char('('));
        const qsizetype r = l < 0 ? -1 : line.indexOf(QLatin1Char(')'), l);
        if (l < 0 || r < 0 || e < 0 || l >= e || r >= e) {
            *error = invalidLine();
            ok = false;
            break;
        }
        FunctionRow &row = m.doc.fn[std::size_t(rows)];
        RowTerms &terms = m.derived.fn[std::size_t(rows)];
        row.appearance.visible = visible;
        row.def.familyAllowed = family;
        row.def.variable = line.mid(l + 1, r - l - 1).trimmed();
        row.def.term = line.mid(e + 1).trimmed();
        // A row without a term loses its name and counts as unused, but it still takes up its
        // place in the table.
        row.def.name = row.def.term.isEmpty() ? QString() : line.left(l).trimmed();
        terms.evalTerm = row.def.name.isEmpty() ? QString() : row.def.term;
        // The pool is searched in lower case, so the names F and f use up the same letter.
        if (row.def.name.size() == 1)
            m.derived.namePool.remove(row.def.name.toLower());
        ++rows;
    }
    if (!ok)
        return false;
    // The editor builds its rows from the function table, so this has to come after the loop
    // above.
    peers_.initTermEditor(rows);
    // "$" lines: a function name followed by a single digit, its line width.
    widths.remove(QLatin1Char('$'));
    // "$f2g1$" arrives as "f2g1": the digit at 1 closes the name f with width 2, the digit at 3
    // closes g with width 1. Every digit ends a name, and every row bearing that name gets the
    // width.
    qsizetype start = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        if (!widths[i].isDigit())
            continue;
        const QString name = widths.mid(start, i - start).trimmed();
        const std::int16_t d = std::int16_t(widths[i].digitValue());
        start = i + 1;
        for (int j = 0; j <= m.doc.lastRow; ++j) {
            FunctionRow &row = m.doc.fn[std::size_t(j)];
            if (!row.def.name.isEmpty() && row.def.name.compare(name, Qt::CaseInsensitive) == 0) {
                row.appearance.lineWidth = d;
                // The width is also kept per colour slot, so both places must be set together, as
                // colgetLists does too.
                m.doc.slotLineWidth[std::size_t(row.appearance.colourSlot) % kRowCount] = d;
            }
        }
    }
    peers_.makepens(1);
    return true;
}

// Reads the parameter values and, as section 5, the lower limits of integrals. Lines without "="
// and names that findParam does not know are skipped, so the result is always true and never stops
// the chain in colgetall.
bool sammlung::colgetParams(const QStringList &lines, bool, QString *)
{
    PlotModel &m = model_;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString rest = line.mid(eq + 1);
        // The value ends where the bracketed additions begin. A "[" is looked for only if the line
        // has no "(" after the "=".
        qsizetype cut = rest.indexOf(QLatin1Char('('));
        if (cut < 0)
            cut = rest.indexOf(QLatin1Char('['));
        const QString valueText = (cut < 0 ? rest : rest.left(cut)).trimmed();
        const int slot = m.findParam(name);
        if (slot < 0)
            continue;
        // A value that gives no finite number leaves the slot's value alone; timer and coupling
        // are still read from the line.
        if (const auto v = finiteNumberOf(evaluator_, valueText))
            peers_.setParamValue(slot, *v);
        if (const auto timer = readTimerStep(evaluator_, line)) {
            m.doc.params[std::size_t(slot)].paramTimerStep = timer->step;
            m.doc.params[std::size_t(slot)].paramTimerMode = timer->mode;
        }
        if (const auto coupling = readCouplingCode(evaluator_, line)) {
            peers_.setCouplingMode(slot, coupling->mk);
            // A line without the family mark does not clear familyParam; it stays as it was.
            if (coupling->familyParam)
                m.doc.familyParam = std::int16_t(slot);
        }
    }
    return true;
}

// Reads "name[lower;upper]" lines. With intervals false they are parameter bounds and unknown
// names are skipped; with intervals true they are axis and display intervals, and an unknown start
// of line is an error. Lines before a faulty one have already taken effect.
bool sammlung::colgetRanges(const QStringList &lines, const QStringList &typed, bool intervals, QString *error)
{
    // The order carries meaning: keys 0 to 2 are the axis numbers for numeric bounds, keys 3 to 5
    // are those plus 3 for the typed formulas, and key 6 is accepted but ignored.
    static const std::array<QString, 7> keys = {QStringLiteral("x["),      QStringLiteral("y["),  QStringLiteral("t["),
                                                QStringLiteral("x$["),     QStringLiteral("y$["), QStringLiteral("t$["),
                                                QStringLiteral("Attribs=")};
    PlotModel &m = model_;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        int key = -1;
        bool display = false;
        if (intervals) {
            if (line.startsWith(QLatin1Char('D')) && line.contains(QLatin1Char('['))) {
                display = true;
            } else {
                for (int k = 0; k < int(keys.size()) && key < 0; ++k)
                    if (line.startsWith(keys[std::size_t(k)]))
                        key = k;
                if (key < 0) {
                    *error = invalidLine();
                    return false;
                }
                if (key == 6)
                    continue;
            }
        }
        const qsizetype open = line.indexOf(QLatin1Char('['));
        const QString name = (open < 0 ? line : line.left(open)).trimmed();
        const QString rest = open < 0 ? QString() : line.mid(open + 1);
        const qsizetype semi = rest.indexOf(QLatin1Char(';'));
        const qsizetype close = semi < 0 ? -1 : rest.indexOf(QLatin1Char(']'), semi + 1);
        if (open < 0 || semi < 0 || close < 0) {
            *error = invalidRange();
            return false;
        }
        const QString lower = rest.left(semi);
        const QString upper = rest.mid(semi + 1, close - semi - 1);
        // The same places in the line as typed ("," and "." have the same length).
        const QString typedRest = typed[n].mid(open + 1);
        // For "x$[0,5;1,5]" the converted rest is "0.5;1.5]" with semi 3 and close 7, so the typed
        // bounds are "0,5" and "1,5", commas intact.
        const QString typedLower = typedRest.left(semi);
        const QString typedUpper = typedRest.mid(semi + 1, close - semi - 1);
        if (!intervals) {
            const int slot = m.findParam(name);
            if (slot < 0)
                continue;
            // Both bounds must be finite numbers, otherwise the slot keeps its whole range; one
            // side alone is not taken.
            const auto lo = finiteNumberOf(evaluator_, lower);
            const auto hi = finiteNumberOf(evaluator_, upper);
            if (lo && hi)
                peers_.setParamRange(slot, *lo, *hi);
        } else if (display) {
            const QString rowName = name.mid(1).remove(QLatin1Char('!'));
            // Infinity is stored as an empty bound. The signed forms must go first: removing "oo"
            // from "-oo" would leave a stray "-".
            const auto clean = [](QString t) {
                return t.remove(QStringLiteral("-oo")).remove(QStringLiteral("+oo")).remove(QStringLiteral("oo"));
            };
            // Needs the names from section 1 in the table. Only the first row with the name gets
            // the interval, and a name without a row is ignored.
            for (int i = 0; i <= m.doc.lastRow; ++i) {
                FunctionRow &row = m.doc.fn[std::size_t(i)];
                if (!row.def.name.isEmpty() && row.def.name.compare(rowName, Qt::CaseInsensitive) == 0) {
                    row.sampling.lowerBound = clean(typedLower);
                    row.sampling.upperBound = clean(typedUpper);
                    break;
                }
            }
        } else if (key >= 3) {
            peers_.setRangeFormulas(key - 3, typedLower, typedUpper);
        } else {
            peers_.applyRange(key, lower, upper);
        }
    }
    return true;
}

// Reads the lists of colours (6), widths (7) and line types (8). The place in the list picks the
// row, and the name before the colon is not compared. Anything up to a "=" is dropped, and each
// line starts again at row 0.
bool sammlung::colgetLists(const QStringList &lines, int section, QString *error)
{
    PlotModel &m = model_;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString list = eq < 0 ? line : line.mid(eq + 1);
        int k = 0;
        // The list's commas have become points in colget: "f:255,g:0," arrives as "f:255.g:0." and
        // gives row 0 the value 255 and row 1 the value 0. The empty piece at the end is skipped
        // without advancing k. Values must therefore be whole numbers, since a decimal part would
        // be split off as an item without a colon.
        for (const QString &item : list.split(QLatin1Char('.'))) {
            if (item.trimmed().isEmpty())
                continue;
            const qsizetype colon = item.indexOf(QLatin1Char(':'));
            if (colon < 0) {
                *error = syntaxError();
                return false;
            }
            // Items beyond the table are ignored, though they still need their colon.
            if (k >= kRowCount) {
                ++k;
                continue;
            }
            const auto v = finiteNumberOf(evaluator_, item.mid(colon + 1));
            // An unreadable value becomes NaN, which fails every comparison below and so ends in
            // the syntax error. The range checks must stay ahead of the integer casts, which are
            // undefined for values that do not fit.
            const double r = v ? std::nearbyint(*v) : std::numeric_limits<double>::quiet_NaN();
            const bool fits32 =
                r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max();
            const bool fits16 = r >= -32768 && r <= 32767;
            if (section == 6 ? !fits32 : !fits16) {
                *error = syntaxError();
                return false;
            }
            FunctionRow &row = m.doc.fn[std::size_t(k)];
            if (section == 6) {
                // Rows that share a colour slot share the colour, so the later item in the list
                // wins.
                m.doc.colourTable[std::size_t(row.appearance.colourSlot) % kColourSlots] =
                    std::uint32_t(std::int32_t(r));
            } else if (section == 7) {
                row.appearance.lineWidth = std::int16_t(r);
                m.doc.slotLineWidth[std::size_t(row.appearance.colourSlot) % kRowCount] = std::int16_t(r);
            } else {
                row.appearance.lineStyle = std::int16_t(r);
            }
            ++k;
        }
    }
    peers_.makepens(1);
    return true;
}

// Draws the nine section texts as the plot on screen. The order matters: section 1 comes before
// all those that refer to rows by name or position. When section 1 fails, the other sections
// except 9 are not read, but the windows are still brought up to date with the table.
void sammlung::colgetall()
{
    PlotModel &m = model_;
    {
        // busy is raised to at least 1 and both flags fall back by themselves at the end of the
        // block. They are set before processEvents, so handlers that run there already see them.
        const QScopedValueRollback busy(m.session.busy, std::int16_t(std::max<int>(1, m.session.busy + 1)));
        const QScopedValueRollback interpreting(interpreting_, true);
        host_.processEvents();
        m.resetFunctionTable();
        // Cleared beforehand because colgetParams sets a timer only when the line holds one;
        // otherwise the previous plot's timers would stay.
        for (ParamSlot &s : m.doc.params) {
            s.paramTimerStep = 0;
            s.paramTimerMode = 0;
        }
        // Set before any section is read, so that an error message replaces it and it remains only
        // if none is shown.
        showerror(QStringLiteral("O.k."), kButtonFace);
        bool ok = colget(9);
        if (colget(1)) {
            // A faulty interval section is noted but does not stop the rest; only the display text
            // is not rebuilt.
            if (colget(4))
                peers_.makedtxt();
            else
                ok = false;
            peers_.rebuildPoints();
            peers_.takeLines();
            // The first section to fail keeps those after it from being read. The earlier result
            // stands last in the chain because in front it would, after an interval error, skip
            // all these sections.
            ok = colget(6) && colget(7) && colget(8) && colget(2) && colget(3) && colget(5) && ok;
            peers_.markFamilyRows();
        } else {
            ok = false;
        }
        peers_.initTermEditor(m.doc.rowCount);
        peers_.setupIntegrals();
        peers_.refreshParamWindows();
        settings_.saveini();
        (void)ok;
    }
    // Runs after the block, when busy and interpreting_ have their former values again.
    peers_.redraw();
    emit changed();
}

} // namespace lorimund
