#include "graph/graph_fixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>

using namespace lorimund;
using lorimund::testing::GraphFixture;
using Kind = lorimund::testing::RecordingCanvas::Kind;
using Op = lorimund::testing::RecordingCanvas::Op;

namespace {
struct Pt {
    int x, y;
    bool operator==(const Pt &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Pt &p)
{
    return os << "(" << p.x << "," << p.y << ")";
}

// The strokes of one colour: each starts with a move, followed by the line ends.
std::vector<std::vector<Pt>> strokes(GraphFixture &f, std::uint32_t colour)
{
    std::vector<std::vector<Pt>> out;
    for (const Op &o : f.rec().strokesOf(colour)) {
        // A move starts a new stroke. A line end with nothing before it does so too, because
        // back() must not be called on an empty vector. Moves carry their target in x2 and y2 as
        // well.
        if (o.kind == Kind::Move || out.empty())
            out.push_back({{o.x2, o.y2}});
        else
            out.back().push_back({o.x2, o.y2});
    }
    return out;
}
} // namespace

TEST(Functions, FullViewSamplesEveryNodeFromEdgeToEdge)
{
    GraphFixture f;
    f.function(0, QStringLiteral("_x"));
    f.draw();
    const auto s = strokes(f, f.colourOf(0));
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].size(), 500u); // nodeCount 499: 500 samples, both ends included
    EXPECT_EQ(s[0].front(), (Pt{0, 400}));
    EXPECT_EQ(s[0].back(), (Pt{400, 0}));
    EXPECT_EQ(f.rec().strokesOf(f.colourOf(0)).front().pen.width, 1);
}

TEST(Functions, PoleWithoutVerticalLineBothBranchesReachTheEdges)
{
    GraphFixture f;
    f.function(0, QStringLiteral("1/_x"));
    f.draw();
    const auto s = strokes(f, f.colourOf(0));
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(f.poleJoin(0, {0}), "");
    bool top = false, bottom = false;
    for (const auto &stroke : s)
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            const int lo = std::min(stroke[i - 1].y, stroke[i].y), hi = std::max(stroke[i - 1].y, stroke[i].y);
            top |= lo <= 0 && stroke[i].x > 200;
            bottom |= hi >= 400 && stroke[i].x < 200;
        }
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
    EXPECT_EQ(s.front().front(), (Pt{0, 202})) << "f(-10) = -0.1";
}

// No line joins the two sides of a pole, whether the samples next to it lie inside
// the view, beyond the band or at the start of the row's interval, with smoothing on
// or off; each side still reaches an edge of the view next to the pole.
TEST(Functions, NoLineJoinsTheSidesOfAPole)
{
    const auto every = [](double first, double period) {
        std::vector<double> at;
        for (int k = -20; k <= 20; ++k)
            at.push_back(first + k * period);
        return at;
    };
    struct Case {
        const char *term;
        std::vector<double> poles;
        double from, to; // display interval, or the view when from == to
        int width, height;
    } cases[] = {
        {"tan(_x)", {M_PI / 2}, 1.55, 3, 400, 400},                // the stroke starts next to the pole
        {"-1/_x", {0}, -0.03, 1, 400, 400},                        // the same, the first sample below
        {"-10/_x+0*sqrt(_x+0.04)", {0}, 0, 0, 400, 400},           // the same through the domain
        {"tan(3*_x)", every(M_PI / 6, M_PI / 3), 0, 0, 1500, 900}, // samples inside the view next to poles
        {"1/sin(5*_x)", every(0, M_PI / 5), 0, 0, 1500, 900},
        {"tan(_x)", every(M_PI / 2, M_PI), 0, 0, 400, 400},
        {"1/_x", {0}, 0, 0, 400, 400},
    };
    for (const Case &c : cases)
        for (bool smooth : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.term << (smooth ? " smooth" : " plain"));
            GraphFixture f(c.width, c.height);
            f.function(0, QString::fromLatin1(c.term));
            if (c.from != c.to)
                f.interval(c.from, c.to);
            f.setChecked("mn_smooth", smooth);
            f.draw();
            EXPECT_EQ(f.poleJoin(0, c.poles), "");
            // Both sides of every pole inside the drawn range reach an edge within a
            // sample's distance.
            const double lo = c.from != c.to ? c.from : -10, hi = c.from != c.to ? c.to : 10;
            const double near = f.model.cache.nodePixels + 1;
            for (double pole : c.poles) {
                if (pole <= lo + 0.1 || pole >= hi - 0.1)
                    continue;
                const double px = (pole + 10) / 20 * c.width;
                bool left = false, right = false;
                for (const Op &o : f.rec().strokesOf(f.colourOf(0)))
                    for (auto [x, y] : {std::pair{o.fx, o.fy}, std::pair{o.fx2, o.fy2}}) {
                        if (o.kind != Kind::Line || (y > 0 && y < c.height))
                            continue;
                        left |= x <= px + 1 && x > px - near;
                        right |= x >= px - 1 && x < px + near;
                    }
                EXPECT_TRUE(left && right) << "pole at x=" << pole << ": left " << left << ", right " << right;
            }
        }
}

// Between two samples a graph may leave the band on the far side of the surface: at
// a pole the branches must stay apart, a steep straight line must still cross the view.
TEST(Functions, PolesStayApartSteepLinesCrossTheView)
{
    struct Case {
        const char *x; // x-part of a curve over t = -10..10, or null for a plain function
        const char *y;
        bool crosses;
    } cases[] = {
        {nullptr, "1/_x", false},    {nullptr, "-1/_x", false},   {nullptr, "tan(_x*pi/2)", false},
        {nullptr, "2000*_x", true},  {nullptr, "-2000*_x", true}, {nullptr, "300*(_x-0.5)", true},
        {nullptr, "10000*_x", true}, {"1/_x", "_x", false},       {"2000*_x", "_x", true},
        {"_x", "-2000*_x", true},
    };
    for (const Case &c : cases) {
        GraphFixture f;
        if (c.x) {
            f.curve(0, QString::fromLatin1(c.x), QString::fromLatin1(c.y));
            f.model.doc.tMin = -10;
            f.model.doc.tMax = 10;
        } else {
            f.function(0, QString::fromLatin1(c.y));
        }
        f.draw();
        // One stroke reaching from beyond one edge to beyond the opposite one.
        const bool vertical = !c.x || QLatin1String(c.x) == QLatin1String("_x");
        bool crossed = false;
        for (const auto &stroke : strokes(f, f.colourOf(0))) {
            bool low = false, high = false;
            for (const Pt &p : stroke) {
                const int v = vertical ? p.y : p.x;
                low |= v <= 0;
                high |= v >= 400;
            }
            crossed |= low && high;
        }
        EXPECT_EQ(crossed, c.crosses) << (c.x ? c.x : "") << " " << c.y;
    }
}

TEST(Functions, SqrtStartsAtTheFirstSampleRightOfZero)
{
    GraphFixture f;
    f.setChecked("mn_smooth", false); // with it, at the edge of the domain (below)
    f.function(0, QStringLiteral("sqrt(_x)"));
    f.draw();
    const auto ops = f.rec().strokesOf(f.colourOf(0));
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().kind, Kind::Move);
    EXPECT_EQ(ops.front().x, 200); // node 250, x = 0.02
    EXPECT_EQ(ops.size(), 250u);
    for (std::size_t i = 1; i < ops.size(); ++i)
        EXPECT_EQ(ops[i].kind, Kind::Line);
}

// With "Glatte Kurven" a graph reaches the edges of its domain: between the last
// sample with a value and the first without, the stroke ends (or starts) at the edge,
// found by bisection; at ln's edge the stroke runs down beyond the surface. Off, the
// stroke ends at the samples: the semicircle stays a visible distance above the axis.
TEST(Functions, GraphsReachTheEdgesOfTheirDomain)
{
    struct Edge {
        double x, y; // pixels; y NaN: beyond the bottom edge
    };
    struct Case {
        const char *term;
        std::vector<Edge> edges;
        double offWithout; // without refinement some edge is at least this far away
    } cases[] = {
        {"sqrt(4-_x^2)", {{200, 250}, {300, 250}}, 5},
        {"_x^(1/3)", {{250, 250}}, 0},
        {"ln(_x)", {{250, NAN}}, 0},
        {"sqrt(_x-1)", {{275, 250}}, 0},
        {"sqrt(_x-1.013)", {{275.325, 250}}, 2},
    };
    for (const Case &c : cases) {
        for (bool smooth : {true, false}) {
            if (!smooth && c.offWithout == 0)
                continue; // a sample lies at the edge: nothing to compare
            GraphFixture f(500, 500);
            f.setChecked("mn_smooth", smooth);
            f.function(0, QLatin1String(c.term));
            f.view(-10, 10, -10, 10);
            f.draw();
            // The ends of the strokes.
            std::vector<std::pair<double, double>> ends;
            const auto ops = f.rec().strokesOf(f.colourOf(0));
            for (std::size_t i = 0; i < ops.size(); ++i) {
                if (ops[i].kind == Kind::Move || i == 0)
                    ends.emplace_back(ops[i].fx2, ops[i].fy2);
                if (i + 1 == ops.size() || ops[i + 1].kind == Kind::Move)
                    ends.emplace_back(ops[i].fx2, ops[i].fy2);
            }
            ASSERT_FALSE(ends.empty()) << c.term;
            double worst = 0;
            for (const Edge &e : c.edges) {
                double best = 1e9;
                for (const auto &[x, y] : ends)
                    best = std::min(best, std::isnan(e.y) ? (y >= 500 ? std::fabs(x - e.x) : 1e9)
                                                          : std::hypot(x - e.x, y - e.y));
                worst = std::max(worst, best);
            }
            if (smooth)
                EXPECT_LE(worst, 0.5) << c.term;
            else
                EXPECT_GE(worst, c.offWithout) << c.term << " without \"Glatte Kurven\"";
        }
    }
}

TEST(Functions, NonFiniteValuesLiftThePen)
{
    GraphFixture f;
    // 0 * inf is NaN without an evaluator error.
    f.function(0, QStringLiteral("iif(_x<0, _x, 0*exp(1000))"));
    f.draw();
    const auto ops = f.rec().strokesOf(f.colourOf(0));
    ASSERT_FALSE(ops.empty());
    for (const Op &o : ops) {
        EXPECT_LE(o.x2, 200);
        EXPECT_GE(o.y2, -400);
        EXPECT_LE(o.y2, 800);
    }
}

TEST(Functions, PointStyleDrawsDiscsCentredOnePixelOff)
{
    GraphFixture f;
    f.function(0, QStringLiteral("_x/2"));
    f.model.doc.fn[0].appearance.lineStyle = 3;
    f.draw();
    EXPECT_TRUE(f.rec().strokesOf(f.colourOf(0)).empty());
    std::vector<Op> discs;
    for (const Op &o : f.rec().of(Kind::FillEllipse))
        if (o.colour == f.colourOf(0))
            discs.push_back(o);
    ASSERT_EQ(discs.size(), 500u);
    // x = -10, y = -5: pixel (0, 300), disc centred at (1, 301) with radius 3.
    EXPECT_EQ(discs[0].x, -2);
    EXPECT_EQ(discs[0].y, 298);
    EXPECT_EQ(discs[0].x2, 4);
    EXPECT_EQ(discs[0].y2, 304);
}

namespace {
// Row 0 is a*x as a family of a = 1, 1.5, 2 and 2.5 (slot 26).
constexpr int kFamilySlot = 26;
void familyOfAx(GraphFixture &f)
{
    const int slot = kFamilySlot;
    f.model.derived.params[slot].paramHandle = f.ev.evDefineVariable("a");
    f.model.doc.params[slot].paramValue = 1;
    f.ev.evSetVariable(f.model.derived.params[slot].paramHandle, 1);
    f.model.doc.familyParam = slot;
    f.model.doc.settings.familyCount = 3;
    f.model.doc.settings.familyStep = 0.5;
    f.function(0, QStringLiteral("a*_x"));
    f.model.derived.fn[0].usesFamilyParam = true;
    f.model.doc.fn[0].def.familyAllowed = true;
}
} // namespace

TEST(Functions, FamilyDrawsOneGraphPerStepAndRestoresTheParameter)
{
    GraphFixture f;
    const int slot = kFamilySlot;
    familyOfAx(f);
    f.draw();
    const auto s = strokes(f, f.colourOf(0));
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].back().y, 0);    // a = 1: f(10) = 10
    EXPECT_EQ(s[1].back().y, -100); // a = 1.5
    EXPECT_EQ(s[3].back().y, -300); // a = 2.5
    EXPECT_EQ(f.model.doc.params[slot].paramValue, 1);
    EXPECT_EQ(f.ev.evEval("a"), 1);

    f.model.doc.fn[0].def.familyAllowed = false;
    f.draw();
    EXPECT_EQ(strokes(f, f.colourOf(0)).size(), 1u);
}

// "Scharkurven abgestuft färben": the members in shades of the row's colour, from
// light (the current value, a little wider) to the colour itself; the pen of the row
// is its own again afterwards.
TEST(Functions, FamilyMembersInShadesFromLightToDark)
{
    GraphFixture f;
    familyOfAx(f);
    f.model.doc.colourTable[0] = rgb(0, 0, 255);
    f.setChecked("mn_famshade", true);
    f.draw();
    // The members in the order drawn: their pens (shades of blue keep its full blue).
    std::vector<PenParams> pens;
    for (const Op &o : f.rec().ops)
        if (o.kind == Kind::Move && (o.pen.colour >> 16) == 0xFF && (pens.empty() || !(pens.back() == o.pen)))
            pens.push_back(o.pen);
    ASSERT_GE(pens.size(), 4u);
    const auto light = [](const PenParams &p) { return (p.colour & 0xFF) + ((p.colour >> 8) & 0xFF); };
    for (std::size_t j = 1; j < 4; ++j)
        EXPECT_GT(light(pens[j - 1]), light(pens[j])) << "member " << j << " darker than the one before";
    EXPECT_EQ(pens[3].colour, rgb(0, 0, 255)) << "the last in the row's colour";
    EXPECT_GT(pens[0].width, pens[1].width) << "the current value a little wider";
    EXPECT_EQ(pens[1].width, pens[3].width);

    f.setChecked("mn_famshade", false);
    f.draw();
    EXPECT_EQ(strokes(f, f.colourOf(0)).size(), 4u) << "off: every member in the row's colour";
}

namespace {
// Counts the moves and lines in one colour and keeps nothing of them.
struct CountingCanvas : lorimund::testing::RecordingCanvas {
    using RecordingCanvas::RecordingCanvas;
    void setPen(const PenParams &p) override
    {
        RecordingCanvas::setPen(p);
        counting = p.colour == colour;
    }
    void moveToF(double, double) override { places += counting; }
    void lineToF(double, double) override { places += counting; }
    std::uint32_t colour = 0;
    bool counting = false;
    long places = 0;
};
} // namespace

// However many members and samples a family has, one redraw evaluates about 2 million
// samples of it at most, and the status line says when members got fewer.
TEST(Functions, FamilyDrawingIsBoundedAndSaysSo)
{
    struct Case {
        int familyCount, nodeCount, rows;
        bool fewer;
    } cases[] = {{3, 499, 1, false}, {20, 19999, 1, false}, {150, 19999, 1, true}, {20, 19999, 13, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.familyCount << " members of " << c.rows << " rows, " << c.nodeCount << " intervals");
        GraphFixture f(400, 400, std::make_unique<CountingCanvas>(400, 400));
        const int slot = 26;
        f.model.derived.params[slot].paramHandle = f.ev.evDefineVariable("a");
        f.model.doc.familyParam = slot;
        f.model.doc.settings.familyCount = std::int16_t(c.familyCount);
        for (int row = 0; row < c.rows; ++row) {
            f.function(row, QStringLiteral("a*_x/100"));
            f.model.derived.fn[std::size_t(row)].usesFamilyParam = true;
            f.model.doc.fn[std::size_t(row)].def.familyAllowed = true;
            f.model.doc.fn[std::size_t(row)].sampling.nodeCount = std::int16_t(c.nodeCount);
            f.model.doc.fn[std::size_t(row)].appearance.colourSlot = 0; // all counted
        }
        f.setChecked("mn_smooth", false);
        f.model.doc.colourTable[0] = 0x123456; // no other colour of the picture
        f.graph->makepens(1);
        f.graph->rescale();
        static_cast<CountingCanvas &>(*f.canvas).colour = 0x123456;
        f.draw();
        const long places = static_cast<CountingCanvas &>(*f.canvas).places;
        const long all = long(c.familyCount + 1) * (c.nodeCount + 1) * c.rows;
        // Besides the samples, a few dozen moves and lines of the picture (the grid) count.
        if (c.fewer) {
            EXPECT_LE(places, 2000100);
            EXPECT_GT(places, 1900000);
            EXPECT_EQ(f.graph->Label1Text, QStringLiteral("Scharfunktionen mit weniger Stützstellen gezeichnet "
                                                          "(höchstens 2 Millionen Werte je Bild)"));
        } else {
            EXPECT_NEAR(double(places), double(all), 100);
            EXPECT_EQ(f.graph->Label1Text, QString());
        }
        EXPECT_EQ(f.model.doc.fn[0].sampling.nodeCount, c.nodeCount) << "the row keeps its own count";
    }
}

// The samples kept for "Untersuchen": the term's own values in world units at the
// places drawn, one set per family member with its value, whether the members are
// sampled as they are drawn or beforehand on several threads; the picture is the same
// as without keeping them, to the last bit of every place.
TEST(Functions, KeptSamplesAreTheTermsValuesAndTheDrawingStaysTheSame)
{
    const char *terms[] = {"_x^3/50-_x+3", "sqrt(4-_x^2)", "1/_x", "exp(_x)*1e300", "iif(_x<0, _x, 0*exp(1000))",
                           "a*_x"};
    for (const int threads : {1, 3})
        for (const char *term : terms) {
            SCOPED_TRACE(::testing::Message() << term << ", " << threads << " sampling threads");
            GraphFixture f;
            f.graph->setSamplingThreads(threads);
            familyOfAx(f);
            f.function(0, QString::fromLatin1(term));
            f.view(-10, 10, -7, 13);
            const auto drawing = [&](bool keep) {
                f.peers.on.keepSamples = [keep](int row) { return keep && row == 0; };
                f.draw();
                return f.rec().ops;
            };
            const std::vector<Op> plain = drawing(false);
            EXPECT_TRUE(f.graph->drawnSamples()[0].members.empty());
            const std::vector<Op> kept = drawing(true);
            ASSERT_EQ(kept.size(), plain.size());
            for (std::size_t i = 0; i < kept.size(); ++i) {
                ASSERT_EQ(kept[i].kind, plain[i].kind) << i;
                ASSERT_TRUE(kept[i].fx == plain[i].fx && kept[i].fy == plain[i].fy && kept[i].fx2 == plain[i].fx2 &&
                            kept[i].fy2 == plain[i].fy2)
                    << i;
            }
            const std::vector<DrawnSamples::Member> &members = f.graph->drawnSamples()[0].members;
            ASSERT_EQ(members.size(), 4u) << "the row and three more members";
            const Evaluator::Handle h = f.ev.evParse(term);
            const Evaluator::Handle a = f.model.derived.params[kFamilySlot].paramHandle;
            for (std::size_t j = 0; j < members.size(); ++j) {
                const DrawnSamples::Member &d = members[j];
                EXPECT_EQ(d.familyValue, 1 + 0.5 * double(j));
                ASSERT_EQ(d.x.size(), 500u);
                ASSERT_EQ(d.y.size(), 500u);
                EXPECT_EQ(d.x.front(), -10);
                EXPECT_NEAR(d.x.back(), 10, 1e-12);
                f.ev.evSetVariable(a, d.familyValue);
                for (std::size_t k = 0; k < d.x.size(); ++k) {
                    f.ev.evSetVariable(f.model.derived.varX, d.x[k]);
                    const double v = f.ev.evEvaluate(h);
                    const double expected = f.ev.evGetError() ? std::nan("") : v;
                    ASSERT_TRUE(d.y[k] == expected || (std::isnan(d.y[k]) && std::isnan(expected)))
                        << "member " << j << " at x = " << d.x[k] << ": " << d.y[k] << ", not " << expected;
                }
            }
            f.ev.evSetVariable(a, 1);
            f.ev.evReleaseExpr(1);
        }
}

TEST(Curves, CircleClosesAfter500Samples)
{
    GraphFixture f;
    f.curve(0, QStringLiteral("3*cos(_x)"), QStringLiteral("2*sin(_x)"));
    f.model.doc.tMin = 0;
    f.model.doc.tMax = 2 * M_PI;
    f.draw();
    const auto s = strokes(f, f.colourOf(0));
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].size(), 500u);
    EXPECT_EQ(s[0].front(), (Pt{260, 200}));
    EXPECT_EQ(s[0].back(), s[0].front());
    EXPECT_TRUE(strokes(f, f.colourOf(1)).empty()) << "the y-part is drawn with its x-part";
    EXPECT_DOUBLE_EQ(f.model.doc.fn[0].sampling.tFrom, 0);
    EXPECT_DOUBLE_EQ(f.model.doc.fn[0].sampling.tTo, 2 * M_PI);
}

TEST(Curves, ExcursionsBeyondTheBandAreDrawnToTheEdgeAndBack)
{
    GraphFixture f;
    // x runs to 60 and -60 twice; the band ends at x = 30 (right) and x = -50 (left).
    f.curve(0, QStringLiteral("60*sin(_x)"), QStringLiteral("_x-5"));
    f.model.doc.tMin = 0;
    f.model.doc.tMax = 4 * M_PI;
    f.draw();
    int out = 0, back = 0, outLeft = 0, backLeft = 0;
    for (const Op &o : f.rec().strokesOf(f.colourOf(0))) {
        if (o.kind != Kind::Line)
            continue;
        EXPECT_GE(o.x2, -800);
        EXPECT_LE(o.x2, 800);
        out += o.x2 == 800 && o.x < 800;
        back += o.x == 800 && o.x2 < 800;
        outLeft += o.x2 == -800 && o.x > -800;
        backLeft += o.x == -800 && o.x2 > -800;
    }
    EXPECT_EQ(out, 2);
    EXPECT_EQ(back, 2);
    EXPECT_EQ(outLeft, 2);
    EXPECT_EQ(backLeft, 2);
}

TEST(Curves, NothingWithoutAYPartTerm)
{
    GraphFixture f;
    f.curve(0, QStringLiteral("_x"), QString());
    f.draw();
    EXPECT_TRUE(f.rec().strokesOf(f.colourOf(0)).empty());
}

TEST(Curves, GapWhereTheYPartIsUndefined)
{
    GraphFixture f;
    f.curve(0, QStringLiteral("_x"), QStringLiteral("sqrt(_x)"));
    f.model.doc.tMin = -5;
    f.model.doc.tMax = 5;
    f.draw();
    const auto s = strokes(f, f.colourOf(0));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_GE(s[0].front().x, 200);
}

TEST(Integrals, RectangleRuleOfTwoXInBothDirections)
{
    GraphFixture f;
    f.function(0, QStringLiteral("integral(2*_x)"));
    f.model.derived.fn[0].intTerm = QStringLiteral("(2*_x)");
    f.model.doc.params[0].paramValue = 0;
    f.model.doc.fn[0].sampling.nodeCount = 20; // h = 1
    f.view(-10, 10, -5, 35);
    f.draw();
    const auto s = strokes(f, f.colourOf(0));
    ASSERT_EQ(s.size(), 2u);
    // F at the m-th sample is h^2 m (m - 1); 10 pixels per unit, 20 pixels per node.
    for (int m = 0; m <= 6; ++m) {
        const int y = 400 - (m * (m - 1) + 5) * 10;
        ASSERT_GT(s[0].size(), std::size_t(m));
        ASSERT_GT(s[1].size(), std::size_t(m));
        EXPECT_EQ(s[0][std::size_t(m)], (Pt{200 + 20 * m, y})) << "right, m = " << m;
        EXPECT_EQ(s[1][std::size_t(m)], (Pt{200 - 20 * m, y})) << "left, m = " << m;
    }
    EXPECT_EQ(s[0].front(), (Pt{200, 350}));
    EXPECT_EQ(s[0].back(), (Pt{400, -400})) << "ends clamped at the band edge";
}

// With "Genauere Integralfunktionen (Trapezregel)" every vertex of an integral
// function inside the view lies within half a pixel of the exact antiderivative: in
// function mode (lower limit on a node, between nodes, far before the view) and in
// curve mode. The rectangle rule, off, stays as the tests above show it; for the
// first case it lies several pixels off.
TEST(Integrals, TrapezoidRuleFollowsTheExactAntiderivative)
{
    using Fn = double (*)(double);
    const Fn cubic = [](double x) { return x * x * x / 6 - 2 * x; };
    const Fn sine = [](double x) { return std::sin(x); };
    const Fn atan = [](double x) { return std::atan(x); };
    const Fn square = [](double x) { return x * x; };
    struct Case {
        const char *integrand;
        double limit;
        bool curve; // y-part of the curve x = t
        Fn antiderivative;
        double rectangleOff; // the rectangle rule lies at least this far off somewhere
    } cases[] = {
        {"(0.5*_x^2-2)", 0, false, cubic, 3},  {"(0.5*_x^2-2)", 0.3, false, cubic, 3},
        {"(cos(_x))", -2.5, false, sine, 0.6}, {"(1/(1+_x^2))", -1e6, false, atan, 0},
        {"(2*_x)", 0, true, square, 2},
    };
    for (const Case &c : cases) {
        for (bool trapezoid : {true, false}) {
            GraphFixture f(500, 500);
            if (c.curve) {
                f.curve(0, QStringLiteral("_x"), QStringLiteral("integral") + QLatin1String(c.integrand));
                f.model.derived.fn[1].intTerm = QLatin1String(c.integrand);
                f.model.doc.params[1].paramValue = c.limit;
                f.model.doc.tMin = -10;
                f.model.doc.tMax = 10;
            } else {
                f.function(0, QStringLiteral("integral") + QLatin1String(c.integrand));
                f.model.derived.fn[0].intTerm = QLatin1String(c.integrand);
                f.model.doc.params[0].paramValue = c.limit;
            }
            f.setChecked("mn_trapez", trapezoid);
            f.view(-10, 10, -10, 10);
            f.draw();
            double worst = 0;
            int inside = 0;
            for (const Op &o : f.rec().strokesOf(f.colourOf(0))) {
                if (o.fy2 < 0 || o.fy2 > 500)
                    continue;
                ++inside;
                const double x = -10 + o.fx2 / 25;
                const double F = c.antiderivative(x) - c.antiderivative(c.limit);
                worst = std::max(worst, std::fabs(o.fy2 - (250 - F * 25)));
            }
            EXPECT_GT(inside, 100) << c.integrand << " from " << c.limit;
            if (trapezoid)
                EXPECT_LE(worst, 0.5) << c.integrand << " from " << c.limit;
            else
                EXPECT_GE(worst, c.rectangleOff) << c.integrand << " from " << c.limit;
        }
    }
}

TEST(Integrals, StopRuleEndsBothDirectionsAtTheLimit)
{
    struct Case {
        const char *epsilon;
        int left, right;
    } cases[] = {
        {"0.01", 102, 298},
        {"0,01", 102, 298}, // the decimal comma the dialog accepts
        {"1/100", 102, 298},
        {"1E-10", 0, 400},
    };
    for (const Case &c : cases) {
        GraphFixture f;
        f.function(0, QStringLiteral("integral(1)"));
        f.model.derived.fn[0].intTerm = QStringLiteral("(1)");
        f.model.doc.fn[0].sampling.nodeCount = 400;
        f.model.doc.settings.epsilonText = QLatin1String(c.epsilon);
        f.view(-200, 200, -200, 200);
        f.draw();
        int lo = 1000, hi = -1000;
        for (const Op &o : f.rec().strokesOf(f.colourOf(0))) {
            lo = std::min(lo, o.x2);
            hi = std::max(hi, o.x2);
        }
        EXPECT_EQ(lo, c.left) << c.epsilon;
        EXPECT_EQ(hi, c.right) << c.epsilon;
    }
}

TEST(Integrals, LowerLimitLeftOfTheViewDrawsOnlyTheRightGoingDirection)
{
    GraphFixture f;
    f.function(0, QStringLiteral("integral(1)"));
    f.model.derived.fn[0].intTerm = QStringLiteral("(1)");
    f.model.doc.params[0].paramValue = -15;
    f.draw();
    const auto s = strokes(f, f.colourOf(0));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].front().x, 0);
    // F(-10) = 5: pixel row 100.
    EXPECT_NEAR(s[0].front().y, 100, 1);
}

// A lower limit far from the view: the stretch up to the view is integrated rather
// than walked, and the graph in the view is what the walk would draw.
TEST(Integrals, FarLowerLimitDrawsTheRightValuesAcrossTheView)
{
    using Fn = double (*)(double);
    const Fn atan = [](double x) { return std::atan(x); }, lorentz = [](double x) { return 1 / (1 + x * x); };
    const Fn sin = [](double x) { return std::sin(x); }, cos = [](double x) { return std::cos(x); };
    const Fn id = [](double x) { return x; }, one = [](double) { return 1.0; };
    struct Case {
        const char *integrand;
        double limit;
        double x0, x1, y0, y1;
        Fn antiderivative, integrand_;
    } cases[] = {
        {"(1/(1+_x^2))", -1e6, -10, 10, -10, 10, atan, lorentz},
        {"(1/(1+_x^2))", 1e6, -10, 10, -10, 10, atan, lorentz},
        {"(cos(_x))", -1000, -10, 10, -10, 10, sin, cos},
        {"(cos(_x))", -3e4, -10, 10, -10, 10, sin, cos},
        {"(1)", 0, 1, 1 + 1e-13, 0, 2, id, one},
    };
    for (const Case &c : cases) {
        GraphFixture f;
        f.function(0, QStringLiteral("integral") + QLatin1String(c.integrand));
        f.model.derived.fn[0].intTerm = QLatin1String(c.integrand);
        f.model.doc.params[0].paramValue = c.limit;
        f.view(c.x0, c.x1, c.y0, c.y1);
        f.draw();
        const auto s = strokes(f, f.colourOf(0));
        ASSERT_EQ(s.size(), 1u) << c.integrand << " from " << c.limit;
        const auto [left, right] =
            std::minmax_element(s[0].begin(), s[0].end(), [](const Pt &p, const Pt &q) { return p.x < q.x; });
        EXPECT_LE(left->x, 1) << c.integrand << " from " << c.limit;
        EXPECT_GE(right->x, 399) << c.integrand << " from " << c.limit;
        // The walk's rectangle rule lies h/2 (f(u) - f(x)) off the integral in the
        // direction of travel.
        const double h = (c.x1 - c.x0) / 499, dir = c.limit < c.x0 ? 1 : -1;
        for (const Pt &p : s[0]) {
            const double x = c.x0 + (c.x1 - c.x0) * p.x / 400;
            const double F = c.antiderivative(x) - c.antiderivative(c.limit) +
                             dir * h / 2 * (c.integrand_(c.limit) - c.integrand_(x));
            EXPECT_NEAR(p.y, 400 - (F - c.y0) * 400 / (c.y1 - c.y0), 1.5)
                << c.integrand << " from " << c.limit << " at x = " << x;
        }
    }
}

// The integrand oscillates too often over the stretch to be integrated with the
// values allowed, or the stop rule ends the walk before the view: nothing is drawn.
TEST(Integrals, FarLowerLimitWithoutASensibleValueDrawsNothing)
{
    for (const char *integrand : {"(cos(_x))", "(1000)", "(sqrt(_x+5e5))"}) {
        GraphFixture f;
        f.function(0, QStringLiteral("integral") + QLatin1String(integrand));
        f.model.derived.fn[0].intTerm = QLatin1String(integrand);
        f.model.doc.params[0].paramValue = -1e9;
        f.function(1, QStringLiteral("_x"));
        f.draw();
        EXPECT_TRUE(f.rec().strokesOf(f.colourOf(0)).empty()) << integrand;
        EXPECT_FALSE(f.rec().strokesOf(f.colourOf(1)).empty()) << integrand;
        EXPECT_EQ(f.ev.evGetError(), 0) << integrand;
    }
}

TEST(Integrals, CurveModeErrorIsShownOnceAndAfterTheRedraw)
{
    QCoreApplication::processEvents();
    GraphFixture f;
    f.curve(0, QStringLiteral("_x"), QStringLiteral("integral(sqrt(_x))"));
    f.model.derived.fn[1].intTerm = QStringLiteral("(sqrt(_x))");
    f.model.doc.tMin = -1;
    f.model.doc.tMax = 1;
    f.draw();
    EXPECT_TRUE(f.host.messages.empty()) << "no modal box from inside the redraw";
    QCoreApplication::processEvents();
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_TRUE(
        f.host.messages[0].text.startsWith(QStringLiteral("Bei Integralfkt im Kurvenmodus unmöglicher Fehler ")));
    EXPECT_EQ(f.host.messages[0].buttons, Host::Buttons::Ok);
    EXPECT_TRUE(f.host.messages[0].title.isEmpty());
    EXPECT_FALSE(strokes(f, f.colourOf(0)).empty());

    f.draw();
    f.graph->redraw();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.host.messages.size(), 1u);

    f.graph->scrlr(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.host.messages.size(), 2u);
}

TEST(Integrals, CurveModeErrorOnceWithRowsOfTheirOwnParameterIntervals)
{
    QCoreApplication::processEvents();
    GraphFixture f;
    f.curve(0, QStringLiteral("_x"), QStringLiteral("integral(sqrt(_x))"));
    f.model.derived.fn[1].intTerm = QStringLiteral("(sqrt(_x))");
    f.curve(2, QStringLiteral("_x/2"), QStringLiteral("integral(sqrt(_x-1))"));
    f.model.derived.fn[3].intTerm = QStringLiteral("(sqrt(_x-1))");
    // Each curve has its own parameter interval; drawing a curve leaves it in tMin..tMax.
    f.peers.on.checkdef2 = [&](int row) {
        FunctionRow &r = f.model.doc.fn[std::size_t(row)];
        r.sampling.tFrom = row == 0 ? -1 : -3;
        r.sampling.tTo = row == 0 ? 1 : 2;
        f.model.cache.fn[std::size_t(row)].nodeStep = (r.sampling.tTo - r.sampling.tFrom) / r.sampling.nodeCount;
    };
    for (int pass = 0; pass < 5; ++pass) {
        f.graph->redraw();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_TRUE(
        f.host.messages[0].text.startsWith(QStringLiteral("Bei Integralfkt im Kurvenmodus unmöglicher Fehler ")));

    f.function(4, QStringLiteral("_x"));
    f.graph->redraw();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.host.messages.size(), 2u) << "a changed formula shows it again";
}

// Nothing reaches the canvas from a non-finite or overflowing value: every call stays
// near the surface (the clamp bands reach two surfaces beyond each edge).
TEST(Redraw, FarOffValuesNeverBecomeWildPixels)
{
    struct Case {
        const char *name;
        int size;
        double x0, x1, y0, y1;
        double lowerLimit;
        const char *integrand;
    } cases[] = {
        {"NaN lower limit", 400, -10, 10, -10, 10, std::nan(""), "(1)"},
        {"infinite lower limit", 400, -10, 10, -10, 10, -HUGE_VAL, "(1)"},
        // sw is infinite there; sw*0 is NaN, which the stop rule lets through.
        {"view of +-1e308", 400, -1e308, 1e308, -10, 10, 0, "(0)"},
        {"view of +-1e308 both ways", 400, -1e308, 1e308, -1e308, 1e308, 0, "(0)"},
        {"labels on a small surface far out", 30, 1e15, 2e15, 1e15, 2e15, 0, "(1)"},
        {"labels on a small surface far left", 30, -2e15, -1e15, 1e15, 2e15, 0, "(1)"},
    };
    for (const Case &c : cases) {
        GraphFixture f(c.size, c.size);
        f.function(0, QStringLiteral("integral") + QLatin1String(c.integrand));
        f.model.derived.fn[0].intTerm = QLatin1String(c.integrand);
        f.model.doc.params[0].paramValue = c.lowerLimit;
        f.function(1, QStringLiteral("_x"));
        f.view(c.x0, c.x1, c.y0, c.y1);
        f.draw();
        const int far = 3 * c.size + 10;
        for (const Op &o : f.rec().ops) {
            for (int v : {o.x, o.y, o.x2, o.y2})
                EXPECT_LE(std::llabs(v), far) << c.name << ": kind " << int(o.kind) << " " << o.text.toStdString();
            for (const CanvasPoint &p : o.points)
                for (double v : {p.x, p.y})
                    EXPECT_LE(std::fabs(v), far) << c.name << ": polygon";
        }
        if (!std::isfinite(c.lowerLimit) || !std::isfinite(c.x1 - c.x0)) {
            EXPECT_TRUE(f.rec().strokesOf(f.colourOf(0)).empty()) << c.name;
        }
    }
}

TEST(Redraw, NeverReentersItself)
{
    GraphFixture f;
    int depth = 0, maxDepth = 0, calls = 0;
    f.peers.on.interprete = [&] {
        ++calls;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // Asks for a redraw from inside one, which must be noted for later instead of starting at
        // once.
        f.graph->redraw();
        --depth;
    };
    f.graph->redraw();
    EXPECT_EQ(maxDepth, 1);
    // The second pass asks again and gets no third, or the redraw would go on without end.
    EXPECT_EQ(calls, 2) << "the request from inside is served by one more pass";
}
