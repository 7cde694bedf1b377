#pragma once

#include <QString>

#include <optional>

namespace lorimund {

class Evaluator;

// The parts of a parameter line of an entry ("a=1,5 (h0,1) [5]") that carry the
// animation step and the mouse coupling.

// Timer modes of a parameter slot.
inline constexpr int kTimerLoop = 0;    // "Schleife"
inline constexpr int kTimerReverse = 1; // "Richtungsumkehr"

// " (h0,1)": the step with its sign in the user's number format, after "h" for
// reversal and "z" for loop. Empty when the step is 0 (no timer).
QString timerStepText(double step, int mode);

// " [c]" with c = coupling mode + 1, plus 4 for the family parameter; empty when c is 0.
// mk is -1 (none), 0 (x), 1 (y) or 2 (angle).
QString couplingCodeText(int mk, bool familyParam);

struct TimerSetting {
    double step = 0;
    int mode = kTimerLoop;
};

// The timer part of a line: the text between the first "(" and the ")" after it, blanks
// removed, is a mode letter followed by the step formula ("h" = reversal, anything else
// loop). nullopt when the line has no such part; a step the evaluator cannot read is 0.
std::optional<TimerSetting> readTimerStep(Evaluator &ev, const QString &line);

struct CouplingSetting {
    int mk = -1;
    bool familyParam = false;
};

// The coupling part of a line. A line without "[" is uncoupled. With "[" and a "]" after
// it the code between them is evaluated: mk = (code AND 3) - 1, family iff code AND 4.
// nullopt for a "[" without a closing "]" (the line leaves the coupling as it is).
std::optional<CouplingSetting> readCouplingCode(Evaluator &ev, const QString &line);

} // namespace lorimund
