#include "core/model/interpreter.h"

#include "core/expr/evaluator_setup.h"
#include "core/expr/translate.h"
#include "core/model/integral.h"
#include "core/model/plot_model.h"
#include "core/model/row_terms.h"
#include "core/base/host.h"
#include "core/base/menu.h"
#include "core/base/menu_names.h"
#include "evaluator/evaluator.h"

#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSet>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace lorimund {

namespace {

// Reads the number after `at` up to `stop` in a bookkeeping text such as "[a]26;".
int numberAfter(const QString &text, int at, QChar stop)
{
    int end = int(text.indexOf(stop, at));
    if (end < 0)
        end = int(text.size());
    bool ok = false;
    const int n = text.mid(at, end - at).toInt(&ok);
    return ok ? n : -1;
}

// One family parameter found in this run that had no slot before.
struct NewParam {
    QString name;
    Evaluator::Handle handle;
};

// A message about a row, named as the user wrote it: "f(t): ..." with the row's own
// variable in place of the internal one.
QString rowMessage(const PlotModel &m, int row, QString text)
{
    const QString variable = m.doc.fn[std::size_t(row)].def.variable;
    if (!variable.isEmpty())
        text.replace(QRegularExpression(QStringLiteral("(?<![\\w.])") +
                                        QRegularExpression::escape(m.derived.internalVar) +
                                        QStringLiteral("(?![\\w.])")),
                     variable);
    return m.doc.fn[std::size_t(row)].def.name + variableText(m, row) + QStringLiteral(": ") + text;
}

} // namespace

// Working state of one run of the interpreter.
struct Interpreter::Run {
    QString status;                  // shown at the end, empty = success
    QString familyName;              // name of the family parameter before the run
    std::vector<int> freeSlots;      // family slots still free, lowest first
    std::vector<NewParam> newParams; // parameters that had no slot before
    bool showNewParams = false;      // their slider windows appear (not inside a batch)
    // Names defined as parameters in this run: the evaluator must never report one of
    // them unknown again; if it does, the line is refused instead of looped on.
    QSet<QString> definedNames;
    // New parameters left without a slot when the family slots ran out.
    std::vector<NewParam> refused;
    // Per row, the rows whose functions its term calls directly (bit r: row r).
    std::array<std::uint32_t, kRowCount> calls{};
};

Interpreter::Interpreter(PlotModel &model, Evaluator &evaluator, Host &host, const MenuTree &menu,
                         InterpreterPeers &peers)
    : model_(model), ev_(evaluator), host_(host), menu_(menu), peers_(peers)
{
}

bool Interpreter::interpretAll()
{
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    Run run;

    const std::int16_t savedBusy = m.session.busy;
    run.showNewParams = savedBusy == 0;
    const QString tooMany =
        QStringLiteral("Fehler: mehr als ") + QString::number(kLastSlot) + QStringLiteral(" Parameter!");
    bool complete = false;
    {
        const QScopedValueRollback busy(m.session.busy, std::int16_t(1));
        stopAnimation();
        resetEvaluatorState(ev, m);

        m.derived.paramMemo.clear();
        m.derived.paramIndex = QStringLiteral(":");
        run.status = peers_.checknames();
        if (m.doc.familyParam >= 0 && m.doc.familyParam < kSlotCount)
            run.familyName = m.derived.params[m.doc.familyParam].paramName;

        peers_.rescale();
        ev.evSetVariable(m.derived.varSw, 1);

        translateRows(run);
        setupAuxSlots(m, ev, peers_, peers_.graphPicWidth());
        hideStaleAuxWindows();
        memoriseParams(run);
        detectParams(run);
        freeVanishedParams();
        complete = assignNewParams(run);
        if (!complete) {
            // The rows that need a parameter without a slot are not drawn; the others are.
            refuseRowsUsing(run);
            // Once per change of the formulas: moving from row to row applies them again.
            const QString formulas = formulasText();
            if (formulas != refusedFormulas_) {
                refusedFormulas_ = formulas;
                host_.messageBox(tooMany, QString(), Host::Icon::Critical, Host::Buttons::Ok);
            }
        } else {
            refusedFormulas_.clear();
        }

        if (m.findParam(run.familyName) == -1)
            m.doc.familyParam = -1;
        if (savedBusy == 0 && menu_.isChecked(QLatin1String(menu::mn_spal)))
            peers_.refpar();
        if (savedBusy == 0 && menu_.isChecked(QLatin1String(menu::mn_pardock)))
            peers_.arrangeParamWindows();
    }

    const QString undefined = defineAll();
    if (!undefined.isEmpty())
        run.status = undefined;
    if (!complete)
        run.status = run.status.isEmpty() ? tooMany : tooMany + QStringLiteral("; ") + run.status;
    if (run.status.isEmpty())
        peers_.showTermStatus(QStringLiteral("Ok."), false);
    else
        peers_.showTermStatus(run.status, true);

    // The interval window parses its bound formulas and marks their parameters.
    peers_.parseFormulas();
    markFamilyRows();
    peers_.docalc();
    return complete;
}

QString Interpreter::formulasText() const
{
    const PlotModel &m = model_;
    QString t;
    for (int i = 0; i < std::clamp<int>(m.doc.rowCount, 0, kRowCount); ++i)
        t += m.doc.fn[std::size_t(i)].def.name + QLatin1Char('=') + m.derived.fn[std::size_t(i)].evalTerm +
             QLatin1Char('\n');
    return t + m.doc.linesText + QLatin1Char('\n') + m.doc.pointsText + QLatin1Char('\n') + m.doc.intervalFormulaText;
}

void Interpreter::refuseRowsUsing(const Run &run)
{
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    if (run.refused.empty())
        return;
    // Released, the refused names are unknown again: a row whose term, or a function
    // it calls, uses one fails with code 3.
    for (const NewParam &p : run.refused)
        ev.evReleaseVariable(p.handle);
    const int R = std::clamp<int>(m.doc.rowCount, 0, kRowCount);
    for (int i = 0; i < R; ++i) {
        RowTerms &d = m.derived.fn[std::size_t(i)];
        if (d.fTerm.isEmpty())
            continue;
        const int placeholders = definePlaceholders(m, ev);
        const bool needsRefused = evaluate(ev, d.fTerm + d.calledTerms).code == everr::UnknownVariable;
        ev.evReleaseExpr(placeholders);
        if (needsRefused) {
            d.fTerm.clear();
            d.intTerm.clear();
        }
    }
}

void Interpreter::stopAnimation()
{
    peers_.stopAllTimers();
}

void Interpreter::translateRows(Run &run)
{
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    const int R = std::clamp<int>(m.doc.rowCount, 0, kRowCount);
    const bool autoIntegral = menu_.isChecked(QLatin1String(menu::mn_autoint));
    for (int i = 0; i < R; ++i) {
        const QString e = translateRow(m, ev, i);
        if (!e.isEmpty()) {
            m.derived.fn[i].fTerm.clear();
            if (!run.status.isEmpty())
                run.status += QStringLiteral("; ");
            run.status += rowMessage(m, i, e);
        }
        m.derived.fn[i].intTerm = integrandOf(m.derived.fn[i].fTerm);
        if (autoIntegral) {
            // A lower-limit window the user closed stays closed while its row stays an
            // integral function; it comes back when the row becomes one again.
            if (m.derived.fn[i].intTerm.isEmpty()) {
                peers_.showSlider(i, false);
                peers_.forgetSliderClosed(i);
            } else if (!peers_.sliderClosedByUser(i)) {
                peers_.showSlider(i, true);
            }
        }
    }
    for (int i = R; i < kRowCount; ++i) {
        m.derived.fn[i].fTerm.clear();
        m.derived.fn[i].intTerm.clear();
    }
    for (RowTerms &row : m.derived.fn)
        row.calledTerms.clear();
}

void Interpreter::hideStaleAuxWindows()
{
    PlotModel &m = model_;
    for (int slot = 0; slot < kFirstNodeSlot; ++slot) {
        const int owner = std::clamp(peers_.sliderOwner(slot), 0, kRowCount - 1);
        if (peers_.sliderShown(slot) && m.derived.fn[owner].intTerm.isEmpty())
            peers_.showSlider(slot, false);
        const int nodeSlot = slot + kFirstNodeSlot;
        const int nodeOwner = std::clamp(peers_.sliderOwner(nodeSlot), 0, kRowCount - 1);
        if (peers_.sliderShown(nodeSlot) &&
            m.derived.params[nodeSlot].paramName != QStringLiteral("anz") + m.doc.fn[nodeOwner].def.name) {
            peers_.showSlider(nodeSlot, false);
            m.derived.params[nodeSlot].paramHandle = -1;
        }
    }
}

void Interpreter::memoriseParams(Run &run)
{
    PlotModel &m = model_;
    for (int slot = kFirstFamilySlot; slot <= kLastSlot; ++slot) {
        if (m.derived.params[slot].inUse())
            m.derived.paramMemo += QLatin1Char('[') + m.derived.params[slot].paramName + QLatin1Char(']') +
                                   QString::number(slot) + QLatin1Char(';');
        run.freeSlots.push_back(slot);
    }
}

QString Interpreter::checkLineText(int j, QString *label) const
{
    const PlotModel &m = model_;
    const int R = std::clamp<int>(m.doc.rowCount, 0, kRowCount);
    const int row = j < R ? j : (j > R + 2 ? j - R - 3 : -1);
    if (row >= 0) {
        *label = m.doc.fn[row].def.name;
        return m.derived.fn[row].fTerm;
    }
    QString t;
    if (j == R) {
        // Colour, equation and type of a line become one sum: the evaluator has no
        // implicit product, so fields separated by blanks would not parse.
        t = m.doc.linesText;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("+"));
        t.replace(QLatin1Char(':'), QLatin1Char('+'));
        t.remove(QStringLiteral("x="));
        t.remove(QStringLiteral("y="));
        t.remove(QStringLiteral("c="));
        *label = QStringLiteral("Geradenfenster");
    } else if (j == R + 1) {
        t = m.doc.pointsText;
        *label = QStringLiteral("Punktefenster");
    } else {
        // The bounds stand side by side in brackets, "(a)(b)"; join them into a sum.
        t = m.doc.intervalFormulaText;
        t.replace(QStringLiteral(")("), QStringLiteral(")+("));
        *label = QStringLiteral("Intervallfenster");
    }
    return t;
}

void Interpreter::detectParams(Run &run)
{
    // The rows, the lines, points and interval texts, then the rows once more without
    // placeholders to find which defined functions each row calls.
    const int R = std::clamp<int>(model_.doc.rowCount, 0, kRowCount);
    for (int j = 0; j < 2 * R + 3; ++j) {
        QString label;
        const QString t = checkLineText(j, &label);
        if (!t.trimmed().isEmpty())
            checkLine(run, t, label, j < R + 3 ? -1 : j - R - 3);
    }
    noteCalledTerms(run);
    refuseNestedIntegrals(run);
}

namespace {

// The rows reachable from row i through calls at any depth (bit r: row r), i itself excluded.
std::uint32_t rowsReached(const std::array<std::uint32_t, kRowCount> &calls, std::size_t i)
{
    std::uint32_t reached = calls[i];
    for (std::uint32_t grown = reached; grown;) {
        std::uint32_t next = 0;
        for (std::size_t r = 0; r < calls.size(); ++r)
            if (grown & (1u << r))
                next |= calls[r];
        grown = next & ~reached;
        reached |= next;
    }
    return reached & ~(1u << i);
}

} // namespace

void Interpreter::refuseNestedIntegrals(Run &run)
{
    PlotModel &m = model_;
    std::uint32_t integralRows = 0;
    for (std::size_t r = 0; r < run.calls.size(); ++r)
        if (m.derived.fn[r].isIntegral())
            integralRows |= 1u << r;
    for (std::size_t i = 0; i < run.calls.size(); ++i) {
        if (!(integralRows & (1u << i)))
            continue;
        const std::uint32_t inner = rowsReached(run.calls, i) & integralRows;
        if (!inner)
            continue;
        const int r = std::countr_zero(inner);
        RowTerms &d = m.derived.fn[i];
        d.fTerm.clear();
        d.intTerm.clear();
        d.calledTerms.clear();
        if (!run.status.isEmpty())
            run.status += QStringLiteral("; ");
        run.status +=
            rowMessage(m, int(i),
                       QStringLiteral("Die Integralfunktion einer Integralfunktion (") +
                           m.doc.fn[std::size_t(r)].def.name + QStringLiteral(") kann nicht gezeichnet werden"));
    }
}

void Interpreter::noteCalledTerms(const Run &run)
{
    // A function depends on what the functions it calls depend on, at any depth: the
    // terms of every row reachable through calls, each once, in the order of the rows.
    PlotModel &m = model_;
    for (std::size_t i = 0; i < run.calls.size(); ++i) {
        const std::uint32_t reached = rowsReached(run.calls, i);
        for (std::size_t r = 0; r < run.calls.size(); ++r)
            if (reached & (1u << r))
                m.derived.fn[i].calledTerms += QLatin1Char('+') + m.derived.fn[r].fTerm;
    }
}

void Interpreter::checkLine(Run &run, const QString &t, const QString &label, int callerRow)
{
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    const bool firstPass = callerRow < 0;
    int linePlaceholders = 0;
    QSet<QString> lineFunctions;
    for (;;) {
        int placeholders = 0;
        if (firstPass)
            placeholders = definePlaceholders(m, ev);
        const Evaluation r = evaluate(ev, t);
        const int c = r.code;
        if (firstPass)
            ev.evReleaseExpr(placeholders);

        if (c == everr::UnknownFunction && !firstPass) {
            const QString name = r.data.toLower();
            if (!lineFunctions.contains(name)) {
                lineFunctions.insert(name);
                const QString key = QLatin1Char(':') + name + QLatin1Char(',');
                // Row names keep the case they were typed in.
                const int at = int(m.derived.functionNameList.indexOf(key, 0, Qt::CaseInsensitive));
                if (at >= 0) {
                    const int r = numberAfter(m.derived.functionNameList, at + int(key.size()), QLatin1Char(':'));
                    if (r >= 0 && r < kRowCount)
                        run.calls[std::size_t(callerRow)] |= 1u << r;
                }
                ev.evDefineFunction(utf8(name + QStringLiteral("(x)=1")));
                ++linePlaceholders;
                continue;
            }
        } else if (c == everr::UnknownVariable) {
            const QString name = r.data.toLower();
            if (!run.definedNames.contains(name)) {
                run.definedNames.insert(name);
                defineParam(run, name);
                continue;
            }
        }

        if (everr::isSyntaxError(c) && run.status.isEmpty())
            run.status = label + QStringLiteral(": ") + errorText(r);
        break;
    }
    if (linePlaceholders > 0)
        ev.evReleaseExpr(linePlaceholders);
}

void Interpreter::defineParam(Run &run, const QString &name)
{
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    const Evaluator::Handle h = ev.evDefineVariable(utf8(name));
    ev.evSetVariable(h, 1.0);
    const QString key = QLatin1Char('[') + name + QLatin1Char(']');
    const int at = int(m.derived.paramMemo.indexOf(key));
    if (at < 0) {
        run.newParams.push_back({name, h});
        return;
    }
    // A parameter of the last run: it keeps its slot, value, range and window.
    const int from = at + int(key.size());
    const int slot = numberAfter(m.derived.paramMemo, from, QLatin1Char(';'));
    int end = int(m.derived.paramMemo.indexOf(QLatin1Char(';'), from));
    end = end < 0 ? int(m.derived.paramMemo.size()) : end + 1;
    m.derived.paramMemo.remove(at, end - at);
    if (slot < kFirstFamilySlot || slot > kLastSlot)
        return;
    m.derived.params[slot].paramHandle = h;
    std::erase(run.freeSlots, slot);
    peers_.reinitSlider(slot);
    m.addParamIndex(name, slot);
}

void Interpreter::freeVanishedParams()
{
    PlotModel &m = model_;
    for (int at = int(m.derived.paramMemo.indexOf(QLatin1Char(']'))); at >= 0;
         at = int(m.derived.paramMemo.indexOf(QLatin1Char(']'), at + 1))) {
        const int slot = numberAfter(m.derived.paramMemo, at + 1, QLatin1Char(';'));
        if (slot < kFirstFamilySlot || slot > kLastSlot)
            continue;
        m.derived.params[slot].paramHandle = -1;
        m.derived.params[slot].paramName.clear();
        peers_.showSlider(slot, false);
    }
}

bool Interpreter::assignNewParams(Run &run)
{
    PlotModel &m = model_;
    for (const NewParam &p : run.newParams) {
        if (run.freeSlots.empty()) {
            run.refused.push_back(p);
            continue;
        }
        const int slot = run.freeSlots.front();
        run.freeSlots.erase(run.freeSlots.begin());
        m.derived.params[slot].paramName = p.name;
        m.addParamIndex(p.name, slot);
        m.derived.params[slot].paramHandle = p.handle;
        if (p.name == QLatin1String("dichte")) {
            // The density of the stripe pattern.
            peers_.initSlider(slot, {.state = 0,
                                     .wer = slot,
                                     .value = 1,
                                     .caption = QStringLiteral("dichte"),
                                     .mk = -1,
                                     .min = 1,
                                     .max = 1001,
                                     .valueColour = 0xFFC0C0});
        } else {
            peers_.initSlider(slot, {.state = p.name.endsWith(QLatin1String("_int")) ? int(SliderKind::WholeNumbers) : 0,
                                     .wer = slot,
                                     .value = 1,
                                     .caption = QStringLiteral("Parameter: ") + p.name,
                                     .mk = -1,
                                     .min = -10,
                                     .max = 10,
                                     .valueColour = 0xC0FFFF});
        }
        // A new parameter shows its slider at once; one the user closed stays closed
        // until it is new again.
        if (run.showNewParams)
            peers_.showSlider(slot, true);
    }
    return run.refused.empty();
}

QString Interpreter::defineAll()
{
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    const int R = std::clamp<int>(m.doc.rowCount, 0, kRowCount);
    QString result;
    QString limits;
    std::vector<bool> pending(std::size_t(R), true);
    for (int pass = 0; pass < R; ++pass) {
        for (int i = 0; i < R; ++i) {
            if (!pending[std::size_t(i)])
                continue;
            const Evaluation r = evaluate(ev, m.derived.fn[i].fTerm);
            if (r.code != everr::UnknownFunction) {
                pending[std::size_t(i)] = false;
                // A polar row is no function: no term can call it.
                if (!m.derived.fn[i].fTerm.isEmpty() && !m.doc.fn[i].def.isCurveOfItsOwn()) {
                    ev.evDefineFunction(
                        utf8(m.doc.fn[i].def.name + argText(m) + QLatin1Char('=') + m.derived.fn[i].fTerm));
                    // A body beyond the evaluator's limits (calls are inlined) is
                    // reported for this row, not only by the rows that call it.
                    if (errorCode(ev) == everr::Limit) {
                        m.derived.fn[i].fTerm.clear();
                        limits += rowMessage(m, i, errorText(ev, -1)) + QStringLiteral("; ");
                    }
                }
            } else if (pass == R - 1) {
                m.derived.fn[i].fTerm.clear();
                result += errorText(r) + QStringLiteral("; ");
            }
            clearError(ev);
        }
    }
    // A row without a term is defined without a body, so calls of it stay refused.
    for (int i = 0; i < R; ++i)
        if (m.derived.fn[i].fTerm.isEmpty() && !m.doc.fn[i].def.isCurveOfItsOwn())
            ev.evDefineFunction(utf8(m.doc.fn[i].def.name + argText(m) + QLatin1Char('=')));
    clearError(ev);
    return limits + result;
}

void Interpreter::markFamilyRows()
{
    PlotModel &m = model_;
    const int R = std::clamp<int>(m.doc.rowCount, 0, kRowCount);
    for (int i = 0; i < kRowCount; ++i) {
        RowTerms &terms = m.derived.fn[i];
        if (i < R && m.doc.familyParam >= 0)
            terms.usesFamilyParam = usesParam(terms.fTerm + terms.calledTerms, m.doc.familyParam);
        else
            terms.usesFamilyParam = false;
    }
}

bool Interpreter::usesParam(const QString &term, int slot)
{
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    // A free slot may still carry its old name; it must not come back to life here.
    if (slot < 0 || slot >= kSlotCount || !m.derived.params[slot].inUse() || m.derived.params[slot].paramName.isEmpty())
        return false;
    const std::string name = utf8(m.derived.params[slot].paramName);
    ev.evReleaseVariable(ev.evDefineVariable(name));
    const bool uses = evaluate(ev, term).code == everr::UnknownVariable;
    const Evaluator::Handle h = ev.evDefineVariable(name);
    m.derived.params[slot].paramHandle = h;
    ev.evSetVariable(h, m.doc.params[slot].paramValue);
    return uses;
}

} // namespace lorimund
