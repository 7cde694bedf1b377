/*
 * Checks what the graph window draws behind its curves, that is grid, axes with arrowheads, axis
 * names and number labels, through the calls a RecordingCanvas noted. A test builds a
 * GraphFixture, changes toggles, settings or the view, and calls draw(), which empties the
 * recording and refreshes. gridLines() and labels() then pick calls by pen colour and font height.
 * The expected positions rest on the surface size, 400 x 400 pixels by default, and on 15 twips to
 * a pixel.
 */
#include "graph/graph_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lorimund;
using lorimund::testing::GraphFixture;
using Kind = lorimund::testing::RecordingCanvas::Kind;
using Op = lorimund::testing::RecordingCanvas::Op;

namespace {
// Must equal the colour GraphFixture writes to colourTable[13]; if the two part, gridLines() finds
// nothing.
constexpr std::uint32_t kGrey = rgb(210, 210, 210);

bool isAxisPen(const Op &o)
{
    return o.kind == Kind::Line && o.pen.colour == 0 && o.pen.width == 2;
}

// Picks the grey lines of one direction: a vertical line has equal x at both ends, a horizontal
// one equal y. The colour keeps axes and ticks out, and the order stays that of drawing.
std::vector<Op> gridLines(const GraphFixture &f, bool vertical)
{
    std::vector<Op> out;
    for (const Op &o : const_cast<GraphFixture &>(f).rec().of(Kind::Line))
        if (o.pen.colour == kGrey && (vertical ? o.x == o.x2 : o.y == o.y2))
            out.push_back(o);
    return out;
}

// Number labels are told from the axis names by the font height, 12 against 16 pixels. Labels of
// both axes come back together, so a test that wants one axis switches the other's toggle off
// first.
std::vector<Op> labels(GraphFixture &f)
{
    std::vector<Op> out;
    for (const Op &o : f.rec().of(Kind::Text))
        if (o.font.pixelHeight == 12)
            out.push_back(o);
    return out;
}
} // namespace

TEST(Background, DefaultViewHasGridAxesArrowsAndNames)
{
    GraphFixture f;
    f.draw();
    auto &r = f.rec();
    ASSERT_FALSE(r.ops.empty());
    EXPECT_EQ(r.ops.front().kind, Kind::Clear);
    EXPECT_EQ(r.ops.front().colour, 0xFFFFFFu);

    // Step 1 on -10..10: lines at every 20 pixels, the first at the left edge.
    const auto vertical = gridLines(f, true);
    // 20 units of 20 pixels give 20 gaps and 21 lines, both edges included. ASSERT, because the
    // indexed reads below need the lines.
    ASSERT_EQ(vertical.size(), 21u);
    EXPECT_EQ(vertical.front().x, 0);
    EXPECT_EQ(vertical.back().x, 400);
    EXPECT_EQ(vertical[5].y, 0);
    EXPECT_EQ(vertical[5].y2, 400);
    EXPECT_EQ(gridLines(f, false).size(), 21u);
    EXPECT_EQ(vertical.front().pen.width, 1);

    bool yAxis = false, xAxis = false;
    for (const Op &o : r.ops) {
        // World 0 lies at (0 + 10) * 20 = 200. The y axis starts at 4 and the x axis ends at 396,
        // since the arrowheads take up the last pixels.
        if (isAxisPen(o) && o.x == 200 && o.x2 == 200 && o.y == 4 && o.y2 == 400)
            yAxis = true;
        if (isAxisPen(o) && o.y == 200 && o.y2 == 200 && o.x == 0 && o.x2 == 396)
            xAxis = true;
    }
    EXPECT_TRUE(yAxis);
    EXPECT_TRUE(xAxis);

    const auto arrows = r.of(Kind::Polygon);
    ASSERT_EQ(arrows.size(), 2u);
    auto pts = [](const Op &o) {
        std::vector<std::pair<double, double>> v;
        for (auto p : o.points)
            v.push_back({p.x, p.y});
        return v;
    };
    EXPECT_EQ(pts(arrows[0]), (std::vector<std::pair<double, double>>{{200, 0}, {204, 4}, {196, 4}, {200, 0}}));
    EXPECT_EQ(pts(arrows[1]), (std::vector<std::pair<double, double>>{{399, 200}, {395, 196}, {395, 204}, {399, 200}}));
    EXPECT_EQ(arrows[0].colour, 0u);
    EXPECT_EQ(arrows[0].pen.width, 1);

    const Op *y = r.text(QStringLiteral("y"));
    const Op *x = r.text(QStringLiteral("x"));
    ASSERT_NE(y, nullptr);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(y->font.weight, 700);
    EXPECT_EQ(y->font.pixelHeight, 16);
    EXPECT_EQ(y->x, 208); // ox + 120 twips
    EXPECT_EQ(y->y, -2);
    EXPECT_LT(x->y2, 200); // above the x axis
    EXPECT_GT(x->x, 380);
}

TEST(Background, XLabelsSitBelowTheAxisOrAboveItAtTheBottomEdge)
{
    GraphFixture f;
    f.setChecked("mn_viewnumby", false);
    f.draw();
    // 100 twips are 6.67 pixels, and 200 + 6.67 rounds to 207. The lower bound on the count keeps
    // the loop from passing with nothing to check.
    ASSERT_GE(labels(f).size(), 15u);
    for (const Op &o : labels(f))
        EXPECT_EQ(o.y, 207) << o.text.toStdString(); // 100 twips below the axis row

    // With y from 0 to 20 the x axis is at the bottom edge, pixel row 400, where labels below it
    // would fall off the surface.
    f.view(-10, 10, 0, 20);
    f.draw();
    ASSERT_GE(labels(f).size(), 15u);
    for (const Op &o : labels(f)) {
        EXPECT_EQ(o.y, 383) << o.text.toStdString(); // 0.2 cell heights above the axis
        EXPECT_LE(o.y2, 400);
    }
}

TEST(Background, AxesOutOfViewAreMissingAndYLabelsMoveToTheRightEdge)
{
    GraphFixture f;
    f.view(1, 21, 1, 21);
    f.setChecked("mn_viewnumb", false);
    f.draw();
    auto &r = f.rec();
    for (const Op &o : r.ops)
        EXPECT_FALSE(isAxisPen(o)) << "no axis, no tick";
    EXPECT_TRUE(r.of(Kind::Polygon).empty());
    EXPECT_EQ(r.text(QStringLiteral("x")), nullptr);
    EXPECT_EQ(r.text(QStringLiteral("y")), nullptr);

    ASSERT_GE(labels(f).size(), 10u);
    for (const Op &o : labels(f)) {
        const int w = o.x2 - o.x;
        // The text's right end is kept 70 twips from the edge at 400 * 15 = 6000. 5930 / 15 is
        // 395.33, so a label w pixels wide starts at 395 - w.
        EXPECT_EQ(o.x, int(std::nearbyint((6000.0 - w * 15 - 70) / 15))) << o.text.toStdString();
    }
}

TEST(Background, CloseLabelsAreThinnedOut)
{
    GraphFixture f(200, 200);
    f.setChecked("mn_viewnumby", false);
    f.draw();
    const std::vector<Op> xs = labels(f);
    ASSERT_GE(xs.size(), 4u);
    EXPECT_LT(xs.size(), 21u);
    // Neighbours keep 80 twips between them; one pixel, 15 twips, is allowed for rounding to whole
    // pixels. The comparison needs the labels in drawing order from left to right.
    for (std::size_t i = 1; i < xs.size(); ++i)
        EXPECT_GT(xs[i].x * 15, xs[i - 1].x2 * 15 + 80 - 15) << xs[i].text.toStdString();
}

TEST(Background, ExtraGridLinesHalveTheSpacingLabelsStay)
{
    GraphFixture f;
    f.draw();
    const auto labelsBefore = labels(f).size();
    f.setChecked("mn_helpdopp", true);
    f.draw();
    // Lines at half units: 40 gaps and 41 lines.
    EXPECT_EQ(gridLines(f, true).size(), 41u);
    EXPECT_EQ(labels(f).size(), labelsBefore);
    f.setChecked("mn_helpline", false);
    f.draw();
    EXPECT_TRUE(gridLines(f, true).empty());
}

TEST(Background, SnapshotIsReusedUntilTheMappingChanges)
{
    GraphFixture f;
    f.draw();
    EXPECT_EQ(f.rec().of(Kind::Snapshot).size(), 1u);
    EXPECT_TRUE(f.graph->hasBackImage());

    f.rec().reset();
    f.graph->redraw();
    ASSERT_FALSE(f.rec().ops.empty());
    EXPECT_EQ(f.rec().ops.front().kind, Kind::Restore);
    EXPECT_TRUE(f.rec().of(Kind::Clear).empty());
    EXPECT_TRUE(f.rec().of(Kind::Text).empty());

    // The recording isn't reset before this call; the count of 1 still belongs to scrlr(), because
    // redraw() was just shown to clear nothing.
    f.graph->scrlr(1);
    EXPECT_EQ(f.rec().of(Kind::Clear).size(), 1u);
}

TEST(Background, BusyLeavesTheSurfaceUntouched)
{
    GraphFixture f;
    f.rec().reset();
    f.model.session.busy = 1;
    f.graph->refresh();
    f.graph->redraw();
    EXPECT_TRUE(f.rec().ops.empty());
}

TEST(Background, GridLoopsEndOnViewsFarFromZero)
{
    // 1e20 + 1000 is 1e20 again, as doubles there are 16384 apart, so the first view has no width.
    // 1e15 + 0.1 becomes 1e15 + 0.125, the next double.
    struct Case {
        double from, to, start, step;
    } cases[] = {
        {1e20, 1e20 + 1000, 0, 0.5}, // k + 1 == k
        {-10, 10, 1e300, 0.5},       // start far away: the index cannot grow
        {-10, 10, 0, -0.5},          // negative preferred step
        {-10, 10, 0, 1e-300},        // far too many lines
        {1e15, 1e15 + 1e-1, 0, 0.5}, // steps below the resolution of the values
    };
    GraphFixture f;
    for (const Case &c : cases) {
        f.model.doc.settings.gridStartX = f.model.doc.settings.gridStartY = c.start;
        f.model.doc.settings.gridStepX = f.model.doc.settings.gridStepY = c.step;
        f.view(c.from, c.to, c.from, c.to);
        f.draw();
        // A loop that does not end would hang in draw() before this line. 403 is just above one
        // line per pixel column of the 400; labels may be twice that, as both axes have them.
        EXPECT_LE(gridLines(f, true).size(), 403u) << c.from << " " << c.start << " " << c.step;
        EXPECT_LE(labels(f).size(), 806u);
    }
}

// A view of +-1e300 still has labels, written in exponent form.
TEST(Background, HugeViewsAreLabelledInExponentForm)
{
    GraphFixture f;
    f.view(-1e300, 1e300, -1e300, 1e300);
    f.draw();
    const std::vector<Op> shown = labels(f);
    ASSERT_GE(shown.size(), 4u);
    for (const Op &o : shown) {
        if (o.text == QLatin1String("0"))
            continue;
        EXPECT_TRUE(o.text.contains(QStringLiteral("E+"))) << o.text.toStdString();
        EXPECT_LE(o.text.size(), 22) << o.text.toStdString(); // sign, 15 digits, comma, E+299
    }
}

// "x-Achse in Vielfachen von π": the x labels read as multiples of pi and sit on their
// values, and the vertical grid lines lie on the multiples of the labels' step, for a
// wide view, a narrow one about 0 and views that are not near 0.
TEST(Background, XLabelsInMultiplesOfPi)
{
    struct Label {
        const char *text;
        double multiple; // of pi
    };
    struct Case {
        double x0, x1;
        double step; // of pi
        std::vector<Label> labels;
    } cases[] = {
        {-2 * M_PI, 2 * M_PI, 0.5,
         {{"-3π/2", -1.5}, {"-π", -1}, {"-π/2", -0.5}, {"0", 0}, {"π/2", 0.5}, {"π", 1}, {"3π/2", 1.5}}},
        {-M_PI / 4, M_PI / 4, 1.0 / 12, {{"-π/6", -1.0 / 6}, {"-π/12", -1.0 / 12}, {"0", 0}, {"π/12", 1.0 / 12}, {"π/6", 1.0 / 6}}},
        {1, 4, 1.0 / 6, {{"π/2", 0.5}, {"2π/3", 2.0 / 3}, {"5π/6", 5.0 / 6}, {"π", 1}, {"7π/6", 7.0 / 6}}},
        // Labels too close to their neighbours are left out, as ever: every other one.
        {100, 110, 0.25,
         {{"32π", 32}, {"65π/2", 32.5}, {"33π", 33}, {"67π/2", 33.5}, {"34π", 34}, {"69π/2", 34.5}}},
    };
    for (const Case &c : cases) {
        GraphFixture f;
        f.setChecked("mn_viewnumby", false);
        f.setChecked("mn_xpi", true);
        f.view(c.x0, c.x1, -10, 10);
        f.draw();
        // Where a value should sit on 400 pixels: pi/2 in -2pi..2pi is 2.5pi / 4pi * 400 = 250.
        const auto pixel = [&](double v) { return (v - c.x0) / (c.x1 - c.x0) * 400; };
        const std::vector<Op> xs = labels(f);
        std::string shown;
        for (const Op &o : xs)
            shown += o.text.toStdString() + " ";
        ASSERT_EQ(xs.size(), c.labels.size()) << c.x0 << ": " << shown;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(xs[i].text, QString::fromUtf8(c.labels[i].text)) << shown;
            EXPECT_NEAR((xs[i].x + xs[i].x2) / 2.0, pixel(c.labels[i].multiple * M_PI), 1.5) << c.labels[i].text;
        }
        const std::vector<Op> grid = gridLines(f, true);
        ASSERT_GE(grid.size(), c.labels.size());
        for (const Op &o : grid) {
            // Goes back from the pixel to the multiple of the step. Column 250 in the first case
            // is 0.5pi, and 0.5 / 0.5 = 1, a whole number; 0.6 pixels are 0.012 steps there.
            const double multiple = (c.x0 + o.x * (c.x1 - c.x0) / 400) / M_PI / c.step;
            // Lines lie on whole pixels: within 0.6 pixels of a multiple.
            EXPECT_NEAR(multiple, std::nearbyint(multiple), 0.6 * (c.x1 - c.x0) / 400 / M_PI / c.step)
                << "grid line at " << o.x;
        }
        // Off again: the ordinary labels.
        f.setChecked("mn_xpi", false);
        f.draw();
        for (const Op &o : labels(f))
            EXPECT_FALSE(o.text.contains(QChar(0x03C0))) << o.text.toStdString();
    }
}
