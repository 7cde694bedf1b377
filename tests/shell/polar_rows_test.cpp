// Polar rows "polar: r(φ) = term" through the whole program: the definition check, the
// interpreter, the graph window's drawing and the entry text.

#include "core/params/para.h"
#include "shell/curve_rows_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace lorimund;
using lorimund::testing::CurveApp;
using lorimund::testing::kSize;

namespace {

// The largest distance in pixels from a drawn vertex to the curve (r(φ) cos φ, r(φ) sin φ),
// φ in [a, b], sampled densely.
double worstPixelDistance(const std::vector<std::array<double, 2>> &drawn, const std::function<double(double)> &r,
                          double a, double b)
{
    constexpr int kDense = 20000;
    std::vector<std::array<double, 2>> curve(kDense + 1);
    for (int k = 0; k <= kDense; ++k) {
        const double phi = a + (b - a) * k / kDense;
        curve[std::size_t(k)] = {r(phi) * std::cos(phi), r(phi) * std::sin(phi)};
    }
    const double pixelsPerUnit = kSize / 20.0;
    double worst = 0;
    for (const auto &v : drawn) {
        double best = 1e300;
        for (const auto &c : curve)
            best = std::min(best, std::hypot(v[0] - c[0], v[1] - c[1]));
        worst = std::max(worst, best * pixelsPerUnit);
    }
    return worst;
}

} // namespace

// Every form the check takes as a polar row, and the rows around it that stay what
// they were: a function r, a function r(φ), a parameter phi. The stored text of a polar
// row, "polar:r(phi)=…", is refused by the check as an ordinary function row: its head
// "polar:r" is no function name (it is an expression), so no file that draws today reads
// differently.
TEST(PolarRows, TheCheckTakesThePolarFormsAndLeavesEveryOtherRowAsItWas)
{
    struct Case {
        QString typed;
        bool polar;
        QString name, variable, term; // as stored; name empty: the row is refused
    };
    const std::vector<Case> cases = {
        {QStringLiteral("polar: r = 2sin(3φ)"), true, QStringLiteral("polar:r"), QStringLiteral("phi"),
         QStringLiteral("2sin(3phi)")},
        {QStringLiteral("polar: r(φ) = 0,5φ"), true, QStringLiteral("polar:r"), QStringLiteral("phi"),
         QStringLiteral("0,5phi")},
        {QStringLiteral("Polar:r(phi)=1+cos(phi)"), true, QStringLiteral("polar:r"), QStringLiteral("phi"),
         QStringLiteral("1+cos(phi)")},
        {QStringLiteral("polar: ρ = a"), true, QStringLiteral("polar:ρ"), QStringLiteral("phi"), QStringLiteral("a")},
        // Not polar rows: what they were before.
        {QStringLiteral("r(φ) = 2sin(3φ)"), false, QStringLiteral("r"), QStringLiteral("φ"),
         QStringLiteral("2sin(3φ)")},
        {QStringLiteral("r = 2*phi"), false, QStringLiteral("r"), QStringLiteral("x"), QStringLiteral("2*phi")},
        {QStringLiteral("phi(x) = x"), false, QStringLiteral("phi"), QStringLiteral("x"), QStringLiteral("x")},
        // Refused.
        {QStringLiteral("polar: r(x) = x"), false, QString(), QString(), QString()},
        {QStringLiteral("polar: 2r = 1"), false, QString(), QString(), QString()},
        {QStringLiteral("polar: r = "), false, QString(), QString(), QString()},
        {QStringLiteral("polar: 2sin(3φ)"), false, QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        CurveApp p;
        p.type({c.typed});
        EXPECT_EQ(p.def(0).isPolar(), c.polar);
        EXPECT_EQ(p.def(0).name, c.name);
        if (c.name.isEmpty()) {
            EXPECT_NE(p.app.termEditor().Label9, QStringLiteral("o.k."));
            continue;
        }
        EXPECT_EQ(p.def(0).variable, c.variable);
        EXPECT_EQ(p.def(0).term, c.term);
        EXPECT_FALSE(p.app.model().derived.fn[0].fTerm.isEmpty()) << p.app.termEditor().Label9.toStdString();
    }
}

TEST(PolarRows, TwoPolarRowsOfOneNameAreRefusedAsTwoFunctionsOfOneNameAre)
{
    CurveApp p;
    p.type({QStringLiteral("polar: r = 1"), QStringLiteral("polar: r = 2")});
    EXPECT_TRUE(p.def(0).isPolar());
    EXPECT_TRUE(p.def(1).name.isEmpty());
    EXPECT_EQ(p.app.termEditor().Label9, QStringLiteral("Funktionsname polar:r wird bereits verwendet!"));
}

// The drawn vertices lie on the true curve (the recording canvas keeps the unrounded
// positions), over the default angle interval 0 … 2π or the row's own.
TEST(PolarRows, DrawnVerticesLieOnTheCurve)
{
    struct Case {
        QString typed;
        std::function<double(double)> r;
        double from, to;
        QString lower, upper; // the row's angle interval; empty: the default
    };
    const double pi = std::numbers::pi;
    const std::vector<Case> cases = {
        {QStringLiteral("polar: r = 3"), [](double) { return 3.0; }, 0, 2 * pi, {}, {}},
        {QStringLiteral("polar: r = 8sin(3φ)"), [](double f) { return 8 * std::sin(3 * f); }, 0, 2 * pi, {}, {}},
        {QStringLiteral("polar: r(phi) = 0,5phi"), [](double f) { return 0.5 * f; }, 0, 6 * pi, {},
         QStringLiteral("6pi")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        CurveApp p;
        p.type({c.typed});
        ASSERT_TRUE(p.def(0).isPolar()) << p.app.termEditor().Label9.toStdString();
        if (!c.upper.isEmpty()) {
            p.app.model().doc.fn[0].sampling.upperBound = c.upper;
            p.redraw();
        }
        const auto drawn = p.vertices(0);
        ASSERT_GT(drawn.size(), 400u);
        EXPECT_LT(worstPixelDistance(drawn, c.r, c.from, c.to), 0.5);
        // Both ends of the interval are drawn.
        const auto near = [&](double phi) {
            const double x = c.r(phi) * std::cos(phi), y = c.r(phi) * std::sin(phi);
            double best = 1e300;
            for (const auto &v : drawn)
                best = std::min(best, std::hypot(v[0] - x, v[1] - y));
            return best;
        };
        EXPECT_LT(near(c.to), 0.05);
        EXPECT_LT(near(c.from + 1e-9), 0.05);
    }
}

// A parameter in the radius gets its slider; moving it moves the curve.
TEST(PolarRows, AParameterMovesTheCurve)
{
    CurveApp p;
    p.type({QStringLiteral("polar: r = a")});
    const int slot = p.app.model().findParam(QStringLiteral("a"));
    ASSERT_GE(slot, 0);
    for (double a : {2.0, 5.0}) {
        p.app.paraWindow(slot).setWert(a);
        p.redraw();
        const auto drawn = p.vertices(0);
        ASSERT_FALSE(drawn.empty());
        for (const auto &v : drawn)
            EXPECT_NEAR(std::hypot(v[0], v[1]), a, 0.025) << "a = " << a;
    }
}

// The entry stores the row as name(phi)=term, which an entry reads back as the same row.
TEST(PolarRows, TheEntryTextReadsBackAsTheSameRow)
{
    CurveApp p;
    p.type({QStringLiteral("f(x) = x²"), QStringLiteral("polar: r(φ) = 2sin(3φ)")});
    const QString stored = p.app.collection().addone(2);
    EXPECT_TRUE(stored.contains(QStringLiteral("polar:r(phi)=2sin(3phi)"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QChar(0x03C6))) << "the angle is stored as phi: the text stays Windows-1252";
}

// The intervals view shows the row under its name, whose own colon does not end it.
TEST(PolarRows, TheIntervalsViewSetsTheAngleInterval)
{
    CurveApp p;
    p.type({QStringLiteral("polar: r = 3")});
    termform &e = p.app.termEditor();
    e.switchView(1);
    EXPECT_EQ(e.fnam[0], QStringLiteral("polar:r: ] -oo; +oo ["));
    e.fnam_Change(0, QStringLiteral("polar:r: ] pi/4 ; pi/2 ["));
    p.surface.ops.clear();
    e.findandgetpre(0);
    EXPECT_EQ(p.app.model().doc.fn[0].sampling.lowerBound, QStringLiteral("pi/4"));
    EXPECT_EQ(p.app.model().doc.fn[0].sampling.upperBound, QStringLiteral("pi/2"));
    // A quarter turn: every vertex in the first quadrant.
    ASSERT_FALSE(p.vertices(0).empty());
    for (const auto &v : p.vertices(0))
        EXPECT_TRUE(v[0] > -0.05 && v[1] > -0.05) << v[0] << ", " << v[1];
}
