/*
 * Runs the whole program with its Qt windows and checks the graph window from outside: by pixels
 * of the canvas image, by model values and by the menus. A Program starts the App in a temporary
 * folder, shows the main window and lets Qt deliver the first events; the tests then feed rows
 * through the term editor or send mouse, wheel and key events to the widgets. A redraw can still
 * be pending after such events, which is what settle() waits for. Core measures in twips, 15 to a
 * pixel.
 */
#include "core/graph/graphform.h"
#include "core/params/para.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/termform.h"
#include "gui/base/input_codes.h"
#include "gui/graph/graphform_view.h"
#include "gui/shell/mother_view.h"
#include "render/painter_canvas.h"
#include "support/scripted_host.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace lorimund;

namespace {
// The whole program in a temporary folder with the graph window on screen.
struct Program {
    // Declared first and so destroyed last: the folder is removed after the program that works in
    // it has gone.
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    std::unique_ptr<App> app;
    std::unique_ptr<motherView> window;

    Program()
    {
        // The window is built on the App, and startup() runs before show(). processEvents() then
        // delivers the queued show and resize events, so the tests see the sizes the widgets
        // really have.
        app = std::make_unique<App>(host, folder.path());
        window = std::make_unique<motherView>(*app);
        app->startup();
        window->show();
        QApplication::processEvents();
    }
    ~Program()
    {
        // The window was built on *app and must go before it.
        window.reset();
        app.reset();
    }
    graphformView *view() const { return window->findChild<graphformView *>(QStringLiteral("graphform")); }
    graphformWindow *frame() const { return window->findChild<graphformWindow *>(QStringLiteral("graphformWindow")); }
    // Puts the texts into the term editor, blanks the remaining rows and interprets the lot. A
    // failing ASSERT leaves this function but not the calling test.
    void rows(const QStringList &texts)
    {
        termform &editor = app->termEditor();
        PlotModel &m = app->model();
        for (int i = 0; i < kRowCount; ++i)
            editor.fnam[std::size_t(i)] = i < texts.size() ? texts[i] : QString();
        m.doc.rowCount = std::int16_t(texts.size());
        m.doc.lastRow = std::int16_t(texts.size() - 1);
        ASSERT_TRUE(app->interpretAll());
    }
    // Whether a pixel within two pixels of the world point passes the test.
    template <typename Test> bool anyPixelNear(double x, double y, Test test)
    {
        const graphform &gr = app->graph();
        const PlotModel &m = app->model();
        const QImage &img = view()->canvas()->image();
        const qreal dpr = img.devicePixelRatio();
        // World to pixels: xmu and ymu are twips per unit, and y is turned over because pixels
        // count downwards. With picHeight 6000, ymu 300 and yMin -10, y = 0 gives (6000 - 3000) /
        // 15 = 200.
        const double px = (x - m.doc.xMin) * gr.xmu / 15, py = (gr.picHeight - (y - m.doc.yMin) * gr.ymu) / 15;
        // The image holds device pixels, hence the factor dpr below. The point must lie inside the
        // view, as pixelColor() has no colour to give beyond the image.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (test(img.pixelColor(int((std::lround(px) + dx) * dpr), int((std::lround(py) + dy) * dpr))))
                    return true;
        return false;
    }
    // ... is clearly blue (also where a smooth line is drawn lighter at its edges).
    bool blueNear(double x, double y)
    {
        // White and grey have equal channels and fail; a lightened (100, 100, 255) passes.
        return anyPixelNear(x, y, [](QColor c) { return c.blue() > c.red() + 60 && c.blue() > c.green() + 60; });
    }
    // ... has about the colour.
    bool shows(double x, double y, int r, int g, int b)
    {
        return anyPixelNear(x, y, [&](QColor c) {
            // The margin of 90 per channel admits softened edges but not the background: white
            // against (0, 0, 255) is off by 255 in red.
            return std::abs(c.red() - r) < 90 && std::abs(c.green() - g) < 90 && std::abs(c.blue() - b) < 90;
        });
    }
};

} // namespace

TEST(GraphView, ShowsFunctionsFamilyIntegralAndCurve)
{
    Program p;
    graphformView *view = p.view();
    ASSERT_NE(view, nullptr);
    auto *sub = qobject_cast<QMdiSubWindow *>(view->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Funktionenplotter"));
    EXPECT_EQ(view->width(), view->height()) << "square inner area at load";
    EXPECT_EQ(view->findChild<QScrollBar *>(QStringLiteral("HScroll1")), view->hScroll());
    ASSERT_NE(view->canvas(), nullptr);
    EXPECT_EQ(view->canvas()->pixelWidth(), view->picture()->width());
    EXPECT_DOUBLE_EQ(view->canvas()->image().devicePixelRatio(), view->devicePixelRatioF())
        << "drawn at the screen's ratio";

    const QStringList rows{QStringLiteral("f(x) = a*x^2+b"), QStringLiteral("g(x) = F(x)"),
                           QStringLiteral("x1(t) = 3*cos(t)"), QStringLiteral("y1(t) = 2*sin(t)")};
    p.rows(rows);
    PlotModel &m = p.app->model();
    const int a = m.findParam(QStringLiteral("a"));
    const int b = m.findParam(QStringLiteral("b"));
    ASSERT_GE(a, kFirstFamilySlot);
    ASSERT_GE(b, kFirstFamilySlot);
    EXPECT_EQ(m.doc.fn[2].def.curvePartner, 3);
    // a as the family parameter, f allowed as a family function.
    m.doc.familyParam = std::int16_t(a);
    // Three members besides the current value: with a = 0.5 they are 1.5, 2.5 and 3.5.
    m.doc.settings.familyCount = 3;
    m.doc.fn[0].def.familyAllowed = true;
    // The rows are interpreted again, because usesFamilyParam is derived from the family parameter
    // chosen above.
    p.rows(rows);
    ASSERT_TRUE(m.derived.fn[0].usesFamilyParam);
    p.app->paraWindow(a).setpar(0.5);
    p.app->paraWindow(b).setpar(-3);
    p.app->redraw();
    QApplication::processEvents();

    EXPECT_TRUE(p.shows(0, -3, 0, 0, 255)) << "f(0) = b";
    EXPECT_TRUE(p.shows(2, 1.5 * 4 - 3, 0, 0, 255)) << "the family member a = 1.5";
    EXPECT_TRUE(p.shows(1, 3.5 - 3, 0, 0, 255)) << "the last family member a = 3.5";
    // 4.5 would pass through (1, 1.5), one unit above the last member's (1, 0.5).
    EXPECT_FALSE(p.shows(1, 4.5 - 3, 0, 0, 255)) << "no member a = 4.5 with familyCount 3";
    EXPECT_TRUE(p.shows(3, 0, 255, 0, 0)) << "the curve at t = 0";
    EXPECT_TRUE(p.shows(0, 2, 255, 0, 0)) << "the curve at t = pi/2";
    // The integral from 0 is a*x^3/3 + b*x, so 0.5 * 8 / 3 - 6 = -4.67 at x = 2.
    const double F = 0.5 * 8 / 3 - 3 * 2; // F(2) for a = 0.5, b = -3
    EXPECT_TRUE(p.shows(2, F, 0, 160, 0)) << "the integral function";
    // Drawing the members changes the parameter on the way; the comparison is exact, since the old
    // value has to come back unchanged.
    EXPECT_EQ(m.doc.params[std::size_t(a)].paramValue, 0.5) << "the family loop restores the parameter";

    // Saves a picture of the screen when the variable names a file; unset, nothing happens.
    if (const QByteArray shot = qgetenv("LORIMUND_SCREENSHOT"); !shot.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(shot));
}

TEST(GraphView, ScrollBarsNudgeByOnePercentAndSpringBack)
{
    Program p;
    graphformView *view = p.view();
    ASSERT_NE(view, nullptr);
    PlotModel &m = p.app->model();
    // One percent of the 20 units is 0.2, so -10..10 becomes -9.8..10.2.
    view->hScroll()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_DOUBLE_EQ(m.doc.xMin, -9.8);
    EXPECT_DOUBLE_EQ(m.doc.xMax, 10.2);
    // The bar goes back to 0 after a step, so it has no end at which the view would stop moving.
    EXPECT_EQ(view->hScroll()->value(), 0);
    const double y0 = m.doc.yMin, yRange = m.doc.yMax - m.doc.yMin;
    view->vScroll()->triggerAction(QAbstractSlider::SliderSingleStepSub); // the upward arrow
    EXPECT_DOUBLE_EQ(m.doc.yMin, y0 + yRange / 100);
    EXPECT_EQ(view->vScroll()->value(), 0);
}

TEST(GraphView, WindowStateFollowsTheFrameAndClosingOnlyHides)
{
    Program p;
    graphformWindow *frame = p.frame();
    ASSERT_NE(frame, nullptr);
    graphform &g = p.app->graph();
    EXPECT_TRUE(g.state.visible);
    EXPECT_DOUBLE_EQ(g.state.left, frame->x() * 15.0);
    EXPECT_DOUBLE_EQ(g.state.width, frame->width() * 15.0);

    // Undocked, so that the layout leaves the placement alone.
    p.app->mainWindow().menu.setChecked(QStringLiteral("mn_dock"), false);
    g.move(1500, 300, 9000, 7500);
    EXPECT_EQ(frame->geometry(), QRect(100, 20, 600, 500));
    // close() hides the window without destroying it, so frame stays a valid pointer and the menu
    // entry can show it again.
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(g.state.visible);
    p.app->mainWindow().menu.find(QStringLiteral("mn_graph"))->action();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(g.state.visible);
}

TEST(GraphView, ResizedWhileDockedTheWindowsAreLaidOutAgain)
{
    Program p;
    mother &main = p.app->mainWindow();
    main.menu.setChecked(QStringLiteral("mn_dock"), true);
    p.app->dock(0);
    QApplication::processEvents();
    graphformWindow *frame = p.frame();
    ASSERT_NE(frame, nullptr);
    const graphform &g = p.app->graph();
    const WindowState &terms = p.app->termEditor().window;
    // Docked at the start: the term editor on the left, the graph window on the right edge.
    ASSERT_LT(terms.left, g.state.left);
    ASSERT_EQ(g.state.left + g.state.width, main.ScaleWidth);

    // Widened far into the term editor's column: the graph window stays as the user
    // sized it, the term editor makes room.
    const double widthBefore = g.state.width;
    // Moving the left edge 200 pixels left with the right edge fixed adds 200 * 15 = 3000 twips to
    // the width, and must cost the term editor its space instead of being undone by the layout.
    frame->setGeometry(frame->geometry().adjusted(-200, 0, 0, 0));
    QApplication::processEvents();
    EXPECT_EQ(g.state.width, widthBefore + 200 * 15);
    EXPECT_LE(terms.left + terms.width, g.state.left);
}

TEST(GraphView, ResizingSamplesOncePerPixelColumnWhenNotKept)
{
    Program p;
    graphformView *view = p.view();
    ASSERT_NE(view, nullptr);
    p.app->model().doc.keepNodeCount = false;
    auto *sub = qobject_cast<QMdiSubWindow *>(view->parentWidget());
    sub->resize(sub->width() + 37, sub->height());
    QApplication::processEvents();
    EXPECT_EQ(p.app->model().doc.fn[0].sampling.nodeCount, view->picture()->width());
    EXPECT_EQ(view->canvas()->pixelWidth(), view->picture()->width());
    // The canvas counts logical pixels, its image device pixels: 437 at a ratio of 1.5 gives 655,
    // as int() cuts off the half.
    EXPECT_EQ(view->canvas()->image().width(), int(view->picture()->width() * view->devicePixelRatioF()));
}

namespace {
// sendEvent() runs the handlers before it returns, so the event can live on the stack. button is
// the one that changed, held the set still down: a drag's move has NoButton and the held one, a
// release the button and none held.
void mouse(QWidget *w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, mods);
    QApplication::sendEvent(w, &event);
}
// The delta goes in as an angle, in which 120 is one wheel notch; the pixel delta stays empty.
void wheel(QWidget *w, QPointF at, int delta, Qt::KeyboardModifiers mods)
{
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}
void key(QWidget *w, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, qtKey, mods);
    QApplication::sendEvent(w, &event);
}
// Runs the event loop until the pending frame's redraw is done (the limit only catches
// one that never comes).
void settle(graphform &g)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return !g.redrawPending(); }, 30000)) << "the pending redraw never came";
    QApplication::processEvents();
}
} // namespace

TEST(GraphView, DragWheelKeysAndReadOutThroughTheWidget)
{
    Program p;
    graphformView *view = p.view();
    ASSERT_NE(view, nullptr);
    p.rows({QStringLiteral("f(x) = x^2/4")});
    PlotModel &m = p.app->model();
    graphform &g = p.app->graph();
    QWidget *pic = view->picture();
    // A square view of 20 units, so that world and pixels convert simply.
    m.doc.xMin = m.doc.yMin = -10;
    m.doc.xMax = m.doc.yMax = 10;
    // rescale() derives xmu and ymu from the new view, so it comes before they are read below.
    g.rescale();
    g.redraw();
    const double perX = g.xmu / 15, perY = g.ymu / 15; // pixels per unit
    // Reads the view at the time of the call: after a drag or zoom the same world point gives
    // another pixel.
    const auto at = [&](double x, double y) {
        return QPointF((x - m.doc.xMin) * g.xmu / 15, (g.picHeight - (y - m.doc.yMin) * g.ymu) / 15);
    };

    // Dragging moves the coordinate system with the mouse: 4 units right, 2 up.
    const QPointF start = at(0, 0);
    // Forty small moves of 0.1 units right and 0.05 up add to 4 and 2. The y part is negative
    // because pixels count downwards.
    mouse(pic, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= 40; ++k)
        mouse(pic, QEvent::MouseMove, start + QPointF(k * perX / 10, -k * perY / 20), Qt::NoButton, Qt::LeftButton);
    const QPointF end = start + QPointF(4 * perX, -2 * perY);
    mouse(pic, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    settle(g);
    EXPECT_NEAR(m.doc.xMin, -14, 1e-9);
    EXPECT_NEAR(m.doc.xMax, 6, 1e-9);
    EXPECT_NEAR(m.doc.yMin, -12, 1e-9);
    EXPECT_NEAR(m.doc.yMax, 8, 1e-9);
    EXPECT_TRUE(p.shows(0, 0, 0, 0, 0)) << "the axes cross under the mouse";
    EXPECT_TRUE(p.blueNear(2, 1)) << "f drawn in the moved view";
    EXPECT_FALSE(p.blueNear(2, 3)) << "and not where it was";

    // Ctrl + wheel towards the user zooms in about the centre; a touchpad's small steps
    // add up to the same notch.
    for (int k = 0; k < 4; ++k)
        wheel(pic, QPointF(5, 5), -30, Qt::ControlModifier);
    settle(g);
    // Four steps of -30 make one notch of 120, which divides the range by 1.5: 20 becomes 13.33.
    EXPECT_NEAR(m.doc.xMax - m.doc.xMin, 20 / 1.5, 1e-9);
    EXPECT_NEAR((m.doc.xMax + m.doc.xMin) / 2, -4, 1e-9) << "about the centre";
    wheel(pic, QPointF(5, 5), 120, Qt::ShiftModifier);
    settle(g);
    // The zoom left yMin at -2 - 6.67 = -8.67; five percent of 13.33 is 0.67, so the step ends at
    // -8.
    EXPECT_NEAR(m.doc.yMin, -2 - 10 / 1.5 + 5 * (20 / 1.5) / 100, 1e-9) << "Shift + wheel: five percent up";
    EXPECT_EQ(m.session.zoomHistory.size(), 2) << "the drag and the zoom are stored";

    // Keys: plus zooms in, Ctrl+Z goes back.
    pic->setFocus();
    key(pic, Qt::Key_Plus);
    settle(g);
    EXPECT_NEAR(m.doc.xMax - m.doc.xMin, 20 / 1.5 / 1.5, 1e-9);
    // Takes back the plus key's zoom alone: from 8.89 to 13.33 units.
    key(pic, Qt::Key_Z, Qt::ControlModifier);
    settle(g);
    EXPECT_NEAR(m.doc.xMax - m.doc.xMin, 20 / 1.5, 1e-9);

    // Hovering just above the graph reads its value out with a decimal comma.
    mouse(pic, QEvent::MouseMove, at(-3, 2.25) - QPointF(0, 4), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view->status()->text(), QStringLiteral("x=-3;  f(x)=2,25"));
    mouse(pic, QEvent::MouseMove, at(-3, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(view->status()->text().startsWith(QStringLiteral("Koordinaten:   x = -3        y = ")));

    // "zurück zoomen" is enabled exactly while the history holds a view.
    mother &main = p.app->mainWindow();
    // The enabled state is read after popchange(), which brings it up to date; hence the second
    // call once the history is empty.
    main.popchange(true, false, false);
    EXPECT_TRUE(main.popupMenu.find(QStringLiteral("mnp(2)"))->enabled);
    while (m.session.zoomHistory.size() > 0)
        main.popupMenu.find(QStringLiteral("mnp(2)"))->action();
    main.popchange(true, false, false);
    EXPECT_FALSE(main.popupMenu.find(QStringLiteral("mnp(2)"))->enabled);
    EXPECT_NEAR(m.doc.xMin, -10, 1e-9) << "back to the first view";
}

TEST(GraphView, FirstStartShowsCirclesRound)
{
    // No stored plot to restore: one unit in y is as long as one in x on the surface
    // the window really has once it is on screen.
    Program p;
    const graphform &g = p.app->graph();
    ASSERT_GT(g.picWidth, 0);
    EXPECT_NE(g.picWidth, g.picHeight) << "a surface that is not square shows the point";
    EXPECT_NEAR(g.xmu, g.ymu, 1e-9 * g.xmu);
    // Fitting y at the start leaves nothing to go back to, and x keeps -10..10: at 600 x 400
    // pixels y would span 13.33.
    EXPECT_EQ(p.app->model().session.zoomHistory.size(), 0);
    EXPECT_DOUBLE_EQ(p.app->model().doc.xMin, -10);
    EXPECT_DOUBLE_EQ(p.app->model().doc.xMax, 10);
}

TEST(GraphView, ZoomIconOneToOneLabelAndMenuItems)
{
    Program p;
    graphformView *view = p.view();
    ASSERT_NE(view, nullptr);
    PlotModel &m = p.app->model();
    mother &main = p.app->mainWindow();
    EXPECT_EQ(view->zoomIcon()->toolTip(), QStringLiteral("Links oder rechts klicken für Zoom"));
    EXPECT_EQ(view->oneToOne()->text(), QStringLiteral("1:1"));
    EXPECT_EQ(view->oneToOne()->palette().color(QPalette::Window), QColor(255, 192, 192));
    EXPECT_TRUE(view->zoomIcon()->isVisible());

    const double w = m.doc.xMax - m.doc.xMin;
    mouse(view->zoomIcon(), QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(m.doc.xMax - m.doc.xMin, w / 1.5, 1e-9) << "left on the icon zooms in";
    mouse(view->zoomIcon(), QEvent::MouseButtonRelease, QPointF(2, 2), Qt::RightButton, Qt::NoButton);
    EXPECT_NEAR(m.doc.xMax - m.doc.xMin, w, 1e-9) << "right zooms out";

    // The 1:1 label: one unit in y as long as one in x.
    m.doc.yMin = -3;
    m.doc.yMax = 3;
    p.app->rescale();
    mouse(view->oneToOne(), QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton);
    const graphform &g = p.app->graph();
    EXPECT_NEAR(g.xmu, g.ymu, 1e-9 * g.xmu);

    // "Zoom sperren" refuses the icon's zoom.
    main.menu.find(QStringLiteral("mn_zoomtoggle"))->action();
    EXPECT_TRUE(main.menu.isChecked(QStringLiteral("mn_zoomtoggle")));
    // Kept for the frame zoom below too, which still works while the lock is on.
    const double locked = m.doc.xMax - m.doc.xMin;
    mouse(view->zoomIcon(), QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_DOUBLE_EQ(m.doc.xMax - m.doc.xMin, locked);

    // A display toggle inverts its check mark and draws the background anew.
    const QImage before = view->canvas()->image().copy();
    main.menu.find(QStringLiteral("mn_helpline"))->action();
    EXPECT_FALSE(main.menu.isChecked(QStringLiteral("mn_helpline")));
    EXPECT_NE(view->canvas()->image(), before) << "the grid is gone";
    main.menu.find(QStringLiteral("mn_helpline"))->action();
    EXPECT_EQ(view->canvas()->image(), before);

    // The left button's mode: the frame, then moving again.
    MenuItem *frameMode = main.popupMenu.find(QStringLiteral("mng_zoom"));
    frameMode->action();
    // Mode 8 is the frame, 4 is moving; the menu's check marks follow the mode.
    EXPECT_EQ(m.session.mouseMode, 8);
    EXPECT_FALSE(main.popupMenu.isChecked(QStringLiteral("mng_move")));
    QWidget *pic = view->picture();
    mouse(pic, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton);
    mouse(pic, QEvent::MouseMove, QPointF(110, 60), Qt::NoButton, Qt::LeftButton);
    mouse(pic, QEvent::MouseButtonRelease, QPointF(110, 60), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m.session.mouseMode, 4);
    EXPECT_TRUE(main.popupMenu.isChecked(QStringLiteral("mng_move")));
    EXPECT_FALSE(main.popupMenu.isChecked(QStringLiteral("mng_zoom")));
    // The frame is 100 pixels wide, and the view shrinks to its share of the picture: with
    // picWidth 6000 that is 1500 / 6000, a quarter of the old range.
    EXPECT_NEAR(g.picWidth / g.xmu, 100 * 15 / (g.picWidth / 15 * 15) * locked, 1e-6 * locked);
}

TEST(GraphView, BitmapAndSvgOnTheClipboard)
{
    Program p;
    graphformView *view = p.view();
    ASSERT_NE(view, nullptr);
    p.rows({QStringLiteral("f(x) = x^2/4")});
    p.app->redraw();
    // Kept to show at the end that the exports left the screen's canvas as it was.
    const QImage screen = view->canvas()->image().copy();
    ASSERT_TRUE(p.blueNear(2, 1));
    p.app->mainWindow().menu.find(QStringLiteral("mn_copytoclip"))->action();
    QImage bitmap;
    // The scripted host keeps the bytes given to the clipboard, so the picture is decoded from
    // them here.
    ASSERT_TRUE(bitmap.loadFromData(p.host.clipboardImage, "PNG"));
    EXPECT_EQ(bitmap.size(), QSize(int(view->picture()->width() * view->devicePixelRatioF()),
                                   int(view->picture()->height() * view->devicePixelRatioF())))
        << "at the screen's device pixel ratio";

    const QString svgPath = p.app->model().session.tempCollectionPath + QStringLiteral(".svg");
    EXPECT_TRUE(svgPath.endsWith(QStringLiteral("/lorimund.tmp.svg")));
    p.app->mainWindow().popupMenu.find(QStringLiteral("mnp(27)"))->action();
    EXPECT_TRUE(p.host.clipboardVector.startsWith("<?xml"));
    QImage beside;
    ASSERT_TRUE(beside.loadFromData(p.host.clipboardVectorPng, "PNG")) << "a PNG beside the SVG";
    QFile file(svgPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), p.host.clipboardVector);
    EXPECT_EQ(view->canvas()->image(), screen) << "the screen shows the same graph afterwards";
    EXPECT_EQ(p.app->mainWindow().menu.find(QStringLiteral("mn_emf"))->caption,
              QStringLiteral("Graphik im &SVG-Format in Zwischenablage kopieren"));
    EXPECT_EQ(p.app->mainWindow().popupMenu.find(QStringLiteral("mnp(27)"))->caption,
              QStringLiteral("Graphik als SVG in Zwischenablage kopieren"));
}

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is built, so this has to come first. A value set
    // from outside wins, for instance to see the windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set before a test makes a window, as the read-outs are expected with a decimal comma such as
    // 2,25.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    // Includes the test defined below main(): TEST registers it before main() starts.
    return RUN_ALL_TESTS();
}

// The views hand core one key for each key the handlers know: the keypad's digits only
// with the keypad, Return and the keypad's Enter alike, everything else none.
TEST(CoreKey, TranslatesTheToolkitsKeysOnce)
{
    // The modifier decides for digits: 4 with the keypad is Keypad4, without it None. Minus gives
    // the same key either way, and A, a letter without a use, gives None.
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        Key want;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, Key::Enter},
        {Qt::Key_Enter, Qt::KeypadModifier, Key::Enter},
        {Qt::Key_Escape, Qt::NoModifier, Key::Escape},
        {Qt::Key_Delete, Qt::ShiftModifier, Key::Delete},
        {Qt::Key_Backspace, Qt::NoModifier, Key::Backspace},
        {Qt::Key_PageDown, Qt::NoModifier, Key::PageDown},
        {Qt::Key_Left, Qt::ControlModifier, Key::Left},
        {Qt::Key_Shift, Qt::ShiftModifier, Key::Modifier},
        {Qt::Key_AltGr, Qt::NoModifier, Key::Modifier},
        {Qt::Key_4, Qt::KeypadModifier, Key::Keypad4},
        {Qt::Key_4, Qt::NoModifier, Key::None},
        {Qt::Key_8, Qt::KeypadModifier, Key::Keypad8},
        {Qt::Key_Minus, Qt::KeypadModifier, Key::Minus},
        {Qt::Key_Minus, Qt::NoModifier, Key::Minus},
        {Qt::Key_Plus, Qt::NoModifier, Key::Plus},
        {Qt::Key_Z, Qt::ControlModifier, Key::Z},
        {Qt::Key_A, Qt::NoModifier, Key::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(coreKey(c.qtKey, c.modifiers), c.want) << c.qtKey << " " << int(c.modifiers);
}
