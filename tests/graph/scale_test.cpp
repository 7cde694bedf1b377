/*
 * Tests the arithmetic behind the coordinate picture: mapping formulas to twips, choosing grid
 * steps and label formats, printing numbers and rounding. The mapping tests go through the
 * fixture, because makemx and makemy only build strings, which the evaluator then computes with
 * the variables that view has set. The step, format and rounding helpers are plain functions and
 * are called directly, apart from one test that follows a view change into the steps and label
 * formats.
 */
#include "core/graph/scale.h"
#include "graph/graph_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lorimund;
using lorimund::testing::GraphFixture;

TEST(Mapping, WorldCornersMapToPictureCorners)
{
    GraphFixture f(400, 300);
    // The x-range is 8 wide and the y-range 9, so the axes have different scales (50 and 33.3
    // pixels per unit) and a mix-up of the two would show.
    f.view(-3, 5, -2, 7);
    // The evaluator computes the twip positions itself.
    auto at = [&](const QString &expr) { return f.ev.evEval(expr.toStdString()); };
    const double tpp = 15;
    EXPECT_DOUBLE_EQ(at(f.graph->makemx(QStringLiteral("-3"))) / tpp, 0);
    // Mapped y values count upwards from the bottom edge, hence the subtraction from picHeight: -2
    // maps to 0 twips and lands at pixel 300, while 7 maps to 4500 and lands at 0.
    EXPECT_DOUBLE_EQ((f.graph->picHeight - at(f.graph->makemy(QStringLiteral("-2")))) / tpp, 300);
    EXPECT_DOUBLE_EQ(at(f.graph->makemx(QStringLiteral("5"))) / tpp, 400);
    EXPECT_DOUBLE_EQ((f.graph->picHeight - at(f.graph->makemy(QStringLiteral("7")))) / tpp, 0);
    EXPECT_EQ(f.graph->makemy(QStringLiteral("x^2")), QStringLiteral("ymu*((x^2)-ymi)"));
    EXPECT_EQ(f.graph->makemx(QStringLiteral("t")), QStringLiteral("xmu*((t)-xmi)"));
    EXPECT_DOUBLE_EQ(f.graph->xClip, 2 * 400 * 15);
    EXPECT_DOUBLE_EQ(f.graph->yClip, 2 * 300 * 15);
}

// The term is mapped as a whole: comparisons and logical operators bind weaker than
// the mapping's own subtraction.
TEST(Mapping, ComparisonsAndLogicalTermsKeepTheirValues)
{
    GraphFixture f(400, 300);
    f.view(-3, 5, -2, 7);
    const double tpp = 15;
    struct Case {
        const char *term;
        double value;
    } cases[] = {
        {"2<1", 0}, {"0<1", 1}, {"3>0 and 3<2", 0}, {"1>0 and 1<2", 1}, {"1>2 or 0", 0}, {"-2", -2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.term);
        const QString term = QString::fromLatin1(c.term);
        // For "2<1" the term is 0 and lands at (0+2)/9*300 = 66.7 pixels. Without the inner
        // parentheses 2<1-ymi would compare 2 with 3 and give 33.3.
        EXPECT_DOUBLE_EQ(f.ev.evEval(f.graph->makemy(term).toStdString()) / tpp, (c.value + 2) / 9 * 300);
        EXPECT_DOUBLE_EQ(f.ev.evEval(f.graph->makemx(term).toStdString()) / tpp, (c.value + 3) / 8 * 400);
    }
}

TEST(GridSteps, AdaptToTheViewWithTheDefaults)
{
    struct Case {
        double from, to;
        double step;
        const char *format;
    } cases[] = {
        {-10, 10, 1.0, "0.##"},      // 40 lines would exceed 20
        {-1000, 1000, 128, "0.###"}, // k = round(-7.64) = -8
        {0, 1, 0.125, "0.##"},       // 2 lines < 10; one decimal raised to two
        {0, 100000, 4096, "0.####"},
    };
    GraphFixture f;
    for (const Case &c : cases) {
        f.view(c.from, c.to, c.from, c.to);
        // The step changes by powers of two, so the line count need not end up within 10 to 20:
        // 0..1 gets 8 lines and 0..100000 about 24.
        EXPECT_DOUBLE_EQ(f.graph->xStep, c.step) << c.from << ".." << c.to;
        EXPECT_DOUBLE_EQ(f.graph->yStep, c.step) << c.from << ".." << c.to;
        EXPECT_EQ(f.model.doc.xLabelFormat, QLatin1String(c.format)) << c.from << ".." << c.to;
        EXPECT_EQ(f.model.doc.yLabelFormat, QLatin1String(c.format));
    }
}

TEST(GridSteps, CountSlightlyAboveTheMaximumStays)
{
    // 26 lines of 0.5 on 0..13, 1.3 times the maximum: k = round(log2(20 * 0.5 / 13)) = 0.
    EXPECT_DOUBLE_EQ(gridStep(13, 0.5, 10, 20), 0.5);
    // A negative step or an empty range gives NaN instead of a usable step.
    EXPECT_TRUE(std::isnan(gridStep(10, -0.5, 10, 20)));
    EXPECT_TRUE(std::isnan(gridStep(0, 0.5, 10, 20)));
}

TEST(LabelFormat, DecimalsFollowTheStep)
{
    struct Case {
        double step;
        // A lower bound for the decimals: 0.5 alone gives one, with least 2 it gives two.
        int least;
        const char *format;
    } cases[] = {{1, 0, "0."},    {0.1, 0, "0.##"}, {100, 0, "0.##"},
                 {0.5, 0, "0.#"}, {0.5, 2, "0.##"}, {0.001, 1, "0.####"}};
    for (const Case &c : cases)
        EXPECT_EQ(labelFormatFor(c.step, c.least), QLatin1String(c.format)) << c.step;
}

TEST(Fmtnum, GermanLocaleDropsTheTrailingComma)
{
    struct Case {
        double value;
        // A # place vanishes when its digit is zero, a 0 place stays: 2 prints as "2" with "0.##"
        // but as "2,00" with "0.00". Negative values that round to zero lose their sign too.
        const char *format;
        const char *text;
    } cases[] = {
        {0.25, "0.##", "0,25"},
        {1, "0.##", "1"},
        {-2.5, "0.##", "-2,5"},
        {1234.5, "0.#", "1234,5"},
        {0, "0.##", "0"},
        {-0.001, "0.##", "0"},
        {3.14159, "0.###", "3,142"},
        {2, "0.00", "2,00"},
        {128, "0.###", "128"},
        {-1e-17, "0.##", "0"},
        // Too long for fixed form: the exponent form where it is shorter.
        {1e300, "0.##", "1E+300"},
        {-2.5e299, "0.#", "-2,5E+299"},
        {1e20, "0.", "1E+20"},
        {1266637395197950, "0.", "1266637395197950"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fmtnum(c.value, QLatin1String(c.format)), QString::fromUtf8(c.text)) << c.value << " " << c.format;
}

TEST(RoundEven, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(roundEven(0.5), 0);
    EXPECT_EQ(roundEven(1.5), 2);
    EXPECT_EQ(roundEven(2.5), 2);
    EXPECT_EQ(roundEven(-0.5), 0);
    // Values out of range saturate instead of wrapping around, and NaN becomes 0.
    EXPECT_EQ(toInt16(1e9), 32767);
    EXPECT_EQ(toInt16(-1e9), -32768);
    EXPECT_EQ(toInt16(std::nan("")), 0);
}
