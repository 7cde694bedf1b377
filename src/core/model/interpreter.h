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

    // False when the formulas need more family parameters than there are slots; the
    // rows that do not need the refused ones are still defined and drawn.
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
    struct Run;

    void stopAnimation();
    // Translates rows 0..lastRow and recognises their integral functions.
    void translateRows(Run &run);
    // Hides auxiliary windows whose row is no integral function or lost its name.
    void hideStaleAuxWindows();
    // Notes the family parameters of the last run; every family slot starts free.
    void memoriseParams(Run &run);
    // Evaluates every check line and defines the names it reports unknown.
    void detectParams(Run &run);
    // The text of check line j and the label of its messages.
    QString checkLineText(int j, QString *label) const;
    // callerRow < 0: first pass, with placeholders; else the row whose calls are noted.
    void checkLine(Run &run, const QString &text, const QString &label, int callerRow);
    // calledTerms of every row from the calls the second pass found, through any depth.
    void noteCalledTerms(const Run &run);
    void defineParam(Run &run, const QString &name);
    // Frees the slots of parameters that no longer occur.
    void freeVanishedParams();
    // Gives the new parameters the lowest free slots; false when they run out (the
    // rest are noted as refused).
    bool assignNewParams(Run &run);
    // Empties the terms of rows that need a refused parameter.
    void refuseRowsUsing(const Run &run);
    // The formulas of this run, to tell a changed set from the one refused last.
    QString formulasText() const;

    App &app_;
    QString refusedFormulas_; // the formulas whose parameter overflow was last reported
};

} // namespace lorimund
