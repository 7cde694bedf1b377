/*
 * Runs integratePieces on integrals with known closed forms, then on inputs it has to refuse. Both
 * tests wrap a plain function as a batch callback and share the tolerance 1e-9 and the limit 1 <<
 * 17. Refusal shows as an empty vector, so the first test asserts a non-empty result before it
 * reads front() and back().
 */
#include "core/graph/quadrature.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lorimund;

namespace {
BlockFunction of(double (*f)(double))
{
    return [f](const double *x, double *out, int n) {
        for (int i = 0; i < n; ++i)
            out[i] = f(x[i]);
    };
}

double total(const std::vector<QuadraturePiece> &pieces)
{
    double sum = 0;
    for (const QuadraturePiece &p : pieces)
        sum += p.value;
    return sum;
}
} // namespace

TEST(Quadrature, IntegralsWithinTheTolerance)
{
    // Expected values come from antiderivatives: x^4/4 gives 16.25, and cos leaves sin(0.5)
    // because sin(-600 * pi) is 0. The peak's tails are negligible at -50 and 30, so the
    // whole-line Gaussian integral serves.
    struct Case {
        const char *name;
        double (*f)(double);
        double a, b, expected;
    } cases[] = {
        {"x^3", [](double x) { return x * x * x; }, -2, 3, (81.0 - 16.0) / 4},
        {"1/(1+x^2) over a long stretch", [](double x) { return 1 / (1 + x * x); }, -1e6, -10,
         std::atan(-10.0) - std::atan(-1e6)},
        {"cos over 300 periods", [](double x) { return std::cos(x); }, -600 * M_PI, 0.5, std::sin(0.5)},
        {"narrow peak", [](double x) { return std::exp(-x * x * 100); }, -50, 30, std::sqrt(M_PI) / 10},
        {"kink", [](double x) { return std::fabs(x - 0.3); }, -1, 1, (1.3 * 1.3 + 0.7 * 0.7) / 2},
    };
    for (const Case &c : cases) {
        const auto pieces = integratePieces(of(c.f), c.a, c.b, 1e-9, 1 << 17);
        ASSERT_FALSE(pieces.empty()) << c.name;
        // Ten times looser than the requested 1e-9, which leaves room for rounding when many
        // pieces are added.
        EXPECT_NEAR(total(pieces), c.expected, 1e-8) << c.name;
        EXPECT_DOUBLE_EQ(pieces.front().a, c.a) << c.name;
        EXPECT_DOUBLE_EQ(pieces.back().b, c.b) << c.name;
        for (std::size_t i = 1; i < pieces.size(); ++i)
            EXPECT_EQ(pieces[i].a, pieces[i - 1].b) << c.name << ": pieces in order and joined";
    }
}

TEST(Quadrature, GivesUpInsteadOfGuessing)
{
    // The cosine runs through about 1.6 million periods against 131072 allowed values.
    struct Case {
        const char *name;
        double (*f)(double);
        double a, b;
    } cases[] = {
        {"undefined on part of the stretch", [](double x) { return std::sqrt(x); }, -1, 1},
        {"a pole", [](double x) { return 1 / x; }, -1, 2},
        {"more periods than values allowed", [](double x) { return std::cos(x); }, -1e7, 0},
        {"an empty stretch", [](double x) { return x; }, 1, 1},
        {"a non-finite stretch", [](double x) { return x; }, -HUGE_VAL, 0},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(integratePieces(of(c.f), c.a, c.b, 1e-9, 1 << 17).empty()) << c.name;
}
