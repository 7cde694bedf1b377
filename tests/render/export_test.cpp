/*
 * Exports graphs as SVG, PNG and PDF, reads the result back and measures whether curves, axes,
 * grid, labels and page size agree. The graphs show known functions on a view of -5 to 5, so a
 * picture holds ten units each way and expected places follow by arithmetic. In the SVG tests the
 * axes and grid lines are looked up first, and curves are then measured against the lines found.
 * ExportGraph::picture computes a layout and passes the same one on to the writer, which tests can
 * also ask for. The PDF test turns its page into pixels with the external tool pdftoppm.
 */
#include "graph/graph_fixture.h"
#include "render/export.h"
#include "render/painter_canvas.h"
#include "render/picture_export.h"
#include "svg_reading.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    // Strokes in the SVG are compared as text, so the colour takes the canvas's own conversion and
    // then QColor's "#rrggbb" form.
    return PainterCanvas::toColor(colour).name();
}
} // namespace

// The vector picture of Ctrl+M: curves, grid lines and axes in one mapping. A surface
// of 397 pixels puts the origin between two pixels, where rounding the axes alone
// moved them half a pixel and more away from the curves.
TEST(VectorMapping, CurvesMeetTheAxesAndGridCrossings)
{
    // 397 puts the origin at 198.5 and makes a unit 39.7 pixels; 400 puts it at 200 with whole
    // units of 40.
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
        // The flag asks for a horizontal line when true and a vertical one when false; the last
        // argument is where it is expected. For 397 pixels that is 5 * 39.7 + 0.5 = 199.
        const auto *xAxis = straightLine(svg, QStringLiteral("#000000"), true, 5 * unit + 0.5);
        const auto *yAxis = straightLine(svg, QStringLiteral("#000000"), false, 5 * unit + 0.5);
        // The pointers are null when no such line is found, so the test has to stop here before
        // they are dereferenced.
        ASSERT_TRUE(xAxis && yAxis);
        const double ax = yAxis->points[0].x(), ay = xAxis->points[0].y();

        // sin(0) = 0 where the axes cross.
        EXPECT_NEAR(lorimund::testing::polylineYAt(svg, strokeName(g.colourOf(0)), ax), ay, 0.25);

        // The ellipse's point (3; 0) on the x axis and on the grid line x = 3.
        const auto *grid3 = straightLine(svg, QStringLiteral("#d2d2d2"), false, 8 * unit + 0.5);
        ASSERT_TRUE(grid3);
        // Starts far to the left so that any vertex of the ellipse replaces it. If no polyline has
        // the row's colour, it stays at -1e9 and the check of x below fails.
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
        // Pixel rows grow downwards, so y = 1 lies 5 - 1 = 4 units below the top, while x = 2 lies
        // 2 + 5 = 7 units from the left.
        const auto *gridY1 = straightLine(svg, QStringLiteral("#d2d2d2"), true, 4 * unit + 0.5);
        ASSERT_TRUE(gridX2 && gridY1);
        EXPECT_NEAR(lorimund::testing::polylineYAt(svg, strokeName(g.colourOf(3)), gridX2->points[0].x()),
                    gridY1->points[0].y(), 0.25);
    }
}

namespace {
// A screen of 400 x 400 pixels with sin(x) in row 0 on -5 .. 5.
struct ExportGraph : GraphFixture {
    ExportGraph() : GraphFixture(400, 400, std::make_unique<ImageCanvas>(400, 400))
    {
        function(0, QStringLiteral("sin(_x)"));
        // Name, variable and term are what the legend test expects to read as "f(x) = sin(x)"; the
        // curve itself comes from the expression given to function().
        model.doc.fn[0].def.name = QStringLiteral("f");
        model.doc.fn[0].def.variable = QStringLiteral("x");
        model.doc.fn[0].def.term = QStringLiteral("sin(x)");
        view(-5, 5, -5, 5);
        draw();
    }
    QByteArray picture(const ExportOptions &o, PictureLayout *out = nullptr)
    {
        PictureLayout layout;
        // An empty string means the layout could be made. A problem is recorded as a failure, but
        // the call goes on and still asks for the bytes.
        const QString problem = pictureLayout(*graph, model, o, layout);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        if (out)
            *out = layout;
        return pictureBytes(*graph, model, o, layout);
    }
};

ExportOptions options(ExportOptions::Format format, ExportOptions::Size size)
{
    ExportOptions o;
    o.format = format;
    o.size = size;
    return o;
}

// The picture's own mapping, read from its axes and the grid lines at 1.
struct Mapping {
    double ox = 0, oy = 0, ux = 0, uy = 0; // origin and pixels per unit
    double x(double wx) const { return ox + wx * ux; }
    // Subtracts because pixel rows grow downwards while y grows upwards; uy itself is positive.
    double y(double wy) const { return oy - wy * uy; }
};

// The arguments are only estimates for finding the four lines. The mapping returned is taken from
// the lines found, so a curve is judged by the axes actually drawn.
Mapping mappingOf(const SvgContent &svg, double ox, double oy, double ux, double uy)
{
    const auto *xAxis = straightLine(svg, QStringLiteral("#000000"), true, oy);
    const auto *yAxis = straightLine(svg, QStringLiteral("#000000"), false, ox);
    const auto *grid1x = straightLine(svg, QStringLiteral("#d2d2d2"), false, ox + ux);
    const auto *grid1y = straightLine(svg, QStringLiteral("#d2d2d2"), true, oy - uy);
    EXPECT_TRUE(xAxis && yAxis && grid1x && grid1y);
    // EXPECT_TRUE does not stop the function, so this keeps null pointers from being read. The
    // caller then gets a mapping of zeros, after the failure is recorded.
    if (!(xAxis && yAxis && grid1x && grid1y))
        return Mapping{};
    Mapping m;
    m.ox = yAxis->points[0].x();
    m.oy = xAxis->points[0].y();
    m.ux = grid1x->points[0].x() - m.ox;
    m.uy = m.oy - grid1y->points[0].y();
    return m;
}
} // namespace

TEST(PictureExport, PngHasTheSizeAndResolutionAskedFor)
{
    ExportGraph g;
    // A deep copy, so that nothing drawn on the canvas during the export can change the picture
    // compared at the end.
    const QImage before = static_cast<ImageCanvas &>(*g.canvas).image().copy();
    ExportOptions o = options(ExportOptions::Format::Png, ExportOptions::Size::Millimetres);
    o.widthMm = 160;
    o.heightMm = 120;
    o.dpi = 300;
    QImage png;
    ASSERT_TRUE(png.loadFromData(g.picture(o), "PNG"));
    EXPECT_EQ(png.size(), QSize(1890, 1417)); // 160 x 120 mm at 300 dpi
    // PNG stores whole dots per metre: 300 dpi is about 11811, which gives back not quite 300,
    // hence the tolerance.
    EXPECT_NEAR(png.dotsPerMeterX() * 0.0254, 300, 0.5);
    EXPECT_NEAR(png.dotsPerMeterY() * 0.0254, 300, 0.5);
    // sin(x) at x = pi/2 (y = 1), drawn at 300 dpi: the row's colour where the graph is.
    const QColor row = PainterCanvas::toColor(g.colourOf(0));
    const double ux = 1890 / 10.0, uy = 1417 / 10.0;
    // With 189 and 141.7 pixels per unit the crest lies at column 1241 and row 567. The colour sum
    // may differ by up to 60, which leaves room for smoothed edges.
    const QColor top = png.pixelColor(int((5 + M_PI / 2) * ux), int(std::lround((5 - 1) * uy)));
    EXPECT_LT(std::abs(top.blue() - row.blue()) + std::abs(top.red() - row.red()), 60) << top.name().toStdString();
    // Fonts scale with the resolution: the labels are about three times as tall as on screen.
    int labelRows = 0;
    // Below the tick, which ends 50 twips (10 pixels at 300 dpi) below the axis.
    for (int y = int(5 * uy) + 14; y < int(5 * uy) + 120; ++y) {
        bool dark = false;
        // Looks 30 pixels to either side of x = 2, seven units from the left edge. A row counts
        // once, however many dark pixels it has.
        for (int x = int(7 * ux) - 30; x < int(7 * ux) + 30; ++x)
            dark = dark || png.pixelColor(x, y).lightness() < 100;
        labelRows += dark;
    }
    // 8 or 9 pixels at 96 dpi become 25 to 28 at 300 dpi, and the limits 22 and 32 lie around
    // that. Unscaled labels would stay far below.
    EXPECT_GE(labelRows, 22) << "the label 2, its digit 8 or 9 pixels tall on screen";
    EXPECT_LE(labelRows, 32);
    EXPECT_EQ(static_cast<ImageCanvas &>(*g.canvas).image(), before) << "the screen is drawn again as it was";

    o.size = ExportOptions::Size::Screen;
    o.dpi = 96;
    ASSERT_TRUE(png.loadFromData(g.picture(o), "PNG"));
    EXPECT_EQ(png.size(), QSize(400, 400)) << "as on screen at 96 dpi";
}

TEST(PictureExport, SvgCurvesLieOnTheFunctionInThePicturesOwnMapping)
{
    ExportGraph g;
    ExportOptions o = options(ExportOptions::Format::Svg, ExportOptions::Size::Millimetres);
    o.widthMm = 150;
    o.heightMm = 100;
    const SvgContent svg = readSvg(g.picture(o));
    EXPECT_NEAR(svg.widthMm, 150, 0.01);
    EXPECT_NEAR(svg.heightMm, 100, 0.01);
    // The SVG's user units are 96 to the inch, so 150 x 100 mm is about 566.9 x 378 units.
    const double w = 150 / 25.4 * 96, h = 100 / 25.4 * 96;
    const Mapping m = mappingOf(svg, w / 2 + 0.5, h / 2 + 0.5, w / 10, h / 10);
    EXPECT_NEAR(m.ux, w / 10, 0.005); // the document keeps three decimals
    EXPECT_NEAR(m.uy, h / 10, 0.005);
    int vertices = 0;
    for (const QPointF &p : lorimund::testing::polylinePoints(svg.raw, strokeName(g.colourOf(0)))) {
        // Takes x back from the vertex and compares its height with the sine there, so the test
        // need not know where the curve was sampled.
        const double x = (p.x() - m.ox) / m.ux;
        ASSERT_LE(std::abs(p.y() - m.y(std::sin(x))), 0.5) << "at x = " << x;
        ++vertices;
    }
    // Without this the loop above would also pass on an empty list of points.
    EXPECT_GT(vertices, 400);
    EXPECT_NEAR(lorimund::testing::polylineYAt(svg, strokeName(g.colourOf(0)), m.ox), m.oy, 0.25)
        << "sin(0) on the x axis";
}

TEST(PictureExport, TrueScaleTitleAndLegend)
{
    ExportGraph g;
    g.function(1, QStringLiteral("a*_x^2"));
    FunctionRow &r = g.model.doc.fn[1];
    r.def.name = QStringLiteral("g");
    r.def.variable = QStringLiteral("x");
    // The exponents 2 and 3 are raised in the legend, while 2,5 with its decimal comma has to stay
    // as ^2,5.
    r.def.term = QStringLiteral("a*x^2+x^2,5-x^3");
    r.def.familyAllowed = true;
    g.model.derived.fn[1].usesFamilyParam = true;
    g.model.derived.params[26].paramName = QStringLiteral("a");
    // The legend's range follows from start, count and step: -2 + 4 * 1 = 2, shown as "a = -2 …
    // 2".
    g.model.doc.params[26].paramValue = -2;
    g.model.doc.familyParam = 26;
    g.model.doc.settings.familyCount = 4;
    g.model.doc.settings.familyStep = 1;
    for (double cm : {1.0, 1.5}) {
        SCOPED_TRACE(cm);
        ExportOptions o = options(ExportOptions::Format::Svg, ExportOptions::Size::Scale);
        o.cmPerUnitX = o.cmPerUnitY = cm;
        o.title = o.legend = true;
        o.titleText = QStringLiteral("Arbeitsblatt 3");
        PictureLayout layout;
        const SvgContent svg = readSvg(g.picture(o, &layout));
        const double mmPerPixel = svg.widthMm / svg.viewBox.width();
        EXPECT_NEAR(svg.widthMm, 10 * 10 * cm, 0.01);
        // Title and legend take room beside the graph itself, so the origin is worked out from the
        // layout's graph area and not from the whole picture.
        const double ox = layout.graphWidth / 2 + 0.5, oy = layout.graphTop() + layout.graphHeight / 2 + 0.5;
        const Mapping m = mappingOf(svg, ox, oy, layout.graphWidth / 10, layout.graphHeight / 10);
        EXPECT_NEAR(m.ux * mmPerPixel, 10 * cm, 0.01) << "one unit in x is the chosen length";
        // Height has its own ratio of millimetres to units, so a picture stretched in one
        // direction only would be noticed.
        EXPECT_NEAR(m.uy * svg.heightMm / svg.viewBox.height(), 10 * cm, 0.01) << "and in y";
        QStringList texts;
        for (const auto &t : svg.texts)
            texts << t.text;
        EXPECT_TRUE(texts.contains(QStringLiteral("Arbeitsblatt 3")));
        EXPECT_TRUE(texts.contains(QStringLiteral("f(x) = sin(x)")));
        EXPECT_TRUE(texts.contains(QStringLiteral("g(x) = a*x²+x^2,5-x³, a = -2 … 2"))) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("1")) && texts.contains(QStringLiteral("2"))) << "labels as text";
    }
}

TEST(PictureExport, PdfPageAndCurveColour)
{
    ExportGraph g;
    ExportOptions o = options(ExportOptions::Format::Pdf, ExportOptions::Size::Scale);
    o.cmPerUnitX = o.cmPerUnitY = 1;
    const QByteArray pdf = g.picture(o);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // The page is 100 x 100 mm (283.46 points; the writer keeps whole points).
    const int box = pdf.indexOf("/MediaBox");
    ASSERT_GE(box, 0);
    // Cuts the text between the brackets after /MediaBox and splits it at blanks. value() gives an
    // empty array when a bracket is missing, so the size check below fails instead of an index
    // going out of range.
    const QList<QByteArray> v = pdf.mid(box, 60).split('[').value(1).split(']').value(0).simplified().split(' ');
    ASSERT_EQ(v.size(), 4);
    EXPECT_NEAR(v[2].toDouble(), 100 / 25.4 * 72, 0.5);
    EXPECT_NEAR(v[3].toDouble(), 100 / 25.4 * 72, 0.5);

    // The checks of header and page size have already run by now; without the tool only the
    // comparison of pixels is left out.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bild.pdf"));
    {
        // The inner block closes the file, so that all bytes are written before the other process
        // opens it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
    }
    // 254 dpi: one unit (1 cm) is 100 pixels.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                 QStringLiteral("-singlefile"), file, dir.filePath(QStringLiteral("seite"))}),
              0);
    // With -singlefile the tool adds no page number to the name. 100 mm at 254 dpi gives 1000
    // pixels.
    QImage page(dir.filePath(QStringLiteral("seite.png")));
    ASSERT_NEAR(page.width(), 1000, 1);
    ASSERT_NEAR(page.height(), 1000, 1);
    const QColor row = PainterCanvas::toColor(g.colourOf(0));
    const auto rowColourNear = [&](double wx) {
        // For wx = 0.7 this is column 570 and row 436. Two rows above and below are tried too,
        // which allows for rounding and line width.
        const int px = int(std::lround((wx + 5) * 100)), py = int(std::lround((5 - std::sin(wx)) * 100));
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor c = page.pixelColor(px, py + dy);
            if (std::abs(c.red() - row.red()) + std::abs(c.green() - row.green()) + std::abs(c.blue() - row.blue()) <
                60)
                return true;
        }
        return false;
    };
    for (double wx : {-4.0, -1.5, 0.7, 3.3})
        EXPECT_TRUE(rowColourNear(wx)) << "x = " << wx;
    // This pixel stands for x = -2.25 and y = 3.75, off the whole-number grid lines and far above
    // the sine's highest value of 1.
    EXPECT_EQ(page.pixelColor(275, 125), QColor(Qt::white)) << "nothing between the grid lines";
}
