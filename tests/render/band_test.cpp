// Painting in horizontal bands on several threads gives the picture one painter gives.
#include "graph/graph_fixture.h"
#include "render/painter_canvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace lorimund;
using lorimund::testing::GraphFixture;

namespace {

// "" when the images are equal, else how many pixels differ and where the first is.
std::string difference(const QImage &got, const QImage &want)
{
    // Both loops below run over the bounds of got and read want at the same places, so unequal
    // sizes have to return here before any pixel is read.
    if (got.size() != want.size())
        return "sizes differ";
    long differing = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y)) {
                // The count is compared before it is raised, so the branch runs once, for the
                // first difference in reading order: the topmost differing row, and in it the
                // leftmost pixel.
                if (differing++ == 0) {
                    fx = x;
                    fy = y;
                }
            }
    // An empty string means equal. The tests compare the result with "", so on a failure the test
    // output shows the count and the place directly.
    if (differing == 0)
        return {};
    return std::to_string(differing) + " pixels differ, the first at (" + std::to_string(fx) + "," +
           std::to_string(fy) + ")";
}

// A polyline through n places of f over the width, in one pen.
void polyline(Canvas &c, const PenParams &pen, int n, const std::function<CanvasPoint(double)> &f)
{
    c.setPen(pen);
    // Both ends count: n steps give n + 1 points with t running from 0 to 1. n must be at least 1,
    // since 0 would divide zero by zero; n = 1 draws one straight segment.
    for (int i = 0; i <= n; ++i) {
        const CanvasPoint p = f(double(i) / n);
        if (i == 0)
            c.moveToF(p.x, p.y);
        else
            c.lineToF(p.x, p.y);
    }
}

// The function is run afresh for each thread count and pixel ratio, so a drawing may depend on
// nothing but the canvas it gets. Otherwise two pictures could differ for reasons other than the
// bands.
struct Drawing {
    const char *what;
    std::function<void(Canvas &)> draw;
};

// Strokes and shapes that cross band edges in every way: steep and flat, thin and
// wide, dashed, leaving the surface on every side, tiny steps, shapes and text.
const Drawing kDrawings[] = {
    {"thin anti-aliased waves",
     [](Canvas &c) {
         for (int k = 0; k < 6; ++k)
             polyline(c, PenParams{1, std::uint32_t(0x2040C0 + 0x1F00 * k), PenStyle::Solid, true}, 600,
                      [k](double t) {
                          // The amplitude grows from 40 at k = 0 to 140 at k = 5, so even the
                          // tallest wave stays within rows 10 to 290 of the 300.
                          return CanvasPoint{t * 300, 150 + (40 + 20 * k) * std::sin((k + 2) * 6.283 * t)};
                      });
     }},
    {"waves leaving the surface at the top and the bottom",
     [](Canvas &c) {
         // y runs from -250 to 550 on a surface 300 high, so the line leaves and re-enters several
         // times. The second wave spans -110 to 410 and already starts above the surface.
         polyline(c, PenParams{1, 0xC02020, PenStyle::Solid, true}, 900,
                  [](double t) { return CanvasPoint{t * 300, 150 + 400 * std::sin(31 * t)}; });
         polyline(c, PenParams{2, 0x20A020, PenStyle::Solid, true}, 300,
                  [](double t) { return CanvasPoint{t * 300, 150 - 260 * std::cos(17 * t)}; });
     }},
    {"a curve crossing itself and leaving on the left and the right",
     [](Canvas &c) {
         for (int w : {1, 3})
             polyline(c, PenParams{w, 0x8020A0 + std::uint32_t(w), PenStyle::Solid, true}, 700, [w](double t) {
                 const double s = 6.283 * t;
                 // x reaches from about -70 to 370 while y keeps to 10 to 290, so only the left
                 // and right edges cut this curve. Adding w shifts the two pen widths against each
                 // other.
                 return CanvasPoint{150 + 220 * std::cos(3 * s) + w, 150 + 140 * std::sin(2 * s)};
             });
     }},
    {"wide pens and poles",
     [](Canvas &c) {
         for (int w : {2, 3, 5, 8})
             polyline(c, PenParams{w, std::uint32_t(0x102030 * w), PenStyle::Solid, true}, 400, [w](double t) {
                 // x ends at 1.5 + 0.01 * w, and only w = 8 gets to 1.58, past the pole at pi/2 =
                 // 1.5708. There one segment jumps from y near -3300 to y near 11900, through all
                 // rows of the surface at once.
                 const double x = (t - 0.5) * 3 + 0.01 * w;
                 return CanvasPoint{t * 300, 150 - 20 * std::tan(x)};
             });
     }},
    {"dashed and dotted lines across the bands",
     [](Canvas &c) {
         int k = 0;
         for (PenStyle s : {PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot, PenStyle::DashDotDot})
             for (bool smooth : {true, false}) {
                 // k runs from 1 to 8 and varies width and colour: k = 5 gives width 3 in black.
                 // The dash pattern runs on along the whole line, so a band that started it anew
                 // at its edge would shift the gaps.
                 ++k;
                 polyline(c, PenParams{1 + k % 3, std::uint32_t(0x303030 * (k % 5)), s, smooth}, 200, [k](double t) {
                     return CanvasPoint{10 + t * 280, 20 + 260 * t + 30 * std::sin(k + 9 * t)};
                 });
             }
     }},
    {"tiny steps and a vertical line through every band",
     [](Canvas &c) {
         // 3000 steps over 290 pixels move less than a tenth of a pixel down each time, so many
         // successive segments fall within one pixel row.
         polyline(c, PenParams{1, 0x0080FF, PenStyle::Solid, true}, 3000,
                  [](double t) { return CanvasPoint{100 + 0.3 * std::sin(400 * t), 5 + 290 * t}; });
         // One segment from y = -50 to y = 350: both ends lie outside, and no vertex falls inside
         // any band.
         polyline(c, PenParams{1, 0xFF8000, PenStyle::Solid, true}, 1,
                  [](double t) { return CanvasPoint{201.3, -50 + 400 * t}; });
     }},
    {"crisp grid, polygons, points, frames and text",
     [](Canvas &c) {
         // The background is not white, so rows that a band failed to clear would show up in the
         // comparison.
         c.clear(0xF0F0F0);
         c.setPen(PenParams{1, 0xA0A0A0});
         for (int x = 0; x < 300; x += 25) {
             c.moveTo(x, 0);
             c.lineTo(x, 299);
         }
         for (int y = 0; y < 300; y += 25) {
             c.moveTo(0, y);
             c.lineTo(299, y);
         }
         c.setPen(PenParams{1, 0x000000});
         c.polygon({{20, 30}, {250, 140}, {60, 280}}, 0xC0E0FF);
         c.setPen(PenParams{2, 0x004000, PenStyle::Solid, true});
         c.polygon({{120, 80}, {280, 90}, {200, 220}, {150, 160}}, 0x80FF80);
         // Hatching is a pattern over an area, so its lines have to meet across band edges just as
         // the outline does.
         c.polygon({{30, 180}, {140, 150}, {170, 290}, {60, 260}}, 0x000000, FillStyle::Hatched);
         for (int i = 0; i < 12; ++i) {
             // The steps of 19 and 21 rows put the small ellipses at changing heights, so they
             // meet band edges at different places of their outline.
             c.fillEllipse(20 * i, 35 + 19 * i, 20 * i + 7, 42 + 19 * i, 0xFF0000);
             c.frameEllipse(20 * i + 5, 30 + 21 * i, 20 * i + 17, 42 + 21 * i, 0x0000FF, 2);
         }
         c.setTextColour(0x000080);
         c.setFont(FontParams{QStringLiteral("Arial"), 700, 14});
         for (int i = 0; i < 14; ++i)
             c.textOut(5 + 17 * i, 3 + 21 * i, QStringLiteral("N₁(−1,41|0) %1").arg(i));
     }},
};

QImage painted(const Drawing &d, int threads, qreal dpr)
{
    ImageCanvas canvas(300, 300, dpr);
    // The thread count is set before the first drawing call, so the whole drawing is made with it.
    canvas.setThreads(threads);
    d.draw(canvas);
    // copy() makes a deep copy, which stays valid when the local canvas is destroyed on return.
    return canvas.image().copy();
}

} // namespace

TEST(PaintingInBands, EveryDrawingEqualsTheOnePainterPicture)
{
    for (const Drawing &d : kDrawings)
        for (qreal dpr : {1.0, 2.0}) {
            // The one-thread picture is made once per pixel ratio and serves as the reference for
            // all three thread counts. The comparison is exact, with no tolerance for edge pixels.
            const QImage whole = painted(d, 1, dpr);
            for (int threads : {2, 3, 8}) {
                SCOPED_TRACE(::testing::Message() << d.what << ", dpr " << dpr << ", " << threads << " threads");
                EXPECT_EQ(difference(painted(d, threads, dpr), whole), "");
            }
        }
}

namespace {
// The constructor hands the base an ImageCanvas, and that is what makes the static casts here
// valid. Replacing canvas by another kind would break both of them.
struct ImageGraph : GraphFixture {
    ImageGraph(int threads, qreal dpr) : GraphFixture(360, 280, std::make_unique<ImageCanvas>(360, 280, dpr))
    {
        static_cast<ImageCanvas &>(*canvas).setThreads(threads);
    }
    QImage picture() { return static_cast<ImageCanvas &>(*canvas).image().copy(); }
};

// A plot with smoothing on: poles, a domain edge, a wide row, a family, an integral
// function and a curve larger than the view.
std::unique_ptr<ImageGraph> plot(int threads, qreal dpr, double a)
{
    auto g = std::make_unique<ImageGraph>(threads, dpr);
    PlotModel &m = g->model;
    g->setChecked("mn_smooth", true);
    m.derived.params[26].paramName = QStringLiteral("a");
    m.derived.params[26].paramHandle = g->ev.evDefineVariable("a");
    // The value of a is kept in two places, the document and the evaluator, and both have to be
    // set alike. Index 26 ties the name, the handle, the value and familyParam together.
    m.doc.params[26].paramValue = a;
    g->ev.evSetVariable(m.derived.params[26].paramHandle, a);
    m.doc.familyParam = 26;
    m.doc.settings.familyCount = 4;
    m.doc.settings.familyStep = 0.5;
    g->function(0, QStringLiteral("tan(_x)"));
    g->function(1, QStringLiteral("sqrt(9-_x^2)"));
    g->function(2, QStringLiteral("sin(3*_x)*a"));
    m.doc.slotLineWidth[2] = 4;
    g->function(3, QStringLiteral("a*_x^2/4-3"));
    // Row 3 gets both family flags by hand. Row 2 contains a as well, but is not marked here.
    m.derived.fn[3].usesFamilyParam = true;
    m.doc.fn[3].def.familyAllowed = true;
    g->function(4, QStringLiteral("integral(cos(_x))"));
    m.derived.fn[4].intTerm = QStringLiteral("(cos(_x))");
    // The curve reaches 7 in x and 6 in y, while the view set below ends at 5 and 4, so parts of
    // it are cut off on all sides.
    g->curve(5, QStringLiteral("7*cos(_x)"), QStringLiteral("6*sin(2*_x)"));
    m.doc.tMin = 0;
    m.doc.tMax = 2 * M_PI;
    g->graph->makepens(1);
    g->view(-5, 5, -4, 4);
    g->draw();
    return g;
}
} // namespace

// The graph window's drawing, full and from the cached picture after a parameter
// change, painted in bands at both pixel ratios.
TEST(PaintingInBands, APlotAndItsParameterRedrawEqualTheOnePainterPicture)
{
    for (qreal dpr : {1.0, 2.0}) {
        auto whole = plot(1, dpr, 1);
        auto bands = plot(6, dpr, 1);
        SCOPED_TRACE(::testing::Message() << "dpr " << dpr);
        EXPECT_EQ(difference(bands->picture(), whole->picture()), "") << "full drawing";
        // Both graphs get the same change from 1 to 1.5. Only rows 2 and 3 contain a, so the other
        // rows have to come out of the redraw as they were.
        for (auto *g : {whole.get(), bands.get()}) {
            g->model.doc.params[26].paramValue = 1.5;
            g->ev.evSetVariable(g->model.derived.params[26].paramHandle, 1.5);
            g->graph->redraw();
        }
        EXPECT_EQ(difference(bands->picture(), whole->picture()), "") << "parameter redraw";
    }
}

// A canvas with one thread paints every call at once; more threads are taken only where
// bands fit: whole pixel ratios and surfaces tall enough.
TEST(PaintingInBands, ThreadsAreTakenWhereBandsFit)
{
    EXPECT_GE(ImageCanvas::drawingThreads(), 1);
    EXPECT_LE(ImageCanvas::drawingThreads(), 4);
    // 1.5 is the ratio that is not whole. The picture has to match there too, although four
    // threads are asked for.
    for (qreal dpr : {1.0, 1.5, 2.0}) {
        const QImage whole = painted(kDrawings[0], 1, dpr);
        SCOPED_TRACE(::testing::Message() << "dpr " << dpr);
        EXPECT_EQ(difference(painted(kDrawings[0], 4, dpr), whole), "");
    }
    // Eight threads are asked for on six rows. The wave keeps to y between 1 and 5, so it lies
    // inside the surface over its whole width.
    ImageCanvas tiny(40, 6);
    tiny.setThreads(8);
    polyline(tiny, PenParams{1, 0xFF, PenStyle::Solid, true}, 10,
             [](double t) { return CanvasPoint{40 * t, 3 + 2 * std::sin(9 * t)}; });
    // Counts pixels that are not opaque white. A line across 40 columns colours about one or more
    // in each, so the limit of 30 leaves some margin but fails on an empty picture.
    int coloured = 0;
    const QImage &img = tiny.image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            coloured += img.pixel(x, y) != 0xFFFFFFFF;
    EXPECT_GT(coloured, 30) << "a surface too small for bands is painted on one painter";
}
