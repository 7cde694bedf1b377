#pragma once

#include <QString>

namespace lorimund {

class App;
class Evaluator;
class PlotModel;

// Defines "f(_x)=1" for every named row 0..lastRow so that terms calling the rows'
// functions parse before the functions themselves exist. Returns how many items it
// pushed (the caller releases them).
int definePlaceholders(const PlotModel &model, Evaluator &ev);

// The entry interpreter: turns the function table and the texts of the lines, points
// and interval windows into a consistent evaluator and parameter table. It rebuilds
// the evaluator from scratch, runs the term editor's definition checks, translates
// every row, recognises integral functions, finds the family parameters as the names
// the evaluator does not know, keeps, frees or creates their slots and windows and
// defines the functions in an order that respects their calls.
class Interpreter {
public:
    explicit Interpreter(App &app);

    // False when the run stopped at the parameter limit.
    bool interpretAll();
    // Defines the rows' functions, each after the functions it calls; returns the
    // messages of rows that could not be defined.
    QString defineAll();
    // usesFamilyParam of every shown row: whether its term or a function it calls
    // depends on the family parameter.
    void markFamilyRows();
    // Whether `term` depends on the parameter of `slot`. Re-defines the slot's variable
    // (the evaluator keeps compiled terms bound to it) and restores its value.
    bool usesParam(const QString &term, int slot);

private:
    App &app_;
};

} // namespace lorimund
