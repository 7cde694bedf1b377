#include "core/params/animation.h"

#include "core/model/plot_model.h"
#include "core/params/para.h"
#include "core/model/param_entry_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lorimund {

namespace {

// v + s without the rounding noise that adding a step like 0.1 again and again piles
// up (1 + 81 * 0.1 gives 9.099999999999994): the sum to 12 significant digits, unless
// that would swallow a part of the step itself.
double cleanSum(double v, double s)
{
    const double sum = v + s;
    if (!std::isfinite(sum) || s == 0)
        return sum;
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", sum);
    const double clean = std::strtod(text, nullptr);
    return std::fabs(clean - sum) <= std::fabs(s) * 1e-6 ? clean : sum;
}

} // namespace

TimerMove timerMove(double v, double s, double min, double max, int mode)
{
    if (v + s > max) {
        if (mode == kTimerReverse) {
            s = -std::fabs(s);
        } else {
            v = min;
            s = 0;
        }
    }
    if (v + s < min) {
        if (mode == kTimerReverse) {
            s = std::fabs(s);
        } else {
            v = max;
            s = 0;
        }
    }
    return {cleanSum(v, s), s};
}

Animation::Animation(PlotDocument &doc, const PlotDerived &derived, PlotSession &session, AnimationPeers &peers)
    : doc_(doc), derived_(derived), session_(session), peers_(peers)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Animation::Timer1_Timer);
}

void Animation::setEnabled(bool on)
{
    enabled_ = on;
    if (!on)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start(kFrameMs);
}

bool Animation::runs(int slot) const
{
    return slot >= 0 && slot < kSlotCount && session_.runningTimers.test(std::size_t(slot));
}

void Animation::Timer1_Timer()
{
    if (!enabled_)
        return;
    tickClock_.start();
    if (session_.runningTimers.none()) {
        setEnabled(false);
        peers_.setTimerMenuCaption(startCaption());
        return;
    }
    // A tick that arrives while a batch has let events run would step a half-built
    // model; it waits for the next frame.
    if (session_.busy > 0) {
        scheduleNext();
        return;
    }
    session_.busy = 1;
    int rangeFlags = 0;
    // A copy: the set of running timers is read once per tick.
    const SlotSet running = session_.runningTimers;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!running.test(std::size_t(slot)) || !derived_.params[slot].inUse())
            continue;
        para &w = peers_.paraWindow(slot);
        rangeFlags |= w.state() & (para::InXBounds | para::InYBounds | para::InTBounds);
        const TimerMove move = timerMove(w.wert(), doc_.params[slot].paramTimerStep, doc_.params[slot].paramMin,
                                         doc_.params[slot].paramMax, doc_.params[slot].paramTimerMode);
        if (doc_.params[slot].paramTimerMode == kTimerReverse)
            doc_.params[slot].paramTimerStep = move.step;
        w.setpar(move.value);
    }
    session_.busy = 0;
    if (rangeFlags != 0)
        peers_.reevaluateRanges();
    peers_.redraw();
    emit ticked();
    scheduleNext();
}

void Animation::scheduleNext()
{
    if (!enabled_)
        return;
    // One tick per frame, counted from the start of this one; never less than a
    // millisecond, so that the event loop runs between two ticks.
    const qint64 spent = tickClock_.isValid() ? tickClock_.elapsed() : 0;
    timer_.start(int(std::clamp<qint64>(kFrameMs - spent, 1, kFrameMs)));
}

void Animation::mn_timergo_Click()
{
    const bool start = !enabled_;
    setEnabled(false);
    session_.runningTimers.reset();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (doc_.params[slot].paramTimerStep == 0)
            continue;
        if (start && derived_.params[slot].inUse())
            session_.runningTimers.set(std::size_t(slot));
        peers_.paraWindow(slot).setTimerShown(start && derived_.params[slot].inUse());
    }
    if (session_.runningTimers.any())
        setEnabled(true);
    peers_.setTimerMenuCaption(session_.runningTimers.none() ? startCaption() : stopCaption());
}

bool Animation::switchTimer(int slot, bool on)
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    session_.runningTimers.set(std::size_t(slot), on && doc_.params[slot].paramTimerStep != 0);
    if (session_.runningTimers.any())
        setEnabled(true);
    return runs(slot);
}

void Animation::stopAll()
{
    session_.runningTimers.reset();
    setEnabled(false);
    for (int slot = 0; slot < kSlotCount; ++slot)
        peers_.paraWindow(slot).setTimerShown(false);
    peers_.setTimerMenuCaption(startCaption());
}

} // namespace lorimund
