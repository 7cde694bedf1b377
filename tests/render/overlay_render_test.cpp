#include "core/graph/asymptoten.h"
#include "core/points/punkte.h"
#include "graph/overlay_fixture.h"
#include "render/export.h"
#include "render/painter_canvas.h"
#include "svg_reading.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace lorimund;
using lorimund::testing::CountingPeers;
using lorimund::testing::GraphFixture;

namespace {
// A 400 x 400 image over -10..10 with a red dashed line y = 5 and a green point
// P_1(2;-3): 20 pixels per unit, the line at row 100, the point at (240, 260).
struct OverlayImage : GraphFixture {
    // Hides the peers member of GraphFixture, which the constructor therefore names with its
    // class; this one serves lines and points.
    CountingPeers peers;
    Asymptoten lines{model, ev, host, peers};
    Punkte points{model, ev, host, peers};

    OverlayImage() : GraphFixture(400, 400, std::make_unique<ImageCanvas>(400, 400, 1.0))
    {
        GraphFixture::peers.on.interprete = [this] { lines.interprete(*graph->drawDC(), *graph); };
        GraphFixture::peers.on.drawpoints = [this] { points.drawpoints(*graph->drawDC(), *graph); };
        model.doc.linesSource = QStringLiteral("c=255:y=5:1");
        lines.text2list();
        lines.takeit();
        points.makeliste(QStringLiteral("P_1(2;-3):65280:0:30"));
        draw();
    }
    static int redIn(const QImage &img, int y)
    {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == QColor(255, 0, 0);
        return n;
    }
};
} // namespace

TEST(OverlayRendering, LinesAndPointsOnScreenInPngAndSvg)
{
    OverlayImage g;
    const QImage screen = static_cast<ImageCanvas &>(*g.canvas).image();
    // Dashed: red along most of the row, but not all of it.
    EXPECT_GT(OverlayImage::redIn(screen, 100), 150);
    EXPECT_LT(OverlayImage::redIn(screen, 100), 390);
    EXPECT_EQ(screen.pixelColor(240, 260), QColor(0, 255, 0));
    EXPECT_EQ(screen.pixelColor(240, 250).lightness() > 200, true) << "above the disc of radius 4";

    QImage png;
    ASSERT_TRUE(png.loadFromData(graphPng(*g.graph), "PNG"));
    EXPECT_EQ(OverlayImage::redIn(png, 100), OverlayImage::redIn(screen, 100));
    EXPECT_EQ(png.pixelColor(240, 260), QColor(0, 255, 0));

    const QByteArray svg = graphSvg(*g.graph);
    EXPECT_TRUE(svg.contains("#ff0000")) << "the line";
    EXPECT_TRUE(svg.contains("#00ff00")) << "the point and its name";
    EXPECT_TRUE(svg.contains(">P<"));
    EXPECT_TRUE(svg.contains(">1<")) << "the lowered part on its own";
}

// An extra line in a vector picture lies in the mapping of the grid, as the graphs do:
// on these surfaces the grid lines and the line's ends fall between whole pixels.
TEST(OverlayRendering, ExtraLinesMeetTheGridCrossingsInTheSvg)
{
    for (int size : {384, 387, 413}) {
        SCOPED_TRACE(size);
        GraphFixture g(size, size, std::make_unique<ImageCanvas>(size, size, 1.0));
        CountingPeers peers;
        Asymptoten lines{g.model, g.ev, g.host, peers};
        g.peers.on.interprete = [&] { lines.interprete(*g.graph->drawDC(), *g.graph); };
        g.model.doc.linesSource = QStringLiteral("c=255:y=0,3*x+1,4:0");
        lines.text2list();
        lines.takeit();
        g.draw();
        const auto svg = lorimund::testing::readSvg(graphSvg(*g.graph));
        const double unit = size / 20.0;
        const auto *gridX = lorimund::testing::straightLine(svg, QStringLiteral("#d2d2d2"), false, 12 * unit + 0.5);
        const auto *gridY = lorimund::testing::straightLine(svg, QStringLiteral("#d2d2d2"), true, 8 * unit + 0.5);
        ASSERT_TRUE(gridX && gridY);
        EXPECT_NEAR(lorimund::testing::polylineYAt(svg, QStringLiteral("#ff0000"), gridX->points[0].x()),
                    gridY->points[0].y(), 0.25)
            << "y = 0,3x + 1,4 through (2; 2)";
    }
}
