#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

namespace lorimund {

struct PlotDerived;
struct PlotDocument;
struct PlotSession;
class para;

// One tick of one parameter: the value it moves to and the step it keeps (a reversal
// turns the step round for good).
struct TimerMove {
    double value = 0;
    double step = 0;
};

// Steps v by s inside [min, max]. Crossing max (strictly): reversal turns s negative,
// loop restarts at min for this tick; then crossing min (strictly): reversal turns s
// positive, loop restarts at max. A value landing exactly on a bound is kept. The sum
// carries no rounding noise from repeated steps (12 significant digits, as long as the
// step is not finer than that).
TimerMove timerMove(double v, double s, double min, double max, int mode);

// What the animation needs from the other windows.
struct AnimationPeers {
    virtual ~AnimationPeers() = default;
    virtual para &paraWindow(int slot) = 0;
    // The interval window re-evaluates the bound formulas of its three ranges.
    virtual void reevaluateRanges() = 0;
    // One redraw of the graph window.
    virtual void redraw() = 0;
    // The caption of the menu item "mn_timergo" changed.
    virtual void setTimerMenuCaption(const QString &caption) = 0;
};

// The main window's animation timer Timer1 with the menu item "Alle Timer gleichzeitig
// starten" / "Alle Timer anhalten". It ticks once per display frame: each tick steps
// every running parameter in the order it was started and redraws once. The next tick
// is scheduled when a tick has finished, so a redraw slower than a frame delays the
// next tick instead of piling ticks up, and the event loop runs between any two ticks.
class Animation : public QObject {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;

    Animation(PlotDocument &doc, const PlotDerived &derived, PlotSession &session, AnimationPeers &peers);

    static QString startCaption() { return QStringLiteral("Alle &Timer gleichzeitig starten"); }
    static QString stopCaption() { return QStringLiteral("Alle &Timer anhalten"); }

    // Timer1.Enabled.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // One tick.
    void Timer1_Timer();
    // "Alle Timer gleichzeitig starten" / "Alle Timer anhalten".
    void mn_timergo_Click();
    // The timer switch of one parameter window: adds or removes the slot and runs the
    // timer iff some parameter runs. Returns whether the slot's timer runs now.
    bool switchTimer(int slot, bool on);
    // Stops every timer (before the entry interpreter rebuilds the parameters, at shutdown).
    void stopAll();

    // Whether the slot's timer runs.
    bool runs(int slot) const;

signals:
    // A tick ran (after its redraw).
    void ticked();

private:
    void scheduleNext();

    PlotDocument &doc_;          // slider values and reversed steps
    const PlotDerived &derived_; // which slots hold a variable
    PlotSession &session_;       // the running timers and busy
    AnimationPeers &peers_;
    QTimer timer_;
    QElapsedTimer tickClock_;
    bool enabled_ = false;
};

} // namespace lorimund
