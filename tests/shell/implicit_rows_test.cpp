// Equation rows "F(x, y) = G(x, y)" through the whole program: the definition check,
// the interpreter, the graph window's drawing (marching squares on the view) and the
// status line.

#include "core/params/para.h"
#include "shell/curve_rows_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace lorimund;
using lorimund::testing::CurveApp;
using lorimund::testing::kSize;
using Op = lorimund::testing::RecordingCanvas::Op;
using Kind = lorimund::testing::RecordingCanvas::Kind;

namespace {

using F = std::function<double(double, double)>;

// The distance of a drawn vertex from the curve F = 0 in pixels, to first order:
// |F| / |grad F|, the view -10 … 10 on 400 pixels.
double pixelDistance(const F &f, double x, double y)
{
    const double h = 1e-6;
    const double gx = (f(x + h, y) - f(x - h, y)) / (2 * h), gy = (f(x, y + h) - f(x, y - h)) / (2 * h);
    return std::fabs(f(x, y)) / std::hypot(gx, gy) * (kSize / 20.0);
}

// The drawn segments of row 0 in world coordinates: each line op with its start.
struct Segment {
    double x1, y1, x2, y2;
};
std::vector<Segment> segments(CurveApp &p)
{
    const PlotModel &m = p.app.model();
    const std::uint32_t colour = m.doc.colourTable[std::size_t(m.doc.fn[0].appearance.colourSlot)] & 0xFFFFFF;
    const auto world = [&](double px, double py) {
        return std::array<double, 2>{m.doc.xMin + px / kSize * (m.doc.xMax - m.doc.xMin),
                                     m.doc.yMax - py / kSize * (m.doc.yMax - m.doc.yMin)};
    };
    std::vector<Segment> out;
    for (const Op &o : p.surface.strokesOf(colour))
        if (o.kind == Kind::Line) {
            const auto a = world(o.fx, o.fy), b = world(o.fx2, o.fy2);
            out.push_back({a[0], a[1], b[0], b[1]});
        }
    return out;
}

} // namespace

// The forms the check takes as equations, each refused by the check as a function row
// (a head that is no name, a built-in function's name, no name at all), and the rows
// around them that keep the meaning they had: y = …, x = … and f(x) + … = … are functions.
TEST(EquationRows, TheCheckTakesEquationsOnlyWhereItRefusedAFunction)
{
    struct Case {
        QStringList rows;
        int row;
        bool implicit;
        QString name, term; // name empty: refused
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("x² + y² = 9")}, 0, true, QStringLiteral("implizit"), QStringLiteral("x² + y² = 9")},
        {{QStringLiteral("x*y = a")}, 0, true, QStringLiteral("implizit"), QStringLiteral("x*y = a")},
        {{QStringLiteral("(x²+y²)² = 4(x²-y²)")}, 0, true, QStringLiteral("implizit"),
         QStringLiteral("(x²+y²)² = 4(x²-y²)")},
        {{QStringLiteral("sin(x) = cos(y)")}, 0, true, QStringLiteral("implizit"), QStringLiteral("sin(x) = cos(y)")},
        {{QStringLiteral("2 = y")}, 0, true, QStringLiteral("implizit"), QStringLiteral("2 = y")},
        // As entries store it.
        {{QStringLiteral("implizit(x,y)=x*y = 1")}, 0, true, QStringLiteral("implizit"), QStringLiteral("x*y = 1")},
        // Functions, as before.
        {{QStringLiteral("y = x²")}, 0, false, QStringLiteral("y"), QStringLiteral("x²")},
        {{QStringLiteral("x = 3")}, 0, false, QStringLiteral("x"), QStringLiteral("3")},
        {{QStringLiteral("g(x)*y = 1")}, 0, false, QStringLiteral("g"), QStringLiteral("1")},
        {{QStringLiteral("y(x) = x")}, 0, false, QStringLiteral("y"), QStringLiteral("x")},
        // Refused, as before: a second row of a function's name, no x and no y.
        {{QStringLiteral("f(x) = x"), QStringLiteral("f(x) + y = 1")}, 1, false, QString(), QString()},
        {{QStringLiteral("sin(2) = 3")}, 0, false, QString(), QString()},
        {{QStringLiteral("x + y = 1 = 2")}, 0, false, QString(), QString()},
        {{QStringLiteral("m(x,y) = x+y")}, 0, false, QString(), QString()},
        {{QStringLiteral("x*(y+1) = 2")}, 0, true, QStringLiteral("implizit"), QStringLiteral("x*(y+1) = 2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.join(QStringLiteral(" | ")).toStdString());
        CurveApp p;
        p.type(c.rows);
        const RowDefinition &d = p.def(c.row);
        EXPECT_EQ(d.isImplicit(), c.implicit);
        EXPECT_EQ(d.name, c.name) << p.app.termEditor().Label9.toStdString();
        if (c.name.isEmpty())
            continue;
        EXPECT_EQ(d.term, c.term);
        EXPECT_FALSE(p.app.model().derived.fn[std::size_t(c.row)].fTerm.isEmpty())
            << p.app.termEditor().Label9.toStdString();
        if (c.implicit) {
            EXPECT_EQ(p.app.termEditor().fnam[std::size_t(c.row)], c.term) << "the row shows the equation";
        }
    }
}

// Every drawn vertex lies within half a pixel of the true curve.
TEST(EquationRows, DrawnVerticesLieOnTheCurve)
{
    struct Case {
        QString typed;
        F f;
        std::size_t minVertices;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("x² + y² = 9"), [](double x, double y) { return x * x + y * y - 9; }, 100},
        {QStringLiteral("x²/16 + y²/4 = 1"), [](double x, double y) { return x * x / 16 + y * y / 4 - 1; }, 100},
        {QStringLiteral("x*y = 1"), [](double x, double y) { return x * y - 1; }, 100},
        {QStringLiteral("(x²+y²)² = 4(x²-y²)"),
         [](double x, double y) { return std::pow(x * x + y * y, 2) - 4 * (x * x - y * y); }, 60},
        {QStringLiteral("sin(x) = cos(y)"), [](double x, double y) { return std::sin(x) - std::cos(y); }, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        CurveApp p;
        p.type({c.typed});
        ASSERT_TRUE(p.def(0).isImplicit());
        const auto drawn = p.vertices(0);
        ASSERT_GE(drawn.size(), c.minVertices);
        double worst = 0;
        for (const auto &v : drawn)
            worst = std::max(worst, pixelDistance(c.f, v[0], v[1]));
        EXPECT_LT(worst, 0.5);
    }
}

// x·y = 1: the two branches, each in its own quadrant, never joined across an axis.
TEST(EquationRows, TheHyperbolasBranchesAreNeverJoined)
{
    CurveApp p;
    p.type({QStringLiteral("x*y = 1")});
    const auto s = segments(p);
    ASSERT_FALSE(s.empty());
    bool first = false, third = false;
    for (const Segment &g : s) {
        EXPECT_GT(g.x1 * g.x2, 0) << g.x1 << "," << g.y1 << " - " << g.x2 << "," << g.y2;
        EXPECT_GT(g.y1 * g.y2, 0);
        EXPECT_GT(g.x1 * g.y1, 0) << "only the first and third quadrants";
        first |= g.x1 > 0;
        third |= g.x1 < 0;
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(third);
}

// tan(x) = y changes its sign at the poles of tan as well: no line there.
TEST(EquationRows, APoleIsNotJoined)
{
    CurveApp p;
    p.type({QStringLiteral("tan(x) = y")});
    const auto s = segments(p);
    ASSERT_GT(s.size(), 50u);
    const double half = std::acos(0.0);
    for (const Segment &g : s)
        for (int k = -3; k <= 2; ++k) {
            const double pole = half + k * 2 * half;
            EXPECT_FALSE((g.x1 - pole) * (g.x2 - pole) < 0) << "a line across the pole at " << pole;
        }
}

// The lemniscate's branches meet at the origin, a node of the grid.
TEST(EquationRows, TheLemniscatePassesThroughItsDoublePoint)
{
    CurveApp p;
    p.type({QStringLiteral("(x²+y²)² = 4(x²-y²)")});
    int quadrants = 0;
    for (const Segment &g : segments(p))
        for (auto [x, y, ox, oy] : {std::array{g.x1, g.y1, g.x2, g.y2}, std::array{g.x2, g.y2, g.x1, g.y1}})
            if (std::hypot(x, y) < 1e-9 && std::hypot(ox, oy) < 0.5)
                quadrants |= 1 << ((ox > 0 ? 0 : 1) + (oy > 0 ? 0 : 2));
    EXPECT_EQ(quadrants, 15) << "a line from the origin into each quadrant";
}

// x·y = a follows its parameter; a circle family draws one circle per member.
TEST(EquationRows, ParametersAndFamiliesMoveTheCurve)
{
    CurveApp p;
    p.type({QStringLiteral("x*y = a")});
    const int a = p.app.model().findParam(QStringLiteral("a"));
    ASSERT_GE(a, 0);
    for (double value : {1.0, 4.0, -2.0}) {
        p.app.paraWindow(a).setWert(value);
        p.redraw();
        const auto drawn = p.vertices(0);
        ASSERT_FALSE(drawn.empty());
        for (const auto &v : drawn)
            EXPECT_LT(pixelDistance([&](double x, double y) { return x * y - value; }, v[0], v[1]), 0.5)
                << "a = " << value;
    }

    CurveApp family;
    family.type({QStringLiteral("x² + y² = r²")});
    PlotModel &m = family.app.model();
    const int r = m.findParam(QStringLiteral("r"));
    ASSERT_GE(r, 0);
    m.doc.familyParam = std::int16_t(r);
    m.doc.settings.familyCount = 3;
    m.doc.fn[0].def.familyAllowed = true;
    family.type({QStringLiteral("x² + y² = r²")});
    ASSERT_TRUE(m.derived.fn[0].usesFamilyParam);
    family.app.paraWindow(r).setWert(2);
    family.redraw();
    std::array<int, 4> members{};
    for (const auto &v : family.vertices(0)) {
        const double radius = std::hypot(v[0], v[1]);
        const long k = std::lround(radius) - 2;
        ASSERT_TRUE(k >= 0 && k < 4 && std::fabs(radius - std::round(radius)) < 0.025) << radius;
        ++members[std::size_t(k)];
    }
    for (int count : members)
        EXPECT_GT(count, 50) << "the circles of radius 2, 3, 4 and 5";
}

// An equation without a point in the view draws nothing and says so; the note goes
// when the equation has points again.
TEST(EquationRows, NoPointsIsSaidInTheStatusLine)
{
    CurveApp p;
    p.type({QStringLiteral("x² + y² = -1")});
    EXPECT_TRUE(p.def(0).isImplicit());
    EXPECT_TRUE(p.vertices(0).empty());
    EXPECT_EQ(p.app.graph().Label1Text, QStringLiteral("Keine Punkte im sichtbaren Bereich: x² + y² = -1"));
    p.type({QStringLiteral("x² + y² = 1")});
    EXPECT_FALSE(p.vertices(0).empty());
    EXPECT_EQ(p.app.graph().Label1Text, QString());
}

// The entry stores the row under a head today's check refuses, and reads it back.
TEST(EquationRows, TheEntryStoresTheEquationUnderItsHead)
{
    CurveApp p;
    p.type({QStringLiteral("x² + y² = 9"), QStringLiteral("f(x) = x")});
    const QString stored = p.app.collection().addone(2);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("implizit(x,y)=x² + y² = 9\r\nf(x)=x"))) << stored.toStdString();
}

// A row that was an equation and is typed over with a function shows the function.
TEST(EquationRows, AFunctionTypedOverAnEquationShowsAsAFunction)
{
    CurveApp p;
    p.type({QStringLiteral("x*y = 1")});
    ASSERT_TRUE(p.def(0).isImplicit());
    p.type({QStringLiteral("f(x) = x")});
    EXPECT_TRUE(p.def(0).isFunction());
    EXPECT_EQ(p.app.termEditor().fnam[0], QStringLiteral("f(x) = x"));
}
