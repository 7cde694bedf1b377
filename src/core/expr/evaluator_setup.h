#pragma once

#include "evaluator/evaluator.h"

#include <QString>

namespace lorimund {

struct TermNames;

// The configuration every reset of the evaluator uses.
inline constexpr char kEvaluatorConfig[] = "35000,1000,1000,4000,300";

// Thin wrappers of the evaluator interface that speak QString.
std::string utf8(const QString &text);

// One evaluation as the program uses it: the value, the error code and its data, read
// in one call; the evaluator's error is cleared afterwards.
struct Evaluation {
    double value = 0;
    int code = everr::None;
    QString data;
    bool ok() const { return code == everr::None; }
};
Evaluation evaluate(Evaluator &ev, const QString &text);
// Clears the evaluator's error (an evaluation of the empty text). Every reader of the
// error after a parse or an evaluation of handles clears it this way; a text is
// evaluated with evaluate().
void clearError(Evaluator &ev);

int errorCode(const Evaluator &ev);
QString errorData(const Evaluator &ev);
void defineFunction(Evaluator &ev, const QString &definition);
void releaseItems(Evaluator &ev, int count);
void resetEvaluator(Evaluator &ev, const QString &config);
Evaluator::Handle defineVariable(Evaluator &ev, const QString &nameOrDefinition);

// Defines "f(_x)=1" for every named row of names.definedRows so that terms calling
// the rows' functions parse before the functions themselves exist. Returns how many
// items it pushed (the caller releases them).
int definePlaceholders(const TermNames &names, Evaluator &ev);

// The German message of an error code; -1 takes the current code. Codes outside
// 1..32 give "".
QString errorText(const Evaluator &ev, int code);
// The German message of an evaluation's error; "" when it has none.
QString errorText(const Evaluation &r);

// The program's own definitions: pi, e, the two-argument log and exp, wurzel,
// the integral placeholder and the German aliases.
void installBuiltins(Evaluator &ev);

} // namespace lorimund
