#include "graph/graph_fixture.h"
#include "render/export.h"
#include "render/painter_canvas.h"
#include "svg_reading.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lorimund;
using lorimund::testing::GraphFixture;
using lorimund::testing::readSvg;
using lorimund::testing::straightLine;
using lorimund::testing::SvgContent;

namespace {
QString strokeName(std::uint32_t colour)
{
    return PainterCanvas::toColor(colour).name();
}
} // namespace

// The vector picture of Ctrl+M: curves, grid lines and axes in one mapping. A surface
// of 397 pixels puts the origin between two pixels, where rounding the axes alone
// moved them half a pixel and more away from the curves.
TEST(VectorMapping, CurvesMeetTheAxesAndGridCrossings)
{
    for (int size : {397, 400}) {
        SCOPED_TRACE(size);
        GraphFixture g(size, size, std::make_unique<ImageCanvas>(size, size));
        g.function(0, QStringLiteral("sin(_x)"));
        g.curve(1, QStringLiteral("3*cos(_x)"), QStringLiteral("2*sin(_x)"));
        g.function(3, QStringLiteral("_x-1"));
        g.model.doc.tMin = 0;
        g.model.doc.tMax = 2 * M_PI;
        g.view(-5, 5, -5, 5);
        g.draw();
        const SvgContent svg = readSvg(graphSvg(*g.graph));
        const double unit = size / 10.0; // pixels per unit
        const auto *xAxis = straightLine(svg, QStringLiteral("#000000"), true, 5 * unit + 0.5);
        const auto *yAxis = straightLine(svg, QStringLiteral("#000000"), false, 5 * unit + 0.5);
        ASSERT_TRUE(xAxis && yAxis);
        const double ax = yAxis->points[0].x(), ay = xAxis->points[0].y();

        // sin(0) = 0 where the axes cross.
        EXPECT_NEAR(lorimund::testing::polylineYAt(svg, strokeName(g.colourOf(0)), ax), ay, 0.25);

        // The ellipse's point (3; 0) on the x axis and on the grid line x = 3.
        const auto *grid3 = straightLine(svg, QStringLiteral("#d2d2d2"), false, 8 * unit + 0.5);
        ASSERT_TRUE(grid3);
        QPointF right(-1e9, 0);
        for (const auto &l : svg.polylines)
            if (l.stroke == strokeName(g.colourOf(1)))
                for (const QPointF &p : l.points)
                    if (p.x() > right.x())
                        right = p;
        EXPECT_NEAR(right.y(), ay, 0.25);
        EXPECT_NEAR(right.x(), grid3->points[0].x(), 0.25);

        // y = x - 1 through the grid crossing (2; 1).
        const auto *gridX2 = straightLine(svg, QStringLiteral("#d2d2d2"), false, 7 * unit + 0.5);
        const auto *gridY1 = straightLine(svg, QStringLiteral("#d2d2d2"), true, 4 * unit + 0.5);
        ASSERT_TRUE(gridX2 && gridY1);
        EXPECT_NEAR(lorimund::testing::polylineYAt(svg, strokeName(g.colourOf(3)), gridX2->points[0].x()),
                    gridY1->points[0].y(), 0.25);
    }
}
