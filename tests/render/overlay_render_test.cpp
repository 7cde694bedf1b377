#include "core/graph/asymptoten.h"
#include "core/points/punkte.h"
#include "graph/overlay_fixture.h"
#include "render/export.h"
#include "render/painter_canvas.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace lorimund;
using lorimund::testing::CountingPeers;
using lorimund::testing::GraphFixture;

namespace {
// A 400 x 400 image over -10..10 with a red dashed line y = 5 and a green point
// P_1(2;-3): 20 pixels per unit, the line at row 100, the point at (240, 260).
struct OverlayImage : GraphFixture {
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
