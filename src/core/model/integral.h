#pragma once

#include <QString>

namespace lorimund {

class App;

// The integral recognition on a translated term: an upper-case call at the very start
// (F(_x)+1) is read as integral(f(_x)+1). Returns the integrand with its parentheses,
// "" when the term is no integral function.
QString integrandOf(const QString &fTerm);

// Sets up the two auxiliary slots of every row: the lower bound of its integral
// function (slot = row, "u" + name, only for integral rows) and its number of sampling
// points (slot = row + 13, "anz" + name), with their evaluator variables and windows.
void setupAuxSlots(App &app);

} // namespace lorimund
