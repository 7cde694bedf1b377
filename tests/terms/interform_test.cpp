/*
 * Checks how bounds typed into the interval window become the plot's ranges. Most tests fill a
 * row's formula boxes through takeOver and then read the range from the model and the message from
 * the window's status label. Others start from the number boxes, the standard and one-to-one
 * buttons or a menu item, or call checkdef and checkdef2 for the intervals of single function
 * rows. Because the ranges are shared state, expected values often build on an earlier step of the
 * same test.
 */
#include "terms_fixture.h"

#include "core/graph/graphform.h"
#include "core/params/para.h"
#include "core/shell/mother.h"
#include "support/recording_canvas.h"

#include <cmath>
#include <numbers>

using namespace lorimund;
using lorimund::testing::TermsFixture;

namespace {
class IntervalWindow : public TermsFixture {
protected:
    void SetUp() override
    {
        TermsFixture::SetUp();
        // A drawing surface 600 x 300 pixels.
        graph().picWidth = 600 * 15;
        // Both sizes are in twips, 15 to a pixel, and rescale comes after both are set. The
        // one-to-one and sampling tests count on these 600 x 300 pixels.
        graph().picHeight = 300 * 15;
        graph().rescale();
    }
    graphform &graph() { return app->graph(); }

    // Row k is 0 for x, 1 for y and 2 for the curve parameter. The click takes over all rows, not
    // just k, so what earlier calls left in the other boxes takes part again.
    void takeOver(int k, const QString &lower, const QString &upper)
    {
        intervals().setVon(k, lower);
        intervals().setBis(k, upper);
        intervals().Command2_Click();
    }
};
} // namespace

TEST_F(IntervalWindow, FormulaBoxesSetTheRange)
{
    struct Case {
        const char *lower;
        const char *upper;
        double xMin, xMax; // the old range is -10..10
        const char *status;
    };
    // Bounds in the wrong order are swapped: 5 and 2 give 2 to 5. An empty box leaves the range
    // alone without complaint, while a refused one leaves it alone with a message. 1 and 1+1E-15
    // differ as doubles but still count as equal. -8E307 to 8E307 is 1.6E308 wide and fits a
    // double, whereas -1E308 to 1E308 would be 2E308 and overflow.
    const Case cases[] = {
        {"5", "2", 2, 5, "O.k."},
        {"-2,5", "pi", -2.5, std::numbers::pi, "O.k."},
        {"#2$ ", "  4°", 2, 4, "O.k."},
        {"1", "1", -10, 10, "x-Bereich: Grenzen müssen verschieden sein!"},
        {"1", "1+1E-15", -10, 10, "x-Bereich: Grenzen müssen verschieden sein!"},
        {"", "3", -10, 10, "O.k."},
        {"1/0", "3", -10, 10, "x-Bereich: UntereGrenze unverständlich!"},
        {"(", "3", -10, 10, "x-Bereich: UntereGrenze unverständlich!"},
        {"1", "1E308*10", -10, 10, "x-Bereich: Obere Grenze unverständlich!"},
        {"-1E308", "1E308", -10, 10, "x-Bereich: Bereich zu groß!"},
        {"sqrt(-1)", "1", -10, 10, "x-Bereich: UntereGrenze unverständlich!"},
        // Near the largest doubles the check itself must not overflow.
        {"-1E308", "-0,9E308", -1e308, -0.9e308, "O.k."},
        {"-8E307", "8E307", -8e307, 8e307, "O.k."},
        // A width the mapping cannot divide by.
        {"0", "1E-320", -10, 10, "x-Bereich: Grenzen müssen verschieden sein!"},
    };
    for (const Case &c : cases) {
        // Every case starts from -10..10 again; otherwise the range of the last accepted case
        // would be mistaken for the untouched one.
        model().doc.xMin = -10;
        model().doc.xMax = 10;
        graph().rescale();
        takeOver(0, QString::fromUtf8(c.lower), QString::fromUtf8(c.upper));
        EXPECT_DOUBLE_EQ(model().doc.xMin, c.xMin) << c.lower << " " << c.upper;
        EXPECT_DOUBLE_EQ(model().doc.xMax, c.xMax) << c.lower << " " << c.upper;
        EXPECT_EQ(intervals().Label11, QString::fromUtf8(c.status)) << c.lower << " " << c.upper;
        // The colour goes with the text: the plain button face for O.k., the error colour for any
        // other message.
        EXPECT_EQ(intervals().Label11Colour, QString::fromUtf8(c.status) == QLatin1String("O.k.")
                                                 ? interform::kButtonFace
                                                 : interform::kErrorColour);
    }
}

TEST_F(IntervalWindow, BoxesAreCleanedWhenTakenOver)
{
    // Blanks inside the text go as well, and the degree sign is dropped rather than converting the
    // 4.
    takeOver(0, QStringLiteral("# 2 $"), QStringLiteral("\"§4´`°~"));
    EXPECT_EQ(intervals().von[0], QStringLiteral("2"));
    EXPECT_EQ(intervals().bis[0], QStringLiteral("4"));
    EXPECT_EQ(model().doc.xMin, 2);
    EXPECT_EQ(model().doc.xMax, 4);
}

TEST_F(IntervalWindow, RowsReportUnderTheirOwnTitle)
{
    takeOver(1, QStringLiteral("3"), QStringLiteral("3"));
    EXPECT_EQ(intervals().Label11, QStringLiteral("y-Bereich: Grenzen müssen verschieden sein!"));
    // Nothing in the test has cleared the equal bounds of row 1, yet the label is expected to name
    // row 2.
    takeOver(2, QStringLiteral("q("), QStringLiteral("3"));
    EXPECT_EQ(intervals().Label11, QStringLiteral("Kurven- parameter- bereich: UntereGrenze unverständlich!"));
    takeOver(2, QStringLiteral("1"), QStringLiteral("20"));
    EXPECT_EQ(model().doc.tMin, 1);
    EXPECT_EQ(model().doc.tMax, 20);
    EXPECT_EQ(intervals().nvon[2], QStringLiteral("1"));
    EXPECT_EQ(intervals().nbis[2], QStringLiteral("20"));
}

TEST_F(IntervalWindow, RangeFollowsItsParameter)
{
    // Taking over the formula creates the parameter a, and its starting value 1 gives the range -1
    // to 1.
    takeOver(0, QStringLiteral("-a"), QStringLiteral("a"));
    const int a = model().findParam(QStringLiteral("a"));
    // findParam answers -1 for an unknown name, so this also keeps a bad slot from reaching
    // paraWindow.
    ASSERT_GE(a, kFirstFamilySlot);
    EXPECT_EQ(model().doc.xMin, -1); // a new parameter starts at 1
    EXPECT_EQ(model().doc.xMax, 1);
    // The state is a set of flags, so each is masked out by itself: a counts as used in the x
    // bounds and not in the y bounds.
    EXPECT_EQ(app->paraWindow(a).state() & para::InXBounds, para::InXBounds);
    EXPECT_EQ(app->paraWindow(a).state() & para::InYBounds, 0);

    // No button is pressed here: setting the value must move the range by itself. The second value
    // shows that the link outlives the first change.
    app->paraWindow(a).setpar(3);
    EXPECT_EQ(model().doc.xMin, -3);
    EXPECT_EQ(model().doc.xMax, 3);
    app->paraWindow(a).setpar(5);
    EXPECT_EQ(model().doc.xMin, -5);
    EXPECT_EQ(model().doc.xMax, 5);
    EXPECT_EQ(intervals().nvon[0], QStringLiteral("-5"));

    // Without the formula the parameter is gone and the range stays.
    takeOver(0, QString(), QString());
    // The bounds were the only use of a, so emptying them removes it; empty boxes leave the range
    // at the last -5 to 5.
    EXPECT_EQ(model().findParam(QStringLiteral("a")), -1);
    EXPECT_EQ(model().doc.xMax, 5);
}

TEST_F(IntervalWindow, StandardButtonsAndMenu)
{
    takeOver(0, QStringLiteral("0"), QStringLiteral("100"));
    intervals().Command1_Click(0);
    EXPECT_EQ(model().doc.xMin, -5);
    EXPECT_EQ(model().doc.xMax, 5);
    // The y row of the hidden window shows no numbers yet: it is left alone, silently.
    EXPECT_EQ(intervals().Label11, QStringLiteral("O.k."));
    EXPECT_EQ(model().doc.yMin, -10);
    // The curve parameter's standard range is 0 to 10, not -5 to 5 as for x.
    intervals().Command1_Click(2);
    EXPECT_EQ(model().doc.tMin, 0);
    EXPECT_EQ(model().doc.tMax, 10);

    // Written straight into the model, so that the -5 to 5 below can only come from the menu item.
    model().doc.yMin = 7;
    model().doc.yMax = 9;
    app->mainWindow().menu.find(QStringLiteral("mn_std"))->action();
    EXPECT_EQ(model().doc.yMin, -5);
    EXPECT_EQ(model().doc.yMax, 5);
    EXPECT_EQ(intervals().Label11, QStringLiteral("O.k."));
}

TEST_F(IntervalWindow, OneToOneOnAWideSurface)
{
    model().doc.yMin = -9; // centre 1
    model().doc.yMax = 11;
    // x shows 20 units on 600 pixels, 30 pixels a unit, so the 300 pixels of height hold 10 units
    // of y. The centre 1 is kept, which gives -4 to 6.
    intervals().Command3_Click(1);
    EXPECT_DOUBLE_EQ(model().doc.yMax - model().doc.yMin, 10);
    EXPECT_DOUBLE_EQ((model().doc.yMax + model().doc.yMin) / 2, 1);
    EXPECT_EQ(model().doc.xMin, -10);

    // The other way round x is fitted to y: 10 units on 300 pixels again make 30 a unit, so x
    // stays 20 wide. The zoom history still gets an entry for each of the two clicks.
    intervals().Command3_Click(2);
    EXPECT_DOUBLE_EQ(model().doc.xMax - model().doc.xMin, 20);
    EXPECT_EQ(model().session.zoomHistory.size(), 2);
}

TEST_F(IntervalWindow, DisplayIntervalsBecomeSampleRanges)
{
    typeRows({QStringLiteral("f(x)=x^2")});
    FunctionRow &row = model().doc.fn[0];
    model().session.curNodeCount = row.sampling.nodeCount;
    const double step = model().cache.fn[0].nodeStep;
    // With a step of 0 every node would fall on xMin and the comparisons below would mean nothing.
    ASSERT_GT(step, 0);
    struct Case {
        const char *lower;
        const char *upper;
        double first, last; // as x values
    };
    // An empty or unreadable bound falls back to the edge of the x range, swapped bounds are put
    // in order, and bounds outside are cut to -10..10.
    const Case cases[] = {
        {"0", "", 0, 10}, {"5", "1", 1, 5}, {"-20", "20", -10, 10}, {"1/0", "2", -10, 2}, {"", "", -10, 10},
    };
    for (const Case &c : cases) {
        row.sampling.lowerBound = QString::fromUtf8(c.lower);
        row.sampling.upperBound = QString::fromUtf8(c.upper);
        intervals().checkdef(0);
        // Nodes count from the left edge, so node number times step plus xMin leads back to the x
        // value.
        EXPECT_NEAR(model().cache.fn[0].nodeFrom * step + model().doc.xMin, c.first, 1e-9)
            << c.lower << ".." << c.upper;
        EXPECT_NEAR(model().cache.fn[0].nodeTo * step + model().doc.xMin, c.last, 1e-9) << c.lower << ".." << c.upper;
    }
    // The 1/0 case must not leave its error behind in the evaluator.
    EXPECT_EQ(app->evaluator().evGetError(), 0);
    EXPECT_DOUBLE_EQ(model().cache.nodePixels, 600.0 / model().session.curNodeCount);
}

TEST_F(IntervalWindow, CurveParameterIntervals)
{
    typeRows({QStringLiteral("x1(t)=cos(t)"), QStringLiteral("y1(t)=sin(t)")});
    FunctionRow &row = model().doc.fn[0];
    row.sampling.lowerBound = QStringLiteral("1");
    row.sampling.upperBound = QStringLiteral("1/0");
    intervals().checkdef2(0);
    EXPECT_EQ(row.sampling.tFrom, 1);
    // The unreadable upper bound falls back to the shared tMax, and the step then spreads the
    // nodes over 1 to tMax only.
    EXPECT_EQ(row.sampling.tTo, model().doc.tMax);
    EXPECT_DOUBLE_EQ(model().cache.fn[0].nodeStep, (model().doc.tMax - 1) / row.sampling.nodeCount);
}

// Drawing a curve with its own t interval makes that interval the shared one (the next
// curve without one is drawn over it): the window shows the t range in use.
TEST_F(IntervalWindow, ShowsTheTRangeACurveLeftInUse)
{
    // The window is shown first because the number boxes are checked below, and a hidden window
    // may have none filled in.
    intervals().showWindow();
    typeRows({QStringLiteral("x1(t)=cos(t)"), QStringLiteral("y1(t)=sin(t)"), QStringLiteral("x2(t)=t"),
              QStringLiteral("y2(t)=t")});
    model().doc.fn[0].sampling.lowerBound = QStringLiteral("2");
    model().doc.fn[0].sampling.upperBound = QStringLiteral("6");
    lorimund::testing::RecordingCanvas canvas(600, 300);
    graph().setSurface(&canvas);
    app->redraw();
    EXPECT_EQ(model().doc.tMin, 2);
    // Row 2 has no bounds of its own, so the 2 can only come from the first curve's interval.
    EXPECT_EQ(model().doc.fn[2].sampling.tFrom, 2) << "the second curve is drawn over the range in use";
    EXPECT_EQ(intervals().nvon[2], QStringLiteral("2"));
    EXPECT_EQ(intervals().nbis[2], QStringLiteral("10"));
    // The canvas is a local object and the graph holds its address, so it is detached before the
    // canvas goes out of scope.
    graph().setSurface(nullptr);
}

TEST_F(IntervalWindow, IntegralLowerLimitsStayInsideTheRange)
{
    typeRows({QStringLiteral("f(x)=x"), QStringLiteral("g(x)=F(x)")});
    // Without an integral term in the second row, the lower limit checked below would have no
    // meaning.
    ASSERT_FALSE(model().derived.fn[1].intTerm.isEmpty());
    // -8 lies inside -10..10 but outside the new 0 to 5, so it has to move to the nearer edge, 0.
    // The limit's parameter in slot 1 gets the new range as its bounds and the same value.
    model().doc.fn[1].def.integralFrom = -8;
    takeOver(0, QStringLiteral("0"), QStringLiteral("5"));
    EXPECT_EQ(model().doc.fn[1].def.integralFrom, 0);
    EXPECT_EQ(model().doc.params[1].paramMin, 0);
    EXPECT_EQ(model().doc.params[1].paramMax, 5);
    EXPECT_EQ(app->paraWindow(1).wert(), 0);
    // The busy count must be back at 0 once the nested updates are done.
    EXPECT_EQ(model().session.busy, 0);
}

TEST_F(IntervalWindow, DecimalCommaInFormulasWithParameters)
{
    typeRows({QStringLiteral("f(x)=x")});
    takeOver(0, QStringLiteral("-2,5*a"), QStringLiteral("a"));
    // The comma is a decimal sign even beside a parameter: -2.5 times the starting value 1.
    EXPECT_EQ(model().doc.xMin, -2.5);
    EXPECT_EQ(model().doc.xMax, 1);
    EXPECT_EQ(editor().Label9, QStringLiteral("Ok."));
    const int a = model().findParam(QStringLiteral("a"));
    ASSERT_GE(a, kFirstFamilySlot);
    EXPECT_EQ(app->paraWindow(a).state() & para::InXBounds, para::InXBounds);
}

// All three rows taken over at once: a refused row keeps its message although the rows
// after it are fine, and the refused range stays as it was.
TEST_F(IntervalWindow, ARefusedRowIsReportedAmongGoodOnes)
{
    // All rows get good bounds first, then only the x row is spoilt, so the refused row comes
    // before the accepted ones.
    for (int k = 0; k < 3; ++k) {
        intervals().setVon(k, QStringLiteral("0"));
        intervals().setBis(k, QStringLiteral("5"));
    }
    intervals().setVon(0, QStringLiteral("-1e308"));
    intervals().setBis(0, QStringLiteral("1e308"));
    intervals().Command2_Click();
    EXPECT_EQ(intervals().Label11, QStringLiteral("x-Bereich: Bereich zu groß!"));
    EXPECT_EQ(intervals().Label11Colour, interform::kErrorColour);
    EXPECT_EQ(model().doc.xMin, -10);
    EXPECT_EQ(model().doc.yMax, 5) << "the other rows are taken";
    EXPECT_EQ(model().doc.tMax, 5);

    // Standard range through the number boxes: one unreadable box is said, not skipped.
    intervals().setVon(0, QString());
    intervals().setBis(0, QString());
    intervals().nvon[0] = QStringLiteral("-1e308");
    intervals().nbis[0] = QStringLiteral("1e308");
    intervals().vonbis(1);
    EXPECT_EQ(intervals().Label11, QStringLiteral("x-Bereich: Bereich zu groß!"));
}

// A view in multiples of pi as a teacher types it: the range is taken and the boxes
// keep the formulas as typed.
TEST_F(IntervalWindow, MultiplesOfPiAreTakenAndKeptAsTyped)
{
    // The product is understood without a times sign as well as with one.
    takeOver(0, QStringLiteral("-2pi"), QStringLiteral("2*pi"));
    EXPECT_DOUBLE_EQ(app->model().doc.xMin, -2 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(app->model().doc.xMax, 2 * std::numbers::pi);
    EXPECT_EQ(intervals().von[0], QStringLiteral("-2pi"));
    EXPECT_EQ(intervals().bis[0], QStringLiteral("2*pi"));
    // Recomputing the view must not replace the typed formula with its number.
    graph().rescale();
    EXPECT_EQ(intervals().von[0], QStringLiteral("-2pi"));
}
