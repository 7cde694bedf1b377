#pragma once

#include "core/model/param_sliders.h"

#include <QString>

#include <cstdint>

namespace lorimund {

class Evaluator;
class Host;
class MenuTree;
class PlotModel;

// What the entry interpreter needs from the windows.
struct InterpreterPeers : virtual ParamSliders {
    // The term editor's definition checks; returns their messages, "" when all passed.
    virtual QString checknames() = 0;
    // The term editor's status line: the run's messages, or its "Ok." when failed is false.
    virtual void showTermStatus(const QString &text, bool failed) = 0;
    // Width of the graph window's drawing surface (twips) and its mapping for the view.
    virtual double graphPicWidth() const = 0;
    virtual void rescale() = 0;
    virtual void arrangeParamWindows() = 0;
    // The parameter list shows the current parameters again.
    virtual void refpar() = 0;
    // The interval window parses its bound formulas and marks their parameters.
    virtual void parseFormulas() = 0;
    // The pocket calculator computes its formula again.
    virtual void docalc() = 0;
    // Stops every running parameter timer.
    virtual void stopAllTimers() = 0;

protected:
    ~InterpreterPeers() = default;
};

// The entry interpreter: turns the function table and the texts of the lines, points
// and interval windows into a consistent evaluator and parameter table. It rebuilds
// the evaluator from scratch, runs the term editor's definition checks, translates
// every row, recognises integral functions, finds the family parameters as the names
// the evaluator does not know, keeps, frees or creates their slots and windows and
// defines the functions in an order that respects their calls.
class Interpreter {
public:
    // menu is the main window's menu bar (its check marks steer the run).
    Interpreter(PlotModel &model, Evaluator &evaluator, Host &host, const MenuTree &menu, InterpreterPeers &peers);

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
    // An integral row whose integrand reaches another integral row is refused: that
    // row's function has its integrand as value, not the antiderivative drawn.
    void refuseNestedIntegrals(Run &run);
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

    PlotModel &model_;
    Evaluator &ev_;
    Host &host_;
    const MenuTree &menu_;
    InterpreterPeers &peers_;
    QString refusedFormulas_; // the formulas whose parameter overflow was last reported
};

} // namespace lorimund
