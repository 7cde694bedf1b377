/*
 * Covers the export below the dialog: reading sizes and scales from text, keeping options in the
 * settings file, laying out title, graph and legend, and drawing in black and white. Options feed
 * layoutPicture, whose result drawPicture then uses, so the layout is made first with the same
 * options and legend line count. Drawing is checked on a recording canvas that lists each
 * operation with its pen and colour. The hatching that replaces coloured areas is tested as plain
 * geometry, with a point-in-polygon test of its own as reference.
 */
#include "core/collection/ini_file.h"
#include "core/export/export_options.h"
#include "core/export/picture.h"
#include "graph/graph_fixture.h"

#include <QTemporaryDir>

#include <cmath>
#include <map>

#include <gtest/gtest.h>

using namespace lorimund;
using lorimund::testing::GraphFixture;
using lorimund::testing::RecordingCanvas;

// Parsing accepts comma or point as decimal sign and x or X between the sides. A size without unit
// is in millimetres, and pixels must be whole numbers.
TEST(ExportOptions, SizesAndScalesFromTheCommandLine)
{
    struct Case {
        const char *text;
        bool ok;
        ExportOptions::Size size;
        double w, h;
    } sizes[] = {
        {"160x120mm", true, ExportOptions::Size::Millimetres, 160, 120},
        {"160x120", true, ExportOptions::Size::Millimetres, 160, 120},
        {"80,5X60.5mm", true, ExportOptions::Size::Millimetres, 80.5, 60.5},
        {"1600x1200px", true, ExportOptions::Size::Pixels, 1600, 1200},
        {"1600.5x1200px", false, {}, 0, 0},
        {"0x120mm", false, {}, 0, 0},
        {"160mm", false, {}, 0, 0},
        {"axbmm", false, {}, 0, 0},
        {"160x120cm", false, {}, 0, 0},
    };
    for (const Case &c : sizes) {
        ExportOptions o;
        EXPECT_EQ(parseSize(QString::fromUtf8(c.text), o), c.ok) << c.text;
        // A refused text has no expected size, so the placeholders in its row must not be
        // compared.
        if (!c.ok)
            continue;
        EXPECT_EQ(o.size, c.size) << c.text;
        if (c.size == ExportOptions::Size::Pixels) {
            EXPECT_EQ(o.widthPixels, int(c.w));
            EXPECT_EQ(o.heightPixels, int(c.h));
        } else {
            EXPECT_DOUBLE_EQ(o.widthMm, c.w);
            EXPECT_DOUBLE_EQ(o.heightMm, c.h);
        }
    }
    // One value serves both axes, two are separated by a colon, and the unit may be missing.
    // Negative values, a bare unit and a third part are refused.
    struct Scale {
        const char *text;
        bool ok;
        double x, y;
    } scales[] = {{"1cm", true, 1, 1},  {"0,5cm", true, 0.5, 0.5}, {"2", true, 2, 2}, {"1cm:2cm", true, 1, 2},
                  {"-1cm", false, 0, 0}, {"cm", false, 0, 0},      {"1:2:3", false, 0, 0}};
    for (const Scale &c : scales) {
        ExportOptions o;
        EXPECT_EQ(parseScale(QString::fromUtf8(c.text), o), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(o.size, ExportOptions::Size::Scale);
            EXPECT_DOUBLE_EQ(o.cmPerUnitX, c.x) << c.text;
            EXPECT_DOUBLE_EQ(o.cmPerUnitY, c.y) << c.text;
        }
    }
    ExportOptions::Format f{};
    EXPECT_TRUE(formatForFile(QStringLiteral("a/Bild.PDF"), f));
    EXPECT_EQ(f, ExportOptions::Format::Pdf);
    EXPECT_TRUE(formatForFile(QStringLiteral("x.svg"), f));
    EXPECT_EQ(f, ExportOptions::Format::Svg);
    EXPECT_FALSE(formatForFile(QStringLiteral("x.jpg"), f));
    // Without a dot the name has no ending, even if it reads like one.
    EXPECT_FALSE(formatForFile(QStringLiteral("png"), f));
}

// The file starts with a foreign section that saving must leave byte for byte at its beginning.
// Loading needs operator== to compare options as a whole, so a new option is covered here only if
// it takes part in that comparison.
TEST(ExportOptions, KeptInTheSettingsFileBesideTheOtherKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lorimund.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written inside its own block so that the file is closed, and its content flushed, before
        // the functions under test open it.
        f.write("[Lorimund]\r\nAttribs=1:2:3\r\n");
    }
    // A missing file is no error and gives the defaults.
    EXPECT_EQ(loadExportOptions(dir.filePath(QStringLiteral("none.ini"))), ExportOptions{}) << "defaults";
    ExportOptions o;
    o.format = ExportOptions::Format::Svg;
    o.size = ExportOptions::Size::Scale;
    o.cmPerUnitX = 0.5;
    o.cmPerUnitY = 2;
    o.widthMm = 180.5;
    o.widthPixels = 640;
    o.dpi = 600;
    o.legend = o.blackWhite = true;
    ASSERT_TRUE(saveExportOptions(path, o).isEmpty());
    EXPECT_EQ(loadExportOptions(path), o);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("[Lorimund]\r\nAttribs=1:2:3\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("[Export]\r\n"));
    EXPECT_TRUE(text.contains("Format=SVG\r\n"));
    // True is written as -1, and the reading test below feeds -1 for the legend in the same way.
    EXPECT_TRUE(text.contains("Schwarzweiss=-1\r\n"));
    // Unreadable values leave their defaults.
    const ExportOptions bad = readExportOptions(IniFile(QStringLiteral("[Export]\r\nDpi=-3\r\nFormat=GIF\r\n"
                                                                       "EinheitCmX=abc\r\nLegende=-1\r\n")));
    // Each key is judged alone: a negative dpi, an unknown format and a text for a number fall
    // back to their defaults, while the valid legend value in the same section still takes effect.
    EXPECT_EQ(bad.dpi, 300);
    EXPECT_EQ(bad.format, ExportOptions::Format::Png);
    EXPECT_EQ(bad.cmPerUnitX, 1);
    EXPECT_TRUE(bad.legend);
}

TEST(ExportOptions, LayoutOfTitleGraphAndLegend)
{
    ExportOptions o;
    PictureLayout l;
    // True scale: 20 units at 1 cm are 200 mm, the bands come on top.
    o.size = ExportOptions::Size::Scale;
    o.title = o.legend = true;
    // The arguments after the options are the window's size in pixels, the view's extent in units
    // and the number of legend lines. The layout counts in 1/96 inch, hence the factor 25.4 / 96:
    // 200 mm are about 755.9 of these.
    ASSERT_TRUE(layoutPicture(o, 400, 300, 20, 10, 2, l).isEmpty());
    EXPECT_NEAR(l.graphWidth * 25.4 / 96, 200, 1e-9);
    EXPECT_NEAR(l.graphHeight * 25.4 / 96, 100, 1e-9);
    EXPECT_EQ(l.titleHeight, kTitleHeight);
    // Two lines plus a padding above and one below.
    EXPECT_EQ(l.legendHeight, 2 * kLegendLineHeight + 2 * kLegendPadding);
    EXPECT_DOUBLE_EQ(l.height, l.graphHeight + l.titleHeight + l.legendHeight);
    // A given size holds everything: the graph gives way to the bands.
    o.size = ExportOptions::Size::Millimetres;
    // The order of rule is reversed against true scale: there the picture grows by the bands, here
    // 160 by 120 mm are the outer size and the graph loses their height.
    ASSERT_TRUE(layoutPicture(o, 400, 300, 20, 10, 2, l).isEmpty());
    EXPECT_NEAR(l.widthMm(), 160, 1e-9);
    EXPECT_NEAR(l.heightMm(), 120, 1e-9);
    EXPECT_DOUBLE_EQ(l.graphHeight, l.height - l.titleHeight - l.legendHeight);
    o.size = ExportOptions::Size::Pixels;
    o.dpi = 150;
    o.title = o.legend = false;
    ASSERT_TRUE(layoutPicture(o, 400, 300, 20, 10, 0, l).isEmpty());
    // The sides must survive the way through 1/96 inch: 1600 pixels at 150 dpi are 1024 layout
    // units, and 1024 * 150 / 96 is 1600 again. The dpi passed here must be the one used for the
    // layout.
    EXPECT_EQ(l.imageWidth(150), 1600);
    EXPECT_EQ(l.imageHeight(150), 1200);

    // Too large or too small: a German message and no layout.
    o.size = ExportOptions::Size::Scale;
    // 1000 units at 1 cm make 10000 mm; the message groups the number in the German way, so this
    // relies on a German default locale.
    const QString large = layoutPicture(o, 400, 300, 1000, 10, 0, l);
    EXPECT_TRUE(large.startsWith(QStringLiteral("Das Bild wäre 10.000 x 100 mm groß"))) << large.toStdString();
    o.size = ExportOptions::Size::Millimetres;
    o.widthMm = 2;
    EXPECT_FALSE(layoutPicture(o, 400, 300, 20, 10, 0, l).isEmpty());
    o.widthMm = 1000;
    o.heightMm = 1000;
    // 1000 mm at 1200 dpi are about 47244 pixels a side, over two thousand million in all. The
    // limit hit here concerns pixels, so the same size passes as PDF.
    o.dpi = 1200;
    o.format = ExportOptions::Format::Png;
    EXPECT_TRUE(layoutPicture(o, 400, 300, 20, 10, 0, l).startsWith(QStringLiteral("Das PNG-Bild hätte")));
    o.format = ExportOptions::Format::Pdf;
    EXPECT_TRUE(layoutPicture(o, 400, 300, 20, 10, 0, l).isEmpty()) << "a vector picture has no pixels";
}

// The legend is built from the definition texts, not from the evaluated terms with _x, so names,
// variables and terms are set separately. A curve takes two rows, here 1 and 2, which the legend
// joins into one line with a semicolon.
TEST(ExportPicture, BlackAndWhiteAndTheLegendsRows)
{
    GraphFixture g(300, 300);
    g.function(0, QStringLiteral("sin(_x)"));
    g.curve(1, QStringLiteral("3*cos(_x)"), QStringLiteral("2*sin(_x)"));
    const char *names[][3] = {{"f", "x", "sin(x)"}, {"x", "t", "3cos(t)"}, {"y", "t", "2sin(t)"}};
    for (int i = 0; i < 3; ++i) {
        g.model.doc.fn[std::size_t(i)].def.name = QString::fromLatin1(names[i][0]);
        g.model.doc.fn[std::size_t(i)].def.variable = QString::fromLatin1(names[i][1]);
        g.model.doc.fn[std::size_t(i)].def.term = QString::fromLatin1(names[i][2]);
    }
    g.function(3, QStringLiteral("_x"));
    // Row 3 is hidden, so it must not add a legend line; the 2 passed to the layout below is the
    // same count.
    g.model.doc.fn[3].appearance.visible = false;
    const std::vector<LegendEntry> legend = legendEntries(g.model);
    ASSERT_EQ(legend.size(), 2u) << "a curve is one line, a hidden row none";
    EXPECT_EQ(legend[0].text, QStringLiteral("f(x) = sin(x)"));
    EXPECT_EQ(legend[1].text, QStringLiteral("x(t) = 3cos(t); y(t) = 2sin(t)"));
    EXPECT_EQ(legend[1].colour, g.colourOf(1));

    RecordingCanvas target(300, 300);
    ExportOptions o;
    o.blackWhite = true;
    o.legend = true;
    PictureLayout layout;
    ASSERT_TRUE(layoutPicture(o, 300, 300, 20, 20, 2, layout).isEmpty());
    drawPicture(target, *g.graph, g.model, o, layout);
    bool sawGraph = false, sawCurve = false, sawGrid = false;
    for (const auto &op : target.ops) {
        if (op.kind != RecordingCanvas::Kind::Line)
            continue;
        // No line may keep its own colour: black for graphs, one fixed tone for the grid. Since
        // colour no longer tells the graphs apart, the first is solid and the curve dashed.
        EXPECT_TRUE(op.pen.colour == 0 || op.pen.colour == kMonochromeGrid) << std::hex << op.pen.colour;
        sawGraph = sawGraph || (op.pen.smooth && op.pen.style == PenStyle::Solid);
        sawCurve = sawCurve || (op.pen.smooth && op.pen.style == PenStyle::Dash);
        sawGrid = sawGrid || op.pen.colour == kMonochromeGrid;
    }
    EXPECT_TRUE(sawGraph && sawCurve && sawGrid);
    const auto *text = target.text(legend[1].text);
    ASSERT_TRUE(text) << "the legend's second line";
    EXPECT_EQ(text->colour, 0u);
    // The graph is 300 high, so a larger y places the text in the legend band and not inside the
    // graph.
    EXPECT_GT(text->y, 300) << "below the graph";
}

namespace {
// Alternate rule, as the canvas fills.
bool inside(const std::vector<CanvasPoint> &poly, CanvasPoint p)
{
    // Casts a ray to the right and flips at each edge it crosses. The strict comparison on both
    // ends counts a shared corner for one edge only and skips horizontal edges, which also keeps
    // the division from being by zero. For the same reason a repeated closing point does no harm.
    // The edge from the last point to the first is included through the start value of j.
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < poly[j].x + (p.y - poly[j].y) * (poly[i].x - poly[j].x) / (poly[i].y - poly[j].y))
            in = !in;
    return in;
}
} // namespace

TEST(Hatching, LinesFillTheInsideAtTheSpacing)
{
    // The lines satisfy x + y = k * step. Neighbours lie step / sqrt(2) apart when measured
    // across, so the factor sqrt(2) makes that distance the spacing.
    const double step = kHatchSpacing * std::sqrt(2.0);
    struct Case {
        const char *name;
        std::vector<CanvasPoint> poly;
        std::size_t lines; // segments expected
    };
    // The 14 lines of the square hold while step is above 8 and at most 120 / 14, about 8.57;
    // another spacing constant would change this number and the indices picked for the U. A count
    // of 0 means that the number is not checked, just that there are lines.
    const Case cases[] = {
        // x + y runs 0 .. 120: the lines k = 1 .. 14, the corner k = 0 touches only.
        {"square", {{0, 0}, {60, 0}, {60, 60}, {0, 60}}, 14},
        {"square closed", {{0, 0}, {60, 0}, {60, 60}, {0, 60}, {0, 0}}, 14},
        // A U open at the top: the lines through both arms give two pieces each.
        {"U", {{0, 0}, {20, 0}, {20, 40}, {40, 40}, {40, 0}, {60, 0}, {60, 60}, {0, 60}}, 0},
        {"triangle far from the origin", {{1000, 1000}, {1100, 1000}, {1000, 1100}}, 0},
    };
    for (const Case &c : cases) {
        const auto lines = hatchLines(c.poly);
        if (c.lines > 0) {
            EXPECT_EQ(lines.size(), c.lines) << c.name;
        }
        EXPECT_FALSE(lines.empty()) << c.name;
        // Each segment must lie on the raster, run from left to right along falling y, and have
        // its middle inside.
        for (const auto &[a, b] : lines) {
            const double k = (a.x + a.y) / step;
            EXPECT_NEAR(k, std::round(k), 1e-9) << c.name << ": on the raster";
            EXPECT_NEAR(a.x + a.y, b.x + b.y, 1e-9) << c.name << ": rising to the right";
            EXPECT_LT(a.x, b.x) << c.name;
            EXPECT_TRUE(inside(c.poly, {(a.x + b.x) / 2, (a.y + b.y) / 2})) << c.name << ": inside";
            // Just beyond the ends the line leaves the polygon.
            const double dx = 0.01;
            // Moves 0.01 along the line itself, x and y changing in opposite directions so that x
            // + y stays the same. Being outside there shows that the segment reaches the edge; it
            // would fail for a piece cut short or split inside the area.
            EXPECT_FALSE(inside(c.poly, {a.x - dx, a.y + dx})) << c.name;
            EXPECT_FALSE(inside(c.poly, {b.x + dx, b.y - dx})) << c.name;
        }
    }
    // The U: the line x + y = 3 step lies in the left arm only, 5 step meets both arms
    // with the notch between, 10 step runs below the notch as one piece.
    const auto u = hatchLines(cases[2].poly);
    std::map<long, int> pieces;
    // Counts pieces by raster index. Asking the map for a missing index yields 0, so a missing
    // line shows up as a failed comparison.
    for (const auto &l : u)
        ++pieces[std::lround((l.first.x + l.first.y) / step)];
    // With step between 8 and 8.57, 3 steps stay below 40, where the right arm begins. 5 steps lie
    // just above 40 and so cross both arms. 10 steps exceed 80, the sum at the notch's inner
    // corner (40, 40), and pass below it unbroken.
    EXPECT_EQ(pieces[3], 1);
    EXPECT_EQ(pieces[5], 2);
    EXPECT_EQ(pieces[10], 1);
    // Nothing to hatch.
    EXPECT_TRUE(hatchLines({{0, 0}, {10, 10}}).empty());
    // The second argument is the spacing; zero must give an empty result, since no raster can be
    // formed from it. Two points enclose no area, and a coordinate that is not a number also
    // yields nothing.
    EXPECT_TRUE(hatchLines({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0).empty());
    EXPECT_TRUE(hatchLines({{0, 0}, {std::nan(""), 0}, {10, 10}}).empty());
}

TEST(ExportPicture, ColouredAreasAreHatchedInBlackAndWhite)
{
    RecordingCanvas target(100, 100);
    GraphFixture g(100, 100);
    // Passes what it draws on to the target canvas, so the target's list shows the colours and
    // styles after conversion.
    MonochromeCanvas mono(target, g.model);
    const std::vector<CanvasPoint> square{{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    struct Case {
        std::uint32_t fill;
        FillStyle style;
        std::uint32_t fillOut;
        FillStyle styleOut;
    };
    // Colour decides: anything but black and white becomes black hatching, so the area differs
    // from paper without covering what lies under it. Black and white solid fills stay as they
    // are.
    const Case cases[] = {
        {0xC0C0FF, FillStyle::Solid, 0, FillStyle::Hatched}, // a light red area
        {0x00FF00, FillStyle::Hatched, 0, FillStyle::Hatched},
        {0, FillStyle::Solid, 0, FillStyle::Solid},               // an arrow head
        {0xFFFFFF, FillStyle::Solid, 0xFFFFFF, FillStyle::Solid}, // white ground
    };
    for (const Case &c : cases) {
        // Clearing the list makes the single recorded operation belong to the current case.
        target.reset();
        mono.polygon(square, c.fill, c.style);
        ASSERT_EQ(target.ops.size(), 1u);
        EXPECT_EQ(target.ops[0].colour, c.fillOut) << std::hex << c.fill;
        EXPECT_EQ(target.ops[0].fill, c.styleOut) << std::hex << c.fill;
    }
}
