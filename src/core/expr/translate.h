#pragma once

// Translation of the school notation the user types (decimal comma, ";" between
// arguments, ":" for division, superscripts, square and curly brackets, "und"/"oder",
// derivative marks, the fill pattern) into the evaluator's notation, plus the small
// text helpers other windows use on formulas.
//
// Positions are 0-based indices into QString: the program's own characters (², ³, °,
// §, ´) are one character each.

#include "core/expr/evaluator_setup.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace lorimund {

class PlotModel;

// Bits of nameContext().
inline constexpr int kNameBefore = 1; // a name character stands right before the match
inline constexpr int kNameAfter = 2;  // a name character, digit, apostrophe or "(" follows it

// Translates row `row`'s evalTerm into model.fn[row].def.fTerm and checks it with the
// evaluator. Returns the error text, empty when the row is fine (an unknown name is
// fine: it is a family parameter).
QString translateRow(PlotModel &model, Evaluator &ev, int row);

// The evaluator form of one term; "" when nothing is left after cleaning or an
// apostrophe is left over. With checkOnly false, derivative marks f'(…) and f''(…)
// of the named rows are expanded.
QString translate(const PlotModel &model, const QString &term, bool checkOnly);

// Mode 1 protects the logical words written with blanks around them (" und ");
// mode 2 turns the protected words into the evaluator's operators.
QString logicalOps(const QString &term, int mode);

// Replaces f'(…) and f''(…) of the function in `row` by difference quotients with
// the step sw.
QString expandDerivatives(const PlotModel &model, const QString &term, int row);

// From the first "(" at or after `start` up to its matching ")", both included; ""
// when there is no "(" or the brackets do not close.
QString bracketGroup(const QString &text, int start);

// The text without leading and trailing blanks (other white space stays: row texts
// are written with blanks only).
QString trimBlanks(const QString &s);

// "(" + internalVar + ")".
QString argText(const PlotModel &model);
// "(" + the row's variable + ")".
QString variableText(const PlotModel &model, int row);

// `text` (trimmed) with the occurrences of `name` replaced whose nameContext()
// shares no bit with `mask`. Mask 3 replaces only names that stand alone.
QString replaceName(const QString &text, const QString &name, const QString &replacement, int mask);

// Flag set (kNameBefore, kNameAfter) of the match of `length` characters at
// `position` in `text`.
int nameContext(int position, const QString &text, int length);

// A typed number as the evaluator reads it: every "," becomes ".", so "0,01" and any
// formula with decimal commas can be pasted into a longer evaluator text.
QString numberFormula(const QString &text);

// Evaluates a typed number: every "," becomes "." and the text goes to the evaluator,
// so any formula is accepted. The value comes with the error code and its data, and the
// evaluator's error is cleared; an empty text gives 0 without an error.
Evaluation evaluateNumber(Evaluator &ev, const QString &text);

// evaluateNumber for callers that must not store anything unusable: nullopt when the
// evaluator reports an error or the value is not finite. Leaves the error state clear.
std::optional<double> finiteNumberOf(Evaluator &ev, const QString &text);

} // namespace lorimund
