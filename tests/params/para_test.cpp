/*
 * Checks the parameter windows from the typed text or slider move down to the model and the
 * evaluator, and then the operations that arrange and show several windows. A started application
 * is set up with slots of three kinds, lower integral limits, sample counts and family parameters,
 * which limit their values differently. A value set in a window goes to the model, to the
 * evaluator variable behind the slot's handle and back to the slider and text box. Slider moves
 * are queued, so tests call settle() before they read the result, while typed input applies at
 * once. The expected texts use a decimal comma and depend on the locale set in main.
 */
#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "core/params/para.h"
#include "core/params/param_windows.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/interform.h"
#include "core/terms/termform.h"
#include "evaluator/evaluator.h"
#include "support/scripted_host.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace lorimund;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A started application with family parameters set up the way the entry interpreter
// does it: an evaluator variable, the slot's name and handle, and init().
class ParaTest : public ::testing::Test {
protected:
    ParaTest() : app(host, folder.path()) { app.startup(); }

    // Can be called again for the same slot, which the case loops use to get back to value 1 and
    // the given bounds.
    para &family(const QString &name, int slot, double min = -10, double max = 10, int flags = 0)
    {
        PlotModel &m = app.model();
        m.derived.params[slot].paramName = name;
        // The handle is needed before init(), as the value reaches the evaluator through it; a
        // slot without one keeps its value in the model alone.
        m.derived.params[slot].paramHandle = app.evaluator().evDefineVariable(name.toStdString());
        m.addParamIndex(name, slot);
        para &w = app.paraWindow(slot);
        w.init({.state = flags,
                .wer = slot,
                .value = 1.0,
                .caption = QStringLiteral("Parameter: ") + name,
                .mk = -1,
                .min = min,
                .max = max,
                .valueColour = 0xC0FFFF});
        return w;
    }

    // The window of slot row + 13, as the auxiliary-slot set-up makes it.
    para &nodeCount(int row)
    {
        PlotModel &m = app.model();
        m.doc.fn[row].def.name = QStringLiteral("f");
        // Sample-count slots follow the row number from kFirstNodeSlot on, so row 0 uses slot 13.
        // The window is told the row, not the slot, because its value belongs to that row.
        const int slot = kFirstNodeSlot + row;
        m.derived.params[slot].paramName = QStringLiteral("anzf");
        m.derived.params[slot].paramHandle = app.evaluator().evDefineVariable("anzf");
        para &w = app.paraWindow(slot);
        w.init({.state = para::NodeCountWindow,
                .wer = row,
                .value = 500.0,
                .caption = QStringLiteral("Stützstellenanzahl für f"),
                .mk = -1,
                .min = 2.0,
                .max = 1002.0,
                .valueColour = 0xC0FFC0});
        return w;
    }

    // A lower-limit window shares its slot number with the row. Its starting value and coupling
    // come from the row, and no bounds are passed because the window takes them from the row's
    // range. Fields of the row must therefore be set before this call.
    para &integral(int row)
    {
        PlotModel &m = app.model();
        m.doc.fn[row].def.name = QStringLiteral("g");
        m.derived.params[row].paramName = QStringLiteral("ug");
        m.derived.params[row].paramHandle = app.evaluator().evDefineVariable("ug");
        para &w = app.paraWindow(row);
        w.init({.state = para::IntegralWindow,
                .wer = row,
                .value = m.doc.fn[row].def.integralFrom,
                .caption = QStringLiteral("ug = untere Grenze für Integralfunktion in g"),
                .mk = m.doc.fn[row].def.integralFlag,
                .valueColour = 0x80C0FF});
        return w;
    }

    // Reads a value through the evaluator instead of the model, which catches a window that stores
    // its value but does not hand it on to the functions.
    double seen(const char *expression)
    {
        const double v = app.evaluator().evEval(expression);
        app.evaluator().evEval("");
        return v;
    }

    // Writes each row of the term editor, blanking those beyond the list, so that no row of an
    // earlier call survives. With two rows rowCount is 2 and lastRow 1; an empty list gives 0 and
    // -1.
    bool interpret(const QStringList &rows)
    {
        for (int i = 0; i < kRowCount; ++i)
            app.termEditor().fnam[i] = i < rows.size() ? rows[i] : QString();
        app.model().doc.rowCount = std::int16_t(rows.size());
        app.model().doc.lastRow = std::int16_t(rows.size() - 1);
        return app.interpretAll();
    }

    // Delivers the coalesced slider moves.
    static void settle() { QCoreApplication::processEvents(); }

    // Members are built in the order of declaration and destroyed in reverse. The application uses
    // the folder's path and the host, so both have to be declared before it to outlive it.
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    App app;
};

} // namespace

TEST_F(ParaTest, InitShowsTheParameterAsTheInterpreterSetsItUp)
{
    para &a = family(QStringLiteral("a"), 26);
    EXPECT_EQ(a.window.caption, QStringLiteral("Parameter: a"));
    EXPECT_EQ(a.Text1.Text, QStringLiteral("-10"));
    EXPECT_EQ(a.Text2.Text, QStringLiteral("10"));
    EXPECT_EQ(a.Text3.Text, QStringLiteral("1"));
    EXPECT_EQ(a.Text3.BackColor, 0xC0FFFFu);
    // The slider has 1000 steps across the range: (1 + 10) * 1000 / 20 = 550.
    EXPECT_EQ(a.HScroll1.Value, 550);
    EXPECT_EQ(a.Command1.Caption, QStringLiteral("X"));
    EXPECT_EQ(a.Text1.ToolTipText, QStringLiteral("-10\nAnklicken, Wert eintippen und mit Eingabetaste bestätigen"));
    EXPECT_EQ(a.Text3.ToolTipText, QStringLiteral("Anklicken, Wert eintippen und mit Eingabetaste bestätigen"));
    EXPECT_EQ(a.window.height, 1085);
    EXPECT_EQ(a.window.width, 4740);
    // The height goes into the session as well, where it is kept for laying out the windows.
    EXPECT_EQ(app.model().session.paraHeight, 1085);
    EXPECT_FALSE(a.window.visible); // init does not show the window
    EXPECT_FALSE(a.sliderLock);
    EXPECT_EQ(seen("a"), 1.0);
}

// Calling init() with no arguments sets the window up anew from what the slot already holds. The
// slider is worked out from the kept value: (3.5 + 5) * 1000 / 10 = 850.
TEST_F(ParaTest, InitWithoutArgumentsKeepsValueRangeAndCaption)
{
    para &a = family(QStringLiteral("a"), 26, -5, 5);
    a.setpar(3.5);
    a.init();
    EXPECT_EQ(a.wert(), 3.5);
    EXPECT_EQ(app.model().doc.params[26].paramMin, -5);
    EXPECT_EQ(app.model().doc.params[26].paramMax, 5);
    EXPECT_EQ(a.window.caption, QStringLiteral("Parameter: a"));
    EXPECT_EQ(a.HScroll1.Value, 850);
}

// setWert() is the narrow way in: it updates the model and the evaluator but leaves slider and
// text alone. setpar(), tested further down, brings the window along too. Mixing them up would
// move the slider during a mouse drag or leave stale text.
TEST_F(ParaTest, WertReachesTheEvaluatorAndNothingElse)
{
    para &a = family(QStringLiteral("a"), 26);
    const int position = a.HScroll1.Value;
    const QString shown = a.Text3.Text;
    a.setWert(7.25);
    EXPECT_EQ(app.model().doc.params[26].paramValue, 7.25);
    EXPECT_EQ(seen("a*2"), 14.5);
    EXPECT_EQ(a.HScroll1.Value, position);
    EXPECT_EQ(a.Text3.Text, shown);

    // A free slot keeps the value in the model only.
    para &free = app.paraWindow(40);
    free.setWert(3);
    EXPECT_EQ(app.model().doc.params[40].paramValue, 3);

    // Values that are not finite are dropped without a message, and the last good value stays in
    // both places.
    for (double bad : {kNaN, kInf, -kInf}) {
        a.setWert(bad);
        EXPECT_EQ(a.wert(), 7.25);
        EXPECT_EQ(seen("a"), 7.25);
    }
}

// The value is min + position * (max - min) / 1000, so position 250 on -5..5 gives -5 + 2.5 =
// -2.5. On ±1e308 the difference exceeds the largest double, so the plain formula would give
// infinity; the last two cases guard against that.
TEST_F(ParaTest, SliderPositionGivesTheValue)
{
    struct Case {
        double min, max;
        int position;
        double value;
    };
    const std::vector<Case> cases = {
        {-5, 5, 250, -2.5},
        {-5, 5, 0, -5},
        {-5, 5, 1000, 5},
        {0, 10, 500, 5},
        {1, 1001, 1, 2},
        // So far apart that max - min overflows: the value stays finite.
        {-1e308, 1e308, 1000, 1e308},
        {-1e308, 1e308, 500, 0},
    };
    para &a = family(QStringLiteral("a"), 26);
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " at " << c.position);
        a.setparb(c.min, c.max);
        a.HScroll1_Change(c.position);
        // The change handler merely queues the move; without this call the old value would be
        // read.
        settle();
        EXPECT_DOUBLE_EQ(a.wert(), c.value);
        EXPECT_DOUBLE_EQ(seen("a"), c.value);
        EXPECT_EQ(a.HScroll1.Value, c.position); // the slider stays where the user put it
        EXPECT_TRUE(std::isfinite(a.wert()));
    }
}

// The reverse of the slider formula, rounded to a whole step and held within 0..1000, while the
// value itself is kept as given. On 0..1000 both 1.5 and 2.5 land on 2, as halves go to the even
// neighbour. Equal bounds are accepted here, unlike typed ones, and must not lead to a division
// result being used as a position.
TEST_F(ParaTest, SetparMovesTheSliderButKeepsValuesOutsideTheBounds)
{
    struct Case {
        double min, max, value;
        int position;
    };
    const std::vector<Case> cases = {
        {0, 10, 12, 1000}, // typed 12 on 0..10 stays 12, slider at its right end
        {0, 10, -3, 0},    {0, 10, 2.5, 250},     {-5, 5, -2.5, 250}, {0, 1000, 0.5, 0}, // halves round to even
        {0, 1000, 1.5, 2}, {0, 1000, 2.5, 2},     {5, 5, 5, 0}, // empty range: 0/0 is no position
        {5, 5, 6, 1000},   {-1e308, 1e308, 0, 0},               // the difference overflows
    };
    para &a = family(QStringLiteral("a"), 26);
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " on " << c.min << ".." << c.max);
        a.setparb(c.min, c.max);
        EXPECT_TRUE(a.setpar(c.value));
        EXPECT_EQ(a.wert(), c.value);
        EXPECT_EQ(seen("a"), c.value);
        EXPECT_EQ(a.HScroll1.Value, c.position);
        // A lock left set after the call would show that the slider update did not finish its
        // guard.
        EXPECT_FALSE(a.sliderLock);
    }
}

TEST_F(ParaTest, EachKindOfWindowLimitsItsValue)
{
    struct Case {
        const char *what;
        double typed, value;
    };
    const std::vector<Case> nodeCases = {
        {"below 2", 1, 2},     {"above 20000", 30000, 20000}, {"fraction", 2.7, 2},
        {"negative", -7.9, 7}, {"huge", 1e300, 20000},        {"in range", 500, 500},
    };
    para &anz = nodeCount(0);
    // The step follows the x-range of the graph window's last rescale, not a range set since.
    app.graph().xRange = 8;
    app.model().doc.xMax = 30;
    for (const Case &c : nodeCases) {
        SCOPED_TRACE(c.what);
        anz.setpar(c.typed);
        EXPECT_EQ(anz.wert(), c.value);
        EXPECT_EQ(seen("anzf"), c.value);
        // The row stores the number of intervals, one less than the number of points: 500 points
        // give 499 intervals, each 8 / 499 wide.
        EXPECT_EQ(app.model().doc.fn[0].sampling.nodeCount, c.value - 1);
        EXPECT_DOUBLE_EQ(app.model().cache.fn[0].nodeStep, 8 / (c.value - 1));
        EXPECT_EQ(anz.Text3.Text, QString::number(int(c.value)));
    }

    const std::vector<Case> wholeCases = {{"fraction", 2.7, 2}, {"negative", -2.5, -3}, {"whole", 4, 4}};
    para &k = family(QStringLiteral("k_int"), 27, -10, 10, para::WholeNumbers);
    for (const Case &c : wholeCases) {
        SCOPED_TRACE(c.what);
        k.setpar(c.typed);
        EXPECT_EQ(k.wert(), c.value);
    }
}

// On a curve row the step does not come from the x-range, so a new count changes the number of
// intervals and leaves the cached step at its marker value 0.125.
TEST_F(ParaTest, NodeCountOfACurveRowLeavesItsStep)
{
    para &anz = nodeCount(0);
    app.model().doc.fn[0].def.curvePartner = 1;
    app.model().cache.fn[0].nodeStep = 0.125;
    anz.setpar(101);
    EXPECT_EQ(app.model().doc.fn[0].sampling.nodeCount, 100);
    EXPECT_EQ(app.model().cache.fn[0].nodeStep, 0.125);
}

TEST_F(ParaTest, IntegralLimitIsClampedIntoTheRowsRange)
{
    struct Case {
        const char *what;
        int curvePartner;
        double from, to; // the row's t-range (curves)
        double typed, value;
        int position;
    };
    const std::vector<Case> cases = {
        {"below the x-range", -2, 0, 10, -20, -10, 0},
        {"above the x-range", -2, 0, 10, 25, 10, 1000},
        {"inside", -2, 0, 10, 3, 3, 650},
        {"on the bound", -2, 0, 10, -10, -10, 0},
        {"curve row uses t", 1, 0, 4, 5, 4, 1000},
        {"curve row inside", -1, 0, 4, 1, 1, 250},
        {"empty range widened", 1, 2, 2, 2.5, 2.5, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PlotModel &m = app.model();
        // The row's kind and range are written before the window is set up, because init() takes
        // the bounds from them.
        m.doc.fn[1].def.curvePartner = std::int16_t(c.curvePartner);
        m.doc.fn[1].sampling.tFrom = c.from;
        m.doc.fn[1].sampling.tTo = c.to;
        para &u = integral(1);
        u.setpar(c.typed);
        EXPECT_EQ(u.wert(), c.value);
        EXPECT_EQ(m.doc.fn[1].def.integralFrom, c.value);
        EXPECT_EQ(seen("ug"), c.value);
        EXPECT_EQ(u.HScroll1.Value, c.position);
    }
}

TEST_F(ParaTest, IntegralWindowTakesItsBoundsFromTheRowAndLocksThem)
{
    app.model().doc.xMin = -4;
    app.model().doc.xMax = 6;
    app.model().doc.fn[1].def.integralFlag = 1;
    para &u = integral(1);
    EXPECT_TRUE(u.Text1.Locked);
    EXPECT_TRUE(u.Text2.Locked);
    EXPECT_EQ(app.model().doc.params[1].paramMin, -4);
    EXPECT_EQ(app.model().doc.params[1].paramMax, 6);
    EXPECT_EQ(u.Text1.Text, QStringLiteral("-4"));
    EXPECT_EQ(u.mk(), 1);

    // Enter in a read-only bound box changes nothing and shows no message.
    u.Text1_Change(QStringLiteral("-100"));
    // The key still counts as handled, so the caller does not pass it on, although the locked box
    // is not read.
    EXPECT_TRUE(u.Text1_KeyPress(Key::Enter));
    u.Text1_LostFocus();
    EXPECT_EQ(app.model().doc.params[1].paramMin, -4);
    EXPECT_TRUE(host.messages.empty());

    // The coupling mode of the lower-limit window is the row's integralFlag.
    u.setMk(2);
    EXPECT_EQ(app.model().doc.fn[1].def.integralFlag, 2);
    para &a = family(QStringLiteral("a"), 26);
    app.model().doc.fn[0].def.integralFlag = -1;
    // Gives a family window the number of row 0 on purpose. If setMk() went by that number instead
    // of by the kind of window, it would overwrite the row's integralFlag.
    a.setWer(0);
    a.setMk(0);
    EXPECT_EQ(app.model().doc.fn[0].def.integralFlag, -1);
}

// What is typed goes through the evaluator, so other parameters may occur: with b = 2, b*3 gives 6
// and the slider goes to (6 + 10) * 50 = 800. The box then shows the result in place of the
// formula. For 1/8 the exact position 506.25 is rounded to 506.
TEST_F(ParaTest, TypedValueIsAFormula)
{
    struct Case {
        const char *typed;
        double value;
        int position;
        const char *shown;
    };
    const std::vector<Case> cases = {
        {"12", 12, 1000, "12"}, {"2,5", 2.5, 625, "2,5"},  {"b*3", 6, 800, "6"},
        {"-10", -10, 0, "-10"}, {"sqrt(16)", 4, 700, "4"}, {"1/8", 0.125, 506, "0,125"},
    };
    para &a = family(QStringLiteral("a"), 26);
    family(QStringLiteral("b"), 27).setpar(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        a.Text3_Change(QString::fromUtf8(c.typed));
        EXPECT_TRUE(a.Text3_KeyPress(Key::Enter));
        EXPECT_EQ(a.wert(), c.value);
        EXPECT_EQ(seen("a"), c.value);
        EXPECT_EQ(a.HScroll1.Value, c.position);
        EXPECT_EQ(a.Text3.Text, QString::fromUtf8(c.shown));
    }
    // The return value tells whether the window used the key; false leaves it to the text box for
    // normal typing.
    EXPECT_FALSE(a.Text3_KeyPress(Key::Minus)); // other keys are the box's own
}

// Division by zero, overflow, an unknown name, broken syntax and an undefined root are handled
// alike: the old value is shown again and no message box appears, unlike with wrong bounds.
TEST_F(ParaTest, TypedValueThatIsNoFiniteNumberChangesNothing)
{
    para &a = family(QStringLiteral("a"), 26);
    a.setpar(2.5);
    for (const char *typed : {"1/0", "1E400", "abc", "2*(", "sqrt(-1)", "-1E400"}) {
        SCOPED_TRACE(typed);
        a.Text3_Change(QString::fromUtf8(typed));
        a.Text3_KeyPress(Key::Enter);
        EXPECT_EQ(a.wert(), 2.5);
        EXPECT_EQ(seen("a"), 2.5);
        EXPECT_EQ(a.HScroll1.Value, 625);
        EXPECT_EQ(a.Text3.Text, QStringLiteral("2,5")); // shown again
        // An error left in the evaluator could be taken for the failure of a later, unrelated
        // formula.
        EXPECT_EQ(app.evaluator().evGetError(), 0);     // no error left behind
    }
    EXPECT_FALSE(a.setpar(kNaN));
    EXPECT_FALSE(a.setpar(kInf));
    EXPECT_EQ(a.wert(), 2.5);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ParaTest, LeavingTheValueBoxAppliesOnlyAnEdit)
{
    para &a = family(QStringLiteral("a"), 26);
    // Position 333 on -10..10 stands for -3.34. Leaving the box untouched must not read the text
    // back, as that could replace the value by its displayed form.
    a.HScroll1_Change(333);
    settle();
    const double fromSlider = a.wert();
    a.Text3_LostFocus();
    EXPECT_EQ(a.wert(), fromSlider);
    a.Text3_Change(QStringLiteral("4"));
    a.Text3_LostFocus();
    EXPECT_EQ(a.wert(), 4);
}

// Both boxes are read together and taken or refused as a pair: one unusable entry also discards
// the good one beside it, as with 0 and 1/0. Equal bounds count as wrong. A refusal puts the old
// bounds back into both boxes.
TEST_F(ParaTest, TypedBounds)
{
    struct Case {
        const char *lo, *hi;
        double min, max;
        const char *title; // "" = no message
        const char *text;
    };
    const std::vector<Case> cases = {
        {"-5", "5", -5, 5, "", ""},
        {"0,5", "2*3", 0.5, 6, "", ""},
        {"5", "5", -10, 10, "Ungültige Parametergrenzen von a:", "Untere Grenze muss kleiner sein als obere Grenze!"},
        {"6", "-6", -10, 10, "Ungültige Parametergrenzen von a:", "Untere Grenze muss kleiner sein als obere Grenze!"},
        {"abc", "3", -10, 10, "Ungültige Parametergrenzen von a:", "Untere Grenze muss kleiner sein als obere Grenze!"},
        {"0", "1/0", -10, 10, "Ungültige Parametergrenzen von a:", "Untere Grenze muss kleiner sein als obere Grenze!"},
        {"-1E400", "0", -10, 10,
         "Ungültige Parametergrenzen von a:", "Untere Grenze muss kleiner sein als obere Grenze!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lo << " ; " << c.hi);
        host.messages.clear();
        // Setting the parameter up again in each round restores the bounds and value, so an
        // accepted case does not influence the next.
        para &a = family(QStringLiteral("a"), 26); // bounds -10..10, value 1
        a.Text1_Change(QString::fromUtf8(c.lo));
        a.Text2_Change(QString::fromUtf8(c.hi));
        EXPECT_TRUE(a.Text2_KeyPress(Key::Enter));
        EXPECT_DOUBLE_EQ(app.model().doc.params[26].paramMin, c.min);
        EXPECT_DOUBLE_EQ(app.model().doc.params[26].paramMax, c.max);
        // New bounds move the slider but not the value. With 0,5 and 6 the value 1 stands at 0.5 *
        // 1000 / 5.5, which rounds to 91.
        EXPECT_EQ(a.HScroll1.Value, int(std::nearbyint((1 - c.min) * 1000 / (c.max - c.min))));
        if (*c.title) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].title, QString::fromUtf8(c.title));
            EXPECT_EQ(host.messages[0].text, QString::fromUtf8(c.text));
            EXPECT_EQ(host.messages[0].icon, Host::Icon::Critical);
            EXPECT_EQ(a.Text1.Text, QStringLiteral("-10")); // the old bounds are shown again
            EXPECT_EQ(a.Text2.Text, QStringLiteral("10"));
        } else {
            EXPECT_TRUE(host.messages.empty());
        }
    }
}

// Typed bounds outside 2..20000 are refused with a message, and none of the pair is taken. Bounds
// passed to setparb() are cut to the limits silently instead: -5..300 becomes 2..300.
TEST_F(ParaTest, NodeCountBoundsMustStayWithinTheSampleLimits)
{
    struct Case {
        const char *lo, *hi;
        double min, max;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"2", "20000", 2, 20000, false},
        {"10", "100", 10, 100, false},
        {"1", "100", 2, 1002, true},
        {"2", "20001", 2, 1002, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lo << " ; " << c.hi);
        host.messages.clear();
        para &anz = nodeCount(0);
        anz.Text1_Change(QString::fromUtf8(c.lo));
        anz.Text2_Change(QString::fromUtf8(c.hi));
        anz.Text1_KeyPress(Key::Enter);
        EXPECT_EQ(app.model().doc.params[13].paramMin, c.min);
        EXPECT_EQ(app.model().doc.params[13].paramMax, c.max);
        if (c.refused) {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].title, QStringLiteral("Fehlerhafte Eingabe"));
            EXPECT_EQ(host.messages[0].text, QStringLiteral("Stützstellenanzahl muss im Bereich [2; 20000] liegen!"));
            EXPECT_EQ(host.messages[0].icon, Host::Icon::Critical);
        } else {
            EXPECT_TRUE(host.messages.empty());
        }
    }
    // A range read from a file is held within the same limits; one without any usable
    // part leaves the range as it was.
    const std::vector<Case> read = {
        {"2", "32767", 2, 20000, false},
        {"-5", "300", 2, 300, false},
        {"30000", "40000", 2, 1002, false},
    };
    for (const Case &c : read) {
        SCOPED_TRACE(::testing::Message() << "read " << c.lo << " ; " << c.hi);
        para &anz = nodeCount(0);
        anz.setparb(QString::fromUtf8(c.lo).toDouble(), QString::fromUtf8(c.hi).toDouble());
        EXPECT_EQ(app.model().doc.params[13].paramMin, c.min);
        EXPECT_EQ(app.model().doc.params[13].paramMax, c.max);
    }
}

// The axis label format where it reads back as the same number, else as many digits
// as that takes; exponent form where the number is too long for the box.
TEST_F(ParaTest, BoundsAreShownInTheAxisLabelFormatOrAsExactAsNeeded)
{
    struct Case {
        double value;
        const char *shown;
    };
    const std::vector<Case> cases = {
        {10, "10"},
        {2.5, "2,5"},
        {1.0 / 3, "0,3333333333333333"},
        {-0.001, "-0,001"},
        {0.0012, "0,0012"},
        {0.996, "0,996"},
        {1234567, "1234567"},
        {-2.25, "-2,25"},
        {1e300, "1E+300"},
        {-1.5e20, "-1,5E+20"},
        {1e-300, "1E-300"},
    };
    para &a = family(QStringLiteral("a"), 26);
    for (const Case &c : cases) {
        // Adding 100 gives a valid upper bound for the ordinary cases. At 1e300 the sum is the
        // same double, so both bounds are equal, which setparb() accepts.
        a.setparb(c.value, c.value + 100);
        EXPECT_EQ(a.Text1.Text, QString::fromUtf8(c.shown)) << c.value;
    }
}

// A third has no finite decimal form, so reading back a shortened text would change the bound. The
// exact comparisons show that neither leaving a box nor editing the other one does so.
TEST_F(ParaTest, LeavingAnUneditedBoundBoxKeepsTheExactBound)
{
    para &a = family(QStringLiteral("a"), 26);
    a.setparb(1.0 / 3, 10);
    a.Text1_LostFocus();
    a.Text2_LostFocus();
    EXPECT_EQ(app.model().doc.params[26].paramMin, 1.0 / 3);
    a.Text2_Change(QStringLiteral("8"));
    a.Text2_LostFocus();
    EXPECT_EQ(app.model().doc.params[26].paramMax, 8);
    EXPECT_EQ(app.model().doc.params[26].paramMin, 1.0 / 3); // the other box is read back exactly
}

// Bounds 0,001 and 0,002: a new lower bound between them is taken, as the upper box
// reads back as 0,002 and not as the "0" of the label format.
TEST_F(ParaTest, ATypedBoundIsComparedWithTheOtherBoundAsItIs)
{
    para &a = family(QStringLiteral("a"), 26);
    a.setparb(0.001, 0.002);
    EXPECT_EQ(a.Text1.Text, QStringLiteral("0,001"));
    EXPECT_EQ(a.Text2.Text, QStringLiteral("0,002"));
    a.Text1_Change(QStringLiteral("0,0012"));
    a.Text1_KeyPress(Key::Enter);
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text.toStdString();
    EXPECT_EQ(app.model().doc.params[26].paramMin, 0.0012);
    EXPECT_EQ(app.model().doc.params[26].paramMax, 0.002);
}

// If either bound is not finite the pair is rejected as a whole, so the valid 3 and 0 are not
// taken over either.
TEST_F(ParaTest, BoundsThatAreNoFiniteNumbersAreRefusedBySetparb)
{
    para &a = family(QStringLiteral("a"), 26, -5, 5);
    a.setparb(kNaN, 3);
    a.setparb(0, kInf);
    EXPECT_EQ(app.model().doc.params[26].paramMin, -5);
    EXPECT_EQ(app.model().doc.params[26].paramMax, 5);
    EXPECT_EQ(a.Text1.Text, QStringLiteral("-5"));
}

// One notch moves the slider by 1, or by 10 with Ctrl. A step that would pass an end is dropped,
// not shortened: from 995 with Ctrl it stays at 995, while a plain notch reaches 996. The event
// counts as handled even then, so it does not scroll anything else.
TEST_F(ParaTest, MouseWheelStepsTheSlider)
{
    struct Case {
        int start, delta;
        bool ctrl;
        int position;
    };
    const std::vector<Case> cases = {
        {500, 1, false, 501}, {500, -1, false, 499},  {500, 1, true, 510},
        {500, -1, true, 490}, {995, 1, true, 995}, // would pass the maximum: nothing moves
        {995, 1, false, 996}, {1000, 1, false, 1000}, {5, -1, true, 5},
        {10, -1, true, 0},    {0, -1, false, 0},
    };
    // On 0..1000 one slider step equals 1, so value and position can be compared with the same
    // number.
    para &a = family(QStringLiteral("a"), 26, 0, 1000);
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << (c.delta > 0 ? " up" : " down") << (c.ctrl ? " ctrl" : ""));
        a.setpar(c.start);
        EXPECT_TRUE(a.Msg_Before(c.delta, c.ctrl));
        settle();
        EXPECT_EQ(a.HScroll1.Value, c.position);
        EXPECT_EQ(a.wert(), c.position);
    }
}

TEST_F(ParaTest, SliderMovesAreCoalescedAndTheLatestWins)
{
    para &a = family(QStringLiteral("a"), 26, 0, 1000);
    a.HScroll1_Change(100);
    a.HScroll1_Change(200);
    a.HScroll1_Change(300);
    // Still the value from the set-up. A fast drag queues many moves, and applying just the last
    // one saves recalculating for each position in between.
    EXPECT_EQ(a.wert(), 1); // nothing applied inside the handler
    settle();
    EXPECT_EQ(a.wert(), 300);
    EXPECT_EQ(seen("a"), 300);
    EXPECT_EQ(a.Text3.Text, QStringLiteral("300"));

    // A value set by the program after a move that is still pending wins over that move.
    a.HScroll1_Change(100);
    a.setpar(7.5);
    settle();
    EXPECT_EQ(a.wert(), 7.5);
}

// The width is held within 4000..32767, and a width that is not a number gives the upper limit;
// the height is fixed whatever is asked for.
TEST_F(ParaTest, ResizeKeepsHeightAndMinimumWidthAndLaysOutTheControls)
{
    struct Case {
        double asked, width;
    };
    const std::vector<Case> cases = {{3000, 4000}, {4000, 4000}, {6000, 6000}, {1e9, 32767}, {kNaN, 32767}};
    para &a = family(QStringLiteral("a"), 26);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        a.Form_Resize(c.asked, 2000);
        EXPECT_EQ(a.window.width, c.width);
        EXPECT_EQ(a.window.height, 1085);
        EXPECT_EQ(app.model().session.paraWidth, c.width);
        // Slider and value box take up the change in width while the margins stay fixed. At the
        // smallest width of 4000 the slider is 1590 wide, the value box 3000, and the upper-bound
        // box ends at 3830.
        EXPECT_EQ(a.HScroll1.Width, c.width - 2410);
        EXPECT_EQ(a.Text3.Width, c.width - 1000);
        EXPECT_EQ(a.Text2.Left + a.Text2.Width, c.width - 170);
        // These comparisons make sure that the controls keep a gap at each width, including the
        // smallest.
        EXPECT_LT(a.Text1.Left + a.Text1.Width, a.HScroll1.Left);
        EXPECT_LT(a.HScroll1.Left + a.HScroll1.Width, a.Text2.Left);
        EXPECT_LT(a.Text3.Left + a.Text3.Width, a.Command1.Left);
    }
    // A window set up later gets the width the user gave the last one.
    a.Form_Resize(5500, 1085);
    EXPECT_EQ(family(QStringLiteral("b"), 27).window.width, 5500);
}

TEST_F(ParaTest, CommandButtonHidesTheWindowAndKeepsTheSlot)
{
    para &a = family(QStringLiteral("a"), 26);
    a.show();
    a.Command1_Click();
    EXPECT_FALSE(a.window.visible);
    // The handle shows that the slot is still in use: hiding a window does not remove the
    // parameter from the functions.
    EXPECT_GE(app.model().derived.params[26].paramHandle, 0);
}

// The application's operations on the set of windows.
class ParamWindowsTest : public ParaTest {
protected:
    void visibleFamily(std::initializer_list<int> which)
    {
        for (int slot : which) {
            family(QStringLiteral("p%1").arg(slot), slot).show();
        }
    }
};

// Windows are placed from the highest slot down, each on top of the previous one, starting at the
// bottom edge. Slot 28 goes to 2500 - 1085 = 1415 and 27 to 330. The next would end up above the
// top, so 26 begins a new column 300 further right. Hidden windows and slots without a handle are
// passed over.
TEST_F(ParamWindowsTest, ArrangementFillsColumnsFromTheBottomAndStartsANewOne300TwipsRight)
{
    visibleFamily({26, 27, 28});
    para &hiddenOne = family(QStringLiteral("h"), 29);
    hiddenOne.move(111, 222);
    app.paraWindow(30).show(); // shown but not in use
    app.paraWindow(30).move(333, 444);

    // Room for two windows above each other.
    arrangeParamColumns(app.model(), app.paraWindows(), 20000, 2500, std::nullopt);
    EXPECT_EQ(app.paraWindow(28).window.left, 0);
    EXPECT_EQ(app.paraWindow(28).window.top, 1415); // 2500 - 1085
    EXPECT_EQ(app.paraWindow(27).window.left, 0);
    EXPECT_EQ(app.paraWindow(27).window.top, 330);
    EXPECT_EQ(app.paraWindow(26).window.left, 300);
    EXPECT_EQ(app.paraWindow(26).window.top, 1415);
    EXPECT_EQ(hiddenOne.window.left, 111);
    EXPECT_EQ(app.paraWindow(30).window.left, 333);

    // Beside a visible graph window when it fits, else at the left edge.
    arrangeParamColumns(app.model(), app.paraWindows(), 20000, 10000, 9000.0);
    EXPECT_EQ(app.paraWindow(28).window.left, 9000);
    EXPECT_EQ(app.paraWindow(26).window.top, 10000 - 3 * 1085);
    arrangeParamColumns(app.model(), app.paraWindows(), 13000, 10000, 9000.0);
    EXPECT_EQ(app.paraWindow(28).window.left, 0);
}

// The application works out the starting edge itself from the graph window, 1000 + 8000 = 9000,
// and uses it just while that window is visible.
TEST_F(ParamWindowsTest, ArrangementStartsBesideTheVisibleGraphWindow)
{
    visibleFamily({26, 27});
    app.mainWindow().ScaleWidth = 20000;
    app.mainWindow().ScaleHeight = 10000;
    WindowState &graph = app.graph().state;
    graph.left = 1000;
    graph.width = 8000;
    graph.visible = true;
    app.arrangeParamWindows();
    EXPECT_EQ(app.paraWindow(27).window.left, 9000);
    EXPECT_EQ(app.paraWindow(27).window.top, 10000 - 1085);
    EXPECT_EQ(app.paraWindow(26).window.left, 9000);
    EXPECT_EQ(app.paraWindow(26).window.top, 10000 - 2 * 1085);
    graph.visible = false;
    app.arrangeParamWindows();
    EXPECT_EQ(app.paraWindow(27).window.left, 0);
}

TEST_F(ParamWindowsTest, ShowParamWindowsShowsTheFamilyArrangesAndRaisesLowestOnTop)
{
    family(QStringLiteral("a"), 26);
    family(QStringLiteral("b"), 28);
    nodeCount(0); // in use, but no family parameter
    app.mainWindow().ScaleWidth = 15000;
    app.mainWindow().ScaleHeight = 9000;
    app.mainWindow().menu.setChecked(QStringLiteral("mn_pardock"), true);

    std::vector<int> raised;
    // Ties the connections to this scope. It is declared after the vector and so destroyed first,
    // which disconnects the lambdas before the vector they write to is gone.
    QObject context;
    for (int slot = 0; slot < kSlotCount; ++slot)
        QObject::connect(&app.paraWindow(slot), &para::raised, &context, [&raised, slot] { raised.push_back(slot); });

    app.mainWindow().menu.find(QStringLiteral("mn_para"))->action();
    EXPECT_TRUE(app.paraWindow(26).window.visible);
    EXPECT_TRUE(app.paraWindow(28).window.visible);
    EXPECT_FALSE(app.paraWindow(27).window.visible);
    EXPECT_FALSE(app.paraWindow(13).window.visible);
    EXPECT_EQ(app.paraWindow(28).window.top, 9000 - 1085);
    EXPECT_EQ(app.paraWindow(26).window.top, 9000 - 2 * 1085);
    // The last window raised lies on top, so going from the highest slot to the lowest leaves slot
    // 26 in front.
    EXPECT_EQ(raised, (std::vector<int>{28, 26}));

    // Without "Parameterfenster anordnen" the windows keep their places.
    app.paraWindow(26).move(50, 60);
    app.mainWindow().menu.setChecked(QStringLiteral("mn_pardock"), false);
    app.showParamWindows();
    EXPECT_EQ(app.paraWindow(26).window.left, 50);
    EXPECT_EQ(app.paraWindow(26).window.top, 60);
}

TEST_F(ParamWindowsTest, MenuItemHasItsShortcut)
{
    const MenuItem *item = app.mainWindow().menu.find(QStringLiteral("mn_para"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->caption, QStringLiteral("Alle &Parameter anzeigen"));
    EXPECT_EQ(item->shortcut, QStringLiteral("Shift+F11"));
    EXPECT_TRUE(static_cast<bool>(item->action));
}

// Interpreted rows: the windows the interpreter set up follow their sliders.
class InterpretedParaTest : public ParaTest {};

TEST_F(InterpretedParaTest, FunctionsFollowTheSliderAcrossInterpretations)
{
    ASSERT_TRUE(interpret({QStringLiteral("f(x)=a*x+b")}));
    para &a = app.paraWindow(26);
    ASSERT_EQ(app.model().derived.params[26].paramName, QStringLiteral("a"));
    EXPECT_EQ(a.window.caption, QStringLiteral("Parameter: a"));
    a.HScroll1_Change(750);
    settle();
    // Position 750 on -10..10 is 5, so f(2) = 5 * 2 + 1 = 11, where b still has its starting value
    // 1.
    EXPECT_EQ(seen("f(2)"), 11.0); // a = 5, b = 1

    // The same rows again, then a new row: a keeps its value, and moving it after the
    // run still reaches the newly defined functions.
    ASSERT_TRUE(interpret({QStringLiteral("f(x)=a*x+b"), QStringLiteral("g(x)=f(x)-a")}));
    EXPECT_EQ(a.wert(), 5.0);
    EXPECT_EQ(a.HScroll1.Value, 750);
    EXPECT_EQ(seen("g(2)"), 6.0);
    a.HScroll1_Change(250);
    settle();
    EXPECT_EQ(seen("f(2)"), -9.0);
    EXPECT_EQ(seen("g(2)"), -4.0);
    a.Text3_Change(QStringLiteral("1,5"));
    a.Text3_KeyPress(Key::Enter);
    EXPECT_EQ(seen("g(2)"), 2.5);
}

// The second argument decides whether other windows are hidden first (true) or the row's windows
// are added to those already visible (false). Dependencies are followed through calls, so g also
// brings up the parameter of f.
TEST_F(InterpretedParaTest, ShowRowParamsShowsWhatTheRowDependsOn)
{
    ASSERT_TRUE(interpret({QStringLiteral("f(x)=a*x"), QStringLiteral("g(x)=b+f(x)"), QStringLiteral("h(x)=3"),
                           QStringLiteral("k(x)=x")}));
    ASSERT_EQ(app.model().derived.params[26].paramName, QStringLiteral("a"));
    ASSERT_EQ(app.model().derived.params[27].paramName, QStringLiteral("b"));
    // Lists the slots of the visible windows in ascending order, which lets each step be compared
    // as a whole, including windows that should have gone.
    const auto shown = [this] {
        std::vector<int> out;
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (app.paraWindow(slot).window.visible)
                out.push_back(slot);
        return out;
    };

    app.showRowParams(0, true);
    EXPECT_EQ(shown(), std::vector<int>{26});
    app.showRowParams(1, true); // b, and a through the call of f
    EXPECT_EQ(shown(), (std::vector<int>{26, 27}));
    app.showRowParams(2, true); // no parameters: every window hidden
    EXPECT_EQ(shown(), std::vector<int>{});
    // Both calls add to an empty screen. Row 2 has no parameters, and without hiding it must leave
    // the window of row 0 in place.
    app.showRowParams(0, false);
    app.showRowParams(2, false);
    EXPECT_EQ(shown(), std::vector<int>{26});
    // A parameter that only bounds the row's display interval counts too, also
    // written with a decimal comma.
    app.model().doc.fn[3].sampling.lowerBound = QStringLiteral("-b*0,5");
    app.showRowParams(3, true);
    EXPECT_EQ(shown(), std::vector<int>{27});
    // The lower bound is cleared first, since b would otherwise still count for the row and slot
    // 27 would appear as well.
    app.model().doc.fn[3].sampling.lowerBound.clear();
    app.model().doc.fn[3].sampling.upperBound = QStringLiteral("a");
    app.showRowParams(3, true);
    EXPECT_EQ(shown(), std::vector<int>{26});

    // Asking leaves every function following its parameter.
    app.paraWindow(26).setpar(2);
    // With a = 2 and b = 1 this is 1 + 2 * 3 = 7. Finding the dependencies must not cut the
    // functions off from their variables.
    EXPECT_EQ(seen("g(3)"), 7.0);
}

TEST_F(InterpretedParaTest, AParameterOfTheRangeFormulasMovesTheRangeUnlessBusy)
{
    app.intervalWindow().setVon(0, QStringLiteral("-a"));
    app.intervalWindow().setBis(0, QStringLiteral("a"));
    ASSERT_TRUE(interpret({QStringLiteral("f(x)=a*x"), QStringLiteral("g(x)=b")}));
    // Marks the parameters that occur in the x-range formulas -a and a. The flag is what setpar()
    // goes by, so a moves the range and b does not.
    app.intervalWindow().checkp();
    para &a = app.paraWindow(26);
    ASSERT_TRUE(a.state() & para::InXBounds);
    ASSERT_FALSE(app.paraWindow(27).state() & para::InXBounds);

    a.setpar(4);
    EXPECT_EQ(app.model().doc.xMin, -4);
    EXPECT_EQ(app.model().doc.xMax, 4);

    // A batch (timer tick, interpreter) updates the range once at its end itself.
    app.model().session.busy = 1;
    a.setpar(6);
    app.model().session.busy = 0;
    EXPECT_EQ(app.model().doc.xMax, 4);
    app.paraWindow(27).setpar(3);
    EXPECT_EQ(app.model().doc.xMax, 4);
}

// The application object has to exist before the tests run, since queued slider moves are
// delivered through its event loop. The German locale is set before any window formats a number;
// the expected texts such as 2,5 depend on it.
int main(int argc, char **argv)
{
    QCoreApplication qt(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Slider steps, arrow keys and the wheel show the value without float noise, as
// 15 significant digits of the bounds give it.
TEST_F(ParaTest, SliderValuesCarryNoFloatNoise)
{
    struct Case {
        double min, max;
        int start, steps;
        bool wheel;
        const char *shown;
    };
    const std::vector<Case> cases = {
        {-10, 10, 526, 5, false, "0,62"}, // 0,52 and five steps to the right
        {-10, 10, 500, 1, true, "0,02"},  // the wheel from 0
        {-10, 10, 500, -3, false, "-0,06"},   {0.1, 0.7, 0, 7, false, "0,1042"},
        {-1e-3, 1e-3, 500, 1, true, "2E-06"}, {-5, 5, 250, 0, false, "-2,5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " from " << c.start);
        para &a = family(QStringLiteral("a"), 26, c.min, c.max);
        a.HScroll1_Change(c.start);
        settle();
        for (int i = 0; i < std::abs(c.steps); ++i) {
            if (c.wheel)
                a.Msg_Before(c.steps > 0 ? 1 : -1, false);
            else
                a.HScroll1_Change(a.HScroll1.Value + (c.steps > 0 ? 1 : -1));
            // Each step is delivered before the next is made. Queued together they would merge
            // into one move, and rounding errors that build up from step to step would stay
            // hidden.
            settle();
        }
        EXPECT_EQ(a.Text3.Text, QString::fromUtf8(c.shown));
    }
}
