#pragma once

// The plot model's rows and variables given to the evaluator: the translation of the
// rows' texts with the names the model holds, the placeholders of the rows'
// functions and the program's variables.

#include "core/expr/translate.h"

#include <QString>

namespace lorimund {

class Evaluator;
class PlotModel;

// The internal variable and every row's function name, for the translation in expr.
TermNames termNames(const PlotModel &model);

// Translates row `row`'s evalTerm into model.derived.fn[row].fTerm and checks it with the
// evaluator. Returns the error text, empty when the row is fine (an unknown name is
// fine: it is a family parameter).
QString translateRow(PlotModel &model, Evaluator &ev, int row);

// translate() with the names of the model's rows.
QString translate(const PlotModel &model, const QString &term, bool checkOnly);

// "(" + internalVar + ")".
QString argText(const PlotModel &model);
// "(" + the row's variable + ")".
QString variableText(const PlotModel &model, int row);

// Defines "f(_x)=1" for every named row 0..lastRow (definePlaceholders in expr).
int definePlaceholders(const PlotModel &model, Evaluator &ev);

// Keeps the model's angleMode and the evaluator's angle mode equal.
void setAngleMode(Evaluator &ev, PlotModel &model, int mode);

// Start of every interpreter run: reset, the program's variables (handles go to
// the model), then installBuiltins.
void resetEvaluatorState(Evaluator &ev, PlotModel &model);

} // namespace lorimund
