/*
 * Checks the numerical searches for zeros, extrema, turning points, intersections and areas
 * against results known in closed form. Plain lambdas are turned into block functions by of(),
 * handed to the search with a range, and the places found are compared with the expected ones by
 * expectPlaces. The tables mix ordinary functions with poles, jumps, domain edges and flat or
 * touching zeros, where a search could report too much or too little. Number and order of the
 * places count as well as their values.
 */
#include "core/analysis/analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace lorimund;
using namespace lorimund::analysis;

namespace {
using Fn = std::function<double(double)>;

// Wraps a function of one number as one that fills n results from n places. f is captured by
// value, so the wrapper may outlive the argument.
BlockFunction of(Fn f)
{
    return [f](const double *x, double *out, int n) {
        for (int i = 0; i < n; ++i)
            out[i] = f(x[i]);
    };
}

// NaN outside the domain, as the evaluator gives it.
double undefinedUnless(bool defined, double v)
{
    // The argument v is worked out before the call even outside the domain. For ln at 0 it is
    // minus infinity, and this turns it into NaN.
    return defined ? v : std::nan("");
}

std::string xs(const std::vector<FoundPoint> &points)
{
    // Stays empty when nothing was found; used for the failure text alone.
    std::string s;
    for (const FoundPoint &p : points)
        s += std::to_string(p.x) + " ";
    return s;
}

// Each found place within the relative (or, near 0, absolute) tolerance of the expected one.
void expectPlaces(const std::vector<FoundPoint> &found, const std::vector<double> &expected, double tol,
                  const std::string &name)
{
    // Guards the indexing below. A failure here leaves this helper but not the calling test, which
    // goes on with its next case.
    ASSERT_EQ(found.size(), expected.size()) << name << ": found " << xs(found);
    // Places are compared by position, so expected values must be listed in ascending order. The
    // tolerance grows with the value: 1e-12 at 3 pi allows about 9.4e-12.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(found[i].x, expected[i], tol * std::max(1.0, std::fabs(expected[i]))) << name << " #" << i;
}

const double kPi = std::acos(-1.0);
} // namespace

TEST(Analysis, ZerosAgainstExactValues)
{
    // The two cases of 1/x differ in where the samples fall: 1000 equal steps over -10..10 have a
    // node at 0, 999 steps have none. Where no zero is expected, tol goes unused and is given as
    // 0.
    struct Case {
        const char *name;
        Fn f;
        Range range;
        std::vector<double> zeros;
        double tol;
    } cases[] = {
        {"x^2-2", [](double x) { return x * x - 2; }, {-5, 5, 1000}, {-std::sqrt(2.0), std::sqrt(2.0)}, 1e-12},
        {"cubic (x+2)(x-1)(x-3.5)", [](double x) { return (x + 2) * (x - 1) * (x - 3.5); }, {-10, 10, 1000},
         {-2, 1, 3.5}, 1e-12},
        {"sin on -1..10", [](double x) { return std::sin(x); }, {-1, 10, 777}, {0, kPi, 2 * kPi, 3 * kPi}, 1e-12},
        {"e^x-2", [](double x) { return std::exp(x) - 2; }, {-10, 10, 1000}, {std::log(2.0)}, 1e-12},
        {"1/x: no zero at its pole", [](double x) { return 1 / x; }, {-10, 10, 1000}, {}, 0},
        {"1/x sampled off the pole", [](double x) { return 1 / x; }, {-10, 10, 999}, {}, 0},
        {"tan: zeros, none at the poles", [](double x) { return std::tan(x); }, {-5, 5, 1000}, {-kPi, 0, kPi},
         1e-12},
        {"floor jump is no zero", [](double x) { return std::floor(x) + 0.5; }, {-3.3, 3.3, 1000}, {}, 0},
        // A double zero: no change of sign, found as the minimum on the axis.
        {"x^2", [](double x) { return x * x; }, {-3, 5, 1000}, {0}, 1e-12},
        {"(x-1)^2 off the samples", [](double x) { return (x - 1) * (x - 1); }, {-3, 5.1, 1003}, {1}, 1e-10},
        // A flat zero: the derivative 4x^3 drowns in the rounding of the differences
        // within about 1e-8 of 0; f is far below any tolerance there.
        {"x^4", [](double x) { return x * x * x * x; }, {-3, 5.1, 1003}, {0}, 1e-7},
        {"sqrt(4-x^2): zeros at the domain edges", [](double x) { return undefinedUnless(4 - x * x >= 0, std::sqrt(4 - x * x)); },
         {-5, 5, 1003}, {-2, 2}, 1e-12},
        {"ln(x): the domain edge is no zero", [](double x) { return undefinedUnless(x > 0, std::log(x)); },
         {-5, 5, 1000}, {1}, 1e-12},
        {"0 on a stretch: no single zeros", [](double x) { return x < 0 ? 0.0 : x - 1; }, {-5, 5, 1000}, {1}, 1e-12},
        {"x^2+1e-4: a minimum close to the axis is no zero", [](double x) { return x * x + 1e-4; }, {-1, 1, 1000}, {}, 0},
    };
    for (const Case &c : cases)
        expectPlaces(zeros(of(c.f), c.range), c.zeros, c.tol, c.name);
}

TEST(Analysis, ExtremaAndTurningPointsAgainstExactValues)
{
    // Each function lists its maxima, minima and turning points separately; an empty list demands
    // that none is found.
    struct Case {
        const char *name;
        Fn f;
        Range range;
        std::vector<double> maxima, minima, turning;
        double tol;
    } cases[] = {
        // f' = 3x^2 - 3, f'' = 6x.
        {"x^3-3x", [](double x) { return x * x * x - 3 * x; }, {-4, 4, 1000}, {-1}, {1}, {0}, 1e-10},
        {"sin on -1..10", [](double x) { return std::sin(x); }, {-1, 10, 777}, {kPi / 2, 5 * kPi / 2},
         {3 * kPi / 2}, {0, kPi, 2 * kPi, 3 * kPi}, 1e-10},
        {"e^x-2: none", [](double x) { return std::exp(x) - 2; }, {-10, 10, 1000}, {}, {}, {}, 0},
        {"a line: none", [](double x) { return x / 3 + 0.1; }, {-10, 10, 1000}, {}, {}, {}, 0},
        {"a constant: none", [](double) { return 2.5; }, {-10, 10, 1000}, {}, {}, {}, 0},
        {"1/x: none across the pole", [](double x) { return 1 / x; }, {-10, 10, 1000}, {}, {}, {}, 0},
        {"1/x^2: no extremum at the pole", [](double x) { return 1 / (x * x); }, {-10, 10, 999}, {}, {}, {}, 0},
        {"tan: none", [](double x) { return std::tan(x); }, {-5, 5, 1000}, {}, {}, {-kPi, 0, kPi}, 1e-10},
        {"x^2", [](double x) { return x * x; }, {-3, 5, 1000}, {}, {0}, {}, 1e-12},
        // The flat minimum: located to about 1e-8; its second derivative 12x^2 keeps its
        // sign, so it is no turning point.
        {"x^4", [](double x) { return x * x * x * x; }, {-3, 5.1, 1003}, {}, {0}, {}, 1e-7},
        {"sqrt(4-x^2)", [](double x) { return undefinedUnless(4 - x * x >= 0, std::sqrt(4 - x * x)); },
         {-5, 5, 1003}, {0}, {}, {}, 1e-10},
    };
    for (const Case &c : cases) {
        // One search returns both kinds together. They are split by kind here so that each list
        // can be compared in its own order.
        const std::vector<FoundPoint> found = extrema(of(c.f), c.range);
        std::vector<FoundPoint> maxima, minima;
        for (const FoundPoint &p : found) {
            (p.kind == PointKind::Maximum ? maxima : minima).push_back(p);
            // The tolerance is a few units in the last place of 1, so y has to be the function's
            // value at the very x reported and not at a neighbouring sample.
            EXPECT_NEAR(p.y, c.f(p.x), 1e-15) << c.name << ": y is f(x)";
        }
        expectPlaces(maxima, c.maxima, c.tol, std::string(c.name) + " maxima");
        expectPlaces(minima, c.minima, c.tol, std::string(c.name) + " minima");
        // Turning points come from a search of their own: sin has them at its zeros, between the
        // extrema checked above.
        expectPlaces(turningPoints(of(c.f), c.range), c.turning, c.tol, std::string(c.name) + " turning points");
    }
}

TEST(Analysis, FamilyMembersHaveTheirOwnVertices)
{
    // f_k(x) = (x-k)^2 + k: every member's vertex is (k|k).
    for (int k = -3; k <= 3; ++k) {
        // The vertices run from (-3|-3) to (3|3), all inside the range.
        const auto found = extrema(of([k](double x) { return (x - k) * (x - k) + k; }), {-10, 10, 1000});
        ASSERT_EQ(found.size(), 1u) << k;
        EXPECT_EQ(found[0].kind, PointKind::Minimum);
        // x may be off by more than y, because the parabola is flat at its vertex: an error of
        // 1e-10 in x changes y by 1e-20.
        EXPECT_NEAR(found[0].x, k, 1e-10);
        EXPECT_NEAR(found[0].y, k, 1e-12);
    }
}

TEST(Analysis, Intersections)
{
    // x^2 = x + 2 is (x + 1)(x - 2) = 0, hence the places -1 and 2.
    const auto found = intersections(of([](double x) { return x * x; }), of([](double x) { return x + 2; }),
                                     {-10, 10, 1000});
    expectPlaces(found, {-1, 2}, 1e-12, "x^2 and x+2");
    // Asserted again because a failure inside expectPlaces would not keep this test from indexing
    // below.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[0].y, 1, 1e-12);
    EXPECT_NEAR(found[1].y, 4, 1e-12);
    for (const FoundPoint &p : found)
        EXPECT_EQ(p.kind, PointKind::Intersection);
    // Touching: x^2 and 2x-1 meet at (1|1) only.
    expectPlaces(intersections(of([](double x) { return x * x; }), of([](double x) { return 2 * x - 1; }),
                               {-10, 10, 1000}),
                 {1}, 1e-10, "tangent");
    // 1/x and -1/x never meet, not even at their common pole.
    expectPlaces(intersections(of([](double x) { return 1 / x; }), of([](double x) { return -1 / x; }),
                               {-10, 10, 1000}),
                 {}, 0, "1/x and -1/x");
}

TEST(Analysis, AreasAgainstExactIntegrals)
{
    // above is the part over the axis or over g, below the part under it with a negative sign. For
    // x^3-x on -1..2 the pieces are 0.25 on -1..0, -0.25 on 0..1 and 2.25 on 1..2. Reversed bounds
    // are expected to give the same positive area as ordered ones.
    struct Case {
        const char *name;
        Fn f;
        Fn g; // empty: the x-axis
        double a, b, above, below;
    } cases[] = {
        {"x^2 on 0..2", [](double x) { return x * x; }, nullptr, 0, 2, 8.0 / 3, 0},
        {"sin on 0..2pi", [](double x) { return std::sin(x); }, nullptr, 0, 2 * kPi, 2, -2},
        {"x^3-x on -1..2", [](double x) { return x * x * x - x; }, nullptr, -1, 2, 0.25 + 2.25, -0.25},
        {"e^x-2 on 0..2", [](double x) { return std::exp(x) - 2; }, nullptr, 0, 2,
         std::exp(2.0) - 6 + 2 * std::log(2.0), 1 - 2 * std::log(2.0)},
        {"sqrt(4-x^2) on -2..2: half the circle", [](double x) { return undefinedUnless(4 - x * x >= 0, std::sqrt(4 - x * x)); },
         nullptr, -2, 2, 2 * kPi, 0},
        {"between x+2 and x^2 from -1 to 2", [](double x) { return x + 2; }, [](double x) { return x * x; }, -1, 2,
         4.5, 0},
        {"reversed bounds", [](double x) { return x * x; }, nullptr, 2, 0, 8.0 / 3, 0},
    };
    for (const Case &c : cases) {
        // g needs a name because its address is passed on; for the x-axis it stays empty and a
        // null pointer is passed instead.
        const BlockFunction f = of(c.f), g = c.g ? of(c.g) : BlockFunction{};
        // The namespace is spelled out because the variable being declared already hides the
        // function's name.
        const Area area = analysis::area(f, c.g ? &g : nullptr, c.a, c.b);
        ASSERT_TRUE(area.ok) << c.name;
        // c.above - c.below is the total of the absolute areas, as below is not positive: the half
        // circle of 2 pi gets about 6.3e-10.
        const double tol = 1e-10 * std::max(1.0, c.above - c.below);
        EXPECT_NEAR(area.above, c.above, tol) << c.name;
        EXPECT_NEAR(area.below, c.below, tol) << c.name;
        // The two sums differ once the sign changes: sin on 0..2pi has the signed value 0 and the
        // absolute value 4.
        EXPECT_NEAR(area.signedValue, c.above + c.below, tol) << c.name;
        EXPECT_NEAR(area.absolute, c.above - c.below, tol) << c.name;
        // The reported bound is held to the same tolerance, so a right value with a loose bound
        // fails too.
        EXPECT_LE(area.errorBound, tol) << c.name;
    }
}

TEST(Analysis, AreaOverAPoleOrAGapIsNotGiven)
{
    // The halves of 1/x would cancel to 0 over these symmetric bounds, a plausible number where no
    // area exists.
    EXPECT_FALSE(area(of([](double x) { return 1 / x; }), nullptr, -1, 1).ok);
    // ln has no values on the left half of the interval.
    EXPECT_FALSE(area(of([](double x) { return undefinedUnless(x > 0, std::log(x)); }), nullptr, -1, 1).ok);
    // Equal bounds are refused and not answered with 0.
    EXPECT_FALSE(area(of([](double x) { return x; }), nullptr, 1, 1).ok);
}
