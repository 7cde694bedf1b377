/*
 * Drives the parameter timers from the arithmetic of a single step up to the running application.
 * The first tests call timerMove alone; the others interpret a formula in a, b and c and move
 * these through their windows in slots 26 to 28. Most call Timer1_Timer by hand to get exact
 * values, and one lets the event loop deliver the ticks. Step, mode and the set of running timers
 * live in the shared model, where the menu, the windows and the timer dialog meet, so the tests
 * prepare and check them there.
 */
#include "anim_fixture.h"

#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "core/params/animation.h"
#include "core/params/para.h"
#include "core/model/param_entry_text.h"
#include "core/params/timer_dialog.h"
#include "core/shell/mother.h"
#include "core/terms/interform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace lorimund;
using lorimund::testing::AnimFixture;

namespace {

// Builds a whole set to compare with runningTimers, so that a slot running without being listed
// fails the check too.
SlotSet slotSet(std::initializer_list<int> list)
{
    SlotSet set;
    for (int slot : list)
        set.set(std::size_t(slot));
    return set;
}

// Values of successive ticks from a start value, with the step each tick leaves.
std::vector<double> run(double v, double s, double min, double max, int mode, int ticks)
{
    // The start value is the first entry, so the result holds one value more than there are ticks.
    std::vector<double> out{v};
    for (int i = 0; i < ticks; ++i) {
        const TimerMove m = timerMove(v, s, min, max, mode);
        v = m.value;
        // Only a reversal hands its step on. A loop that wraps returns step 0 for that one tick,
        // and keeping it would freeze the value at the bound.
        if (mode == kTimerReverse)
            s = m.step;
        out.push_back(v);
    }
    return out;
}

TEST(TimerMove, LoopsAndTurnsAtTheBounds)
{
    struct Case {
        const char *what;
        double start, step, min, max;
        int mode;
        std::vector<double> values;
    };
    // The part of a step beyond a bound is dropped: 9 + 3 = 12 wraps to 0, not to 2. A reversal
    // does not visit the bound first but steps back from where it is, so 9 becomes 6. Landing on
    // 10 exactly is still inside, and only the next tick wraps or turns.
    const std::vector<Case> cases = {
        {"loop wraps to the lower bound", 0, 3, 0, 10, kTimerLoop, {0, 3, 6, 9, 0, 3}},
        {"reversal turns at both bounds", 0, 3, 0, 10, kTimerReverse, {0, 3, 6, 9, 6, 3, 0, 3, 6}},
        {"a value exactly on the bound is kept", 0, 5, 0, 10, kTimerLoop, {0, 5, 10, 0, 5}},
        {"a falling loop wraps to the upper bound", 10, -4, 0, 10, kTimerLoop, {10, 6, 2, 10, 6}},
        {"a falling reversal turns upwards", 10, -4, 0, 10, kTimerReverse, {10, 6, 2, 6, 10, 6}},
        {"reversal on the upper bound turns", 10, 5, 0, 10, kTimerReverse, {10, 5, 0, 5}},
        {"negative bounds", -1, 0.5, -2, -0.5, kTimerLoop, {-1, -0.5, -2, -1.5}},
        {"a value beyond the bounds restarts at the lower one", 50, 1, 0, 10, kTimerLoop, {50, 0, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(c.start, c.step, c.min, c.max, c.mode, int(c.values.size()) - 1), c.values) << c.what;
}

TEST(TimerMove, RepeatedStepsPileUpNoRoundingNoise)
{
    // 81 steps of 0.1 lead from 1 to 9.1, and 91 steps back lead to 0, all within the bounds, so
    // no wrap disturbs the count. The comparisons are exact because 0.1 has no exact binary form
    // and its error would otherwise grow with the ticks.
    double v = 1;
    for (int i = 0; i < 81; ++i)
        v = timerMove(v, 0.1, -10, 10, kTimerLoop).value;
    EXPECT_EQ(v, 9.1); // plain addition gives 9.099999999999994
    for (int i = 0; i < 91; ++i)
        v = timerMove(v, -0.1, -10, 10, kTimerLoop).value;
    EXPECT_EQ(v, 0);
    // A step far below the value's last digits still moves it.
    EXPECT_GT(timerMove(1000, 1e-10, 0, 2000, kTimerLoop).value, 1000);
    // Rounding to a fixed number of decimal places would make this 0, so the rounding has to
    // follow the size of the numbers.
    EXPECT_EQ(timerMove(1e-20, 1e-21, 0, 1, kTimerLoop).value, 1.1e-20);
}

TEST(TimerMove, ReversalKeepsTheTurnedStep)
{
    // The turn and the first step back happen in the same tick: 9 + 3 = 12 lies above 10, so the
    // step becomes -3 and the value 9 - 3 = 6. The caller must store the returned step, or the
    // next tick would climb again.
    const TimerMove top = timerMove(9, 3, 0, 10, kTimerReverse);
    EXPECT_EQ(top.value, 6);
    EXPECT_EQ(top.step, -3);
    const TimerMove bottom = timerMove(1, -3, 0, 10, kTimerReverse);
    EXPECT_EQ(bottom.value, 4);
    EXPECT_EQ(bottom.step, 3);
    // A loop step stays as it is; only this tick does not step.
    EXPECT_EQ(timerMove(9, 3, 0, 10, kTimerLoop).step, 0);
}

class AnimationTest : public AnimFixture {
protected:
    AnimationTest()
    {
        // Interpreting comes first, as it gives a, b and c their slots 26, 27 and 28. Each then
        // gets the range 0 to 10, on which the wraps, turns and step limits below depend. A
        // constructor cannot use ASSERT, hence EXPECT.
        EXPECT_TRUE(interpret({QStringLiteral("f(x)=a*x+b*x^2+c")}));
        for (int slot : {26, 27, 28})
            app.paraWindow(slot).setparb(0, 10);
    }

    // Sets the value through the window but writes step and mode straight into the model, past the
    // dialog and its range check. It starts no timer.
    void setTimer(int slot, double value, double step, int mode)
    {
        app.paraWindow(slot).setpar(value);
        app.model().doc.params[slot].paramTimerStep = step;
        app.model().doc.params[slot].paramTimerMode = mode;
    }

    // The caption names what the next click does, so it also tells whether the menu regards the
    // timers as running.
    QString timerCaption() { return app.mainWindow().menu.find(QStringLiteral("mn_timergo"))->caption; }
    void menuTimergo() { app.mainWindow().menu.find(QStringLiteral("mn_timergo"))->action(); }

    Animation &anim() { return app.animation(); }
};

TEST_F(AnimationTest, StartingAllRunsEveryParameterWithAStepInSlotOrderAndRedrawsOncePerTick)
{
    ASSERT_EQ(app.model().derived.params[26].paramName, QStringLiteral("a"));
    setTimer(26, 0, 3, kTimerLoop);
    setTimer(27, 0, 3, kTimerReverse);
    setTimer(28, 10, -4, kTimerLoop);
    EXPECT_EQ(timerCaption(), QStringLiteral("Alle &Timer gleichzeitig starten"));

    menuTimergo();
    EXPECT_EQ(app.model().session.runningTimers, slotSet({26, 27, 28}));
    EXPECT_TRUE(anim().enabled());
    EXPECT_EQ(timerCaption(), QStringLiteral("Alle &Timer anhalten"));
    for (int slot : {26, 27, 28}) {
        const para &w = app.paraWindow(slot);
        EXPECT_TRUE(w.Image1.BorderStyle) << slot;
        EXPECT_FALSE(w.Text1.Enabled || w.Text2.Enabled || w.Text3.Enabled) << slot;
    }

    // Watching begins after the start, so only redraws caused by ticks are counted. Three
    // parameters move in each tick, yet five ticks may give only five signals.
    QSignalSpy drawn(&app.graph(), &graphform::imageChanged);
    std::vector<std::vector<double>> values;
    for (int tick = 0; tick < 5; ++tick) {
        // Called by hand, and no event loop runs meanwhile, so the real timer cannot slip in a
        // tick of its own.
        anim().Timer1_Timer();
        values.push_back({app.paraWindow(26).wert(), app.paraWindow(27).wert(), app.paraWindow(28).wert()});
    }
    EXPECT_EQ(drawn.count(), 5);
    // One row per tick, with a, b and c as columns. In the fourth tick a wraps from 9 to 0 while b
    // turns from 9 to 6; c falls to 2 in the second and wraps to 10 in the third.
    const std::vector<std::vector<double>> expected = {{3, 3, 6}, {6, 6, 2}, {9, 9, 10}, {0, 6, 6}, {3, 3, 2}};
    EXPECT_EQ(values, expected);
    // The slider, the value box and the evaluator follow every tick.
    EXPECT_EQ(app.paraWindow(26).HScroll1.Value, 300);
    EXPECT_EQ(app.paraWindow(26).Text3.Text, QStringLiteral("3"));
    // At x = 1 the formula is the plain sum a + b + c, so one number shows that all three new
    // values reached the evaluator.
    EXPECT_EQ(seen("f(1)"), 3 + 3 + 2);
    EXPECT_EQ(app.model().doc.params[27].paramTimerStep, -3); // reversal turned the step for good
    EXPECT_EQ(app.model().session.busy, 0);

    menuTimergo();
    EXPECT_TRUE(app.model().session.runningTimers.none());
    EXPECT_FALSE(anim().enabled());
    EXPECT_EQ(timerCaption(), QStringLiteral("Alle &Timer gleichzeitig starten"));
    for (int slot : {26, 27, 28}) {
        EXPECT_FALSE(app.paraWindow(slot).Image1.BorderStyle) << slot;
        EXPECT_TRUE(app.paraWindow(slot).Text3.Enabled) << slot;
    }
}

TEST_F(AnimationTest, StartingAllWithoutAnyStepStartsNothing)
{
    // No step has been set, so there is nothing to move. The caption has to stay as well, or the
    // menu would offer to stop timers that never started.
    menuTimergo();
    EXPECT_FALSE(anim().enabled());
    EXPECT_TRUE(app.model().session.runningTimers.none());
    EXPECT_EQ(timerCaption(), QStringLiteral("Alle &Timer gleichzeitig starten"));
}

TEST_F(AnimationTest, TimerSwitchOfOneWindow)
{
    para &a = app.paraWindow(26);
    para &b = app.paraWindow(27);
    setTimer(26, 1, 0.5, kTimerLoop);

    // Argument 1 is the left button and 2 the right. With a step stored, the left button switches
    // the timer at once and leaves the dialog closed.
    a.Image1_MouseDown(1);
    EXPECT_EQ(app.model().session.runningTimers, slotSet({26}));
    EXPECT_TRUE(anim().enabled());
    EXPECT_TRUE(a.Image1.BorderStyle);
    EXPECT_FALSE(a.Text3.Enabled);
    EXPECT_FALSE(app.timerDialog().window.visible);
    anim().Timer1_Timer();
    EXPECT_EQ(a.wert(), 1.5);

    // Without a step the left button opens the dialog, below the window.
    a.move(300, 2000);
    b.Image1_MouseDown(1);
    EXPECT_FALSE(b.Image1.BorderStyle);
    EXPECT_EQ(app.model().session.runningTimers, slotSet({26}));
    // The reference stays bound to the application's dialog object, so the later checks read slot
    // 26 through it although it was taken while slot 27 was shown.
    const Dialog &d = app.timerDialog();
    EXPECT_TRUE(d.window.visible);
    EXPECT_EQ(d.slot(), 27);
    EXPECT_EQ(d.window.caption, QStringLiteral("Timer für b"));
    app.timerDialog().CancelButton_Click();
    // The right button always opens it, also while the timer runs.
    a.Image1_MouseDown(2);
    EXPECT_EQ(d.slot(), 26);
    EXPECT_EQ(d.window.left, 300);
    EXPECT_EQ(d.window.top, 2000 + para::kHeight);
    EXPECT_TRUE(a.Image1.BorderStyle);
    app.timerDialog().CancelButton_Click();

    // Switched off, the parameter stands still; the tick that finds no timer running
    // disables the main timer and resets the menu caption.
    a.Image1_MouseDown(1);
    EXPECT_TRUE(app.model().session.runningTimers.none());
    EXPECT_TRUE(a.Text3.Enabled);
    EXPECT_FALSE(a.Image1.BorderStyle);
    // The stop caption is put in by hand before the tick, so the check below passes only if the
    // tick itself writes the start caption.
    app.mainWindow().menu.find(QStringLiteral("mn_timergo"))->caption = Animation::stopCaption();
    anim().Timer1_Timer();
    EXPECT_EQ(a.wert(), 1.5);
    EXPECT_FALSE(anim().enabled());
    EXPECT_EQ(timerCaption(), Animation::startCaption());
}

TEST_F(AnimationTest, InterpretationStopsEveryTimer)
{
    setTimer(26, 1, 0.5, kTimerLoop);
    setTimer(27, 1, 0.5, kTimerLoop);
    menuTimergo();
    ASSERT_TRUE(anim().enabled());
    // The formula is the same as before, so a, b and c keep their slots, and the timers still have
    // to stop.
    ASSERT_TRUE(interpret({QStringLiteral("f(x)=a*x+b*x^2+c")}));
    EXPECT_FALSE(anim().enabled());
    EXPECT_TRUE(app.model().session.runningTimers.none());
    EXPECT_EQ(timerCaption(), Animation::startCaption());
    EXPECT_FALSE(app.paraWindow(26).Image1.BorderStyle);
    EXPECT_TRUE(app.paraWindow(26).Text3.Enabled);
    // Step and mode outlive the run, so the timers can be started again.
    EXPECT_EQ(app.model().doc.params[26].paramTimerStep, 0.5);
}

TEST_F(AnimationTest, RangeFormulasFollowOncePerTick)
{
    // The x range now depends on a. The formulas go in before the interpretation, and checkp runs
    // before the state is read, which must then mark a as used in the x bounds.
    app.intervalWindow().setVon(0, QStringLiteral("-a"));
    app.intervalWindow().setBis(0, QStringLiteral("a"));
    ASSERT_TRUE(interpret({QStringLiteral("f(x)=a*x+b*x^2+c")}));
    app.intervalWindow().checkp();
    ASSERT_TRUE(app.paraWindow(26).state() & para::InXBounds);
    // A lower bound of 1 keeps a positive, so -a stays below a. The tick takes a from 2 to 3 and
    // the view from -3 to 3.
    app.paraWindow(26).setparb(1, 10);
    setTimer(26, 2, 1, kTimerLoop);
    menuTimergo();
    anim().Timer1_Timer();
    EXPECT_EQ(app.paraWindow(26).wert(), 3);
    EXPECT_EQ(app.model().doc.xMin, -3);
    EXPECT_EQ(app.model().doc.xMax, 3);
}

TEST_F(AnimationTest, TicksComeOncePerFrameFromTheEventLoop)
{
    // Ten steps of 0.01 stay far below the upper bound, so the value counts the ticks without a
    // wrap.
    setTimer(26, 0, 0.01, kTimerLoop);
    QElapsedTimer clock;
    // The clock starts before the timer, so the measured time includes the whole first frame. The
    // spy may follow the start because no tick arrives until events are processed.
    clock.start();
    menuTimergo();
    QSignalSpy ticks(&anim(), &Animation::ticked);
    // The ticks come from the event loop alone; the loop spins without pause, so that a
    // timer firing too often would show (the limit only catches a stalled timer).
    const QDeadlineTimer limit(30000);
    while (ticks.count() < 10 && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Only a lower limit applies to this time, since a busy machine may stretch the frames at
    // will.
    const qint64 spent = clock.elapsed();
    const int seen = int(ticks.count());
    ASSERT_EQ(seen, 10) << "the timer stopped ticking";
    // Each tick starts a frame after the one before however slow the machine is, never
    // a millisecond after it: n ticks take at least n frames.
    EXPECT_GE(spent, qint64(seen) * (Animation::kFrameMs - 1));
    // Ten signals have to mean ten steps, so the value is 0.1; a tick that stepped twice would
    // show here.
    EXPECT_NEAR(app.paraWindow(26).wert(), 0.01 * seen, 1e-9);

    // Stopped, no tick comes any more.
    menuTimergo();
    EXPECT_FALSE(anim().enabled());
    // The spy keeps its earlier count, so the test compares with this number rather than with
    // zero. Waiting three frames gives a timer that is still running time to fire.
    const qsizetype stoppedAt = ticks.count();
    QTest::qWait(3 * Animation::kFrameMs);
    EXPECT_EQ(ticks.count(), stoppedAt);
}

// One entry in the dialog and its outcome. When closes is false, step is not read, because the
// stored value must stay as it was.
struct DialogCase {
    const char *text;
    int modeIndex;
    bool closes;
    const char *message; // empty: none
    double step;         // stored step when it closes
};

// Takes over the range 0 to 10 of a, b and c, against which the dialog measures the step.
class TimerDialogTest : public AnimationTest {};

TEST_F(TimerDialogTest, ChecksTheStepAgainstTheRange)
{
    // The size of the step counts, not its sign: -10 just fits the range of width 10, while 12 and
    // -10,5 do not. The text is evaluated as an expression, so 2*0,5 gives 1, and 1/0 is refused
    // like a text that cannot be read.
    const DialogCase cases[] = {
        {"0,1", 1, true, "", 0.1},
        {"-10", 0, true, "", -10}, // as large as the range is accepted
        {"2*0,5", 1, true, "", 1},
        {"12", 0, false, "Schrittweite ist größer als das Intervall!", 0},
        {"-10,5", 0, false, "Schrittweite ist größer als das Intervall!", 0},
        {"abc+", 0, false, "Die Schrittweite muss eine Zahl sein!", 0},
        {"1/0", 0, false, "Die Schrittweite muss eine Zahl sein!", 0},
        {"0", 1, true, "", 0}, // no timer
    };
    for (const DialogCase &c : cases) {
        // The cases share one application, so step and mode are set anew each time. No case
        // expects 0.25, so an accepted step must really have been written and a refused one must
        // not.
        app.model().doc.params[26].paramTimerStep = 0.25;
        app.model().doc.params[26].paramTimerMode = kTimerLoop;
        host.messages.clear();
        app.openTimerDialog(26, 0, 0);
        Dialog &d = app.timerDialog();
        EXPECT_EQ(d.Text1, QStringLiteral("0,25"));
        EXPECT_EQ(d.Combo1.ListIndex, 0);
        d.Text1_Change(QString::fromUtf8(c.text));
        d.Combo1_Click(c.modeIndex);
        // Typing and choosing change only the dialog; OK checks the entry, stores it if accepted
        // and returns whether the dialog closed.
        EXPECT_EQ(d.OKButton_Click(), c.closes) << c.text;
        EXPECT_EQ(d.window.visible, !c.closes) << c.text;
        if (c.closes) {
            EXPECT_TRUE(host.messages.empty()) << c.text;
            EXPECT_EQ(app.model().doc.params[26].paramTimerStep, c.step) << c.text;
            EXPECT_EQ(app.model().doc.params[26].paramTimerMode, c.modeIndex) << c.text;
        } else {
            ASSERT_EQ(host.messages.size(), 1u) << c.text;
            EXPECT_EQ(host.messages[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(host.messages[0].title, QStringLiteral("Inakzeptable Schrittweite"));
            EXPECT_EQ(host.messages[0].icon, Host::Icon::Critical);
            EXPECT_EQ(app.model().doc.params[26].paramTimerStep, 0.25) << c.text; // nothing changed
            EXPECT_EQ(app.model().doc.params[26].paramTimerMode, kTimerLoop) << c.text;
            // A refused entry leaves the dialog open, so it is closed here before the next case
            // opens it again.
            d.CancelButton_Click();
        }
        EXPECT_TRUE(app.model().session.runningTimers.none()) << "the dialog never starts a timer";
    }
}

TEST_F(TimerDialogTest, ShowsTheSlotsSettingsAndCancelChangesNothing)
{
    app.model().doc.params[27].paramTimerStep = -0.5;
    app.model().doc.params[27].paramTimerMode = kTimerReverse;
    app.openTimerDialog(27, 0, 0);
    Dialog &d = app.timerDialog();
    EXPECT_EQ(d.window.caption, QStringLiteral("Timer für b"));
    EXPECT_EQ(d.Text1, QStringLiteral("-0,5"));
    // The order matters, because the index of the chosen entry is what gets stored as the mode.
    EXPECT_EQ(d.Combo1.items, (QStringList{QStringLiteral("Schleife"), QStringLiteral("Richtungsumkehr")}));
    EXPECT_EQ(d.Combo1.ListIndex, 1);
    EXPECT_EQ(d.Label2, QStringLiteral("Schrittweite pro Takt:"));
    EXPECT_EQ(d.Label1, QStringLiteral("Art der Veränderung:"));
    // Both fields are changed before Cancel, so the old step and mode can remain only if the
    // dialog discards its edits.
    d.Text1_Change(QStringLiteral("3"));
    d.Combo1_Click(0);
    d.CancelButton_Click();
    EXPECT_EQ(app.model().doc.params[27].paramTimerStep, -0.5);
    EXPECT_EQ(app.model().doc.params[27].paramTimerMode, kTimerReverse);
    EXPECT_FALSE(d.window.visible);
}

} // namespace
