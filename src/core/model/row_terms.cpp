/*
 * Feeds the plot model's names and variables to the translation and evaluator functions. termNames
 * takes a fresh copy of the names on each call, so an edited row name or row count is picked up by
 * the next translation. resetEvaluatorState stores the variable handles in model.derived, and
 * setAngleMode writes the same mode to model and evaluator.
 */
#include "core/model/row_terms.h"

#include "core/expr/evaluator_setup.h"
#include "core/model/plot_model.h"
#include "evaluator/evaluator.h"

#include <algorithm>

namespace lorimund {

TermNames termNames(const PlotModel &model)
{
    TermNames names;
    names.internalVar = model.derived.internalVar;
    // Names go in row order, so an index into functions is also the row's index in doc.fn.
    names.functions.reserve(kRowCount);
    for (const FunctionRow &row : model.doc.fn)
        names.functions.push_back(row.def.name);
    names.expandedRows = std::clamp<int>(model.doc.rowCount, 0, kRowCount);
    // lastRow is an index, so one is added to get a count: -1 gives 0 rows, 4 gives 5.
    names.definedRows = std::clamp<int>(model.doc.lastRow + 1, 0, kRowCount);
    return names;
}

QString translateRow(PlotModel &model, Evaluator &ev, int row)
{
    // row is not range-checked here; the caller passes a valid index.
    RowTerms &terms = model.derived.fn[row];
    return translateTerm(termNames(model), ev, terms.evalTerm, terms.fTerm);
}

QString translate(const PlotModel &model, const QString &term, bool checkOnly)
{
    return translate(termNames(model), term, checkOnly);
}

QString argText(const PlotModel &model)
{
    return argText(model.derived.internalVar);
}

QString variableText(const PlotModel &model, int row)
{
    return argText(model.doc.fn[row].def.variable);
}

int definePlaceholders(const PlotModel &model, Evaluator &ev)
{
    return definePlaceholders(termNames(model), ev);
}

void setAngleMode(Evaluator &ev, PlotModel &model, int mode)
{
    model.doc.settings.angleMode = float(mode);
    ev.evSetTrigMode(mode);
}

void resetEvaluatorState(Evaluator &ev, PlotModel &model)
{
    // The reset comes first, because the handles stored below must belong to the evaluator's new
    // state.
    resetEvaluator(ev, QString::fromLatin1(kEvaluatorConfig));
    model.derived.varX = defineVariable(ev, model.derived.internalVar);
    model.derived.varY = defineVariable(ev, model.derived.internalVarY);
    model.derived.varQq = defineVariable(ev, QStringLiteral("qq"));
    model.derived.varSw = defineVariable(ev, QStringLiteral("sw"));
    model.derived.varXmu = defineVariable(ev, QStringLiteral("xmu"));
    model.derived.varXmi = defineVariable(ev, QStringLiteral("xmi"));
    model.derived.varYmu = defineVariable(ev, QStringLiteral("ymu"));
    model.derived.varYmi = defineVariable(ev, QStringLiteral("ymi"));
    installBuiltins(ev);
}

} // namespace lorimund
