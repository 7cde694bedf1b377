#pragma once

#include <QString>

namespace lorimund {

class Evaluator;
class PlotModel;
struct ParamSliders;

// The integral recognition on a translated term: an upper-case call at the very start
// (F(_x)+1) is read as integral(f(_x)+1). Returns the integrand with its parentheses,
// "" when the term is no integral function.
QString integrandOf(const QString &fTerm);

// Sets up the two auxiliary slots of every row: the lower bound of its integral
// function (slot = row, "u" + name, only for integral rows) and its number of sampling
// points (slot = row + 13, "anz" + name), with their evaluator variables and windows.
// graphPicWidth is the width of the graph window's drawing surface (twips).
void setupAuxSlots(PlotModel &model, Evaluator &evaluator, ParamSliders &sliders, double graphPicWidth);

// The range the lower limit of row's integral function may lie in: the x-range for a
// function, the curve's own parameter range for either part of a curve (a y-part has
// its range in its x-part's row).
struct LimitRange {
    double lo;
    double hi;
};
LimitRange integralLimitRange(const PlotModel &model, int row);

} // namespace lorimund
