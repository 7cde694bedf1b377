/*
 * Tests the graph window's state around the drawing: cached pens and fonts, the layout and sample
 * counts after a resize, shifts of the view, and presentation mode. The tests change the document
 * or a menu switch, call the matching method of the form and read the result from the model, the
 * draw objects or the recording canvas. Changed widths and fonts reach the draw objects only
 * through makepens, so the tests call it after editing the document directly. Callbacks on the
 * fixture's peers count what the form asks of other windows.
 */
#include "graph/graph_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace lorimund;
using lorimund::testing::GraphFixture;

TEST(Pens, MakepensRebuildsOnlyTheChangedSlot)
{
    GraphFixture f;
    // A rebuilt object gets a new handle, so comparing against this copy shows which ones makepens
    // has replaced.
    const auto before = f.model.cache.gdiHandles;
    f.model.doc.colourTable[3] = rgb(1, 2, 3);
    f.graph->makepens(1);
    for (int i = 0; i < kGdiHandleCount; ++i) {
        // Argument 1 covers the row pens only: the shared objects from index 13 on must keep their
        // handles as well.
        if (i == 3)
            EXPECT_NE(f.model.cache.gdiHandles[3], before[3]);
        else
            EXPECT_EQ(f.model.cache.gdiHandles[std::size_t(i)], before[std::size_t(i)]) << i;
    }
    EXPECT_EQ(f.graph->drawObject(3).pen.colour, rgb(1, 2, 3));

    // The six shared objects are always rebuilt.
    const auto again = f.model.cache.gdiHandles;
    f.graph->makepens(2);
    for (int i = 0; i < kGdiHandleCount; ++i)
        EXPECT_EQ(f.model.cache.gdiHandles[std::size_t(i)] != again[std::size_t(i)], i >= 13) << i;
}

TEST(Pens, WidthsFromTheOverride)
{
    struct Case {
        // An override of -1 means the row's own width counts; any other value here replaces it, 0
        // included.
        std::int16_t override_, slotWidth;
        int cached, pixels;
    } cases[] = {{-1, 3, 3, 3}, {0, 3, 0, 1}, {5, 3, 5, 5}, {-1, 0, 0, 1}};
    for (const Case &c : cases) {
        // A new fixture per case keeps widths cached by an earlier case out of the comparison.
        GraphFixture f;
        f.model.doc.slotWidthOverride[2] = c.override_;
        f.model.doc.slotLineWidth[2] = c.slotWidth;
        f.graph->makepens(1);
        // The cache holds the width as requested, while the pen is at least one pixel wide:
        // override 0 is cached as 0 and drawn with 1.
        EXPECT_EQ(f.model.cache.penWidthCache[2], c.cached) << c.override_ << " " << c.slotWidth;
        EXPECT_EQ(f.graph->drawObject(2).pen.width, c.pixels);
        EXPECT_TRUE(f.graph->drawObject(2).pen.smooth);
    }
}

TEST(Pens, AxisWidthAndFonts)
{
    GraphFixture f;
    for (int axis : {2, 3}) {
        f.model.doc.settings.axisWidth = std::int16_t(axis);
        f.model.doc.settings.numberFontSize = 12;
        f.graph->makepens(2);
        // The grid pen is one pixel thinner than the axis pen: axis widths 2 and 3 give grid
        // widths 1 and 2.
        EXPECT_EQ(f.graph->drawObject(kGridPen).pen.width, axis - 1);
        EXPECT_EQ(f.graph->drawObject(kGridPen).pen.colour, f.model.doc.colourTable[13]);
        EXPECT_EQ(f.graph->drawObject(kAxisPen).pen.width, axis);
        EXPECT_FALSE(f.graph->drawObject(kAxisPen).pen.smooth);
    }
    const FontParams &numbers = f.graph->drawObject(kNumberFont).font;
    EXPECT_EQ(numbers.face, QStringLiteral("Arial"));
    EXPECT_EQ(numbers.weight, 400);
    EXPECT_EQ(numbers.pixelHeight, 12);
    EXPECT_EQ(f.graph->drawObject(kNameFont).font.weight, 700);
    EXPECT_EQ(f.graph->drawObject(kNameFont).font.pixelHeight, 16);
    EXPECT_EQ(f.graph->drawObject(kPointNameFont).font.pixelHeight, 15);
    // fosize measures the character cells of "0" in twips.
    f.graph->fosize();
    // The cell is 7 by 14 pixels, which at 15 twips per pixel makes 105 by 210.
    EXPECT_EQ(f.graph->charHeight[1], 14 * 15);
    EXPECT_EQ(f.graph->charWidth[1], 7 * 15);
    EXPECT_EQ(f.graph->charHeight[0], 18 * 15);
}

TEST(Resize, LayoutAndOneSamplePerPixelColumnWhenNotKept)
{
    GraphFixture f;
    f.graph->Form_Resize(6000, 6000, 255, 255);
    // The margins and the scroll bar thickness of 255 come off the outer size: 5695 twips remain
    // for the width and 5295 for the height.
    EXPECT_DOUBLE_EQ(f.graph->picWidth, 6000 - 50 - 255);
    EXPECT_DOUBLE_EQ(f.graph->picHeight, 6000 - 450 - 255);
    EXPECT_DOUBLE_EQ(f.graph->VScroll1.left, f.graph->picWidth + 30);
    EXPECT_DOUBLE_EQ(f.graph->HScroll1.top, f.graph->picHeight + 30);
    EXPECT_DOUBLE_EQ(f.graph->Label1.top, f.graph->HScroll1.top + 255 + 30);

    // A fill term is sampled four times per pixel column even while keepNodeCount holds the other
    // rows at their count: 300 columns give 1200.
    f.model.doc.fn[2].def.term = QStringLiteral("fill(x)");
    f.resize(300, 200);
    EXPECT_EQ(f.model.doc.fn[0].sampling.nodeCount, 499) << "kept by default";
    EXPECT_EQ(f.model.doc.fn[2].sampling.nodeCount, 1200) << "four samples per pixel column";

    f.model.doc.keepNodeCount = false;
    f.resize(320, 200);
    EXPECT_EQ(f.model.doc.fn[0].sampling.nodeCount, 320);
    EXPECT_EQ(f.model.doc.fn[12].sampling.nodeCount, 320);
    // The parameter counts the sample points, one more than the intervals in nodeCount: 320
    // intervals have 321 ends.
    EXPECT_EQ(f.model.doc.params[kFirstNodeSlot + 5].paramValue, 321);
    EXPECT_EQ(f.model.doc.fn[2].sampling.nodeCount, 1280);
    // The step follows the new count: the x-range from -10 to 10 divided by 320 is 0.0625.
    EXPECT_DOUBLE_EQ(f.model.cache.fn[0].nodeStep, 20.0 / 320);
    EXPECT_EQ(f.model.session.busy, 0);
}

TEST(Resize, DockedWindowsAreLaidOutAgain)
{
    GraphFixture f;
    int layouts = 0;
    // The hook stands in for the docked windows' layout and must stay silent until mn_dock is
    // checked.
    f.peers.on.relayout = [&] { ++layouts; };
    f.resize(300, 300);
    EXPECT_EQ(layouts, 0);
    f.setChecked("mn_dock", true);
    f.resize(310, 300);
    EXPECT_EQ(layouts, 1);
}

TEST(Resize, LoadMakesTheInnerAreaSquare)
{
    // The result is the first size plus the second minus the third: 5000 + 4000 - 4500 = 4500. It
    // can therefore shrink as well as grow, as the second call shows.
    EXPECT_DOUBLE_EQ(graphform::Form_Load(5000, 4000, 4500), 4500);
    EXPECT_DOUBLE_EQ(graphform::Form_Load(5000, 4500, 4000), 5500);
}

TEST(ViewShifts, NudgersMoveOnePercentOfTheRange)
{
    GraphFixture f;
    int updatedX = 0, updatedY = 0;
    f.peers.on.updatex = [&] { ++updatedX; };
    f.peers.on.updatey = [&] { ++updatedY; };
    // One unit is 1% of the range of 20, or 0.2, so 5 units shift both x limits by 1 and leave the
    // width unchanged.
    f.graph->HScroll1_Change(5);
    EXPECT_DOUBLE_EQ(f.model.doc.xMin, -9);
    EXPECT_DOUBLE_EQ(f.model.doc.xMax, 11);
    f.graph->VScroll1_Change(-1);
    EXPECT_DOUBLE_EQ(f.model.doc.yMin, -10.2);
    EXPECT_DOUBLE_EQ(f.model.doc.yMax, 9.8);
    f.graph->scrlr(0);
    // The counts cover both shifts and scrlr together: each callback may have run just once by
    // now.
    EXPECT_EQ(updatedX, 1);
    EXPECT_EQ(updatedY, 1);
    // The mapping follows at once.
    EXPECT_DOUBLE_EQ(f.ev.evEval("xmi"), -9);
}

TEST(Resize, WideSurfacesKeepTheirFullSize)
{
    // 2500 pixels are 37500 twips, beyond a 16-bit value.
    GraphFixture f(2500, 300);
    EXPECT_DOUBLE_EQ(f.graph->picWidth, 37500);
    f.setChecked("mn_viewnumb", false);
    // Zero lies outside both ranges, so neither axis is in view and the y labels have to go to the
    // picture's edge.
    f.view(1, 21, 1, 21);
    f.draw();
    int labels = 0;
    for (const auto &o : f.rec().of(lorimund::testing::RecordingCanvas::Kind::Text)) {
        ++labels;
        EXPECT_GT(o.x, 2450) << "y labels at the right edge";
        EXPECT_LT(o.x2, 2500);
    }
    // Without this count the test would pass with no label drawn, as the loop would then compare
    // nothing.
    EXPECT_GT(labels, 3);
}

// "Präsentationsmodus": names and labels 1,5 times, lines twice as wide while it
// lasts, the settings untouched; leaving it gives the sizes of before.
TEST(Presentation, EnlargesFontsAndLinesWithoutTouchingTheSettings)
{
    lorimund::testing::GraphFixture f;
    f.function(0, QStringLiteral("_x"));
    f.model.doc.slotLineWidth[0] = 2;
    // 3 combines 1 for the row pens and 2 for the shared objects, so the changed line width and
    // the fonts are both current before the normal sizes are read.
    f.graph->makepens(3);
    const GraphSettings before = f.model.doc.settings;
    // Reads the draw objects anew on every call, so the same lambda serves before, during and
    // after the mode.
    const auto sizes = [&] {
        return std::array<int, 6>{f.graph->drawObject(kNumberFont).font.pixelHeight,
                                  f.graph->drawObject(kNameFont).font.pixelHeight,
                                  f.graph->drawObject(kPointNameFont).font.pixelHeight,
                                  f.graph->drawObject(kAxisPen).pen.width,
                                  f.graph->drawObject(0).pen.width,
                                  f.graph->drawObject(kGridPen).pen.width};
    };
    const std::array<int, 6> normal = sizes();
    f.graph->setPresentation(true);
    const std::array<int, 6> big = sizes();
    EXPECT_EQ(big[0], std::lround(1.5 * normal[0]));
    EXPECT_EQ(big[1], std::lround(1.5 * normal[1]));
    // std::lround takes halves away from zero: a font of 15 pixels gives 22.5 and becomes 23.
    EXPECT_EQ(big[2], std::lround(1.5 * normal[2]));
    EXPECT_EQ(big[3], 2 * normal[3]);
    EXPECT_EQ(big[4], 4) << "the row's line, 2 wide, twice";
    EXPECT_EQ(big[5], normal[5]) << "the grid stays fine";
    f.draw();
    bool wide = false;
    // The pen width above only proves the cached object; the recorded strokes in the row's colour
    // show that drawing really uses it.
    for (const auto &o : f.rec().strokesOf(f.colourOf(0)))
        wide = wide || o.pen.width == 4;
    EXPECT_TRUE(wide) << "the graph is drawn with the wide pen";
    EXPECT_EQ(f.model.doc.settings.numberFontSize, before.numberFontSize);
    EXPECT_EQ(f.model.doc.settings.nameFontSize, before.nameFontSize);
    EXPECT_EQ(f.model.doc.settings.axisWidth, before.axisWidth);
    EXPECT_EQ(f.model.doc.slotLineWidth[0], 2);

    int left = 0;
    QObject::connect(f.graph.get(), &graphform::presentationLeft, [&left] { ++left; });
    // leavePresentation announces the wish to leave through the signal. The connected lambda only
    // counts, so the test itself switches the mode off with setPresentation(false).
    f.graph->leavePresentation();
    EXPECT_EQ(left, 1);
    f.graph->setPresentation(false);
    EXPECT_EQ(sizes(), normal);
    f.graph->leavePresentation();
    EXPECT_EQ(left, 1) << "Esc outside it asks for nothing";
}
