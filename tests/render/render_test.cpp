#include "graph/graph_fixture.h"
#include "render/export.h"
#include "render/painter_canvas.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace lorimund;
using lorimund::testing::GraphFixture;

namespace {
struct ImageGraph : GraphFixture {
    explicit ImageGraph(int w = 400, int h = 400, qreal dpr = 1.0)
        : GraphFixture(w, h, std::make_unique<ImageCanvas>(w, h, dpr))
    {
    }
    ImageCanvas &image() { return static_cast<ImageCanvas &>(*canvas); }
    QColor at(int x, int y) { return image().image().pixelColor(x, y); }
    bool dark(int x, int y) { return at(x, y).lightness() < 128; }
    // Dark pixels in the rectangle x0..x1, y0..y1 (inclusive).
    int darkIn(int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += dark(x, y);
        return n;
    }
};

int darkRows(const QImage &img)
{
    int top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).lightness() < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom - top + 1;
}
} // namespace

TEST(PainterCanvas, ArrowHeadsAxesAndCrispGrid)
{
    ImageGraph g;
    g.draw();
    // y arrow: tip at (200, 0), base 4 pixels lower and 4 to each side.
    EXPECT_TRUE(g.dark(200, 1));
    EXPECT_TRUE(g.dark(200, 3));
    EXPECT_TRUE(g.dark(198, 3));
    EXPECT_FALSE(g.dark(206, 3));
    // x arrow: tip near column 399 on the axis row.
    EXPECT_TRUE(g.dark(397, 200));
    EXPECT_TRUE(g.dark(396, 198));
    EXPECT_FALSE(g.dark(396, 194));
    // The axes themselves, two pixels wide and black.
    EXPECT_TRUE(g.dark(200, 100) && (g.dark(199, 100) || g.dark(201, 100)));
    EXPECT_TRUE(g.dark(100, 200));
    // Grid lines: one pixel of the grid grey, white beside it.
    EXPECT_EQ(g.at(220, 50), QColor(210, 210, 210));
    EXPECT_EQ(g.at(219, 50), QColor(Qt::white));
    EXPECT_EQ(g.at(221, 50), QColor(Qt::white));
}

TEST(PainterCanvas, XLabelsBelowTheAxisAndAboveItAtTheBottom)
{
    ImageGraph g;
    g.setChecked("mn_viewnumby", false);
    g.draw();
    // The label 1 at column 220: below the axis row 200, nothing above the tick.
    EXPECT_GT(g.darkIn(214, 205, 226, 222), 5);
    EXPECT_EQ(g.darkIn(214, 170, 226, 194), 0);

    g.view(-10, 10, 0, 20);
    g.draw();
    EXPECT_GT(g.darkIn(14, 380, 26, 399), 5);
    EXPECT_EQ(g.darkIn(14, 340, 26, 378), 0);
}

TEST(PainterCanvas, YLabelsAtTheRightEdgeWithoutYAxis)
{
    ImageGraph g;
    g.setChecked("mn_viewnumb", false);
    g.view(1, 21, 1, 21);
    g.draw();
    EXPECT_GT(g.darkIn(370, 0, 396, 399), 50);
    EXPECT_EQ(g.darkIn(0, 0, 360, 399), 0);
    EXPECT_EQ(g.darkIn(397, 0, 399, 399), 0) << "70 twips from the edge";
}

TEST(PainterCanvas, FontsAreCharacterHeightsInPixels)
{
    const QFont f = PainterCanvas::toFont(FontParams{QStringLiteral("Arial"), 400, 12});
    EXPECT_EQ(f.pixelSize(), 12);
    const QFontMetrics fm(f);
    EXPECT_GE(fm.height(), 13) << "the cell is taller than the character";
    EXPECT_LE(fm.height(), 16);

    ImageCanvas c(40, 40);
    c.clear(0xFFFFFF);
    c.setFont(FontParams{QStringLiteral("Arial"), 400, 12});
    c.textOut(5, 5, QStringLiteral("H"));
    const int cap = darkRows(c.image());
    EXPECT_GE(cap, 8); // capitals are about 0.7 of the character height
    EXPECT_LE(cap, 9);
}

TEST(PainterCanvas, DrawsAtTheDevicePixelRatio)
{
    ImageGraph g(200, 200, 2.0);
    g.draw();
    const QImage &img = g.image().image();
    EXPECT_EQ(img.width(), 400);
    EXPECT_EQ(img.height(), 400);
    EXPECT_DOUBLE_EQ(img.devicePixelRatio(), 2.0);
    // Logical grid column 130 is two device columns of grid grey, white beside them.
    EXPECT_EQ(img.pixelColor(259, 110), QColor(210, 210, 210));
    EXPECT_EQ(img.pixelColor(260, 110), QColor(210, 210, 210));
    EXPECT_EQ(img.pixelColor(258, 110), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(261, 110), QColor(Qt::white));
}

// A graph is stroked through its exact place, anti-aliased at the device pixel ratio;
// rounded to whole pixels, each of these would be one fully covered row and white
// beside it.
TEST(PainterCanvas, GraphsLieAtTheirExactPlacesAtTheDevicePixelRatio)
{
    struct Case {
        const char *term; // 20 pixels per unit, y = 0 on row 200
        qreal dpr;
        std::vector<std::pair<int, double>> coverage; // device row, share of the row's colour
    } cases[] = {
        {"0.275+0*_x", 1.0, {{193, 0}, {194, 0.5}, {195, 0.5}, {196, 0}}},            // y 194.5
        {"0.2625+0*_x", 2.0, {{388, 0}, {389, 0.5}, {390, 1}, {391, 0.5}, {392, 0}}}, // y 194.75
    };
    for (const Case &c : cases) {
        ImageGraph g(400, 400, c.dpr);
        g.function(0, QString::fromLatin1(c.term));
        g.draw();
        const QColor row = PainterCanvas::toColor(g.colourOf(0));
        const QImage &img = g.image().image();
        // Column 305 lies between two grid lines.
        const int column = int(305 * c.dpr);
        for (const auto &[y, expected] : c.coverage) {
            const QColor p = img.pixelColor(column, y);
            const double share =
                double(255 - p.red()) / (255 - row.red()) / 2 + double(255 - p.green()) / (255 - row.green()) / 2;
            EXPECT_NEAR(share, expected, 0.2) << c.term << " row " << y;
        }
    }
}

TEST(PainterCanvas, ParameterRedrawRestoresTheBackground)
{
    ImageGraph g;
    const int slot = 26;
    g.model.derived.params[slot].paramHandle = g.ev.evDefineVariable("a");
    g.ev.evSetVariable(g.model.derived.params[slot].paramHandle, 1);
    g.function(0, QStringLiteral("a*_x"));
    g.draw();
    auto blue = [&](int x, int y) {
        const QColor c = g.at(x, y);
        return c.blue() > 200 && c.red() < 120 && c.green() < 120;
    };
    EXPECT_TRUE(blue(300, 100)); // y = x at x = 5
    EXPECT_FALSE(blue(300, 300));
    g.ev.evSetVariable(g.model.derived.params[slot].paramHandle, -1);
    g.graph->redraw();
    EXPECT_FALSE(blue(300, 100));
    EXPECT_TRUE(blue(300, 300));
    EXPECT_TRUE(g.dark(200, 100)) << "the axis came back from the snapshot";
}

// A parameter redraw from the cached picture shows what a full drawing shows, at the
// device pixel ratio: rows apart, a later row and the lines drawn over a changing row.
TEST(PainterCanvas, ParameterRedrawFromThePictureEqualsAFullDrawing)
{
    struct Case {
        const char *what;
        std::vector<const char *> rows;
        bool line; // a line that does not use a, across the view
    } cases[] = {
        {"rows apart", {"a*sin(_x)/4+6", "cos(_x)-6", "_x^2/40+a/4"}, false},
        {"a later row crosses a changing one", {"a*_x/4", "-_x", "_x^2/40+a/4"}, false},
        {"the lines cross a changing row", {"a*_x/4"}, true},
    };
    for (const Case &c : cases)
        for (qreal dpr : {1.0, 2.0}) {
            SCOPED_TRACE(::testing::Message() << c.what << " " << dpr);
            const auto scene = [&c, dpr](double a) {
                auto g = std::make_unique<ImageGraph>(300, 300, dpr);
                g->model.derived.params[26].paramName = QStringLiteral("a");
                g->model.derived.params[26].paramHandle = g->ev.evDefineVariable("a");
                g->model.doc.params[26].paramValue = a;
                g->ev.evSetVariable(g->model.derived.params[26].paramHandle, a);
                for (std::size_t i = 0; i < c.rows.size(); ++i) {
                    g->function(int(i), QString::fromLatin1(c.rows[i]));
                    g->model.doc.slotLineWidth[i] = 4;
                }
                g->graph->makepens(1);
                if (c.line) {
                    g->model.doc.linesVisible = true;
                    g->peers.on.linesUse = [](int) { return false; };
                    g->peers.on.interprete = [g = g.get()] {
                        g->graph->drawDC()->setPen(PenParams{6, 0x00AA00});
                        g->graph->drawDC()->moveTo(0, 150);
                        g->graph->drawDC()->lineTo(300, 140);
                    };
                }
                g->draw();
                return g;
            };
            auto moved = scene(1);
            for (double a : {2.0, 3.0, 4.0}) {
                moved->model.doc.params[26].paramValue = a;
                moved->ev.evSetVariable(moved->model.derived.params[26].paramHandle, a);
                moved->graph->redraw();
            }
            const QImage got = moved->image().image(), want = scene(4)->image().image();
            ASSERT_EQ(got.size(), want.size());
            int differing = 0;
            for (int y = 0; y < got.height(); ++y)
                for (int x = 0; x < got.width(); ++x)
                    differing += got.pixel(x, y) != want.pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
}

TEST(Export, SvgHoldsTheWholeGraphAsVectorsAndTheScreenIsRedrawn)
{
    ImageGraph g;
    g.function(0, QStringLiteral("_x^2/4"));
    g.draw();
    const QByteArray svg = graphSvg(*g.graph);
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains(">-5<")) << "labels as text";
    EXPECT_TRUE(svg.contains("polyline")) << "the graph as a polyline";
    // The second sample lies 400/499 pixels right of the first (and the stroke runs
    // through pixel centres, half a pixel further).
    EXPECT_TRUE(svg.contains("1.3016,-295.5")) << "a vertex at its exact place";
    EXPECT_TRUE(svg.contains("#d2d2d2")) << "the grid";
    EXPECT_EQ(g.graph->drawDC(), g.canvas);
    EXPECT_TRUE(g.graph->hasBackImage());
    EXPECT_EQ(g.at(300, 100), QColor(210, 210, 210)) << "a grid crossing, the graph is elsewhere";

    const QByteArray png = graphPng(*g.graph);
    QImage back;
    ASSERT_TRUE(back.loadFromData(png, "PNG"));
    EXPECT_EQ(back.size(), QSize(400, 400));
    EXPECT_EQ(back.pixelColor(200, 100).lightness() < 128, true);
}

namespace {
// Every polyline point of the SVG drawn in the given stroke colour, in document
// coordinates (the groups' matrices applied).
std::vector<QPointF> polylinePoints(const QByteArray &svg, const QString &stroke)
{
    std::vector<QPointF> out;
    QXmlStreamReader xml(svg);
    struct Group {
        QString stroke;
        QTransform transform;
    };
    std::vector<Group> stack{{QString(), QTransform()}};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            Group g = stack.back();
            const QXmlStreamAttributes a = xml.attributes();
            if (a.hasAttribute(QLatin1String("stroke")))
                g.stroke = a.value(QLatin1String("stroke")).toString();
            const QString t = a.value(QLatin1String("transform")).toString();
            if (t.startsWith(QLatin1String("matrix("))) {
                const QStringList v = t.mid(7, t.size() - 8).split(QLatin1Char(','));
                if (v.size() == 6)
                    g.transform = QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(),
                                             v[4].toDouble(), v[5].toDouble()) *
                                  g.transform;
            }
            if (xml.name() == QLatin1String("polyline") && g.stroke == stroke) {
                const QStringList pts =
                    a.value(QLatin1String("points")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                for (const QString &p : pts) {
                    const QStringList xy = p.split(QLatin1Char(','));
                    if (xy.size() == 2)
                        out.push_back(g.transform.map(QPointF(xy[0].toDouble(), xy[1].toDouble())));
                }
            }
            stack.push_back(g);
        } else if (xml.isEndElement()) {
            stack.pop_back();
        }
    }
    return out;
}

double mmAttribute(const QByteArray &svg, const char *name)
{
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("svg"))
            return xml.attributes().value(QLatin1String(name)).toString().remove(QLatin1String("mm")).toDouble();
    return -1;
}
} // namespace

TEST(Export, SvgPolylineOfAFunctionsColourLiesOnIt)
{
    ImageGraph g(400, 300);
    g.function(0, QStringLiteral("_x^2/4-3"));
    g.function(1, QStringLiteral("sin(_x)*2"));
    g.view(-10, 10, -7.5, 7.5);
    g.draw();
    const QByteArray svg = graphSvg(*g.graph);
    for (int row : {0, 1}) {
        const QString stroke = PainterCanvas::toColor(g.colourOf(row)).name();
        const std::vector<QPointF> points = polylinePoints(svg, stroke);
        ASSERT_GT(points.size(), 100u) << stroke.toStdString();
        int off = 0;
        for (const QPointF &p : points) {
            const double x = -10 + p.x() / 20, y = 7.5 - p.y() / 20; // 20 pixels per unit
            if (std::abs(y) > 7.5)
                continue; // where the stroke leaves the view
            // Within a pixel of the graph in both directions (points are whole pixels).
            bool near = false;
            for (double dx = -1; dx <= 1 && !near; dx += 0.05) {
                const double u = x + dx / 20;
                const double want = row == 0 ? u * u / 4 - 3 : std::sin(u) * 2;
                near = std::abs(want - y) * 20 <= 1.0;
            }
            off += !near;
        }
        EXPECT_EQ(off, 0) << "points farther than a pixel from the graph of row " << row;
    }
}

TEST(Export, VectorExportFileClipboardAndSize)
{
    // A 96-dpi screen of 1280 x 960 pixels and 320 x 240 mm: 800 x 600 pixels are
    // 200 x 150 mm.
    const ScreenMetrics screen{320, 240, 1280, 960, 1.0};
    EXPECT_EQ(frameHundredthsMm(800, 600, screen), QSize(20000, 15000));
    EXPECT_EQ(frameHundredthsMm(800, 600, ScreenMetrics{}), QSize(21167, 15875)) << "unknown size: 96 dpi";

    ImageGraph g(800, 600);
    g.function(0, QStringLiteral("_x"));
    g.draw();
    const QImage before = g.image().image().copy();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lorimund.tmp.svg"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier export");
    }
    emfstart(*g.graph, g.host, path, screen);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(written, g.host.clipboardVector) << "the file is replaced by the export";
    EXPECT_DOUBLE_EQ(mmAttribute(written, "width"), 200);
    EXPECT_DOUBLE_EQ(mmAttribute(written, "height"), 150);
    QImage png;
    ASSERT_TRUE(png.loadFromData(g.host.clipboardVectorPng, "PNG"));
    EXPECT_EQ(png.size(), QSize(800, 600));
    EXPECT_EQ(g.image().image(), before) << "the screen shows the same graph";
    EXPECT_EQ(g.graph->drawDC(), g.canvas);

    // An unwritable place: the file step is skipped, the clipboard still gets the picture.
    g.host.clipboardVector.clear();
    emfstart(*g.graph, g.host, folder.filePath(QStringLiteral("no/such/folder/lorimund.tmp.svg")), screen);
    EXPECT_TRUE(g.host.clipboardVector.contains("polyline"));
    EXPECT_TRUE(g.host.messages.empty()) << "nothing is reported";
    EXPECT_EQ(g.image().image(), before);
}

TEST(PainterCanvas, HatchedPolygonHasLinesWithWhiteBetween)
{
    ImageCanvas canvas(60, 60);
    canvas.clear(0xFFFFFF);
    canvas.setPen(PenParams{1, 0, PenStyle::Null, false});
    canvas.polygon({{10, 10}, {50, 10}, {50, 50}, {10, 50}}, 0, FillStyle::Hatched);
    const QImage &img = canvas.image();
    const double step = kHatchSpacing * std::sqrt(2.0);
    // Along the row y = 30 inside the square: dark on the lines x + y = k * step,
    // white halfway between them; nothing outside the square.
    int onLines = 0, between = 0;
    for (int k = 0; k * step < 120; ++k) {
        const int x = int(std::lround(k * step)) - 30;
        if (x > 12 && x < 48) {
            ++onLines;
            EXPECT_LT(img.pixelColor(x, 30).lightness(), 200) << x;
        }
        const int mid = int(std::lround((k + 0.5) * step)) - 30;
        if (mid > 12 && mid < 48) {
            ++between;
            EXPECT_EQ(img.pixelColor(mid, 30), QColor(Qt::white)) << mid;
        }
    }
    EXPECT_GE(onLines, 4);
    EXPECT_GE(between, 4);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(img.pixelColor(x, 30), QColor(Qt::white)) << x;
    // A solid fill stays solid.
    canvas.polygon({{10, 10}, {50, 10}, {50, 50}, {10, 50}}, 0xFF, FillStyle::Solid);
    EXPECT_EQ(canvas.image().pixelColor(30, 30), QColor(Qt::red));
}
