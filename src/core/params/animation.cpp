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

Animation::Animation(PlotModel &model, AnimationPeers &peers) : model_(model), peers_(peers)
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
    return model_.session.runningTimers.contains(QChar(char16_t(slot)));
}

void Animation::Timer1_Timer()
{
    if (!enabled_)
        return;
    tickClock_.start();
    if (model_.session.runningTimers.isEmpty()) {
        setEnabled(false);
        peers_.setTimerMenuCaption(startCaption());
        return;
    }
    // A tick that arrives while a batch has let events run would step a half-built
    // model; it waits for the next frame.
    if (model_.session.busy > 0) {
        scheduleNext();
        return;
    }
    model_.session.busy = 1;
    int rangeFlags = 0;
    // A copy: the set of running timers is read once per tick.
    const QString running = model_.session.runningTimers;
    for (const QChar c : running) {
        const int slot = c.unicode();
        if (slot < 0 || slot >= kSlotCount || !model_.doc.params[slot].inUse())
            continue;
        para &w = peers_.paraWindow(slot);
        rangeFlags |= w.state() & (para::InXBounds | para::InYBounds | para::InTBounds);
        const TimerMove move =
            timerMove(w.wert(), model_.doc.params[slot].paramTimerStep, model_.doc.params[slot].paramMin,
                      model_.doc.params[slot].paramMax, model_.doc.params[slot].paramTimerMode);
        if (model_.doc.params[slot].paramTimerMode == kTimerReverse)
            model_.doc.params[slot].paramTimerStep = move.step;
        w.setpar(move.value);
    }
    model_.session.busy = 0;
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
    model_.session.runningTimers.clear();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (model_.doc.params[slot].paramTimerStep == 0)
            continue;
        if (start && model_.doc.params[slot].inUse())
            model_.session.runningTimers += QChar(char16_t(slot));
        peers_.paraWindow(slot).setTimerShown(start && model_.doc.params[slot].inUse());
    }
    if (!model_.session.runningTimers.isEmpty())
        setEnabled(true);
    peers_.setTimerMenuCaption(model_.session.runningTimers.isEmpty() ? startCaption() : stopCaption());
}

bool Animation::switchTimer(int slot, bool on)
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    const QChar c{char16_t(slot)};
    model_.session.runningTimers.remove(c);
    if (on && model_.doc.params[slot].paramTimerStep != 0)
        model_.session.runningTimers += c;
    if (!model_.session.runningTimers.isEmpty())
        setEnabled(true);
    return runs(slot);
}

void Animation::stopAll()
{
    model_.session.runningTimers.clear();
    setEnabled(false);
    for (int slot = 0; slot < kSlotCount; ++slot)
        peers_.paraWindow(slot).setTimerShown(false);
    peers_.setTimerMenuCaption(startCaption());
}

} // namespace lorimund
