// Moving and zooming the coordinate system by mouse, wheel, keyboard and scroll bars,
// the zoom frame, the redraw a stream of changes shares, and the read-out.
#include "graph/graph_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPoint>
#include <QtCore/qtestsupport_core.h>

#include <cmath>
#include <limits>

using namespace lorimund;
using lorimund::testing::GraphFixture;

namespace {

// The visible world rectangle as plain numbers, x0 to x1 and y0 to y1, so a case table can state
// the expected view and a test can keep the view from before a step.
struct View {
    double x0, x1, y0, y1;
};

// A 400 x 400 pixel graph (6000 x 6000 twips, 300 twips per unit in the default view)
// whose peers are recorded.
struct Interaction : GraphFixture {
    // Calls that reach the recorded peers, as text in the order they happen. Tests compare the
    // complete list, so an extra or missing call fails just like a wrong argument.
    QStringList calls;
    int frameZoomsDone = 0;

    Interaction()
    {
        auto &h = peers.on;
        h.einszueins = [this](int mode) { calls << QStringLiteral("einszueins %1").arg(mode); };
        // The three flags are written as digits in the order general, row, function: "popchange
        // 101" means general and function are set and row is not.
        h.popchange = [this](bool general, bool row, bool function) {
            calls << QStringLiteral("popchange %1%2%3").arg(int(general)).arg(int(row)).arg(int(function));
        };
        h.showIntervals = [this] { calls << QStringLiteral("showIntervals"); };
        h.zoomOptions = [this] { calls << QStringLiteral("zoomOptions"); };
        h.parkop = [this](double x, double y, int mode) {
            calls << QStringLiteral("parkop %1 %2 %3").arg(x).arg(y).arg(mode);
        };
        // Counted apart from calls, so the list of recorded texts stays free of frame zooms.
        h.frameZoomDone = [this] { ++frameZoomsDone; };
        // The lock is a checkable menu item which a test switches by name with setChecked.
        MenuItem lock;
        lock.name = QStringLiteral("mn_zoomtoggle");
        lock.checkable = true;
        menu.items.push_back(lock);
    }
    // The mouse position in twips of a world point.
    double X(double wx) const { return (wx - model.doc.xMin) * graph->xmu; }
    // Picture coordinates grow downwards and world y grows upwards, hence the subtraction from the
    // height: y = 3 lies at 6000 - 13 * 300 = 2100 twips.
    double Y(double wy) const { return graph->picHeight - (wy - model.doc.yMin) * graph->ymu; }
    View now() const { return {model.doc.xMin, model.doc.xMax, model.doc.yMin, model.doc.yMax}; }
};

void expectView(const View &got, const View &want, const char *what)
{
    // The bounds come from divisions such as 20 / 1.5 that have no exact double, so they are
    // compared with a tolerance.
    EXPECT_NEAR(got.x0, want.x0, 1e-9) << what;
    EXPECT_NEAR(got.x1, want.x1, 1e-9) << what;
    EXPECT_NEAR(got.y0, want.y0, 1e-9) << what;
    EXPECT_NEAR(got.y1, want.y1, 1e-9) << what;
}

bool usable(const View &v)
{
    // The comparisons alone would let an infinite bound pass, since minus infinity is below any
    // finite number. The strict less-than also rejects a range that has shrunk to nothing.
    return std::isfinite(v.x0) && std::isfinite(v.x1) && std::isfinite(v.y0) && std::isfinite(v.y1) && v.x0 < v.x1 &&
           v.y0 < v.y1;
}

} // namespace

TEST(Zoom, ClicksWithModifiers)
{
    const double third = 20 / 1.5 / 2; // 6.67: half the range after zooming in by 1.5
    struct Case {
        const char *what;
        // The button is 1 for left, 2 for right and 4 for middle. The shift value is a sum of 1
        // for Shift, 2 for Ctrl and 4 for Alt, so 6 is Ctrl + Alt.
        int button, shift;
        double wx, wy;
        // Zooming divides the distances from the clicked point to both edges: x = 4 is 14 from the
        // left edge and 6 from the right, giving 4 - 9.33 = -5.33 and 4 + 4 = 8. Shift + left at
        // (2, 3) subtracts the point from the bounds, so x becomes -12 to 8; Shift + right adds
        // it, giving -8 to 12.
        View want;
        int stored; // views added to the history
    } cases[] = {
        {"Ctrl + left at the origin zooms x in", 1, 2, 0, 0, {-third, third, -10, 10}, 1},
        {"Alt + left at the origin zooms y in", 1, 4, 0, 0, {-10, 10, -third, third}, 1},
        {"Ctrl + Alt + right zooms both out", 2, 6, 0, 0, {-15, 15, -15, 15}, 1},
        {"Ctrl + left keeps the point under the mouse", 1, 2, 4, 0, {4 - 14 / 1.5, 4 + 6 / 1.5, -10, 10}, 1},
        {"Shift + left: the point becomes the origin", 1, 1, 2, 3, {-12, 8, -13, 7}, 1},
        {"Shift + right: the point moves to the centre", 2, 1, 2, 3, {-8, 12, -7, 13}, 1},
        {"Shift + middle changes nothing", 4, 1, 2, 3, {-10, 10, -10, 10}, 0},
        {"a plain click changes nothing", 1, 0, 2, 3, {-10, 10, -10, 10}, 0},
    };
    for (const Case &c : cases) {
        // A new fixture for each case, because a zoom changes both the view and the history that
        // the next case would start from.
        Interaction f;
        f.graph->zoom(c.button, c.shift, f.X(c.wx), f.Y(c.wy));
        expectView(f.now(), c.want, c.what);
        // A click that leaves the view alone must not add a history entry, or a later step back
        // would seem to do nothing.
        EXPECT_EQ(f.model.session.zoomHistory.size(), c.stored) << c.what;
        EXPECT_TRUE(f.calls.isEmpty()) << c.what;
    }
}

TEST(Zoom, LockedPlainClickCouplesAndHistoryGoesBack)
{
    Interaction f;
    f.setChecked("mn_zoomtoggle", true);
    // The point 3000, 3000 is the middle of the picture, the origin in the default view. Without
    // the lock Ctrl + Alt + left would zoom in on both axes here.
    f.graph->zoom(1, 6, 3000, 3000);
    expectView(f.now(), {-10, 10, -10, 10}, "\"Zoom sperren\" refuses every zoom");
    EXPECT_EQ(f.model.session.zoomHistory.size(), 0);
    f.setChecked("mn_zoomtoggle", false);

    // With 4 and 64 set in the mouse mode a plain left click goes to parkop, which gets the
    // position in twips unchanged and not as world coordinates.
    f.model.session.mouseMode = 4 | 64;
    f.graph->zoom(1, 0, 1500, 750);
    EXPECT_EQ(f.calls, QStringList{QStringLiteral("parkop 1500 750 0")}) << "a plain left click couples";

    f.graph->zoom(1, 6, 3000, 3000);
    f.graph->zoom(1, 6, 3000, 3000);
    // Two entries for two zooms also shows that neither the refused zoom nor the coupling click
    // stored a view.
    EXPECT_EQ(f.model.session.zoomHistory.size(), 2);
    f.graph->zoomBack();
    expectView(f.now(), {-20 / 3.0, 20 / 3.0, -20 / 3.0, 20 / 3.0}, "one step back");
    f.graph->zoomBack();
    expectView(f.now(), {-10, 10, -10, 10}, "the start view");
    // The history is empty by now, so the next step back has nothing to restore and must not cost
    // a redraw either.
    const long before = f.graph->redrawCount();
    f.graph->zoomBack();
    expectView(f.now(), {-10, 10, -10, 10}, "zoomBack on an empty history");
    EXPECT_EQ(f.graph->redrawCount(), before) << "and no redraw";
}

TEST(Zoom, FarInOrOutStaysFiniteAndPrecise)
{
    // Zooming about a point off the grid's origin loses the grid index's hundredths
    // first; about the origin the labels' last decimal is the limit; outwards the
    // bounds would overflow.
    struct Case {
        const char *what;
        int button;
        double wx, wy;
    } cases[] = {{"in about (1, 1)", 1, 1, 1}, {"in about the origin", 1, 0, 0}, {"out", 2, 1, 1}};
    for (const Case &c : cases) {
        Interaction f;
        // A factor of 10 reaches the limits quickly. Outwards the range of 20 grows past the
        // largest double, about 1.8e308, after some 307 steps, which leaves about 90 of the 400
        // steps that have to be refused.
        f.model.doc.settings.zoomFactorA = f.model.doc.settings.zoomFactorB = 10;
        int refused = 0;
        for (int k = 0; k < 400; ++k) {
            const View before = f.now();
            // The mouse position is worked out from the view of this step, so the zoom is about
            // the same world point each time although the scale keeps changing.
            f.graph->zoom(c.button, 6, f.X(c.wx), f.Y(c.wy));
            const View after = f.now();
            ASSERT_TRUE(usable(after)) << c.what << " step " << k;
            ASSERT_TRUE(std::isfinite(f.graph->xmu) && std::isfinite(f.graph->ymu)) << c.what;
            // Exact equality is meant here: a refused zoom has to leave the bounds untouched, not
            // merely close to the old ones.
            if (after.x0 == before.x0 && after.x1 == before.x1)
                ++refused;
        }
        EXPECT_GT(refused, 50) << c.what << ": the limit is reached and held";
        EXPECT_GE(f.graph->xStep, 1e-15) << c.what;
        // The index of the grid line nearest to the left edge, counted from the start of the grid.
        // From 2^47, about 1.4e14, neighbouring doubles are so far apart that adding 0.01 is lost,
        // and the check below would fail.
        const double k = std::round((f.model.doc.xMin - f.model.doc.settings.gridStartX) / f.graph->xStep);
        EXPECT_NE(k + 0.01, k) << c.what;
        f.draw();
        EXPECT_FALSE(f.rec().ops.empty()) << c.what << ": still drawn";
    }
}

TEST(Shifts, ScrollBarsAndArrowKeysMoveByPercent)
{
    struct Case {
        const char *what;
        Key key;
        int shift;
        // A plain arrow moves by one percent of the range, 0.2 of 20, and Shift makes it five
        // percent, 1. With Ctrl the arrow zooms one axis by 1.5 about the centre, so -10 to 10
        // becomes -6.67 to 6.67 or -15 to 15.
        View want;
    } cases[] = {
        {"Right", Key::Right, 0, {-9.8, 10.2, -10, 10}},
        {"Left", Key::Left, 0, {-10.2, 9.8, -10, 10}},
        {"Shift + Up", Key::Up, 1, {-10, 10, -9, 11}},
        {"Shift + Down", Key::Down, 1, {-10, 10, -11, 9}},
        {"Ctrl + Right zooms x in", Key::Right, 2, {-20 / 3.0, 20 / 3.0, -10, 10}},
        {"Ctrl + Left zooms x out", Key::Left, 2, {-15, 15, -10, 10}},
        {"Ctrl + Up zooms y in", Key::Up, 2, {-10, 10, -20 / 3.0, 20 / 3.0}},
        {"Ctrl + Down zooms y out", Key::Down, 2, {-10, 10, -15, 15}},
        {"plus zooms both in", Key::Plus, 0, {-20 / 3.0, 20 / 3.0, -20 / 3.0, 20 / 3.0}},
        {"keypad minus zooms both out", Key::Minus, 0, {-15, 15, -15, 15}},
    };
    for (const Case &c : cases) {
        Interaction f;
        f.graph->Picture1_KeyDown(c.key, c.shift);
        expectView(f.now(), c.want, c.what);
        EXPECT_GT(f.host.processEventsCalls, 0) << c.what << ": pending events run first";
    }

    Interaction f;
    f.graph->HScroll1_Change(3);
    // The sign gives the direction: three steps right are 3 * 0.2 = 0.6 and two steps down are
    // 0.4, which makes x -9.4 to 10.6 and y -10.4 to 9.6.
    f.graph->VScroll1_Change(-2);
    expectView(f.now(), {-9.4, 10.6, -10.4, 9.6}, "scroll bars nudge by one percent per step");
    f.graph->scrlr(0);
    f.graph->scrud(0);
    expectView(f.now(), {-9.4, 10.6, -10.4, 9.6}, "a zero nudge");
}

TEST(Shifts, KeysThatCallOtherWindows)
{
    struct Case {
        Key key;
        int shift;
        // An empty list means that the key must not reach the recorded peers.
        QStringList calls;
    } cases[] = {
        {Key::X, 0, {QStringLiteral("einszueins 1")}},
        {Key::Y, 1, {QStringLiteral("einszueins 2")}},
        {Key::Z, 0, {}}, // Z without Ctrl
    };
    for (const Case &c : cases) {
        Interaction f;
        f.graph->Picture1_KeyDown(c.key, c.shift);
        EXPECT_EQ(f.calls, c.calls) << int(c.key);
    }
    Interaction f;
    f.graph->zoom(1, 6, 3000, 3000);
    f.graph->Picture1_KeyDown(Key::Z, 2);
    expectView(f.now(), {-10, 10, -10, 10}, "Ctrl+Z zooms back");

    // The keypad moves the selected point's label through the points window.
    QList<QPoint> moved;
    // Returning true reports the nudge as handled. The recorded steps are in the world's sense, so
    // keypad 8 gives dy = 1 although the picture's y grows downwards.
    f.peers.on.nudgePointLabel = [&moved](int dx, int dy) {
        moved << QPoint(dx, dy);
        return true;
    };
    for (Key key : {Key::Keypad4, Key::Keypad6, Key::Keypad8, Key::Keypad2})
        f.graph->Picture1_KeyDown(key, 0);
    EXPECT_EQ(moved, (QList<QPoint>{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}));
}

TEST(Wheel, NotchesWithAndWithoutModifiers)
{
    struct Case {
        const char *what;
        // One entry for each wheel event; 120 is a notch. Smaller deltas are summed, so four times
        // -30 moves by one percent while -40, -40, -39 stops at -119 and does nothing. A single
        // 240 counts as two notches.
        std::vector<int> deltas;
        // The wheel's key state has its own bits, 4 for Shift and 8 for Ctrl, unlike the shift
        // value of clicks and keys, where they are 1 and 2.
        int keyState;
        View want;
    } cases[] = {
        {"Ctrl, towards the user: zoom in about the centre", {-120}, 8, {-20 / 3.0, 20 / 3.0, -20 / 3.0, 20 / 3.0}},
        {"Ctrl, away: zoom out", {120}, 8, {-15, 15, -15, 15}},
        {"Shift: five percent", {120}, 4, {-10, 10, -9, 11}},
        {"plain: one percent down", {-120}, 0, {-10, 10, -10.2, 9.8}},
        {"a touchpad's small steps make one notch", {-30, -30, -30, -30}, 0, {-10, 10, -10.2, 9.8}},
        {"less than a notch does nothing", {-40, -40, -39}, 0, {-10, 10, -10, 10}},
        {"turning back starts anew", {-100, 100}, 0, {-10, 10, -10, 10}},
        {"two notches in one event", {240}, 0, {-10, 10, -9.6, 10.4}},
    };
    for (const Case &c : cases) {
        Interaction f;
        for (int d : c.deltas)
            f.graph->MouseWheel(d, c.keyState);
        expectView(f.now(), c.want, c.what);
    }
}

// "Mausrad zoomt zum Mauszeiger": the plain wheel zooms about the point under the
// pointer (pixel 100, 100: world (-5, 5)), in when turned away from the user; Shift
// and Ctrl keep their meaning; over the frame it zooms about the centre. Off, the
// pointer's place changes nothing.
TEST(Wheel, ZoomsAboutThePointerWhenChosen)
{
    struct Case {
        const char *what;
        bool chosen;
        // The sign works the other way round from Ctrl: 120 zooms in here, while with Ctrl -120
        // does. At x = -5 the edges are 5 and 15 away, so zooming in gives -5 - 3.33 = -8.33 and
        // -5 + 10 = 5.
        int delta, keyState;
        double x, y; // twips, -1: not over the picture
        View want;
    } cases[] = {
        {"away: in about the pointer", true, 120, 0, 1500, 1500, {-25 / 3.0, 5, -5, 25 / 3.0}},
        {"towards the user: out about the pointer", true, -120, 0, 1500, 1500, {-12.5, 17.5, -17.5, 12.5}},
        {"Shift moves as ever", true, 120, 4, 1500, 1500, {-10, 10, -9, 11}},
        {"Ctrl zooms about the centre as ever", true, -120, 8, 1500, 1500, {-20 / 3.0, 20 / 3.0, -20 / 3.0, 20 / 3.0}},
        {"over the frame: about the centre", true, 120, 0, -1, -1, {-20 / 3.0, 20 / 3.0, -20 / 3.0, 20 / 3.0}},
        {"not chosen: one percent up", false, 120, 0, 1500, 1500, {-10, 10, -9.8, 10.2}},
    };
    for (const Case &c : cases) {
        Interaction f;
        f.setChecked("mn_wheelzoom", c.chosen);
        f.graph->MouseWheel(c.delta, c.keyState, c.x, c.y);
        expectView(f.now(), c.want, c.what);
        // Zooms by wheel can be undone and are stored; moves, with Shift or with the option off,
        // are not.
        EXPECT_EQ(f.model.session.zoomHistory.size(), c.chosen && c.keyState != 4 ? 1 : 0) << c.what;
    }
}

TEST(Stream, DragAndWheelRedrawOncePerFrameWithTheLatestView)
{
    Interaction f;
    f.draw();
    // Taken after the first drawing, so the counts below cover the changes made by the mouse
    // alone.
    const long start = f.graph->redrawCount();
    f.graph->Picture1_MouseDown(1, 0, 3000, 3000);
    EXPECT_EQ(f.graph->dragState, 1);
    EXPECT_EQ(f.model.session.zoomHistory.size(), 1) << "the view before the drag is stored";
    for (int k = 1; k <= 20; ++k)
        f.graph->Picture1_MouseMove(1, 0, 3000 + 30.0 * k, 3000 - 15.0 * k);
    // 600 twips right and 300 up = 2 and 1 units: the view moves the other way.
    expectView(f.now(), {-12, 8, -11, 9}, "the view follows the latest position");
    // No event loop has run since the press, so the frame timer could not fire yet. The model
    // already holds the new bounds, and the drawing lags behind it.
    EXPECT_EQ(f.graph->redrawCount(), start) << "nothing drawn per event";
    EXPECT_TRUE(f.graph->redrawPending());
    // The frame timer waits for the rest of the frame at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.graph->redrawPending(); }, 30000));
    EXPECT_EQ(f.graph->redrawCount(), start + 1) << "one redraw for the whole stream";
    // The drag is measured from the press at 3000, 3000 and not from the last move: 300 twips
    // right is one unit, so x becomes -11 to 9, and y returns to -10 to 10.
    f.graph->Picture1_MouseMove(1, 0, 3300, 3000);
    f.graph->Picture1_MouseUp(1, 0, 3300, 3000);
    EXPECT_FALSE(f.graph->redrawPending()) << "releasing draws the last position at once";
    EXPECT_EQ(f.graph->redrawCount(), start + 2);
    EXPECT_EQ(f.graph->dragState, 0);
    expectView(f.now(), {-11, 9, -10, 10}, "after the drag");

    const long wheelStart = f.graph->redrawCount();
    for (int k = 0; k < 10; ++k)
        f.graph->MouseWheel(-120, 8);
    EXPECT_EQ(f.graph->redrawCount(), wheelStart);
    f.graph->flushRedraw();
    EXPECT_EQ(f.graph->redrawCount(), wheelStart + 1);
    // The ten notches share one redraw, yet none is lost: 20 / 1.5^10 is about 0.35.
    EXPECT_NEAR(f.model.doc.xMax - f.model.doc.xMin, 20 / std::pow(1.5, 10), 1e-9);
}

TEST(Frame, ZoomsIntoTheRectangleWhicheverWayItIsDrawn)
{
    // Pixels (100, 50) to (300, 250) of the 400 x 400 surface, 20 pixels per unit:
    // world -5..5 in x, -2,5..7,5 in y.
    struct Case {
        const char *what;
        // Corners in twips, 15 to a pixel: 1500 is pixel 100, and 285 more twips are 19 pixels. In
        // the smallest accepted frame 300 twips are one unit, so x runs from -5 to -4 and y from
        // 6.5 to 7.5.
        double x0, y0, x1, y1;
        View want;
        bool zoomed;
    } cases[] = {
        {"top-left to bottom-right", 1500, 750, 4500, 3750, {-5, 5, -2.5, 7.5}, true},
        {"bottom-right to top-left", 4500, 3750, 1500, 750, {-5, 5, -2.5, 7.5}, true},
        {"bottom-left to top-right", 1500, 3750, 4500, 750, {-5, 5, -2.5, 7.5}, true},
        {"19 pixels high is ignored", 1500, 750, 4500, 750 + 285, {-10, 10, -10, 10}, false},
        {"20 pixels square is enough", 1500, 750, 1800, 1050, {-5, -4, 6.5, 7.5}, true},
    };
    for (const Case &c : cases) {
        Interaction f;
        // Mode 8 makes a left drag draw the zoom frame instead of moving the view.
        f.model.session.mouseMode = 8;
        f.graph->Picture1_MouseDown(1, 0, c.x0, c.y0);
        EXPECT_TRUE(f.graph->frameVisible) << c.what;
        f.graph->Picture1_MouseMove(1, 0, (c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2);
        f.graph->Picture1_MouseMove(1, 0, c.x1, c.y1);
        // The frame is kept with its smaller x as left and a positive height, whichever corner the
        // drag began at.
        EXPECT_DOUBLE_EQ(f.graph->frame.left, std::min(c.x0, c.x1)) << c.what;
        EXPECT_DOUBLE_EQ(f.graph->frame.height, std::abs(c.y1 - c.y0)) << c.what;
        f.graph->Picture1_MouseUp(1, 0, c.x1, c.y1);
        EXPECT_FALSE(f.graph->frameVisible) << c.what;
        expectView(f.now(), c.want, c.what);
        // A frame that is too small leaves no trace: no history entry, no change of mode and no
        // call to frameZoomDone.
        EXPECT_EQ(f.model.session.zoomHistory.size(), c.zoomed ? 1 : 0) << c.what;
        EXPECT_EQ(f.model.session.mouseMode, c.zoomed ? 4 : 8) << c.what << ": back to moving after a frame zoom";
        EXPECT_EQ(f.frameZoomsDone, c.zoomed ? 1 : 0) << c.what;
        EXPECT_EQ(f.graph->dragState, 0) << c.what;
    }
}

TEST(Readout, ValuesInTheFormatOfTheCoordinatesAndTheGraphsUnderThePointer)
{
    Interaction f;
    f.function(0, QStringLiteral("_x^2"));
    f.function(1, QStringLiteral("_x+1"));
    f.function(2, QStringLiteral("1/(_x-_x)")); // undefined everywhere: skipped
    f.model.doc.fn[0].def.name = QStringLiteral("f");
    f.model.doc.fn[1].def.name = QStringLiteral("g");
    f.model.doc.fn[2].def.name = QStringLiteral("h");
    f.draw();
    struct Case {
        const char *what;
        // At 20 pixels per unit, 7 pixels are 0.35 units and still catch the graph, while 9
        // pixels, 0.45 units, do not.
        double wx, wy;
        // The value belongs to the x that is shown: f(-1,23) = 1,5129 reads 1,51, whereas f at
        // -1,234 would round to 1,52.
        QString want;
    } cases[] = {
        {"7 pixels above f at -1,234", -1.234, 1.234 * 1.234 + 7 / 20.0, QStringLiteral("x=-1,23;  f(x)=1,51")},
        {"where f and g cross", 1.618034, 2.618034, QStringLiteral("x=1,62;  f(x)=2,62;  g(x)=2,62")},
        {"9 pixels above f", -1.5, 2.25 + 9 / 20.0, QStringLiteral("Koordinaten:   x = -1,5        y = 2,7")},
        {"far from every graph", -5, 8, QStringLiteral("Koordinaten:   x = -5        y = 8")},
    };
    for (const Case &c : cases) {
        f.graph->Picture1_MouseMove(0, 0, f.X(c.wx), f.Y(c.wy));
        EXPECT_EQ(f.graph->Label1Text, c.want) << c.what;
    }

    // The graph's name leads to its row for the context menu.
    f.graph->Picture1_MouseMove(0, 0, f.X(1.618034), f.Y(2.618034));
    EXPECT_EQ(f.graph->hoverNames, QStringLiteral("f, g"));
    // The right press relies on the names found by the move before it. With two graphs under the
    // pointer the first one, f, decides the row.
    f.graph->Picture1_MouseDown(2, 0, f.X(1.618034), f.Y(2.618034));
    EXPECT_EQ(f.model.session.currentRow, 0);
    f.graph->Picture1_MouseMove(0, 0, f.X(-5), f.Y(8));
    f.graph->Picture1_MouseDown(2, 0, f.X(-5), f.Y(8));
    // Over a graph the function flag is set, over empty ground it is not; the row flag stays 0 in
    // both.
    EXPECT_EQ(f.calls, (QStringList{QStringLiteral("popchange 101"), QStringLiteral("popchange 100")}));

    // Hidden rows, integral functions, curve parts and rows outside their display
    // interval are not read out.
    for (int variant = 0; variant < 4; ++variant) {
        Interaction g;
        g.function(0, QStringLiteral("_x^2"));
        g.model.doc.fn[0].def.name = QStringLiteral("f");
        g.draw();
        // Each variant is set after the drawing and no redraw is asked for, so the read-out has to
        // check the state itself when the pointer moves.
        if (variant == 0)
            g.model.doc.fn[0].appearance.visible = false;
        else if (variant == 1)
            g.model.derived.fn[0].intTerm = QStringLiteral("(_x)");
        else if (variant == 2)
            g.model.doc.fn[0].def.curvePartner = -1;
        else
            g.model.cache.fn[0].nodeFromX = 2;
        // The pointer lies exactly on the parabola, so distance cannot be what keeps f out of the
        // text. For the last variant x = 1.234 is below the interval's start at 2.
        g.graph->Picture1_MouseMove(0, 0, g.X(1.234), g.Y(1.234 * 1.234));
        EXPECT_TRUE(g.graph->Label1Text.startsWith(QStringLiteral("Koordinaten:"))) << variant;
        // Looking for graphs under the pointer must leave no error behind in the evaluator.
        EXPECT_EQ(g.ev.evGetError(), 0) << variant;
    }
}
