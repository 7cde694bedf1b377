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
#include <vector>

namespace lorimund {

// What translating a term needs to know of the plot: the variable the rows' terms are
// written in and the function names of the rows. The model layer fills it from the
// plot model (termNames in core/model/row_terms.h).
struct TermNames {
    QString internalVar;
    std::vector<QString> functions; // by row, "" for a row without a function name
    int expandedRows = 0;           // rows 0.. whose derivative marks translate() expands
    int definedRows = 0;            // rows 0.. that definePlaceholders() defines
};

// Bits of nameContext().
inline constexpr int kNameBefore = 1; // a name character stands right before the match
inline constexpr int kNameAfter = 2;  // a name character, digit, apostrophe or "(" follows it

// Translates a row's text as typed (its evalTerm) into fTerm and checks it with the
// evaluator. Returns the error text, empty when the row is fine (an unknown name is
// fine: it is a family parameter).
QString translateTerm(const TermNames &names, Evaluator &ev, const QString &evalTerm, QString &fTerm);

// The evaluator form of one term; "" when nothing is left after cleaning or an
// apostrophe is left over. With checkOnly false, derivative marks f'(…) and f''(…)
// of the named rows are expanded.
QString translate(const TermNames &names, const QString &term, bool checkOnly);

// Mode 1 protects the logical words written with blanks around them (" und ");
// mode 2 turns the protected words into the evaluator's operators.
QString logicalOps(const QString &term, int mode);

// Replaces f'(…) and f''(…) of the function in `row` by difference quotients with
// the step sw.
QString expandDerivatives(const TermNames &names, const QString &term, int row);

// From the first "(" at or after `start` up to its matching ")", both included; ""
// when there is no "(" or the brackets do not close.
QString bracketGroup(const QString &text, int start);

// The text without leading and trailing blanks (other white space stays: row texts
// are written with blanks only).
QString trimBlanks(const QString &s);

// "(" + variable + ")".
QString argText(const QString &variable);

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
